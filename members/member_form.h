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
#include "members/withdrawal_dialog.h"
#include "registers/company_form.h"

class CityBlock;
class LookupPair;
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

public slots:
    void FormShow() override;
    void CB_FIELDChange() override;
    void B_ALTERARClick() override;
    void B_EXCLUIRClick() override;
    void B_CANCELARClick() override;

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
