#pragma once
// The authorisation prompt: a second user confirms, with his own password, the
// alteration or deletion of a settled record. The logged-in user stays the
// current user; who authorised comes back in AuthorisingUserId.
#include "app/login_form.h"

class TFUSR_AUT : public TLoginFormBase {
    Q_OBJECT
public:
    explicit TFUSR_AUT(QWidget *parent = nullptr);

protected:
    QString LogForm() const override;
    void MasterPasswordAccepted() override;
    void UserAccepted(const QString &userId, const QString &nickname) override;
    void TriesExhausted() override;
    void Cancelled() override;
};

extern TFUSR_AUT *FUSR_AUT;

// The whole authorised action of a task form ("Autorizar &Alteração" with
// right "ALT", "Autorizar &Exclusão" with "EXC"): shows the prompt; when
// nobody authorised, or the authorising user (other than "QJX") lacks `right`
// on `formKey`, writes the refusal row (current user, `logKey`, `recordId`,
// `operation`, `refusalText`), shows "Usuário não autorizado!" and returns
// false. Database errors are shown and give false. An authorising user other
// than "QJX" is named in the access log with the clerk's row of the action
// (NoteAuthorisedAction).
bool RequestAuthorisation(QWidget *parent, const QString &formKey, const QString &right, const QString &logKey,
                          const QString &recordId, const QString &operation, const QString &refusalText);
