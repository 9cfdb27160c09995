/*
 * Fits the shared batch window to members: a code range, three membership choices and two extra
 * amounts with their accounts. PayerSelection and AddAmountFields create the widgets, ShowDefaults
 * fills them, and CheckPayerRange validates the range and refreshes the balance. Selection() reads
 * the widgets for both the count and the list of members, so the two use the same filter.
 * FillDocument then adds the extra items to a document whose main value is already set.
 */
#include "billing/member_slip_batch_form.h"

#include "app/picker_launchers.h"
#include "billing/billing_document_form.h"
#include "common/app_state.h"
#include "common/text_utils.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

const QString kMemberSlipBatchFormName = QStringLiteral("FBOL_ASS_L");
// These words are more than labels: Selection() passes the chosen text on as it stands, and
// ShowDefaults picks its entries by the same text. A changed word must be changed in those places
// too.
const QStringList kChoices = {QStringLiteral("Não"), QStringLiteral("Sim"), QStringLiteral("Todos")};

DocumentBatchTraits MemberBatchTraits()
{
    DocumentBatchTraits s;
    s.formName = kMemberSlipBatchFormName;
    s.kind = QStringLiteral("A");
    s.parametersPrefix = QStringLiteral("A");
    s.caller = SlipCaller::MemberBatch;
    s.caption = QStringLiteral("Gerando Lote de Boletos de Cobrança - Associados");
    s.runCaption = QStringLiteral("&Gerar Lote de Boletos de Cobrança - Associados");
    s.panelTitle = QStringLiteral("Status de Lote de Boletos de Cobrança - Associados");
    s.statusCaption = QStringLiteral("Gerando Boletos de Cobrança - Associados");
    s.quantityLabel = QStringLiteral("Qtde de Boletos / Associado");
    s.payerStatus = QStringLiteral("Gerando Boleto para o Associado \"");
    s.registerName = QStringLiteral("Boletos de Cobrança - Associados");
    // "Intervalo" always steps by a week.
    s.intervalDaysEditable = false;
    s.dropApostrophe = true;
    s.payerWords = {QStringLiteral("Último associado cobrado"), QStringLiteral("Primeiro associado a cobrar"),
                    QStringLiteral("no associado"), QStringLiteral("associado")};
    return s;
}

} // namespace

TFBOL_ASS_L::TFBOL_ASS_L(QWidget *parent)
    : DocumentBatchForm(MemberBatchTraits(), parent)
{
    // Called here and not left to the base constructor, where virtual calls would not yet reach
    // this class's overrides. The connections below need the widgets it creates, whose pointers
    // are null until then.
    BuildWindow();
    connect(SB_ASS_I, &QToolButton::clicked, this, [this] { SB_ASS_IClick(); });
    connect(SB_ASS_F, &QToolButton::clicked, this, [this] { SB_ASS_FClick(); });
    // Leaving any of these amount fields recomputes the balance, so it follows the main value as
    // well as the two extras.
    for (TFloatEdit *e : {EditVLR, EditVLR_1, EditVLR_2, EditSALDO})
        connect(e, &TFloatEdit::Exit, this, [this] { EditVLRExit(); });
}

QWidget *TFBOL_ASS_L::PayerSelection()
{
    // The range's widgets are also kept under this form's own names; m_range stays whole because
    // CheckPayerBounds takes it later.
    m_range = MakePayerRange(QStringLiteral("Seleção de Associados"), QStringLiteral("ASS"));
    EditID_ASS_I = m_range.start;
    EditID_ASS_F = m_range.end;
    SB_ASS_I = m_range.startButton;
    SB_ASS_F = m_range.endButton;
    auto combo = [this](const char *name) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(kChoices);
        return c;
    };
    EditASS_SIN = combo("EditASS_SIN");
    EditASS_CLU = combo("EditASS_CLU");
    EditASS_AUT = combo("EditASS_AUT");
    for (const auto &[label, c] : {std::pair{QStringLiteral("Sindicato"), EditASS_SIN},
                                   std::pair{QStringLiteral("Clube"), EditASS_CLU},
                                   std::pair{QStringLiteral("Autônomo"), EditASS_AUT}}) {
        m_range.row->addWidget(new QLabel(label, m_range.box));
        m_range.row->addWidget(c);
    }
    return m_range.box;
}

// Uses two grid rows, amounts on the first and account pairs on the second, and returns the next
// free row. Adding a row here means raising the returned number, or the fields placed after it
// would overlap.
int TFBOL_ASS_L::AddAmountFields(QGridLayout *grid, int row)
{
    const QString max = QStringLiteral("99999999,99");
    EditVLR_1 = AmountEdit("EditVLR_1", 2, QStringLiteral("0"), max);
    EditVLR_2 = AmountEdit("EditVLR_2", 2, QStringLiteral("0"), max);
    // The balance allows one digit more than its parts: the two extras at their maximum already
    // make 199999999,98. It is read-only because EditVLRExit derives it.
    EditSALDO = AmountEdit("EditSALDO", 2, QStringLiteral("0"), QStringLiteral("999999999,99"));
    EditSALDO->setReadOnly(true);
    Place(grid, EditVLR_1, QStringLiteral("Valor 1"), row, 1);
    Place(grid, EditVLR_2, QStringLiteral("Valor 2"), row, 2);
    Place(grid, EditSALDO, QStringLiteral("Saldo"), row, 3);
    PLC_1 = RegisterPairs::Account().Make(kMemberSlipBatchFormName, this, QStringLiteral("_1"));
    PLC_2 = RegisterPairs::Account().Make(kMemberSlipBatchFormName, this, QStringLiteral("_2"));
    Place(grid, PLC_1, QStringLiteral("Dados do Plano de Contas 1 (Código / Descrição)"), row + 1, 0, 2);
    Place(grid, PLC_2, QStringLiteral("Dados do Plano de Contas 2 (Código / Descrição)"), row + 1, 2, 2);
    return row + 2;
}

void TFBOL_ASS_L::ShowDefaults()
{
    // The default range runs from the lowest to the highest five-digit code, so untouched bounds
    // leave the choice to the three boxes below.
    SetMaskedText(EditID_ASS_I, QStringLiteral("00000"));
    SetMaskedText(EditID_ASS_F, QStringLiteral("99999"));
    EditASS_SIN->setCurrentText(QStringLiteral("Sim"));
    EditASS_CLU->setCurrentText(QStringLiteral("Sim"));
    EditASS_AUT->setCurrentText(QStringLiteral("Não"));
    for (TFloatEdit *e : {EditVLR_1, EditVLR_2, EditSALDO})
        e->SetValue(Amount());
    PLC_1->ShowCode(QStringLiteral("00000"));
    PLC_2->ShowCode(QStringLiteral("00000"));
}

Amount TFBOL_ASS_L::InstructionBase() const
{
    // The base is the whole balance, extras included, and not the main value alone. A balance that
    // can't be read counts as zero.
    return EditSALDO->TryValue().value_or(Amount());
}

void TFBOL_ASS_L::EditVLRExit()
{
    const auto v = EditVLR->TryValue(), v1 = EditVLR_1->TryValue(), v2 = EditVLR_2->TryValue();
    // If one of the three amounts can't be read, the balance keeps its last value instead of
    // showing a partial sum.
    if (v && v1 && v2)
        EditSALDO->SetValue(*v + *v1 + *v2);
}

// --- member range -----------------------------------------------------------

void TFBOL_ASS_L::memberExit(QLineEdit *edit, const QString &whenNone)
{
    // A typed code is padded, "123" becoming "00123", and no picker opens. An empty field opens
    // the picker, and leaving that without a choice puts in whenNone, so the field does not stay
    // empty.
    const QString typed = MaskedText(edit).trimmed();
    if (!typed.isEmpty()) {
        SetMaskedText(edit, PadZeros(5, typed));
        return;
    }
    // Cleared first so that a choice from an earlier picker is not still there when this one
    // opens.
    AppState().PickerResult.clear();
    const QString chosen = OpenPicker(QStringLiteral("TFASS_P"), QString(), 0, 2);
    SetMaskedText(edit, chosen.trimmed().isEmpty() ? whenNone : chosen.trimmed());
    // Tela is set back to this form's name once the picker has closed; the two search buttons do
    // the same.
    AppState().Tela = kMemberSlipBatchFormName;
}

void TFBOL_ASS_L::EditID_ASS_IExit()
{
    memberExit(EditID_ASS_I, QStringLiteral("00000"));
}

void TFBOL_ASS_L::EditID_ASS_FExit()
{
    memberExit(EditID_ASS_F, QStringLiteral("99999"));
}

void TFBOL_ASS_L::FieldLeft(QObject *watched)
{
    // Only the two range fields are handled here; leaving another watched field has no effect in
    // this override.
    if (watched == EditID_ASS_I)
        EditID_ASS_IExit();
    else if (watched == EditID_ASS_F)
        EditID_ASS_FExit();
}

void TFBOL_ASS_L::SB_ASS_IClick()
{
    // Unlike leaving the field empty, closing this search without a choice keeps the code already
    // shown.
    const QString chosen = PickOnSavedColumn(&OpenMemberSearch, QStringLiteral("FASS"));
    if (!chosen.isEmpty())
        SetMaskedText(EditID_ASS_I, chosen);
    AppState().Tela = kMemberSlipBatchFormName;
}

void TFBOL_ASS_L::SB_ASS_FClick()
{
    const QString chosen = PickOnSavedColumn(&OpenMemberSearch, QStringLiteral("FASS"));
    if (!chosen.isEmpty())
        SetMaskedText(EditID_ASS_F, chosen);
    AppState().Tela = kMemberSlipBatchFormName;
}

// --- the run ------------------------------------------------------------------

bool TFBOL_ASS_L::CheckPayerRange()
{
    // A refused range returns before the balance is touched. Once the bounds hold, the balance is
    // recomputed even if no amount field has been left since the last change.
    if (!CheckPayerBounds(m_range, QStringLiteral("Associado Inicial da seleção não informado! Favor verificar."),
                          QStringLiteral("Associado Final da seleção não informado! Favor verificar."),
                          QStringLiteral("Associado Inicial Maior que Associado Final! Favor verificar.")))
        return false;
    // The total the codes and the fine lines are made on.
    EditVLRExit();
    return true;
}

MemberSelection TFBOL_ASS_L::Selection() const
{
    // Read afresh on each call, so the count and the list agree only as long as the boxes and
    // bounds are not changed in between.
    MemberSelection selection;
    selection.first = MaskedText(EditID_ASS_I).trimmed();
    selection.last = MaskedText(EditID_ASS_F).trimmed();
    selection.unionMember = EditASS_SIN->currentText();
    selection.clubMember = EditASS_CLU->currentText();
    selection.selfEmployed = EditASS_AUT->currentText();
    return selection;
}

int TFBOL_ASS_L::CountPayers()
{
    return CountSelectedMembers(Selection());
}

QStringList TFBOL_ASS_L::SelectedPayers()
{
    return SelectedMembers(Selection());
}

QString TFBOL_ASS_L::NoPayerMessage() const
{
    return QStringLiteral("Nenhum Associado Selecionado! Favor verificar.");
}

QWidget *TFBOL_ASS_L::PayerFocus() const
{
    return EditID_ASS_I;
}

void TFBOL_ASS_L::FillDocument(BillingDocument &d) const
{
    d.extra1 = EditVLR_1->Value();
    d.extra2 = EditVLR_2->Value();
    // Summed from the document's own value and not taken from EditSALDO, so d.value must be set
    // before this runs. A value of 100,00 with extras of 10,00 and 5,00 gives 115,00.
    d.balance = d.value + d.extra1 + d.extra2;
    // An empty code is stored as "00000", the same code ShowDefaults shows, so the document does
    // not carry a blank account.
    d.extra1Account = PLC_1->Code().isEmpty() ? QStringLiteral("00000") : PLC_1->Code();
    d.extra2Account = PLC_2->Code().isEmpty() ? QStringLiteral("00000") : PLC_2->Code();
}
