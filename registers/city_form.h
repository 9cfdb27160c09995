#pragma once
// Cities (and districts, villages and administrative regions) that members,
// companies, accounting firms, movement folders and clinics point to.
#include "app/maintenance_form.h"

class TFCID_P : public MaintenanceForm {
    Q_OBJECT
public:
    explicit TFCID_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();
    // The list's postal-code cell: "99999-999", or nothing when no code was given.
    static QString PostalCodeCell(const QVariant &value);

protected:
    void UpdateListRow(const QString &key) override;
};
