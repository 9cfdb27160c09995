#pragma once
// The posting locks: one lock date per holder, on or before which that
// holder's settlements can be neither made nor undone. A search list without
// an edit page; new and altered locks are typed in the lock dialog.
#include "app/maintenance_form.h"

class TFPOR_PER_P : public MaintenanceForm {
    Q_OBJECT
public:
    explicit TFPOR_PER_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();

public slots:
    void B_NOVOClick() override;
    void B_ALTERARClick() override;
    void B_EXCLUIRClick() override;

protected:
    QString RefusalRecordId(const QString &right) const override;
    QString PrintRecordId() const override;
    bool EditPESQKeyDown(QKeyEvent *event) override;

private:
    // Opens the lock dialog for a new lock (0) or the current row's (1) and
    // searches again when it closes.
    void openLockDialog(int tag);
};
