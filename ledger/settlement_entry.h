#pragma once
// The entry of one settlement ("D A D O S     D A     B A I X A"): holder and
// cash composition, payment document, reference, date and the five amounts
// with their net. Every settlement page of the program hosts this one entry
// (the billing documents' and the postings'), so a settlement is typed,
// shown, prefilled and totalled the same way wherever it is kept; the host
// keeps its own list and calls the settlement service for its kind.
#include "ledger/engine/settlements.h"

#include <QFrame>

class LookupPair;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class TFloatEdit;

class SettlementEntry : public QFrame {
    Q_OBJECT
public:
    // `objectName` is the host's panel name ("P_COB_BX", "P_LAN_BX"); `telaName`
    // the host form's name, put back into `Tela` after a picker.
    SettlementEntry(const QString &objectName, const QString &telaName, QWidget *parent);

    QLineEdit *EditCOD_BX = nullptr;
    LookupPair *POR = nullptr;
    TFloatEdit *EditPORSLD = nullptr;
    QCheckBox *CB_LOTE = nullptr;
    LookupPair *CCX = nullptr;
    QLineEdit *EditDOC_B = nullptr;
    QLineEdit *EditREF_BX = nullptr;
    QDateEdit *EditDAT_B = nullptr;
    TFloatEdit *EditVLR_B = nullptr;
    TFloatEdit *EditVLR_BM = nullptr;
    TFloatEdit *EditVLR_BJ = nullptr;
    TFloatEdit *EditVLR_BD = nullptr;
    TFloatEdit *EditVLR_BT = nullptr;
    TFloatEdit *EditVLR_S = nullptr;

    // The five amounts typed (principal, fine, interest, discount, fee).
    QList<TFloatEdit *> TypedAmounts() const;
    void SetAmountsEnabled(bool enabled);
    // Every field empty, the date today, the amounts 0.
    void Clear();
    // A stored settlement in the fields (names looked up).
    void Show(const Settlement &s);
    // A new settlement: code, holder, cash composition and document cleared,
    // the date today, the principal `openBalance` and the extras 0, since
    // the open balance already holds what was added or deducted; the
    // reference stays.
    void Prefill(const Amount &openBalance);
    // EditVLR_BExit: the net of the five amounts, 0 while one is empty or no number.
    void ComputeNet();
    // The settlement the fields hold, for document `documentKey`.
    Settlement Typed(const QString &documentKey) const;
    // EditID_CCXEnter: the holder's balance at the settlement date, for information.
    void ShowHolderBalance();
    // A refused or failed operation's message with its focus; false when
    // `r` recorded. `registerName` names the full register ("Baixas").
    bool ShowRefusal(const SettlementResult &r, const QString &registerName = QStringLiteral("Baixas"));
    // The holder and the cash composition every save needs; false after the
    // message, the focus on the one missing.
    bool RequiredFilled();
    // A row of a whole-list settlement that did not record: true to go on
    // with the next row (the open balance passes a row over silently, the
    // limit with its message); false after the message that stops the list
    // (a lock, a full register, a server error), followed by `settledText`.
    bool ContinueList(const SettlementResult &r, const QString &settledText);

signals:
    // After every ComputeNet, for a host that shows more of the total.
    void NetComputed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A stored settlement is being put into the fields.
    bool m_showing = false;
};
