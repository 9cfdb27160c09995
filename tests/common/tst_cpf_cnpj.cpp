/*
 * Checks the modulo 11 check digits of CPF and CNPJ numbers, first through the functions that
 * compute them and then through the validators. The validators are given whole strings and must
 * accept only those whose last two digits agree with the ones before.
 */
#include "common/cpf_cnpj.h"

#include <QTest>

class TestCpfCnpj : public QObject {
    Q_OBJECT

private slots:
    void checkDigits();
    void cpf_data();
    void cpf();
    void cnpj_data();
    void cnpj();
};

void TestCpfCnpj::checkDigits()
{
    QCOMPARE(CpfCheckDigits(QStringLiteral("123456789")), QStringLiteral("09"));
    QCOMPARE(CnpjCheckDigits(QStringLiteral("112223330001")), QStringLiteral("81"));
    // Ten digits weigh up to 11 for a CPF, but wrap back to 2 after 9 for a CNPJ.
    QCOMPARE(CpfDigit(QStringLiteral("1234567890")), u'9');
    // The CNPJ weights give the sum 231, which 11 divides, hence 0; the CPF weights give 255,
    // remainder 2, hence 11 - 2 = 9.
    QCOMPARE(CnpjDigit(QStringLiteral("1234567890")), u'0');
    QCOMPARE(DigitValue(u'7'), 7);
    QCOMPARE(DigitChar(3), u'3');
}

void TestCpfCnpj::cpf_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<bool>("valid");
    QTest::newRow("valid") << "12345678909" << true;
    QTest::newRow("wrong last digit") << "12345678900" << false;
    QTest::newRow("wrong first digit") << "12345678919" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("short") << "1234567890" << false;
    // A sum of zero gives check digits 00, so this passes on arithmetic alone; repeated digits are
    // not refused.
    QTest::newRow("zeros pass") << "00000000000" << true;
    QTest::newRow("ones pass") << "11111111111" << true;
    // Only the first eleven characters decide the result.
    QTest::newRow("extra characters ignored") << "12345678909xyz" << true;
    // Separators are not stripped, so callers must pass bare digits.
    QTest::newRow("with separators") << "123.456.789-09" << false;
    QTest::newRow("letters") << "abcdefghijk" << false;
}

void TestCpfCnpj::cpf()
{
    QFETCH(QString, digits);
    QTEST(IsValidCPF(digits), "valid");
}

void TestCpfCnpj::cnpj_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<bool>("valid");
    QTest::newRow("valid") << "11222333000181" << true;
    QTest::newRow("wrong last digit") << "11222333000182" << false;
    QTest::newRow("zeros pass") << "00000000000000" << true;
    QTest::newRow("cpf checked as cnpj") << "12345678909" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("with separators") << "11.222.333/0001-81" << false;
}

void TestCpfCnpj::cnpj()
{
    QFETCH(QString, digits);
    QTEST(IsValidCNPJ(digits), "valid");
}

QTEST_GUILESS_MAIN(TestCpfCnpj)
#include "tst_cpf_cnpj.moc"
