#pragma once
// Where a laid-out report goes: a PDF file, a printer chosen in the system's
// print dialog, or a printer the caller has set up.
#include "report_document.h"

#include <QString>

class QPrinter;
class QWidget;

// Where "Salvar PDF" proposes to write a report titled `title`: its title as
// a file name, in the per-user output folder (common/output_folder.h), never
// in the process's working folder, which is wherever the program happened to
// be started.
QString ProposedPdfPath(const QString &title);

// Writes every page to `path`. On failure (a folder that does not exist, no
// permission, a full disk) the user is told which file could not be written
// and why, the file is left as it was, and false is returned.
bool WritePdf(const ReportDocument &doc, const QString &path);
// The message shown when `path` cannot be written, `reason` being the system's.
QString PdfWriteErrorText(const QString &path, const QString &reason);

// Paints the pages the printer asks for (its page range, or all) on
// `printer`, which is set to the document's paper.
bool PrintDocument(const ReportDocument &doc, QPrinter &printer);

// Offers the system's print dialog and prints when the user confirms.
// Returns false when the user cancels or printing fails.
bool PrintWithDialog(const ReportDocument &doc, QWidget *parent = nullptr);
