/*
 * Describes the daily closing's configuration form and turns its choices into a spreadsheet or a
 * preview. Request() reads the period and the holder bounds from the controls; the statement's
 * lines and the closing totals are both built from it, so rows and totals cover the same choice.
 * The totals come from a reading of their own on the main database, once for the sheet and once
 * for the preview.
 */
#include "finance_reports/daily_closing_config.h"

#include "app/record_lookup.h"
#include "common/db.h"
#include "common/report/report_preview.h"
#include "finance_reports/daily_closing_report.h"
#include "common/text_utils.h"
#include "common/report/page_frame.h"

#include <QDateEdit>

namespace {

// Ties the range declared in Describe() to the bounds read in Request(); both must use the same
// key.
const QString kHolders = QStringLiteral("POR");

} // namespace

ReportConfigDescription TFFECHDIA_C::Describe()
{
    ReportConfigDescription d;
    d.formName = QStringLiteral("FFECHDIA_C");
    d.reportFormName = QString::fromLatin1(TFFECHDIA_I::Name);
    d.caption = QStringLiteral("Configuração de Relatório de Fechamento Diário");
    d.reportCaption = TFFECHDIA_I::Caption();
    d.logForm = QStringLiteral("FFIN_C2");
    d.logText = QStringLiteral("Imprimindo Relatorio de Fechamento Diário");
    d.listTitle = QStringLiteral("Fechamento Diário");
    // No subject: the holder range is not checked.
    d.ranges = {{kHolders, QStringLiteral("Seleção de Portadores"), QString(), 5, QStringLiteral("TFPOR_P"),
                 QStringLiteral("COB_CB_BX.ID_POR")}};
    d.period = true;
    d.periodTitle = QStringLiteral("Selecione o Período");
    d.periodStartLabel = QStringLiteral("Inicio");
    d.periodEndLabel = QStringLiteral("Fim");
    return d;
}

TFFECHDIA_C::TFFECHDIA_C(QWidget *parent)
    : ReportConfigForm(Describe(), parent)
{
    // One report, in one order: no kind or order to choose.
    RG_TIP->hide();
    RG_ORD->hide();
}

bool TFFECHDIA_C::CheckRanges()
{
    return true;
}

DailyClosingRequest TFFECHDIA_C::Request() const
{
    // Filled by position: start date, end date, first holder, last holder. Swapping two values of
    // the same type would still compile.
    return {EditDAT_I->date(), EditDAT_F->date(), StartBound(kHolders), EndBound(kHolders)};
}

QStringList TFFECHDIA_C::StatementLines() const
{
    return DailyClosingStatement(Request());
}

QString TFFECHDIA_C::SheetTitle() const
{
    return QStringLiteral("Fechamento Diário  -  De ") + DateToText(EditDAT_I->date()) + QStringLiteral(" até ")
           + DateToText(EditDAT_F->date());
}

QList<SheetColumn> TFFECHDIA_C::SheetColumns() const
{
    // The second text of a column is the field it takes from the statement's rows, so it must
    // match a name the statement selects.
    SheetColumn date{QStringLiteral("Data"), QStringLiteral("DAT_B")};
    date.kind = SheetColumn::Kind::Date;
    SheetColumn value{QStringLiteral("Valor"), QStringLiteral("VLR_B")};
    value.kind = SheetColumn::Kind::Amount;
    return {date,
            SheetText("Tipo", "TIP"),
            SheetText("Nome", "NOM"),
            SheetText("Plano de Contas", "PLCDES"),
            SheetText("Portador", "PORDES"),
            SheetText("Composição de Caixa", "CCXDES"),
            value};
}

SheetShape TFFECHDIA_C::SpreadsheetShape(RowSource *rows) const
{
    SheetShape shape = ReportConfigForm::SpreadsheetShape(rows);
    shape.titleSize = 12;
    shape.amountFormat = QStringLiteral("0.00");
    const ClosingTotals totals = ReadDailyClosingTotals(Request(), MainDb());
    SheetTotalRow row;
    // Captions and amounts alternate over cells 1 to 6, so the debit caption in cell 1 has its
    // amount in cell 2. Adding or moving sheet columns shifts what these numbers stand under.
    row.cells = {{1, SheetTotalCell::Kind::Text, QStringLiteral("Debito")},
                 {2, SheetTotalCell::Kind::Amount, {}, totals.debit},
                 {3, SheetTotalCell::Kind::Text, QStringLiteral("Credito")},
                 {4, SheetTotalCell::Kind::Amount, {}, totals.credit},
                 {5, SheetTotalCell::Kind::Text, QStringLiteral("Total")},
                 {6, SheetTotalCell::Kind::Amount, {}, totals.total}};
    // Taking first() of an empty list is invalid, so a shape without tables goes back without
    // totals. The assignment replaces any total rows already there.
    if (!shape.tables.isEmpty())
        shape.tables.first().totals = {row};
    return shape;
}

void TFFECHDIA_C::PreviewReport()
{
    const ClosingTotals totals = ReadDailyClosingTotals(Request(), MainDb());
    // Without a stored image the logo is a null QImage and the preview still opens.
    const QImage logo = LoadRecordImage(QStringLiteral("PAR"), QStringLiteral("000")).value_or(QImage());
    // Kept in a named variable because REMPASS takes the rows by non-const reference and reads
    // them to the end before the preview opens.
    QueryRowSource rows = AuxRowsFromStart();
    ReportPreview::Exec(TFFECHDIA_I::REMPASS(rows, EditDAT_I->date(), EditDAT_F->date(), totals, logo), this);
}
