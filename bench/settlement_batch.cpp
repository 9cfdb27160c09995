// Time of "Baixar Lote" over a list of company slips, beside the same writes
// run bare through the driver.
//
//   bench_settlement_batch DATABASE [DOCUMENTS] [EARLIER] [LIMITED]
//
// DATABASE is an ORBEX database on the server named by MYSQL_TCP_PORT
// (127.0.0.1, user root). The program adds DOCUMENTS open company slips
// (default 5000) and two holders, then settles the whole list from the
// company slip form twice:
//   1. on a holder without a limit (composition "001": no balance is read),
//      beside the same insert and update per slip, one transaction each;
//   2. on a limited holder that already has EARLIER settlements (default
//      200000), composition "007": each row sums the holder's balance after
//      its locks; beside the same insert, update and balance sum per slip.
//      The list then holds the first LIMITED slips (default DOCUMENTS): each
//      sum reads every earlier settlement of the holder, so a whole list of
//      5000 takes minutes.
// Before each run the slips are put back open. It prints the times and the
// ratios, and removes what it added.
#include "app/data_module.h"
#include "bench/billing_codes.h"
#include "common/app_state.h"
#include "common/db.h"
#include "ledger/engine/holder_balance.h"
#include "ledger/settlement_entry.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"
#include "company_billing/company_billing_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kFirstDocument = 300001;
constexpr int kFirstEarlier = 500001;
const QString kFreeHolder = QStringLiteral("90001");
const QString kLimitedHolder = QStringLiteral("90002");
const QDate kDay(2010, 6, 15);

// Any box the form would show is printed, never waited on.
class PrintedMessages : public MessageService {
public:
    MessageAnswer show(const ShownMessage &m) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        return m.question ? MessageAnswer::No : MessageAnswer::Ok;
    }
};

void cleanUp()
{
    RunSql(QStringLiteral("Delete From COB_CB_BX Where ID_POR In ('90001', '90002')"));
    RunSql(QStringLiteral("Delete From COB_CB Where ID_COB_CB >= '300001' and ID_COB_CB <= '399999'"));
    RunSql(QStringLiteral("Delete From POR Where ID_POR In ('90001', '90002')"));
    RunSql(QStringLiteral("Delete From CCX Where ID_CCX In ('001', '007')"));
    RunSql(QStringLiteral("Delete From EMP Where ID_EMP = '60001'"));
    RemoveBenchBillingCodes();
}

// Rows of `values` groups inserted 1,000 at a time in one transaction.
void insertInChunks(const QString &head, int count, const std::function<QString(int)> &row)
{
    MainDb().transaction();
    for (int start = 0; start < count; start += 1000) {
        QString sql = head;
        for (int i = start; i < std::min(count, start + 1000); ++i)
            sql += (i == start ? QString() : QStringLiteral(", ")) + row(i);
        RunSql(sql);
    }
    MainDb().commit();
}

void fill(int documents, int earlier)
{
    cleanUp();
    AddBenchBillingCodes();
    RunSql(QStringLiteral("Insert Into EMP (ID_EMP, NOM, CNPJ, DAT_C) Values ('60001', 'EMPRESA BENCH', "
                          "'11222333000181', CURRENT_DATE)"));
    RunSql(QStringLiteral("Insert Into POR (ID_POR, DES, LIM, SLD, SLD_N) Values ('90001', 'CAIXA LIVRE', 0, 'Sim', "
                          "'Sim'), ('90002', 'CAIXA LIMITADO', 1000000000, 'Sim', 'Não')"));
    RunSql(QStringLiteral("Insert Into CCX (ID_CCX, DES) Values ('001', 'DINHEIRO'), ('007', 'DEBITO')"));
    insertInChunks(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, ID_TIP_DOC, DAT_E, "
                                  "DAT_V, VLR, SLD, VLR_BX, ID_TIP_COB) Values "),
                   documents, [](int i) {
                       return QStringLiteral("('%1', 'E', '901', '60001', '90001', '901', '2010-05-01', "
                                             "'2010-06-%2', %3.%4, %3.%4, 0, '901')")
                           .arg(kFirstDocument + i)
                           .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                           .arg(50 + i % 500)
                           .arg(i % 100, 2, 10, QLatin1Char('0'));
                   });
    insertInChunks(QStringLiteral("Insert Into COB_CB_BX Values "), earlier, [](int i) {
        return QStringLiteral("('%1', '299999', '90002', '001', '', '', '2009-%2-%3', 10.00, 0, 0, 0, 0, 10.00)")
            .arg(kFirstEarlier + i)
            .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
            .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
    });
}

// The first `count` slips open again (the others stay settled, off the
// list), the settlements of the last run gone.
void reopen(int count)
{
    RunSql(QStringLiteral("Delete From COB_CB_BX Where ID_COB_CB >= '300001' and ID_COB_CB <= '399999'"));
    RunSql(QStringLiteral("Update COB_CB Set SLD = VLR, VLR_BX = 0 Where ID_COB_CB >= '300001' and ID_COB_CB < '%1'")
               .arg(kFirstDocument + count));
}

struct Written {
    QStringList inserts, updates;
};

// What the run wrote, as statements that write it again.
Written writtenStatements()
{
    Written w;
    QSqlQuery q = RunSql(QStringLiteral("Select ID_COB_CB_BX, ID_COB_CB, ID_POR, ID_CCX, VLR_B, VLR_S From COB_CB_BX "
                                        "Where ID_COB_CB >= '300001' and ID_COB_CB <= '399999' Order By ID_COB_CB_BX"));
    while (q.next()) {
        const QString key = q.value(0).toString(), doc = q.value(1).toString();
        w.inserts << QStringLiteral("Insert Into COB_CB_BX Values ('%1', '%2', '%3', '%4', 'LOTE', '', '2010-06-15', "
                                    "'%5', '0.00', '0.00', '0.00', '0.00', '%6')")
                         .arg(key, doc, q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                              q.value(5).toString());
        w.updates << QStringLiteral("Update COB_CB Set MUL='0.00', JUR='0.00', DES='0.00', TXC='0.00', SLD='0.00', "
                                    "VLR_BX='%1' Where ID_COB_CB ='%2'")
                         .arg(q.value(5).toString(), doc);
    }
    return w;
}

double settleFromTheForm(const QString &holder, const QString &composition, int documents)
{
    reopen(documents);
    TFBOL_EMP_P form(CompanyBillingTwin::CompanySlips());
    form.setWindowModality(Qt::NonModal);
    form.show();
    QApplication::processEvents();
    form.CB_PESQ->setChecked(false);
    form.CB_PER->setChecked(false);
    form.CB_COB->setCurrentIndex(0);
    form.B_PESQ->click(); // the first search only arms the guard
    form.B_PESQ->click();
    if (form.RowCount() - 1 != documents)
        std::fprintf(stderr, "listed %d of %d slips\n", form.RowCount() - 1, documents);
    form.Settlements->B_BAIXARClick();
    // Ticked as the clerk ticks it: the list's rows as read are taken then,
    // as the list holds them from its search, outside the run timed.
    form.P_COB_BX->CB_LOTE->click();
    form.P_COB_BX->POR->SetCode(holder);
    form.P_COB_BX->POR->CodeExit();
    form.P_COB_BX->CCX->SetCode(composition);
    form.P_COB_BX->CCX->CodeExit();
    form.P_COB_BX->EditDOC_B->setText(QStringLiteral("LOTE"));
    form.P_COB_BX->EditDAT_B->setDate(kDay);
    QElapsedTimer t;
    t.start();
    form.Settlements->B_GRAVAR_BXClick();
    const double seconds = t.nsecsElapsed() / 1e9;
    form.close();
    return seconds;
}

// The same writes, one transaction per slip; with `sumBalance` each
// transaction sums the holder's balance first, as the limit test does.
double settleBare(const Written &w, const QString &holder, bool sumBalance)
{
    reopen(int(w.inserts.size()));
    QSqlDatabase db = MainDb();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < w.inserts.size(); ++i) {
        db.transaction();
        if (sumBalance)
            HolderBalanceAt(holder, kDay);
        RunSql(w.inserts.at(i));
        RunSql(w.updates.at(i));
        db.commit();
    }
    return t.nsecsElapsed() / 1e9;
}

int settledCount()
{
    QSqlQuery q = RunSql(QStringLiteral("Select Count(*) From COB_CB_BX Where ID_COB_CB >= '300001' and ID_COB_CB <= "
                                        "'399999'"));
    return q.next() ? q.value(0).toInt() : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_settlement_batch DATABASE [DOCUMENTS] [EARLIER]\n");
        return 2;
    }
    const QString database = QString::fromLocal8Bit(argv[1]);
    const int documents = argc > 2 ? std::clamp(atoi(argv[2]), 1, 99999) : 5000;
    const int earlier = argc > 3 ? std::clamp(atoi(argv[3]), 0, 400000) : 200000;
    const int limited = argc > 4 ? std::clamp(atoi(argv[4]), 1, documents) : documents;
    PrintedMessages messages;
    MessageService::install(&messages);
    try {
        OpenConnection(kMainConnection, {QStringLiteral("127.0.0.1"), database, QStringLiteral("root"), QString()});
        new TFDados;
        AppState().CurrentUserId = QStringLiteral("QJX");
        AppState().CurrentUserIdCopy = QStringLiteral("QJX");
        QElapsedTimer t;
        t.start();
        fill(documents, earlier);
        std::printf("filled %d slips and %d earlier settlements in %.1f s\n", documents, earlier,
                    t.nsecsElapsed() / 1e9);

        const double freeForm = settleFromTheForm(kFreeHolder, QStringLiteral("001"), documents);
        const int freeSettled = settledCount();
        const Written freeWrites = writtenStatements();
        const double freeBare = settleBare(freeWrites, kFreeHolder, false);
        std::printf("holder without limit, %d slips settled:\n", freeSettled);
        std::printf("  Baixar Lote from the form:          %8.2f s (%.0f slips/s)\n", freeForm,
                    freeSettled / freeForm);
        std::printf("  insert + update bare, 1 trx each:   %8.2f s\n", freeBare);
        std::printf("  ratio form/bare:                    %8.2f\n", freeForm / freeBare);

        const double limitedForm = settleFromTheForm(kLimitedHolder, QStringLiteral("007"), limited);
        const int limitedSettled = settledCount();
        const Written limitedWrites = writtenStatements();
        const double limitedBare = settleBare(limitedWrites, kLimitedHolder, true);
        std::printf("limited holder with %d earlier settlements, %d slips settled:\n", earlier, limitedSettled);
        std::printf("  Baixar Lote from the form:          %8.2f s (%.0f slips/s)\n", limitedForm,
                    limitedSettled / limitedForm);
        std::printf("  same with the balance sum, bare:    %8.2f s\n", limitedBare);
        std::printf("  ratio form/bare:                    %8.2f\n", limitedForm / limitedBare);
        // Per slip, against the bare run without the sum.
        std::printf("  share of the sum in the bare run:   %8.0f %%\n",
                    100.0 * (1.0 - (freeBare / freeSettled) / (limitedBare / limitedSettled)));
        cleanUp();
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
