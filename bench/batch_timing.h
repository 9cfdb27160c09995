#pragma once
// What the batch benchmarks share: the registers a batch needs, and the bare
// side of the comparison (the rows the batch wrote, inserted again through
// the driver alone, one transaction each).
#include "ledger/engine/billing_document_writes.h"
#include "common/db.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <cstdlib>
#include <optional>

// Empties the billing tables and adds folder 001, document type 001, account
// 00001 and the bank billing type 003 (SIGCB) of that folder.
inline void PrepareBatchRegisters()
{
    for (const char *table : {"COB_CB", "COB_CB_BX", "COB_CB_ASS", "TIP_COB", "PMV", "TIP_DOC"})
        RunSql(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    RunSql(QStringLiteral("Delete From PLC Where ID_PLC <> '00000'"));
    RunSql(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('001', 'SINDICATO')"));
    RunSql(QStringLiteral("Insert Into TIP_DOC (ID_TIP_DOC, DES) Values ('001', 'BOLETO')"));
    RunSql(QStringLiteral("Insert Into PLC (ID_PLC, DES, RES, CNT, REF) Values ('00001', 'MENSALIDADE', 'R', "
                          "'01010000001', '')"));
    RunSql(QStringLiteral("Insert Into TIP_COB (ID_TIP_COB, DES, TIPO, SIT, ID_PMV, CODCED, CODCED_DIG, BAN, AGE, "
                          "ID_COB_MOE, ID_COB_MOD, EMI_BOL, TAM_NN, CARTEIRA, ID_SICOB, ID_SITCS, ID_TIPENT, MULTA, "
                          "JUROS) Values ('003', 'SIGCB', '3', '0', '001', '123456', '7', '1049', '', '9', '1', '4', 0, "
                          "'', '', '', '', 2.00, 1.00)"));
}

// Reads back every COB_CB row, deletes them and inserts the same rows again
// through the driver alone, one transaction each. Seconds of the inserts;
// negative when one was refused. `count` gets how many were inserted.
inline double TimeBareReinserts(qsizetype *count)
{
    QStringList inserts;
    {
        QSqlQuery q = RunSql(QStringLiteral("Select * From COB_CB Order By ID_COB_CB"));
        while (q.next())
            inserts << BillingDocumentInsertStatement(BillingDocumentFromQuery(q));
    }
    RunSql(QStringLiteral("Delete From COB_CB"));
    QSqlDatabase db = MainDb();
    QSqlQuery q(db);
    QElapsedTimer t;
    t.start();
    for (const QString &insert : inserts) {
        db.transaction();
        if (!q.exec(insert)) {
            std::fprintf(stderr, "insert refused: %s\n", qPrintable(q.lastError().text()));
            return -1;
        }
        db.commit();
    }
    *count = inserts.size();
    return t.nsecsElapsed() / 1e9;
}

// The document every payer of a benchmark run gets: folder 001, account
// 00001, document type 001, type 003, issued 03/01/2011, first due 31/01/2011.
inline BillingDocument BenchDocument(const QString &kind, const Amount &value)
{
    BillingDocument d;
    d.kind = kind;
    d.folderId = QStringLiteral("001");
    d.accountId = QStringLiteral("00001");
    d.documentTypeId = QStringLiteral("001");
    d.issueDate = QDate(2011, 1, 3);
    d.dueDate = QDate(2011, 1, 31);
    d.value = d.balance = value;
    d.billingTypeId = QStringLiteral("003");
    return d;
}

// The bare side, then the line both benchmarks print; false when an insert
// was refused.
inline bool ReportBatchComparison(const char *payers, qsizetype payerCount, int quantity, int written, double batch)
{
    qsizetype inserted = 0;
    const double bare = TimeBareReinserts(&inserted);
    if (bare < 0)
        return false;
    std::printf("%d %s x %d slips: batch %d slips in %.2f s (%.0f slips/s); bare inserts %lld in %.2f s; ratio %.2f\n",
                int(payerCount), payers, quantity, written, batch, written / batch, static_cast<long long>(inserted),
                bare, batch / bare);
    RunSql(QStringLiteral("Delete From COB_CB"));
    return true;
}

struct BatchBenchArgs {
    QString database;
    int payers = 0;
    int quantity = 0;
};

// "PROGRAM DATABASE [PAYERS] [QUANTITY]" with their defaults; nothing (after
// printing `usage`) when the database is missing.
inline std::optional<BatchBenchArgs> BatchBenchArguments(int argc, char *argv[], const char *usage, int payers,
                                                         int quantity)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return std::nullopt;
    }
    BatchBenchArgs a;
    a.database = QString::fromLocal8Bit(argv[1]);
    a.payers = argc > 2 ? qBound(1, std::atoi(argv[2]), 99999) : payers;
    a.quantity = argc > 3 ? qBound(1, std::atoi(argv[3]), 99) : quantity;
    return a;
}

inline void OpenBenchDatabase(const QString &database)
{
    OpenConnection(kMainConnection, {QStringLiteral("127.0.0.1"), database, QStringLiteral("root"), QString()});
}
