// Time of the postings' batch settlement ("Baixar Lote" of the credit and
// debit forms) beside the same writes through the driver alone.
//
//   bench_posting_settlement_batch DATABASE [POSTINGS] [ROUNDS]
//
// DATABASE is an ORBEX database made by "scripts/db.sh load PORT DATABASE" on
// the server named by MYSQL_TCP_PORT (127.0.0.1, user root). The program
// writes POSTINGS open debit postings (default 2000) and settles them twice,
// as the debit form's batch does: by the engine's whole-list operation (the
// postings and then the holder rows locked a unit of rows at a time, the
// holder's lock date read with its row, the limit when the holder has one,
// the key, the two access-log rows, the settlement and the posting's update
// for each posting). The first run pays out of a holder without a limit, the
// second out of a holder with one, whose balance is summed once per unit and
// carried forward. Between and after them the settlements are taken back by the
// engine's undo. Last, the same rows the first run wrote are written again by
// the bare statements, one transaction per posting: the two log rows, the
// settlement insert and the posting update. The three runs are repeated
// ROUNDS times (default 3) on freshly written postings, so a slow start or a
// busy moment of the machine falls on one round; each round prints its three
// times and ratios to the bare statements of that round, and the last line
// their medians.
#include "app/access_control.h"
#include "app/data_module.h"
#include "ledger/engine/settlements.h"
#include "common/app_state.h"
#include "common/db.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "median.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlQuery>
#include <cstdio>

namespace {

const QString kUser = QStringLiteral("QJX");
const QString kLogKey = QStringLiteral("FLAN_D");

void prepare(int postings)
{
    for (const char *table : {"LAN", "LAN_BX", "POR", "POR_PER", "CCX", "SEG_HIS"})
        RunSql(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    RunSql(QStringLiteral("Insert Into POR (ID_POR, DES, SLD, SLD_N, LIM) Values ('00001', 'CAIXA', 'Sim', 'Sim', 0), "
                          "('00002', 'BANCO', 'Sim', 'Não', 999999999)"));
    RunSql(QStringLiteral("Insert Into CCX (ID_CCX, DES) Values ('001', 'DINHEIRO')"));
    QString sql;
    for (int i = 1; i <= postings; ++i) {
        sql += (sql.isEmpty() ? QStringLiteral("Insert Into LAN (ID_LAN, TIP, ID_PMV, ID_CADGER, ID_PLC, DAT_V, VLR, "
                                               "MUL, SLD, VLR_BX) Values ")
                              : QStringLiteral(", "))
               + QStringLiteral("('%1', 'D', '001', '000001', '00001', '2024-03-10', 100.00, 5.00, 105.00, 0)")
                     .arg(i, 6, 10, QLatin1Char('0'));
        if (i % 1000 == 0 || i == postings) {
            RunSql(sql);
            sql.clear();
        }
    }
}

// The postings as the form's list holds them: each key with the digest of
// its row as the list read it, which the run checks under each row's lock.
QList<ListedRow> Postings()
{
    QList<ListedRow> rows;
    QSqlQuery q = RunSql(QStringLiteral("Select ID_LAN, ") + RowDigestExpression(QStringLiteral("LAN"))
                         + QStringLiteral(" From LAN Order By ID_LAN"));
    while (q.next())
        rows << ListedRow{q.value(0).toString(), q.value(1).toString()};
    return rows;
}

// The batch as the form runs it: the open balance of each posting paid whole,
// the list settled by the engine's whole-list operation with the form's two
// log rows per posting, each posting paid only while stored as listed.
double Settle(const QList<ListedRow> &postings, const QString &holder)
{
    Settlement typed;
    typed.holderId = holder;
    typed.cashCompositionId = QStringLiteral("001");
    typed.documentNumber = QStringLiteral("LOTE");
    typed.date = QDate(2024, 3, 15);
    const SettlementHook logRows = [](const Settlement &s, const BillingDocument &) {
        WriteAccessLog(kUser, kLogKey, s.documentKey, LogOperation::Insert, QStringLiteral("FLAN - Inserir Dados - Baixa"));
        WriteAccessLog(kUser, kLogKey, s.documentKey, LogOperation::Alter, QStringLiteral("FLAN - Alterar Dados - Itens"));
    };
    QString refused;
    QElapsedTimer t;
    t.start();
    RecordPostingBalanceSettlements(typed, postings, logRows, [&](const SettlementResult &r) {
        if (r.recorded())
            return true;
        refused = r.message.isEmpty() ? QStringLiteral("posting ") + r.settlement.documentKey : r.message;
        return false;
    });
    const double seconds = t.nsecsElapsed() / 1e9;
    if (!refused.isEmpty())
        throw DbError(QStringLiteral("settlement refused: ") + refused);
    return seconds;
}

void UndoAll()
{
    QStringList keys;
    QSqlQuery q = RunSql(QStringLiteral("Select ID_LAN_BX From LAN_BX"));
    while (q.next())
        keys << q.value(0).toString();
    for (const QString &key : keys)
        UndoPostingSettlement(key, SettlementTests::none());
    RunSql(QStringLiteral("Delete From SEG_HIS"));
}

struct Round {
    double unlimited = 0;
    double limited = 0;
    double bare = 0;
};

// One round: the batch out of each holder, then the bare statements writing
// again what the first batch wrote.
Round RunRound(const QList<ListedRow> &postings)
{
    const double unlimited = Settle(postings, QStringLiteral("00001"));
    // The rows the first run wrote, for the bare statements.
    QStringList statements;
    {
        QSqlQuery q = RunSql(QStringLiteral("Select LAN_BX.*, LAN.MUL, LAN.JUR, LAN.DES, LAN.TXC, LAN.SLD, "
                                            "LAN.VLR_BX as SETTLED From LAN_BX, LAN Where LAN.ID_LAN = "
                                            "LAN_BX.ID_LAN Order By LAN_BX.ID_LAN_BX"));
        QSqlQuery logs = RunSql(QStringLiteral("Select * From SEG_HIS Order By ID_REG, ID_SEG_FAC"));
        QStringList logRows;
        while (logs.next()) {
            QStringList values;
            for (int c = 0; c < logs.record().count(); ++c)
                values << SqlQuote(logs.value(c).toString());
            logRows << QStringLiteral("Insert Into SEG_HIS Values (") + values.join(QStringLiteral(", "))
                           + QStringLiteral(")");
        }
        int row = 0;
        while (q.next()) {
            const QString key = q.value(QStringLiteral("ID_LAN_BX")).toString();
            const Settlement s = ReadPostingSettlement(key).value_or(Settlement());
            const QString posting = q.value(QStringLiteral("ID_LAN")).toString();
            statements << logRows.value(2 * row) << logRows.value(2 * row + 1)
                       << QStringLiteral("Insert Into LAN_BX Values (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, "
                                         "%11, %12, %13)")
                              .arg(SqlQuote(key), SqlQuote(posting), SqlQuote(s.holderId),
                                   SqlQuote(s.cashCompositionId), SqlQuote(s.documentNumber),
                                   SqlQuote(s.reference), SqlDate(s.date), SqlQuote(s.principal.toSql()),
                                   SqlQuote(s.fine.toSql()))
                              .arg(SqlQuote(s.interest.toSql()), SqlQuote(s.discount.toSql()),
                                   SqlQuote(s.fee.toSql()), SqlQuote(s.net.toSql()))
                       << QStringLiteral("Update LAN Set MUL=%1, JUR=%2, DES=%3, TXC=%4, SLD=%5, VLR_BX=%6 "
                                         "Where ID_LAN =%7")
                              .arg(SqlQuote(q.value(QStringLiteral("MUL")).toString()),
                                   SqlQuote(q.value(QStringLiteral("JUR")).toString()),
                                   SqlQuote(q.value(QStringLiteral("DES")).toString()),
                                   SqlQuote(q.value(QStringLiteral("TXC")).toString()),
                                   SqlQuote(q.value(QStringLiteral("SLD")).toString()),
                                   SqlQuote(q.value(QStringLiteral("SETTLED")).toString()), SqlQuote(posting));
            ++row;
        }
    }
    UndoAll();
    const double limited = Settle(postings, QStringLiteral("00002"));
    UndoAll();
    RunSql(QStringLiteral("Delete From LAN_BX"));

    QSqlDatabase db = MainDb();
    QSqlQuery q(db);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i + 3 < statements.size(); i += 4) {
        db.transaction();
        for (int k = 0; k < 4; ++k)
            if (!q.exec(statements.at(i + k)))
                throw DbError(QStringLiteral("statement refused: ") + q.lastError().text());
        db.commit();
    }
    const double bare = t.nsecsElapsed() / 1e9;
    return {unlimited, limited, bare};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_posting_settlement_batch DATABASE [POSTINGS] [ROUNDS]\n");
        return 2;
    }
    const QString database = QString::fromLocal8Bit(argv[1]);
    const int count = argc > 2 ? qBound(1, atoi(argv[2]), 999999) : 2000;
    const int rounds = argc > 3 ? qBound(1, atoi(argv[3]), 99) : 3;
    try {
        OpenConnection(kMainConnection, {QStringLiteral("127.0.0.1"), database, QStringLiteral("root"), QString()});
        new TFDados;
        AppState().CurrentUserId = kUser;
        QList<double> unlimitedRatios, limitedRatios;
        for (int round = 1; round <= rounds; ++round) {
            prepare(count);
            const QList<ListedRow> postings = Postings();
            const Round r = RunRound(postings);
            unlimitedRatios.push_back(r.unlimited / r.bare);
            limitedRatios.push_back(r.limited / r.bare);
            std::printf("round %d, %d postings: batch without limit %.2f s (%.0f/s), ratio %.2f; batch with limit "
                        "%.2f s, ratio %.2f; bare statements %.2f s\n",
                        round, int(postings.size()), r.unlimited, postings.size() / r.unlimited,
                        r.unlimited / r.bare, r.limited, r.limited / r.bare, r.bare);
            std::fflush(stdout);
        }
        std::printf("median of %d rounds: without limit ratio %.2f; with limit ratio %.2f\n", rounds,
                    MedianOf(unlimitedRatios), MedianOf(limitedRatios));
        for (const char *table : {"LAN", "LAN_BX", "SEG_HIS"})
            RunSql(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
