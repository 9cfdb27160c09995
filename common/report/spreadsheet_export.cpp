/*
 * Turns report rows into an .xlsx file and hands the file to the desktop. An export makes sure of
 * the folder, picks an unused file name, and writes the sheet through a wrapper around
 * libxlsxwriter under a temporary name that is renamed at the end. One row counter runs down the
 * sheet through title, subtitle and tables and never goes back, because the library is used in its
 * constant-memory mode. Each table passes its rows cell by cell, gathering the sums and the count
 * that its totals rows then use. The program that opens files is a replaceable function shared by
 * the whole process.
 */
#include "spreadsheet_export.h"

#include "field_format.h"

#include "common/amount.h"
#include "common/clock.h"
#include "common/output_folder.h"
#include "common/widgets/message_service.h"

#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QUrl>

#include <xlsxwriter.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// True means a program took the request or was started, not that the sheet was shown: xdg-open
// runs detached, so its own outcome is not seen here.
bool openWithDesktop(const QString &path)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return true;
    return QProcess::startDetached(QStringLiteral("xdg-open"), {path});
}

// Holds the current opener in a function-local static, set to the desktop one on first use. It
// returns a reference so that SetFileOpener can replace it in place.
FileOpener &opener()
{
    static FileOpener o = openWithDesktop;
    return o;
}

// Owns one libxlsxwriter workbook with a single sheet and hands out its cell formats, each made
// once and reused. Rows and columns are 0-based. Check isOpen() before any other call, and write
// nothing after close().
class Workbook {
public:
    explicit Workbook(const QString &path, const QString &amountFormat)
    {
        // The library takes a file name in bytes, so the path is encoded as the file system
        // expects it; the array is named to keep those bytes alive through the call.
        const QByteArray name = QFile::encodeName(path);
        lxw_workbook_options options{};
        // In this mode a row is flushed as soon as a later one is begun, so cells must be written
        // in rising row order; a cell for an earlier row would be lost.
        options.constant_memory = LXW_TRUE;
        // On failure both pointers stay null, which isOpen() reports; nothing below may run
        // without a book.
        m_book = workbook_new_opt(name.constData(), &options);
        if (!m_book)
            return;
        m_sheet = workbook_add_worksheet(m_book, "Plan1");
        m_bold = workbook_add_format(m_book);
        format_set_bold(m_bold);
        m_amountFormat = amountFormat;
        m_date = workbook_add_format(m_book);
        format_set_num_format(m_date, "dd/mm/yyyy");
    }
    // Reached with the book still open when a row source throws. Closing frees the library's
    // memory but also writes the file, so the partial file has to be removed after this
    // destructor, not before.
    ~Workbook()
    {
        if (m_book)
            workbook_close(m_book);
    }
    // A copy would close and free the same book twice.
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    bool isOpen() const { return m_book && m_sheet; }

    void text(int row, int col, const QString &text, lxw_format *format = nullptr)
    {
        // An empty text leaves the cell unwritten, without a format either.
        if (text.isEmpty())
            return;
        worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(col), text.toUtf8().constData(), format);
    }
    void number(int row, int col, double value, lxw_format *format = nullptr)
    {
        worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(col), value, format);
    }
    void amount(int row, int col, Amount value, const QString &numberFormat, bool bold = false)
    {
        // The sheet keeps numbers as binary fractions; the nearest one to
        // the exact amount is what it shows with two decimals.
        number(row, col, double(value.cents()) / 100.0, amountFormat(numberFormat, bold));
    }
    // A null format means the plain date format. Callers pass only years from 1900 on, where the
    // dates of a sheet begin.
    void date(int row, int col, const QDate &d, lxw_format *format = nullptr)
    {
        lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
        worksheet_write_datetime(m_sheet, lxw_row_t(row), lxw_col_t(col), &dt, format ? format : m_date);
    }
    void dateTime(int row, int col, const QDateTime &at)
    {
        // Made on first use, since many sheets hold no date with a time.
        if (!m_dateTime) {
            m_dateTime = workbook_add_format(m_book);
            format_set_num_format(m_dateTime, "dd/mm/yyyy hh:mm:ss");
        }
        const QDate d = at.date();
        const QTime t = at.time();
        // Only whole seconds are passed on; milliseconds are dropped, as the format shows none.
        lxw_datetime dt{d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
        worksheet_write_datetime(m_sheet, lxw_row_t(row), lxw_col_t(col), &dt, m_dateTime);
    }
    void width(int col, double chars) { worksheet_set_column(m_sheet, lxw_col_t(col), lxw_col_t(col), chars, nullptr); }

    // Writes the file; the empty text when it went well.
    QString close()
    {
        // Closing is what assembles the file, so write errors show up here. The library frees the
        // book even when it fails, so the pointer is cleared to keep the destructor from closing
        // it again.
        const lxw_error e = workbook_close(m_book);
        m_book = nullptr;
        return e == LXW_NO_ERROR ? QString() : QString::fromUtf8(lxw_strerror(e));
    }

    lxw_format *titleFormat(int points)
    {
        // A missing key is inserted as null, and the reference lets the new format be stored
        // straight into the map. The other format caches below work the same way.
        lxw_format *&f = m_titles[points];
        if (!f) {
            f = workbook_add_format(m_book);
            format_set_bold(f);
            format_set_font_size(f, points);
        }
        return f;
    }
    lxw_format *boldFormat() const { return m_bold; }
    // Bold and/or horizontally aligned text; null when neither.
    lxw_format *textFormat(bool bold, Qt::Alignment alignment)
    {
        // Vertical flags are masked off so they do not make separate formats: AlignRight with
        // AlignVCenter gives the same key as AlignRight alone.
        const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
        if (!h)
            return bold ? m_bold : nullptr;
        lxw_format *&f = m_aligned[qMakePair(bold, int(h))];
        if (!f) {
            f = workbook_add_format(m_book);
            if (bold)
                format_set_bold(f);
            format_set_align(f, h & Qt::AlignHCenter ? LXW_ALIGN_CENTER
                                : h & Qt::AlignRight ? LXW_ALIGN_RIGHT
                                                     : LXW_ALIGN_LEFT);
        }
        return f;
    }
    // The date format, bold and/or horizontally aligned as a text cell would be.
    lxw_format *dateFormat(bool bold, Qt::Alignment alignment)
    {
        const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
        // The plain case shares the format made in the constructor; the map holds just the bold or
        // aligned variants.
        if (!bold && !h)
            return m_date;
        lxw_format *&f = m_dates[qMakePair(bold, int(h))];
        if (!f) {
            f = workbook_add_format(m_book);
            format_set_num_format(f, "dd/mm/yyyy");
            if (bold)
                format_set_bold(f);
            if (h)
                format_set_align(f, h & Qt::AlignHCenter ? LXW_ALIGN_CENTER
                                    : h & Qt::AlignRight ? LXW_ALIGN_RIGHT
                                                         : LXW_ALIGN_LEFT);
        }
        return f;
    }
    lxw_format *amountFormat(const QString &numberFormat, bool bold = false)
    {
        // An empty code falls back to the sheet's own. Bold is part of the key, so "#,##0.00" and
        // "#,##0.00|b" are two formats with the same number code.
        const QString code = numberFormat.isEmpty() ? m_amountFormat : numberFormat;
        lxw_format *&f = m_amounts[code + (bold ? QStringLiteral("|b") : QString())];
        if (!f) {
            f = workbook_add_format(m_book);
            format_set_num_format(f, code.toUtf8().constData());
            if (bold)
                format_set_bold(f);
        }
        return f;
    }

private:
    // Null when the file could not be created and again after close(). The book owns the sheet and
    // every format below, so those pointers are dead once it is closed.
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_bold = nullptr;
    lxw_format *m_date = nullptr;
    lxw_format *m_dateTime = nullptr;
    QString m_amountFormat;
    QMap<int, lxw_format *> m_titles;
    QMap<QString, lxw_format *> m_amounts;
    // Keyed by bold and the horizontal alignment flag, as is m_dates.
    QMap<QPair<bool, int>, lxw_format *> m_aligned;
    QMap<QPair<bool, int>, lxw_format *> m_dates;
};

// Writes one cell; returns the amount written when it was an Amount cell.
std::optional<Amount> writeCell(Workbook &book, int row, int col, const SheetColumn &c, const RowSource &rows)
{
    // A composed value is text made from the whole row and takes precedence over the field. A null
    // value, such as an SQL NULL or an unknown column, leaves the cell unwritten and adds nothing
    // to a sum.
    const QVariant value = c.compose ? QVariant(c.compose(rows)) : rows.value(c.field);
    if (value.isNull())
        return std::nullopt;
    // A case that can write its typed cell returns at once; one that cannot breaks out to the text
    // cell at the end, so an unexpected value is still shown.
    switch (c.kind) {
    case SheetColumn::Kind::Text:
        // A date the statement returns as a date becomes a date cell whatever
        // the column was declared as, so it sorts and filters as one; text
        // that merely looks like a date stays text.
        if (!c.compose) {
            const int type = value.metaType().id();
            if (type == QMetaType::QDate) {
                // Dates before 1900 have no serial number in a sheet, so they go in as text.
                if (const QDate d = value.toDate(); d.isValid() && d.year() >= 1900) {
                    book.date(row, col, d, book.dateFormat(false, c.alignment));
                    return std::nullopt;
                }
            } else if (type == QMetaType::QDateTime) {
                if (const QDateTime dt = value.toDateTime(); dt.isValid() && dt.date().year() >= 1900) {
                    book.dateTime(row, col, dt);
                    return std::nullopt;
                }
            }
        }
        break;
    case SheetColumn::Kind::Amount: {
        const QString text = value.toString().trimmed();
        // The SQL form is tried before the form a user would type. Text that neither accepts is
        // written as text and stays out of the column's sum.
        auto amount = Amount::tryFromSql(text);
        if (!amount)
            amount = Amount::tryFromText(text);
        if (amount) {
            book.amount(row, col, *amount, c.numberFormat);
            return amount;
        }
        break;
    }
    case SheetColumn::Kind::Number: {
        bool ok = false;
        // Only whole numbers are taken: "12" becomes a number cell, while "12 un" fails the
        // conversion and goes in as text.
        const qlonglong n = value.toString().trimmed().toLongLong(&ok);
        if (ok) {
            book.number(row, col, double(n));
            return std::nullopt;
        }
        break;
    }
    case SheetColumn::Kind::Date: {
        // Formatting first and parsing afterwards lets real dates and dd/mm/yyyy text take the
        // same path. A label such as "Total" does not parse and ends up as text.
        const QString text = FieldFormat::date().apply(value);
        const QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        if (d.isValid() && d.year() >= 1900) {
            book.date(row, col, d, book.dateFormat(false, c.alignment));
            return std::nullopt;
        }
        break;
    }
    }
    // Text cells, and values that are not what their column expects, go in as shown.
    book.text(row, col, c.compose ? value.toString() : FieldFormat::asStored().apply(value),
              book.textFormat(false, c.alignment));
    return std::nullopt;
}

// Writes one table from sheet row `row` (0-based); returns the row after it
// and adds its data rows to `written`.
int writeTable(Workbook &book, int row, const SheetTable &table, int *written)
{
    const QList<SheetColumn> &columns = table.columns;
    if (table.header) {
        for (qsizetype c = 0; c < columns.size(); ++c)
            book.text(row, int(c), columns[c].title, book.textFormat(true, columns[c].alignment));
        // The header takes its row even when every title is empty, which leaves a blank line.
        ++row;
    }
    // Sums are keyed by column and fed by the Amount cells of `rows` alone; free rows from `lines`
    // raise the count but add to no sum.
    QMap<int, Amount> sums;
    int count = 0;
    // `lines` wins when both are set, and `rows` is then not read.
    if (table.lines) {
        while (const std::optional<SheetLine> line = table.lines()) {
            for (const SheetLineCell &cell : line->cells) {
                const bool bold = line->bold || cell.bold;
                // An unusable date falls back to the cell's text, so a caller that sets a date
                // should fill in the text as well.
                if (cell.date.isValid() && cell.date.year() >= 1900)
                    book.date(row, cell.column, cell.date, book.dateFormat(bold, cell.alignment));
                else
                    book.text(row, cell.column, cell.text, book.textFormat(bold, cell.alignment));
            }
            ++row;
            ++count;
        }
    } else if (table.rows) {
        // A row another station deleted since the list was searched holds
        // its key alone: the sheet leaves it out, as the print does, and
        // counts and sums only the rows it has values of.
        StoredRows stored(*table.rows);
        while (stored.next()) {
            for (qsizetype c = 0; c < columns.size(); ++c)
                if (const std::optional<Amount> a = writeCell(book, row, int(c), columns[c], stored))
                    sums[int(c)] += *a;
            ++row;
            ++count;
        }
    }
    for (const SheetTotalRow &total : table.totals) {
        lxw_format *textFormat = total.bold ? book.boldFormat() : nullptr;
        for (const SheetTotalCell &cell : total.cells) {
            // A total may stand in a column beyond the table's list; it then has no format of its
            // own and takes the sheet's.
            const QString numberFormat = cell.column < columns.size() ? columns[cell.column].numberFormat : QString();
            switch (cell.kind) {
            case SheetTotalCell::Kind::Text:
                book.text(row, cell.column, cell.text, textFormat);
                break;
            case SheetTotalCell::Kind::Amount:
                book.amount(row, cell.column, cell.amount, numberFormat, total.bold);
                break;
            case SheetTotalCell::Kind::Sum:
                // A column without any amount has no entry in the map, and value() gives a default
                // Amount for it.
                book.amount(row, cell.column, sums.value(cell.column), numberFormat, total.bold);
                break;
            case SheetTotalCell::Kind::Count:
                book.number(row, cell.column, double(count), textFormat);
                break;
            }
        }
        ++row;
    }
    *written += count;
    return row;
}

}

std::function<std::optional<SheetLine>()> SheetLinesByBlock(std::function<bool(QList<SheetLine> &)> nextBlock)
{
    // The block and the position are held by shared pointers because std::function may be copied:
    // all copies then continue the same listing instead of each starting its own.
    auto pending = std::make_shared<QList<SheetLine>>();
    auto next = std::make_shared<qsizetype>(0);
    return [pending, next, nextBlock = std::move(nextBlock)]() -> std::optional<SheetLine> {
        // A loop rather than a single test, so that empty blocks are passed over: blocks of 2, 0
        // and 1 rows give three rows in a row. Only a false from nextBlock ends the listing.
        while (*next >= pending->size()) {
            pending->clear();
            *next = 0;
            if (!nextBlock(*pending))
                return std::nullopt;
        }
        return pending->at((*next)++);
    };
}

SheetLineCell SheetValueCell(int column, const QVariant &value, Qt::Alignment alignment)
{
    SheetLineCell cell{column, FieldFormat::asStored().apply(value), alignment};
    // The text is kept beside the date for years the sheet cannot hold. A date with a time is not
    // converted and stays text.
    if (value.metaType().id() == QMetaType::QDate)
        cell.date = value.toDate();
    return cell;
}

// The titles stay empty, so a table that uses these columns should turn its header off unless a
// blank row is wanted there.
QList<SheetColumn> SheetWidths(std::initializer_list<double> widths)
{
    QList<SheetColumn> columns;
    for (double width : widths) {
        SheetColumn c;
        c.width = width;
        columns << c;
    }
    return columns;
}

SheetShape DefaultSheetShape(const QString &title, const QList<SheetColumn> &columns, RowSource *rows)
{
    SheetShape shape;
    shape.title = title;
    SheetTable table;
    table.columns = columns;
    // Only the pointer is kept: the source must outlive the writing of the shape and is read
    // forward once.
    table.rows = rows;
    shape.tables.append(table);
    return shape;
}

SpreadsheetResult WriteSpreadsheet(const QString &path, const QString &title, const QList<SheetColumn> &columns,
                                   RowSource *rows)
{
    return WriteSpreadsheet(path, DefaultSheetShape(title, columns, rows));
}

SpreadsheetResult WriteSpreadsheet(const QString &path, const SheetShape &shape)
{
    SpreadsheetResult result;
    // Set before any check, so that a caller can name the file in its message on failure too.
    result.path = path;
    const QFileInfo info(path);
    if (path.trimmed().isEmpty() || !info.absoluteDir().exists()) {
        result.error = QStringLiteral("A pasta \"%1\" não existe.").arg(QDir::toNativeSeparators(info.absolutePath()));
        return result;
    }
    // The workbook is assembled under a temporary name beside the file and
    // renamed only once complete, so a failed write leaves no half sheet.
    const QString partial = info.absoluteDir().filePath(QStringLiteral(".%1.part").arg(info.fileName()));
    // Rows handed out by the caller may fail half way (a statement refused):
    // the half sheet goes away and the failure goes on to the caller.
    struct PartialGuard {
        const QString &path;
        bool armed = true;
        // The guard is declared before the workbook and so destroyed after it. When an exception
        // passes through, the book's destructor first writes and closes the partial file, and then
        // this removes it.
        ~PartialGuard()
        {
            if (armed)
                QFile::remove(path);
        }
    } guard{partial};
    {
        Workbook book(partial, shape.amountFormat);
        if (!book.isOpen()) {
            QFile::remove(partial);
            result.error = QStringLiteral("Não foi possível criar a planilha.");
            return result;
        }
        // A sheet has one width per column, shared by all its tables, so the widest request wins.
        // Without a width, a title of 5 characters gives 12 and one of 20 gives 24.
        QMap<int, double> widths;
        for (const SheetTable &table : shape.tables) {
            for (qsizetype c = 0; c < table.columns.size(); ++c) {
                const SheetColumn &col = table.columns[c];
                const double w = col.width > 0 ? col.width : std::max<double>(12, col.title.size() + 4);
                widths[int(c)] = std::max(widths.value(int(c)), w);
            }
        }
        for (auto it = widths.cbegin(); it != widths.cend(); ++it)
            book.width(it.key(), it.value());

        // The next free row, 0-based. In the usual shape the title takes row 0, the header row 1,
        // and the data starts at row 2, the third row of the sheet.
        int row = 0;
        if (shape.titleRow)
            book.text(row++, std::max(0, shape.titleColumn), shape.title,
                      book.titleFormat(std::clamp(shape.titleSize, 10, 20)));
        if (!shape.subtitle.isEmpty())
            book.text(row++, 0, shape.subtitle, book.titleFormat(std::clamp(shape.subtitleSize, 8, 20)));
        for (qsizetype t = 0; t < shape.tables.size(); ++t) {
            const SheetTable &table = shape.tables[t];
            if (t > 0)
                row += std::max(0, shape.gapRows);
            // Rows go out one at a time: a start above what is written already
            // cannot be honoured, and the table follows on instead.
            if (table.startRow > 0)
                row = std::max(row, table.startRow - 1);
            row = writeTable(book, row, table, &result.rows);
        }
        result.error = book.close();
    }
    // The book is closed by now, and the code below removes the partial file itself when something
    // failed.
    guard.armed = false;
    if (result.error.isEmpty()) {
        // QFile::rename does not overwrite, so a file already at the target has to go first. This
        // happens only after the new sheet was closed without error.
        QFile::remove(path);
        if (!QFile::rename(partial, path))
            result.error = QStringLiteral("Não foi possível gravar o arquivo.");
    }
    if (!result.error.isEmpty())
        QFile::remove(partial);
    result.ok = result.error.isEmpty();
    return result;
}

QString SpreadsheetFolder()
{
    return OutputFolderPath();
}

QString SpreadsheetFileName(const QString &folder, const QString &title)
{
    // Turns the title into a usable file name: runs of white space become one space, and
    // characters that file systems refuse become "_", so "Vendas 01/02" gives "Vendas 01_02". The
    // cut at 80 characters may leave a space at the end, hence the second trim.
    QString name = title.simplified();
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar &c : name)
        if (forbidden.contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    name = name.left(80).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Planilha");
    const QString stamp = Clock::Now().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    const QDir dir(folder);
    QString path = dir.filePath(QStringLiteral("%1 %2.xlsx").arg(name, stamp));
    // Two exports of one title within the same second would share a name; the later one gets "
    // (2)", then " (3)" and so on.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 %2 (%3).xlsx").arg(name, stamp).arg(n));
    return path;
}

QString SpreadsheetExportedText(const QString &path)
{
    const QFileInfo info(path);
    // Both values go into one arg() call, so a "%2" inside a file name is not taken for a
    // placeholder.
    return QStringLiteral("Registros exportados com sucesso.\nArquivo: %1\nPasta: %2")
        .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
}

QString SpreadsheetSavedText(const QString &path)
{
    return QStringLiteral("Não foi possível abrir a planilha. O arquivo foi gravado em:\n%1")
        .arg(QDir::toNativeSeparators(path));
}

// Returns the opener that was in place, so that a caller can put it back later. An empty function
// restores the desktop one, which keeps opener() callable at all times.
FileOpener SetFileOpener(FileOpener o)
{
    FileOpener old = std::move(opener());
    opener() = o ? std::move(o) : FileOpener(openWithDesktop);
    return old;
}

SpreadsheetResult ExportSpreadsheet(const QString &title, const QList<SheetColumn> &columns, RowSource *rows,
                                    const QString &folder)
{
    // The temporary shape lives until the call returns, which is as long as the writer needs it.
    return ExportSpreadsheet(DefaultSheetShape(title, columns, rows), folder);
}

SpreadsheetResult ExportSpreadsheet(const SheetShape &shape, const QString &folder)
{
    const QString &title = shape.title;
    const QString dir = folder.isEmpty() ? SpreadsheetFolder() : folder;
    // mkpath makes missing parent folders too and succeeds when the folder is already there.
    if (!QDir().mkpath(dir)) {
        SpreadsheetResult failed;
        failed.error = QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(QDir::toNativeSeparators(dir));
        ShowError(QStringLiteral("Não foi possível gravar a planilha.\n%1").arg(failed.error));
        return failed;
    }
    SpreadsheetResult result = WriteSpreadsheet(SpreadsheetFileName(dir, title), shape);
    if (!result.ok) {
        ShowError(QStringLiteral("Não foi possível gravar a planilha \"%1\".\n%2")
                      .arg(QDir::toNativeSeparators(result.path), result.error));
        return result;
    }
    // Failing to open is not a failed export: the user is told where the file is, and the result
    // stays ok.
    if (!opener()(result.path))
        ShowInformation(SpreadsheetSavedText(result.path));
    return result;
}
