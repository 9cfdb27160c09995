#pragma once
// The posting locks: one lock date per holder, on or before which that
// holder's settlements can be neither made nor undone. A search list without
// an edit page; new and altered locks are typed in the lock dialog.
#include "app/dialog_browser.h"

class TFPOR_PER_P : public DialogBrowser {
    Q_OBJECT
public:
    explicit TFPOR_PER_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();

protected:
    DialogOutcome ExecEditDialog(int tag, const QString &key) override;
};
