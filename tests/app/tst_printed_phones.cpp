// Every printed list and spreadsheet that carries a telephone prints it as
// the phone fields show it, (31)98888-7777 and (31)3333-4444, never the
// stored digits: the phone book, the appointment agenda, the companies with
// active billing, the movement folders, the consultation guide and a sheet's
// telephone column.
#include "common/report/page_frame.h"
#include "common/report/spreadsheet_export.h"
#include "company_billing/company_slip_report.h"
#include "registers/movement_folder_report.h"
#include "services/appointment_report.h"
#include "services/consultation_report.h"
#include "services/phone_book_report.h"
#include "support/xlsx_reader.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

const QString kLandline = QStringLiteral("3133334444");
const QString kMobile = QStringLiteral("31988887777");

// One row holding the landline in `landlineField` and the mobile in `mobileField`.
TableRowSource OneRow(const QString &landlineField, const QString &mobileField)
{
    // NOM is the same in each print; the caller names the two fields its report reads its phones
    // from.
    return TableRowSource({QStringLiteral("NOM"), landlineField, mobileField},
                          {{QStringLiteral("ANA"), kLandline, kMobile}});
}

// Pages are numbered from 1, so the loop runs up to and including pageCount().
QStringList Texts(const ReportDocument &doc)
{
    QStringList texts;
    for (int page = 1; page <= doc.pageCount(); ++page)
        for (const PageText &t : doc.textsOnPage(page))
            texts << t.text;
    return texts;
}

// The texts a report lays out for one row with a landline and a mobile.
using Printed = std::function<QStringList()>;

const QMap<QString, Printed> &reports()
{
    // Holds functions, so a print is laid out, or the sheet written, when its test row runs.
    static const QMap<QString, Printed> printed{
        {QStringLiteral("phone book"),
         [] {
             ListReport list;
             list.Columns = TFTEL_I::Columns();
             TFTEL_I::Configure(list);
             TableRowSource rows = OneRow(QStringLiteral("TEL"), QStringLiteral("CEL"));
             return Texts(list.MOD_01(rows));
         }},
        {QStringLiteral("appointment agenda"),
         [] {
             TableRowSource rows = OneRow(QStringLiteral("TEL"), QStringLiteral("AGDCEL"));
             return Texts(TFAGD_I::MOD_01(rows, {}));
         }},
        {QStringLiteral("companies with active billing"),
         [] {
             TFBOL_EMP_I slips;
             TableRowSource rows = OneRow(QStringLiteral("TEL"), QStringLiteral("CEL"));
             return Texts(slips.MOD_04(rows));
         }},
        {QStringLiteral("movement folders, list"),
         [] {
             TableRowSource rows = OneRow(QStringLiteral("TEL"), QStringLiteral("CEL"));
             return Texts(TFPMV_I::MOD_01({}).MOD_01(rows));
         }},
        {QStringLiteral("movement folders, records"),
         [] {
             // The records are given the second number in FAX, so here the mobile stands there.
             TableRowSource rows = OneRow(QStringLiteral("TEL"), QStringLiteral("FAX"));
             return Texts(TFPMV_I::MOD_02(rows, {}));
         }},
        {QStringLiteral("consultation guide"),
         [] {
             TableRowSource rows = OneRow(QStringLiteral("EMPTEL"), QStringLiteral("CONSTEL_2"));
             return Texts(TFCONS_I::MOD_02(rows, {}));
         }},
        {QStringLiteral("spreadsheet"),
         [] {
             // The folder and the sheet in it are removed when `dir` goes out of scope, so the
             // cells have to be read back before the lambda returns.
             QTemporaryDir dir;
             const QString path = dir.filePath(QStringLiteral("fones.xlsx"));
             TableRowSource rows = OneRow(QStringLiteral("TEL"), QStringLiteral("CEL"));
             WriteSpreadsheet(path, QStringLiteral("Fones"),
                              {SheetText("Nome", "NOM"), SheetPhone("Telefone", "TEL"), SheetPhone("Celular", "CEL")},
                              &rows);
             // The cell values stand in for a document's texts, so the sheet goes through the same
             // checks as the prints.
             QStringList texts;
             for (const Cell &c : readCells(path))
                 texts << c.value;
             return texts;
         }},
    };
    return printed;
}

} // namespace

class TestPrintedPhones : public QObject {
    Q_OBJECT
private slots:
    void printedAsShown_data();
    void printedAsShown();
};

void TestPrintedPhones::printedAsShown_data()
{
    QTest::addColumn<QString>("report");
    for (const QString &name : reports().keys())
        QTest::newRow(qPrintable(name)) << name;
}

// Checks both ways: the two numbers have to be there as shown, and the stored digits must be
// nowhere, not even in another place of the same print.
void TestPrintedPhones::printedAsShown()
{
    QFETCH(QString, report);
    const QStringList texts = reports().value(report)();
    // contains() on the list asks for a text equal to the number, so the phone has to stand as a
    // text or cell of its own. A label in the same text, as in "Tel. (31)3333-4444", would not
    // match.
    QVERIFY2(texts.contains(QStringLiteral("(31)3333-4444")), qPrintable(texts.join(QLatin1Char('|'))));
    QVERIFY2(texts.contains(QStringLiteral("(31)98888-7777")), qPrintable(texts.join(QLatin1Char('|'))));
    // Here contains() looks inside each text, so stored digits within a longer one fail as well.
    // The shown form passes, as its brackets and dash break up the digits.
    for (const QString &t : texts)
        QVERIFY2(!t.contains(kLandline) && !t.contains(kMobile), qPrintable(t));
}

QTEST_MAIN(TestPrintedPhones)
#include "tst_printed_phones.moc"
