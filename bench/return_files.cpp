// Time of reading and posting a bank return file beside the same lookups,
// inserts and updates through the driver alone.
//
//   bench_return_files DATABASE [TITLES]
//
// DATABASE is an ORBEX database made by "scripts/db.sh load PORT DATABASE" on
// the server named by MYSQL_TCP_PORT (127.0.0.1, user root). The program adds
// a holder and a bank billing type, TITLES open member slips (default 10000)
// and a CNAB 240 file paying each of them, then reads and posts the file: one
// transaction per title (the slip read with its lock, the settlement check,
// the key, the insert, the update). Then it puts the slips back as they were
// and does the same work by hand through the driver: the holder's query once,
// and per title the lookup, the locking read, the check, the greatest key, the
// insert and the update, one transaction each. It prints both times and their
// ratio.
#include "ledger/engine/billing_document_writes.h"
#include "billing/engine/return_files.h"
#include "ledger/engine/settlements.h"
#include "common/db.h"
#include "common/sql.h"
#include "tests/support/return_file_builder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

using namespace ReturnFileBuilder;

namespace {

QString Key(int i)
{
    return QString::number(i).rightJustified(6, QLatin1Char('0'));
}

void Slips(int titles)
{
    for (const char *table : {"COB_CB", "COB_CB_BX", "COB_RET_ARQ"})
        RunSql(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    for (int first = 1; first <= titles; first += 1000) {
        QString sql = QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, VLR, SLD, ID_TIP_COB) Values ");
        for (int i = first; i < first + 1000 && i <= titles; ++i)
            sql += (i == first ? QString() : QStringLiteral(", ")) + QStringLiteral("('") + Key(i)
                   + QStringLiteral("', 'A', 150, 150, '001')");
        RunSql(sql);
    }
}

void Prepare(int titles)
{
    for (const char *table : {"TIP_COB", "POR"})
        RunSql(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    RunSql(QStringLiteral("Insert Into POR (ID_POR, DES) Values ('00001', 'BANCO')"));
    RunSql(QStringLiteral(
        "Insert Into TIP_COB (ID_TIP_COB, TIPO, ID_POR, CODCED) Values ('001', '3', '00001', '12345678901')"));
    Slips(titles);
}

bool Exec(QSqlQuery &q, const QString &sql)
{
    if (q.exec(sql))
        return true;
    std::fprintf(stderr, "refused: %s\n%s\n", qPrintable(q.lastError().text()), qPrintable(sql));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_return_files DATABASE [TITLES]\n");
        return 2;
    }
    const QString database = QString::fromLocal8Bit(argv[1]);
    const int titles = argc > 2 ? qBound(1, atoi(argv[2]), 99999) : 10000;
    try {
        OpenConnection(kMainConnection, {QStringLiteral("127.0.0.1"), database, QStringLiteral("root"), QString()});
        Prepare(titles);
        QStringList body;
        body.reserve(2 * titles);
        for (int i = 1; i <= titles; ++i) {
            Pay p;
            p.key = Key(i);
            body << T(p) << U(p);
        }
        const QByteArray file = File(body);

        ReturnRunSettings settings;
        settings.userId = QStringLiteral("00001");
        settings.cashComposition = QStringLiteral("001");
        settings.processAgain = [](const ProcessedReturnFile &) { return true; };
        settings.status = [](const QString &) {};
        QElapsedTimer t;
        t.start();
        const ReturnFileResult result = PostReturnFile(QStringLiteral("BENCH.RET"), file, settings);
        const double posting = t.nsecsElapsed() / 1e9;
        if (result.posted != titles) {
            std::fprintf(stderr, "posted %d of %d titles\n", result.posted, titles);
            return 1;
        }

        // The same work by hand, over the same open slips.
        Slips(titles);
        QSqlDatabase db = MainDb();
        QSqlQuery q(db);
        t.restart();
        const ReturnFileRead read = ReadReturnFile(file);
        if (!Exec(q, ReturnHeaderQueries(read.headers.first()).first()) || !q.next())
            return 1;
        const QString holder = q.value(QStringLiteral("ID_POR")).toString();
        for (const ReturnPairLines &pair : read.pairs) {
            const ReturnPairValues v = ReadReturnPair(pair.t, pair.u, QStringLiteral("3"));
            const QString key = SqlQuote(v.slipKey);
            db.transaction();
            if (!Exec(q, QStringLiteral("Select ID_COB_CB From COB_CB Where (ID_COB_CB = ") + key + QStringLiteral(")"))
                || !Exec(q, QStringLiteral("Select * From COB_CB Where ID_COB_CB = ") + key
                                + QStringLiteral(" for update"))
                || !q.next())
                return 1;
            const BillingDocument doc = BillingDocumentFromQuery(q);
            if (!Exec(q, QStringLiteral("Select ID_COB_CB From COB_CB_BX Where (ID_COB_CB = ") + key
                             + QStringLiteral(")"))
                || q.next()
                || !Exec(q, QStringLiteral("Select Max(ID_COB_CB_BX) as ID_COB_CB_BX from COB_CB_BX for update")))
                return 1;
            Settlement s;
            s.key = Key((q.next() ? q.value(0).toString().toInt() : 0) + 1);
            s.documentKey = doc.key;
            s.holderId = holder;
            s.cashCompositionId = settings.cashComposition;
            s.date = v.paymentDate;
            s.principal = v.paid;
            s.fine = v.additions;
            s.discount = v.deductions;
            s.fee = v.fee;
            s.net = v.net;
            if (!Exec(q, SettlementInsertStatement(s))
                || !Exec(q, DocumentSettledAmountsStatement(DocumentAfterSettlement(doc, s, 1))))
                return 1;
            db.commit();
        }
        const double bare = t.nsecsElapsed() / 1e9;
        std::printf("%d titles: read and posted in %.2f s (%.0f titles/s); by hand through the driver %.2f s; "
                    "ratio %.2f\n",
                    titles, posting, titles / posting, bare, posting / bare);
        for (const char *table : {"COB_CB", "COB_CB_BX", "COB_RET_ARQ"})
            RunSql(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
