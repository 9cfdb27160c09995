#pragma once
// Which account items the pre-billing templates charge: "Incluir" puts an
// item into the templates of a status and billing type (or, with a usage file
// of a health-plan operator, charges each member what he used), "Excluir"
// takes it out, and "Gerar Excel" counts the members carrying an agreement's
// item by the age bands of its price table.
#include "billing/pre_billing_tool_dialog.h"

class LookupPair;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TFloatEdit;

class TFBOL_PRE_C : public PreBillingToolDialog {
    Q_OBJECT
public:
    explicit TFBOL_PRE_C(QWidget *parent = nullptr);

    LookupPair *PLC = nullptr;      // EditID_PLC / EditPLCNOM / SB_PLC
    TFloatEdit *EditVLR = nullptr;
    QComboBox *EditSTATUS = nullptr;
    LookupPair *TIP_COB = nullptr;  // EditID_TIP_COB / EditTIP_COBNOM / SB_TIP_COB
    QComboBox *CB_ACAO = nullptr;
    QLineEdit *EditARQ_UTL = nullptr;
    QToolButton *SB_ARQ = nullptr;
    QComboBox *CB_TIP_ARQ = nullptr;
    QPushButton *B_AJUSTARVLR = nullptr;
    QPushButton *B_Excel = nullptr;
    QPushButton *B_FECHAR = nullptr;
    QProgressBar *PB_AJUSTAR = nullptr;
    QLabel *STATUS_I = nullptr;
    QPlainTextEdit *M_REL = nullptr;

    // The path of the last import log written.
    QString LastLogPath;

    void SB_ARQClick();
    void CB_TIP_ARQEnter();
    void B_AJUSTARVLRClick();
    void B_ExcelClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void importUsageFile();
};
