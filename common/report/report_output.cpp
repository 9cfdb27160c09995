/*
 * Sends a laid-out report to a PDF file or a printer. Both routes set the document's page layout
 * on the device, work out device units per millimetre from its resolution and paint page after
 * page with one painter. The dialog route only prepares a printer and hands it to PrintDocument(),
 * where the page range is settled.
 */
#include "report_output.h"

#include "common/output_folder.h"
#include "common/widgets/message_service.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

QString ProposedPdfPath(const QString &title)
{
    QString name = title.trimmed();
    // Characters that a Windows file name cannot hold, and control characters, become underscores:
    // "Notas 01/02" gives "Notas 01_02.pdf". A title of spaces only is empty after trimming and
    // takes the fixed name.
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar &c : name)
        if (forbidden.contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    const QString folder = OutputFolder();
    return QDir(folder.isEmpty() ? OutputFolderPath() : folder).filePath((name.isEmpty() ? QStringLiteral("Relatório") : name)
                                             + QStringLiteral(".pdf"));
}

QString PdfWriteErrorText(const QString &path, const QString &reason)
{
    return QStringLiteral("Não foi possível gravar o arquivo PDF \"%1\".\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

bool WritePdf(const ReportDocument &doc, const QString &path)
{
    // Written beside the target and renamed over it at the end, so a failed
    // write never leaves half a file in the user's folder.
    QSaveFile file(path);
    if (path.trimmed().isEmpty() || !file.open(QIODevice::WriteOnly)) {
        const QString reason = path.trimmed().isEmpty() ? QStringLiteral("Nenhum nome de arquivo informado.")
                                                        : file.errorString();
        ShowError(PdfWriteErrorText(path, reason));
        return false;
    }
    {
        // The writer and the painter live in this inner block so that both are gone before
        // commit() renames the file.
        QPdfWriter writer(&file);
        writer.setPageLayout(doc.setup().pageLayout());
        writer.setTitle(doc.title());
        writer.setCreator(QStringLiteral("ORBEX"));
        writer.setResolution(1200);
        const double k = writer.resolution() / 25.4;
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            ShowError(PdfWriteErrorText(path, QStringLiteral("Falha ao iniciar a gravação.")));
            return false;
        }
        for (int i = 0; i < doc.pageCount(); ++i) {
            if (i > 0)
                writer.newPage();
            doc.paintPage(painter, i, k);
        }
        painter.end();
    }
    // Write errors met while painting, such as a full disk, surface here too, because QSaveFile
    // refuses to commit after a failed write.
    if (!file.commit()) {
        ShowError(PdfWriteErrorText(path, file.errorString()));
        return false;
    }
    return true;
}

bool PrintDocument(const ReportDocument &doc, QPrinter &printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(doc.setup().pageLayout());
    if (printer.docName().isEmpty())
        printer.setDocName(doc.title());

    int first = 1;
    int last = doc.pageCount();
    // Page numbers are 1-based and inclusive, and the end is cut to the document: 8 to 12 of 10
    // pages prints 8 to 10. A start past the end, or an empty document, leaves first above last
    // and returns false before a job starts.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    if (first > last)
        return false;

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double k = printer.resolution() / 25.4;
    for (int p = first; p <= last; ++p) {
        if (p > first)
            printer.newPage();
        doc.paintPage(painter, p - 1, k);
    }
    return painter.end();
}

bool PrintWithDialog(const ReportDocument &doc, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    // PrintDocument() sets the layout again after the dialog, so a paper or orientation chosen
    // there gives way to the document's.
    printer.setFullPage(true);
    printer.setPageLayout(doc.setup().pageLayout());
    printer.setDocName(doc.title());
    printer.setFromTo(1, doc.pageCount());

    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    dialog.setMinMax(1, doc.pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (!PrintDocument(doc, printer)) {
        ShowError(QStringLiteral("Não foi possível imprimir o relatório."));
        return false;
    }
    return true;
}
