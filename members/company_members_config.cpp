/*
 * Supplies the company variant of the grouped members report. The static description carries the
 * titles, orders, range and link keys; the constructor passes it to the base form and adds a check
 * box. MasterStatement lists the companies, one row each, and the base appends the order column
 * and attaches the members by ID_EMP. The check box decides whether companies without members join
 * that list.
 */
#include "members/company_members_config.h"

#include "common/placeholder_rows.h"

#include "common/sql.h"
#include "members/member_report_pieces.h"
#include "registers/register_report_layouts.h"

#include <QCheckBox>
#include <QVBoxLayout>

GroupedMembersSetup TFEMPASS_C::Describe()
{
    GroupedMembersSetup s;
    s.variant = GroupedMembersSetup::Variant::Company;
    ReportConfigDescription &d = s.description;
    d.formName = QStringLiteral("FEMPASS_C");
    d.reportFormName = TFEMPASS_I::Name;
    d.caption = QStringLiteral("Configuração de Relatórios de Associados por Empresa");
    d.reportCaption = TFEMPASS_I::Caption;
    d.logForm = QStringLiteral("FEMPASS_P");
    d.logRecord = QStringLiteral("PRAVIA");
    d.logText = QStringLiteral("Imprimindo Relatorio de Associados - Regional Empresa");
    // The position chosen here picks the entry at the same position in orderColumns below:
    // "Bairro", the fourth, sorts by EMP.BAI. Change both lists together. GroupRange applies the
    // range to the first two orders only.
    d.orders = {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Logradouro"),
                QStringLiteral("Bairro"), QStringLiteral("CEP")};
    d.ranges = {{QStringLiteral("EMP"), QStringLiteral("Seleção de Empresas"), QString(), 5, QStringLiteral("TFEMP_P"),
                 QStringLiteral("EMP.ID_EMP")}};
    d.nameRange = RegisterNameRange(QStringLiteral("EMP"), QStringLiteral("Concat(NOM, ' - ', FAN)"));
    d.filters = MemberOptionFilters();
    d.period = true;
    d.periodTitle = QStringLiteral("Seleção por Periodo");
    s.layout = TFEMPASS_I::Layout();
    s.orderColumns = {QStringLiteral("EMP.ID_EMP"), QStringLiteral("EMP.NOM"), QStringLiteral("EMP.LOGR"),
                      QStringLiteral("EMP.BAI"), QStringLiteral("EMP.CEP")};
    s.groupTable = QStringLiteral("EMP");
    s.groupKey = QStringLiteral("ID_EMP");
    // Has to be a field of both the company rows and the member rows: members are stored under its
    // value and fetched with the company's.
    s.linkField = QStringLiteral("ID_EMP");
    s.sheetTitle = QStringLiteral("Relatório de Associados por Regional Empresa");
    return s;
}

TFEMPASS_C::TFEMPASS_C(QWidget *parent)
    : GroupedMembersConfig(Describe(), parent)
{
    CB_EXIBIR = new QCheckBox(QStringLiteral("Exibir empresas sem associados"), this);
    CB_EXIBIR->setObjectName(QStringLiteral("CB_EXIBIR"));
    ExtraLayout()->addWidget(CB_EXIBIR);
}

// The Order By is left to StatementLines. For this variant GroupRange brings its own leading
// "and", or is empty, so NotPlaceholder must stand before it as the first condition. With the box
// ticked, a company with no member in the period enters through "not exists"; one that has members
// in the period, all of them ruled out by the options, satisfies neither branch and stays out.
QString TFEMPASS_C::MasterStatement() const
{
    // The spreadsheet block reads this column by the alias ENDERECO.
    const QString address = JoinedPartsSql({{{}, QStringLiteral("EMP.LOGR")},
                                            {QStringLiteral(" "), QStringLiteral("EMP.NUM")},
                                            {QStringLiteral(","), QStringLiteral("EMP.BAI")},
                                            {QStringLiteral(" - "), QStringLiteral("CID.NOM")},
                                            {QStringLiteral("/"), QStringLiteral("CID.EST")}})
                            + QStringLiteral(" as ENDERECO ");
    // A company without a city is listed with the address it has.
    if (!CB_EXIBIR->isChecked())
        return QStringLiteral(" Select Distinct EMP.ID_EMP, EMP.NOM,") + address
               + QStringLiteral(" From ASS, EMP Left Join CID on (EMP.ID_CID = CID.ID_CID) Where (ASS.ID_EMP = "
                                "EMP.ID_EMP) and ")
               + NotPlaceholder(QStringLiteral("EMP.ID_EMP")) + QStringLiteral(" ") + GroupRange() + PeriodPiece()
               + MemberReportFilter();
    // The companies of the list, and those of the range with no member
    // registered in the period.
    return QStringLiteral(" Select Distinct EMP.ID_EMP, EMP.NOM,") + address
           + QStringLiteral(" from EMP Left Join CID on (EMP.ID_CID = CID.ID_CID) Where ")
           + NotPlaceholder(QStringLiteral("EMP.ID_EMP")) + QStringLiteral(" ") + GroupRange()
           + QStringLiteral(" and ((EMP.ID_EMP in (Select ASS.ID_EMP From ASS Where 1=1") + PeriodPiece()
           + MemberReportFilter() + QStringLiteral(")) or not exists (Select 1 From ASS Where (ASS.ID_EMP = EMP.ID_EMP)")
           + PeriodPiece() + QStringLiteral("))");
}
