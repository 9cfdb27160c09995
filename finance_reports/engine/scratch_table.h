#pragma once
// The per-user scratch table TMP_FIN of the computed financial reports (the
// bank statement, the cash flow): a run's finished lines, already formatted
// for display, numbered in writing order and read back in that order.
//
// A run replaces the user's rows as one transaction: the user's old rows are
// deleted, the new ones written and read back, and the transaction commits as
// soon as the rows are in memory. The report or the spreadsheet then works
// from the returned rows, so no transaction stays open while a preview is up.
// Two stations of the same user therefore never interleave their rows, and a
// run that fails leaves the previous run's rows untouched.
#include "common/db.h"

#include <QList>
#include <QString>
#include <QVariant>

struct ScratchRow {
    QString idUsr;     // ID_USR: filled on reading back
    int cod = 0;       // COD: filled on reading back (1, 2, ... in writing order)
    QString idLanCob;  // ID_LAN_COB
    QString his;       // HIS
    QString hisDet;    // HIS_DET
    QString tip;       // TIP
    QString datV;      // DAT_V
    QString datB;      // DAT_B
    QString vlr;       // VLR
    QString vlrB;      // VLR_B
    QString sld;       // SLD
    QString hisGrc;    // HIS_GRC

    // The value of column `column` ("HIS_GRC"); invalid for an unknown name.
    QVariant value(const QString &column) const;
    bool operator==(const ScratchRow &) const = default;
};

// The table's columns in their physical order (the order of the positional inserts).
const QStringList &ScratchColumns();

// "Delete From TMP_FIN Where (ID_USR = '001')".
QString ScratchDeleteStatement(const QString &userId);
// One positional insert of `rows`, numbered from `firstCod`: "Insert Into
// TMP_FIN Values ('001', 1, '', ...), ('001', 2, ...)". A row that carries
// its own `cod` (> 0) keeps it (the cash flow leaves gaps). Every text goes
// through the escaping helper; COD is a bare number.
QString ScratchInsertStatement(const QString &userId, const QList<ScratchRow> &rows, int firstCod);
// "Select * From TMP_FIN Where (ID_USR = '001') Order By COD".
QString ScratchSelectStatement(const QString &userId);

// Replaces the rows of `userId` with `rows` (their idUsr is ignored; rows
// without a cod of their own are numbered 1, 2, ... in list order) and
// returns the rows as read back, ordered by COD. One transaction; throws DbError after rolling back.
QList<ScratchRow> WriteScratchRows(const QString &userId, const QList<ScratchRow> &rows,
                                   const QSqlDatabase &db = MainDb());
// The same, running `followUp` (corrections of the rows just written) after
// the inserts and before the rows are read back, in the same transaction.
QList<ScratchRow> WriteScratchRows(const QString &userId, const QList<ScratchRow> &rows,
                                   const QStringList &followUp, const QSqlDatabase &db = MainDb());
// The rows of `userId` as they stand, ordered by COD.
QList<ScratchRow> ReadScratchRows(const QString &userId, const QSqlDatabase &db = MainDb());
