#pragma once
// The list report of the maintenance forms (layout `MOD_01`): A4 portrait,
// a page header with the title `TITULO`, "Página" and the page number and the
// logo `EditLOGO`; the column titles; one line per row of the query with the
// form's columns; the summary "Quantidade de Registros Listados:" with the
// count of lines; a page footer with `RODAPE` and the date and time of
// printing. It prints even when the query is empty.
#include "band_report.h"
#include "common/amount.h"
#include "field_format.h"
#include "row_source.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// A width of the original layouts, drawn at 96 pixels an inch, in mm.
constexpr double PixelsToMm(double pixels)
{
    return pixels * 25.4 / 96.0;
}

// Heights of the bands every list page shares, in mm.
constexpr double kPageHeaderHeight = 24;
constexpr double kPageSummaryHeight = 9;
constexpr double kPageFooterHeight = 8;

struct ListColumn {
    QString field;   // column of the query
    QString title;   // column header text
    double width = 0; // mm; columns without a width share what is left
    FieldFormat format = {};
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wrap = false; // long texts continue on further lines
    bool bold = false;
    // Characters the field holds: the column widens to show them all where
    // the page has room (0: the width stands). A description still too long
    // for its column is shortened to it; a number (format.whole) never is.
    int size = 0;
    // The texts the column can print, when they are few and known before
    // the rows are read (the movement folders' names): a description column
    // far wider than the widest of them leaves the rest to its neighbours,
    // and one too narrow for them gives way first to neighbours that lack
    // room, down to its title's longest word.
    QStringList holds = {};
    // A description that ends in a number ("JOSE DA SILVA / 12345678901"):
    // what follows the last `wholeEndAfter` is never shortened, the text
    // before it gives way.
    QString wholeEndAfter = {};
};

// A shared column (width 0) keeps this much of the page when the columns of
// given widths widen for their fields.
constexpr double kSharedColumnMinimum = 30;

// A description column never gives way to a number below this width.
constexpr double kGivingWayMinimum = 10;

// Widths in mm of columns laid side by side in `total` mm. A column of a
// given width keeps it, widened towards what it `needs` (0: nothing more)
// out of the room the given widths leave, less kSharedColumnMinimum for each
// shared column; when the room is short each gets a part in proportion to
// what it lacks. Columns that are `whole` (numbers, never shortened) are
// served first, and what the room cannot give them the description columns
// give up (down to kGivingWayMinimum, in proportion to what they have
// above it; shared ones down to 10 mm). A description column wider than a
// `most` it is given (0: none) gives what it does not need to the other
// descriptions that lack room. A description with a `most` and a `least`
// (0: none) then gives way first: down to its least, to the numbers, then
// to the other descriptions, while they still lack room. The columns of
// width 0 share what is left (10 mm each at the least). `needs`, `whole`,
// `most` and `least` may be shorter than `widths`.
QList<double> FittedWidths(const QList<double> &widths, const QList<double> &needs, double total,
                           const QList<bool> &whole = {}, const QList<double> &most = {},
                           const QList<double> &least = {});

// Left edge and width in mm of columns of the given widths laid side by
// side in `total` mm (FittedWidths).
QList<QPair<double, double>> ColumnSpans(const QList<double> &widths, double total,
                                         const QList<double> &needs = {}, const QList<bool> &whole = {},
                                         const QList<double> &most = {}, const QList<double> &least = {});

class ListReport {
public:
    QString Caption;   // "Relatório de ...": the preview's caption
    QString TITULO;    // "Listagem de ..."
    QString SUBTITULO; // an optional line under the title
    double TitleSize = 12;      // points
    double SubtitleSize = 9;
    bool SubtitleBold = false;
    QString RODAPE;    // the parameters row's report footer
    QImage EditLOGO;   // the report logo; a null image leaves its frame empty
    bool EditLOGOStretch = false; // the parameters row's `STRETCH` is "Sim"
    QList<ListColumn> Columns;
    PageSetup Page;    // A4 portrait, 10 mm margins
    // Lets a form add to a row's line (a second line of notes, say); the
    // band comes with the columns filled in.
    std::function<void(Band &detail, const RowSource &row)> DetailExtra;
    // Amount columns (query fields of `Columns`) summed in the summary, each
    // sum under its own column in that column's format, beside the count.
    // Sums are exact: each value is read as a decimal text, never a double.
    QStringList TotalFields;
    // Sums of TotalFields read with the list the form shows (the totals
    // beside it), printed instead of the printed rows' sums: the print and
    // the screen tell one reading. A field not here is summed from the rows.
    // Asked once every row is read (after RowsRead).
    std::function<QHash<QString, Amount>()> ReadTotals;
    // Runs once every row is read, before the summary is laid out: totals
    // summed as the rows are read are complete only then, so a form copies
    // what its summary shows here, never before the first row.
    std::function<void()> RowsRead;
    // Which lines "Quantidade de Registros Listados:" counts; unset: every
    // line. A list that lays out lines of its own between the records
    // (balances, blanks, totals) counts only the records.
    std::function<bool(const RowSource &row)> Counted;
    // Which lines print every text whole, their labels and sums going on
    // over further lines of their columns rather than shortened; unset: none.
    // A list that lays out totals of its own between the records ("Débitos
    // no Período = 12.360.989,56" under a name column) marks those lines.
    std::function<bool(const RowSource &row)> WholeLine;
    // Lets a form add to the summary line (totals read elsewhere, say); the
    // band comes with the count and the totals in, and may be made taller.
    std::function<void(Band &summary)> SummaryExtra;

    // The page header `width` mm wide: the logo, the title and the subtitle
    // centred between it and "Página" with the page number, a rule under
    // them. A title or subtitle too long for its line is printed whole
    // (Band::heading): smaller, or over two lines with the subtitle under.
    Band PageHeader(double width) const;
    // Lays the report out from `rows`, read from their current position to the end.
    ReportDocument MOD_01(RowSource &rows) const;
    // Lays out and previews modally.
    void Preview(RowSource &rows, QWidget *parent = nullptr) const;

    // Left edge and width in mm of each column, inside the printable width:
    // each widened for its field's size where the page has room.
    QList<QPair<double, double>> columnSpans() const;
    // Width in mm a column takes to show its title and its field full (the
    // title alone for a description without a size; a number's widest value).
    static double NeededWidth(const ListColumn &column);
    // Width in mm the widest of the column's `holds` and of its title's words
    // take (the title goes over two lines when it must); 0 without `holds`.
    static double HeldWidth(const ListColumn &column);
    // Width in mm the longest word of the column's title takes: the least a
    // column of `holds` gives way to, its title still readable.
    static double TitleWordWidth(const ListColumn &column);

    static constexpr const char *CountCaption = "Quantidade de Registros Listados:";
};
