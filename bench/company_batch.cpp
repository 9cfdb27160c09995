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
    const std::optional<BatchBenchArgs> args = BatchBenchArguments(argc, argv, "bench_company_batch DATABASE [COMPANIES] [QUANTITY]", 2000, 12);
    if (!args)
        return 2;
    const int quantity = args->quantity;
    try {
        OpenBenchDatabase(args->database);
        prepare(args->payers);

        CompanySelection selection;
        selection.first = QStringLiteral("00001");
        DocumentBatchRequest request;
        request.document = BenchDocument(QStringLiteral("E"), Amount::fromText(u"150,00"));
        const std::optional<SlipTypeContext> context =
            ReadSlipTypeContext(QStringLiteral("003"), SlipCaller::CompanyBatch);
        DocumentBatchCallbacks callbacks;
        callbacks.instructions = BatchInstructionLines(context->type);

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

        // The same rows, as the batch wrote them, inserted again by the driver alone.
        if (!ReportBatchComparison("companies", request.payers.size(), quantity, result.written, batch))
            return 1;
        RunSql(QStringLiteral("Delete From EMP Where ID_EMP <> '00000'"));
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
