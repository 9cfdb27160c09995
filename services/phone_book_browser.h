#pragma once
// The telephone book: every user's own contacts. The browser lists, searches,
// deletes and prints only the current user's contacts; new and altered
// contacts are typed in the contact dialog (phone_book_dialog.h). It opens
// from the menu and the tool bar without a rights check; its buttons check
// theirs.
#include "app/dialog_browser.h"

class QLabel;

class TFTEL_P : public DialogBrowser {
    Q_OBJECT
public:
    explicit TFTEL_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();

    QLabel *Image1 = nullptr;

protected:
    QString ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const override;
    bool SearchAllowed() override;
    DialogOutcome ExecEditDialog(int tag, const QString &key) override;
    bool ConfirmDeletion(const QString &question) override;
    void ConfigureReport(ListReport &report) const override;
    void showEvent(QShowEvent *event) override;
};
