/*
 * Prepares the member report that is grouped by regional. Describe() fills one setup, which the
 * constructor hands to the base form. MasterStatement() supplies the query for the groups.
 */
#include "members/regional_members_config.h"

#include "members/member_report_pieces.h"
#include "registers/register_report_layouts.h"

GroupedMembersSetup TFASSREG_C::Describe()
{
    GroupedMembersSetup s;
    s.variant = GroupedMembersSetup::Variant::Regional;
    ReportConfigDescription &d = s.description;
    d.formName = QStringLiteral("FASSREG_C");
    d.reportFormName = TFASSREG_I::Name;
    d.caption = QStringLiteral("Configuração de Relatórios de Associados por Regional");
    d.reportCaption = TFASSREG_I::Caption;
    d.logForm = QStringLiteral("FASSREG_P");
    d.logRecord = QStringLiteral("PRAVIA");
    d.logText = QStringLiteral("Imprimindo Relatorio de Associados - Regional");
    d.orders = {QStringLiteral("Código"), QStringLiteral("Nome")};
    d.ranges = {{QStringLiteral("REG"), QStringLiteral("Seleção de Regionais"), QString(), 3, QStringLiteral("TFREG_P"),
                 QStringLiteral("ASS.ID_REG")}};
    d.nameRange = RegisterNameRange(QStringLiteral("REG"));
    d.filters = MemberOptionFilters();
    d.period = true;
    d.periodTitle = QStringLiteral("Seleção por Periodo");
    s.layout = TFASSREG_I::Layout();
    // Same order as d.orders, code first and then name. Both columns are also in the select list
    // of MasterStatement(), which a Select Distinct needs in order to sort by them.
    s.orderColumns = {QStringLiteral("ASS.ID_REG"), QStringLiteral("REG.NOM")};
    s.groupTable = QStringLiteral("REG");
    s.groupKey = QStringLiteral("ID_REG");
    s.linkField = QStringLiteral("ID_REG");
    s.sheetTitle = QStringLiteral("Relatório de Associados por Regional");
    return s;
}

TFASSREG_C::TFASSREG_C(QWidget *parent)
    : GroupedMembersConfig(Describe(), parent)
{
}

QString TFASSREG_C::MasterStatement() const
{
    // Distinct folds the members of a regional into one row. The left join keeps members whose
    // ID_REG matches no REG row, with a null name. The text ends in an open Where, so the pieces
    // must start with a condition.
    return QStringLiteral(" Select Distinct ASS.ID_REG, REG.NOM From ASS LEFT JOIN REG ON ASS.ID_REG = REG.ID_REG Where ")
           + GroupRange() + PeriodPiece() + MemberReportFilter();
}
