// Speed of the list report: lays out a listing of 20,000 rows (six columns,
// amounts and dates through the shared formatters), writes it to PDF, and
// measures how long the user waits for the first page of the preview.
//
//   QT_QPA_PLATFORM=offscreen bench_report_pages [rows] [pdf path]
#include "common/report/list_report.h"
#include "common/report/report_output.h"
#include "common/report/report_preview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

class SyntheticRows : public RowSource {
public:
    explicit SyntheticRows(int count) : m_count(count) {}
    bool next() override { return ++m_row < m_count; }
    QVariant value(const QString &field) const override
    {
        if (field == QLatin1String("ID"))
            return QString::number(m_row + 1);
        if (field == QLatin1String("NOM"))
            return QStringLiteral("ASSOCIADO DE TESTE NÚMERO %1").arg(m_row + 1);
        if (field == QLatin1String("CID"))
            return QStringLiteral("SÃO PAULO");
        if (field == QLatin1String("DAT"))
            return QDate(2024, 1, 1).addDays(m_row % 365);
        if (field == QLatin1String("VLR"))
            return QStringLiteral("%1.%2").arg(m_row * 7 % 100000).arg(m_row % 100, 2, 10, QLatin1Char('0'));
        if (field == QLatin1String("SIT"))
            return m_row % 3 ? QStringLiteral("Ativo") : QStringLiteral("Inativo");
        return {};
    }
    bool hasField(const QString &) const override { return true; }

private:
    int m_count;
    int m_row = -1;
};

ListReport makeReport()
{
    ListReport r;
    r.Caption = QStringLiteral("Relatório de Associados");
    r.TITULO = QStringLiteral("Listagem de Associados");
    r.RODAPE = QStringLiteral("Sindicato dos Trabalhadores - Rua Exemplo, 100");
    QImage logo(300, 150, QImage::Format_RGB32);
    logo.fill(QColor(30, 60, 120));
    r.EditLOGO = logo;
    r.EditLOGOStretch = true;
    r.Columns = {
        {QStringLiteral("ID"), QStringLiteral("Código"), 16, FieldFormat::code(5), Qt::AlignLeft, false},
        {QStringLiteral("NOM"), QStringLiteral("Nome"), 0, FieldFormat::asStored(), Qt::AlignLeft, false},
        {QStringLiteral("CID"), QStringLiteral("Cidade"), 35, FieldFormat::asStored(), Qt::AlignLeft, false},
        {QStringLiteral("DAT"), QStringLiteral("Cadastro"), 20, FieldFormat::date(), Qt::AlignHCenter, false},
        {QStringLiteral("VLR"), QStringLiteral("Valor"), 25, FieldFormat::money(), Qt::AlignRight, false},
        {QStringLiteral("SIT"), QStringLiteral("Situação"), 16, FieldFormat::asStored(), Qt::AlignLeft, false},
    };
    return r;
}

}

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
