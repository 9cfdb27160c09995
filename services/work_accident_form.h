#pragma once
// The work-accident communications (CAT) the union follows: issuer, employer,
// the injured worker (a member, or a worker who is not a member, named by
// hand under the placeholder member "00000"), dates, kind, leave, body part
// and job. Beyond the template the list is filtered by a period of issue
// dates and the worker search finds members and non-members alike.
#include "app/maintenance_form.h"

class LookupPair;
class QCheckBox;
class QDateEdit;

class TFCAT_P : public MaintenanceForm {
    Q_OBJECT
public:
    explicit TFCAT_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();

    // The employer (EditID_EMP, EditEMP_NOM, SB_EMP) and the worker
    // (EditID_ASS, EditASS_NOM, SB_ASS).
    LookupPair *EMP = nullptr;
    LookupPair *ASS = nullptr;

    QCheckBox *CB_PER = nullptr;
    QDateEdit *EditDAT_I = nullptr;
    QDateEdit *EditDAT_F = nullptr;

    // The list statement of the current search and period.
    QString SearchStatement() const { return ListQuery(); }
    // The worker's name as stored in NAOASS: the typed name of a non-member, else empty.
    QString NonMemberName() const;

public slots:
    void FormShow() override;

protected:
    QString ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const override;
    bool SearchAllowed() override;
    void LoadRow(const QString &key) override;
    void NewRowDefaults() override;
    bool Validate() override;
    QString InsertStatement(const QString &key) const override;
    QString UpdateStatement(const QString &key) const override;
    void UpdateListRow(const QString &key) override;
    void PrintList() override;

private:
    void buildEditPage();
    void buildPeriod();
    QString PeriodClause() const;
    void FocusOn(QWidget *w);
};
