// The club's turnstile list: who is listed, who is blocked by an overdue
// slip (with his dependants), the card numbers, and the bytes of the file the
// turnstile reads.
#include "registers/register_fixture.h"
#include "common/clock.h"
#include "common/output_folder.h"
#include "members/club_export.h"
#include "support/scripted_messages.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace RegisterFixture;

namespace {

// Generates the club's turnstile list from members, dependants and slips and compares the grid and
// the saved file with what is expected. init() empties those tables and fixes the date at 20 May
// 2024, from which overdue days are counted. A test inserts its rows, fills the grid with
// B_GerarClick and writes it out with B_SalvarClick. The output folder is shared by the whole
// program, so a test that changes it sets it back. GridLines joins the six columns of each grid
// row, with an empty text where a cell has no item.
QStringList GridLines(const TFEXPORT_CLU &form)
{
    QStringList lines;
    for (int r = 0; r < form.G_LISTA->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 6; ++c) {
            const QTableWidgetItem *item = form.G_LISTA->item(r, c);
            cells << (item ? item->text() : QString());
        }
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

// A file that cannot be opened gives "<missing>", so it is not mistaken for an empty one.
QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestClubExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void listAndFile();
    void overdueCutOff_data();
    void overdueCutOff();
    void emptyGridAndUnwritableFolder();

private:
    QTemporaryDir m_folder;
};

void TestClubExport::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    QVERIFY(m_folder.isValid());
    SetOutputFolder(m_folder.path());
}

void TestClubExport::cleanupTestCase()
{
    // Cleared before m_folder is deleted along with the test object, so the setting does not go on
    // naming a folder that is gone.
    SetOutputFolder(QString());
}

// Runs before each data row too, which lets every row of overdueCutOff insert member 00001 afresh.
// ASS_DEP and COB_CB, which refer to members, are emptied before ASS, and member 00000 is kept.
void TestClubExport::init()
{
    UseBuiltInUser();
    Clock::Fix(QDateTime(QDate(2024, 5, 20), QTime(8, 0)));
    for (const char *table : {"ASS_DEP", "COB_CB"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    TestDatabase::Exec(QStringLiteral("Delete From ASS Where ID_ASS <> '00000'"));
}

void TestClubExport::listAndFile()
{
    ScriptedMessages msgs;
    TestDatabase::Exec(QStringLiteral(
        "Insert Into ASS (ID_ASS, MAT, NOM, ASS_SIN, ASS_CLU) Values "
        "('00007', '00007', 'ANA;PAULA', 'Sim', 'Sim'), "      // blocked, dependants follow her
        "('00008', '00008', 'BRUNO', 'Sim', 'Não'), "           // not in the club
        "('00009', '00009', '', 'Sim', 'Sim'), "                // no name
        "('00010', '00010', 'CÉSAR Ω', 'Sim', 'Sim'), "         // a character the code page lacks
        "('00011', '00011', 'DORA', 'Sim', 'Sim')"));           // an old slip, settled
    TestDatabase::Exec(QStringLiteral(
        "Insert Into ASS_DEP (ID_ASS, ID_DEP, NOM, STATUS) Values ('00007', '01', 'FILHO', 'Desativo'), "
        "('00007', '03', 'FILHA', 'Ativo'), ('00011', '01', 'NETO', 'Ativo')"));
    // Slip 000001 fell due 8 days before the fixed date. 000002 has 0 in both SLD and VLR_BX and
    // still counts as open, while 000003, with 80 in VLR_BX, is settled. 000004 is of type E, so
    // it does not block member 00010.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into COB_CB (ID_COB_CB, TIP, ID_EMPASS, DAT_V, SLD, VLR_BX) Values "
        "('000001', 'A', '00007', '2024-05-12', 1234.5, 0), "
        "('000002', 'A', '00007', '2024-04-01', 0, 0), "
        "('000003', 'A', '00011', '2023-01-01', 0, 80), "
        "('000004', 'E', '00010', '2023-01-01', 50, 0)"));
    TFEXPORT_CLU form;
    form.show();
    QCOMPARE(AppState().Tela, QStringLiteral("FEXPORT_CLU"));
    form.B_GerarClick();
    // A card number is the member's code and two more digits, 00 for the member or the ID_DEP of a
    // dependant, filled with zeros to ten: 00007 and 03 give 0000000703. FILHO is Desativo and
    // gets no line.
    QCOMPARE(GridLines(form), (QStringList{
                                  "ANA;PAULA|0000000700|Titular|Não|2 Boletos no Total R$ 1.234,50|Não",
                                  "FILHA|0000000703|Dependente|Não||",
                                  "CÉSAR Ω|0000001000|Titular|Sim||",
                                  "DORA|0000001100|Titular|Sim||",
                                  "NETO|0000001101|Dependente|Sim||",
                              }));
    QCOMPARE(form.Label_STATUS->text(), QStringLiteral("Lista gerada com sucesso! 5 Registros Gerados."));

    form.B_SalvarClick();
    const QString path = QDir(m_folder.path()).filePath(QStringLiteral("arquivo_catraca.csv"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Arquivo \"") + QDir::toNativeSeparators(path)
                                       + QStringLiteral("\" salvo com sucesso!")});
    // One byte a character and CR LF line ends: É is C9, and Ω, which has no byte, becomes '?'.
    // The semicolon in ANA;PAULA turns into a blank, as it would start another column. In C++ a
    // hex escape swallows the hex digits after it, so none may follow one directly in these
    // literals.
    QCOMPARE(ReadFile(path), QByteArray("Nome;N\xba Cart\xe3o;Categoria;Liberado\r\n"
                                        "ANA PAULA;0000000700;Titular;N\xe3o\r\n"
                                        "FILHA;0000000703;Dependente;N\xe3o\r\n"
                                        "C\xc9SAR ?;0000001000;Titular;Sim\r\n"
                                        "DORA;0000001100;Titular;Sim\r\n"
                                        "NETO;0000001101;Dependente;Sim\r\n"));
    QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("arquivo_catraca.csv")});
}

void TestClubExport::overdueCutOff_data()
{
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<QString>("released");
    // The due dates come to 12, 13 and 14 May: seven days overdue block a member, six do not.
    QTest::newRow("8 days") << 8 << "Não";
    QTest::newRow("7 days") << 7 << "Não";
    QTest::newRow("6 days") << 6 << "Sim";
}

void TestClubExport::overdueCutOff()
{
    QFETCH(int, daysAgo);
    QFETCH(QString, released);
    ScriptedMessages msgs;
    TestDatabase::Exec(QStringLiteral("Insert Into ASS (ID_ASS, MAT, NOM, ASS_SIN, ASS_CLU) Values "
                                      "('00001', '00001', 'JOSE', 'Sim', 'Sim')"));
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, ID_EMPASS, DAT_V, SLD, VLR_BX) Values "
                                      "('000001', 'A', '00001', '%1', 10, 0)")
                           .arg(QDate(2024, 5, 20).addDays(-daysAgo).toString(Qt::ISODate)));
    TFEXPORT_CLU form;
    form.B_GerarClick();
    QCOMPARE(form.G_LISTA->item(0, 3)->text(), released);
}

void TestClubExport::emptyGridAndUnwritableFolder()
{
    ScriptedMessages msgs;
    TFEXPORT_CLU form;
    form.B_SalvarClick();
    const QString path = QDir(m_folder.path()).filePath(QStringLiteral("arquivo_catraca.csv"));
    // Nothing was generated, yet one line of four empty fields follows the headings. The exact
    // comparison also shows that an earlier file of this name is replaced and not added to.
    QCOMPARE(ReadFile(path), QByteArray("Nome;N\xba Cart\xe3o;Categoria;Liberado\r\n;;;\r\n"));

    // A file that cannot be created (a folder holds its name): the message
    // names it and nothing is said saved.
    msgs.clear();
    QTemporaryDir other;
    QVERIFY(QDir(other.path()).mkdir(TFEXPORT_CLU::FileName));
    SetOutputFolder(other.path());
    form.B_SalvarClick();
    // Set back before the checks, because a failed check leaves the function at once and the
    // setting would still name `other`, which is deleted on the way out.
    SetOutputFolder(m_folder.path());
    QCOMPARE(msgs.texts().size(), 1);
    QVERIFY2(msgs.texts().first().contains(QDir::toNativeSeparators(QDir(other.path()).filePath(TFEXPORT_CLU::FileName))),
             qPrintable(msgs.texts().first()));
    QVERIFY(!msgs.texts().first().contains(QStringLiteral("sucesso")));
}

QTEST_MAIN(TestClubExport)
#include "tst_club_export.moc"
