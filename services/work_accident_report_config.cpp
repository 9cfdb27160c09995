/*
 * Turns the choices of the CAT report form into one SQL statement, a spreadsheet layout and a
 * preview. The static description gives the base form its kinds, orders, company range and period,
 * and the constructor adds the pair of buttons that picks the date column. The statement's column
 * aliases are the names the sheet columns read, and the sheet's totals count on the order of those
 * columns. Statement, columns, totals and preview each look at the chosen kind again, so a change
 * to one kind has to be carried through all four.
 */
#include "services/work_accident_report_config.h"

#include "app/data_module.h"
#include "app/record_lookup.h"
#include "common/app_state.h"
#include "common/sql.h"
#include "common/report/report_preview.h"
#include "registers/register_report_layouts.h"
#include "services/work_accident_report.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The values are the positions in the description's `kinds`: 0 for the list, 1 for the count. They
// are compared with the index of the kind group, so the two must keep the same order.
enum WorkAccidentReportKind { Listagem, QtdeEmpresas };

// For titles and captions only; the statement takes its dates through SqlDate.
QString Shown(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// Static because the constructor passes the result to the base class before this object's own
// members exist.
ReportConfigDescription TFCAT_C::Describe()
{
    ReportConfigDescription d;
    d.formName = QStringLiteral("FCAT_C");
    d.reportFormName = QString::fromLatin1(TFCAT_I::Name);
    d.caption = QStringLiteral("Configuração de Relatórios de CAT");
    d.reportCaption = TFCAT_I::Caption();
    d.logForm = QStringLiteral("FCAT_P");
    d.logText = QStringLiteral("Imprimindo Relatorio de CAT");
    d.listTitle = QStringLiteral("Relatório de CAT");
    d.kinds = {QStringLiteral("Listagem"), QStringLiteral("Qtde Empresas")};
    d.orders = {QStringLiteral("Código"), QStringLiteral("Empresa")};
    // The key `EMP` is the one RangeCondition, StartBound and EndBound are called with below, and
    // the column `EMP.ID_EMP` needs EMP in the From of both statements.
    d.ranges = {{QStringLiteral("EMP"), QStringLiteral("Seleção de Empresa"), QStringLiteral("Empresa"), 5,
                 QStringLiteral("TFEMP_P"), QStringLiteral("EMP.ID_EMP")}};
    d.nameRange = RegisterNameRange(QStringLiteral("EMP"), QStringLiteral("Concat(NOM, ' - ', FAN)"));
    d.period = true;
    d.periodMessage = QStringLiteral("Data inicial maior que data final!");
    return d;
}

TFCAT_C::TFCAT_C(QWidget *parent)
    : ReportConfigForm(Describe(), parent)
{
    auto *box = new QGroupBox(QStringLiteral("Seleção de Data "), this);
    auto *row = new QHBoxLayout(box);
    R_DAT = new QRadioButton(QStringLiteral("Emissão"), box);
    R_DAT->setObjectName(QStringLiteral("R_DAT"));
    R_DAT2 = new QRadioButton(QStringLiteral("Ocorrência"), box);
    R_DAT2->setObjectName(QStringLiteral("R_DAT2"));
    // Qt makes radio buttons of the same parent exclude each other, so one of the two stays
    // checked and DateColumn needs to ask only R_DAT2.
    R_DAT->setChecked(true);
    row->addWidget(R_DAT);
    row->addWidget(R_DAT2);
    row->addStretch(1);
    ExtraLayout()->addWidget(box);
}

QString TFCAT_C::DateColumn() const
{
    return R_DAT2->isChecked() ? QStringLiteral("CAT.DAT_A") : QStringLiteral("CAT.DAT_E");
}

// Both bounds are included, so a period of one day finds that day's CATs. The text begins with
// `and` and must therefore follow a finished condition.
QString TFCAT_C::DateClause() const
{
    const QString column = DateColumn();
    return QStringLiteral("and (") + column + QStringLiteral(" >= ") + SqlDate(EditDAT_I->date())
           + QStringLiteral(") and (") + column + QStringLiteral(" <= ") + SqlDate(EditDAT_F->date())
           + QStringLiteral(")");
}

// Returns the select first and the Order By second. SpreadsheetShape uses the first line alone as
// a subquery, so the order must stay out of it.
QStringList TFCAT_C::StatementLines() const
{
    // The joining `and` is added only when there is a condition; otherwise it would stand directly
    // before the `and` of the date clause and break the SQL.
    QString company = RangeCondition(QStringLiteral("EMP"));
    if (!company.isEmpty())
        company = QStringLiteral(" and ") + company;
    // Both orders sort by company; CATs of the same company get no order among themselves.
    const QString order =
        QStringLiteral("Order By ") + (NameOrder() ? QStringLiteral("EMP.NOM") : QStringLiteral("EMP.ID_EMP"));
    // The inner join gives rows only to companies with a CAT in the period, so a count of zero
    // does not appear.
    if (RG_TIP->ItemIndex() == QtdeEmpresas)
        // The server runs without ONLY_FULL_GROUP_BY, so the plain ID_CAT beside the group is accepted.
        return {QStringLiteral("Select Count(CAT.ID_EMP) as QNTDE, CAT.ID_CAT, CAT.ID_EMP as CATID_EMP, EMP.NOM as "
                               "EMPNOM, EMP.CNPJ as EMPCNPJ FROM CAT, EMP where (CAT.ID_EMP = EMP.ID_EMP) ")
                    + company + QLatin1Char(' ') + DateClause() + QStringLiteral(" Group by CAT.ID_EMP"),
                order};
    // A worker code of '00000' takes the typed name from NAOASS. ASS is joined all the same, so
    // such a CAT is listed only if ASS has a row '00000'.
    return {QStringLiteral("Select CAT.ID_CAT, CAT.DAT_E as CATDAT_E, CAT.DAT_A as CATDAT_A, CAT.AFAST as AFAST, "
                           "CAT.ACID_TIP as ACID_TIP, EMP.NOM as EMPNOM, IF(CAT.ID_ASS = '00000',CAT.NAOASS,ASS.NOM) "
                           "as ASSNOM From CAT, EMP, ASS Where (CAT.ID_EMP = EMP.ID_EMP) and (CAT.ID_ASS = "
                           "ASS.ID_ASS)")
                + company + QLatin1Char(' ') + DateClause(),
            order};
}

QString TFCAT_C::SheetTitle() const
{
    return QStringLiteral("Relatório de CAT  -  De ") + Shown(EditDAT_I->date()) + QStringLiteral(" até ")
           + Shown(EditDAT_F->date());
}

QList<SheetColumn> TFCAT_C::SheetColumns() const
{
    if (RG_TIP->ItemIndex() == QtdeEmpresas) {
        SheetColumn count{QStringLiteral("Quantidade"), QStringLiteral("QNTDE")};
        count.kind = SheetColumn::Kind::Number;
        return {SheetText("Código", "CATID_EMP"), SheetText("Empresa", "EMPNOM"), SheetText("CNPJ", "EMPCNPJ"),
                count};
    }
    SheetColumn issued{QStringLiteral("Emissão"), QStringLiteral("CATDAT_E")};
    issued.kind = SheetColumn::Kind::Date;
    SheetColumn event{QStringLiteral("Ocorrência"), QStringLiteral("CATDAT_A")};
    event.kind = SheetColumn::Kind::Date;
    return {SheetText("Código", "ID_CAT"), SheetText("Empressa", "EMPNOM"), SheetText("Associado", "ASSNOM"),
            issued, event, SheetText("Afastado", "AFAST"), SheetText("Tipo", "ACID_TIP")};
}

SheetShape TFCAT_C::SpreadsheetShape(RowSource *rows) const
{
    SheetShape shape = ReportConfigForm::SpreadsheetShape(rows);
    // Without a table there is nothing to total, and `first()` below must not be called on an
    // empty list.
    if (shape.tables.isEmpty())
        return shape;
    SheetTotalRow total;
    if (RG_TIP->ItemIndex() == QtdeEmpresas) {
        // The CATs the sheet covers: the sum of the counts.
        const QStringList lines = StatementLines();
        DataQuery &q = FDados->QTMP;
        // Sums the counts instead of counting rows: companies with 3, 1 and 4 CATs give 8, not 3.
        // With no rows SQL's Sum is NULL, and an empty text is written as 0.
        q.Open(QStringLiteral("Select Sum(QNTDE) as TOTAL From (") + lines.first() + QStringLiteral(") as T"));
        const QString sum = q.Text(QStringLiteral("TOTAL"));
        q.Close();
        // Cells count from 0 in the order of SheetColumns: here 2 is CNPJ and 3 Quantidade, in the
        // list 5 is Afastado and 6 Tipo.
        total.cells = {{2, SheetTotalCell::Kind::Text, QStringLiteral("Total")},
                       {3, SheetTotalCell::Kind::Text, sum.isEmpty() ? QStringLiteral("0") : sum}};
    } else {
        total.cells = {{5, SheetTotalCell::Kind::Text, QStringLiteral("Total")},
                       {6, SheetTotalCell::Kind::Count}};
    }
    shape.tables.first().totals = {total};
    return shape;
}

void TFCAT_C::PreviewReport()
{
    CatRangeCaptions captions;
    captions.dateKind = R_DAT2->isChecked() ? QStringLiteral("Data de Ocorrência") : QStringLiteral("Data de Emissão");
    captions.dates = QStringLiteral("De ") + Shown(EditDAT_I->date()) + QStringLiteral(" Até ") + Shown(EditDAT_F->date());
    captions.companies = QStringLiteral("De ") + StartBound(QStringLiteral("EMP")) + QStringLiteral(" Até ")
                         + EndBound(QStringLiteral("EMP"));
    const QImage stored = LoadRecordImage(QStringLiteral("PAR"), QStringLiteral("000")).value_or(QImage());
    QueryRowSource rows = AuxRowsFromStart();
    // The count always prints with the stored image and returns before the logo file is looked up;
    // the list prefers the file and falls back to the stored image.
    if (RG_TIP->ItemIndex() == QtdeEmpresas) {
        ReportPreview::Exec(TFCAT_I::RCAT2(rows, captions, stored), this);
        return;
    }
    const QImage file = TFCAT_I::LogoFile();
    ReportPreview::Exec(TFCAT_I::RCAT1(rows, captions, file.isNull() ? stored : file), this);
}
