/*
 * Window that issues a batch of billing documents, one set of slips for each selected payer, with
 * traits that fit it to a kind of document. BuildWindow makes the widgets and must run before the
 * first show, since showEvent goes on to FormShow, which fills them. Choosing a billing type runs
 * VerCobranca, which brings the folder, the layout and the messages that the batch later uses.
 * B_GRAVARClick starts run(), which checks the fields, copies them into a request, hands it to
 * RunDocumentBatch with callbacks and lets report() tell the outcome. The flag m_run links these
 * parts: it marks a batch in progress, blocks closing and keys, and clearing it asks the batch to
 * stop.
 */
#include "billing/document_batch_form.h"

#include "app/maintenance_form.h"
#include "billing/billing_document_form.h"
#include "billing/billing_type_form.h"
#include "billing/engine/document_batch.h"
#include "billing/engine/slip_instructions.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/errors.h"
#include "common/sql.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/error_message.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"
#include "common/widgets/screen_fit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

DocumentBatchForm::DocumentBatchForm(DocumentBatchTraits traits, QWidget *parent)
    : QDialog(parent), m_traits(std::move(traits))
{
    // The billing-type picker judges the type for this kind of document.
    AppState().BillingKind = m_traits.kind;
    // The column names are put together from the traits' prefix, so each kind of document reads
    // its own defaults from the same row. They are only kept here; FormShow puts them on the
    // screen. Without row '000' the three stay unset.
    QSqlQuery q = RunSql(QStringLiteral("Select * From PAR Where (PAR.COD = '000')"));
    if (q.next()) {
        m_defaultType = FieldText(q, m_traits.parametersPrefix + QStringLiteral("ID_TIP_COB")).trimmed();
        m_defaultDocumentType = FieldText(q, m_traits.parametersPrefix + QStringLiteral("ID_TIP_DOC")).trimmed();
        m_defaultAccount = FieldText(q, m_traits.parametersPrefix + QStringLiteral("ID_PLC")).trimmed();
    }
}

// The caption goes above the field in a cell of its own, one grid row high and span columns wide.
// An empty caption adds no label.
void DocumentBatchForm::Place(QGridLayout *grid, QWidget *field, const QString &caption, int row, int column,
                              int span)
{
    auto *cell = new QVBoxLayout;
    cell->setSpacing(1);
    if (!caption.isEmpty())
        cell->addWidget(new QLabel(caption, this));
    cell->addWidget(field);
    grid->addLayout(cell, row, column, 1, span);
}

// The bounds come as text with a decimal comma, as in "99999999,99". Counts use the same widget
// with no decimals, but the value is still an Amount: a count of 7 is 700 cents, so readers divide
// the cents by 100.
TFloatEdit *DocumentBatchForm::AmountEdit(const char *name, int digits, const QString &min, const QString &max)
{
    auto *e = new TFloatEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->SetDigits(digits);
    e->SetMin(Amount::fromText(min));
    e->SetMax(Amount::fromText(max));
    return e;
}

void DocumentBatchForm::BuildWindow()
{
    setObjectName(m_traits.formName);
    setWindowTitle(m_traits.caption);
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(3);
    outer->addLayout(grid);
    auto line = [this](const char *name, bool readOnly) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(readOnly);
        // Read-only fields are left out of the Tab order but can still be clicked, so their text
        // can be selected and copied.
        if (readOnly)
            e->setFocusPolicy(Qt::ClickFocus);
        return e;
    };
    auto date = [this](const char *name) {
        auto *d = new QDateEdit(this);
        d->setObjectName(QString::fromLatin1(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setDate(Clock::Today());
        return d;
    };

    // The callback reads the value, the due date and both message boxes, which are created further
    // down. So no code may be shown in this pair before BuildWindow has made them.
    TIP_COB = MakeBillingTypePair(m_traits.kind, m_traits.formName, [this] { VerCobranca(); }, this);
    TIP_DOC = RegisterPairs::DocumentType().Make(m_traits.formName, this);
    PLC = RegisterPairs::Account().Make(m_traits.formName, this);
    EditPMVNOM = line("EditPMVNOM", true);
    EditPMVNOM->setFocusPolicy(Qt::NoFocus);
    Place(grid, TIP_COB, RegisterPairs::BillingType().caption, 0, 0, 2);
    Place(grid, EditPMVNOM, QStringLiteral("Dados da Pasta de Movimentação"), 0, 2, 2);
    Place(grid, TIP_DOC, RegisterPairs::DocumentType().caption, 1, 0, 2);
    Place(grid, PLC, RegisterPairs::Account().caption, 1, 2, 2);
    grid->addWidget(PayerSelection(), 2, 0, 1, 4);

    EditQTDE = AmountEdit("EditQTDE", 0, QStringLiteral("1"), QStringLiteral("99"));
    auto *rg = new QGroupBox(QStringLiteral(" Vencimento "), this);
    rg->setObjectName(QStringLiteral("RG_LOT"));
    auto *rgRow = new QHBoxLayout(rg);
    RG_LOT_FIXO = new QRadioButton(QStringLiteral("Dia Fixo"), rg);
    RG_LOT_FIXO->setObjectName(QStringLiteral("RG_LOT_FIXO"));
    RG_LOT_INTERVALO = new QRadioButton(QStringLiteral("Intervalo"), rg);
    RG_LOT_INTERVALO->setObjectName(QStringLiteral("RG_LOT_INTERVALO"));
    // Checked before the toggled signal is connected, so RG_LOTClick does not run here, when
    // EditDIAS does not exist yet. That is why EditDIAS is disabled by hand below, to match "Dia
    // Fixo".
    RG_LOT_FIXO->setChecked(true);
    rgRow->addWidget(RG_LOT_FIXO);
    rgRow->addWidget(RG_LOT_INTERVALO);
    EditDIAS = AmountEdit("EditDIAS", 0, QStringLiteral("1"), QStringLiteral("99"));
    // 700 cents are 7 days.
    EditDIAS->SetValue(Amount::fromCents(700));
    EditDIAS->setEnabled(false);
    EditDAT_E = date("EditDAT_E");
    EditDAT_V = date("EditDAT_V");
    Place(grid, EditQTDE, m_traits.quantityLabel, 3, 0);
    grid->addWidget(rg, 3, 1);
    Place(grid, EditDIAS, QStringLiteral("Dias"), 3, 2);
    Place(grid, EditDAT_E, QStringLiteral("Data Emissão"), 4, 0);
    Place(grid, EditDAT_V, QStringLiteral("Data Vencimento"), 4, 1);
    EditDOC = line("EditDOC", false);
    EditDOC->setMaxLength(20);
    Place(grid, EditDOC, QStringLiteral("Nº Documento"), 4, 2);

    EditVLR = AmountEdit("EditVLR", 2, QStringLiteral("0"), QStringLiteral("99999999,99"));
    Place(grid, EditVLR, QStringLiteral("Valor"), 5, 0);
    // AddAmountFields gets the row of the value and answers the row where the message boxes go;
    // the rows after it are counted from there. If it answers 6, the messages take row 6, the our
    // number row 7 and the reference row 8.
    int row = AddAmountFields(grid, 5);

    EditMSG_COB = new QPlainTextEdit(this);
    EditMSG_COB->setObjectName(QStringLiteral("EditMSG_COB"));
    EditMSG_SAC = new QPlainTextEdit(this);
    EditMSG_SAC->setObjectName(QStringLiteral("EditMSG_SAC"));
    for (QPlainTextEdit *m : {EditMSG_COB, EditMSG_SAC})
        m->setMaximumHeight(70);
    Place(grid, EditMSG_COB, QStringLiteral("Instruções de Cobrança"), row, 0, 2);
    Place(grid, EditMSG_SAC, QStringLiteral("Mensagem ao Sacado"), row, 2, 2);
    EditNN = line("EditNN", true);
    EditCB = line("EditCB", true);
    ApplyEditMask(EditCB, kTypeableLineMask);
    // The whole typeable line in sight.
    EditCB->setMinimumWidth(EditCB->fontMetrics().horizontalAdvance(
                                QStringLiteral("00000.00000 00000.000000 00000.000000 0 00000000000000"))
                            + 16);
    // Without a mask in the traits the reference cannot be typed; with one it is an ordinary entry
    // field.
    EditREF = line("EditREF", m_traits.referenceMask.isEmpty());
    if (!m_traits.referenceMask.isEmpty())
        ApplyEditMask(EditREF, m_traits.referenceMask);
    EditLOT = line("EditLOT", true);
    EditBAR = line("EditBAR", true);
    // Never placed in the grid and kept hidden: it only holds the bar code of the document last
    // written.
    EditBAR->setVisible(false);
    Place(grid, EditNN, QStringLiteral("Nosso Número"), row + 1, 0);
    Place(grid, EditCB, QStringLiteral("Representação Numérica do Código de Barras"), row + 1, 1, 2);
    Place(grid, EditREF, m_traits.referenceCaption, row + 2, 0);
    Place(grid, EditLOT, QStringLiteral("Lote"), row + 2, 1);
    AddDocumentFields(grid, row + 2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    B_GRAVAR = new QPushButton(m_traits.runCaption, this);
    B_GRAVAR->setObjectName(QStringLiteral("B_GRAVAR"));
    B_CANCELAR = new QPushButton(QStringLiteral("&Fechar"), this);
    B_CANCELAR->setObjectName(QStringLiteral("B_CANCELAR"));
    for (QPushButton *b : {B_GRAVAR, B_CANCELAR}) {
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter would press
        // one. Here Enter moves to the next field.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    P_LOTE = new QGroupBox(m_traits.panelTitle, this);
    P_LOTE->setObjectName(QStringLiteral("P_LOTE"));
    auto *progress = new QVBoxLayout(P_LOTE);
    LabelSTATUS = new QLabel(m_traits.statusCaption, P_LOTE);
    LabelSTATUS->setObjectName(QStringLiteral("LabelSTATUS"));
    // A long payer's name never widens the window.
    LabelSTATUS->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    PB_STATUS = new QProgressBar(P_LOTE);
    PB_STATUS->setObjectName(QStringLiteral("PB_STATUS"));
    B_CANCELA = new QPushButton(QStringLiteral("Cancelar"), P_LOTE);
    B_CANCELA->setObjectName(QStringLiteral("B_CANCELA"));
    B_CANCELA->setAutoDefault(false);
    progress->addWidget(LabelSTATUS);
    progress->addWidget(PB_STATUS);
    progress->addWidget(B_CANCELA, 0, Qt::AlignRight);
    // The run's panel lies under the buttons: the window grows by its height
    // while a run goes on, so the buttons keep their place and no empty band
    // is left when no run goes on.
    P_LOTE->setVisible(false);
    outer->addWidget(P_LOTE);
    // Whatever height the window system gives beyond the panel's goes under
    // it, never above the buttons.
    outer->addStretch(1);

    connect(B_GRAVAR, &QPushButton::clicked, this, [this] { B_GRAVARClick(); });
    connect(B_CANCELAR, &QPushButton::clicked, this, [this] { B_CANCELARClick(); });
    connect(B_CANCELA, &QPushButton::clicked, this, [this] { B_CANCELAClick(); });
    // The two radio buttons exclude each other, so this one always changes when the choice does,
    // and a single connection covers both directions.
    connect(RG_LOT_FIXO, &QRadioButton::toggled, this, [this] { RG_LOTClick(); });
    // The message boxes and the widgets directly inside them are left out, so that Enter still
    // breaks the line there. EditMSG_SAC is added back below for its own shortcut. Only widgets
    // that exist by now are found: a field created later gets neither the Enter handling nor
    // FieldLeft.
    for (QWidget *w : findChildren<QWidget *>())
        if (!qobject_cast<QPlainTextEdit *>(w) && !qobject_cast<QPlainTextEdit *>(w->parentWidget()))
            w->installEventFilter(this);
    EditMSG_SAC->installEventFilter(this);
}

// Builds the start and end fields with their picker buttons and returns them with the box and its
// row, so the caller can add to the row and connect the buttons, which are not connected here.
// Object names come from payer: for X they are EditID_X_I, SB_X_I, EditID_X_F and SB_X_F.
DocumentBatchForm::PayerRange DocumentBatchForm::MakePayerRange(const QString &title, const QString &payer)
{
    PayerRange r;
    r.box = new QGroupBox(title, this);
    r.row = new QHBoxLayout(r.box);
    auto bound = [&](const QString &suffix, QToolButton *&button) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("EditID_") + payer + suffix);
        ApplyEditMask(e, QStringLiteral("99999;0;_"));
        e->setMaximumWidth(70);
        button = new QToolButton(this);
        button->setObjectName(QStringLiteral("SB_") + payer + suffix);
        button->setText(QStringLiteral("..."));
        return e;
    };
    r.start = bound(QStringLiteral("_I"), r.startButton);
    // run() writes into this field the payer from which a stopped batch goes on. A second call
    // would make the later range the one used.
    m_payerStart = r.start;
    r.end = bound(QStringLiteral("_F"), r.endButton);
    r.row->addWidget(new QLabel(QStringLiteral("Inicio"), r.box));
    r.row->addWidget(r.start);
    r.row->addWidget(r.startButton);
    r.row->addWidget(new QLabel(QStringLiteral("Fim"), r.box));
    r.row->addWidget(r.end);
    r.row->addWidget(r.endButton);
    return r;
}

bool DocumentBatchForm::CheckPayerBounds(const PayerRange &range, const QString &startEmpty, const QString &endEmpty,
                                         const QString &startAfterEnd)
{
    const QString first = MaskedText(range.start).trimmed();
    const QString last = MaskedText(range.end).trimmed();
    if (first.isEmpty())
        return Refuse(startEmpty, range.start);
    if (last.isEmpty())
        return Refuse(endEmpty, range.end);
    // The codes are compared as text, character by character, so both need the same number of
    // digits to follow number order: "00009" comes before "00010". Equal bounds pass and select a
    // single payer.
    if (first > last)
        return Refuse(startAfterEnd, range.start);
    return true;
}

// --- show ---------------------------------------------------------------------

void DocumentBatchForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events also come when a hidden window is shown again. Only the first one resets the
    // fields, so later ones keep what was typed.
    if (!m_shown) {
        m_shown = true;
        // Centred, and inside a small screen's working area.
        FitToScreen(this);
        FormShow();
    }
}

// Shows or hides the run's panel and resizes the window to match. Asking for the state it already
// has does nothing, so run() and B_GRAVARClick can both hide it; a second hide does not force the
// old geometry on a window the user has moved since.
void DocumentBatchForm::ShowRunPanel(bool shown)
{
    if (shown == P_LOTE->isVisible())
        return;
    if (!shown) {
        P_LOTE->setVisible(false);
        // The smaller minimum first, or the window keeps the panel's height.
        layout()->activate();
        // Back to the size and place it had before the run.
        if (m_geometryWithoutPanel.isValid())
            setGeometry(m_geometryWithoutPanel);
        return;
    }
    // Taken before the panel becomes visible, since showing it may already change the window's
    // size.
    m_geometryWithoutPanel = geometry();
    P_LOTE->setVisible(true);
    layout()->activate();
    // The window grows downwards by the panel's height, inside the screen's
    // working area: only what does not fit below the window moves it up, and
    // on a short screen the boxes above give up height instead.
    QRect wanted = geometry();
    // A window 680 high with a panel of 90 and a spacing of 6 asks for 776.
    wanted.setHeight(height() + P_LOTE->sizeHint().height() + layout()->spacing());
    if (const QScreen *s = screen()) {
        const QRect area = s->availableGeometry();
        const QRect frame = frameGeometry();
        // geometry() leaves out the title bar and borders, so their heights are measured and taken
        // off the working area. With an area of 768, a title bar of 30 and a lower border of 8,
        // room is 730, and the 776 wanted above is cut to that. Room never goes below the window's
        // minimum height.
        const int above = geometry().top() - frame.top();
        const int below = std::max(0, frame.bottom() - geometry().bottom());
        const int room = std::max(minimumHeight(), area.height() - above - below);
        wanted.setHeight(std::min(wanted.height(), room));
        if (wanted.bottom() + below > area.bottom())
            wanted.moveBottom(area.bottom() - below);
        // Tested last so that the top wins: if the window cannot fit, its title bar stays in sight
        // and the lower end runs over.
        if (wanted.top() - above < area.top())
            wanted.moveTop(area.top() + above);
    }
    setGeometry(wanted);
    // Laid out at once: the run keeps the event loop busy.
    layout()->activate();
}

void DocumentBatchForm::FormShow()
{
    // While this object lives, eventFilter does not call FieldLeft, so the focus changes made here
    // are not taken for the user leaving a field.
    PairExitsHeld hold(this);
    // The application state is shared by all windows, so the kind set in the constructor may have
    // been changed before this window is shown.
    AppState().BillingKind = m_traits.kind;
    AppState().Tela = m_traits.formName;
    // Override cursors are stacked, and each restore removes only one.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    for (QLineEdit *e : {EditPMVNOM, EditDOC, EditNN, EditLOT, EditBAR})
        e->clear();
    SetMaskedText(EditREF, QString());
    SetMaskedText(EditCB, QString());
    EditMSG_COB->clear();
    EditMSG_SAC->clear();
    // 100 cents are a quantity of 1.
    EditQTDE->SetValue(Amount::fromCents(100));
    EditDAT_E->setDate(Clock::Today());
    EditDAT_V->setDate(Clock::Today());
    EditVLR->SetValue(Amount());
    ShowDefaults();
    TIP_DOC->ShowCode(m_defaultDocumentType);
    PLC->ShowCode(m_defaultAccount);
    // The billing type comes last because VerCobranca reads the value, the due date and the
    // messages, which must already be reset, or it would work from the old ones.
    TIP_COB->ShowCode(m_defaultType); // runs VerCobranca
    if (QWidget *focus = PayerFocus())
        focus->setFocus(Qt::OtherFocusReason);
}

// An amount that cannot be read yet, such as one half typed, counts as zero instead of stopping
// VerCobranca.
Amount DocumentBatchForm::InstructionBase() const
{
    return EditVLR->TryValue().value_or(Amount());
}

// Passes the screen's type, value, due date and messages to the free function of the same name and
// puts its answer back on the screen and in m_folderId and m_layout. It runs when a type is chosen
// and again just before a batch. A database error is shown here and does not reach the caller.
void DocumentBatchForm::VerCobranca()
{
    try {
        SlipInstructionInput input;
        input.billingTypeCode = TIP_COB->Code();
        input.baseAmount = InstructionBase();
        input.dueDate = EditDAT_V->date();
        input.bankInstructions = EditMSG_COB->toPlainText();
        input.payerMessage = EditMSG_SAC->toPlainText();
        // The leading colons reach the free function; without them the name would mean this
        // method.
        const SlipInstructions r = ::VerCobranca(input);
        m_folderId = r.folderId;
        EditPMVNOM->setText(r.folderName);
        // Written only when the text differs, because setPlainText also resets the cursor and the
        // undo history.
        if (r.bankInstructions != input.bankInstructions)
            EditMSG_COB->setPlainText(r.bankInstructions);
        if (r.payerMessage != input.payerMessage)
            EditMSG_SAC->setPlainText(r.payerMessage);
        // An empty layout leaves the previous one in place, and that is what run() then tests.
        if (!r.layout.isEmpty())
            m_layout = r.layout;
        if (r.ourNumberMask && !r.codeEmpty)
            ApplyEditMask(EditNN, *r.ourNumberMask);
    } catch (const DbError &e) {
        ShowError(e.message());
    }
}

// The days can be typed only for "Intervalo", and only if the traits allow it. Otherwise the field
// stays disabled, and run() still takes its value as the interval.
void DocumentBatchForm::RG_LOTClick()
{
    if (m_traits.intervalDaysEditable)
        EditDIAS->setEnabled(RG_LOT_INTERVALO->isChecked());
}

// --- the run ------------------------------------------------------------------

bool DocumentBatchForm::Refuse(const QString &message, QWidget *focus)
{
    ShowWarning(message);
    // With a null focus the message is shown and the focus stays where it is.
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    // Always false, so a check can show its message and fail in one statement: return Refuse(...).
    return false;
}

void DocumentBatchForm::B_GRAVARClick()
{
    // run() processes events while it works, so a second start could arrive in the middle of the
    // first.
    if (m_run)
        return;
    PairExitsHeld hold(this);
    if (!AcceptAmountEntries(this))
        return;
    RunShowingErrors([this] { run(); });
    // When an error cuts run() short, its own closing lines are not reached, so the flag, the
    // panel and the two buttons are put back here.
    m_run = false;
    ShowRunPanel(false);
    B_GRAVAR->setEnabled(true);
    B_CANCELAR->setEnabled(true);
}

// Checks the fields in turn, stopping at the first that fails with its message and, in most cases,
// the focus on the field to correct. Only then is the request filled and handed to
// RunDocumentBatch, which calls back for each document.
void DocumentBatchForm::run()
{
    if (m_folderId.trimmed().isEmpty()) {
        Refuse(QStringLiteral("Pasta de Movimentação não informada! Favor verificar."), TIP_COB->CodeEdit);
        return;
    }
    if (TIP_DOC->Code().isEmpty()) {
        Refuse(RegisterPairs::DocumentType().emptyMessage, TIP_DOC->CodeEdit);
        return;
    }
    if (!CheckPayerRange())
        return;
    if (PLC->Code().isEmpty()) {
        Refuse(RegisterPairs::Account().emptyMessage, PLC->CodeEdit);
        return;
    }
    if (TIP_COB->Code().isEmpty()) {
        Refuse(RegisterPairs::BillingType().emptyMessage, TIP_COB->CodeEdit);
        return;
    }
    if (!CheckDocumentFields())
        return;
    // Run again because the value, the due date or the messages may have been edited since the
    // type was chosen. It also refreshes m_layout for the test below.
    VerCobranca();
    // Layout "1" must go with sitcsOnly, and any other layout without it. Layout "1" in a window
    // that is not sitcsOnly gives true against false and is refused; layout "2" in a sitcsOnly
    // window gives false against true and is refused too.
    if ((m_layout == QLatin1String("1")) != m_traits.sitcsOnly) {
        Refuse(kPickBancaria, nullptr);
        return;
    }
    const std::optional<SlipTypeContext> context = ReadSlipTypeContext(TIP_COB->Code(), m_traits.caller);
    if (!context) {
        Refuse(QStringLiteral("Pasta de Movimentação não informada! Favor verificar."), TIP_COB->CodeEdit);
        return;
    }
    const int payerCount = CountPayers();
    if (payerCount < 1) {
        Refuse(NoPayerMessage(), PayerFocus());
        return;
    }

    DocumentBatchRequest request;
    BillingDocument &d = request.document;
    d.kind = m_traits.kind;
    d.folderId = m_folderId;
    d.accountId = PLC->Code();
    d.documentTypeId = TIP_DOC->Code();
    d.documentNumber = EditDOC->text();
    d.issueDate = EditDAT_E->date();
    d.dueDate = EditDAT_V->date();
    d.value = EditVLR->Value();
    // Nothing is paid yet, so the whole value is still open.
    d.balance = d.value;
    d.billingTypeId = TIP_COB->Code();
    d.bankInstructions = EditMSG_COB->toPlainText();
    d.payerMessage = EditMSG_SAC->toPlainText();
    // Called after the common fields are set, so what it writes into the document prevails over
    // them.
    FillDocument(d);
    request.payers = SelectedPayers();
    // 1200 cents become 12. The bounds repeat those of the field, so a value of zero would still
    // give 1.
    request.quantity = qBound(1, int(EditQTDE->Value().cents() / 100), 99);
    request.step = RG_LOT_INTERVALO->isChecked() ? DueDateStep::Interval : DueDateStep::FixedDay;
    request.intervalDays = int(EditDIAS->Value().cents() / 100);
    // Where the previous batch of this window left off, if it did not finish.
    request.resume = m_resume;

    DocumentBatchCallbacks callbacks;
    callbacks.instructions = BatchInstructionLines(context->type);
    // The status counts payers, as the union's operators know it.
    const int payers = int(request.payers.size());
    // Called before each document, and the only place here where the window gets to handle events
    // during the batch. Without it the panel would not repaint and a click on "Cancelar" would not
    // arrive.
    callbacks.beforeDocument = [this, payers](const DocumentBatchStep &step) {
        LabelSTATUS->setText(m_traits.payerStatus + step.payer + QStringLiteral("\"  -  Boleto  ")
                             + QString::number(step.slipNumber) + QStringLiteral(" de ") + QString::number(payers));
        PB_STATUS->setValue(step.slipNumber);
        // Shows the due date of the document about to be written. The first due date stays in
        // request.document and is put back after the run.
        EditDAT_V->setDate(step.document.dueDate);
        // Lets the window repaint and "Cancelar" be pressed.
        QApplication::processEvents();
    };
    // The fields are overwritten for each document, so after the run they show the last one
    // written.
    callbacks.afterDocument = [this](const BillingDocument &written) {
        EditLOT->setText(written.lot);
        EditNN->setText(written.ourNumber);
        SetMaskedText(EditCB, written.typeableLine);
        EditBAR->setText(written.barCode);
    };
    // True once B_CANCELAClick has cleared m_run. The flag must therefore be set before
    // RunDocumentBatch is called, or the batch would be told to stop at once.
    callbacks.stopRequested = [this] { return !m_run; };

    // Documents resumed from an earlier run are taken off the total: 10 payers with 3 documents
    // each make 30, and with 4 resumed the bar runs to 26.
    PB_STATUS->setRange(0, payers * request.quantity - ResumedDocuments(request));
    PB_STATUS->setValue(0);
    ShowRunPanel(true);
    // Only "Cancelar" acts while the run goes on: no typing, no second run,
    // no closing.
    QList<QWidget *> held;
    // Only widgets enabled now are disabled and remembered, so one that was already off, such as
    // EditDIAS with "Dia Fixo", stays off afterwards. The panel, its contents and its ancestors
    // are skipped, because disabling a parent disables its children and "Cancelar" with them.
    for (QWidget *w : findChildren<QWidget *>())
        if (w->isEnabled() && w != P_LOTE && !P_LOTE->isAncestorOf(w) && !w->isAncestorOf(P_LOTE)) {
            w->setEnabled(false);
            held << w;
        }
    m_run = true;
    const DocumentBatchResult result = RunDocumentBatch(request, *context, callbacks);
    m_run = false;
    // Stored even when empty, so that a run with nothing left to resume clears the point kept from
    // an earlier one.
    m_resume = result.resume;
    for (QWidget *w : held)
        w->setEnabled(true);
    ShowRunPanel(false);
    // Every payer starts again from the first due date; so does a next run.
    EditDAT_V->setDate(request.document.dueDate);
    // Pressing the button again goes on from the first payer still to bill.
    if (result.resume && m_payerStart)
        SetMaskedText(m_payerStart, result.resume->payer);
    // Lets the window repaint at its old size before the message box of report() opens.
    QApplication::processEvents();
    report(result);
}

// Chooses the message box by outcome: information for a run that ended or was stopped, a warning
// for a refusal or a full register, an error for a database failure or an interruption.
void DocumentBatchForm::report(const DocumentBatchResult &result)
{
    const QString generated = DocumentBatchWrittenText(result);
    switch (result.outcome) {
    case DocumentBatchResult::Outcome::Done:
    case DocumentBatchResult::Outcome::Stopped:
        // Nothing went wrong: the run ended, or stopped where the user asked.
        ShowInformation(generated);
        break;
    case DocumentBatchResult::Outcome::Refused:
        // With no document written, the reason stands alone; otherwise the text on what was
        // written follows it, so the user knows that part of the batch exists.
        if (result.written == 0)
            ShowWarning(result.message);
        else
            ShowWarning(result.message + QStringLiteral("\n\n") + generated);
        break;
    case DocumentBatchResult::Outcome::RegisterFull:
        if (result.written == 0)
            ShowWarning(RegisterFullMessage(m_traits.registerName));
        else
            ShowWarning(RegisterFullMessage(m_traits.registerName) + QStringLiteral("\n\n") + generated);
        break;
    case DocumentBatchResult::Outcome::DatabaseError:
        ShowError(result.message + QStringLiteral("\n\n") + generated);
        break;
    case DocumentBatchResult::Outcome::Interrupted:
        ShowError(DocumentBatchInterruptedMessage(result, m_traits.payerWords));
        break;
    }
}

// Only lowers the flag. The batch ends when it next asks stopRequested, and run() then restores
// the window.
void DocumentBatchForm::B_CANCELAClick()
{
    m_run = false;
}

void DocumentBatchForm::B_CANCELARClick()
{
    if (m_run)
        return;
    close();
}

// --- keyboard and closing -------------------------------------------------------

void DocumentBatchForm::closeEvent(QCloseEvent *event)
{
    // A run in progress ends by "Cancelar", never by closing its window.
    if (m_run) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// A dialog can also be dismissed through reject(), as Esc does by default, so the guard of
// closeEvent is repeated here.
void DocumentBatchForm::reject()
{
    if (!m_run)
        QDialog::reject();
}

void DocumentBatchForm::keyPressEvent(QKeyEvent *event)
{
    // Swallowed so that QDialog does not press a default button when Enter gets past the fields.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Sees the events of the fields before they do; returning true consumes a key. The order matters:
// the run's block comes first, then the payer message with its own rules, then the keys common to
// the other fields.
bool DocumentBatchForm::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving a field is reported, but the event still goes on to the field. During FormShow and
    // B_GRAVARClick it is held back, so disabling the fields for a run does not count as leaving
    // them.
    if (event->type() == QEvent::FocusOut && !PairExitsHeld::Held(this))
        FieldLeft(watched);
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // While a run goes on no key reaches the window but what "Cancelar" takes.
    if (m_run)
        return watched != B_CANCELA;
    auto *key = static_cast<QKeyEvent *>(event);
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    if (watched == EditMSG_SAC) {
        // Ctrl+T replaces the whole message with the name of the chosen account. Other keys go to
        // the box untouched, so Enter breaks the line there.
        if (ctrl && key->key() == Qt::Key_T) {
            EditMSG_SAC->setPlainText(PLC->Name());
            return true;
        }
        return false;
    }
    // Enter acts like Tab, also on the buttons: a focused button is pressed with the space bar or
    // the mouse, not with Enter.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    if (ctrl && key->key() == Qt::Key_G) {
        B_GRAVARClick();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        B_CANCELARClick();
        return true;
    }
    if (m_traits.dropApostrophe && key->text() == QLatin1String("'"))
        return true;
    return false;
}
