/*
 * Runs the login prompt for a second user and turns the outcome into a yes or no. The accepting
 * overrides leave the authoriser in AppState().AuthorisingUserId, and RequestAuthorisation reads
 * that field, not the dialog's result. The prompt only settles who the user is; the right on the
 * form is checked after it closes.
 */
#include "authorization_prompt.h"

#include "app/access_control.h"
#include "common/app_state.h"
#include "common/db.h"
#include "common/widgets/message_service.h"

TFUSR_AUT *FUSR_AUT = nullptr;

TFUSR_AUT::TFUSR_AUT(QWidget *parent)
    : TLoginFormBase(QStringLiteral("Autorização de Serviço"), parent)
{
    FUSR_AUT = this;
    setObjectName(QStringLiteral("FUSR_AUT"));
    // An id left by an earlier authorisation would pass for this one if the prompt were cancelled.
    AppState().AuthorisingUserId.clear();
}

QString TFUSR_AUT::LogForm() const
{
    return QStringLiteral("FUSR_AUT");
}

void TFUSR_AUT::MasterPasswordAccepted()
{
    // The row belongs to the logged-in user; the authoriser goes where the refusal row below
    // carries the record id.
    WriteAccessLog(AppState().CurrentUserId, LogForm(), kBuiltInUser, LogOperation::Insert,
                   QStringLiteral("Entrada de usuário sem restrições"));
    AppState().AuthorisingUserId = kBuiltInUser;
    done(QDialog::Accepted);
}

void TFUSR_AUT::UserAccepted(const QString &userId, const QString &)
{
    WriteAccessLog(AppState().CurrentUserId, LogForm(), userId, LogOperation::Insert,
                   QStringLiteral("Autorização de acesso consedida"));
    AppState().AuthorisingUserId = userId;
    done(QDialog::Accepted);
}

void TFUSR_AUT::TriesExhausted()
{
    done(QDialog::Rejected);
}

void TFUSR_AUT::Cancelled()
{
    done(QDialog::Rejected);
}

bool RequestAuthorisation(QWidget *parent, const QString &formKey, const QString &right, const QString &logKey,
                          const QString &recordId, const QString &operation, const QString &refusalText)
{
    DropAuthorisedAction();
    {
        // The inner block destroys the prompt before the checks and message boxes run.
        TFUSR_AUT prompt(parent);
        prompt.exec();
    }
    ApplicationState &state = AppState();
    const QString authorising = state.AuthorisingUserId;
    try {
        if (authorising == kBuiltInUser)
            return true;
        // An empty id and a user without the right both fall through to the refusal.
        if (!authorising.isEmpty() && HasFormPermission(authorising, formKey, right)) {
            // The access log names the authoriser too, with the clerk's row of the action.
            NoteAuthorisedAction(authorising, formKey, right, logKey, recordId, operation);
            return true;
        }
        WriteAccessLog(state.CurrentUserId, logKey, recordId, operation, refusalText);
        ShowWarning(kUnauthorisedMessage);
    } catch (const DbError &e) {
        ShowError(e.message());
    }
    return false;
}
