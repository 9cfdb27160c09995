// The spreadsheet export: the cells of a written file read back from its XML
// (title, bold headers, codes as text, amounts and dates as numbers), and what
// the user is told when the file cannot be opened or written.
#include "common/report/spreadsheet_export.h"

#include "common/report/page_frame.h"

#include "common/clock.h"
#include "support/scripted_messages.h"
#include "support/xlsx_reader.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kTitle = QStringLiteral("Listagem de Empresas  -  De 00000 até 99999");

QList<SheetColumn> companyColumns()
{
    return {
        {QStringLiteral("Código"), QStringLiteral("ID_EMP"), SheetColumn::Kind::Text, {}},
        {QStringLiteral("Nome"), QStringLiteral("NOM"), SheetColumn::Kind::Text, {}},
        {QStringLiteral("Valor"), QStringLiteral("VLR"), SheetColumn::Kind::Amount, {}},
        {QStringLiteral("Cadastro"), QStringLiteral("DAT"), SheetColumn::Kind::Date, {}},
        {QStringLiteral("Endereço"), QString(), SheetColumn::Kind::Text,
         [](const RowSource &r) {
             return r.value(QStringLiteral("LOGR")).toString() + QStringLiteral(", ") + r.value(QStringLiteral("NUM")).toString();
         }},
    };
}

TableRowSource companyRows()
{
    return TableRowSource(
        {QStringLiteral("ID_EMP"), QStringLiteral("NOM"), QStringLiteral("VLR"), QStringLiteral("DAT"),
         QStringLiteral("LOGR"), QStringLiteral("NUM")},
        {{QStringLiteral("00012"), QStringLiteral("AÇOS DO BRASIL"), QStringLiteral("1234.50"), QDate(2024, 3, 5),
          QStringLiteral("Rua Um"), QStringLiteral("10")},
         {QStringLiteral("00013"), QStringLiteral("BETA"), QVariant(), QVariant(), QStringLiteral("Rua Dois"),
          QStringLiteral("20")}});
}

// A list's rows read by key after the search: those of `gone` another
// station deleted meanwhile, and they hold their key alone.
class ListedRows : public TableRowSource {
public:
    ListedRows(const QStringList &fields, const QList<QVariantList> &rows, QStringList gone)
        : TableRowSource(fields, rows), m_gone(std::move(gone))
    {
    }
    bool Gone() const override { return m_gone.contains(value(QStringLiteral("ID")).toString()); }

private:
    QStringList m_gone;
};

}

class tst_SpreadsheetExport : public QObject {
    Q_OBJECT
private slots:
    void init() { Clock::Fix(QDateTime(QDate(2024, 7, 9), QTime(14, 30, 5))); }
    void cleanup() { Clock::Fix(QDateTime()); }
    void cellsReadBack();
    void titleOnlyWithoutRows();
    void savedFileIsOpenedOrItsPlaceTold_data();
    void savedFileIsOpenedOrItsPlaceTold();
    void unwritableFolderIsReported();
    void shapeWithSubtitleAndTotals();
    void tablesOneUnderTheOther();
    void failedWriteLeavesNoFile();
    void freeRowsAlignedAndWithoutTitleRow();
    void rowsFailingHalfWayLeaveNoFile();
    void datesOfTextColumnsAreDateCells();
    void dateColumnsAndFreeRowDates_data();
    void dateColumnsAndFreeRowDates();
    void rowsDeletedSinceTheSearchAreLeftOut();
};

void tst_SpreadsheetExport::cellsReadBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empresas.xlsx"));
    TableRowSource rows = companyRows();
    const SpreadsheetResult result = WriteSpreadsheet(path, kTitle, companyColumns(), &rows);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.rows, 2);

    const QMap<QString, Cell> cells = readCells(path);
    const Styles styles = readStyles(path);
    QVERIFY(!cells.isEmpty());

    QCOMPARE(cells.value(QStringLiteral("A1")).value, kTitle);
    QCOMPARE(styles.fontOf(cells.value(QStringLiteral("A1")).style).size, 16.0);
    QVERIFY(styles.fontOf(cells.value(QStringLiteral("A1")).style).bold);

    const QStringList headers = {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Valor"),
                                 QStringLiteral("Cadastro"), QStringLiteral("Endereço")};
    for (int c = 0; c < headers.size(); ++c) {
        const Cell h = cells.value(QChar(u'A' + c) + QStringLiteral("2"));
        QCOMPARE(h.value, headers[c]);
        QVERIFY(styles.fontOf(h.style).bold);
    }

    // Data from row 3: the code stays a text with its zeros.
    const Cell code = cells.value(QStringLiteral("A3"));
    QCOMPARE(code.value, QStringLiteral("00012"));
    QVERIFY(code.type == QLatin1String("inlineStr") || code.type == QLatin1String("s"));
    QVERIFY(!styles.fontOf(code.style).bold);
    QCOMPARE(cells.value(QStringLiteral("B3")).value, QStringLiteral("AÇOS DO BRASIL"));

    const Cell amount = cells.value(QStringLiteral("C3"));
    QVERIFY(amount.type.isEmpty() || amount.type == QLatin1String("n"));
    QCOMPARE(amount.value, QStringLiteral("1234.5"));
    QCOMPARE(styles.formatOf(amount.style), QStringLiteral("#,##0.00"));

    const Cell date = cells.value(QStringLiteral("D3"));
    QCOMPARE(date.value.toDouble(), double(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 5))));
    QCOMPARE(styles.formatOf(date.style), QStringLiteral("dd/mm/yyyy"));

    QCOMPARE(cells.value(QStringLiteral("E3")).value, QStringLiteral("Rua Um, 10"));
    QCOMPARE(cells.value(QStringLiteral("A4")).value, QStringLiteral("00013"));
    // Empty fields leave their cells empty.
    QVERIFY(!cells.contains(QStringLiteral("C4")));
    QVERIFY(!cells.contains(QStringLiteral("A5")));
}

void tst_SpreadsheetExport::titleOnlyWithoutRows()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("etiquetas.xlsx"));
    const SpreadsheetResult result = WriteSpreadsheet(path, kTitle, {}, nullptr);
    QVERIFY(result.ok);
    QCOMPARE(result.rows, 0);
    QCOMPARE(readCells(path).keys(), QStringList{QStringLiteral("A1")});
}

void tst_SpreadsheetExport::savedFileIsOpenedOrItsPlaceTold_data()
{
    QTest::addColumn<bool>("opens");
    QTest::newRow("opened by the desktop") << true;
    QTest::newRow("no program to open it") << false;
}

void tst_SpreadsheetExport::savedFileIsOpenedOrItsPlaceTold()
{
    QFETCH(bool, opens);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Planilhas"));
    QStringList opened;
    const FileOpener previous = SetFileOpener([&](const QString &path) {
        opened << path;
        return opens;
    });
    ScriptedMessages messages;
    TableRowSource rows = companyRows();
    const SpreadsheetResult result = ExportSpreadsheet(kTitle, companyColumns(), &rows, folder);
    SetFileOpener(previous);

    QVERIFY(result.ok);
    QCOMPARE(QFileInfo(result.path).absolutePath(), QFileInfo(folder).absoluteFilePath());
    // Named after the title, blanks run together, stamped with the date and time.
    QCOMPARE(QFileInfo(result.path).fileName(), QStringLiteral("Listagem de Empresas - De 00000 até 99999 20240709_143005.xlsx"));
    QVERIFY(QFileInfo::exists(result.path));
    QCOMPARE(opened, QStringList{result.path});
    if (opens) {
        QVERIFY(messages.shown().isEmpty());
    } else {
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown()[0].icon, MessageIcon::Information);
        QVERIFY(messages.lastText().contains(QDir::toNativeSeparators(result.path)));
    }

    // A second export in the same second does not overwrite the first.
    SetFileOpener([](const QString &) { return true; });
    TableRowSource again = companyRows();
    const SpreadsheetResult second = ExportSpreadsheet(kTitle, companyColumns(), &again, folder);
    SetFileOpener(previous);
    QVERIFY(second.ok);
    QVERIFY(second.path != result.path);
}

void tst_SpreadsheetExport::unwritableFolderIsReported()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("arquivo")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    bool opened = false;
    const FileOpener previous = SetFileOpener([&](const QString &) { return opened = true; });
    ScriptedMessages messages;
    const SpreadsheetResult result =
        ExportSpreadsheet(kTitle, companyColumns(), nullptr, dir.filePath(QStringLiteral("arquivo/sub")));
    SetFileOpener(previous);

    QVERIFY(!result.ok);
    QVERIFY(!opened);
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.shown()[0].icon, MessageIcon::Error);
    QVERIFY(messages.lastText().startsWith(QStringLiteral("Não foi possível gravar a planilha")));
}

void tst_SpreadsheetExport::shapeWithSubtitleAndTotals()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cobrancas.xlsx"));
    TableRowSource rows({QStringLiteral("ID"), QStringLiteral("VLR"), QStringLiteral("SLD")},
                        {{QStringLiteral("000001"), QStringLiteral("0.10"), QStringLiteral("1.00")},
                         {QStringLiteral("000002"), QStringLiteral("0.20"), QVariant()},
                         {QStringLiteral("000003"), QStringLiteral("1234567.05"), QStringLiteral("-0.50")}});
    SheetShape shape;
    shape.title = QStringLiteral("Listagem de Boleto de Cobrança - Associados");
    shape.titleSize = 20;
    shape.subtitle = QStringLiteral("Cobrança Recebida de 01/05/2024 até 31/05/2024");
    shape.subtitleSize = 16;
    SheetTable table;
    table.columns = {
        {QStringLiteral("Código"), QStringLiteral("ID"), SheetColumn::Kind::Text, {}, 9},
        {QStringLiteral("Valor"), QStringLiteral("VLR"), SheetColumn::Kind::Amount, {}, 0, QStringLiteral("0.00")},
        {QStringLiteral("Saldo"), QStringLiteral("SLD"), SheetColumn::Kind::Amount, {}},
    };
    table.rows = &rows;
    table.totals = {
        {{{0, SheetTotalCell::Kind::Text, QStringLiteral("Total")}, {1, SheetTotalCell::Kind::Sum},
          {2, SheetTotalCell::Kind::Count}}, true},
        {{{1, SheetTotalCell::Kind::Amount, {}, Amount::fromCents(-1234)}}, false},
    };
    shape.tables = {table};
    const SpreadsheetResult result = WriteSpreadsheet(path, shape);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.rows, 3);

    const QMap<QString, Cell> cells = readCells(path);
    const Styles styles = readStyles(path);
    QCOMPARE(cells.value(QStringLiteral("A1")).value, shape.title);
    QCOMPARE(styles.fontOf(cells.value(QStringLiteral("A1")).style).size, 20.0);
    QCOMPARE(cells.value(QStringLiteral("A2")).value, shape.subtitle);
    QCOMPARE(styles.fontOf(cells.value(QStringLiteral("A2")).style).size, 16.0);
    QVERIFY(styles.fontOf(cells.value(QStringLiteral("A2")).style).bold);
    QCOMPARE(cells.value(QStringLiteral("B3")).value, QStringLiteral("Valor"));
    QCOMPARE(cells.value(QStringLiteral("A4")).value, QStringLiteral("000001"));
    QCOMPARE(styles.formatOf(cells.value(QStringLiteral("B4")).style), QStringLiteral("0.00"));
    QCOMPARE(styles.formatOf(cells.value(QStringLiteral("C4")).style), QStringLiteral("#,##0.00"));
    QCOMPARE(cells.value(QStringLiteral("A6")).value, QStringLiteral("000003"));

    // The totals row: the label, the exact sum (never 1234567.3500000001), the count.
    const Cell label = cells.value(QStringLiteral("A7"));
    QCOMPARE(label.value, QStringLiteral("Total"));
    QVERIFY(styles.fontOf(label.style).bold);
    const Cell sum = cells.value(QStringLiteral("B7"));
    QCOMPARE(sum.value, QStringLiteral("1234567.35"));
    QVERIFY(styles.fontOf(sum.style).bold);
    QCOMPARE(styles.formatOf(sum.style), QStringLiteral("0.00"));
    QCOMPARE(cells.value(QStringLiteral("C7")).value, QStringLiteral("3"));
    // A given amount on a plain row under it.
    const Cell given = cells.value(QStringLiteral("B8"));
    QCOMPARE(given.value, QStringLiteral("-12.34"));
    QVERIFY(!styles.fontOf(given.style).bold);
    QVERIFY(!cells.contains(QStringLiteral("A9")));
    // The column width asked for.
    QVERIFY(QString::fromUtf8(unzipMember(path, QStringLiteral("xl/worksheets/sheet1.xml")))
                .contains(QStringLiteral("width=\"9.")));
}

void tst_SpreadsheetExport::tablesOneUnderTheOther()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("duas.xlsx"));
    TableRowSource first({QStringLiteral("A")}, {{QStringLiteral("x")}, {QStringLiteral("y")}});
    TableRowSource second({QStringLiteral("B")}, {{QStringLiteral("1.00")}});
    SheetShape shape;
    shape.title = QStringLiteral("Duas tabelas");
    shape.tables = {
        {{{QStringLiteral("Primeira"), QStringLiteral("A")}}, &first, true, 0, {}},
        {{{QStringLiteral("Segunda"), QStringLiteral("B"), SheetColumn::Kind::Amount}}, &second, true, 0,
         {{{{0, SheetTotalCell::Kind::Sum}}, true}}},
        // Starting on a given row, below the rest.
        {{{QStringLiteral("Terceira"), QStringLiteral("C")}}, nullptr, true, 12, {}},
    };
    const SpreadsheetResult result = WriteSpreadsheet(path, shape);
    QVERIFY2(result.ok, qPrintable(result.error));
    const QMap<QString, Cell> cells = readCells(path);
    QCOMPARE(cells.value(QStringLiteral("A2")).value, QStringLiteral("Primeira"));
    QCOMPARE(cells.value(QStringLiteral("A4")).value, QStringLiteral("y"));
    QVERIFY(!cells.contains(QStringLiteral("A5")));
    QCOMPARE(cells.value(QStringLiteral("A6")).value, QStringLiteral("Segunda"));
    QCOMPARE(cells.value(QStringLiteral("A7")).value, QStringLiteral("1"));
    QCOMPARE(cells.value(QStringLiteral("A8")).value, QStringLiteral("1"));
    QCOMPARE(cells.value(QStringLiteral("A12")).value, QStringLiteral("Terceira"));
}

void tst_SpreadsheetExport::failedWriteLeavesNoFile()
{
    QTemporaryDir dir;
    // A folder where the file should be: the rename cannot replace it.
    const QString path = dir.filePath(QStringLiteral("ocupado.xlsx"));
    QVERIFY(QDir().mkpath(path + QStringLiteral("/dentro")));
    TableRowSource rows = companyRows();
    const SpreadsheetResult result = WriteSpreadsheet(path, kTitle, companyColumns(), &rows);
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void tst_SpreadsheetExport::freeRowsAlignedAndWithoutTitleRow()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("blocos.xlsx"));
    SheetShape shape;
    shape.title = QStringLiteral("Bloco");
    shape.titleSize = 18;
    shape.titleColumn = 1;
    SheetTable table;
    SheetColumn code{QStringLiteral("Código"), QString(), SheetColumn::Kind::Text, {}};
    code.alignment = Qt::AlignHCenter;
    table.columns = {code};
    table.startRow = 4;
    int handed = 0;
    table.lines = [&handed]() -> std::optional<SheetLine> {
        switch (handed++) {
        case 0:
            return SheetLine{{{1, QStringLiteral("Titulo")}}, true};
        case 1:
            return SheetLine{};
        case 2:
            return SheetLine{{{0, QStringLiteral("007"), Qt::AlignLeft}, {2, QStringLiteral("X")}}, false};
        default:
            return std::nullopt;
        }
    };
    shape.tables = {table};
    const SpreadsheetResult result = WriteSpreadsheet(path, shape);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.rows, 3);
    const QMap<QString, Cell> cells = readCells(path);
    const Styles styles = readStyles(path);
    QCOMPARE(cells.value(QStringLiteral("B1")).value, QStringLiteral("Bloco"));
    QCOMPARE(styles.fontOf(cells.value(QStringLiteral("B1")).style).size, 18.0);
    QCOMPARE(cells.value(QStringLiteral("A4")).value, QStringLiteral("Código"));
    QCOMPARE(cells.value(QStringLiteral("B5")).value, QStringLiteral("Titulo"));
    QVERIFY(styles.fontOf(cells.value(QStringLiteral("B5")).style).bold);
    QCOMPARE(cells.value(QStringLiteral("A7")).value, QStringLiteral("007"));
    QCOMPARE(cells.value(QStringLiteral("A7")).type, QStringLiteral("inlineStr"));
    QVERIFY(!styles.fontOf(cells.value(QStringLiteral("A7")).style).bold);
    QCOMPARE(cells.value(QStringLiteral("C7")).value, QStringLiteral("X"));
    QVERIFY(!cells.contains(QStringLiteral("A6")));
    const QString xml = QString::fromUtf8(unzipMember(path, QStringLiteral("xl/styles.xml")));
    QVERIFY(xml.contains(QStringLiteral("horizontal=\"center\"")));
    QVERIFY(xml.contains(QStringLiteral("horizontal=\"left\"")));

    // No title row at all: the header takes row 1.
    shape.titleRow = false;
    shape.tables[0].startRow = 0;
    handed = 3;
    const QString bare = dir.filePath(QStringLiteral("sem_titulo.xlsx"));
    QVERIFY(WriteSpreadsheet(bare, shape).ok);
    QCOMPARE(readCells(bare).keys(), QStringList{QStringLiteral("A1")});
    QCOMPARE(readCells(bare).value(QStringLiteral("A1")).value, QStringLiteral("Código"));
}

void tst_SpreadsheetExport::rowsFailingHalfWayLeaveNoFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("falha.xlsx"));
    SheetShape shape;
    shape.title = QStringLiteral("Falha");
    SheetTable table;
    int handed = 0;
    table.lines = [&handed]() -> std::optional<SheetLine> {
        if (handed++ < 2)
            return SheetLine{{{0, QStringLiteral("linha")}}, false};
        throw std::runtime_error("the statement was refused");
    };
    shape.tables = {table};
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, WriteSpreadsheet(path, shape));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A column declared as text whose statement returns dates (a report's date
// columns) still gives date cells; codes and date-like texts stay text.
void tst_SpreadsheetExport::datesOfTextColumnsAreDateCells()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("datas.xlsx"));
    const QList<SheetColumn> columns = {
        {QStringLiteral("Vencimento"), QStringLiteral("DAT_V"), SheetColumn::Kind::Text, {}},
        {QStringLiteral("Gravado"), QStringLiteral("DH"), SheetColumn::Kind::Text, {}},
        {QStringLiteral("Referência"), QStringLiteral("REF"), SheetColumn::Kind::Text, {}},
    };
    TableRowSource rows({QStringLiteral("DAT_V"), QStringLiteral("DH"), QStringLiteral("REF")},
                        {{QDate(2026, 12, 15), QDateTime(QDate(2026, 1, 2), QTime(8, 30, 0)), QStringLiteral("15/12/2026")},
                         {QDate(), QVariant(), QStringLiteral("0012")}});
    QVERIFY(WriteSpreadsheet(path, kTitle, columns, &rows).ok);
    const QMap<QString, Cell> cells = readCells(path);
    const Styles styles = readStyles(path);
    const Cell due = cells.value(QStringLiteral("A3"));
    QVERIFY2(due.type.isEmpty() || due.type == QLatin1String("n"), qPrintable(due.type));
    QCOMPARE(due.value.toDouble(), double(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 15))));
    QCOMPARE(styles.formatOf(due.style), QStringLiteral("dd/mm/yyyy"));
    const Cell stamp = cells.value(QStringLiteral("B3"));
    QVERIFY(stamp.type.isEmpty() || stamp.type == QLatin1String("n"));
    QCOMPARE(stamp.value.toDouble(), QDate(1899, 12, 30).daysTo(QDate(2026, 1, 2)) + 8.5 / 24);
    QCOMPARE(styles.formatOf(stamp.style), QStringLiteral("dd/mm/yyyy hh:mm:ss"));
    for (const char *ref : {"C3", "C4"}) {
        const Cell text = cells.value(QString::fromLatin1(ref));
        QVERIFY2(text.type == QLatin1String("inlineStr") || text.type == QLatin1String("s"), ref);
    }
    QCOMPARE(cells.value(QStringLiteral("C4")).value, QStringLiteral("0012"));
    // An invalid date is no date at all: nothing rather than a day of 1899.
    QVERIFY(!cells.contains(QStringLiteral("A4")) || cells.value(QStringLiteral("A4")).value.isEmpty());
}

void tst_SpreadsheetExport::dateColumnsAndFreeRowDates_data()
{
    QTest::addColumn<bool>("freeRow");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("date"); // the date cell expected; empty: text as shown
    QTest::addColumn<QString>("text");
    QTest::newRow("date column, a date") << false << QVariant(QDate(2027, 1, 13)) << "13/01/2027" << "";
    // A computed report's rows carry their dates as text.
    QTest::newRow("date column, its text") << false << QVariant(QStringLiteral("13/01/2027")) << "13/01/2027" << "";
    QTest::newRow("date column, a label") << false << QVariant(QStringLiteral("Saldo Inicial")) << ""
                                          << "Saldo Inicial";
    QTest::newRow("date column, a document number") << false << QVariant(QStringLiteral("NF 12/2027")) << ""
                                                    << "NF 12/2027";
    QTest::newRow("free row, a date") << true << QVariant(QDate(1998, 7, 31)) << "31/07/1998" << "";
    QTest::newRow("free row, text like a date") << true << QVariant(QStringLiteral("31/07/1998")) << ""
                                                << "31/07/1998";
}

void tst_SpreadsheetExport::dateColumnsAndFreeRowDates()
{
    QFETCH(bool, freeRow);
    QFETCH(QVariant, value);
    QFETCH(QString, date);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("datas.xlsx"));
    TableRowSource rows({QStringLiteral("NOM"), QStringLiteral("DAT")}, {{QStringLiteral("ANA"), value}});
    SheetTable table;
    table.columns = {SheetText("Nome", "NOM"), SheetDate("Nascimento", "DAT")};
    table.columns[1].alignment = Qt::AlignHCenter;
    if (freeRow) {
        table.lines = SheetLinesByBlock([&rows](QList<SheetLine> &block) {
            if (!rows.next())
                return false;
            block << SheetLine{{SheetValueCell(0, rows.value(QStringLiteral("NOM"))),
                                SheetValueCell(1, rows.value(QStringLiteral("DAT")), Qt::AlignHCenter)}};
            return true;
        });
    } else {
        table.rows = &rows;
    }
    SheetShape shape;
    shape.title = kTitle;
    shape.tables = {table};
    QVERIFY(WriteSpreadsheet(path, shape).ok);
    const QMap<QString, Cell> cells = readCells(path);
    const Styles styles = readStyles(path);
    QCOMPARE(cells.value(QStringLiteral("A3")).value, QStringLiteral("ANA"));
    const Cell cell = cells.value(QStringLiteral("B3"));
    if (date.isEmpty()) {
        QVERIFY2(cell.type == QLatin1String("inlineStr") || cell.type == QLatin1String("s"), qPrintable(cell.type));
        QCOMPARE(cell.value, text);
    } else {
        QVERIFY2(cell.type.isEmpty() || cell.type == QLatin1String("n"), qPrintable(cell.type));
        QCOMPARE(cell.value, SheetDateValue(date));
        QCOMPARE(styles.formatOf(cell.style), QStringLiteral("dd/mm/yyyy"));
    }
}

// The sheet of a list is what its print is: a row another station deleted
// since the search is neither written (once its key stood alone on a line)
// nor counted nor summed.
void tst_SpreadsheetExport::rowsDeletedSinceTheSearchAreLeftOut()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.xlsx"));
    ListedRows rows({QStringLiteral("ID"), QStringLiteral("VLR")},
                    {{QStringLiteral("000001"), QStringLiteral("0.10")},
                     {QStringLiteral("000002"), QVariant()},
                     {QStringLiteral("000003"), QStringLiteral("1.00")},
                     {QStringLiteral("000004"), QVariant()}},
                    {QStringLiteral("000002"), QStringLiteral("000004")});
    SheetShape shape = DefaultSheetShape(kTitle,
                                         {{QStringLiteral("Código"), QStringLiteral("ID"), SheetColumn::Kind::Text, {}},
                                          {QStringLiteral("Valor"), QStringLiteral("VLR"), SheetColumn::Kind::Amount, {}}},
                                         &rows);
    shape.tables[0].totals = {{{{0, SheetTotalCell::Kind::Count}, {1, SheetTotalCell::Kind::Sum}}, true}};
    const SpreadsheetResult result = WriteSpreadsheet(path, shape);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.rows, 2);

    const QMap<QString, Cell> cells = readCells(path);
    QCOMPARE(cells.value(QStringLiteral("A3")).value, QStringLiteral("000001"));
    QCOMPARE(cells.value(QStringLiteral("A4")).value, QStringLiteral("000003"));
    // The totals row right under them: two rows, 1,10.
    QCOMPARE(cells.value(QStringLiteral("A5")).value, QStringLiteral("2"));
    QCOMPARE(cells.value(QStringLiteral("B5")).value, QStringLiteral("1.1"));
    QVERIFY(!cells.contains(QStringLiteral("A6")));
}

QTEST_MAIN(tst_SpreadsheetExport)
#include "tst_spreadsheet_export.moc"
