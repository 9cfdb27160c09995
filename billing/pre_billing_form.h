#pragma once
// The pre-billing templates: each member's recurring monthly charge (billing
// and document type, up to three charge lines with plan and ward for
// health-plan charges, due day, reference-month rule and status), which the
// monthly billing run turns into slips. Beyond the template: the list filtered
// by status with the total of the balances, the instruction texts taken from
// the billing type, the batch message panel, the buttons that open the value
// and account adjustments, and the billing-run controls.
#include "app/maintenance_form.h"
#include "common/amount.h"

#include <functional>

class LookupPair;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TRadioGroup;
struct PreBillingTemplate;

class TFBOL_PRE_P : public MaintenanceForm {
    Q_OBJECT
public:
    explicit TFBOL_PRE_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();

    // Lookup pairs: billing type (EditID_TIP_COB, EditTIP_COBNOM, SB_TIP_COB),
    // document type, member, and the accounts of charge lines 0, 1 and 2.
    LookupPair *TIP_COB = nullptr;
    LookupPair *TIP_DOC = nullptr;
    LookupPair *ASS = nullptr;
    LookupPair *PLC = nullptr;
    LookupPair *PLC_1 = nullptr;
    LookupPair *PLC_2 = nullptr;
    TRadioGroup *EditREF = nullptr;

    QComboBox *CB_STATUS = nullptr;
    QLabel *LabelREC = nullptr;
    QPushButton *B_MSG_SAC = nullptr;
    QPushButton *B_UTILIZ = nullptr;
    QPushButton *B_REAJUSTAR = nullptr;
    QLabel *LabelVERCONTATO = nullptr;

    // The batch message panel.
    QGroupBox *GB_MSG_SAC = nullptr;
    QPlainTextEdit *MSG_SAC = nullptr;
    QPushButton *B_MSG_SAC_FECHAR = nullptr;

    // The billing-run controls and the run panel.
    QComboBox *CB_MES = nullptr;
    QLineEdit *EditANO = nullptr;
    QPushButton *B_Cobranca = nullptr;
    QCheckBox *CB_VDB = nullptr;
    QCheckBox *CB_CNV_TBL = nullptr;
    QDateEdit *EditDAT_REF = nullptr;
    QWidget *P_LOTE = nullptr;
    QLabel *LabelSTATUS = nullptr;
    QProgressBar *PB_STATUS = nullptr;
    QPlainTextEdit *MemoSTATUS = nullptr;
    QPushButton *B_CANCELA = nullptr;

    // Read at creation from the parameters row: defaults of a new template.
    QString AID_TIP_COB, AID_TIP_DOC, AID_PLC;
    // From the last billing-type look-up: folder, layout, fine and interest texts.
    QString ID_PMV, TIPO, MSG_MULTA, MSG_JUROS;
    // Sums of SLD and VLR over the listed templates.
    Amount TotalSLD, TotalVLR;
    // 1 while a run may go on, 0 once "Cancelar" was pressed.
    int RunFlag = 0;
    bool Running() const { return m_running; }
    // Runs inside each template's unit of work before its slip (tests inject failures).
    std::function<void(const QString &templateKey)> BeforeSlip;

    // The search filter of the status combo (" and (COB_PRE.TIP = 'A') ...").
    QString StatusFilter() const;
    // The subtitle of the printed list for the status combo.
    QString ReportSubtitle() const;

public slots:
    void FormShow() override;
    void ListTotalsRead() override;
    void ListTotalsPending() override;
    QStringList ListAggregates() const override;
    void B_NOVOClick() override;
    void B_ALTERARClick() override;
    void B_CANCELARClick() override;
    void VerCobranca();
    void EditVLRExit();
    void LabelVERCONTATOClick();
    void B_MSG_SACClick();
    void B_MSG_SAC_FECHARClick();
    void B_REAJUSTARClick();
    void B_UTILIZClick();
    void CB_CNV_TBLClick();
    // The billing run over the listed templates, and the run panel's button.
    void B_CobrancaClick();
    void B_CANCELAClick();

protected:
    QString ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const override;
    void LoadRow(const QString &key) override;
    void NewRowDefaults() override;
    bool Validate() override;
    QString InsertStatement(const QString &key) const override;
    QString UpdateStatement(const QString &key) const override;
    void UpdateListRow(const QString &key) override;
    void ConfigureReport(ListReport &report) const override;
    bool FormClose() override;
    bool RunControlAvailable(QWidget *control) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_running = false;
    void setRunControlsEnabled(bool enabled);
    void buildEditPage();
    void buildOuterControls();
    void buildMessagePanel();
    void buildRunPanel();
    void readDefaults();
    void focusOn(QWidget *w);
    void emptyPage();
    // Opens the value or account adjustment by class name (nothing when it is not part of the build).
    void openAdjustment(const QString &formClass);
    // The template on the edit page, with key `key`.
    PreBillingTemplate screenTemplate(const QString &key) const;
    LookupPair *pairOf(const QString &name) const;
};
