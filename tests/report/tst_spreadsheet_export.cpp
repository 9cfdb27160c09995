// The spreadsheet export: the cells of a written file read back from its XML
// (title, bold headers, codes as text, amounts and dates as numbers), and what
// the user is told when the file cannot be opened or written.
#include "common/report/spreadsheet_export.h"

#include "common/clock.h"
#include "support/scripted_messages.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

struct Cell {
    QString type;  // "inlineStr", "s", "n" (or empty: number)...
    int style = 0;
    QString value; // the text of <v> or of the inline string
};

struct Font {
    bool bold = false;
    double size = 0;
};

QByteArray unzipMember(const QString &zip, const QString &member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, member});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

QMap<QString, Cell> readCells(const QString &xlsx)
{
    QMap<QString, Cell> cells;
    QXmlStreamReader xml(unzipMember(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
            ref = xml.attributes().value(QLatin1String("r")).toString();
            cells[ref].type = xml.attributes().value(QLatin1String("t")).toString();
            cells[ref].style = xml.attributes().value(QLatin1String("s")).toInt();
        } else if (xml.isStartElement() && (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t"))) {
            cells[ref].value += xml.readElementText();
        }
    }
    return cells;
}

// Font and number format of each cell style.
struct Styles {
    QList<Font> fonts;
    QList<QPair<int, int>> xfs; // fontId, numFmtId
    QMap<int, QString> formats;

    Font fontOf(int style) const { return fonts.value(xfs.value(style).first); }
    QString formatOf(int style) const { return formats.value(xfs.value(style).second); }
};

Styles readStyles(const QString &xlsx)
{
    Styles s;
    QXmlStreamReader xml(unzipMember(xlsx, QStringLiteral("xl/styles.xml")));
    bool inFonts = false, inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto name = xml.name();
        if (xml.isStartElement()) {
            const auto a = xml.attributes();
            if (name == QLatin1String("fonts"))
                inFonts = true;
            else if (name == QLatin1String("cellXfs"))
                inCellXfs = true;
            else if (name == QLatin1String("numFmt"))
                s.formats[a.value(QLatin1String("numFmtId")).toInt()] = a.value(QLatin1String("formatCode")).toString();
            else if (inFonts && name == QLatin1String("font"))
                s.fonts.append(Font());
            else if (inFonts && name == QLatin1String("b"))
                s.fonts.last().bold = true;
            else if (inFonts && name == QLatin1String("sz"))
                s.fonts.last().size = a.value(QLatin1String("val")).toDouble();
            else if (inCellXfs && name == QLatin1String("xf"))
                s.xfs.append({a.value(QLatin1String("fontId")).toInt(), a.value(QLatin1String("numFmtId")).toInt()});
        } else if (xml.isEndElement()) {
            if (name == QLatin1String("fonts"))
                inFonts = false;
            else if (name == QLatin1String("cellXfs"))
                inCellXfs = false;
        }
    }
    return s;
}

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

QTEST_MAIN(tst_SpreadsheetExport)
#include "tst_spreadsheet_export.moc"
