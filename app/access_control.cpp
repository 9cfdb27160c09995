#include "access_control.h"

#include "app/data_module.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "common/widgets/message_service.h"

#include <QStringList>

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
    const QDateTime now = Clock::Now();
    const QStringList values = {SqlQuote(userId),
                                SqlQuote(formId),
                                SqlQuote(recordId),
                                SqlQuote(operation),
                                SqlQuote(text),
                                SqlQuote(now.date().toString(QStringLiteral("yyyy-MM-dd"))),
                                SqlQuote(now.time().toString(QStringLiteral("HH:mm:ss")))};
    // Written with the rest of a unit of work or not at all, the row tells
    // whether a unit whose commit went unanswered landed: one more row like
    // it than before the unit wrote it.
    QString witness;
    if (InUnitOfWork(kMainConnection)) {
        const QStringList columns = {QStringLiteral("ID_USR"), QStringLiteral("ID_SEG_FRM"), QStringLiteral("ID_REG"),
                                     QStringLiteral("ID_SEG_FAC"), QStringLiteral("HIS"), QStringLiteral("DAT"),
                                     QStringLiteral("HOR")};
        QStringList conditions;
        for (int i = 0; i < columns.size(); ++i)
            conditions << QStringLiteral("(") + columns.at(i) + QStringLiteral(" = ") + values.at(i)
                              + QStringLiteral(")");
        const QString count = QStringLiteral("Select Count(*) From SEG_HIS Where ")
                              + conditions.join(QStringLiteral(" and "));
        QSqlQuery counted = RunSql(count);
        const qint64 existing = counted.next() ? counted.value(0).toLongLong() : 0;
        witness = count + QStringLiteral(" Having Count(*) > ") + QString::number(existing);
    }
    DataQuery &q = FDados->QAUX;
    q.Close();
    q.ClearSql();
    q.ExecSQL(QStringLiteral("Insert Into SEG_HIS Values (") + values.join(QStringLiteral(", "))
              + QStringLiteral(")"));
    if (!witness.isEmpty())
        NoteUnitOfWorkWitness(witness);
}

bool CheckFormPermission(const QString &formKey, const QString &right, const QString &logKey,
                         const QString &recordId, const QString &operation, const QString &refusalText)
{
    const QString user = AppState().CurrentUserId;
    if (user == kBuiltInUser || HasFormPermission(user, formKey, right))
        return true;
    WriteAccessLog(user, logKey, recordId, operation, refusalText);
    ShowWarning(kUnauthorisedMessage);
    return false;
}
