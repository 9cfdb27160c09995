#pragma once
// The member register: the union's members with their documents, company,
// profession, regional, address, referrer, photo and the three memberships
// (union, club, self-employed). Every slip, card, closing report and turnstile
// line starts from a member row, and the form is also the members' picker.
//
// The form departs from the template where the register does: the key and
// the registration number are both taken inside the insert's unit of work;
// the search's date, city and regional columns are the person registers'
// (PersonSearch); the optional dates are ticked dates stored as Null when
// unticked; the photo is written with the row; switching the union or club
// membership off in an alteration opens the withdrawal dialog once the row is
// saved; and while the consultation form of the health services is showing
// with a member typed, the form opens on that member.
#include "app/maintenance_form.h"
#include "members/card_validity_edits.h"
#include "members/withdrawal_dialog.h"
#include "app/person_register_form.h"

class CityBlock;
class LookupPair;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QMenu;
class QAction;
class QTableWidget;
class TFloatEdit;
class PostalCodeFill;
class QToolButton;
class RecordImagePanel;
class TickedDateTimeEdit;

class TFASS_P : public MaintenanceForm {
    Q_OBJECT
public:
    explicit TFASS_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();
    // How the date, city and regional search columns are searched.
    static PersonSearch Search();
    // The member every list holds from the start ("NÃO ASSOCIADO"): agenda
    // slots, CATs and receipts name it, so it is never deleted.
    static inline const QString NotAMember = QStringLiteral("00000");

    QWidget *TS_DEP = nullptr;   // "Dependentes": filled by the dependants' tab
    QWidget *TS_FIN = nullptr;   // "Financeiro": the member's slips and plans
    QPushButton *B_ABX = nullptr; // "Historico de Baixa"

    LookupPair *EMP = nullptr;     // EditID_EMP / EditEMP_NOM / SB_EMP
    LookupPair *PROF = nullptr;    // EditID_PROF / EditPROF_NOM / SB_F_PROF
    LookupPair *REG = nullptr;     // EditID_REG / EditREGNOM / SB_REG
    LookupPair *CADGER = nullptr;  // EditID_CADGER / EditCADGER_NOM / SB_CADGER: the referrer
    CityBlock *E_CID = nullptr;    // EditE_ID_CID ...: city of birth ("Naturalidade")
    CityBlock *D_CID = nullptr;    // EditD_ID_CID ...: city of the address
    PostalCodeFill *CepFill = nullptr;
    QToolButton *SB_C_CEP = nullptr;
    TickedDateTimeEdit *EditDAT_N = nullptr;
    TickedDateTimeEdit *EditDAT_A = nullptr;
    TickedDateTimeEdit *EditDAT_D = nullptr;
    TickedDateTimeEdit *EditDAT_PROF = nullptr;
    TickedDateTimeEdit *EditDAT_CLU = nullptr;
    RecordImagePanel *P_FOTO = nullptr;

    // The row's columns after the key, in the table's order, as the insert
    // and the update write them; `mat` is the registration number.
    QList<QPair<QString, QString>> ColumnValues(const QString &mat) const;
    // The key of the member last inserted since the form last left the
    // insertion (Cancel positions the list on it).
    QString LastInsertedKey() const { return m_lastInsertedKey; }
    // The request handed to the last withdrawal dialog opened.
    const WithdrawalRequest &LastWithdrawalRequest() const { return m_lastRequest; }

    // Handlers of the edit page.
    void EditASS_SINChange();  // the user switched the union membership
    void EditASS_CLUChange();  // the user switched the club membership
    void EditDAT_CLUClick();   // the user ticked or unticked the club date
    void EditMATEnter();
    void EditMATExit();
    // Leaving the CPF: false when the user chose to correct it.
    bool EditCNPJExit();
    void B_ABXClick();

    // --- "Dependentes" (member_dependants.cpp) ---------------------------
    QWidget *P_DEP = nullptr;
    QLineEdit *EditNOM_ID_ASS = nullptr;
    QTableWidget *G_LISTA_DEP = nullptr;
    QWidget *P_CAD_DEP = nullptr;
    QLineEdit *EditNOMDEP = nullptr;
    QLineEdit *EditCPFDEP = nullptr;
    QLineEdit *EditCIDEP = nullptr;
    QDateEdit *EditDAT_NDEP = nullptr;
    QLineEdit *EditGPARDEP = nullptr;
    QLineEdit *EditODOC = nullptr;
    QComboBox *EditSTATUSDEP = nullptr;
    QPushButton *B_NOVODEP = nullptr;
    QPushButton *B_ALTERARDEP = nullptr;
    QPushButton *B_EXCLUIRDEP = nullptr;
    QPushButton *B_GRAVARDEP = nullptr;
    QPushButton *B_CANCELARDEP = nullptr;
    int DependantEditKind = 0; // P_DEP's Tag: 0 insert, 1 alteration

    void LimparListaDEP();
    void MontarListaDEP();
    void G_LISTA_DEPClick();
    void G_LISTA_DEPDblClick();
    void AtivarButoesDEP();
    void DesativarButoesDEP();
    void B_NOVODEPClick();
    void B_ALTERARDEPClick();
    void B_GRAVARDEPClick();
    void B_CANCELARDEPClick();
    void B_EXCLUIRDEPClick();
    bool DependantsEditing() const;

    // --- member plans on "Financeiro" (member_plans.cpp) -------------------
    QWidget *P_FIN = nullptr;
    QTableWidget *G_LISTA_PLC = nullptr;
    LookupPair *PLC = nullptr;         // EditID_PLC / EditPLCNOM / SB_PLC
    QLineEdit *EditOBS_PLC = nullptr;
    QDateEdit *EditDAT_PLC_I = nullptr;
    TFloatEdit *EditVLR = nullptr;
    QPushButton *B_NOVOPLC = nullptr;
    QPushButton *B_ALTERARPLC = nullptr;
    QPushButton *B_EXCLUIRPLC = nullptr;
    QPushButton *B_GRAVARPLC = nullptr;
    QPushButton *B_CANCELARPLC = nullptr;
    int PlanEditKind = 0; // P_FIN's Tag: 0 insert, 1 alteration
    // The closing panel: the plan removed and the reason it closes with.
    QGroupBox *PASS_MTB = nullptr;
    QLineEdit *EditASSMTB_ID_PLC = nullptr;
    QLineEdit *EditASSMTB_PLC_DES = nullptr;
    QLineEdit *EditASSMTB_OBS = nullptr;
    QDateEdit *EditASSMTB_DAT_I = nullptr;
    QLineEdit *EditASSMTB_VLR = nullptr;
    LookupPair *MTB = nullptr;         // EditASSMTB_ID_MTB / EditASSMTB_MTB_DES / SpeedButton2
    QDateEdit *EditASSMTB_DAT_F = nullptr;
    QPushButton *B_GRAVARASSMTB = nullptr;
    QPushButton *B_CANCELARASSMTB = nullptr;

    void LimparListaPLC();
    void MontarListaPLC();
    void G_LISTA_PLCClick();
    void AtivarButoesPLC();
    void DesativarButoesPLC();
    void B_NOVOPLCClick();
    void B_ALTERARPLCClick();
    void B_GRAVARPLCClick();
    void B_CANCELARPLCClick();
    void B_EXCLUIRPLCClick();
    void B_GRAVARASSMTBClick();
    void B_CANCELARASSMTBClick();
    bool PlansEditing() const;

    // --- slips on "Financeiro" and the card (member_finance.cpp) ----------
    QLineEdit *EditNOM_ASS_PLC = nullptr;   // "Associado:"
    QTableWidget *G_LISTA_FIN = nullptr;
    QGroupBox *GB_CART = nullptr;           // " Carteirinha "
    QDateEdit *EditDAT_E = nullptr;         // "Data de Expedição"
    QComboBox *EditMES = nullptr;
    QComboBox *EditANO = nullptr;
    QMenu *PopupMenu1 = nullptr;            // on the member list
    QAction *ImprimirCarteirinha1 = nullptr; // "Imprimir Carteirinha"

    // The member's own slips and the company slips listing him, one line per settlement.
    static QString SlipStatement(const QString &member);
    void LimparListaFIN();
    void MontarListaFIN();
    // Prints the card of the member on screen with the parameters row's model.
    void ImprimirCarteirinha1Click();

public slots:
    void FormShow() override;
    void CB_FIELDChange() override;
    void B_ALTERARClick() override;
    void B_EXCLUIRClick() override;
    void B_CANCELARClick() override;
    void AtivarButoes() override;
    void DesativarButoes() override;

protected:
    QString ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const override;
    QString NewKey() override;
    void LoadRow(const QString &key) override;
    void NewRowDefaults() override;
    bool Validate() override;
    QString InsertStatement(const QString &key) const override;
    QString UpdateStatement(const QString &key) const override;
    QStringList DeletionStatements(const QString &key) const override;
    void SaveChildRows(const QString &key, bool inserting) override;
    void Saved(const QString &key, bool inserting) override;
    void UpdateListRow(const QString &key) override;
    void ConfigureReport(ListReport &report) const override;
    QString PickedKey(bool byDoubleClick) const override;
    QString CustomFieldValue(const FieldSpec &spec) const override;
    void SetCustomFieldValue(const FieldSpec &spec, const QVariant &value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildEditPage();
    void buildDependantsTab();
    void buildPlansTab();
    void buildFinanceTab();
    // Issue date today, validity the previous month of next year.
    void ShowCardDefaults();
    CardValidityEdits m_cardValidity;
    // The tab the user opened: its area starts browsing unless the other
    // area is in the middle of an edit.
    void TabChanged();
    // The member of the current list row.
    QString MemberKey() const { return CurrentKey(); }
    // The buttons both areas switch together.
    void SetMemberButtonsEnabled(bool enabled);
    void SetDependantFieldsEnabled(bool enabled);
    void SetPlanFieldsEnabled(bool enabled);
    void ShowDependantRow();
    void ClearDependantFields();
    void ShowPlanRow();
    // The dependants (the plans) read again after row `row` of their grid
    // left the table (deleted here, or by another station), the row that
    // took its place selected.
    void RelistDependantsWithout(int row);
    void RelistPlansWithout(int row);
    // The plan row loaded by Alterar: the update addresses it.
    QString m_alteredPlan;
    void setTabOrder();
    TickedDateTimeEdit *tickedDate(const QString &name) const;
    LookupPair *pairOf(const QString &name) const;
    void focusOn(QWidget *w);
    // Opens on the member typed in the consultation form, when it is showing.
    void ConsultationHandOverShow();

    QString m_newMat;             // the registration number of the insert in progress
    QString m_lastInsertedKey;
    int m_unionIndexAtAlter = -1;
    int m_clubIndexAtAlter = -1;
    QString m_heldUnionDate;      // yyyy-mm-dd
    QString m_heldClubDate;
    WithdrawalRequest m_lastRequest;
    bool m_askingCpf = false;
};
