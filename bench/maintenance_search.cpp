// Time of a maintenance-form search from the click to the filled list, beside
// the same query run alone through the driver.
//
//   bench_maintenance_search DATABASE [ROWS] [RUNS]
//
// DATABASE is an ORBEX database on the server named by MYSQL_TCP_PORT
// (127.0.0.1, user root). The program fills a register table of its own
// (BENCH_REG, ROWS rows, default 200000; dropped at the end) where about half
// the names begin with "MA", then searches that prefix RUNS times (default 7)
// both ways and prints the medians and their ratio.
#include "app/data_module.h"
#include "bench/search_timing.h"
#include "app/maintenance_form.h"
#include "common/app_state.h"
#include "common/db.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>

namespace {

RegisterDescription describe()
{
    RegisterDescription d;
    d.formName = QStringLiteral("FBENCH_P");
    d.formKey = QStringLiteral("FBENCH");
    d.caption = QStringLiteral("Manutenção de Teste de Velocidade");
    d.table = QStringLiteral("BENCH_REG");
    d.keyColumn = QStringLiteral("ID_BENCH");
    d.keyWidth = 6;
    d.gridColumns = {
        {QStringLiteral("Código"), 60, QStringLiteral("ID_BENCH")},
        {QStringLiteral("Nome"), 300, QStringLiteral("NOM")},
        {QStringLiteral("Estado"), 50, QStringLiteral("EST")},
        {QStringLiteral("Valor"), 90, QStringLiteral("VLR"), FieldFormat::moneyPlain()},
        {QStringLiteral("Data"), 80, QStringLiteral("DAT"), FieldFormat::date()},
    };
    // The order matters: main() picks the name search by its index, 1.
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_BENCH"), QStringLiteral("999999;0;_")},
        {QStringLiteral("Nome"), QStringLiteral("NOM"), QString(), 50},
    };
    d.plainSelect = QStringLiteral("Select * From BENCH_REG");
    // The parenthesis stays open for the search condition, and whatever appends that condition has
    // to close it.
    d.filteredOpening = QStringLiteral("Select * From BENCH_REG Where (");
    return d;
}

// Rebuilds the table from nothing, so rows left by an interrupted run do not matter. The drop and
// create come before the transaction because MySQL commits implicitly at such statements.
void fill(int rows)
{
    RunSql(QStringLiteral("Drop Table If Exists BENCH_REG"));
    RunSql(QStringLiteral("Create Table BENCH_REG (ID_BENCH CHAR(6) NOT NULL, NOM VARCHAR(60) NOT NULL, EST CHAR(2) "
                          "NOT NULL, VLR DECIMAL(14,2) NOT NULL, DAT DATE NULL, PRIMARY KEY (ID_BENCH), KEY (NOM)) "
                          "ENGINE=InnoDB"));
    // Eight of these sixteen names begin with "MA", which is what makes the searched prefix match
    // about half the rows; changing the list changes the size of the result being timed.
    static const char *const first[] = {"MARIA", "MARCOS", "MARTA", "MATEUS", "MANUEL", "MARINA", "MAURO", "MAGALI",
                                        "ANA", "JOSE", "PEDRO", "LUCIA", "CARLOS", "BEATRIZ", "RITA", "TIAGO"};
    static const char *const last[] = {"SILVA", "SOUZA", "OLIVEIRA", "SANTOS", "PEREIRA", "COSTA", "ALMEIDA", "LIMA"};
    static const char *const states[] = {"MG", "SP", "RJ", "BA", "PR"};
    // The fixed seed gives the same rows on every run, so timings can be compared. The arithmetic
    // wraps at 32 bits by design of the unsigned type.
    quint32 seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    MainDb().transaction();
    // One statement carries up to 1000 rows: 2500 rows go in as 1000, 1000 and 500.
    for (int start = 0; start < rows; start += 1000) {
        QString sql = QStringLiteral("Insert Into BENCH_REG Values ");
        for (int i = start; i < std::min(rows, start + 1000); ++i) {
            const quint32 r = next();
            // Each arg() fills the lowest-numbered places still open, so the calls must keep the
            // column order. Days stop at 28 to be valid in every month. The first draw is
            // 3554416254, which gives '000001', 'MAURO SOUZA 0', 'SP', 51015.54, '2010-06-16'.
            sql += QStringLiteral("%1('%2', '%3 %4 %5', '%6', %7.%8, '2010-%9-%10')")
                       .arg(i == start ? QString() : QStringLiteral(", "))
                       .arg(i + 1, 6, 10, QLatin1Char('0'))
                       .arg(QLatin1String(first[(r >> 8) % 16]), QLatin1String(last[(r >> 12) % 8]))
                       .arg(i)
                       .arg(QLatin1String(states[(r >> 16) % 5]))
                       .arg((r >> 4) % 100000)
                       .arg(r % 100, 2, 10, QLatin1Char('0'))
                       .arg(1 + (r >> 20) % 12, 2, 10, QLatin1Char('0'))
                       .arg(1 + (r >> 24) % 28, 2, 10, QLatin1Char('0'));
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
        std::fprintf(stderr, "usage: bench_maintenance_search DATABASE [ROWS] [RUNS]\n");
        return 2;
    }
    const QString database = QString::fromLocal8Bit(argv[1]);
    // atoi gives 0 for text that is not a number, so such an argument ends up at the minimum of
    // 1000 rows, not at the default; the run count below likewise falls to 1.
    const int rows = argc > 2 ? std::max(1000, atoi(argv[2])) : 200000;
    const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 7;
    try {
        OpenConnection(kMainConnection, {QStringLiteral("127.0.0.1"), database, QStringLiteral("root"), QString()});
        new TFDados;
        AppState().CurrentUserId = QStringLiteral("QJX");
        QElapsedTimer t;
        t.start();
        fill(rows);
        std::printf("filled %d rows in %.1f s\n", rows, t.nsecsElapsed() / 1e9);

        MaintenanceForm form(describe());
        form.setWindowModality(Qt::NonModal);
        form.show();
        // Handles the events pending from showing the window now, so that they do not fall into
        // the first timed click.
        QApplication::processEvents();
        form.CB_PESQ->setChecked(false);
        form.CB_FIELD->setCurrentIndex(1);
        form.CB_FIELDChange();
        form.EditPESQ->setText(QStringLiteral("MA"));
        // Taken only after the field and the text are set, so that the statement timed alone
        // belongs to the same search as the click.
        const QString sql = form.ListQuery();

        // The last function reports the rows found: the grid's row count less one, as one grid row
        // is not a record.
        const SearchTimes times = TimeSearch(
            sql, runs, [&] { form.B_PESQ->click(); }, [&] { return form.RowCount() - 1; });
        const int found = times.found;
        const double ma = times.alone;
        const double mc = times.clicked;
        std::printf("search \"MA%%\" on %d rows, %d found, median of %d runs:\n", rows, found, runs);
        std::printf("  query alone through the driver: %8.1f ms\n", ma);
        std::printf("  click to filled grid:           %8.1f ms\n", mc);
        // Above 1 is what the form adds to the query: 50 ms against 40 ms prints 1.25.
        std::printf("  ratio grid/query:               %8.2f\n", mc / ma);
        form.close();
        // Reached only when nothing threw; after a DbError the table stays until the next run's
        // fill() drops it.
        RunSql(QStringLiteral("Drop Table If Exists BENCH_REG"));
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
