#include "billing/member_slip_batch_form.h"

#include "app/maintenance_form.h"
#include "app/picker_launchers.h"
#include "billing/billing_document_form.h"
#include "billing/engine/document_batch.h"
#include "billing/engine/slip_instructions.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/errors.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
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
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kFormName = QStringLiteral("FBOL_ASS_L");
const QStringList kChoices = {QStringLiteral("Não"), QStringLiteral("Sim"), QStringLiteral("Todos")};

QString RecordFull()
{
    return RegisterFullMessage(QStringLiteral("Boletos de Cobrança - Associados"));
}

} // namespace

TFBOL_ASS_L::TFBOL_ASS_L(QWidget *parent)
    : QDialog(parent)
{
    // The billing-type picker judges the type for member slips.
    AppState().BillingKind = QStringLiteral("A");
    try {
        QSqlQuery q = RunSql(QStringLiteral("Select * From PAR Where (PAR.COD = '000')"));
        if (q.next()) {
            m_defaultType = FieldText(q, QStringLiteral("AID_TIP_COB")).trimmed();
            m_defaultDocumentType = FieldText(q, QStringLiteral("AID_TIP_DOC")).trimmed();
            m_defaultAccount = FieldText(q, QStringLiteral("AID_PLC")).trimmed();
        }
    } catch (const DbError &e) {
        ShowError(e.message());
    }
    buildWindow();
}

void TFBOL_ASS_L::buildWindow()
{
    setObjectName(QStringLiteral("FBOL_ASS_L"));
    setWindowTitle(QStringLiteral("Gerando Lote de Boletos de Cobrança - Associados"));
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(3);
    outer->addLayout(grid);
    auto place = [&](QWidget *w, const QString &caption, int row, int col, int span = 1) {
        auto *cell = new QVBoxLayout;
        cell->setSpacing(1);
        if (!caption.isEmpty())
            cell->addWidget(new QLabel(caption, this));
        cell->addWidget(w);
        grid->addLayout(cell, row, col, 1, span);
    };
    auto line = [this](const char *name, bool readOnly) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(readOnly);
        if (readOnly)
            e->setFocusPolicy(Qt::ClickFocus);
        return e;
    };
    auto amount = [this](const char *name, int digits, const QString &min, const QString &max) {
        auto *e = new TFloatEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->SetDigits(digits);
        e->SetMin(Amount::fromText(min));
        e->SetMax(Amount::fromText(max));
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
    auto combo = [this](const char *name) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(kChoices);
        return c;
    };

    TIP_COB = MakeBillingTypePair(QStringLiteral("A"), kFormName, [this] { VerCobranca(); }, this);
    TIP_DOC = MakeDocumentTypePair(kFormName, this);
    PLC = MakeAccountPair(QString(), kFormName, this);
    PLC_1 = MakeAccountPair(QStringLiteral("_1"), kFormName, this);
    PLC_2 = MakeAccountPair(QStringLiteral("_2"), kFormName, this);
    EditPMVNOM = line("EditPMVNOM", true);
    EditPMVNOM->setFocusPolicy(Qt::NoFocus);
    place(TIP_COB, QStringLiteral("Dados do Tipo de Cobrança (Código / Descrição)"), 0, 0, 2);
    place(EditPMVNOM, QStringLiteral("Dados da Pasta de Movimentação"), 0, 2, 2);
    place(TIP_DOC, QStringLiteral("Dados do Tipo de Documento (Código / Descrição)"), 1, 0, 2);
    place(PLC, QStringLiteral("Dados do Plano de Contas (Código / Descrição)"), 1, 2, 2);

    auto *members = new QGroupBox(QStringLiteral("Seleção de Associados"), this);
    auto *membersRow = new QHBoxLayout(members);
    auto memberEdit = [&](const char *name, const char *button, QToolButton *&sb) {
        auto *e = line(name, false);
        ApplyEditMask(e, QStringLiteral("99999;0;_"));
        e->setMaximumWidth(70);
        sb = new QToolButton(this);
        sb->setObjectName(QString::fromLatin1(button));
        sb->setText(QStringLiteral("..."));
        return e;
    };
    EditID_ASS_I = memberEdit("EditID_ASS_I", "SB_ASS_I", SB_ASS_I);
    EditID_ASS_F = memberEdit("EditID_ASS_F", "SB_ASS_F", SB_ASS_F);
    membersRow->addWidget(new QLabel(QStringLiteral("Inicio"), members));
    membersRow->addWidget(EditID_ASS_I);
    membersRow->addWidget(SB_ASS_I);
    membersRow->addWidget(new QLabel(QStringLiteral("Fim"), members));
    membersRow->addWidget(EditID_ASS_F);
    membersRow->addWidget(SB_ASS_F);
    EditASS_SIN = combo("EditASS_SIN");
    EditASS_CLU = combo("EditASS_CLU");
    EditASS_AUT = combo("EditASS_AUT");
    for (const auto &[label, c] : {std::pair{QStringLiteral("Sindicato"), EditASS_SIN},
                                   std::pair{QStringLiteral("Clube"), EditASS_CLU},
                                   std::pair{QStringLiteral("Autônomo"), EditASS_AUT}}) {
        membersRow->addWidget(new QLabel(label, members));
        membersRow->addWidget(c);
    }
    grid->addWidget(members, 2, 0, 1, 4);

    EditQTDE = amount("EditQTDE", 0, QStringLiteral("1"), QStringLiteral("99"));
    auto *rg = new QGroupBox(QStringLiteral(" Vencimento "), this);
    rg->setObjectName(QStringLiteral("RG_LOT"));
    auto *rgRow = new QHBoxLayout(rg);
    RG_LOT_FIXO = new QRadioButton(QStringLiteral("Dia Fixo"), rg);
    RG_LOT_FIXO->setObjectName(QStringLiteral("RG_LOT_FIXO"));
    RG_LOT_INTERVALO = new QRadioButton(QStringLiteral("Intervalo"), rg);
    RG_LOT_INTERVALO->setObjectName(QStringLiteral("RG_LOT_INTERVALO"));
    RG_LOT_FIXO->setChecked(true);
    rgRow->addWidget(RG_LOT_FIXO);
    rgRow->addWidget(RG_LOT_INTERVALO);
    EditDIAS = amount("EditDIAS", 0, QStringLiteral("1"), QStringLiteral("99"));
    EditDIAS->SetValue(Amount::fromCents(700));
    // "Intervalo" always steps by a week.
    EditDIAS->setEnabled(false);
    EditDAT_E = date("EditDAT_E");
    EditDAT_V = date("EditDAT_V");
    place(EditQTDE, QStringLiteral("Qtde de Boletos / Associado"), 3, 0);
    grid->addWidget(rg, 3, 1);
    place(EditDIAS, QStringLiteral("Dias"), 3, 2);
    place(EditDAT_E, QStringLiteral("Data Emissão"), 4, 0);
    place(EditDAT_V, QStringLiteral("Data Vencimento"), 4, 1);
    EditDOC = line("EditDOC", false);
    EditDOC->setMaxLength(20);
    place(EditDOC, QStringLiteral("Nº Documento"), 4, 2);

    const QString max = QStringLiteral("99999999,99");
    EditVLR = amount("EditVLR", 2, QStringLiteral("0"), max);
    EditVLR_1 = amount("EditVLR_1", 2, QStringLiteral("0"), max);
    EditVLR_2 = amount("EditVLR_2", 2, QStringLiteral("0"), max);
    EditSALDO = amount("EditSALDO", 2, QStringLiteral("0"), QStringLiteral("999999999,99"));
    EditSALDO->setReadOnly(true);
    place(EditVLR, QStringLiteral("Valor"), 5, 0);
    place(EditVLR_1, QStringLiteral("Valor 1"), 5, 1);
    place(EditVLR_2, QStringLiteral("Valor 2"), 5, 2);
    place(EditSALDO, QStringLiteral("Saldo"), 5, 3);
    place(PLC_1, QStringLiteral("Dados do Plano de Contas 1 (Código / Descrição)"), 6, 0, 2);
    place(PLC_2, QStringLiteral("Dados do Plano de Contas 2 (Código / Descrição)"), 6, 2, 2);
    EditMSG_COB = new QPlainTextEdit(this);
    EditMSG_COB->setObjectName(QStringLiteral("EditMSG_COB"));
    EditMSG_SAC = new QPlainTextEdit(this);
    EditMSG_SAC->setObjectName(QStringLiteral("EditMSG_SAC"));
    for (QPlainTextEdit *m : {EditMSG_COB, EditMSG_SAC})
        m->setMaximumHeight(70);
    place(EditMSG_COB, QStringLiteral("Instruções de Cobrança"), 7, 0, 2);
    place(EditMSG_SAC, QStringLiteral("Mensagem ao Sacado"), 7, 2, 2);
    EditNN = line("EditNN", true);
    EditCB = line("EditCB", true);
    ApplyEditMask(EditCB, kTypeableLineMask);
    EditREF = line("EditREF", true);
    EditLOT = line("EditLOT", true);
    EditBAR = line("EditBAR", true);
    EditBAR->setVisible(false);
    place(EditNN, QStringLiteral("Nosso Número"), 8, 0);
    place(EditCB, QStringLiteral("Representação Numérica do Código de Barras"), 8, 1, 2);
    place(EditREF, QStringLiteral("Referência"), 9, 0);
    place(EditLOT, QStringLiteral("Lote"), 9, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    B_GRAVAR = new QPushButton(QStringLiteral("&Gerar Lote de Boletos de Cobrança - Associados"), this);
    B_GRAVAR->setObjectName(QStringLiteral("B_GRAVAR"));
    B_CANCELAR = new QPushButton(QStringLiteral("&Fechar"), this);
    B_CANCELAR->setObjectName(QStringLiteral("B_CANCELAR"));
    for (QPushButton *b : {B_GRAVAR, B_CANCELAR}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    P_LOTE = new QGroupBox(QStringLiteral("Status de Lote de Boletos de Cobrança - Associados"), this);
    P_LOTE->setObjectName(QStringLiteral("P_LOTE"));
    auto *progress = new QVBoxLayout(P_LOTE);
    LabelSTATUS = new QLabel(QStringLiteral("Gerando Boletos de Cobrança - Associados"), P_LOTE);
    LabelSTATUS->setObjectName(QStringLiteral("LabelSTATUS"));
    PB_STATUS = new QProgressBar(P_LOTE);
    PB_STATUS->setObjectName(QStringLiteral("PB_STATUS"));
    B_CANCELA = new QPushButton(QStringLiteral("Cancelar"), P_LOTE);
    B_CANCELA->setObjectName(QStringLiteral("B_CANCELA"));
    B_CANCELA->setAutoDefault(false);
    progress->addWidget(LabelSTATUS);
    progress->addWidget(PB_STATUS);
    progress->addWidget(B_CANCELA, 0, Qt::AlignRight);
    P_LOTE->setVisible(false);
    outer->addWidget(P_LOTE);

    connect(B_GRAVAR, &QPushButton::clicked, this, [this] { B_GRAVARClick(); });
    connect(B_CANCELAR, &QPushButton::clicked, this, [this] { B_CANCELARClick(); });
    connect(B_CANCELA, &QPushButton::clicked, this, [this] { B_CANCELAClick(); });
    connect(SB_ASS_I, &QToolButton::clicked, this, [this] { SB_ASS_IClick(); });
    connect(SB_ASS_F, &QToolButton::clicked, this, [this] { SB_ASS_FClick(); });
    for (TFloatEdit *e : {EditVLR, EditVLR_1, EditVLR_2, EditSALDO})
        connect(e, &TFloatEdit::Exit, this, [this] { EditVLRExit(); });
    for (QWidget *w : findChildren<QWidget *>())
        if (!qobject_cast<QPlainTextEdit *>(w) && !qobject_cast<QPlainTextEdit *>(w->parentWidget()))
            w->installEventFilter(this);
    EditMSG_SAC->installEventFilter(this);
}

// --- show ---------------------------------------------------------------------

void TFBOL_ASS_L::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFBOL_ASS_L::FormShow()
{
    PairExitsHeld hold(this);
    AppState().BillingKind = QStringLiteral("A");
    AppState().Tela = kFormName;
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    for (QLineEdit *e : {EditPMVNOM, EditDOC, EditNN, EditREF, EditLOT, EditBAR})
        e->clear();
    SetMaskedText(EditCB, QString());
    EditMSG_COB->clear();
    EditMSG_SAC->clear();
    SetMaskedText(EditID_ASS_I, QStringLiteral("00000"));
    SetMaskedText(EditID_ASS_F, QStringLiteral("99999"));
    EditASS_SIN->setCurrentText(QStringLiteral("Sim"));
    EditASS_CLU->setCurrentText(QStringLiteral("Sim"));
    EditASS_AUT->setCurrentText(QStringLiteral("Não"));
    EditQTDE->SetValue(Amount::fromCents(100));
    EditDAT_E->setDate(Clock::Today());
    EditDAT_V->setDate(Clock::Today());
    for (TFloatEdit *e : {EditVLR, EditVLR_1, EditVLR_2, EditSALDO})
        e->SetValue(Amount());
    TIP_DOC->ShowCode(m_defaultDocumentType);
    PLC->ShowCode(m_defaultAccount);
    PLC_1->ShowCode(QStringLiteral("00000"));
    PLC_2->ShowCode(QStringLiteral("00000"));
    TIP_COB->ShowCode(m_defaultType); // runs VerCobranca
    EditID_ASS_I->setFocus(Qt::OtherFocusReason);
}

void TFBOL_ASS_L::VerCobranca()
{
    try {
        SlipInstructionInput input;
        input.billingTypeCode = TIP_COB->Code();
        input.baseAmount = EditSALDO->TryValue().value_or(Amount());
        input.dueDate = EditDAT_V->date();
        input.bankInstructions = EditMSG_COB->toPlainText();
        input.payerMessage = EditMSG_SAC->toPlainText();
        const SlipInstructions r = ::VerCobranca(input);
        m_folderId = r.folderId;
        EditPMVNOM->setText(r.folderName);
        if (r.bankInstructions != input.bankInstructions)
            EditMSG_COB->setPlainText(r.bankInstructions);
        if (r.payerMessage != input.payerMessage)
            EditMSG_SAC->setPlainText(r.payerMessage);
        if (!r.layout.isEmpty())
            m_layout = r.layout;
        if (r.ourNumberMask && !r.codeEmpty)
            ApplyEditMask(EditNN, *r.ourNumberMask);
    } catch (const DbError &e) {
        ShowError(e.message());
    }
}

void TFBOL_ASS_L::EditVLRExit()
{
    const auto v = EditVLR->TryValue(), v1 = EditVLR_1->TryValue(), v2 = EditVLR_2->TryValue();
    if (v && v1 && v2)
        EditSALDO->SetValue(*v + *v1 + *v2);
}

// --- member range -----------------------------------------------------------

void TFBOL_ASS_L::memberExit(QLineEdit *edit, const QString &whenNone)
{
    const QString typed = MaskedText(edit).trimmed();
    if (!typed.isEmpty()) {
        SetMaskedText(edit, PadZeros(5, typed));
        return;
    }
    AppState().PickerResult.clear();
    const QString chosen = OpenPicker(QStringLiteral("TFASS_P"), QString(), 0, 2);
    SetMaskedText(edit, chosen.trimmed().isEmpty() ? whenNone : chosen.trimmed());
    AppState().Tela = kFormName;
}

void TFBOL_ASS_L::EditID_ASS_IExit()
{
    memberExit(EditID_ASS_I, QStringLiteral("00000"));
}

void TFBOL_ASS_L::EditID_ASS_FExit()
{
    memberExit(EditID_ASS_F, QStringLiteral("99999"));
}

void TFBOL_ASS_L::SB_ASS_IClick()
{
    const QString chosen = OpenMemberSearch(QString(), SavedSearchColumn(QStringLiteral("FASS")));
    if (!chosen.isEmpty())
        SetMaskedText(EditID_ASS_I, chosen);
    AppState().Tela = kFormName;
}

void TFBOL_ASS_L::SB_ASS_FClick()
{
    const QString chosen = OpenMemberSearch(QString(), SavedSearchColumn(QStringLiteral("FASS")));
    if (!chosen.isEmpty())
        SetMaskedText(EditID_ASS_F, chosen);
    AppState().Tela = kFormName;
}

// --- the run ------------------------------------------------------------------

bool TFBOL_ASS_L::refuse(const QString &message, QWidget *focus)
{
    ShowWarning(message);
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    return false;
}

void TFBOL_ASS_L::B_GRAVARClick()
{
    if (m_run)
        return;
    PairExitsHeld hold(this);
    if (!AcceptAmountEntries(this))
        return;
    try {
        run();
    } catch (const DbError &e) {
        ShowError(e.message());
    } catch (const ConversionError &e) {
        ShowError(e.message());
    }
    m_run = false;
    B_GRAVAR->setEnabled(true);
    B_CANCELAR->setEnabled(true);
}

void TFBOL_ASS_L::run()
{
    const QString first = MaskedText(EditID_ASS_I).trimmed();
    const QString last = MaskedText(EditID_ASS_F).trimmed();
    if (m_folderId.trimmed().isEmpty()) {
        refuse(QStringLiteral("Pasta de Movimentação não informada! Favor verificar."), TIP_COB->CodeEdit);
        return;
    }
    if (TIP_DOC->Code().isEmpty()) {
        refuse(QStringLiteral("Nenhum Tipo de Documento informado! Favor verificar."), TIP_DOC->CodeEdit);
        return;
    }
    if (first.isEmpty()) {
        refuse(QStringLiteral("Associado Inicial da seleção não informado! Favor verificar."), EditID_ASS_I);
        return;
    }
    if (last.isEmpty()) {
        refuse(QStringLiteral("Associado Final da seleção não informado! Favor verificar."), EditID_ASS_F);
        return;
    }
    if (first > last) {
        refuse(QStringLiteral("Associado Inicial Maior que Associado Final! Favor verificar."), EditID_ASS_I);
        return;
    }
    if (PLC->Code().isEmpty()) {
        refuse(QStringLiteral("Nenhum Centro de Custos informado! Favor verificar."), PLC->CodeEdit);
        return;
    }
    if (TIP_COB->Code().isEmpty()) {
        refuse(QStringLiteral("Nenhum Tipo de Cobrança informado! Favor verificar."), TIP_COB->CodeEdit);
        return;
    }
    EditVLRExit();
    VerCobranca();
    if (m_layout == QLatin1String("1")) {
        refuse(QStringLiteral("Tipo de Cobrança informada invalida para essa Cobrança Bancária! Favor verificar."),
               nullptr);
        return;
    }
    const std::optional<SlipTypeContext> context = ReadSlipTypeContext(TIP_COB->Code(), SlipCaller::MemberBatch);
    if (!context) {
        refuse(QStringLiteral("Pasta de Movimentação não informada! Favor verificar."), TIP_COB->CodeEdit);
        return;
    }

    MemberSelection selection;
    selection.first = first;
    selection.last = last;
    selection.unionMember = EditASS_SIN->currentText();
    selection.clubMember = EditASS_CLU->currentText();
    selection.selfEmployed = EditASS_AUT->currentText();
    const int memberCount = CountSelectedMembers(selection);
    if (memberCount < 1) {
        refuse(QStringLiteral("Nenhum Associado Selecionado! Favor verificar."), EditID_ASS_I);
        return;
    }

    DocumentBatchRequest request;
    BillingDocument &d = request.document;
    d.kind = QStringLiteral("A");
    d.folderId = m_folderId;
    d.accountId = PLC->Code();
    d.documentTypeId = TIP_DOC->Code();
    d.documentNumber = EditDOC->text();
    d.issueDate = EditDAT_E->date();
    d.dueDate = EditDAT_V->date();
    d.value = EditVLR->Value();
    d.extra1 = EditVLR_1->Value();
    d.extra2 = EditVLR_2->Value();
    d.balance = d.value + d.extra1 + d.extra2;
    d.billingTypeId = TIP_COB->Code();
    d.bankInstructions = EditMSG_COB->toPlainText();
    d.payerMessage = EditMSG_SAC->toPlainText();
    d.extra1Account = PLC_1->Code().isEmpty() ? QStringLiteral("00000") : PLC_1->Code();
    d.extra2Account = PLC_2->Code().isEmpty() ? QStringLiteral("00000") : PLC_2->Code();
    request.payers = SelectedMembers(selection);
    request.quantity = qBound(1, int(EditQTDE->Value().cents() / 100), 99);
    request.step = RG_LOT_INTERVALO->isChecked() ? DueDateStep::Interval : DueDateStep::FixedDay;
    request.intervalDays = int(EditDIAS->Value().cents() / 100);

    const BillingTypeRow type = context->type;
    DocumentBatchCallbacks callbacks;
    callbacks.instructions = [type](BillingDocument &doc) {
        // The fine line names the due date of the slip it is printed on.
        doc.fineInstruction = FineInstruction(doc.balance, type.finePercent, doc.dueDate);
        doc.interestInstruction = InterestInstruction(doc.balance, type.interestPercent);
    };
    const int members = int(request.payers.size());
    callbacks.beforeDocument = [this, members](const DocumentBatchStep &step) {
        LabelSTATUS->setText(QStringLiteral("Gerando Boleto para o Associado \"") + step.payer
                             + QStringLiteral("\"  -  Boleto  ") + QString::number(step.slipNumber)
                             + QStringLiteral(" de ") + QString::number(members));
        PB_STATUS->setValue(step.slipNumber);
        // Lets the window repaint and "Cancelar" be pressed.
        QApplication::processEvents();
    };
    callbacks.afterDocument = [this](const BillingDocument &written) {
        EditLOT->setText(written.lot);
        EditNN->setText(written.ourNumber);
        SetMaskedText(EditCB, written.typeableLine);
        EditBAR->setText(written.barCode);
    };
    callbacks.stopRequested = [this] { return !m_run; };

    PB_STATUS->setRange(0, members * request.quantity);
    PB_STATUS->setValue(0);
    P_LOTE->setVisible(true);
    // Only "Cancelar" acts while the run goes on.
    B_GRAVAR->setEnabled(false);
    B_CANCELAR->setEnabled(false);
    m_run = true;
    const DocumentBatchResult result = RunDocumentBatch(request, *context, callbacks);
    m_run = false;
    P_LOTE->setVisible(false);
    QApplication::processEvents();

    const QString generated = QString::number(result.written) + QStringLiteral(" Boletos Gerados para o Lote Nº ")
                              + result.batchNumber;
    switch (result.outcome) {
    case DocumentBatchResult::Outcome::Done:
    case DocumentBatchResult::Outcome::Stopped:
        ShowWarning(generated);
        break;
    case DocumentBatchResult::Outcome::Refused:
        if (result.written == 0)
            ShowWarning(result.message);
        else
            ShowWarning(result.message + QStringLiteral("\n\n") + generated);
        break;
    case DocumentBatchResult::Outcome::RegisterFull:
        ShowWarning(RecordFull() + QStringLiteral("\n\n") + generated);
        break;
    case DocumentBatchResult::Outcome::DatabaseError:
        ShowError(result.message + QStringLiteral("\n\n") + generated);
        break;
    }
}

void TFBOL_ASS_L::B_CANCELAClick()
{
    m_run = false;
}

void TFBOL_ASS_L::B_CANCELARClick()
{
    if (m_run)
        return;
    close();
}

// --- keyboard and closing -------------------------------------------------------

void TFBOL_ASS_L::closeEvent(QCloseEvent *event)
{
    // A run in progress ends by "Cancelar", never by closing its window.
    if (m_run) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFBOL_ASS_L::reject()
{
    if (!m_run)
        QDialog::reject();
}

void TFBOL_ASS_L::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFBOL_ASS_L::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && !PairExitsHeld::Held(this)) {
        if (watched == EditID_ASS_I)
            EditID_ASS_IExit();
        else if (watched == EditID_ASS_F)
            EditID_ASS_FExit();
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    if (watched == EditMSG_SAC) {
        if (ctrl && key->key() == Qt::Key_T) {
            EditMSG_SAC->setPlainText(PLC->Name());
            return true;
        }
        return false;
    }
    if (m_run)
        return false;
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
    if (key->text() == QLatin1String("'"))
        return true;
    return false;
}
