// Speed of the list report: lays out a listing of 20,000 rows (six columns,
// amounts and dates through the shared formatters), writes it to PDF, and
// measures how long the user waits for the first page of the preview.
//
//   QT_QPA_PLATFORM=offscreen bench_report_pages [rows] [pdf path]
#include "bench/list_report_work.h"
#include "common/report/report_output.h"
#include "common/report/report_preview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

using namespace ListReportWork;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;
    const QString pdf = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                 : QDir::temp().filePath(QStringLiteral("bench_report_pages.pdf"));
    const ListReport report = makeReport();
    QTextStream out(stdout);

    // What the user waits for between "Imprimir" and the first page on screen.
    QElapsedTimer clock;
    clock.start();
    SyntheticRows previewRows(rows);
    ReportDocument laidOut = report.MOD_01(previewRows);
    const qint64 layoutMs = clock.elapsed();
    ReportPreview preview(std::move(laidOut));
    preview.setZoom(1.0);
    const QImage first = preview.currentPageImage();
    const qint64 firstPageMs = clock.elapsed();
    const ReportDocument &doc = preview.document();

    clock.restart();
    const bool written = WritePdf(doc, pdf);
    const qint64 pdfMs = clock.elapsed();

    const int pages = doc.pageCount();
    out << "rows: " << rows << "  pages: " << pages << "\n";
    out << "layout: " << layoutMs << " ms (" << QString::number(pages * 1000.0 / std::max<qint64>(1, layoutMs), 'f', 0)
        << " pages/s)\n";
    out << "time to first preview page: " << firstPageMs << " ms (page image " << first.width() << "x"
        << first.height() << ")\n";
    out << "PDF written: " << (written ? "yes" : "NO") << ", " << pdfMs << " ms ("
        << QString::number(pages * 1000.0 / std::max<qint64>(1, pdfMs), 'f', 0) << " pages/s), "
        << QFileInfo(pdf).size() / 1024 << " KiB -> " << QDir::toNativeSeparators(pdf) << "\n";
    out << "layout + PDF: " << QString::number(pages * 1000.0 / std::max<qint64>(1, layoutMs + pdfMs), 'f', 0)
        << " pages/s\n";
    return written ? 0 : 1;
}
