#pragma once
// The value adjustment of the pre-billing templates: for up to three account
// items, a new amount or a percentage raise on every template of a status
// that charges the item in any of its charge lines, with each total
// recomputed; with no item, only the totals. It cannot be undone, so it asks
// first, and it runs as one unit: all templates change or none.
#include "billing/pre_billing_tool_dialog.h"

class LookupPair;
class QComboBox;
class QProgressBar;
class QPushButton;
class TFloatEdit;

class TFBOL_PRE_A : public PreBillingToolDialog {
    Q_OBJECT
public:
    explicit TFBOL_PRE_A(QWidget *parent = nullptr);

    // Rows 1 to 3: the item (EditID_PLC / EditPLCNOM / SB_PLC and the _1, _2
    // twins), the current amount, the mode ("Valor", "Porcent.") and the adjustment.
    LookupPair *PLC[3] = {};
    TFloatEdit *EditVLR_A[3] = {};
    QComboBox *CB_AVP[3] = {};
    TFloatEdit *EditVLR[3] = {};
    QComboBox *EditSTATUS = nullptr;
    QProgressBar *PB_AJUSTAR = nullptr;
    QPushButton *B_AJUSTARVLR = nullptr;
    QPushButton *B_FECHAR = nullptr;

    void B_AJUSTARVLRClick();
};
