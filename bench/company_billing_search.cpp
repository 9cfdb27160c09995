// Time of a company-slip search from the click to the filled list with its
// sums, beside the same statement run alone through the driver.
//
//   bench_company_billing_search DATABASE [DOCUMENTS] [RUNS]
//
// DATABASE is an ORBEX database on the server named by MYSQL_TCP_PORT
// (127.0.0.1, user root). The program adds 1,000 companies (half of the names
// begin with "MA") and DOCUMENTS billing documents (default 200000) of the
// three kinds with keys from 300001, searches the company-name prefix "MA" on
// the company slip form RUNS times (default 7) both ways, prints the medians
// and their ratio, and removes what it added.
#include "app/data_module.h"
#include "bench/billing_codes.h"
#include "bench/search_timing.h"
#include "common/app_state.h"
#include "common/db.h"
#include "company_billing/company_billing_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>

namespace {

// Deletes by key range rather than by a list of what was added, so it works without any state from
// the run that filled the database. It runs at the start of fill and again at the end of main. New
// bench rows must keep their keys inside these ranges or they stay behind.
void cleanUp()
{
    RunSql(QStringLiteral("Delete From COB_CB Where ID_COB_CB >= '300001' and ID_COB_CB <= '899999'"));
    RunSql(QStringLiteral("Delete From EMP Where ID_EMP >= '60001' and ID_EMP <= '61000'"));
    RemoveBenchBillingCodes();
}

// Clears first, because an earlier run that ended early leaves its keys in place and the inserts
// below would collide with them.
void fill(int documents)
{
    cleanUp();
    AddBenchBillingCodes();
    // Four of the eight names begin with "MA", and i % 8 deals them out evenly, so 500 of the
    // 1,000 companies match the prefix. Company 60001 becomes "MARIA COMERCIO 0", company 60005
    // "ANA COMERCIO 4".
    static const char *const first[] = {"MARIA", "MARCOS", "MATEUS", "MANUEL", "ANA", "JOSE", "PEDRO", "LUCIA"};
    QString companies = QStringLiteral("Insert Into EMP (ID_EMP, NOM, CNPJ, DAT_C) Values ");
    for (int i = 0; i < 1000; ++i)
        companies += QStringLiteral("%1('%2', '%3 COMERCIO %4', '%5', CURRENT_DATE)")
                         .arg(i ? QStringLiteral(", ") : QString())
                         .arg(60001 + i)
                         .arg(QLatin1String(first[i % 8]))
                         .arg(i)
                         .arg(11222333000000LL + i);
    RunSql(companies);
    static const char kinds[] = {'E', 'G', 'A'};
    quint32 seed = 4711;
    // A fixed seed and unsigned arithmetic that wraps at 32 bits give the same documents on every
    // run, so timings of different runs compare.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    // One transaction spans all the batches, which spares a commit for each insert statement.
    MainDb().transaction();
    for (int start = 0; start < documents; start += 1000) {
        QString sql = QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, ID_TIP_DOC, DAT_E, "
                                     "DAT_V, VLR, SLD, VLR_BX, ID_TIP_COB) Values ");
        for (int i = start; i < std::min(documents, start + 1000); ++i) {
            // One number feeds all the varying fields through different shifts. The first,
            // 1749903380, makes document 300001 of kind E for company 60223, due 2010-01-21, with
            // value 68961.80 and, as a settled one, balance 0.
            const quint32 r = next();
            const int value = int((r >> 4) % 100000);
            const bool settled = (r >> 9) % 3 == 0;
            // Days stop at 28 so that each month accepts them. A settled document has SLD 0 and
            // its full value in VLR_BX; an open one has the two the other way round.
            sql += QStringLiteral("%1('%2', '%3', '901', '%4', '90001', '901', '2010-01-01', '2010-%5-%6', %7.%8, "
                                  "%9, %10, '901')")
                       .arg(i == start ? QString() : QStringLiteral(", "))
                       .arg(300001 + i)
                       .arg(QLatin1Char(kinds[i % 3]))
                       .arg(60001 + int((r >> 12) % 1000))
                       .arg(1 + (r >> 20) % 12, 2, 10, QLatin1Char('0'))
                       .arg(1 + (r >> 24) % 28, 2, 10, QLatin1Char('0'))
                       .arg(value)
                       .arg(r % 100, 2, 10, QLatin1Char('0'))
                       .arg(settled ? QStringLiteral("0") : QStringLiteral("%1.%2").arg(value).arg(r % 100, 2, 10, QLatin1Char('0')))
                       .arg(settled ? QStringLiteral("%1.%2").arg(value).arg(r % 100, 2, 10, QLatin1Char('0')) : QStringLiteral("0"));
        }
        RunSql(sql);
    }
    MainDb().commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_company_billing_search DATABASE [DOCUMENTS] [RUNS]\n");
        return 2;
    }
    const QString database = QString::fromLocal8Bit(argv[1]);
    // atoi yields 0 for text that is no number, so such an argument ends up as the minimum of 1000
    // documents, or of one run below.
    const int documents = argc > 2 ? std::max(1000, atoi(argv[2])) : 200000;
    const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 7;
    try {
        OpenConnection(kMainConnection, {QStringLiteral("127.0.0.1"), database, QStringLiteral("root"), QString()});
        new TFDados;
        AppState().CurrentUserId = QStringLiteral("QJX");
        AppState().CurrentUserIdCopy = QStringLiteral("QJX");
        QElapsedTimer t;
        t.start();
        fill(documents);
        std::printf("filled %d documents in %.1f s\n", documents, t.nsecsElapsed() / 1e9);

        TFBOL_EMP_P form(CompanyBillingTwin::CompanySlips());
        form.setWindowModality(Qt::NonModal);
        form.show();
        // Handles the events queued by showing the form now, so that they don't fall into the
        // timed clicks.
        QApplication::processEvents();
        form.CB_PESQ->setChecked(false);
        form.CB_PER->setChecked(false);
        form.CB_COB->setCurrentIndex(2);
        form.CB_FIELD->setCurrentIndex(2); // "Empresas"
        form.CB_FIELDChange();
        form.EditPESQ->setText(QStringLiteral("MA"));
        form.B_PESQ->click(); // the first search only arms the guard
        form.B_PESQ->click();
        // Read after the click that really searches, so the driver runs the very statement the
        // form built.
        const QString sql = form.LastListStatement();

        const SearchTimes times = TimeSearch(
            sql, runs, [&] { form.B_PESQ->click(); }, [&] { return form.RowCount() - 1; });
        const int found = times.found;
        const double ma = times.alone;
        const double mc = times.clicked;
        std::printf("company slips of \"MA%%\" among %d documents, %d found, median of %d runs:\n", documents, found,
                    runs);
        std::printf("  statement alone through the driver: %8.1f ms\n", ma);
        std::printf("  click to filled grid with sums:     %8.1f ms\n", mc);
        std::printf("  ratio grid/statement:               %8.2f\n", mc / ma);
        form.close();
        // Reached only when nothing threw; after a database error the rows stay until the cleanUp
        // at the start of the next fill.
        cleanUp();
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
