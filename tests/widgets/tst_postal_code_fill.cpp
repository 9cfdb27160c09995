// Filling an address from the postal-code directory, and doing nothing
// without it.
#include "common/db.h"
#include "common/widgets/city_block.h"
#include "common/widgets/postal_code_fill.h"
#include "common/widgets/edit_mask.h"
#include "support/test_database.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {
// A fresh address form for each data row or test function. The line edits and the button are
// children of window, which deletes them, so the pointers are valid only as long as the Address.
struct Address {
    QWidget window;
    QLineEdit *cep;
    CityBlock *city;
    QLineEdit *bairro;
    QLineEdit *street;
    QPushButton *button;
    PostalCodeFill *fill;

    Address()
    {
        window.setObjectName(QStringLiteral("FCTB_P"));
        cep = new QLineEdit(&window);
        // The hyphen belongs to the mask, not to the value: the tests set and read the code as
        // eight bare digits through SetMaskedText and MaskedText.
        ApplyEditMask(cep, QStringLiteral("99999-999;0;_"));
        CityBlockSettings s = CityBlockSettings::Named();
        s.launcher = [](const QString &, int) { return QString(); };
        city = new CityBlock(s, &window);
        bairro = new QLineEdit(&window);
        street = new QLineEdit(&window);
        button = new QPushButton(&window);
        fill = new PostalCodeFill(cep, city, bairro, street, button, &window);
    }
};
}

class TestPostalCodeFill : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void fill_data();
    void fill();
    void searchButtonFillsFromTheChosenCode();
    void closedDirectoryDoesNothing();
};

void TestPostalCodeFill::initTestCase()
{
    // A skip here, before the first test function, skips the whole class, so a machine without the
    // server reports no failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    QVERIFY(TestDatabase::CreateCepFixture());
    // SANTA LUZIA is inserted under two states, so a lookup by name alone could pick the wrong
    // one: 58600000 must give 00004 in PB, not 00005 in MG.
    TestDatabase::Exec(QStringLiteral("Insert Into CID (ID_CID, NOM, EST) Values "
                                      "('00001', 'BELO HORIZONTE', 'MG'), ('00002', 'BORÁ', 'SP'), "
                                      "('00003', 'RIO BRANCO', 'AC'), ('00004', 'SANTA LUZIA', 'PB'), "
                                      "('00005', 'SANTA LUZIA', 'MG')"));
}

void TestPostalCodeFill::init()
{
    // Runs before each test function and each data row. closedDirectoryDoesNothing closes this
    // connection, so it is reopened here for whatever runs next, and the tests don't depend on
    // their order.
    if (!CepAvailable())
        OpenConnection(kCepConnection, TestDatabase::Settings(QStringLiteral("PRAVIA-CEP")));
    QVERIFY(CepAvailable());
}

void TestPostalCodeFill::fill_data()
{
    // Typed before the exit: city code, bairro, street. After it: code,
    // city name, state, bairro, street.
    QTest::addColumn<QString>("cep");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("filled");
    QTest::newRow("street, empty address")
        << "30130001" << QStringList{"", "", ""}
        << QStringList{"00001", "BELO HORIZONTE", "MG", "CENTRO", "AVENIDA AFONSO PENA"};
    // A typed bairro is kept, while the empty city and street are still filled.
    QTest::newRow("street, bairro already typed")
        << "30130001" << QStringList{"", "SAVASSI", ""}
        << QStringList{"00001", "BELO HORIZONTE", "MG", "SAVASSI", "AVENIDA AFONSO PENA"};
    // The chosen city stays 00004 in PB; only the empty bairro and street take the directory's
    // values.
    QTest::newRow("street, city already chosen")
        << "33040000" << QStringList{"00004", "", ""}
        << QStringList{"00004", "SANTA LUZIA", "PB", "CENTRO", "RUA DIREITA"};
    QTest::newRow("street in the first state")
        << "69900062" << QStringList{"", "", ""}
        << QStringList{"00003", "RIO BRANCO", "AC", "CENTRO", "RUA RUI BARBOSA"};
    // The name and state are shown even though no city code can be found for them.
    QTest::newRow("street of an unregistered city")
        << "01001000" << QStringList{"", "", ""} << QStringList{"", "SÃO PAULO", "SP", "SÉ", "PRAÇA DA SÉ"};
    // Unlike a street's code, a locality's code overrides a city already chosen, 00001 becoming
    // 00002, when bairro and street are empty.
    QTest::newRow("locality replaces the city")
        << "19740000" << QStringList{"00001", "", ""} << QStringList{"00002", "BORÁ", "SP", "", ""};
    QTest::newRow("namesake locality")
        << "58600000" << QStringList{"", "", ""} << QStringList{"00004", "SANTA LUZIA", "PB", "", ""};
    // The same code as above, but the typed bairro is enough to keep city 00001.
    QTest::newRow("locality with a bairro typed")
        << "19740000" << QStringList{"00001", "CENTRO", ""}
        << QStringList{"00001", "BELO HORIZONTE", "MG", "CENTRO", ""};
    QTest::newRow("unknown code") << "99999999" << QStringList{"", "", ""} << QStringList{"", "", "", "", ""};
}

void TestPostalCodeFill::fill()
{
    QFETCH(QString, cep);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, filled);
    Address a;
    a.city->ShowCode(typed.at(0));
    a.bairro->setText(typed.at(1));
    a.street->setText(typed.at(2));
    SetMaskedText(a.cep, cep);
    // Called directly, since the window is never shown and no focus change would trigger it.
    a.fill->EditCEPExit();
    QCOMPARE(a.city->Code(), filled.at(0));
    QCOMPARE(a.city->Name(), filled.at(1));
    QCOMPARE(a.city->State(), filled.at(2));
    QCOMPARE(a.bairro->text(), filled.at(3));
    QCOMPARE(a.street->text(), filled.at(4));
}

void TestPostalCodeFill::searchButtonFillsFromTheChosenCode()
{
    Address a;
    int searches = 0;
    a.fill->PostalCodeSearch = [&searches] {
        ++searches;
        return QStringLiteral("30160011");
    };
    // click() runs the connected slots before it returns, so the results can be checked at once.
    a.button->click();
    QCOMPARE(searches, 1);
    // The code returned by the search is also written back into the box.
    QCOMPARE(MaskedText(a.cep), QStringLiteral("30160011"));
    QCOMPARE(a.city->Code(), QStringLiteral("00001"));
    QCOMPARE(a.street->text(), QStringLiteral("RUA DA BAHIA"));
}

void TestPostalCodeFill::closedDirectoryDoesNothing()
{
    // Closed before the Address is built, so the fill object never sees an open directory, even in
    // its constructor.
    CepDb().close();
    Address a;
    int searches = 0;
    a.fill->PostalCodeSearch = [&searches] {
        ++searches;
        return QStringLiteral("30160011");
    };
    SetMaskedText(a.cep, QStringLiteral("30130001"));
    a.fill->EditCEPExit();
    a.button->click();
    // Zero means the click never reached the search; the test passes whether the button is
    // disabled or its handler returns early.
    QCOMPARE(searches, 0);
    QCOMPARE(a.city->Name(), QString());
    QCOMPARE(a.bairro->text(), QString());
    QCOMPARE(a.street->text(), QString());
}

QTEST_MAIN(TestPostalCodeFill)
#include "tst_postal_code_fill.moc"
