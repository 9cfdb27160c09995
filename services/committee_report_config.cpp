/*
 * Sets up the print dialog of the committee terms and produces its statement, spreadsheet and
 * preview. Describe gives the base form its texts, orders and company range, and StatementLines
 * turns the user's choices into SQL. The aliases in that statement bind the parts together:
 * SheetColumns and TFCIPA_I::RSIPA both read the rows by those names.
 */
#include "services/committee_report_config.h"

#include "app/data_module.h"
#include "common/report/report_preview.h"
#include "common/sql.h"
#include "registers/register_report_layouts.h"
#include "services/committee_report.h"

ReportConfigDescription TFCIPA_C::Describe()
{
    ReportConfigDescription d;
    d.formName = QStringLiteral("FCIPA_C");
    d.reportFormName = QString::fromLatin1(TFCIPA_I::Name);
    d.caption = QStringLiteral("Configuração de Relatórios de CIPA");
    d.reportCaption = TFCIPA_I::Caption();
    d.logForm = QStringLiteral("FCIPA_P");
    d.logText = QStringLiteral("Imprimindo Relatorio de CIPA");
    d.listTitle = QStringLiteral("Listagem SIPA");
    // These are the two orders that StatementLines tells apart through NameOrder.
    d.orders = {QStringLiteral("Código"), QStringLiteral("Empresa")};
    // The key "EMP" is the one StatementLines hands to RangeCondition, and EMP.ID_EMP must stay a
    // column its statement can reach.
    d.ranges = {{QStringLiteral("EMP"), QStringLiteral("Seleção de Empresa"), QStringLiteral("Empresa"), 5,
                 QStringLiteral("TFEMP_P"), QStringLiteral("EMP.ID_EMP")}};
    d.nameRange = RegisterNameRange(QStringLiteral("EMP"), QStringLiteral("Concat(NOM, ' - ', FAN)"));
    return d;
}

TFCIPA_C::TFCIPA_C(QWidget *parent)
    : ReportConfigForm(Describe(), parent)
{
    // One report only: no kind to choose.
    RG_TIP->hide();
}

QStringList TFCIPA_C::StatementLines() const
{
    // An empty condition adds nothing. Otherwise it is joined with " and ", because the Where
    // already holds the link between term and company.
    QString company = RangeCondition(QStringLiteral("EMP"));
    if (!company.isEmpty())
        company = QStringLiteral(" and ") + company;
    // The city is optional on a company: a term of a company without one is
    // listed with the address it has.
    return {QStringLiteral("Select EMP.NOM as EMPNOM, EMP.CNPJ as EMPCNPJ, EMP.TEL as EMPTEL, CIPA.ID_CIPA, ")
                + AddressLineSql(QStringLiteral("EMP"))
                + QStringLiteral(" as "
                           "ENDERECO, CIPA.DAT_I as DAT_I, CIPA.DAT_P as DAT_P, CIPA.DAT_IM as DAT_IM, CIPA.DAT_FM as "
                           "DAT_FM From CIPA, EMP Left Join CID on (EMP.ID_CID = CID.ID_CID) Where (CIPA.ID_EMP = "
                           "EMP.ID_EMP)")
                + company,
            QStringLiteral("Order By ") + (NameOrder() ? QStringLiteral("EMP.NOM") : QStringLiteral("CIPA.ID_CIPA"))};
}

QString TFCIPA_C::SheetTitle() const
{
    // With bounds 00001 and 00010 the title ends in "Empresa 00001 até 00010".
    const QString range = MainRange();
    return QStringLiteral("Listagem SIPA  -  Empresa ") + StartBound(range) + QStringLiteral(" até ")
           + EndBound(range);
}

QList<SheetColumn> TFCIPA_C::SheetColumns() const
{
    return {SheetText("Código", "ID_CIPA"), SheetText("Empresa", "EMPNOM"), SheetDate("Inscrição", "DAT_I"),
            SheetDate("Pleito", "DAT_P"),       SheetDate("Início Mandato", "DAT_IM"), SheetDate("Fim Mandato", "DAT_FM")};
}

SheetShape TFCIPA_C::SpreadsheetShape(RowSource *rows) const
{
    SheetShape shape = ReportConfigForm::SpreadsheetShape(rows);
    // Without a table there is nothing to total, and first() below must not be called on an empty
    // list.
    if (shape.tables.isEmpty())
        return shape;
    SheetTotalRow total;
    total.cells = {{4, SheetTotalCell::Kind::Text, QStringLiteral("Total")}, {5, SheetTotalCell::Kind::Count}};
    // Replaces whatever total rows the base shape brought for this table.
    shape.tables.first().totals = {total};
    return shape;
}

void TFCIPA_C::PreviewReport()
{
    // RSIPA lays out the whole document before Exec opens the preview, so the rows are read only
    // up to that point.
    QueryRowSource rows = AuxRowsFromStart();
    ReportPreview::Exec(TFCIPA_I::RSIPA(rows, TFCIPA_I::LogoFile()), this);
}
