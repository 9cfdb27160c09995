#pragma once
// Who may do what, and the trail of what was done. Every guarded action of
// every task form asks HasFormPermission under the form key and writes one
// SEG_HIS row through WriteAccessLog before the statement it records.
#include <QString>

// The built-in user of the master-password login: it has no USR row and no
// rights rows, and passes every check.
inline const QString kBuiltInUser = QStringLiteral("QJX");

// Access-log operation codes (SEG_HIS.ID_SEG_FAC).
namespace LogOperation {
inline const QString Insert = QStringLiteral("0");   // also every login event
inline const QString Alter = QStringLiteral("1");
inline const QString Delete = QStringLiteral("2");
inline const QString Print = QStringLiteral("3");
inline const QString Open = QStringLiteral("4");     // form opened or refused from the menu
}

// True when `userId` holds "S" in column `action` ("CON", "INS", "ALT",
// "EXC", "IMP") of its SEG_USR row for `formId`. No row, a lower-case "s", a
// blank or an unknown action refuse. The built-in user "QJX" always passes.
// Runs on FDados->QPES and leaves it open. Throws DbError.
bool HasFormPermission(const QString &userId, const QString &formId, const QString &action);

// Appends one SEG_HIS row (user, form, record, operation, text) stamped with
// Clock's date and time. Runs on FDados->QAUX, so a caller reads what it needs
// from QAUX before calling. Inside RunUnitOfWork the row belongs to the
// caller's transaction. Throws DbError.
void WriteAccessLog(const QString &userId, const QString &formId, const QString &recordId,
                    const QString &operation, const QString &text);

// An alteration or deletion (`right` "ALT" or "EXC" on `formKey`) that the
// user `authoriser` authorised for the current user on record `recordId`: the
// clerk's next access-log row of that action (log key `logKey`, the record,
// `operation`) is written in one unit of work with one row under the
// authoriser naming what he authorised and for whom (AuthoriserLogText), or
// inside the caller's unit when there is one. The authoriser's row is written
// once; a later row of the same action adds none. A new authorisation or any
// guarded action of the clerk's own (CheckFormPermission) drops it.
void NoteAuthorisedAction(const QString &authoriser, const QString &formKey, const QString &right,
                          const QString &logKey, const QString &recordId, const QString &operation);
void DropAuthorisedAction();
// "FLAN - Autorizou Alterar Dados de 001" ("Excluir Dados" for "EXC").
QString AuthoriserLogText(const QString &formKey, const QString &right, const QString &clerk);

// The calling convention of a guarded action, for the current user: when the
// user is not "QJX" and lacks `right` on `formKey`, writes the refusal row
// (`logKey`, `recordId`, `operation`, `refusalText`), shows
// "Usuário não autorizado!" and returns false. Writes no row when allowed;
// the caller writes its own row with the statement it records.
bool CheckFormPermission(const QString &formKey, const QString &right, const QString &logKey,
                         const QString &recordId, const QString &operation, const QString &refusalText);

// The message of a refused right.
inline const QString kUnauthorisedMessage = QStringLiteral("Usuário não autorizado!");
