#pragma once
// The accident-prevention committee terms ("CIPA") of the companies: the
// registration and election periods, the mandate (either end may be left
// open) and the elected of each function, edited in memory on the edit page
// and written with the term by its Gravar. The list is filtered by a period
// on one of the term's dates; its popup prints the committee report of the
// term on the edit page.
#include "app/maintenance_form.h"

class CommitteeElectedEditor;
class LookupPair;
class QCheckBox;
class QDateEdit;
class TickedDateTimeEdit;
class TRadioGroup;

class TFCIPA_P : public MaintenanceForm {
    Q_OBJECT
public:
    explicit TFCIPA_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();

    // The company (EditID_EMP, EditEMP_NOM, SB_EMP).
    LookupPair *EMP = nullptr;
    // The mandate: unticked is an open end, stored as Null.
    TickedDateTimeEdit *EditDAT_IM = nullptr;
    TickedDateTimeEdit *EditDAT_FM = nullptr;
    // The elected of the term on the edit page.
    CommitteeElectedEditor *Eleitos = nullptr;

    // The period filter of the search group, on the date RG_PER chooses.
    QCheckBox *CB_PER = nullptr;
    QDateEdit *EditDAT = nullptr;
    QDateEdit *EditDAT_F = nullptr;
    TRadioGroup *RG_PER = nullptr;

    // The list statement of the current search and period.
    QString SearchStatement() const { return ListQuery(); }

public slots:
    void FormShow() override;
    void AtivarButoes() override;
    void B_NOVOClick() override;
    void B_ALTERARClick() override;
    // The list's popup: the committee report of the term on the edit page.
    void ImprimirClick();

protected:
    QString ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const override;
    void LoadRow(const QString &key) override;
    void NewRowDefaults() override;
    bool Validate() override;
    QString InsertStatement(const QString &key) const override;
    QString UpdateStatement(const QString &key) const override;
    QStringList DeletionStatements(const QString &key) const override;
    void SaveChildRows(const QString &key, bool inserting) override;
    QString SeenDigest(const QString &key, bool lock) override;
    void UpdateListRow(const QString &key) override;
    QString CustomFieldValue(const FieldSpec &spec) const override;
    void SetCustomFieldValue(const FieldSpec &spec, const QVariant &value) override;

private:
    void buildEditPage();
    void buildPeriod();
    QString PeriodClause() const;
    QString MandateSql(const TickedDateTimeEdit *edit) const;
    TickedDateTimeEdit *Mandate(const QString &name) const;
};
