// Speed of the company slips: lays out 3,000 company slips (two bank logos,
// a bar code each) and writes them to PDF, measuring slips per second and
// the time the user waits for the first preview page; beside them, in the
// same process, the list report's pages per second over the listing of the
// report-pages benchmark. Aims: the first page in under 0.3 s whatever the
// count, and a slip rate of at least a third of the list's page rate.
//
//   QT_QPA_PLATFORM=offscreen bench_company_slips [slips] [folder] [list rows]
//   QT_QPA_PLATFORM=offscreen bench_company_slips --samples [folder]
//     (writes each company layout and the guide of a few documents as PDF, to look at)
#include "bench/list_report_work.h"
#include "bench/slip_rows.h"
#include "common/report/report_output.h"
#include "common/report/report_preview.h"
#include "company_billing/company_slip_report.h"
#include "company_billing/grcsu_guide_report.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

int Samples(const QString &folder)
{
    QDir().mkpath(folder);
    TFBOL_EMP_I slips;
    slips.BankLogoLoader = &BankLogoOfType;
    slips.SenderLines = {QStringLiteral("SINDICATO DOS TRABALHADORES"), QStringLiteral("NAS INDÚSTRIAS DE CAMPINAS"),
                         QStringLiteral("RUA EXEMPLO, 100 - CENTRO - CAMPINAS / SP"),
                         QStringLiteral("FONE (19) 3232-0000"), QStringLiteral("sindicato@exemplo.org.br")};
    TFBOL_GRCSU_I guides;
    guides.BankLogoLoader = &BankLogoOfType;
    bool ok = true;
    auto write = [&](const char *name, const ReportDocument &doc) {
        ok = WritePdf(doc, QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".pdf"))) && ok;
    };
    SlipRows a(3), b(4), c(1), d(31), e(5), f(2);
    write("EMP_RBOL", slips.RBOL(a));
    write("EMP_RBOL_CARNE", slips.RBOL_CARNE(b));
    write("EMP_RBOL_ETQ", slips.RBOL_ETQ(c));
    write("EMP_MOD_05", slips.MOD_05(d));
    write("EMP_MOD_02", slips.MOD_02(e));
    write("GRCSU_RBOL", guides.RBOL(f));
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--samples"))
        return Samples(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::temp().filePath(QStringLiteral("company_samples")));
    const int slips = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 3000;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    const int listRows = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 20000;
    QTextStream out(stdout);
    QElapsedTimer clock;

    // Company slips: what the user waits for, then the whole run to PDF.
    TFBOL_EMP_I holder;
    holder.BankLogoLoader = &BankLogoOfType;
    // The preview shows the first slip while the others are laid out, as
    // the holder's PreviewRBOL does.
    const SlipPageFields fields = TFBOL_EMP_I::CompanyFields();
    const PageSetup page = TFBOL_EMP_I::SlipPage();
    {
        // The program the user runs has its fonts loaded long before a print:
        // one slip shown first keeps that start-up out of the figure.
        TFBOL_EMP_I warmUp;
        warmUp.BankLogoLoader = &BankLogoOfType; // no database here
        SlipRows one(1);
        ReportPreview shown(warmUp.RBOL(one));
        shown.setZoom(1.0);
        (void)shown.currentPageImage();
    }
    clock.start();
    SlipRows rows(slips);
    ReportDocument firstPages(page, QStringLiteral("Boleto Bancário"));
    ReportPreview::PageFeeder more = OnePagePerRow(
        rows, [&](const RowSource &row) { return holder.SlipBand(row, fields); },
        QPointF(page.margins.left, page.margins.top));
    more(firstPages);
    ReportPreview preview(std::move(firstPages));
    preview.setPageFeeder(std::move(more));
    preview.setZoom(1.0);
    (void)preview.currentPageImage();
    const qint64 firstPageMs = clock.elapsed();
    preview.completeDocument();
    const qint64 slipLayoutMs = clock.elapsed();
    clock.restart();
    const bool slipPdf = WritePdf(preview.document(), QDir(folder).filePath(QStringLiteral("bench_company_RBOL.pdf")));
    const qint64 slipPdfMs = clock.elapsed();
    const int slipPages = preview.document().pageCount();

    // The list report's work in the same process.
    const ListReport list = ListReportWork::makeReport();
    clock.restart();
    ListReportWork::SyntheticRows listSource(listRows);
    const ReportDocument listDoc = list.MOD_01(listSource);
    const qint64 listLayoutMs = clock.elapsed();
    clock.restart();
    const bool listPdf = WritePdf(listDoc, QDir(folder).filePath(QStringLiteral("bench_company_list.pdf")));
    const qint64 listPdfMs = clock.elapsed();

    const double slipRate = slipPages * 1000.0 / std::max<qint64>(1, slipLayoutMs + slipPdfMs);
    const double listRate = listDoc.pageCount() * 1000.0 / std::max<qint64>(1, listLayoutMs + listPdfMs);
    out << "company slips: " << slipPages << " pages (" << holder.BankLogoLoads() << " logo loads), layout "
        << slipLayoutMs << " ms, PDF " << slipPdfMs << " ms " << (slipPdf ? "" : "(NOT WRITTEN) ") << "-> "
        << QString::number(slipRate, 'f', 0) << " slips/s\n";
    out << "first preview page after " << firstPageMs << " ms (layout includes it)\n";
    out << "list report: " << listDoc.pageCount() << " pages, layout " << listLayoutMs << " ms, PDF " << listPdfMs
        << " ms " << (listPdf ? "" : "(NOT WRITTEN) ") << "-> " << QString::number(listRate, 'f', 0)
        << " pages/s\n";
    out << "slips/s over list pages/s: " << QString::number(slipRate / std::max(1e-9, listRate), 'f', 2) << "\n";
    return slipPdf && listPdf ? 0 : 1;
}
