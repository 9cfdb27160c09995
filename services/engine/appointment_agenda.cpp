/*
 * Builds the SQL text for showing, checking, writing and counting appointments, and runs it in the
 * two operations that create rows, Book and GenerateSlots. Both follow one path: take the day's
 * lock, open a unit of work, look up the user's group, query for an appointment at the same
 * minute, then draw a key, note a witness and insert. Apart from UserGroup, which reads one row,
 * the other public functions only return text or times and leave the database untouched.
 */
#include "services/engine/appointment_agenda.h"

#include "common/sql.h"
#include "common/unit_of_work.h"

namespace AppointmentAgenda {

namespace {

// List positions are stored as text, so they are quoted; Group becomes '1', the value the
// visibility conditions compare AGD.TIP with.
QString Digit(int position)
{
    return SqlQuote(QString::number(position));
}

QString DateSql(const QDate &date)
{
    // A date edit always holds a date; an empty one would still be written
    // (nothing but double booking is checked), as Null.
    return SqlDate(date);
}

// The day's named lock on the server, held from before the transaction's
// first read until after its end. A named lock belongs to the session, not
// to the transaction, so a commit or rollback does not release it.
class DayLock {
public:
    // The name is an SQL expression that the server evaluates. Its longest result is 4 characters
    // for "AGD ", 48 of the database name, a space and 10 for the ISO date, 63 in all, which stays
    // within MySQL's limit of 64 for lock names. Since the day is part of it, work on different
    // days does not wait for each other.
    DayLock(const QDate &day, const QSqlDatabase &db, int seconds)
        : m_db(db)
        , m_name(QStringLiteral("CONCAT('AGD ', LEFT(DATABASE(), 48), ' ', ")
                 + SqlQuote(day.isValid() ? day.toString(Qt::ISODate) : QString()) + QStringLiteral(")"))
    {
        QSqlQuery q = RunSql(QStringLiteral("Select GET_LOCK(") + m_name + QStringLiteral(", ")
                                 + QString::number(seconds) + QStringLiteral(") as OBTIDO"),
                             m_db);
        // GET_LOCK gives 1 when obtained, 0 after the waiting time and Null on an error. Null
        // converts to 0, so both failures end as Busy. Throwing from the constructor means the
        // destructor does not run, and there is no lock to release.
        if (!q.next() || q.value(0).toInt() != 1)
            throw DbError(DbFailure::Busy,
                          QStringLiteral("A agenda do dia %1 está sendo gravada por outra estação.")
                              .arg(day.toString(QStringLiteral("dd/MM/yyyy"))));
    }
    ~DayLock()
    {
        // An exception leaving a destructor would end the program, so a database error stops here.
        try {
            RunSql(QStringLiteral("Select RELEASE_LOCK(") + m_name + QStringLiteral(")"), m_db);
        } catch (const DbError &) {
            // A lost session has released its locks with it.
        }
    }
    // A copy would release the same lock a second time, possibly while the original still relies
    // on it.
    DayLock(const DayLock &) = delete;
    DayLock &operator=(const DayLock &) = delete;

private:
    // The release must go through the connection that took the lock, because another session
    // cannot free it. The name is evaluated again then, so the connection's default database must
    // not change in between.
    QSqlDatabase m_db;
    QString m_name;
};

// Finds a row only once this very save is in the table. User and moment are compared beside the
// key, so a row another save stored under the same key does not pass for it.
QString Witness(const QString &key, const QString &user, const QDateTime &moment)
{
    return QStringLiteral("Select ID_AGD From AGD Where (ID_AGD = ") + SqlQuote(key) + QStringLiteral(") and (ID_USR = ")
           + SqlQuote(user) + QStringLiteral(") and (DH = ") + MomentSql(moment) + QStringLiteral(")");
}

} // namespace

QString UserGroup(const QString &user, const QSqlDatabase &db)
{
    // Runs on the caller's connection, so within Book and GenerateSlots it reads inside their
    // transaction.
    QSqlQuery q = RunSql(QStringLiteral("Select * From USR Where (ID_USR = ") + SqlQuote(user) + QStringLiteral(")"), db);
    return q.next() ? FieldText(q, QStringLiteral("ID_USR_GRU")) : QString();
}

// The alternatives have no bracket around them all, so a caller that adds an "and" must bracket
// the text first. It names USR, which the query has to join.
QString VisibilityCondition(const QString &user, const QString &group)
{
    return QStringLiteral("(AGD.ID_USR = ") + SqlQuote(user) + QStringLiteral(") or ((AGD.TIP = '1') and (USR.ID_USR_GRU = ")
           + SqlQuote(group) + QStringLiteral(")) or (AGD.TIP = '2')");
}

// The outermost bracket and the one before the last AGD.TIP stay open. The text is not valid SQL
// until both are closed, so it cannot be exchanged for VisibilityCondition.
QString ListVisibility(const QString &user, const QString &group)
{
    return QStringLiteral("((AGD.ID_USR = ") + SqlQuote(user) + QStringLiteral(") or ((AGD.TIP = '1') and (USR.ID_USR_GRU = ")
           + SqlQuote(group) + QStringLiteral(")) or (AGD.TIP = '2'");
}

// One bracket encloses all three alternatives. Without it "and" would bind tighter than "or", and
// appointments of other days open to everybody would show too.
QString DayCondition(const QDate &day, const QString &user, const QString &group)
{
    return QStringLiteral("(AGD.DAT = ") + DateSql(day) + QStringLiteral(") and ((AGD.ID_USR = ") + SqlQuote(user)
           + QStringLiteral(") or ((AGD.TIP = '1') and (USR.ID_USR_GRU = ") + SqlQuote(group)
           + QStringLiteral("))or AGD.TIP = '2')");
}

// Both days are included. The leading " and " lets the text follow an existing condition, as in
// SummaryStatements.
QString PeriodText(const QDate &from, const QDate &to)
{
    return QStringLiteral(" and (AGD.DAT >= ") + DateSql(from) + QStringLiteral(") and (AGD.DAT <= ") + DateSql(to)
           + QStringLiteral(")");
}

// Company, employee, status and answer are inner-joined, so an appointment shows only if all four
// rows exist. This holds for generated slots too: company and employee 00000 need rows of their
// own.
QString ListSelect()
{
    // The master user has no USR row: the slots he made are listed all the
    // same, without a nickname or group.
    return QStringLiteral(
        "Select AGD.ID_AGD, USR.ID_USR, TIME_FORMAT(AGD.HOR, '%H:%i') as HORA, AGD.DAT, AGD_STATUS.DES as STATUSDES, "
        "AGD_ASS.DES as ASSDES, EMP.NOM as EMPNOM, EMP.CON, EMP.TEL, ASS.NOM as ASSNOM, USR.APE, USR_GRU.ID_USR_GRU, "
        "AGD.CEL as AGDCEL, AGD.DAT_A as AGDDAT_A, AGD.FUNCAO as AGDFUNCAO, AGD.SALARIO as AGDSALARIO, "
        "AGD.OBS as AGDOBS "
        "From AGD Inner Join EMP ON (AGD.ID_EMP = EMP.ID_EMP) Inner Join ASS ON (AGD.ID_ASS = ASS.ID_ASS) "
        "Left Join USR ON (AGD.ID_USR = USR.ID_USR) Left Join USR_GRU ON (USR.ID_USR_GRU = USR_GRU.ID_USR_GRU) "
        "Inner Join AGD_STATUS ON (AGD.STATUS = AGD_STATUS.ID_AGD_STATUS) "
        "Inner Join AGD_ASS ON (AGD.ASS = AGD_ASS.ID_AGD_ASS) Where ");
}

// In MySQL a Join binds tighter than a comma, so USR is joined to AGD before the other tables come
// in. AGD must stay directly left of that Join, or its ON could not refer to it.
QString DetailStatement(const QString &code)
{
    // As the list: a row of the master user shows too.
    return QStringLiteral(
               "Select AGD.*, EMP.NOM as EMPNOM, ASS.NOM as ASSNOM, TIME_FORMAT(AGD.HOR, '%H:%i') as HORA, "
               "USR.APE as USRAPE, AGD_STATUS.DES as STATUSDES, AGD_TIP.DES as TIPDES, AGD_PER.DES as PERDES, "
               "AGD_DEM.DES as DEMDES, AGD_ASS.DES as ASSDES From AGD Left Join USR ON (AGD.ID_USR = USR.ID_USR), "
               "AGD_STATUS, AGD_TIP, AGD_PER, AGD_DEM, AGD_ASS, EMP, ASS\n"
               "Where (EMP.ID_EMP = AGD.ID_EMP) and (AGD.ID_ASS = ASS.ID_ASS) and "
               "(AGD.TIP = AGD_TIP.ID_AGD_TIP) and (AGD.PER = AGD_PER.ID_AGD_PER) and (AGD.DEM = AGD_DEM.ID_AGD_DEM) "
               "and (AGD.ASS = AGD_ASS.ID_AGD_ASS) and (ID_AGD = ")
           + SqlQuote(code) + QStringLiteral(")");
}

// An invalid time is written as midnight.
QString TimeSql(const QTime &time)
{
    return SqlQuote(time.isValid() ? time.toString(QStringLiteral("hh:mm:ss")) : QStringLiteral("00:00:00"));
}

// Without an AM/PM mark Qt's "hh" runs from 00 to 23. Milliseconds are dropped; InsertStatement
// and Witness both use this text, so they agree on the moment.
QString MomentSql(const QDateTime &moment)
{
    return SqlQuote(moment.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

namespace {
// There is no condition on AGD.TIP, so a colleague's personal appointment at that minute counts as
// well.
QString GroupMomentStatement(const QString &group, const QDate &date, const QTime &time)
{
    return QStringLiteral("Select AGD.*, USR.*, USR_GRU.* From AGD, USR, USR_GRU Where (AGD.ID_USR = USR.ID_USR) and "
                          "(USR.ID_USR_GRU = USR_GRU.ID_USR_GRU) and (USR.ID_USR_GRU = ")
           + SqlQuote(group) + QStringLiteral(") and (AGD.DAT = ") + DateSql(date) + QStringLiteral(") and ")
           + SqlSameMinute(QStringLiteral("AGD.HOR"), time);
}

QString OwnMomentStatement(const QString &user, const QDate &date, const QTime &time)
{
    return QStringLiteral("Select * From AGD Where (ID_USR = ") + SqlQuote(user) + QStringLiteral(") and (DAT = ")
           + DateSql(date) + QStringLiteral(") and ") + SqlSameMinute(QStringLiteral("HOR"), time);
}
} // namespace

// The new appointment's visibility decides how widely to look. If a colleague of the same group
// holds 08:20, a personal appointment at 08:20 is still accepted, while one for the group or for
// everybody is blocked. An unknown visibility is treated as personal.
QString DoubleBookingStatement(int visibility, const QString &user, const QString &group, const QDate &date,
                               const QTime &time)
{
    switch (visibility) {
    case Everybody:
        return QStringLiteral("Select * From AGD Where (DAT = ") + DateSql(date) + QStringLiteral(") and ")
               + SqlSameMinute(QStringLiteral("HOR"), time);
    case Group:
        // Inner-joined on the groups, a user without one would never be
        // blocked at all; his group is then himself.
        if (!group.isEmpty())
            return GroupMomentStatement(group, date, time);
        return OwnMomentStatement(user, date, time);
    default:
        return OwnMomentStatement(user, date, time);
    }
}

QString DoubleBookingMessage(const QString &key)
{
    return QStringLiteral("Agenda já possui compromisso nesta Data e Hora com o Código [ '") + key
           + QStringLiteral("' ]! Favor verificar.");
}

QString InsertStatement(const QString &key, const QString &user, const QDateTime &moment, const Appointment &a)
{
    // The insert names no columns, so each value is matched by position alone. A column added to
    // AGD or moved there needs the same change here, or the insert fails or fills the wrong
    // columns.
    const QStringList values = {
        SqlQuote(key),
        SqlQuote(user),
        MomentSql(moment),
        Digit(a.visibility),
        Digit(a.permission),
        DateSql(a.date),
        TimeSql(a.time),
        SqlQuote(a.companyCode),
        SqlQuote(a.contact),
        SqlQuote(a.phone),
        SqlQuote(a.mobile),
        SqlQuote(a.mail),
        a.noticeDate ? DateSql(*a.noticeDate) : QStringLiteral("Null"),
        SqlQuote(a.memberCode),
        Digit(a.dismissal),
        SqlQuote(a.function),
        SqlQuote(a.salary.toSql()),
        SqlQuote(a.notes),
        Digit(a.status),
        Digit(a.memberAnswer),
        QStringLiteral("''"),
        QStringLiteral("''"),
    };
    return QStringLiteral("Insert Into AGD Values (") + values.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// Only text: it neither takes the day's lock nor looks for a double booking. Each listed column is
// overwritten, so the appointment passed in must be complete; a field left at its default replaces
// the stored value.
QString UpdateStatement(const QString &key, const QString &user, const QDateTime &moment, const Appointment &a)
{
    return QStringLiteral("Update AGD Set ID_USR=") + SqlQuote(user) + QStringLiteral(", DH=") + MomentSql(moment)
           + QStringLiteral(", TIP=") + Digit(a.visibility) + QStringLiteral(", PER=") + Digit(a.permission)
           + QStringLiteral(", DAT=") + DateSql(a.date) + QStringLiteral(", HOR=") + TimeSql(a.time)
           + QStringLiteral(", ID_EMP=") + SqlQuote(a.companyCode) + QStringLiteral(", CON=") + SqlQuote(a.contact)
           + QStringLiteral(", TEL=") + SqlQuote(a.phone) + QStringLiteral(", CEL=") + SqlQuote(a.mobile)
           + QStringLiteral(", MAIL=") + SqlQuote(a.mail) + QStringLiteral(", DAT_A=")
           + (a.noticeDate ? DateSql(*a.noticeDate) : QStringLiteral("Null")) + QStringLiteral(", ID_ASS=")
           + SqlQuote(a.memberCode) + QStringLiteral(", DEM=") + Digit(a.dismissal) + QStringLiteral(", FUNCAO=")
           + SqlQuote(a.function) + QStringLiteral(", SALARIO=") + SqlQuote(a.salary.toSql())
           + QStringLiteral(", OBS=") + SqlQuote(a.notes) + QStringLiteral(", STATUS=") + Digit(a.status)
           + QStringLiteral(", ASS=") + Digit(a.memberAnswer) + QStringLiteral(" Where ID_AGD=") + SqlQuote(key);
}

Booking Book(const Appointment &a, const QString &user, const QDateTime &moment, const QSqlDatabase &db,
             int lockSeconds)
{
    // Declared outside the unit of work so that it is destroyed after it, also when an exception
    // passes through. Inside the lambda it would be released before the commit, and another
    // station could check the day without seeing this row.
    DayLock lock(a.date, db, lockSeconds);
    Booking result;
    RunUnitOfWork(
        [&] {
            // Clears what an earlier run of this body may have left, so the outcome describes the
            // last run alone.
            result = {};
            const QString group = UserGroup(user, db);
            QSqlQuery found = RunSql(DoubleBookingStatement(a.visibility, user, group, a.date, a.time), db);
            if (found.next()) {
                // The return leaves only the lambda. The key stays empty, so booked() is false and
                // the caller can name the blocking appointment.
                result.blockedBy = FieldText(found, QStringLiteral("ID_AGD"));
                return;
            }
            const QString key = NextKey(QStringLiteral("AGD"), QStringLiteral("ID_AGD"), 6, {}, db);
            // Noted before the insert, so the witness is already known if the insert or the commit
            // fails.
            NoteUnitOfWorkWitness(Witness(key, user, moment));
            RunSql(InsertStatement(key, user, moment, a), db);
            result.key = key;
        },
        db);
    return result;
}

QList<QTime> SlotTimes()
{
    // Clock times stepped by whole minutes: a time kept as a fraction of a
    // day would drift off the second the slot check compares.
    QList<QTime> times;
    // From 08:00 the steps reach 11:40 as the twelfth time, jump to 13:00 and end with 16:40, the
    // twenty-fourth; 17:00 is no longer below the limit. The jump needs 11:40 to be hit exactly:
    // steps of 30 minutes would pass from 11:30 to 12:00 and run on through the gap.
    for (QTime t(8, 0); t < QTime(16, 59); t = (t == QTime(11, 40) ? QTime(13, 0) : t.addSecs(20 * 60)))
        times << t;
    return times;
}

// The same choice DoubleBookingStatement makes for Group, so a slot is written exactly where a
// group appointment could be booked.
QString SlotTakenStatement(const QString &user, const QString &group, const QDate &day, const QTime &time)
{
    // A user without a group: his own appointments at that moment, or every
    // run would write the day's slots again.
    return group.isEmpty() ? OwnMomentStatement(user, day, time) : GroupMomentStatement(group, day, time);
}

// A repeated run fills only the gaps: with 08:20 already taken on an otherwise empty day it writes
// 23 slots. A written slot is an ordinary appointment, so a later Book for the group at that
// minute is blocked by it.
int GenerateSlots(const QDate &day, const QString &user, const QDateTime &moment, const QSqlDatabase &db,
                  int lockSeconds)
{
    DayLock lock(day, db, lockSeconds);
    int written = 0;
    RunUnitOfWork(
        [&] {
            // As in Book, a body run again must not add to the count of an earlier run.
            written = 0;
            const QString group = UserGroup(user, db);
            // Filled once for all slots; only the time changes in the loop. Permission, dismissal,
            // status and answer keep their default 0.
            Appointment slot;
            slot.visibility = Group;
            slot.date = day;
            slot.companyCode = QStringLiteral("00000");
            slot.memberCode = QStringLiteral("00000");
            for (const QTime &t : SlotTimes()) {
                QSqlQuery taken = RunSql(SlotTakenStatement(user, group, day, t), db);
                if (taken.next())
                    continue;
                slot.time = t;
                // Drawn anew for each slot, after the previous insert, so that the slots already
                // written in this transaction are taken into account.
                const QString key = NextKey(QStringLiteral("AGD"), QStringLiteral("ID_AGD"), 6, {}, db);
                // One witness is enough, since all the slots are committed together or not at all.
                // It is the first slot written, not the first of the day, which may have been
                // taken.
                if (written == 0)
                    NoteUnitOfWorkWitness(Witness(key, user, moment));
                RunSql(InsertStatement(key, user, moment, slot), db);
                ++written;
            }
        },
        db);
    return written;
}

QStringList SummaryStatements(const QString &periodText)
{
    // All three statements use the same joins and period, so they count the same appointments and
    // their totals agree. The period text is appended directly, so it must be empty or begin with
    // " and ". A status, answer or group without appointments gets no line.
    const QString joins = QStringLiteral(
        " Where (AGD.ID_USR = USR.ID_USR) and (AGD.STATUS = AGD_STATUS.ID_AGD_STATUS) and (AGD.ASS = AGD_ASS.ID_AGD_ASS) "
        "and (USR.ID_USR_GRU = USR_GRU.ID_USR_GRU)");
    return {
        QStringLiteral("Select AGD_STATUS.DES, COUNT(AGD.STATUS) as STATUS From AGD, USR, USR_GRU, AGD_STATUS, AGD_ASS")
            + joins + periodText + QStringLiteral("\nGroup By AGD.STATUS"),
        QStringLiteral("Select AGD_ASS.DES, COUNT(AGD.ASS) as ASS From AGD, USR, USR_GRU, AGD_STATUS, AGD_ASS") + joins
            + periodText + QStringLiteral("\nGroup By AGD.ASS"),
        QStringLiteral("Select USR_GRU.DES, COUNT(USR_GRU.ID_USR_GRU) as ID_USR_GRU From AGD, USR, AGD_STATUS, AGD_ASS, "
                       "USR_GRU")
            + joins + periodText + QStringLiteral("\nGroup By USR_GRU.ID_USR_GRU"),
    };
}

QString SummaryTitle(const std::optional<QPair<QDate, QDate>> &period)
{
    if (!period)
        return QStringLiteral("Resumo Agenda");
    return QStringLiteral("Resumo Agenda -  De ") + period->first.toString(QStringLiteral("dd/MM/yyyy"))
           + QStringLiteral(" até ") + period->second.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace AppointmentAgenda
