// Putting an account item into and out of the pre-billing templates, and the
// usage-file import with its log, on a real database.
#include "billing/engine/account_adjustment.h"
#include "support/test_database.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// key, member, type, status, then (account, amount) of the three lines.
void Template(const char *key, const char *member, const char *type, const char *a0, const char *v0, const char *a1,
              const char *v1, const char *a2, const char *v2, const char *status = "Ativo")
{
    // SLD goes in as 0 whatever the amounts are, so a nonzero total read later was worked out by
    // the call under test. The first arg() fills nine placeholders in one pass and leaves %10 to
    // the second. The amounts go in unquoted and so need a decimal point, not a comma.
    TestDatabase::Exec(QStringLiteral("Insert Into COB_PRE (ID_COB_PRE, ID_EMPASS, ID_TIP_COB, STATUS, ID_PLC, VLR, "
                                      "ID_PLC_1, VLR_1, ID_PLC_2, VLR_2, SLD) Values ('%1', '%2', '%3', '%4', '%5', %6, "
                                      "'%7', %8, '%9', %10, 0)")
                           .arg(QString::fromLatin1(key), QString::fromLatin1(member), QString::fromLatin1(type),
                                QString::fromLatin1(status), QString::fromLatin1(a0), QString::fromLatin1(v0),
                                QString::fromLatin1(a1), QString::fromLatin1(v1), QString::fromLatin1(a2))
                           .arg(QString::fromLatin1(v2)));
}

QStringList Lines()
{
    // The order by key lets a test address a template by position: at(0) is 000001, at(1) is
    // 000002, and so on.
    return TestDatabase::Rows(QStringLiteral(
        "Select ID_COB_PRE, ID_PLC, VLR, ID_PLC_1, VLR_1, ID_PLC_2, VLR_2, SLD From COB_PRE Order By ID_COB_PRE"));
}

AccountAdjustment Target(const char *amount = "0")
{
    // Matches templates by type 001 and status Ativo, which leaves 000005 (type 002) and 000006
    // (Inativo) out of every call made with this target.
    AccountAdjustment a;
    a.status = QStringLiteral("Ativo");
    a.account = QStringLiteral("00500");
    a.billingType = QStringLiteral("001");
    a.amount = Amount::fromSql(QString::fromLatin1(amount));
    return a;
}

// A layout-0 line: code in columns 1-12, amount in 57-67.
QString Layout0(const QString &code, const QString &amount)
{
    // Neither padding call cuts a longer text, so a code over 56 characters or an amount over 11
    // would shift the columns. "12.50" ends at column 67 and starts at 63.
    return code.leftJustified(56, QLatin1Char(' ')) + amount.rightJustified(11, QLatin1Char(' '));
}

} // namespace

// The tests share one database, and each starts from the same six templates, so none depends on
// what another left behind. Expected rows are written out in full, untouched templates included,
// to catch a change that reaches too far.
class TestAccountAdjustment : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void includeIntoTheFirstEmptyLine();
    void excludeTheFirstLineCarryingIt();
    void failureMidwayChangesNothing_data();
    void failureMidwayChangesNothing();
    void usageFileImport();
    void usageFileLayout4();
    void usageFileOfAnotherLayout();
    void unreadableFile();
    void usageImportStoppedMidway_data();
    void usageImportStoppedMidway();
};

void TestAccountAdjustment::initTestCase()
{
    // A skip here skips every test of the class, so a machine without a server reports no
    // failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
}

void TestAccountAdjustment::init()
{
    // Runs before each test function and each of its data rows. An account of 00000 marks an empty
    // line.
    TestDatabase::Exec(QStringLiteral("Delete From COB_PRE"));
    Template("000001", "00010", "001", "00100", "10", "00200", "20", "00000", "0");
    Template("000002", "00011", "001", "00100", "10", "00000", "0", "00000", "0");
    // All three lines are taken, so this template can receive nothing.
    Template("000003", "00012", "001", "00100", "10", "00200", "20", "00300", "30");
    // Already carries 00500 for the same member as 000001, so an inclusion has to pass it over and
    // choose 000001.
    Template("000004", "00010", "001", "00500", "5", "00000", "0", "00000", "0");
    Template("000005", "00010", "002", "00100", "10", "00000", "0", "00000", "0");
    Template("000006", "00010", "001", "00100", "10", "00000", "0", "00000", "0", "Inativo");
}

void TestAccountAdjustment::includeIntoTheFirstEmptyLine()
{
    // The result counts the templates changed: 000001 takes the item on its third line (10 + 20 +
    // 7,50 = 37,50) and 000002 on its second (10 + 7,50 = 17,50). 000003 is full and 000004
    // already carries the item.
    QCOMPARE(IncludeAccount(Target("7.5")), 2);
    QCOMPARE(Lines(), (QStringList{"000001|00100|10,00|00200|20,00|00500|7,50|37,50",
                                   "000002|00100|10,00|00500|7,50|00000|0,00|17,50",
                                   "000003|00100|10,00|00200|20,00|00300|30,00|0,00",
                                   "000004|00500|5,00|00000|0,00|00000|0,00|0,00",
                                   "000005|00100|10,00|00000|0,00|00000|0,00|0,00",
                                   "000006|00100|10,00|00000|0,00|00000|0,00|0,00"}));
    // At 0,00 the item goes in with amount 0.
    TestDatabase::Exec(QStringLiteral("Update COB_PRE Set ID_PLC_1 = '00000', VLR_1 = 0 Where ID_COB_PRE = '000002'"));
    // Only 000002 qualifies now, since 000001 kept the item from the first call. The manual update
    // left its SLD at 17,50, so the 10,00 below proves that the total is worked out again even for
    // an amount of 0.
    QCOMPARE(IncludeAccount(Target("0")), 1);
    QCOMPARE(Lines().at(1), QStringLiteral("000002|00100|10,00|00500|0,00|00000|0,00|10,00"));
}

void TestAccountAdjustment::excludeTheFirstLineCarryingIt()
{
    // Puts the item on two lines of 000001, the second still with its amount of 20 and the third
    // with 3, to show that one call clears just the first of them.
    TestDatabase::Exec(QStringLiteral("Update COB_PRE Set ID_PLC_1 = '00500', ID_PLC_2 = '00500', VLR_2 = 3 Where "
                                      "ID_COB_PRE = '000001'"));
    // The target's amount is 0 while the lines removed hold 20 and 5: the account alone picks the
    // line. In 000001 the third line stays where it is, leaving 10 + 3 = 13,00.
    QCOMPARE(ExcludeAccount(Target()), 2);
    QCOMPARE(Lines().at(0), QStringLiteral("000001|00100|10,00|00000|0,00|00500|3,00|13,00"));
    // A template whose only item is taken out stays in the table with three empty lines.
    QCOMPARE(Lines().at(3), QStringLiteral("000004|00000|0,00|00000|0,00|00000|0,00|0,00"));
}

void TestAccountAdjustment::failureMidwayChangesNothing_data()
{
    QTest::addColumn<bool>("include");
    QTest::newRow("Incluir") << true;
    QTest::newRow("Excluir") << false;
}

void TestAccountAdjustment::failureMidwayChangesNothing()
{
    QFETCH(bool, include);
    // Gives the exclusion a second template to change besides 000004; with one alone, the hook
    // below would never reach its second call. The inclusion already has two, 000001 and 000002.
    TestDatabase::Exec(QStringLiteral("Update COB_PRE Set ID_PLC_2 = '00500' Where ID_COB_PRE = '000003'"));
    const QStringList before = Lines();
    AccountAdjustment a = Target("1");
    int seen = 0;
    // Called after each template's update, so when the second call fails the first template has
    // already been written and must be rolled back.
    a.afterUpdate = [&seen](const QString &) {
        if (++seen == 2)
            RunSql(QStringLiteral("Update NO_SUCH_TABLE Set X = 1"));
    };
    QVERIFY_THROWS_EXCEPTION(DbError, include ? IncludeAccount(a) : ExcludeAccount(a));
    // Shows that the failure came at the second template; an earlier one would let the comparison
    // below pass with nothing to undo.
    QCOMPARE(seen, 2);
    QCOMPARE(Lines(), before);
}

void TestAccountAdjustment::usageFileImport()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("UTIL.TXT"));
    // Codes are padded to five digits, so "10" is member 00010. Each line meets a different
    // outcome: the first finds the free third line of 000001, the second finds only the full
    // 000003, and the last goes to the second line of 000002.
    const QStringList lines = {
        Layout0(QStringLiteral("10"), QStringLiteral("12.50")),  // 000001 and 000004? 000004 carries it
        Layout0(QStringLiteral("12"), QStringLiteral("3.00")),   // all lines taken
        Layout0(QStringLiteral("99"), QStringLiteral("1.00")),   // no template
        Layout0(QStringLiteral("1X"), QStringLiteral("1.00")),   // bad code
        Layout0(QStringLiteral("11"), QStringLiteral("1,00")),   // bad amount
        Layout0(QStringLiteral("11"), QStringLiteral("0.5")),
    };
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    f.close();
    UsageImport import;
    import.target = Target();
    import.layout = 0;
    import.path = path;
    import.accountName = QStringLiteral("PLANO ODONTO");
    import.billingTypeName = QStringLiteral("CAIXA");
    QStringList statuses;
    import.status = [&statuses](const QString &s) { statuses << s; };
    const UsageImportResult r = ImportUsageFile(import);
    QVERIFY(r.read);
    QVERIFY(!r.stopped);
    // Not the number of lines: the file has six, which are split between imported and notImported
    // below.
    QCOMPARE(r.count, 7);
    // 12,50 from the first line and 0,50 from the last; refused lines add nothing.
    QCOMPARE(r.total.toText(), QStringLiteral("13,00"));
    // Two lines charged, four not: counted, never told as a success.
    QCOMPARE(r.imported, 2);
    QCOMPARE(r.notImported, 4);
    QVERIFY(!r.complete());
    QCOMPARE(r.message, QStringLiteral("Arquivo importado em parte! 2 linhas importadas (total 13), 4 linhas não "
                                       "importadas."));
    // Reported with the padded member code and the amount as the file writes it, with a point.
    QCOMPARE(statuses.first(), QStringLiteral("Importando Associado \"00010\"  -  Valor R$ 12.50"));
    // Four heading entries come before the lines, the empty one included, so the entry of the
    // first line is at index 4. A charged line is logged with the column and the template that
    // took it.
    QCOMPARE(r.log, (QStringList{
                        QStringLiteral("LOG DO ARQUIVO       \" ") + path + QStringLiteral(" \" - Operadora A"),
                        QStringLiteral("   PLANO DE CONTAS   \" 00500 - PLANO ODONTO \""),
                        QStringLiteral("   TIPO DE COBRANÇA  \" 001 - CAIXA \""),
                        QString(),
                        lines.at(0) + QStringLiteral(" - ID_PLC_2  000001"),
                        lines.at(1) + QStringLiteral(" - Não Foi possivel inserir registro"),
                        lines.at(2) + QStringLiteral(" - Registro não encontrado"),
                        lines.at(3) + QStringLiteral(" - Código inválido"),
                        lines.at(4) + QStringLiteral(" - Valor inválido"),
                        lines.at(5) + QStringLiteral(" - ID_PLC_1  000002"),
                    }));
    QCOMPARE(Lines().at(0), QStringLiteral("000001|00100|10,00|00200|20,00|00500|12,50|42,50"));
    QCOMPARE(Lines().at(1), QStringLiteral("000002|00100|10,00|00500|0,50|00000|0,00|10,50"));
    // The same file again: every member's template now carries the item.
    const UsageImportResult again = ImportUsageFile(import);
    QCOMPARE(again.total.toText(), QStringLiteral("0,00"));
    // 000001 now carries the item and is no longer a candidate, so the line reads as not found,
    // unlike a line whose template is merely full.
    QVERIFY(again.log.at(4).endsWith(QStringLiteral(" - Registro não encontrado")));
    QCOMPARE(again.imported, 0);
    QCOMPARE(again.notImported, 6);
    QCOMPARE(again.message, QStringLiteral("Nenhum registro foi importado: nenhuma linha encontrou Pré-Cobrança que "
                                           "pudesse recebê-la (o motivo de cada uma está no log)."));
}

void TestAccountAdjustment::usageFileLayout4()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("OPC.TXT"));
    // Positions here count from 0: the amount's whole part fills columns 65-76, its cents 77-78
    // and the member 125-129. "000000000123" and "45" make 123,45.
    QString data(129, QLatin1Char(' '));
    data.replace(64, 12, QStringLiteral("000000000123"));
    data.replace(76, 2, QStringLiteral("45"));
    data.replace(124, 5, QStringLiteral("00011"));
    QString header = data;
    // Names a member with a template that could take the item, so charging the header by mistake
    // would show in 000001.
    header.replace(124, 5, QStringLiteral("00010"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Lines end in a bare line feed here, where the layout 0 files use carriage return and line
    // feed.
    f.write((header + QStringLiteral("\n") + data + QStringLiteral("\n")).toLatin1());
    f.close();
    UsageImport import;
    import.target = Target();
    import.layout = 4;
    import.path = path;
    const UsageImportResult r = ImportUsageFile(import);
    QCOMPARE(r.count, 2);
    // The skipped header is not held against the import: the message is that of a full success,
    // though only one line was charged.
    QCOMPARE(r.message, QStringLiteral("Arquivo importado com sucesso! 2 / 123,45"));
    QCOMPARE(Lines().at(1), QStringLiteral("000002|00100|10,00|00500|123,45|00000|0,00|133,45"));
    // The header's member is never charged.
    QCOMPARE(Lines().at(0), QStringLiteral("000001|00100|10,00|00200|20,00|00000|0,00|0,00"));
}

// A file of which no line fits the chosen layout (another operator's file,
// or the wrong layout chosen) is told as such and imports nothing.
void TestAccountAdjustment::usageFileOfAnotherLayout()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("OPC.TXT"));
    // Lines of layout 4 (code at 125, amount at 65) read as layout 0.
    QString data(129, QLatin1Char(' '));
    // Read as layout 0, the code columns are blank and columns 57-67 hold eight blanks and "000",
    // the start of this number.
    data.replace(64, 12, QStringLiteral("000000000123"));
    data.replace(76, 2, QStringLiteral("45"));
    data.replace(124, 5, QStringLiteral("00010"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write((data + QStringLiteral("\r\n") + data + QStringLiteral("\r\n")).toLatin1());
    f.close();
    const QStringList before = Lines();
    UsageImport import;
    import.target = Target();
    import.layout = 0;
    import.path = path;
    import.accountName = QStringLiteral("PLANO ODONTO");
    import.billingTypeName = QStringLiteral("CAIXA");
    const UsageImportResult r = ImportUsageFile(import);
    QVERIFY(r.read);
    QVERIFY(!r.stopped);
    // Distinct from read: the file was opened and gone through, but no line of it made sense in
    // the layout.
    QVERIFY(r.noLineRead);
    QCOMPARE(r.message,
             QStringLiteral("Nenhuma linha do arquivo pôde ser lida no layout \"Operadora A\"! Nenhum registro foi importado."));
    QCOMPARE(r.total.toText(), QStringLiteral("0,00"));
    // Each line with its refusal, as the log of any refused line.
    QCOMPARE(r.log.size(), 6);
    // The 3 is the length of " - ", so each entry must give a reason after it.
    for (const QString &logged : r.log.mid(4))
        QVERIFY2(logged.startsWith(data + QStringLiteral(" - ")) && logged.size() > data.size() + 3, qPrintable(logged));
    QCOMPARE(Lines(), before);
    // One line that fits is imported, the others refused in the log and counted.
    QVERIFY(f.open(QIODevice::Append));
    f.write((Layout0(QStringLiteral("11"), QStringLiteral("0.5")) + QStringLiteral("\r\n")).toLatin1());
    f.close();
    // One line that fits is enough to clear noLineRead; the other two become ordinary refusals.
    const UsageImportResult one = ImportUsageFile(import);
    QVERIFY(!one.noLineRead);
    // The message drops trailing zeros of the total (0,5), unlike toText() below (0,50).
    QCOMPARE(one.message, QStringLiteral("Arquivo importado em parte! 1 linha importada (total 0,5), 2 linhas não "
                                         "importadas."));
    QCOMPARE(one.total.toText(), QStringLiteral("0,50"));
}

void TestAccountAdjustment::unreadableFile()
{
    UsageImport import;
    import.target = Target();
    import.path = QStringLiteral("/no/such/UTIL.TXT");
    const QStringList before = Lines();
    const UsageImportResult r = ImportUsageFile(import);
    // A file that cannot be opened comes back as a result with its message, not as an exception.
    QVERIFY(!r.read);
    QCOMPARE(r.message, QStringLiteral("Não foi possível ler o arquivo \"/no/such/UTIL.TXT\"!"));
    QCOMPARE(Lines(), before);
}

void TestAccountAdjustment::usageImportStoppedMidway_data()
{
    QTest::addColumn<bool>("unconfirmed"); // the answer to the third line's commit lost, rather than a refusal
    QTest::addColumn<QString>("message");
    // The refused line is known not to be stored, so it counts with the fourth as not imported: 2
    // in all.
    QTest::newRow("the server refuses the third line")
        << false
        << "Importação interrompida na linha 3! Antes dela: 1 linha importada (total 12,5), 1 linha não importada. A "
           "partir dela: 2 linhas não importadas.";
    // Here the third line belongs to neither count, as nobody can tell its fate; only the fourth
    // is surely not imported.
    QTest::newRow("the third line's answer lost")
        << true
        << "Importação interrompida na linha 3! Antes dela: 1 linha importada (total 12,5), 1 linha não importada. "
           "Não foi possível saber se a linha 3 foi importada; depois dela: 1 linha não importada.";
}

// A database failure stops the import: the lines charged before it stay
// charged, and the message and the log say how far it came.
void TestAccountAdjustment::usageImportStoppedMidway()
{
    QFETCH(bool, unconfirmed);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("UTIL.TXT"));
    const QStringList lines = {
        Layout0(QStringLiteral("10"), QStringLiteral("12.50")), // charged to 000001
        Layout0(QStringLiteral("99"), QStringLiteral("1.00")),  // no template
        Layout0(QStringLiteral("11"), QStringLiteral("0.50")),  // stops the import
        Layout0(QStringLiteral("12"), QStringLiteral("2.00")),
    };
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    f.close();
    UsageImport import;
    import.target = Target();
    import.path = path;
    import.target.afterUpdate = [unconfirmed](const QString &key) {
        // 000002 is the template of member 00011, reached by the third line; the first line's
        // update of 000001 passes through.
        if (key != QLatin1String("000002"))
            return;
        // Thrown before the commit, so nothing of this line is stored, yet the import must still
        // report it as uncertain.
        if (unconfirmed)
            throw SaveUnconfirmed(DbFailure::SaveUnconfirmed, QString());
        RunSql(QStringLiteral("Update NO_SUCH_TABLE Set X = 1"));
    };
    const QStringList before = Lines();
    // Unlike IncludeAccount, the import does not let the database error out: it returns what was
    // done up to that point.
    const UsageImportResult r = ImportUsageFile(import);
    QVERIFY(r.stopped);
    QVERIFY(!r.complete());
    QCOMPARE(r.message, message);
    QVERIFY2(!r.failure.isEmpty(), "no reason");
    QCOMPARE(r.imported, 1);
    QCOMPARE(r.total.toText(), QStringLiteral("12,50"));
    QCOMPARE(r.log.mid(4, 2), (QStringList{lines.at(0) + QStringLiteral(" - ID_PLC_2  000001"),
                                           lines.at(1) + QStringLiteral(" - Registro não encontrado")}));
    // Four heading entries, two finished lines and the one that stopped the import; the fourth
    // line, never tried, has no entry.
    QCOMPARE(r.log.size(), 7);
    QVERIFY2(r.log.last().startsWith(lines.at(2) + QStringLiteral(" - Importação interrompida nesta linha: ")),
             qPrintable(r.log.last()));
    // Only the first line's template changed.
    QCOMPARE(Lines().at(0), QStringLiteral("000001|00100|10,00|00200|20,00|00500|12,50|42,50"));
    // The update of 000002 made before the hook failed was undone with its line.
    QCOMPARE(Lines().mid(1), before.mid(1));
}

QTEST_GUILESS_MAIN(TestAccountAdjustment)
#include "tst_account_adjustment.moc"
