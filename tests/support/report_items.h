#pragma once
// Reading laid-out report pages back in tests: the bar codes of a page and
// the digits an Interleaved 2 of 5 code carries, read bar by bar; where the
// texts are drawn.
#include "common/report/report_document.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

QList<const BarcodeItem *> BarCodesOnPage(const ReportDocument &doc, int pageIndex);
// The digits of `code` from its start pattern, digit pairs (the first in the
// bars, the second in the spaces) and stop pattern; "bad start", "bad pair"
// or "bad stop" when the bars are not a well-formed code.
QString DecodeInterleaved2of5(const BarcodeItem &code);

// Where a one-line text is drawn, left and right in mm from the paper's
// left edge, by its measured width and its alignment in its box.
QPair<double, double> DrawnSpan(const TextItem &text);
// "text" at its box's left..right mm, top.
QString DescribeText(const TextItem &text);
// The first fault of `doc`'s texts, described: a one-line text drawn beyond
// its box or the page's printable width, or two texts of one line (boxes
// sharing some height) drawn over each other; empty when every text keeps
// to its place. A word-wrapped text is taken as wide as its box.
QString TextOutOfPlace(const ReportDocument &doc);
// The first text of `doc` holding a figure shortened ("12.360.98…",
// "CNPJ 11.22…": an ellipsis right after a digit or a figure's mark) or a
// figure broken over two lines of its box ("-99.999.999,9" over "9"),
// described; empty when every figure is whole.
QString FigureNotWhole(const ReportDocument &doc);

// The texts of the line `text` is first drawn on (those of its page whose
// boxes begin at its top), in the order laid out; empty when it is not
// drawn. A summary's captions and figures read together:
// {"Quantidade de Registros Listados:", "810"}.
QStringList LineOfText(const ReportDocument &doc, const QString &text);

// A heading (a print's title or subtitle) as the first page shows it.
struct PrintedHeading {
    QString text; // its lines joined by spaces; empty when not found
    int lines = 0;
    double points = 0; // the size of its first line
    QRectF rect; // mm from the paper's corner, its lines together
};
// The heading that begins as `heading` does: the first text of the first
// page that is its start, whole or cut ("Listagem de Gui…"), and the lines
// of that box's width right under it.
PrintedHeading FindHeading(const ReportDocument &doc, const QString &heading);
