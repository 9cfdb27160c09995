// A database behind the program's migrations: a save or a reading that meets
// a table or column the database lacks, or a column not widened yet, is told
// as such, with the command that brings the database up to date, and stores
// nothing.
#include "registers/register_fixture.h"
#include "registers/city_form.h"
#include "registers/movement_folder_form.h"
#include "support/scripted_messages.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QtTest>
#include <optional>

using namespace RegisterFixture;

class TestMissingSchema : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void missingPieceIsToldWithTheCommand_data();
    void missingPieceIsToldWithTheCommand();
    void unknownColumnOnEachConnection_data();
    void unknownColumnOnEachConnection();
    void valueTooLongForAColumnNotWidenedYet_data();
    void valueTooLongForAColumnNotWidenedYet();
};

void TestMissingSchema::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
}

void TestMissingSchema::init()
{
    TestDatabase::Exec(QStringLiteral("Delete From CID"));
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    TestDatabase::Exec(QStringLiteral("Insert Into CID Values ('00001', 'BELO HORIZONTE', 'MG', '30140071', '1')"));
}

void TestMissingSchema::missingPieceIsToldWithTheCommand_data()
{
    QTest::addColumn<QString>("altering"); // empty: a new city; "-": a search alone
    QTest::addColumn<QString>("away");     // takes the piece out of the database
    QTest::addColumn<QString>("back");
    QTest::addColumn<QString>("server");   // the server's text, told below
    // A dump made before the numbering marks, loaded without its migrations.
    QTest::newRow("new city, the numbering marks missing")
        << "" << "Rename Table ORBEX_NUMERACAO To NUMERACAO_FORA" << "Rename Table NUMERACAO_FORA To ORBEX_NUMERACAO"
        << "orbex_numeracao' doesn't exist";
    QTest::newRow("city altered, a column missing")
        << "00001" << "Alter Table CID Rename Column CEP To CEP_ANTIGO"
        << "Alter Table CID Rename Column CEP_ANTIGO To CEP" << "Unknown column";
    QTest::newRow("search, a table missing")
        << "-" << "Rename Table CID_TIP To CID_TIP_FORA" << "Rename Table CID_TIP_FORA To CID_TIP"
        << "cid_tip' doesn't exist";
}

void TestMissingSchema::missingPieceIsToldWithTheCommand()
{
    QFETCH(QString, altering);
    QFETCH(QString, away);
    QFETCH(QString, back);
    QFETCH(QString, server);
    const QString db = TestDatabase::SuiteName();
    const QStringList before = TestDatabase::Rows(QStringLiteral("Select * From CID"));
    ScriptedMessages msgs;
    auto form = Open<TFCID_P>();
    if (altering != QLatin1String("-"))
        StartEdit(form.get(), altering);
    TestDatabase::Exec(away);
    auto restore = qScopeGuard([&] { TestDatabase::Exec(back); });
    if (altering == QLatin1String("-")) {
        Search(form.get(), 0, QString());
    } else {
        form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("CONTAGEM"));
        Click(form.get(), QStringLiteral("B_GRAVAR"));
    }

    QCOMPARE(msgs.shown().size(), 1);
    QCOMPARE(msgs.shown().first().icon, MessageIcon::Error);
    const QString text = msgs.lastText();
    QVERIFY2(text.startsWith(QStringLiteral("Falta no banco de dados %1 uma tabela ou coluna que esta versão do "
                                            "programa usa: o banco de dados precisa ser atualizado, e nada foi gravado.")
                                 .arg(db)),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("bash scripts/db.sh migrate --defaults-extra-file=orbex-admin.cnf ") + db),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("bash scripts/run.sh")), qPrintable(text));
    // Where the command runs: the folder that holds scripts/, never a
    // station's folder of the executable, where it is not found.
    QVERIFY2(text.contains(QStringLiteral("na pasta do código do programa (a que contém a pasta scripts, não a "
                                          "pasta build do executável e do ORBEX.INI de uma estação; passo 5 de "
                                          "\"Several stations on one office server\" no README):\n\nbash scripts/")),
             qPrintable(text));
    QVERIFY2(text.contains(server, Qt::CaseInsensitive), qPrintable(text));
    // Nothing stored: neither the row nor its log row.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From CID")), before);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_HIS")), QStringLiteral("0"));
    if (altering == QLatin1String("-"))
        return;

    // What was typed is still on the page: once the database has the piece,
    // the same "Gravar" saves it.
    restore.dismiss();
    TestDatabase::Exec(back);
    QVERIFY(form->InEditMode());
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QCOMPARE(msgs.shown().size(), 1);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CID Where NOM = 'CONTAGEM'")),
             QStringLiteral("1"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_HIS")), QStringLiteral("1"));
}

void TestMissingSchema::unknownColumnOnEachConnection_data()
{
    QTest::addColumn<QString>("database"); // empty: the main connection's
    QTest::newRow("the program's database") << QString();
    // Nothing the program's migrations keep: told as the server's refusal,
    // never as the main database being behind.
    QTest::newRow("the postal-code database") << QStringLiteral("PRAVIA-CEP");
}

// An unknown column names no database in the server's text: which database is
// behind follows from the connection the statement ran on.
void TestMissingSchema::unknownColumnOnEachConnection()
{
    QFETCH(QString, database);
    const QString name = QStringLiteral("outraBase");
    QSqlDatabase db = MainDb();
    if (!database.isEmpty()) {
        QVERIFY(TestDatabase::CreateCepFixture());
        db = OpenConnection(name, TestDatabase::Settings(database));
    }
    auto close = qScopeGuard([&] {
        if (!database.isEmpty()) {
            CloseConnection(name);
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
        }
    });
    std::optional<DbError> refused;
    try {
        RunSql(QStringLiteral("Select NAO_HA_TAL_COLUNA"), db);
    } catch (const DbError &e) {
        refused = e;
    }
    QVERIFY(refused);
    QCOMPARE(refused->nativeCode(), QStringLiteral("1054"));
    const QString text = refused->message();
    QVERIFY2(text.contains(QStringLiteral("Unknown column")), qPrintable(text));
    if (database.isEmpty()) {
        QCOMPARE(int(refused->failure()), int(DbFailure::SchemaBehind));
        QVERIFY2(text.startsWith(QStringLiteral("Falta no banco de dados ") + TestDatabase::SuiteName() + ' '),
                 qPrintable(text));
    } else {
        QCOMPARE(int(refused->failure()), int(DbFailure::Refused));
        QVERIFY2(!text.contains(QStringLiteral("precisa ser atualizado")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("migrate")), qPrintable(text));
        QVERIFY2(!text.contains(TestDatabase::SuiteName()), qPrintable(text));
    }
}

void TestMissingSchema::valueTooLongForAColumnNotWidenedYet_data()
{
    QTest::addColumn<bool>("behind"); // the widening migration not recorded
    QTest::addColumn<QString>("opening");
    QTest::newRow("database behind")
        << true
        << QStringLiteral("O banco de dados %1 recusou um dos valores informados porque precisa ser atualizado para "
                          "esta versão do programa: falta 1 atualização do esquema (0430_phone_eleven_digits.sql), e "
                          "nada foi gravado. Peça ao administrador do sistema que execute");
    // Up to date, a narrow column is no missing migration: the value is told.
    QTest::newRow("database up to date")
        << false
        << QStringLiteral("O servidor de banco de dados recusou um dos valores informados. Verifique os dados e "
                          "tente novamente.\n\nData too long");
}

// An eleven-digit mobile number saved on a database whose phone columns were
// not widened yet: behind the program, the refusal names the missing
// migration and the command that mends it, as the start-up does.
void TestMissingSchema::valueTooLongForAColumnNotWidenedYet()
{
    QFETCH(bool, behind);
    QFETCH(QString, opening);
    const QString db = TestDatabase::SuiteName();
    TestDatabase::Exec(QStringLiteral("Delete From PMV"));
    TestDatabase::Exec(QStringLiteral("Alter Table PMV Modify Column CEL VARCHAR(10) NOT NULL DEFAULT ''"));
    if (behind)
        TestDatabase::Exec(QStringLiteral("Delete From ORBEX_MIGRACOES Where ARQ = '0430_phone_eleven_digits.sql'"));
    auto restore = qScopeGuard([&] {
        TestDatabase::Exec(QStringLiteral("Alter Table PMV Modify Column CEL VARCHAR(11) NOT NULL DEFAULT ''"));
        if (behind)
            TestDatabase::Exec(QStringLiteral("Insert Into ORBEX_MIGRACOES (ARQ) Values ('0430_phone_eleven_digits.sql')"));
    });
    ScriptedMessages msgs;
    auto form = Open<TFPMV_P>();
    Click(form.get(), QStringLiteral("B_NOVO"));
    form->SetFieldValue(QStringLiteral("EditNOM"), QStringLiteral("SINDICATO"));
    form->SetFieldValue(QStringLiteral("EditCNPJ"), QStringLiteral("11222333000181"));
    form->SetFieldValue(QStringLiteral("EditCEL"), QStringLiteral("31988887777"));
    Click(form.get(), QStringLiteral("B_GRAVAR"));

    QVERIFY2(msgs.shown().size() == 1, qPrintable(msgs.texts().join(QStringLiteral("\n----\n"))));
    const QString text = msgs.lastText();
    QVERIFY2(text.startsWith(QString(opening).replace(QStringLiteral("%1"), db)), qPrintable(text));
    QCOMPARE(text.contains(QStringLiteral("bash scripts/db.sh migrate --defaults-extra-file=orbex-admin.cnf ") + db),
             behind);
    QVERIFY2(text.contains(QStringLiteral("Data too long for column 'CEL'")), qPrintable(text));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From PMV")), QStringLiteral("0"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_HIS")), QStringLiteral("0"));
}

QTEST_MAIN(TestMissingSchema)
#include "tst_missing_schema.moc"
