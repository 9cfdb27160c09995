// Time of a member batch beside the same inserts through the driver alone.
//
//   bench_member_slip_batch DATABASE [MEMBERS] [QUANTITY]
//
// DATABASE is an ORBEX database made by "scripts/db.sh load PORT DATABASE" on
// the server named by MYSQL_TCP_PORT (127.0.0.1, user root). The program adds
// a folder, a bank billing type, an account and MEMBERS members (default
// 1000), empties COB_CB and runs the batch engine for QUANTITY slips each
// (default 10): each slip takes its key, builds its codes and is inserted in
// a unit of work of its own. Then it deletes those rows and inserts exactly
// the same rows again, one transaction each, through the driver alone. It
// prints both times and their ratio.
#include "batch_timing.h"
#include "billing/engine/document_batch.h"
#include "common/db.h"
#include "common/unit_of_work.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>

namespace {

void prepare(int members)
{
    PrepareBatchRegisters();
    RunSql(QStringLiteral("Delete From ASS Where ID_ASS <> '00000'"));
    QString sql = QStringLiteral("Insert Into ASS (ID_ASS, MAT, NOM, DAT_C, DAT_F, ID_EMP, ASS_SIN, ASS_CLU, ASS_AUT, "
                                 "ASS_APO, STRETCH, SEX, ID_CADGER) Values ");
    for (int i = 1; i <= members; ++i)
        sql += QStringLiteral("%1('%2', '%2', 'SOCIO %2', CURRENT_DATE, CURRENT_DATE, '00000', 'Sim', 'Sim', 'Não', "
                              "'Não', 'Sim', 'Masculino', '000000')")
                   .arg(i == 1 ? QString() : QStringLiteral(", "))
                   .arg(i, 5, 10, QLatin1Char('0'));
    RunSql(sql);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const std::optional<BatchBenchArgs> args = BatchBenchArguments(argc, argv, "bench_member_slip_batch DATABASE [MEMBERS] [QUANTITY]", 1000, 10);
    if (!args)
        return 2;
    const int quantity = args->quantity;
    try {
        OpenBenchDatabase(args->database);
        prepare(args->payers);

        MemberSelection selection;
        DocumentBatchRequest request;
        request.document = BenchDocument(QStringLiteral("A"), Amount::fromText(u"100,00"));
        request.document.extra1 = Amount::fromText(u"20,00");
        request.document.balance = request.document.value + request.document.extra1;
        request.payers = SelectedMembers(selection);
        request.quantity = quantity;
        const std::optional<SlipTypeContext> context =
            ReadSlipTypeContext(QStringLiteral("003"), SlipCaller::MemberBatch);

        QElapsedTimer t;
        t.start();
        const DocumentBatchResult result = RunDocumentBatch(request, *context);
        const double batch = t.nsecsElapsed() / 1e9;
        if (result.outcome != DocumentBatchResult::Outcome::Done) {
            std::fprintf(stderr, "batch stopped: %s\n", qPrintable(result.message));
            return 1;
        }

        // The same rows, as the batch wrote them, inserted again by the driver alone.
        if (!ReportBatchComparison("members", request.payers.size(), quantity, result.written, batch))
            return 1;
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
