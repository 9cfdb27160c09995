#pragma once
// Holidays: the dates on which no due date should fall. The key is the date
// itself, typed by the user, not a generated code.
#include "app/maintenance_form.h"

class QDateEdit;

class TFFRD_P : public MaintenanceForm {
    Q_OBJECT
public:
    explicit TFFRD_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();

public slots:
    void B_ALTERARClick() override;
    void B_GRAVARClick() override;

protected:
    void NewRowDefaults() override;
    QString NewKey() override;
    QString InsertStatement(const QString &key) const override;
    QString UpdateStatement(const QString &key) const override;
    QString DeleteStatement(const QString &key) const override;
    QString RowCondition(const QString &key) const override;
    QString RefusalRecordId(const QString &right) const override;

private:
    QDateEdit *editDAT() const;
    QString typedDate() const;
};
