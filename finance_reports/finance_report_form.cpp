/*
 * Supplies what the financial report forms share: their range definitions, the report description,
 * the range checks and the gathering of the user's choices into a FinanceSelection. A form is
 * built from a description, whose filter and ranges the constructor and the later lookups find by
 * name. The totalled forms turn the selection into a pair of statements: the rows statement feeds
 * the list, and the total statement is run separately for its single sum. That sum goes either to
 * the preview's layout or to a total row on the sheet.
 */
#include "finance_report_form.h"

#include "app/data_module.h"
#include "finance_reports/finance_report_layouts.h"
#include "common/report/page_frame.h"
#include "common/text_utils.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/float_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString kExceptions = QStringLiteral("EditEXP");

} // namespace

ReportRange FinanceReportForm::GeneralRegisterRange()
{
    ReportRange r;
    // This name is the key by which the checks and Selection find the range's edits. If it differs
    // from the one Selection asks for, the statements silently get the full default range.
    r.name = QStringLiteral("CADGER");
    r.title = QStringLiteral("Seleção de Cadastro Geral");
    r.width = 6;
    r.pickerForm = QStringLiteral("TFCADGER_P");
    r.column = QStringLiteral("LAN.ID_CADGER");
    return r;
}

ReportRange FinanceReportForm::AccountRange()
{
    ReportRange r;
    r.name = QStringLiteral("PLC");
    r.title = QStringLiteral("Seleção de Plano de Contas");
    r.width = 11;
    r.pickerForm = QStringLiteral("TFPLC_P");
    r.column = QStringLiteral("PLC.CNT");
    r.padRight = true;
    // The digit places, 2+2+2+2+3, add up to the width of 11.
    r.mask = QStringLiteral("99.99.99.99.999;0;_");
    r.pickerTag = 2;
    return r;
}

ReportRange FinanceReportForm::HolderRange()
{
    ReportRange r;
    r.name = QStringLiteral("POR");
    r.title = QStringLiteral("Seleção de Portadores");
    r.width = 5;
    r.pickerForm = QStringLiteral("TFPOR_P");
    r.column = QStringLiteral("LAN_BX.ID_POR");
    return r;
}

ReportRange FinanceReportForm::CashCompositionRange()
{
    ReportRange r;
    r.name = QStringLiteral("CCX");
    r.title = QStringLiteral("Seleção de Comp. Caixa");
    r.width = 3;
    r.pickerForm = QStringLiteral("TFCCX_P");
    r.column = QStringLiteral("LAN_BX.ID_CCX");
    return r;
}

FinanceRangeCheck FinanceReportForm::Check(const QString &range, const QString &subject)
{
    return {range, subject + QStringLiteral(" inicial maior que o final! Favor verificar.")};
}

ReportConfigDescription FinanceReportForm::Describe(const QString &formName, const QString &reportFormName,
                                                    const QString &caption, const QString &logText,
                                                    const QString &orderTitle, const QStringList &orders,
                                                    int orderColumns, const QList<ReportRange> &ranges)
{
    ReportConfigDescription d;
    d.formName = formName;
    d.reportFormName = reportFormName;
    d.caption = caption;
    d.reportCaption = caption;
    d.logForm = formName;
    d.logText = logText;
    d.orderTitle = orderTitle;
    d.orders = orders;
    d.orderColumns = orderColumns;
    d.ranges = ranges;
    // The chosen text itself travels through Selection to the statements, so these three spellings
    // must stay the same as those the "Exceções:" condition expects.
    d.filters = {{kExceptions, QStringLiteral("Exceções:"),
                  {QStringLiteral("Não"), QStringLiteral("Sim"), QStringLiteral("Todos")}, QStringLiteral("Todos")}};
    d.period = true;
    d.periodTitle = QStringLiteral("Selecione o Período");
    d.logoFromFile = true;
    return d;
}

FinanceReportForm::FinanceReportForm(ReportConfigDescription description, QString sheetTitle,
                                     QList<FinanceRangeCheck> checks, QWidget *parent)
    : ReportConfigForm(std::move(description), parent)
    , m_sheetTitle(std::move(sheetTitle))
    , m_checks(std::move(checks))
{
    // These reports have no kinds to choose from.
    RG_TIP->hide();
    // The lookup is by name, so the description handed to the constructor must contain this
    // filter, as one made by Describe does.
    EditEXP = Filter(kExceptions);
    m_folders = AddFolderList();
}

QString FinanceReportForm::PeriodText() const
{
    return QStringLiteral("De ") + DateToText(EditDAT_I->date()) + QStringLiteral(" até ")
           + DateToText(EditDAT_F->date());
}

QString FinanceReportForm::SheetTitle() const
{
    return m_sheetTitle + QStringLiteral("  -  ") + PeriodText();
}

bool FinanceReportForm::VerRange(const QString &range)
{
    for (const FinanceRangeCheck &c : std::as_const(m_checks)) {
        // The bounds are compared as text, which agrees with numeric order only while both have
        // the same width: "000010" is above "000002", but "10" would be below "2". Equal bounds
        // pass, and so does a range that has no check in the list.
        if (c.range == range && StartBound(range) > EndBound(range)) {
            Refuse(c.message, StartEdit(range));
            return false;
        }
    }
    return true;
}

bool FinanceReportForm::CheckRanges()
{
    // Stops at the first refused range, so the user sees one message at a time and the period is
    // checked only once the ranges are in order.
    for (const FinanceRangeCheck &c : std::as_const(m_checks))
        if (!VerRange(c.range))
            return false;
    return ReportConfigForm::CheckRanges(); // the period
}

ReportDecoration FinanceReportForm::FinanceDecoration(const QString &title) const
{
    ReportDecoration d = Decoration(title);
    // The preview is named after the report, not after this window.
    d.caption = title;
    d.subtitle = PeriodText();
    return d;
}

FinanceSelection FinanceReportForm::Selection(FinanceReport report) const
{
    FinanceSelection s;
    s.report = report;
    s.order = RG_ORD->ItemIndex();
    auto bounds = [this](const QString &range, QString &start, QString &end) {
        // A form without this range has no start edit; the selection then keeps its defaults, for
        // example "00000" to "99999" for POR, which leaves the range wide open.
        if (StartEdit(range)) {
            start = StartBound(range);
            end = EndBound(range);
        }
    };
    bounds(QStringLiteral("CADGER"), s.cadgerStart, s.cadgerEnd);
    bounds(QStringLiteral("PLC"), s.plcStart, s.plcEnd);
    bounds(QStringLiteral("POR"), s.porStart, s.porEnd);
    bounds(QStringLiteral("CCX"), s.ccxStart, s.ccxEnd);
    s.start = EditDAT_I->date();
    s.end = EditDAT_F->date();
    s.folders = m_folders->Codes();
    s.exceptFolders = m_folders->Except();
    s.exceptions = EditEXP->currentText();
    return s;
}

Amount FinanceReportForm::ReadTotal(const QStringList &totalStatement)
{
    DataQuery &q = FDados->QTMP_FIN;
    // The query belongs to the data module and is shared, so whatever it held before is closed and
    // its text cleared first. It is closed again once TOT is copied out.
    q.Close();
    q.ClearSql();
    for (const QString &line : totalStatement)
        q.AddSql(line);
    q.Open();
    const QVariant tot = q.Value(QStringLiteral("TOT"));
    q.Close();
    // A Sum over no rows yields NULL, not 0, so an empty period ends up here as a zero amount.
    return tot.isNull() ? Amount() : Amount::fromSql(tot.toString());
}

void FinanceReportForm::AddOpeningBalance()
{
    auto *row = new QHBoxLayout;
    CB_SLD = new QCheckBox(QStringLiteral("Calcular Saldo Inicial"), this);
    CB_SLD->setObjectName(QStringLiteral("CB_SLD"));
    EditSLD = new TFloatEdit(this);
    EditSLD->setObjectName(QStringLiteral("EditSLD"));
    EditSLD->SetDigits(2);
    EditSLD->SetMin(Amount::fromText(u"-99999999,99"));
    EditSLD->SetMax(Amount::fromText(u"99999999,99"));
    EditSLD->SetValue(Amount());
    auto *label = new QLabel(QStringLiteral("Saldo Inicial:"), this);
    label->setBuddy(EditSLD);
    row->addWidget(CB_SLD);
    row->addStretch(1);
    row->addWidget(label);
    row->addWidget(EditSLD);
    // The layout takes ownership of the row, and the widgets are children of the form, so nothing
    // here needs deleting.
    ExtraLayout()->addLayout(row);
}

bool FinanceReportForm::ComputeOpening() const
{
    // The box is null on forms that never called AddOpeningBalance; they count as not ticked.
    return CB_SLD && CB_SLD->isChecked();
}

SheetColumn FinanceReportForm::SheetMoneyOrLabel(const QString &title, const char *field)
{
    const QString name = QString::fromLatin1(field);
    // The name is captured by value because the column keeps the function after this call has
    // returned. Blank cells are tested first: "  " gives "0", "12,50" stays as it is, and "Saldo =
    // " becomes "Saldo =".
    return {title, name, SheetColumn::Kind::Amount, [name](const RowSource &row) {
                const QString value = row.value(name).toString();
                if (value.trimmed().isEmpty())
                    return QStringLiteral("0");
                if (Amount::tryFromText(value))
                    return value;
                // A label ("Saldo = ") reads as the printed statement shows it.
                return value.trimmed();
            }};
}

// `totalColumn` must be at least 1, since the "Total" label takes the column to its left.
FinanceTotalledReportForm::FinanceTotalledReportForm(const FinanceReportTexts &texts,
                                                     ReportConfigDescription description,
                                                     QList<FinanceRangeCheck> checks, int totalColumn,
                                                     QWidget *parent)
    : FinanceReportForm(std::move(description), texts.sheetTitle, std::move(checks), parent)
    , m_texts(texts)
    , m_totalColumn(totalColumn)
{
}

FinanceStatements FinanceTotalledReportForm::Statements() const
{
    // Built anew from the form's current state on each call, so the total and the rows cover the
    // same postings only if the choices do not change between the calls.
    return FinanceReportStatements(Selection(m_texts.report));
}

QStringList FinanceTotalledReportForm::StatementLines() const
{
    return Statements().rows;
}

SheetShape FinanceTotalledReportForm::SpreadsheetShape(RowSource *rows) const
{
    SheetShape shape = ReportConfigForm::SpreadsheetShape(rows);
    const Amount total = ReadTotal(Statements().total);
    // The base class must already have put a table in the shape, as the first one is addressed
    // directly. With a total column of 8, "Total" goes into column 7 and the sum into column 8.
    shape.tables[0].totals = {{{{m_totalColumn - 1, SheetTotalCell::Kind::Text, QStringLiteral("Total")},
                                {m_totalColumn, SheetTotalCell::Kind::Amount, {}, total}}}};
    return shape;
}

void FinanceTotalledReportForm::PreviewReport()
{
    // The total is read before the layout exists because the layout takes it on construction.
    const Amount total = ReadTotal(Statements().total);
    QueryRowSource rows = AuxRowsFromStart();
    // Both the layout, a temporary, and `rows`, a local, end with this method, so Preview has to
    // be finished with them when it returns.
    Layout(FinanceDecoration(m_texts.reportTitle), total)->Preview(rows, this);
}
