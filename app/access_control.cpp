#include "access_control.h"

#include "app/data_module.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "common/widgets/message_service.h"

#include <QStringList>
#include <optional>

namespace {

// An alteration or deletion another user authorised, not yet dropped.
struct AuthorisedAction {
    QString authoriser;
    QString clerk;
    QString logKey;
    QString recordId;
    QString operation;
    QString text;
    QStringList written; // the authoriser's row as last written
    qint64 rowsBefore = 0; // rows like it before it was written
};

std::optional<AuthorisedAction> &pendingAction()
{
    static std::optional<AuthorisedAction> action;
    return action;
}

QString rowCondition(const QStringList &values)
{
    static const QStringList columns = {QStringLiteral("ID_USR"), QStringLiteral("ID_SEG_FRM"),
                                        QStringLiteral("ID_REG"), QStringLiteral("ID_SEG_FAC"),
                                        QStringLiteral("HIS"),    QStringLiteral("DAT"),
                                        QStringLiteral("HOR")};
    QStringList conditions;
    for (int i = 0; i < columns.size(); ++i)
        conditions << QStringLiteral("(") + columns.at(i) + QStringLiteral(" = ") + values.at(i) + QStringLiteral(")");
    return conditions.join(QStringLiteral(" and "));
}

QStringList rowValues(const QString &userId, const QString &formId, const QString &recordId,
                      const QString &operation, const QString &text)
{
    const QDateTime now = Clock::Now();
    return {SqlQuote(userId),
            SqlQuote(formId),
            SqlQuote(recordId),
            SqlQuote(operation),
            SqlQuote(text),
            SqlQuote(now.date().toString(QStringLiteral("yyyy-MM-dd"))),
            SqlQuote(now.time().toString(QStringLiteral("HH:mm:ss")))};
}

qint64 rowsLike(const QStringList &values)
{
    QSqlQuery counted = RunSql(QStringLiteral("Select Count(*) From SEG_HIS Where ") + rowCondition(values));
    return counted.next() ? counted.value(0).toLongLong() : 0;
}

void writeRow(const QStringList &values)
{
    // Written with the rest of a unit of work or not at all, the row tells
    // whether a unit whose commit went unanswered landed: one more row like
    // it than before the unit wrote it.
    // Only the unit's first witness counts: the rows after it (a batch writes
    // several per unit) spare the count.
    QString witness;
    if (InUnitOfWork(kMainConnection) && !UnitOfWorkHasWitness()) {
        const QString count = QStringLiteral("Select Count(*) From SEG_HIS Where ") + rowCondition(values);
        witness = count + QStringLiteral(" Having Count(*) > ") + QString::number(rowsLike(values));
    }
    DataQuery &q = FDados->QAUX;
    q.Close();
    q.ClearSql();
    q.ExecSQL(QStringLiteral("Insert Into SEG_HIS Values (") + values.join(QStringLiteral(", "))
              + QStringLiteral(")"));
    if (!witness.isEmpty())
        NoteUnitOfWorkWitness(witness);
}

} // namespace

bool HasFormPermission(const QString &userId, const QString &formId, const QString &action)
{
    if (userId == kBuiltInUser)
        return true;
    static const QStringList rights = {QStringLiteral("INS"), QStringLiteral("ALT"), QStringLiteral("EXC"),
                                       QStringLiteral("IMP"), QStringLiteral("CON")};
    DataQuery &q = FDados->QPES;
    q.Close();
    q.ClearSql();
    q.AddSql(QStringLiteral("Select * From SEG_USR Where (ID_USR = ") + SqlQuote(userId) + QStringLiteral(")")
             + QStringLiteral(" and (ID_SEG_FRM = ") + SqlQuote(formId) + QStringLiteral(")"));
    q.Open();
    // The column name comes from the caller; only the five right columns are
    // ever read, anything else is a refusal rather than a field lookup.
    if (!rights.contains(action))
        return false;
    // Compared as stored: the collation would let "s" pass a server-side test.
    return q.Text(action) == QLatin1String("S");
}

void WriteAccessLog(const QString &userId, const QString &formId, const QString &recordId,
                    const QString &operation, const QString &text)
{
    std::optional<AuthorisedAction> &action = pendingAction();
    if (!action || action->clerk != userId || action->logKey != formId || action->recordId != recordId
        || action->operation != operation) {
        writeRow(rowValues(userId, formId, recordId, operation, text));
        return;
    }
    // The clerk's row of an authorised action: the authoriser's own row goes
    // with it, once. A unit that wrote it and was undone (retried, failed)
    // left no row behind, so it is written again with the next attempt.
    RunUnitOfWork([&] {
        writeRow(rowValues(userId, formId, recordId, operation, text));
        if (!action->written.isEmpty() && rowsLike(action->written) > action->rowsBefore)
            return;
        action->written =
            rowValues(action->authoriser, action->logKey, action->recordId, action->operation, action->text);
        action->rowsBefore = rowsLike(action->written);
        writeRow(action->written);
    });
}

void NoteAuthorisedAction(const QString &authoriser, const QString &formKey, const QString &right,
                          const QString &logKey, const QString &recordId, const QString &operation)
{
    AuthorisedAction action;
    action.authoriser = authoriser;
    action.clerk = AppState().CurrentUserId;
    action.logKey = logKey;
    action.recordId = recordId;
    action.operation = operation;
    action.text = AuthoriserLogText(formKey, right, action.clerk);
    pendingAction() = action;
}

void DropAuthorisedAction()
{
    pendingAction().reset();
}

QString AuthoriserLogText(const QString &formKey, const QString &right, const QString &clerk)
{
    const QString what = right == QLatin1String("EXC") ? QStringLiteral("Excluir Dados") : QStringLiteral("Alterar Dados");
    return formKey + QStringLiteral(" - Autorizou ") + what + QStringLiteral(" de ") + clerk;
}

bool CheckFormPermission(const QString &formKey, const QString &right, const QString &logKey,
                         const QString &recordId, const QString &operation, const QString &refusalText)
{
    // An action of the clerk's own is never one another user authorised.
    DropAuthorisedAction();
    const QString user = AppState().CurrentUserId;
    if (user == kBuiltInUser || HasFormPermission(user, formKey, right))
        return true;
    WriteAccessLog(user, logKey, recordId, operation, refusalText);
    ShowWarning(kUnauthorisedMessage);
    return false;
}
