#pragma once
// The consultations the union books at its partner clinics for members and
// their dependants. The patient is the member himself (type "T") or one of
// his dependants (type "D", chosen in the member form's dependants tab); the
// user never types him. The member's phones, work card, identity number and
// employer are copied from the member register. After each save the form
// offers to print the consultation's guide.
//
// The member form reads this form while it is open as a picker: the member
// code, the type and whether the picker was opened by name, and hands back
// the dependant chosen (ConsultationHandOver).
#include "app/maintenance_form.h"
#include "members/consultation_handover.h"

class LookupPair;
class QCheckBox;
class QDateEdit;
class QTimeEdit;
class QToolButton;

class TFCONS_P : public MaintenanceForm, public ConsultationHandOver {
    Q_OBJECT
public:
    explicit TFCONS_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();

    // The member (titular): code, name and "..." button.
    QLineEdit *EditID_ASS = nullptr;
    QLineEdit *EditASS_NOM = nullptr;
    QToolButton *SB_ASS = nullptr;
    // The member's employer, read-only, filled from the member.
    QLineEdit *EditID_EMP = nullptr;
    QLineEdit *EditEMP_NOM = nullptr;
    // The clinic (EditID_CLI, EditCLI_NOM, SB_CLI).
    LookupPair *CLI = nullptr;
    QTimeEdit *EditHOR = nullptr;

    QCheckBox *CB_PER = nullptr;
    QDateEdit *EditDAT_I = nullptr;
    QDateEdit *EditDAT_F = nullptr;

    // "1" after the user chose "D" in the type list, "2" after "T"; emptied
    // each time the member name is left.
    QString TypeChangeMark;

    // ConsultationHandOver.
    bool IsShowing() const override;
    QString MemberCode() const override;
    QString Kind() const override;
    QString ConsultationMemberPick() const override { return m_consultationMemberPick; }
    void SetChosenDependant(const QString &dependant) override { m_chosenDependant = dependant; }
    QString ChosenDependant() const { return m_chosenDependant; }

    // The list statement of the current search and period.
    QString SearchStatement() const { return ListQuery(); }
    // The guide's statement of consultation `key`.
    static QStringList GuideStatement(const QString &key);

public slots:
    void FormShow() override;
    void EditTIPChange();
    void EditID_ASSChange();
    void EditID_ASSExit();
    void EditASS_NOMExit();
    void SB_ASSClick();

protected:
    QString ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const override;
    void LoadRow(const QString &key) override;
    void NewRowDefaults() override;
    bool Validate() override;
    QString InsertStatement(const QString &key) const override;
    QString UpdateStatement(const QString &key) const override;
    void Saved(const QString &key, bool inserting) override;
    void UpdateListRow(const QString &key) override;
    void PrintList() override;
    QString CustomFieldValue(const FieldSpec &spec) const override;
    void SetCustomFieldValue(const FieldSpec &spec, const QVariant &value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildEditPage();
    void buildPeriod();
    QString PeriodClause() const;
    QString Patient() const;
    void SetPatient(const QString &patient);
    void SetKind(const QString &kind);
    void SetMemberCode(const QString &code);
    void SetCompany(const QString &code);
    // Opens the member picker; the dependant chosen earlier is forgotten first.
    QString PickMember(const QString &text, int column);
    void TakePickedMember(const QString &code);
    void CopyMemberData();
    void ChooseDependant();
    void PrintGuide(const QString &key);
    void FocusOn(QWidget *w);

    QString m_consultationMemberPick;
    QString m_chosenDependant;
    bool m_loadingRow = false;
    QString m_memberDataOf; // the member whose phones, papers and company the page shows
};
