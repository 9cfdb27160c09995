#pragma once
// The member batch: for every member of a code range that matches the
// union, club and self-employed choices, a chosen number of slips, one per
// due date, all with the same type, accounts and values. Opened by "Gerar
// Lote" of the member slip form. The run itself is the engine's
// (RunDocumentBatch); this window gathers what it needs, shows where it is
// and lets the user stop it.
#include "billing/engine/billing_documents.h"

#include <QDialog>
#include <optional>

class LookupPair;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;
class TFloatEdit;

class TFBOL_ASS_L : public QDialog {
    Q_OBJECT
public:
    explicit TFBOL_ASS_L(QWidget *parent = nullptr);

    LookupPair *TIP_COB = nullptr;
    LookupPair *TIP_DOC = nullptr;
    LookupPair *PLC = nullptr;
    LookupPair *PLC_1 = nullptr;
    LookupPair *PLC_2 = nullptr;
    QLineEdit *EditPMVNOM = nullptr;
    QLineEdit *EditID_ASS_I = nullptr;
    QLineEdit *EditID_ASS_F = nullptr;
    QToolButton *SB_ASS_I = nullptr;
    QToolButton *SB_ASS_F = nullptr;
    QComboBox *EditASS_SIN = nullptr;
    QComboBox *EditASS_CLU = nullptr;
    QComboBox *EditASS_AUT = nullptr;
    TFloatEdit *EditQTDE = nullptr;
    QRadioButton *RG_LOT_FIXO = nullptr;      // "Dia Fixo"
    QRadioButton *RG_LOT_INTERVALO = nullptr; // "Intervalo"
    TFloatEdit *EditDIAS = nullptr;
    QDateEdit *EditDAT_E = nullptr;
    QDateEdit *EditDAT_V = nullptr;
    QLineEdit *EditDOC = nullptr;
    TFloatEdit *EditVLR = nullptr;
    TFloatEdit *EditVLR_1 = nullptr;
    TFloatEdit *EditVLR_2 = nullptr;
    TFloatEdit *EditSALDO = nullptr;
    QPlainTextEdit *EditMSG_COB = nullptr;
    QPlainTextEdit *EditMSG_SAC = nullptr;
    QLineEdit *EditNN = nullptr;
    QLineEdit *EditCB = nullptr;
    QLineEdit *EditREF = nullptr;
    QLineEdit *EditLOT = nullptr;
    QLineEdit *EditBAR = nullptr;
    QPushButton *B_GRAVAR = nullptr;
    QPushButton *B_CANCELAR = nullptr;
    QWidget *P_LOTE = nullptr;
    QLabel *LabelSTATUS = nullptr;
    QProgressBar *PB_STATUS = nullptr;
    QPushButton *B_CANCELA = nullptr;

    // The folder and layout the billing type gave (VerCobranca).
    QString FolderId() const { return m_folderId; }
    bool Running() const { return m_run; }

public slots:
    void FormShow();
    void B_GRAVARClick();
    void B_CANCELARClick();
    void B_CANCELAClick();
    void EditVLRExit();
    void EditID_ASS_IExit();
    void EditID_ASS_FExit();
    void SB_ASS_IClick();
    void SB_ASS_FClick();
    void VerCobranca();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void buildWindow();
    void memberExit(QLineEdit *edit, const QString &whenNone);
    bool refuse(const QString &message, QWidget *focus);
    void run();

    QString m_folderId;
    QString m_layout;
    QString m_defaultType, m_defaultDocumentType, m_defaultAccount;
    bool m_run = false;
    bool m_shown = false;
};
