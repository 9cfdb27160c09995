#include "spreadsheet_export.h"

#include "report_output.h"

#include "field_format.h"

#include "common/amount.h"
#include "common/clock.h"
#include "common/widgets/message_service.h"

#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <xlsxwriter.h>

namespace {

bool openWithDesktop(const QString &path)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return true;
    return QProcess::startDetached(QStringLiteral("xdg-open"), {path});
}

FileOpener &opener()
{
    static FileOpener o = openWithDesktop;
    return o;
}

class Workbook {
public:
    explicit Workbook(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        m_book = workbook_new_opt(name.constData(), &options);
        if (!m_book)
            return;
        m_sheet = workbook_add_worksheet(m_book, "Plan1");
        m_title = workbook_add_format(m_book);
        format_set_bold(m_title);
        format_set_font_size(m_title, 16);
        m_bold = workbook_add_format(m_book);
        format_set_bold(m_bold);
        m_amount = workbook_add_format(m_book);
        format_set_num_format(m_amount, "#,##0.00");
        m_date = workbook_add_format(m_book);
        format_set_num_format(m_date, "dd/mm/yyyy");
    }
    ~Workbook()
    {
        if (m_book)
            workbook_close(m_book);
    }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    bool isOpen() const { return m_book && m_sheet; }

    void text(int row, int col, const QString &text, lxw_format *format = nullptr)
    {
        if (text.isEmpty())
            return;
        worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(col), text.toUtf8().constData(), format);
    }
    void number(int row, int col, double value, lxw_format *format = nullptr)
    {
        worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(col), value, format);
    }
    void date(int row, int col, const QDate &d)
    {
        lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
        worksheet_write_datetime(m_sheet, lxw_row_t(row), lxw_col_t(col), &dt, m_date);
    }
    void width(int col, double chars) { worksheet_set_column(m_sheet, lxw_col_t(col), lxw_col_t(col), chars, nullptr); }

    // Writes the file; the empty text when it went well.
    QString close()
    {
        const lxw_error e = workbook_close(m_book);
        m_book = nullptr;
        return e == LXW_NO_ERROR ? QString() : QString::fromUtf8(lxw_strerror(e));
    }

    lxw_format *titleFormat() const { return m_title; }
    lxw_format *boldFormat() const { return m_bold; }
    lxw_format *amountFormat() const { return m_amount; }

private:
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_title = nullptr;
    lxw_format *m_bold = nullptr;
    lxw_format *m_amount = nullptr;
    lxw_format *m_date = nullptr;
};

void writeCell(Workbook &book, int row, int col, const SheetColumn &c, const RowSource &rows)
{
    const QVariant value = c.compose ? QVariant(c.compose(rows)) : rows.value(c.field);
    if (value.isNull())
        return;
    switch (c.kind) {
    case SheetColumn::Kind::Text:
        break;
    case SheetColumn::Kind::Amount: {
        const QString text = value.toString().trimmed();
        auto amount = Amount::tryFromSql(text);
        if (!amount)
            amount = Amount::tryFromText(text);
        if (amount) {
            // The sheet keeps numbers as binary fractions; the nearest one to
            // the exact amount is what it shows with two decimals.
            book.number(row, col, double(amount->cents()) / 100.0, book.amountFormat());
            return;
        }
        break;
    }
    case SheetColumn::Kind::Number: {
        bool ok = false;
        const qlonglong n = value.toString().trimmed().toLongLong(&ok);
        if (ok) {
            book.number(row, col, double(n));
            return;
        }
        break;
    }
    case SheetColumn::Kind::Date: {
        const QString text = FieldFormat::date().apply(value);
        const QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        if (d.isValid() && d.year() >= 1900) {
            book.date(row, col, d);
            return;
        }
        break;
    }
    }
    // Text cells, and values that are not what their column expects, go in as shown.
    book.text(row, col, c.compose ? value.toString() : FieldFormat::asStored().apply(value));
}

}

SpreadsheetResult WriteSpreadsheet(const QString &path, const QString &title, const QList<SheetColumn> &columns,
                                   RowSource *rows)
{
    SpreadsheetResult result;
    result.path = path;
    const QFileInfo info(path);
    if (path.trimmed().isEmpty() || !info.absoluteDir().exists()) {
        result.error = QStringLiteral("A pasta \"%1\" não existe.").arg(QDir::toNativeSeparators(info.absolutePath()));
        return result;
    }
    Workbook book(path);
    if (!book.isOpen()) {
        result.error = QStringLiteral("Não foi possível criar a planilha.");
        return result;
    }
    book.text(0, 0, title, book.titleFormat());
    for (qsizetype c = 0; c < columns.size(); ++c) {
        book.width(int(c), std::max<qsizetype>(12, columns[c].title.size() + 4));
        book.text(1, int(c), columns[c].title, book.boldFormat());
    }
    if (rows) {
        int row = 2;
        while (rows->next()) {
            for (qsizetype c = 0; c < columns.size(); ++c)
                writeCell(book, row, int(c), columns[c], *rows);
            ++row;
            ++result.rows;
        }
    }
    result.error = book.close();
    result.ok = result.error.isEmpty();
    return result;
}

QString SpreadsheetFolder()
{
    return UserOutputFolder();
}

QString SpreadsheetFileName(const QString &folder, const QString &title)
{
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
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 %2 (%3).xlsx").arg(name, stamp).arg(n));
    return path;
}

QString SpreadsheetSavedText(const QString &path)
{
    return QStringLiteral("Não foi possível abrir a planilha. O arquivo foi gravado em:\n%1")
        .arg(QDir::toNativeSeparators(path));
}

FileOpener SetFileOpener(FileOpener o)
{
    FileOpener old = std::move(opener());
    opener() = o ? std::move(o) : FileOpener(openWithDesktop);
    return old;
}

SpreadsheetResult ExportSpreadsheet(const QString &title, const QList<SheetColumn> &columns, RowSource *rows,
                                    const QString &folder)
{
    const QString dir = folder.isEmpty() ? SpreadsheetFolder() : folder;
    if (!QDir().mkpath(dir)) {
        SpreadsheetResult failed;
        failed.error = QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(QDir::toNativeSeparators(dir));
        ShowError(QStringLiteral("Não foi possível gravar a planilha.\n%1").arg(failed.error));
        return failed;
    }
    SpreadsheetResult result = WriteSpreadsheet(SpreadsheetFileName(dir, title), title, columns, rows);
    if (!result.ok) {
        ShowError(QStringLiteral("Não foi possível gravar a planilha \"%1\".\n%2")
                      .arg(QDir::toNativeSeparators(result.path), result.error));
        return result;
    }
    if (!opener()(result.path))
        ShowInformation(SpreadsheetSavedText(result.path));
    return result;
}
