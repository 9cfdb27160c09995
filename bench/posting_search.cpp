// Time of a search on the debit postings form from the click to the filled
// list with its totals and chart, beside the same statement run alone through
// the driver, and the peak memory of each.
//
//   bench_posting_search [--stale-statistics] DATABASE [ROWS] [RUNS] [TEXT] [WAY]
//
// DATABASE is an ORBEX database on the server named by MYSQL_TCP_PORT
// (127.0.0.1, user root). The program empties LAN and its registers and
// fills ROWS debit postings (default 200000, at most 999999) over 1000
// counterparties, about half of whose names begin with "MA"; then it searches
// the counterparties' names beginning with TEXT (default "MA"; "-" for every
// posting) RUNS times (default 7) both ways and prints the medians and their
// ratio. The rows stay: ROWS 0 searches the rows a previous run left.
// WAY "both" (default) times both ways; "form" only the click to the painted
// list and "alone" only the statement, so the peak memory printed (the
// process's resident high-water mark) is that way's own. Beside the
// statement's whole time the time to its first row is printed: the list must
// show its first rows no later.
//
// After the fill the server is told to gather the tables' statistics, as it
// does by itself some seconds later. --stale-statistics leaves that out and
// holds off the server's own gathering until the bench ends: the list is read
// with the statistics of the emptied tables, as a run right after a bulk fill
// or an import is. Both ways should time alike.
//
// Once the list is shown (WAY "both" or "form"), the bench goes on through the
// form: the move to rows spread over the list, each in a page not yet read
// (the median and the slowest), "Imprimir" to the laid-out preview (the
// median of RUNS prints, its pages and the peak memory after it). Then a
// save's re-read: what the form does once a settlement made from the list
// has committed (the list kept as searched, its kept rows read again, the
// set's count and sums read again off the clerk's path for a long list): the
// time until the clerk has the form back, the time until the totals are shown
// again, and the same re-read with the sums read on the clerk's path as a
// list of up to 10,000 rows reads them. "Imprimir" is timed again right after
// a save, while the sums are still being read (RUNS times, each after a save
// of its own). With WAY "both" each time is also given as a ratio against the
// statement alone. "Baixar Lote" over a long list is timed through its form
// by bench_settlement_batch.
#include "app/data_module.h"
#include "bench/search_timing.h"
#include "common/app_state.h"
#include "common/db.h"
#include "common/report/report_document.h"
#include "common/report/report_preview.h"
#include "common/sql.h"
#include "finance/posting_form.h"
#include "ledger/settlement_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

const char *const kListTables[] = {"LAN", "CADGER"};

// The server's own gathering of statistics on the list's tables: held off
// (`on` false) or back to the server's default.
void autoStatistics(bool on)
{
    for (const char *t : kListTables)
        RunSql(QStringLiteral("Alter Table ") + QLatin1String(t) + QStringLiteral(" STATS_AUTO_RECALC=")
               + (on ? QStringLiteral("DEFAULT") : QStringLiteral("0")));
}

QString listTables()
{
    QStringList names;
    for (const char *t : kListTables)
        names << QLatin1String(t);
    return names.join(QStringLiteral(", "));
}

void fill(int rows, bool staleStatistics)
{
    for (const char *t : {"LAN_BX", "LAN", "CADGER", "PMV", "PLC", "TIP_DOC", "TIP_COB"})
        RunSql(QStringLiteral("Delete From ") + QString::fromLatin1(t));
    if (staleStatistics) {
        // The statistics of the empty tables, kept through the fill.
        autoStatistics(false);
        RunSql(QStringLiteral("Analyze Table ") + listTables());
    }
    RunSql(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('001', 'SEDE')"));
    RunSql(QStringLiteral("Insert Into PLC (ID_PLC, DES) Values ('00001', 'ALUGUEL'), ('00002', 'LUZ')"));
    RunSql(QStringLiteral("Insert Into TIP_DOC (ID_TIP_DOC, DES) Values ('001', 'NOTA FISCAL')"));
    RunSql(QStringLiteral("Insert Into TIP_COB (ID_TIP_COB, DES) Values ('001', 'CARTEIRA')"));
    static const char *const first[] = {"MARIA", "MARCOS", "MARTA", "MATEUS", "MANUEL", "MARINA", "MAURO", "MAGALI",
                                        "ANA", "JOSE", "PEDRO", "LUCIA", "CARLOS", "BEATRIZ", "RITA", "TIAGO"};
    static const char *const last[] = {"SILVA", "SOUZA", "OLIVEIRA", "SANTOS", "PEREIRA", "COSTA", "ALMEIDA", "LIMA"};
    quint32 seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    QString people = QStringLiteral("Insert Into CADGER (ID_CADGER, NOM) Values ");
    for (int i = 1; i <= 1000; ++i) {
        const quint32 r = next();
        people += QStringLiteral("%1('%2', '%3 %4 %5')")
                      .arg(i == 1 ? QString() : QStringLiteral(", "))
                      .arg(i, 6, 10, QLatin1Char('0'))
                      .arg(QLatin1String(first[(r >> 8) % 16]), QLatin1String(last[(r >> 12) % 8]))
                      .arg(i);
    }
    RunSql(people);
    MainDb().transaction();
    for (int start = 0; start < rows; start += 1000) {
        QString sql = QStringLiteral("Insert Into LAN Values ");
        for (int i = start; i < std::min(rows, start + 1000); ++i) {
            const quint32 r = next();
            const int cents = int((r >> 4) % 1000000);
            const int settled = (r & 3) ? 0 : cents / 2;
            sql += QStringLiteral("%1('%2', 'D', '001', '%3', '0000%4', '001', 'NF %5', '2024-01-01', '2024-%6-%7', "
                                  "'HISTORICO %5', 'Sim', '%8', '0', '0', '0', '0', '%9', '%10', '', '', '001', '', "
                                  "'', '')")
                       .arg(i == start ? QString() : QStringLiteral(", "))
                       .arg(i + 1, 6, 10, QLatin1Char('0'))
                       .arg(1 + int(r >> 16) % 1000, 6, 10, QLatin1Char('0'))
                       .arg(1 + (r >> 1) % 2)
                       .arg(i)
                       .arg(1 + (r >> 20) % 12, 2, 10, QLatin1Char('0'))
                       .arg(1 + (r >> 24) % 28, 2, 10, QLatin1Char('0'))
                       .arg(Amount::fromCents(cents).toSql(), Amount::fromCents(cents - settled).toSql(),
                            Amount::fromCents(settled).toSql());
        }
        RunSql(sql);
    }
    MainDb().commit();
    // A register in use has its statistics; the server gathers them on its
    // own some seconds after a fill.
    if (!staleStatistics)
        RunSql(QStringLiteral("Analyze Table ") + listTables());
}

// The rows the server's statistics give the postings table.
qint64 rowsInStatistics()
{
    QSqlQuery q = RunSql(QStringLiteral("Select TABLE_ROWS From information_schema.TABLES Where TABLE_SCHEMA = "
                                        "Database() And TABLE_NAME = 'LAN'"));
    return q.next() ? q.value(0).toLongLong() : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    bool staleStatistics = false;
    if (argc > 1 && qstrcmp(argv[1], "--stale-statistics") == 0) {
        staleStatistics = true;
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: bench_posting_search [--stale-statistics] DATABASE [ROWS] [RUNS] [TEXT] [WAY]\n");
        return 2;
    }
    const QString database = QString::fromLocal8Bit(argv[1]);
    const int rows = argc > 2 ? (atoi(argv[2]) == 0 ? 0 : std::clamp(atoi(argv[2]), 1000, 999999)) : 200000;
    const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 7;
    const QString text = argc > 4 ? (qstrcmp(argv[4], "-") == 0 ? QString() : QString::fromLocal8Bit(argv[4]))
                                  : QStringLiteral("MA");
    const QString way = argc > 5 ? QString::fromLatin1(argv[5]) : QStringLiteral("both");
    try {
        OpenConnection(kMainConnection, {QStringLiteral("127.0.0.1"), database, QStringLiteral("root"), QString()});
        new TFDados;
        AppState().CurrentUserId = QStringLiteral("QJX");
        QElapsedTimer t;
        t.start();
        if (rows > 0) {
            fill(rows, staleStatistics);
            std::printf("filled %d postings in %.1f s\n", rows, t.nsecsElapsed() / 1e9);
        }
        std::printf("statistics %s: %lld postings\n",
                    rows == 0 ? "as they stand" : (staleStatistics ? "left as before the fill" : "gathered"),
                    qlonglong(rowsInStatistics()));

        TFLAN form(PostingFormTexts::Debit());
        form.setWindowModality(Qt::NonModal);
        form.show();
        QApplication::processEvents();
        form.CB_PER->setChecked(false);
        form.CB_LAN->setCurrentIndex(2); // "Todos"
        form.CB_PESQ->setChecked(false);
        form.CB_FIELD->setCurrentIndex(2); // "Cadastro Geral"
        form.CB_FIELDChange();
        form.EditPESQ->setText(text);
        form.B_PESQ->click(); // the first press arms the search
        const QString sql = form.ListQuery();

        const auto click = [&] { form.B_PESQ->click(); };
        const auto shown = [&] { return form.RowCount() - 1; };
        const SearchTimes times = way == QLatin1String("form")    ? TimeSearchOnly(runs, click, shown)
                                  : way == QLatin1String("alone") ? TimeStatementOnly(sql, runs)
                                                                  : TimeSearch(sql, runs, click, shown);
        const int found = times.found;
        const double ma = times.alone;
        const double mc = times.clicked;
        // A time as a ratio against the statement alone, when it was timed.
        const auto ratioText = [&](double ms) {
            return way == QLatin1String("both") && ma > 0 ? QStringLiteral(" (ratio %1)").arg(ms / ma, 0, 'f', 3)
                                                          : QString();
        };
        std::printf("postings of counterparties \"%s%%\", %d found, median of %d runs:\n", qPrintable(text), found,
                    runs);
        if (way != QLatin1String("form")) {
            std::printf("  statement alone through the driver:    %8.1f ms\n", ma);
            std::printf("  the statement's first row:             %8.1f ms\n", times.aloneFirstRow);
        }
        if (way != QLatin1String("alone"))
            std::printf("  click to list with totals and chart:   %8.1f ms\n", mc);
        if (way == QLatin1String("both"))
            std::printf("  ratio:                                 %8.2f\n", mc / ma);
        std::printf("  peak memory of the process:            %8.1f MB\n", PeakMemoryMb());
        std::printf("  A Pagar %s, Pagamentos %s\n", qPrintable(form.LabelPAG->text()),
                    qPrintable(form.LabelPAG_L->text()));
        if (way != QLatin1String("alone") && found > 1) {
            // Rows spread over the list, each in a page the grid has not read.
            QList<double> moves;
            double slowest = 0;
            const int steps = 15;
            for (int i = 0; i <= steps; ++i) {
                const int row = i == steps ? found : std::max(1, int(qint64(found) * (2 * i + 1) / (2 * steps)));
                QElapsedTimer m;
                m.start();
                form.SetRow(row);
                form.G_LISTA->scrollTo(form.G_LISTA->currentIndex());
                QApplication::processEvents();
                form.Cell(1, row);
                const double ms = m.nsecsElapsed() / 1e6;
                moves << ms;
                slowest = std::max(slowest, ms);
            }
            std::printf("  move to a row in an unread page:       %8.1f ms (slowest %.1f ms, last row included)\n",
                        MedianOf(moves), slowest);
            form.SetRow(1);

            // "Imprimir" to the laid-out preview: its time and pages.
            int pages = 0;
            const auto print = [&] {
                ReportPreview::SetInterceptor([&](const ReportDocument &doc) { pages = doc.pageCount(); });
                QElapsedTimer p;
                p.start();
                form.B_IMPRIMIR->click();
                ReportPreview::SetInterceptor({});
                return p.nsecsElapsed() / 1e6;
            };
            QList<double> prints;
            for (int i = 0; i < runs; ++i)
                prints << print();
            const double printMs = MedianOf(prints);
            std::printf("  \"Imprimir\" to the laid-out preview:    %8.1f ms (%d pages)%s\n", printMs, pages,
                        qPrintable(ratioText(printMs)));
            std::printf("  peak memory of the process after it:   %8.1f MB\n", PeakMemoryMb());

            // A save's re-read: a posting of the list changed as a
            // settlement changes it (its first step having kept the list as
            // searched), then, timed, what the settlement page has the form
            // do once the settlement has committed: the list kept as
            // searched, its rows shown and its totals read again, not a new
            // search.
            MaintenanceListModel *model = form.ListModel();
            const QString changed = model->SetKeys().value(found / 2);
            SettlementHost &host = form;
            const auto settle = [&] {
                RunSql(QStringLiteral("Update LAN Set VLR_BX = VLR_BX + 1, SLD = SLD - 1 Where ID_LAN = ")
                       + SqlQuote(changed));
                host.ArmFirstSearch();
            };
            const auto relist = [&] {
                QElapsedTimer s;
                s.start();
                host.RelistAfterSettlement();
                return s.nsecsElapsed() / 1e6;
            };
            const auto save = [&] {
                settle();
                relist();
            };
            QList<double> back;
            QList<double> totals;
            for (int i = 0; i < runs; ++i) {
                settle();
                QElapsedTimer s;
                s.start();
                host.RelistAfterSettlement();
                back << s.nsecsElapsed() / 1e6;
                // Asleep until the pass's end is told: the bench takes no
                // processor from the pass.
                while (model->SumsPending())
                    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
                totals << s.nsecsElapsed() / 1e6;
            }
            std::printf("  a save's re-read, form back:           %8.1f ms%s\n", MedianOf(back),
                        qPrintable(ratioText(MedianOf(back))));
            std::printf("  ... its totals shown again:            %8.1f ms%s\n", MedianOf(totals),
                        qPrintable(ratioText(MedianOf(totals))));
            std::printf("  A Pagar %s after the saves\n", qPrintable(form.LabelPAG->text()));
            const qsizetype offPathFrom = model->SumsOffPathFrom();
            model->SetSumsOffPathFrom(std::numeric_limits<qsizetype>::max());
            QList<double> onPath;
            for (int i = 0; i < runs; ++i) {
                settle();
                onPath << relist();
            }
            model->SetSumsOffPathFrom(offPathFrom);
            std::printf("  the same, sums on the clerk's path:    %8.1f ms%s\n", MedianOf(onPath),
                        qPrintable(ratioText(MedianOf(onPath))));

            QList<double> printsAfterSave;
            for (int i = 0; i < runs; ++i) {
                save();
                printsAfterSave << print();
            }
            const double printAfterSaveMs = MedianOf(printsAfterSave);
            std::printf("  \"Imprimir\" right after a save:         %8.1f ms (%d pages)%s\n", printAfterSaveMs, pages,
                        qPrintable(ratioText(printAfterSaveMs)));
        }
        form.close();
        if (staleStatistics && rows > 0) {
            autoStatistics(true);
            RunSql(QStringLiteral("Analyze Table ") + listTables());
        }
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
