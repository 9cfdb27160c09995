// Where reports go: PDF files (and the message when one cannot be written),
// printing a page range, the preview window, and a chart on a page.
#include "common/report/band_report.h"
#include "common/report/report_output.h"
#include "common/report/report_preview.h"

#include "support/gui_helpers.h"
#include "support/scripted_messages.h"

#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtTest>

namespace {

ReportDocument numberedPages(int lines)
{
    BandReport r(PageSetup{}, QStringLiteral("Relatório de Teste"));
    Band header(10);
    header.pageNumber(QRectF(0, 0, 100, 5), QStringLiteral("Página %1 de %2"));
    r.setPageHeader(header);
    for (int i = 1; i <= lines; ++i) {
        Band line(5);
        line.text(QRectF(0, 0, 100, 5), QStringLiteral("LINHA %1").arg(i));
        r.detail(line);
    }
    return r.finish();
}

int pdfPages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(file.readAll());
    return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"))));
}

}

class tst_ReportOutput : public QObject {
    Q_OBJECT
private slots:
    void pdfHasEveryPage();
    void unwritablePdfPathIsReported_data();
    void unwritablePdfPathIsReported();
    void printingAPageRange();
    void previewPagesThroughAndZooms();
    void previewIsModalAndMaximised();
    void chartInAFrame();
};

void tst_ReportOutput::pdfHasEveryPage()
{
    QTemporaryDir dir;
    const ReportDocument doc = numberedPages(150); // 53 lines a page
    QCOMPARE(doc.pageCount(), 3);
    ScriptedMessages messages;
    const QString path = dir.filePath(QStringLiteral("relatório.pdf"));
    QVERIFY(WritePdf(doc, path));
    QVERIFY(messages.shown().isEmpty());
    QVERIFY(QFileInfo(path).size() > 1000);
    QCOMPARE(pdfPages(path), 3);
}

void tst_ReportOutput::unwritablePdfPathIsReported_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("folder that does not exist") << "nao/existe/relatorio.pdf";
    QTest::newRow("a folder, not a file") << ".";
}

void tst_ReportOutput::unwritablePdfPathIsReported()
{
    QFETCH(QString, relative);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(relative);
    ScriptedMessages messages;
    QVERIFY(!WritePdf(numberedPages(3), path));
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.shown()[0].icon, MessageIcon::Error);
    QVERIFY2(messages.lastText().startsWith(QStringLiteral("Não foi possível gravar o arquivo PDF \"%1\".")
                                                .arg(QDir::toNativeSeparators(path))),
             qPrintable(messages.lastText()));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void tst_ReportOutput::printingAPageRange()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("impresso.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    QVERIFY(PrintDocument(numberedPages(250), printer));
    QCOMPARE(pdfPages(path), 2);
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A4);
}

void tst_ReportOutput::previewPagesThroughAndZooms()
{
    ReportPreview preview(numberedPages(150));
    QCOMPARE(preview.currentPage(), 1);
    QVERIFY(!preview.currentPageImage().isNull());

    preview.nextPage();
    QCOMPARE(preview.currentPage(), 2);
    preview.lastPage();
    QCOMPARE(preview.currentPage(), 3);
    preview.nextPage();
    QCOMPARE(preview.currentPage(), 3);
    preview.previousPage();
    preview.firstPage();
    QCOMPARE(preview.currentPage(), 1);

    preview.setZoom(1.0);
    const int realWidth = preview.currentPageImage().width();
    preview.zoomIn();
    QVERIFY(preview.zoom() > 1.0);
    QVERIFY(preview.currentPageImage().width() > realWidth);
    preview.setZoom(0.5);
    QVERIFY(qAbs(preview.currentPageImage().width() - realWidth / 2) <= 1);

    // The page shown is the page of the document: its number is on it.
    preview.showPage(2);
    const ReportDocument &doc = preview.document();
    QCOMPARE(doc.textsOnPage(preview.currentPage()).first().text, QStringLiteral("Página 2 de 3"));
}

void tst_ReportOutput::previewIsModalAndMaximised()
{
    bool seen = false;
    WhenModalShown([&](QWidget *modal) {
        auto *preview = qobject_cast<ReportPreview *>(modal);
        QVERIFY(preview);
        seen = true;
        QVERIFY(preview->isModal());
        QVERIFY(preview->windowState() & Qt::WindowMaximized);
        QCOMPARE(preview->windowTitle(), QStringLiteral("Relatório de Teste"));
        QCOMPARE(preview->currentPage(), 1);
        preview->accept();
    });
    ReportPreview::Exec(numberedPages(10));
    QVERIFY(seen);
}

void tst_ReportOutput::chartInAFrame()
{
    auto chart = std::make_shared<QChart>();
    auto *set = new QBarSet(QStringLiteral("À Receber"));
    set->setColor(Qt::red);
    *set << 10 << 20 << 30;
    auto *series = new QBarSeries;
    series->append(set);
    chart->addSeries(series);
    chart->createDefaultAxes();
    chart->legend()->hide();

    PageSetup landscape;
    landscape.orientation = QPageLayout::Landscape;
    BandReport r(landscape, QStringLiteral("Gráfico"));
    Band summary(92);
    summary.chart(QRectF(0, 0, 275, 91), chart);
    r.summary(summary);
    const ReportDocument doc = r.finish();
    QCOMPARE(doc.setup().paperSize(), QSizeF(297, 210));

    const double k = 3;
    const QImage page = doc.renderPage(0, k);
    int red = 0;
    for (int y = int(10 * k); y < int(101 * k); y += 3)
        for (int x = int(10 * k); x < int(285 * k); x += 3) {
            const QColor c = page.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    QVERIFY2(red > 500, qPrintable(QString::number(red)));
    // Nothing outside the frame.
    for (int x = 0; x < page.width(); x += 7)
        QCOMPARE(page.pixelColor(x, int(105 * k)), QColor(Qt::white));

    // The chart still belongs to the report after painting, and paints again.
    QVERIFY(!chart->scene());
    QTemporaryDir dir;
    QVERIFY(WritePdf(doc, dir.filePath(QStringLiteral("grafico.pdf"))));
}

QTEST_MAIN(tst_ReportOutput)
#include "tst_report_output.moc"
