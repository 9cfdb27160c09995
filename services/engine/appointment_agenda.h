#pragma once
// The appointment agenda's rules without a screen: which appointments a user
// sees, which existing appointment blocks a new one, the statements of the
// agenda's lists and summary, and the writing of a new appointment and of a
// day's empty slots.
//
// A new appointment (check, key, insert) and a day's slot generation each run
// in one transaction under one server lock named for the database and the
// day (GET_LOCK). The lock is taken before the transaction's first read, so
// its snapshot already holds what another station committed under the lock,
// and released after the commit or the rollback: two stations can neither
// book one moment twice nor race a booking against a generation.
#include "common/amount.h"
#include "common/db.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

namespace AppointmentAgenda {

// Positions of the dialog's lists, stored as text in their columns.
enum Visibility { Personal = 0, Group = 1, Everybody = 2 };

// An appointment as the dialog holds it.
struct Appointment {
    int visibility = Group;
    int permission = 0;          // 0 Total, 1 Consulta
    QDate date;
    QTime time;                  // compared and stored to the second
    QString companyCode;
    QString contact;
    QString phone;
    QString mobile;
    QString mail;
    std::optional<QDate> noticeDate; // none: Null
    QString memberCode;
    int dismissal = 0;
    QString function;
    Amount salary;
    QString notes;
    int status = 0;
    int memberAnswer = 0;        // 0 Sim, 1 Não
};

// The group of `user` (USR.ID_USR_GRU), empty when the user has no row.
QString UserGroup(const QString &user, const QSqlDatabase &db = MainDb());

// "(AGD.ID_USR = 'U') or ((AGD.TIP = '1') and (USR.ID_USR_GRU = 'G')) or (AGD.TIP = '2')".
QString VisibilityCondition(const QString &user, const QString &group);
// The lists' form of it: one more opening bracket in front and without its
// last closing bracket; each filler's text closes both.
QString ListVisibility(const QString &user, const QString &group);
// The Where text of a calendar day: the day first, then who may see.
QString DayCondition(const QDate &day, const QString &user, const QString &group);
// " and (AGD.DAT >= 'from') and (AGD.DAT <= 'to')".
QString PeriodText(const QDate &from, const QDate &to);
// The lists' select up to and including "Where ": the appointment with its
// company, employee, owner, group, status and member answer. The owner's
// group is left-joined so that a user without a group still sees what he
// booked; the appointment's own mobile, notice date, function, salary and
// notes come as AGDCEL, AGDDAT_A, AGDFUNCAO, AGDSALARIO and AGDOBS.
QString ListSelect();
// The detail row of one appointment with the descriptions of its codes.
QString DetailStatement(const QString &code);

// The statement that finds what blocks a new appointment of `visibility` at
// `date` and `time`: the user's own appointments (Pessoal, and Grupo for a
// user without a group), his group's (Grupo) or anybody's (Todos), at that
// minute, so a row stored with the seconds of a clock (08:00:07) meets 08:00.
QString DoubleBookingStatement(int visibility, const QString &user, const QString &group, const QDate &date,
                               const QTime &time);
// "Agenda já possui compromisso nesta Data e Hora com o Código [ 'k' ]! Favor verificar."
QString DoubleBookingMessage(const QString &key);

// 'yyyy-mm-dd hh:mm:ss'.
QString MomentSql(const QDateTime &moment);
// 'hh:mm:ss'.
QString TimeSql(const QTime &time);
// "Insert Into AGD Values (...)" with the 22 values in column order, the
// last two empty.
QString InsertStatement(const QString &key, const QString &user, const QDateTime &moment, const Appointment &a);
// The alteration: every typed column, the current user as owner.
QString UpdateStatement(const QString &key, const QString &user, const QDateTime &moment, const Appointment &a);

// The outcome of a new appointment: its key, or the key of the appointment
// that blocked it (then nothing was written).
struct Booking {
    QString key;
    QString blockedBy;
    bool booked() const { return !key.isEmpty(); }
};
// Checks and writes a new appointment of `user` under the day's lock.
// Throws DbError (DbFailure::Busy when the lock is not obtained within
// `lockSeconds`) and KeyRangeFull; nothing is written then.
Booking Book(const Appointment &a, const QString &user, const QDateTime &moment, const QSqlDatabase &db = MainDb(),
             int lockSeconds = 5);

// 08:00, 08:20 ... 11:40 and 13:00 ... 16:40: the day's 24 slots.
QList<QTime> SlotTimes();
// The slot check: any appointment of the user's group at that moment (the
// user's own when he has no group).
QString SlotTakenStatement(const QString &user, const QString &group, const QDate &day, const QTime &time);
// Writes the day's free slots for `user` (Grupo, Total, placeholder company
// and employee, Aberto, Sim) with one save moment, under the day's lock, in
// one transaction. Returns how many were written. Throws as Book.
int GenerateSlots(const QDate &day, const QString &user, const QDateTime &moment, const QSqlDatabase &db = MainDb(),
                  int lockSeconds = 5);

// The summary's three statements (status, member answer, group), each with
// `periodText` (empty for the whole table) and its grouping line. They count
// every user's appointments.
QStringList SummaryStatements(const QString &periodText);
// The summary's title: with a period "Resumo Agenda -  De dd/mm/yyyy até dd/mm/yyyy".
QString SummaryTitle(const std::optional<QPair<QDate, QDate>> &period);

} // namespace AppointmentAgenda
