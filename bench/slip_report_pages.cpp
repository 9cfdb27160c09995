// Speed of the member billing layouts: lays out and writes to PDF the same
// rows as slips (`RBOL`, one page each), carnet pieces (`RBOL_CARNE`, three
// to a page) and the billing list (`MOD_02`), and measures the time to the
// first preview page of each. A slip page should cost no more than three
// list pages.
//
//   QT_QPA_PLATFORM=offscreen bench_slip_report_pages [rows] [folder]
//   QT_QPA_PLATFORM=offscreen bench_slip_report_pages --samples [folder]
//     (writes every layout of a few slips as PDF, to look at)
#include "bench/slip_rows.h"
#include "billing/slip_report.h"
#include "common/amount.h"
#include "common/report/report_output.h"
#include "common/report/report_preview.h"
#include "common/slip_codes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

// The base that both modes share: `Samples` adds the label logo, the sender lines and the receipt
// texts on top, while the timed run uses it as it is.
TFBOL_ASS_I Holder()
{
    TFBOL_ASS_I form;
    form.BankLogoLoader = &BankLogoOfType;
    form.SUB_TITULO = QStringLiteral("Cobrança Em Aberto de 01/04/2026 até 30/04/2026");
    form.RODAPE = QStringLiteral("Sindicato dos Trabalhadores - Rua Exemplo, 100");
    form.EditLOGO = SlipLogo(QColor(30, 60, 120));
    form.EditLOGOStretch = true;
    // The totals are fixed texts and do not follow the number of rows laid out: a run of 10 rows
    // carries the same 465000.00.
    form.SetTotals({QStringLiteral("465000.00"), QStringLiteral("0.00"), QStringLiteral("465000.00")});
    return form;
}

// Returns the process's exit code: 0 when each PDF was written, 1 when at least one failed.
int Samples(const QString &folder)
{
    QDir().mkpath(folder);
    TFBOL_ASS_I form = Holder();
    form.EditLOGO_ETQ = SlipLogo(QColor(30, 60, 120));
    form.EditLOGO_ETQStretch = true;
    form.SenderLines = {QStringLiteral("SINDICATO DOS TRABALHADORES"), QStringLiteral("NAS INDÚSTRIAS DE CAMPINAS"),
                        QStringLiteral("RUA EXEMPLO, 100 - CENTRO - CAMPINAS / SP"),
                        QStringLiteral("FONE (19) 3232-0000"), QStringLiteral("sindicato@exemplo.org.br")};
    form.Receipt.creditor = QStringLiteral("SINDICATO DOS TRABALHADORES - SEDE");
    form.Receipt.documentLine = QStringLiteral("CNPJ: 12.345.678/0001-95");
    form.Receipt.title = QStringLiteral("R E C E B I M E N T O     Nº     000001");
    form.Receipt.payer = QStringLiteral("MARIA APARECIDA DA SILVA SANTOS");
    form.Receipt.amount = QStringLiteral("150,00 (cento e cinquenta reais)");
    form.Receipt.placeAndDate = QStringLiteral("Campinas, 10 de abril de 2026");
    bool ok = true;
    auto write = [&](const char *name, const ReportDocument &doc) {
        // `WritePdf` stands left of `&& ok` so that it still runs after a failure; the other way
        // round, the first failed file would keep the later ones from being written.
        ok = WritePdf(doc, QDir(folder).filePath(QString::fromLatin1(name) + ".pdf")) && ok;
    };
    // A source of its own for each layout. Four carnet rows at three to a page give one full page
    // and one with a single piece.
    SlipRows a(3), b(4), c(2), d(31), e(5), f(5), g(1);
    write("RBOL", form.RBOL(a));
    write("RBOL_CARNE", form.RBOL_CARNE(b));
    write("RBOL_ETQ", form.RBOL_ETQ(c));
    write("MOD_05", form.MOD_05(d));
    write("MOD_01", form.MOD_01(e));
    write("MOD_02", form.MOD_02(f));
    write("MOD_03", form.MOD_03(g));
    return ok ? 0 : 1;
}

// `firstPageMs` runs from the same start as `layoutMs` and so contains it; `pdfMs` is counted
// apart. Only `layoutMs + pdfMs` makes a total.
struct Figures {
    int pages = 0;
    qint64 firstPageMs = 0;
    qint64 layoutMs = 0;
    qint64 pdfMs = 0;
};

template <class Layout>
Figures Measure(int rows, const QString &pdf, Layout layout)
{
    Figures f;
    QElapsedTimer clock;
    clock.start();
    // Built with the clock already running, so making the rows counts as layout time.
    SlipRows source(rows);
    ReportDocument doc = layout(source);
    f.layoutMs = clock.elapsed();
    // The document moves into the preview here; from now on it is reached through
    // `preview.document()`.
    ReportPreview preview(std::move(doc));
    preview.setZoom(1.0);
    (void)preview.currentPageImage();
    f.firstPageMs = clock.elapsed();
    // Restarted so that the PDF time leaves out the layout and the preview image.
    clock.restart();
    WritePdf(preview.document(), pdf);
    f.pdfMs = clock.elapsed();
    f.pages = preview.document().pageCount();
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString first = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (first == QLatin1String("--samples"))
        return Samples(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::temp().filePath("slip_samples"));
    const int rows = first.isEmpty() ? 3000 : first.toInt();
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    QTextStream out(stdout);

    // One form per layout, so nothing a layout leaves in its form reaches the next measurement.
    TFBOL_ASS_I slips = Holder(), carnet = Holder(), list = Holder();
    const Figures s = Measure(rows, QDir(folder).filePath("bench_RBOL.pdf"), [&](RowSource &r) { return slips.RBOL(r); });
    const Figures c = Measure(rows, QDir(folder).filePath("bench_RBOL_CARNE.pdf"),
                              [&](RowSource &r) { return carnet.RBOL_CARNE(r); });
    const Figures l = Measure(rows, QDir(folder).filePath("bench_MOD_02.pdf"), [&](RowSource &r) { return list.MOD_02(r); });

    // Prints a layout's figures and returns its milliseconds per page, so the order of the calls
    // below is the order of the output.
    auto line = [&](const char *name, const Figures &f) {
        // At least 1 ms, as the rate divides by it. With 1000 pages, 400 ms of layout and 600 ms
        // of PDF, the total is 1000 ms: 1000 pages/s, and 1.0 returned.
        const qint64 total = std::max<qint64>(1, f.layoutMs + f.pdfMs);
        out << name << ": " << f.pages << " pages, layout " << f.layoutMs << " ms, PDF " << f.pdfMs << " ms, "
            << QString::number(f.pages * 1000.0 / total, 'f', 0) << " pages/s, first preview page after "
            << f.firstPageMs << " ms\n";
        return double(total) / std::max(1, f.pages);
    };
    out << "rows: " << rows << "\n";
    const double slipPage = line("RBOL", s);
    const double carnetPage = line("RBOL_CARNE", c);
    const double listPage = line("MOD_02", l);
    // Ratios per page, not per row: a carnet page carries up to three pieces. A slip page of 1.5
    // ms beside a list page of 0.5 ms prints 3.00, the most it should cost.
    out << "slip page / list page: " << QString::number(slipPage / listPage, 'f', 2)
        << "   carnet page / list page: " << QString::number(carnetPage / listPage, 'f', 2) << "\n";
    // The ratios are only printed; a high one does not change the exit code.
    return 0;
}
