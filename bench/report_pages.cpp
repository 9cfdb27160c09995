// Speed of the list report: lays out a listing of 20,000 rows (six columns,
// amounts and dates through the shared formatters), writes it to PDF, and
// measures how long the user waits for the first page of the preview. Last
// it prints a digest of every item of every page as read back (texts,
// places, styles, lines): a change to the layout's speed must leave it as it
// was. The clock is fixed, so the footers' stamp does not change it.
//
//   QT_QPA_PLATFORM=offscreen bench_report_pages [rows] [pdf path]
#include "bench/list_report_work.h"
#include "common/clock.h"
#include "common/report/report_output.h"
#include "common/report/report_preview.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

using namespace ListReportWork;

namespace {

void addRect(QDataStream &out, const QRectF &r)
{
    out << r.x() << r.y() << r.width() << r.height();
}

// Every page's items as read back, each field of each item.
QByteArray LayoutDigest(const ReportDocument &doc)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int p = 0; p < doc.pageCount(); ++p) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << qint32(p);
        for (const ReportItem &item : doc.page(p).items) {
            out << qint32(item.index());
            if (const auto *t = std::get_if<TextItem>(&item)) {
                addRect(out, t->rect);
                out << t->text << t->style.font.toString() << qint32(t->style.font.hintingPreference())
                    << qint32(t->style.font.styleHint()) << qint32(t->style.alignment) << t->style.color.rgba()
                    << t->style.wordWrap << t->style.whole << qint32(t->field);
            } else if (const auto *l = std::get_if<LineItem>(&item)) {
                out << l->from.x() << l->from.y() << l->to.x() << l->to.y() << l->width << qint32(l->style)
                    << l->color.rgba();
            } else if (const auto *f = std::get_if<FrameItem>(&item)) {
                addRect(out, f->rect);
                out << f->width << f->fill.rgba() << f->color.rgba();
            } else if (const auto *i = std::get_if<ImageItem>(&item)) {
                addRect(out, i->rect);
                out << i->image.size() << qint32(i->image.format()) << i->stretch;
            } else if (const auto *b = std::get_if<BarcodeItem>(&item)) {
                addRect(out, b->rect);
                for (bool w : b->wide)
                    out << w;
                out << b->narrow << b->ratio << b->color.rgba();
            } else if (const auto *c = std::get_if<ChartItem>(&item)) {
                addRect(out, c->rect);
            }
        }
        hash.addData(bytes);
    }
    return hash.result().toHex();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;
    const QString pdf = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                 : QDir::temp().filePath(QStringLiteral("bench_report_pages.pdf"));
    const ListReport report = makeReport();
    QTextStream out(stdout);
    Clock::Fix(QDateTime(QDate(2026, 3, 2), QTime(9, 30, 15)));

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
    out << "layout digest: " << LayoutDigest(doc) << "\n";
    return written ? 0 : 1;
}
