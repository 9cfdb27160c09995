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
    // A date typed as dd/mm/yyyy rearranged as the server writes it (yyyy-mm-dd).
    static QString ServerDate(const QString &ddmmyyyy);

public slots:
    void B_PESQClick() override;
    void B_ALTERARClick() override;
    void B_GRAVARClick() override;

protected:
    void NewRowDefaults() override;
    QString InsertStatement(const QString &key) const override;
    QString UpdateStatement(const QString &key) const override;
    QString DeleteStatement(const QString &key) const override;
    QString RefusalRecordId(const QString &right) const override;

private:
    QDateEdit *editDAT() const;
    QString typedDate() const;
    void saveNewHoliday();
};
