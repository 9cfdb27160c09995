#pragma once
// A maintenance form without an edit page: a searchable list whose new and
// altered rows are typed in a modal dialog of the register's own. Novo and
// Alterar (also Enter in the search box and a double click on the list) check
// their rights and run the dialog; afterwards the form's opening steps and
// their search run again, so the list shows what the dialog saved. Excluir
// asks and deletes without an access-log row. A row another station deleted
// is never written: the dialog closes, or the deletion stops, and the clerk
// is told so (TellRowGone). Refusals and prints are logged under the
// built-in user's record id.
#include "app/maintenance_form.h"

class DialogBrowser : public MaintenanceForm {
    Q_OBJECT
public:
    explicit DialogBrowser(RegisterDescription description, QWidget *parent = nullptr);

public slots:
    void B_NOVOClick() override;
    void B_ALTERARClick() override;
    void B_EXCLUIRClick() override;

protected:
    // The browser leaves the screen while its dialog is shown, and its
    // showing again runs the opening steps.
    bool HideWhileEditing = false;

    // What the register's dialog came to.
    struct DialogOutcome {
        // The key of the row it saved, for the list to show it; empty when
        // it saved none or does not tell.
        QString saved;
        // It closed on a row another station deleted (EditDialog::
        // RowGoneFound): nothing was written, and the clerk is told so.
        bool rowGone = false;
    };
    // Runs the register's dialog modally: `tag` 0 for new rows, 1 to alter
    // the row of `key`.
    virtual DialogOutcome ExecEditDialog(int tag, const QString &key) = 0;
    // The deletion question (the description's opening, the quoted key and
    // its end); true goes on.
    virtual bool ConfirmDeletion(const QString &question);

    QString RefusalRecordId(const QString &right) const override;
    QString PrintRecordId() const override;
    bool EditPESQKeyDown(QKeyEvent *event) override;

private:
    void openEditDialog(int tag);
};
