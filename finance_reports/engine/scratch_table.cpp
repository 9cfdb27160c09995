/*
 * Builds the SQL for one user's rows in TMP_FIN and runs it as a replace followed by a read. A
 * write is a single unit of work: delete, batched inserts, follow-up statements, then the select,
 * so the caller gets what the table holds rather than the list it passed in. The insert names no
 * columns, so its value list has to follow the table's physical order, which ScratchColumns also
 * gives. Reading finds the columns by name and then addresses them by their place in
 * ScratchColumns.
 */
#include "scratch_table.h"

#include "common/sql.h"
#include "common/unit_of_work.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Rows per insert statement: few round trips, statements of a modest size.
constexpr int kRowsPerStatement = 200;

QString userCondition(const QString &userId)
{
    return QStringLiteral(" Where (ID_USR = ") + SqlQuote(userId) + QStringLiteral(")");
}

QList<ScratchRow> readBack(const QString &userId, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(ScratchSelectStatement(userId), db);
    const QSqlRecord rec = q.record();
    QList<int> index;
    // Looking each name up once makes the read independent of the order "Select *" returns. The
    // numbers used below are places in ScratchColumns: text(2) is ID_LAN_COB, text(11) is HIS_GRC.
    for (const QString &c : ScratchColumns())
        index.append(rec.indexOf(c));
    QList<ScratchRow> rows;
    // A driver that cannot tell the row count reports -1, so the size serves only as a hint for
    // the allocation.
    if (q.size() > 0)
        rows.reserve(q.size());
    while (q.next()) {
        auto text = [&](int i) { return q.value(index[i]).toString(); };
        ScratchRow r;
        r.idUsr = text(0);
        r.cod = q.value(index[1]).toInt();
        r.idLanCob = text(2);
        r.his = text(3);
        r.hisDet = text(4);
        r.tip = text(5);
        r.datV = text(6);
        r.datB = text(7);
        r.vlr = text(8);
        r.vlrB = text(9);
        r.sld = text(10);
        r.hisGrc = text(11);
        rows.append(std::move(r));
    }
    return rows;
}

} // namespace

QVariant ScratchRow::value(const QString &column) const
{
    // Upper-casing lets "sld" find SLD. COD comes back as an int, the other columns as text.
    const QString c = column.toUpper();
    if (c == QLatin1String("ID_USR")) return idUsr;
    if (c == QLatin1String("COD")) return cod;
    if (c == QLatin1String("ID_LAN_COB")) return idLanCob;
    if (c == QLatin1String("HIS")) return his;
    if (c == QLatin1String("HIS_DET")) return hisDet;
    if (c == QLatin1String("TIP")) return tip;
    if (c == QLatin1String("DAT_V")) return datV;
    if (c == QLatin1String("DAT_B")) return datB;
    if (c == QLatin1String("VLR")) return vlr;
    if (c == QLatin1String("VLR_B")) return vlrB;
    if (c == QLatin1String("SLD")) return sld;
    if (c == QLatin1String("HIS_GRC")) return hisGrc;
    return {};
}

const QStringList &ScratchColumns()
{
    static const QStringList columns = {
        QStringLiteral("ID_USR"), QStringLiteral("COD"),   QStringLiteral("ID_LAN_COB"), QStringLiteral("HIS"),
        QStringLiteral("HIS_DET"), QStringLiteral("TIP"),  QStringLiteral("DAT_V"),      QStringLiteral("DAT_B"),
        QStringLiteral("VLR"),    QStringLiteral("VLR_B"), QStringLiteral("SLD"),        QStringLiteral("HIS_GRC")};
    return columns;
}

QString ScratchDeleteStatement(const QString &userId)
{
    return QStringLiteral("Delete From TMP_FIN") + userCondition(userId);
}

QString ScratchInsertStatement(const QString &userId, const QList<ScratchRow> &rows, int firstCod)
{
    QString sql = QStringLiteral("Insert Into TMP_FIN Values ");
    int cod = firstCod;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ScratchRow &r = rows[i];
        if (i)
            sql += QStringLiteral(", ");
        const int rowCod = r.cod > 0 ? r.cod : cod;
        // The counter advances for rows with their own number too, so the others are numbered by
        // position: cods 0, 10, 0 from firstCod 1 are written as 1, 10, 3.
        ++cod;
        sql += QLatin1Char('(') + SqlQuote(userId) + QStringLiteral(", ") + QString::number(rowCod);
        // These follow ID_USR and COD in the table's order; swapping two would put texts in the
        // wrong columns without an error here.
        for (const QString *v : {&r.idLanCob, &r.his, &r.hisDet, &r.tip, &r.datV, &r.datB, &r.vlr, &r.vlrB, &r.sld,
                                 &r.hisGrc})
            sql += QStringLiteral(", ") + SqlQuote(*v);
        sql += QLatin1Char(')');
    }
    return sql;
}

QString ScratchSelectStatement(const QString &userId)
{
    return QStringLiteral("Select * From TMP_FIN") + userCondition(userId) + QStringLiteral(" Order By COD");
}

QList<ScratchRow> WriteScratchRows(const QString &userId, const QList<ScratchRow> &rows, const QSqlDatabase &db)
{
    return WriteScratchRows(userId, rows, {}, db);
}

QList<ScratchRow> WriteScratchRows(const QString &userId, const QList<ScratchRow> &rows, const QStringList &followUp,
                                   const QSqlDatabase &db)
{
    QList<ScratchRow> written;
    RunUnitOfWork(
        [&] {
            // The delete locks the user's rows and the gap after them, so a
            // second station of the same user waits here for this run's commit.
            RunSql(ScratchDeleteStatement(userId), db);
            // 450 rows make three inserts of 200, 200 and 50, numbered from 1, 201 and 401. An
            // empty list makes none, which matters because an insert without value groups is not
            // valid SQL; the run then just clears the user's rows.
            for (qsizetype from = 0; from < rows.size(); from += kRowsPerStatement)
                RunSql(ScratchInsertStatement(userId, rows.mid(from, kRowsPerStatement), int(from) + 1), db);
            for (const QString &statement : followUp)
                RunSql(statement, db);
            written = readBack(userId, db);
        },
        db);
    return written;
}

QList<ScratchRow> ReadScratchRows(const QString &userId, const QSqlDatabase &db)
{
    return readBack(userId, db);
}
