/*
 * Supplies the variant that lists companies but counts by the regional each company belongs to.
 * The description sets the keys and the default voting heading, and MasterStatement selects ID_REG
 * beside ID_EMP, because the base counts members by the first and attaches them by the second.
 */
#include "members/company_regional_members_config.h"

#include "members/member_report_pieces.h"
#include "registers/register_report_layouts.h"

GroupedMembersSetup TFASSREG_E_C::Describe()
{
    GroupedMembersSetup s;
    s.variant = GroupedMembersSetup::Variant::CompanyRegional;
    ReportConfigDescription &d = s.description;
    d.formName = QStringLiteral("FASSREG_E_C");
    d.reportFormName = TFASSREG_E_I::Name;
    d.caption = QStringLiteral("Configuração de Relatórios de Associados por Regional");
    d.reportCaption = TFASSREG_E_I::Caption;
    d.logForm = QStringLiteral("FASSREG_P");
    d.logRecord = QStringLiteral("PRAVIA");
    d.logText = QStringLiteral("Imprimindo Relatorio de Regionais - Associados");
    d.orders = {QStringLiteral("Código"), QStringLiteral("Nome")};
    // Company codes in the edits the regional form names.
    d.ranges = {{QStringLiteral("REG"), QStringLiteral("Seleção de Empresas"), QString(), 5, QStringLiteral("TFEMP_P"),
                 QStringLiteral("EMP.ID_EMP")}};
    d.nameRange = RegisterNameRange(QStringLiteral("EMP"), QStringLiteral("Concat(NOM, ' - ', FAN)"));
    d.filters = MemberOptionFilters();
    d.period = true;
    d.periodTitle = QStringLiteral("Seleção por Periodo");
    s.layout = TFASSREG_E_I::Layout();
    // Parallel to d.orders: position 0 sorts by code, position 1 by name.
    s.orderColumns = {QStringLiteral("EMP.ID_EMP"), QStringLiteral("EMP.NOM")};
    s.groupTable = QStringLiteral("EMP");
    s.groupKey = QStringLiteral("ID_EMP");
    s.linkField = QStringLiteral("ID_EMP");
    s.sheetTitle = QStringLiteral("Lista de Votãção de Associados por Empresa");
    // A heading given here also keeps FormShow from writing its own text with the year of the
    // start date.
    s.heading = QStringLiteral(
        "Lista de Votantes nas Eleições Sindicais - 12 e 13 de Junho de 2018 - Pleito 2018 / 2022");
    // Becomes the edit's maximum length, and a longer text would be cut; the default heading has
    // 88 characters.
    s.headingLength = 100;
    return s;
}

TFASSREG_E_C::TFASSREG_E_C(QWidget *parent)
    : GroupedMembersConfig(Describe(), parent)
{
}

// GroupRange yields "1=1" when no range is set, so the Where never stands empty before the period
// piece. The inner join leaves out companies without members, while the left join keeps those
// without a city. The address must stay named EMPE, which the spreadsheet block reads.
QString TFASSREG_E_C::MasterStatement() const
{
    return QStringLiteral("Select Distinct EMP.ID_REG, EMP.ID_EMP, EMP.NOM, ")
           + HeadingAddressSql(QStringLiteral("EMP"), QStringLiteral("LOGR"))
           + QStringLiteral(" as EMPE From ASS INNER JOIN EMP ON ASS.ID_EMP = EMP.ID_EMP LEFT JOIN "
                            "CID ON EMP.ID_CID = CID.ID_CID Where ")
           + GroupRange() + PeriodPiece() + MemberReportFilter();
}
