// Time of a company slip batch beside the same inserts through the driver alone.
//
//   bench_company_batch DATABASE [COMPANIES] [QUANTITY]
//
// DATABASE is an ORBEX database made by "scripts/db.sh load PORT DATABASE" on
// the server named by MYSQL_TCP_PORT (127.0.0.1, user root). The program adds
// a folder, a bank billing type, an account and COMPANIES active companies
// (default 2000), empties COB_CB and runs the batch as the company slip batch
// window does (its company selection, its fine and interest lines per due
// date) for QUANTITY slips each (default 12): each slip takes its key, builds
// its codes and is inserted in a unit of work of its own. Then it deletes
// those rows and inserts exactly the same rows again, one transaction each,
// through the driver alone. It prints both times and their ratio.
#include "batch_timing.h"
#include "billing/engine/document_batch.h"
#include "billing/engine/slip_instructions.h"
#include "company_billing/engine/company_batch.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

void prepare(int companies)
{
    PrepareBatchRegisters();
    RunSql(QStringLiteral("Delete From EMP Where ID_EMP <> '00000'"));
    QString sql = QStringLiteral("Insert Into EMP (ID_EMP, NOM, STATUS, DAT_C) Values ");
    for (int i = 1; i <= companies; ++i)
        sql += QStringLiteral("%1('%2', 'EMPRESA %2', 'Ativo', CURRENT_DATE)")
                   .arg(i == 1 ? QString() : QStringLiteral(", "))
                   .arg(i, 5, 10, QLatin1Char('0'));
    RunSql(sql);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_company_batch DATABASE [COMPANIES] [QUANTITY]\n");
        return 2;
    }
    const QString database = QString::fromLocal8Bit(argv[1]);
    const int companies = argc > 2 ? qBound(1, atoi(argv[2]), 99999) : 2000;
    const int quantity = argc > 3 ? qBound(1, atoi(argv[3]), 99) : 12;
    try {
        OpenConnection(kMainConnection, {QStringLiteral("127.0.0.1"), database, QStringLiteral("root"), QString()});
        prepare(companies);

        CompanySelection selection;
        selection.first = QStringLiteral("00001");
        DocumentBatchRequest request;
        BillingDocument &d = request.document;
        d.kind = QStringLiteral("E");
        d.folderId = QStringLiteral("001");
        d.accountId = QStringLiteral("00001");
        d.documentTypeId = QStringLiteral("001");
        d.issueDate = QDate(2011, 1, 3);
        d.dueDate = QDate(2011, 1, 31);
        d.value = d.balance = Amount::fromText(u"150,00");
        d.billingTypeId = QStringLiteral("003");
        const std::optional<SlipTypeContext> context =
            ReadSlipTypeContext(QStringLiteral("003"), SlipCaller::CompanyBatch);
        const BillingTypeRow type = context->type;
        DocumentBatchCallbacks callbacks;
        callbacks.instructions = [type](BillingDocument &doc) {
            doc.fineInstruction = FineInstruction(doc.balance, type.finePercent, doc.dueDate);
            doc.interestInstruction = InterestInstruction(doc.balance, type.interestPercent);
        };

        QElapsedTimer t;
        t.start();
        if (CountSelectedCompanies(selection) < 1)
            return 1;
        request.payers = SelectedCompanies(selection);
        request.quantity = quantity;
        const DocumentBatchResult result = RunDocumentBatch(request, *context, callbacks);
        const double batch = t.nsecsElapsed() / 1e9;
        if (result.outcome != DocumentBatchResult::Outcome::Done) {
            std::fprintf(stderr, "batch stopped: %s\n", qPrintable(result.message));
            return 1;
        }

        qsizetype inserted = 0;
        const double bare = TimeBareReinserts(&inserted);
        if (bare < 0)
            return 1;
        std::printf("%d companies x %d slips: batch %d slips in %.2f s (%.0f slips/s); bare inserts %lld in %.2f s; "
                    "ratio %.2f\n",
                    int(request.payers.size()), quantity, result.written, batch, result.written / batch,
                    static_cast<long long>(inserted), bare, batch / bare);
        RunSql(QStringLiteral("Delete From COB_CB"));
        RunSql(QStringLiteral("Delete From EMP Where ID_EMP <> '00000'"));
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
