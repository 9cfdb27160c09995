/*
 * Builds the panel in which one settlement is typed or shown, and converts between its fields and
 * a Settlement. Clear, Show and Prefill write the fields, and Typed reads them back. Leaving an
 * amount field runs ComputeNet, which totals what Typed returns and emits NetComputed so a host
 * can follow the total. RequiredFilled checks the two codes before a save, while ShowRefusal and
 * ContinueList turn a SettlementResult into a message, a focus and a yes or no for the host.
 * m_showing is raised while Show runs, so that filling in the holder does not also fetch a
 * balance.
 */
#include "ledger/settlement_entry.h"

#include "app/maintenance_form.h"
#include "app/register_pairs.h"
#include "common/clock.h"
#include "ledger/engine/holder_balance.h"
#include "common/sql.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QVBoxLayout>

SettlementEntry::SettlementEntry(const QString &objectName, const QString &telaName, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(objectName);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    auto place = [&](QWidget *w, const QString &caption, int row, int col, int span = 1) {
        auto *cell = new QVBoxLayout;
        cell->setSpacing(1);
        cell->addWidget(new QLabel(caption, this));
        cell->addWidget(w);
        grid->addLayout(cell, row, col, 1, span);
    };
    auto line = [this](const char *name, bool readOnly) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(readOnly);
        return e;
    };
    // Amounts start with a range of 0 to 999999999999,99. EditPORSLD and EditVLR_S can go below
    // zero, so they lower their minimum after this call.
    auto amount = [this](const char *name) {
        auto *e = new TFloatEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->SetDigits(2);
        e->SetMin(Amount());
        e->SetMax(Amount::fromText(u"999999999999,99"));
        e->SetValue(Amount());
        return e;
    };
    EditCOD_BX = line("EditCOD_BX", true);
    // The read-only fields also refuse focus, so Tab moves only between fields the clerk can fill.
    EditCOD_BX->setFocusPolicy(Qt::NoFocus);
    LookupPairSettings holder = RegisterPairs::Holder().Settings(telaName);
    // A holder the clerk chose comes with its balance; one a stored
    // settlement shows does not (its balance then is not the day's).
    holder.afterLookup = [this] {
        if (!m_showing)
            ShowHolderBalance();
    };
    // The callback set above uses POR, EditPORSLD and EditDAT_B, so no lookup may run before this
    // constructor has created all three.
    POR = new LookupPair(holder, this);
    EditPORSLD = amount("EditPORSLD");
    // An overdrawn holder shows its balance below zero.
    EditPORSLD->SetMin(Amount::fromText(u"-999999999999,99"));
    EditPORSLD->setReadOnly(true);
    EditPORSLD->setFocusPolicy(Qt::NoFocus);
    CB_LOTE = new QCheckBox(QStringLiteral("Baixar Lote"), this);
    CB_LOTE->setObjectName(QStringLiteral("CB_LOTE"));
    CB_LOTE->setStyleSheet(QStringLiteral("QCheckBox { color: navy; font-weight: bold; }"));
    CCX = RegisterPairs::CashComposition().Make(telaName, this);
    EditDOC_B = line("EditDOC_B", false);
    EditDOC_B->setMaxLength(20);
    EditREF_BX = line("EditREF_BX", true);
    EditREF_BX->setFocusPolicy(Qt::NoFocus);
    EditDAT_B = new QDateEdit(this);
    EditDAT_B->setObjectName(QStringLiteral("EditDAT_B"));
    EditDAT_B->setCalendarPopup(true);
    EditDAT_B->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    EditDAT_B->setDate(Clock::Today());
    EditVLR_B = amount("EditVLR_B");
    EditVLR_BM = amount("EditVLR_BM");
    EditVLR_BJ = amount("EditVLR_BJ");
    EditVLR_BD = amount("EditVLR_BD");
    EditVLR_BT = amount("EditVLR_BT");
    EditVLR_S = amount("EditVLR_S");
    EditVLR_S->SetMin(Amount::fromText(u"-999999999999,99"));
    EditVLR_S->setReadOnly(true);
    EditVLR_S->setFocusPolicy(Qt::NoFocus);
    place(EditCOD_BX, QStringLiteral("Código"), 0, 0);
    place(POR, QStringLiteral("Dados do Portador (Código / Nome)"), 0, 1, 2);
    place(EditPORSLD, QStringLiteral("Saldo Portador"), 0, 3);
    grid->addWidget(CB_LOTE, 0, 4, Qt::AlignBottom);
    place(CCX, QStringLiteral("Dados da Composição de Caixa (Código / Descrição)"), 1, 0, 2);
    place(EditDOC_B, QStringLiteral("Nº Doc. Baixa"), 1, 2);
    place(EditREF_BX, QStringLiteral("Ref. Baixa"), 1, 3);
    place(EditDAT_B, QStringLiteral("Data da Baixa"), 1, 4);
    place(EditVLR_B, QStringLiteral("Valor da Baixa"), 2, 0);
    place(EditVLR_BM, QStringLiteral("Multa"), 2, 1);
    place(EditVLR_BJ, QStringLiteral("Juros"), 2, 2);
    place(EditVLR_BD, QStringLiteral("Desconto"), 2, 3);
    place(EditVLR_BT, QStringLiteral("Taxa Cobrança"), 2, 4);
    place(EditVLR_S, QStringLiteral("Saldo Baixa"), 2, 5);

    // The net is worked out when a field is left, not at each keystroke, so a half-typed number is
    // not totalled.
    for (TFloatEdit *e : {EditVLR_B, EditVLR_BM, EditVLR_BJ, EditVLR_BD, EditVLR_BT, EditPORSLD})
        connect(e, &TFloatEdit::Exit, this, [this] { ComputeNet(); });
    // The filter goes on the inner edit because Qt sends FocusIn to the widget that takes the
    // focus, not to the pair around it.
    CCX->CodeEdit->installEventFilter(this);
    // The panel starts disabled, and with it all its children; the host must enable it before
    // anything can be typed.
    setEnabled(false);
}

// Leaves out EditVLR_S, which is a result, and EditPORSLD, which is for information. An amount
// added here is also enabled, cleared and checked for completeness with the rest, but Typed and
// Show name their fields one by one and need their own line.
QList<TFloatEdit *> SettlementEntry::TypedAmounts() const
{
    return {EditVLR_B, EditVLR_BM, EditVLR_BJ, EditVLR_BD, EditVLR_BT};
}

// In Qt a child disabled by its own call stays disabled when its parent is enabled again, so
// amounts locked here stay locked until this is called with true.
void SettlementEntry::SetAmountsEnabled(bool enabled)
{
    for (TFloatEdit *e : TypedAmounts())
        e->setEnabled(enabled);
}

// CB_LOTE keeps its tick. The net is set directly, without ComputeNet and its signal.
void SettlementEntry::Clear()
{
    EditCOD_BX->clear();
    POR->Clear();
    CCX->Clear();
    EditPORSLD->SetValue(Amount());
    EditDOC_B->clear();
    EditREF_BX->clear();
    EditDAT_B->setDate(Clock::Today());
    for (TFloatEdit *e : TypedAmounts())
        e->SetValue(Amount());
    EditVLR_S->SetValue(Amount());
}

void SettlementEntry::Show(const Settlement &s)
{
    // The rollback object restores m_showing on every way out, exceptions included; a flag left
    // true would stop the balance from appearing for holders chosen later.
    const QScopedValueRollback showing(m_showing, true);
    EditPORSLD->SetValue(Amount());
    EditCOD_BX->setText(s.key);
    POR->ShowCode(s.holderId);
    CCX->ShowCode(s.cashCompositionId);
    EditDOC_B->setText(s.documentNumber);
    EditREF_BX->setText(s.reference);
    EditDAT_B->setDate(s.date);
    EditVLR_B->SetValue(s.principal);
    EditVLR_BM->SetValue(s.fine);
    EditVLR_BJ->SetValue(s.interest);
    EditVLR_BD->SetValue(s.discount);
    EditVLR_BT->SetValue(s.fee);
    // The stored net is shown as it is, not worked out again from the five amounts.
    EditVLR_S->SetValue(s.net);
}

void SettlementEntry::Prefill(const Amount &openBalance)
{
    EditCOD_BX->clear();
    POR->Clear();
    CCX->Clear();
    EditPORSLD->SetValue(Amount());
    EditDOC_B->clear();
    EditDAT_B->setDate(Clock::Today());
    EditVLR_B->SetValue(openBalance);
    for (TFloatEdit *e : {EditVLR_BM, EditVLR_BJ, EditVLR_BD, EditVLR_BT})
        e->SetValue(Amount());
    ComputeNet();
}

void SettlementEntry::ComputeNet()
{
    Amount net;
    bool complete = true;
    // What counts is that TryValue holds a value, not what the value is: a typed 0,00 is complete,
    // a blank field is not. With 100,00 as principal and the discount blank, the net shown is
    // 0,00.
    for (TFloatEdit *e : TypedAmounts())
        complete = complete && !e->text().trimmed().isEmpty() && e->TryValue();
    // The document key is left empty because this Settlement serves only to work out the net and
    // is then dropped.
    if (complete)
        net = SettlementNet(Typed(QString()));
    EditVLR_S->SetValue(net);
    emit NetComputed();
}

// A blank or unreadable amount is taken as zero here, whereas ComputeNet shows no net for it. The
// key is empty for a new settlement, since Clear and Prefill empty EditCOD_BX, and is the stored
// one after Show.
Settlement SettlementEntry::Typed(const QString &documentKey) const
{
    Settlement s;
    s.key = EditCOD_BX->text().trimmed();
    s.documentKey = documentKey;
    s.holderId = POR->Code();
    s.cashCompositionId = CCX->Code();
    s.documentNumber = EditDOC_B->text().toUpper();
    s.reference = EditREF_BX->text();
    s.date = EditDAT_B->date();
    s.principal = EditVLR_B->TryValue().value_or(Amount());
    s.fine = EditVLR_BM->TryValue().value_or(Amount());
    s.interest = EditVLR_BJ->TryValue().value_or(Amount());
    s.discount = EditVLR_BD->TryValue().value_or(Amount());
    s.fee = EditVLR_BT->TryValue().value_or(Amount());
    // Must come after the five amounts are set, since the net is worked out from s itself.
    s.net = SettlementNet(s);
    return s;
}

// Runs after a holder is looked up and again when the focus enters the cash composition code, so a
// date changed in between is taken into account.
void SettlementEntry::ShowHolderBalance()
{
    if (POR->Code().isEmpty()) {
        EditPORSLD->SetValue(Amount());
        return;
    }
    // The error is caught here because this also runs inside eventFilter, and Qt does not support
    // exceptions passing through its event handling.
    try {
        // With its sign: 0,00 for an overdrawn holder hid that it was.
        EditPORSLD->SetValue(HolderBalanceAt(POR->Code(), EditDAT_B->date()));
    } catch (const DbError &e) {
        ShowError(e.message());
    }
}

// The focus goes to the field that can cure the refusal: the holder for a limit, the principal for
// a balance. Other outcomes leave it where it is.
bool SettlementEntry::ShowRefusal(const SettlementResult &r, const QString &registerName)
{
    switch (r.outcome) {
    case SettlementResult::Outcome::Recorded:
        return false;
    case SettlementResult::Outcome::LimitRefused:
        ShowWarning(r.message);
        POR->CodeEdit->setFocus(Qt::OtherFocusReason);
        break;
    case SettlementResult::Outcome::BalanceRefused:
        ShowWarning(r.message);
        EditVLR_B->setFocus(Qt::OtherFocusReason);
        break;
    case SettlementResult::Outcome::Locked:
    case SettlementResult::Outcome::AlreadySettled:
    case SettlementResult::Outcome::Changed:
    case SettlementResult::Outcome::SettlementGone:
        ShowWarning(r.message);
        break;
    // Shows no message, yet still returns true, so the host does not take the settlement as
    // recorded.
    case SettlementResult::Outcome::NotFound:
        break;
    case SettlementResult::Outcome::RegisterFull:
        ShowWarning(RegisterFullMessage(registerName));
        break;
    case SettlementResult::Outcome::DatabaseError:
        ShowError(r.message);
        break;
    }
    return true;
}

// Stops at the first code found empty, so with both empty the clerk is told of the holder first.
bool SettlementEntry::RequiredFilled()
{
    if (POR->Code().isEmpty()) {
        ShowWarning(QStringLiteral("Nenhum Portador informado! Favor verificar."));
        POR->CodeEdit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (CCX->Code().isEmpty()) {
        ShowWarning(QStringLiteral("Nenhuma Composição de Caixa informada! Favor verificar."));
        CCX->CodeEdit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool SettlementEntry::ContinueList(const SettlementResult &r, const QString &settledText)
{
    switch (r.outcome) {
    case SettlementResult::Outcome::Recorded:
    // Silent here, although ShowRefusal warns about it: in a list the row is just passed over.
    case SettlementResult::Outcome::BalanceRefused:
    case SettlementResult::Outcome::NotFound:
    case SettlementResult::Outcome::AlreadySettled:
    // A list's rows are settled by their keys alone: never told.
    case SettlementResult::Outcome::Changed:
    case SettlementResult::Outcome::SettlementGone:
        return true;
    case SettlementResult::Outcome::LimitRefused:
        ShowWarning(r.message);
        POR->CodeEdit->setFocus(Qt::OtherFocusReason);
        return true;
    case SettlementResult::Outcome::DatabaseError:
        // settledText follows after a blank line, so the clerk reads the cause first and then the
        // host's text on the list.
        ShowError(r.message + QStringLiteral("\n\n") + settledText);
        return false;
    case SettlementResult::Outcome::RegisterFull:
        ShowWarning(RegisterFullMessage(QStringLiteral("Baixas")) + QStringLiteral("\n\n") + settledText);
        return false;
    case SettlementResult::Outcome::Locked:
        ShowWarning(r.message + QStringLiteral("\n\n") + settledText);
        return false;
    }
    // Reached only by an outcome without a case above; it stops the list rather than going on.
    return false;
}

bool SettlementEntry::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == CCX->CodeEdit)
        ShowHolderBalance();
    // The event is passed on, not consumed, so the edit still takes the focus as usual.
    return QFrame::eventFilter(watched, event);
}
