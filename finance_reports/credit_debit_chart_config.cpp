/*
 * Collects the choices for a credit or debit chart, runs the query and previews the resulting
 * page. The constructor builds the window and sets its defaults, and showing the form resets the
 * period. Leaving a counterparty edit passes through the event filter, which completes the code or
 * opens a picker. Printing takes a snapshot of the screen as a request, checks its interval, runs
 * the statement on a query shared through the data module, and logs the run once the preview has
 * returned.
 */
#include "finance_reports/credit_debit_chart_config.h"

#include "app/access_control.h"
#include "common/widgets/screen_fit.h"
#include "app/data_module.h"
#include "app/picker_launchers.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/errors.h"
#include "common/report/report_preview.h"
#include "common/text_utils.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/message_service.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const QString kCounterpartyMask = QStringLiteral("999999;0;_");
// The two ends of the six-digit range. They serve both as the initial values and as the fallback
// when a blank edit gets nothing from the picker.
const QString kFirstCounterparty = QStringLiteral("000000");
const QString kLastCounterparty = QStringLiteral("999999");

// Push buttons in a dialog are auto-default unless told otherwise, so Enter in an edit could press
// one of them. Both flags are cleared to prevent that.
QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QDateEdit *makeDate(QWidget *parent, const char *name)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

} // namespace

TFGRA_C::TFGRA_C(CreditDebitChartTexts texts, QWidget *parent)
    : QDialog(parent)
    , m_texts(std::move(texts))
{
    buildWindow();
}

void TFGRA_C::buildWindow()
{
    setObjectName(m_texts.formName);
    setWindowTitle(m_texts.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto *root = new QVBoxLayout(this);
    auto *choices = new QGridLayout;
    // Drop-down lists only: a typed grouping or chart type has no meaning.
    EditAGR = new QComboBox(this);
    EditAGR->setObjectName(QStringLiteral("EditAGR"));
    // Request() converts these texts back to a grouping, and a text it does not recognise silently
    // becomes grouping by day. Reword them only together with that conversion.
    EditAGR->addItems({QStringLiteral("Por Dia"), QStringLiteral("Por Mes"), QStringLiteral("Por Ano")});
    CB_TIPO_GRAFICO = new QComboBox(this);
    CB_TIPO_GRAFICO->setObjectName(QStringLiteral("CB_TIPO_GRAFICO"));
    // The position in this list is cast directly to ChartKind, so the order has to follow the
    // enumeration.
    CB_TIPO_GRAFICO->addItems(
        {QStringLiteral("Barra"), QStringLiteral("Barra com Linhas"), QStringLiteral("Barra Empilhadas")});
    auto *agrLabel = new QLabel(QStringLiteral("Agrupamento:"), this);
    agrLabel->setBuddy(EditAGR);
    auto *typeLabel = new QLabel(QStringLiteral("Tipo de Gráfico:"), this);
    typeLabel->setBuddy(CB_TIPO_GRAFICO);
    CB_VLR = new QCheckBox(QStringLiteral("Exibir Valores"), this);
    CB_VLR->setObjectName(QStringLiteral("CB_VLR"));
    CB_LEG = new QCheckBox(QStringLiteral("Exibir Legenda"), this);
    CB_LEG->setObjectName(QStringLiteral("CB_LEG"));
    choices->addWidget(agrLabel, 0, 0);
    choices->addWidget(EditAGR, 0, 1);
    choices->addWidget(CB_VLR, 0, 2);
    choices->addWidget(typeLabel, 1, 0);
    choices->addWidget(CB_TIPO_GRAFICO, 1, 1);
    choices->addWidget(CB_LEG, 1, 2);
    root->addLayout(choices);

    auto *range = new QGroupBox(QStringLiteral("Selação de Cadastro Geral"), this);
    range->setObjectName(QStringLiteral("GB_CADGER"));
    auto *rangeRow = new QHBoxLayout(range);
    EditCADGER_I = new QLineEdit(range);
    EditCADGER_I->setObjectName(QStringLiteral("EditCADGER_I"));
    EditCADGER_F = new QLineEdit(range);
    EditCADGER_F->setObjectName(QStringLiteral("EditCADGER_F"));
    for (QLineEdit *e : {EditCADGER_I, EditCADGER_F}) {
        ApplyEditMask(e, kCounterpartyMask);
        SetUpperCase(e);
        // The form filters the events of both edits to learn when they lose focus; they need no
        // subclass of their own.
        e->installEventFilter(this);
    }
    SetMaskedText(EditCADGER_I, kFirstCounterparty);
    SetMaskedText(EditCADGER_F, kLastCounterparty);
    rangeRow->addWidget(new QLabel(QStringLiteral("De"), range));
    rangeRow->addWidget(EditCADGER_I, 1);
    rangeRow->addWidget(new QLabel(QStringLiteral("até"), range));
    rangeRow->addWidget(EditCADGER_F, 1);
    root->addWidget(range);

    auto *period = new QGroupBox(QStringLiteral("Periodo"), this);
    period->setObjectName(QStringLiteral("GB_DAT"));
    auto *periodRow = new QHBoxLayout(period);
    EditDAT_I = makeDate(period, "EditDAT_I");
    EditDAT_F = makeDate(period, "EditDAT_F");
    periodRow->addWidget(new QLabel(QStringLiteral("De"), period));
    periodRow->addWidget(EditDAT_I, 1);
    periodRow->addWidget(new QLabel(QStringLiteral("até"), period));
    periodRow->addWidget(EditDAT_F, 1);
    root->addWidget(period);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    B_IMPRIMIR = makeButton(this, "B_IMPRIMIR", QStringLiteral("&Imprimir"));
    B_CANCELAR = makeButton(this, "B_CANCELAR", QStringLiteral("Cancela&r"));
    buttons->addWidget(B_IMPRIMIR);
    buttons->addWidget(B_CANCELAR);
    root->addLayout(buttons);

    connect(B_IMPRIMIR, &QPushButton::clicked, this, [this] { B_IMPRIMIRClick(); });
    connect(B_CANCELAR, &QPushButton::clicked, this, [this] { B_CANCELARClick(); });
    // Gives the period a value already at construction, so Request() has usable dates before the
    // form is first shown.
    FormShow();
}

// Runs at construction and again at each showing started by the program. It puts both dates back
// to today but leaves the other choices as they were.
void TFGRA_C::FormShow()
{
    AppState().Tela = m_texts.formName;
    EditDAT_I->setDate(Clock::Today());
    EditDAT_F->setDate(Clock::Today());
}

void TFGRA_C::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Resetting there would wipe a period the user had already chosen.
    if (!event->spontaneous()) {
        FitToScreen(this, size());
        FormShow();
    }
}

bool TFGRA_C::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && (watched == EditCADGER_I || watched == EditCADGER_F)) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A window coming up (the picker, a message) is not the user leaving the edit.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible())
            EditCADGERExit(static_cast<QLineEdit *>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

// Completes the edit being left: typed text goes through PadZeros with a width of six, while a
// blank edit asks the picker for a code.
void TFGRA_C::EditCADGERExit(QLineEdit *edit)
{
    // Opening the picker moves the focus and can bring this method up again before it has ended.
    // The flag makes the nested call return at once instead of opening a second picker.
    if (m_inExit)
        return;
    m_inExit = true;
    const QString text = MaskedText(edit).trimmed();
    if (!text.isEmpty()) {
        SetMaskedText(edit, PadZeros(6, text));
    } else {
        const QString picked = PickOnSavedColumn(&OpenGeneralRegisterSearch, QStringLiteral("FCADGER"));
        // The current screen name is global state that the picker may have changed, so it is set
        // back to this form.
        AppState().Tela = m_texts.formName;
        // A cancelled pick gives each edit its own end of the range: 000000 for the first, 999999
        // for the last.
        SetMaskedText(edit, !picked.isEmpty() ? picked
                            : edit == EditCADGER_I ? kFirstCounterparty
                                                   : kLastCounterparty);
    }
    m_inExit = false;
}

CreditDebitChartRequest TFGRA_C::Request() const
{
    CreditDebitChartRequest r;
    r.grouping = ChartGroupingFromText(EditAGR->currentText()).value_or(ChartGrouping::Day);
    r.groupingText = EditAGR->currentText();
    // With nothing selected the index is -1, which the clamp turns into 0, the first chart type.
    // The upper limit has to grow when a type is added.
    r.kind = static_cast<ChartKind>(qBound(0, CB_TIPO_GRAFICO->currentIndex(), 2));
    r.showValues = CB_VLR->isChecked();
    r.showLegend = CB_LEG->isChecked();
    r.start = EditDAT_I->date();
    r.end = EditDAT_F->date();
    r.firstCounterparty = MaskedText(EditCADGER_I);
    r.lastCounterparty = MaskedText(EditCADGER_F);
    return r;
}

void TFGRA_C::B_IMPRIMIRClick()
{
    const CreditDebitChartRequest request = Request();
    // An empty text means the interval is accepted. The check comes before the shared query is
    // touched, so a refusal leaves it as it was.
    const QString refusal = CheckChartInterval(request.grouping, request.start, request.end);
    if (!refusal.isEmpty()) {
        ShowWarning(refusal);
        EditDAT_F->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The query is shared, so it is closed and its old text cleared before this statement is
    // added.
    DataQuery &q = FDados->QAUX_P;
    q.Close();
    q.ClearSql();
    q.AddSql(ChartStatement(request.grouping, m_texts.tip, request.start, request.end, request.firstCounterparty,
                            request.lastCounterparty));
    // Kept before the query is opened, so the statement can still be read after a run that failed.
    m_lastStatement = q.Sql();
    try {
        ReportDocument page;
        {
            TFGRA_I chart(m_texts, request);
            q.Open();
            // The rows are copied into the chart here, which lets the query close before the page
            // is laid out and before the preview holds the user.
            chart.FormCreate(q);
            q.Close();
            page = chart.MOD_01();
        }
        ReportPreview::Exec(page, this);
        WriteAccessLog(AppState().CurrentUserId, m_texts.logForm, QStringLiteral("QJX"), LogOperation::Print,
                       m_texts.logText);
    } catch (const DbError &e) {
        // A failed statement ends the run: no empty chart, no row saying it printed.
        q.Close();
        ShowError(e.message());
    } catch (const ConversionError &e) {
        // The error may come while rows are being read, with the query still open, so it is closed
        // here too. The jump also skips the log entry.
        q.Close();
        ShowError(e.message());
    }
}

void TFGRA_C::B_CANCELARClick()
{
    close();
}
