// The fine and interest instruction lines of a slip, and what a slip form
// takes over from its billing type, on a real database.
#include "billing/engine/slip_instructions.h"
#include "common/text_utils.h"
#include "support/test_database.h"

#include <QtTest>

// Checks the slip instruction functions at two levels. The table-driven slot feeds FineInstruction
// and InterestInstruction directly with amounts and rates, while the other slots call VerCobranca,
// which looks up a billing type and its folder in the database and fills a SlipInstructions
// result. Those slots share the rows inserted by initTestCase and change none of them, so they
// don't depend on each other's order.
class TestSlipInstructions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void instructionLines_data();
    void instructionLines();
    void takesOverTheBillingType();
    void memosKeepTheirText();
    void emptyAndUnknownCodes();
};

void TestSlipInstructions::initTestCase()
{
    // A skip raised in initTestCase makes Qt Test skip the remaining slots too, so without a
    // server even the formatting rows, which only pass values, don't run.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('001', 'SINDICATO DOS TRABALHADORES')"));
    // Types 001 and 002 point to folder 001 but differ in rates, layout and texts, so a value
    // taken from the wrong type shows up. Type 003 names folder 099, which is not inserted, to
    // give a type that exists without its folder.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into TIP_COB (ID_TIP_COB, DES, TIPO, SIT, ID_PMV, MULTA, JUROS, MSG_COB, MSG_SAC, TAM_NN) Values "
        "('001', 'SICOB', '2', '0', '001', 2.00, 1.00, 'NÃO RECEBER APÓS 30 DIAS', 'Mensalidade', 16), "
        "('002', 'SIGCB', '3', '0', '001', 2.50, 0, 'OUTRA INSTRUÇÃO', 'Outra mensagem', 0), "
        "('003', 'SEM PASTA', '3', '0', '099', 2.00, 1.00, 'X', 'Y', 0)"));
}

void TestSlipInstructions::instructionLines_data()
{
    QTest::addColumn<qint64>("baseCents");
    QTest::addColumn<QString>("fine");
    QTest::addColumn<QString>("interest");
    QTest::addColumn<QString>("fineLine");
    QTest::addColumn<QString>("interestLine");
    // The blanks are doubled on purpose in the expected text, since the lines are compared
    // character by character.
    const QString after = QStringLiteral("  APÓS  10/03/2010");
    // 100,00 x 2 % = 2,00 for the fine. The interest rate is monthly and is divided by 30 days:
    // 100,00 x 1 % / 30 = 0,0333, printed as 0,03. Amounts are right-aligned in ten characters
    // after "R$ ".
    QTest::newRow("base 100,00") << qint64(10000) << "2.00" << "1.00"
                                 << "MULTA  DE  R$       2,00" + after << "JUROS  DE  R$       0,03  AO  DIA";
    // With no base there is nothing to take a percentage of, so both lines switch to the rate
    // itself, and the interest is then stated per month instead of per day.
    QTest::newRow("base 0 gives the rates") << qint64(0) << "2.00" << "1.00" << "MULTA  DE  2,00 %" + after
                                            << "JUROS  DE  1,00 %  AO  MÊS";
    QTest::newRow("rate 2,5 on base 0") << qint64(0) << "2.50" << "0.00" << "MULTA  DE  2,50 %" + after
                                        << "JUROS  DE  0,00 %  AO  MÊS";
    // 61725,00 x 2 % = 1234,50, seven characters, so three blanks of padding follow the fixed one.
    QTest::newRow("fine 1234,50 keeps three blanks") << qint64(6172500) << "2.00" << "0"
                                                     << "MULTA  DE  R$    1234,50" + after
                                                     << "JUROS  DE  R$       0,00  AO  DIA";
    // 1000 x 2 / 100 / 30 = 0,6666...: half up from the exact value.
    QTest::newRow("a day of 2 % a month") << qint64(100000) << "0" << "2.00" << "MULTA  DE  R$       0,00" + after
                                          << "JUROS  DE  R$       0,67  AO  DIA";
    // 0,25 x 2 % is exactly 0,005, the tie that separates half up from rounding half to even or
    // cutting off. The interest, 0,25 x 3 % / 30 = 0,00025, still falls to 0,00.
    QTest::newRow("half a centavo goes up") << qint64(25) << "2.00" << "3.00" << "MULTA  DE  R$       0,01" + after
                                            << "JUROS  DE  R$       0,00  AO  DIA";
    // 99999999,99 x 10 % = 9999999,999, which rounds up to 10000000,00. That text is wider than
    // the padded field, so it is printed whole after the single fixed blank.
    QTest::newRow("ten characters are not padded") << qint64(9999999999) << "10.00" << "0"
                                                    << "MULTA  DE  R$ 10000000,00" + after
                                                    << "JUROS  DE  R$       0,00  AO  DIA";
    // A double would print this fine with an exponent or lose its last cent.
    QTest::newRow("largest value") << qint64(99999999999999) << "99.99" << "99.99"
                                   << "MULTA  DE  R$ 999899999999,99" + after
                                   << "JUROS  DE  R$ 33330000000,00  AO  DIA";
    QTest::newRow("empty rates count as 0") << qint64(10000) << "" << "" << "MULTA  DE  R$       0,00" + after
                                            << "JUROS  DE  R$       0,00  AO  DIA";
    // The rates are written with a decimal comma here and with a point in the other rows; both
    // spellings have to be read alike.
    QTest::newRow("a negative base gives the rates") << qint64(-100) << "2,00" << "1,00"
                                                     << "MULTA  DE  2,00 %" + after << "JUROS  DE  1,00 %  AO  MÊS";
}

void TestSlipInstructions::instructionLines()
{
    QFETCH(qint64, baseCents);
    QFETCH(QString, fine);
    QFETCH(QString, interest);
    QFETCH(QString, fineLine);
    QFETCH(QString, interestLine);
    const Amount base = Amount::fromCents(baseCents);
    // Only the fine depends on the due date, because it falls due once after that day; the
    // interest line is built from base and rate alone.
    QCOMPARE(FineInstruction(base, fine, DateFromText("10/03/2010")), fineLine);
    QCOMPARE(InterestInstruction(base, interest), interestLine);
}

void TestSlipInstructions::takesOverTheBillingType()
{
    SlipInstructionInput in;
    in.billingTypeCode = QStringLiteral("001");
    in.baseAmount = Amount::fromCents(10000);
    in.dueDate = DateFromText("10/03/2010");
    // One call has to return both the computed lines and the fields copied from the type and its
    // folder; base 100,00 repeats the first row of the table test, so a difference here points to
    // the lookup rather than the arithmetic.
    const SlipInstructions out = VerCobranca(in);
    QVERIFY(out.typeFound);
    QCOMPARE(out.folderId, QStringLiteral("001"));
    QCOMPARE(out.folderName, QStringLiteral("SINDICATO DOS TRABALHADORES"));
    QCOMPARE(out.fineInstruction, QStringLiteral("MULTA  DE  R$       2,00  APÓS  10/03/2010"));
    QCOMPARE(out.interestInstruction, QStringLiteral("JUROS  DE  R$       0,03  AO  DIA"));
    QCOMPARE(out.bankInstructions, QStringLiteral("NÃO RECEBER APÓS 30 DIAS"));
    QCOMPARE(out.payerMessage, QStringLiteral("Mensalidade"));
    QCOMPARE(out.layout, QStringLiteral("2"));
    QCOMPARE(out.ourNumberSize, QStringLiteral("16"));
    // The mask agrees with the size of 16: fifteen digits, a hyphen and one last digit.
    QCOMPARE(out.ourNumberMask, std::optional<QString>(QStringLiteral("!999999999999999-9;0;_")));

    // The batch takes the total (value 100 + extra 50): 3,00 at 2 %.
    in.baseAmount = Amount::fromCents(15000);
    QCOMPARE(VerCobranca(in).fineInstruction, QStringLiteral("MULTA  DE  R$       3,00  APÓS  10/03/2010"));
}

void TestSlipInstructions::memosKeepTheirText()
{
    SlipInstructionInput in;
    in.billingTypeCode = QStringLiteral("001");
    in.dueDate = DateFromText("10/03/2010");
    // No base amount is set in this slot, so the fine of type 002 is expected further down as a
    // rate, 2,50 %, and not as money.
    SlipInstructions first = VerCobranca(in);
    // Another type with other messages: memos holding text stay.
    in.billingTypeCode = QStringLiteral("002");
    // Feeding the first result back in imitates a form whose memos are already filled when the
    // user picks another type. Fine and layout must follow the new type while the memos stay.
    in.bankInstructions = first.bankInstructions;
    in.payerMessage = first.payerMessage;
    SlipInstructions second = VerCobranca(in);
    QCOMPARE(second.bankInstructions, QStringLiteral("NÃO RECEBER APÓS 30 DIAS"));
    QCOMPARE(second.payerMessage, QStringLiteral("Mensalidade"));
    QCOMPARE(second.fineInstruction, QStringLiteral("MULTA  DE  2,50 %  APÓS  10/03/2010"));
    QCOMPARE(second.layout, QStringLiteral("3"));
    // An emptied memo takes the type's text again.
    in.payerMessage.clear();
    QCOMPARE(VerCobranca(in).payerMessage, QStringLiteral("Outra mensagem"));
}

void TestSlipInstructions::emptyAndUnknownCodes()
{
    SlipInstructionInput in;
    in.baseAmount = Amount::fromCents(10000);
    in.dueDate = DateFromText("10/03/2010");
    in.bankInstructions = QStringLiteral("typed");
    // The code was never set. An empty code is reported by codeEmpty, apart from an unknown one,
    // and what was typed in the memo survives.
    const SlipInstructions empty = VerCobranca(in);
    QVERIFY(empty.codeEmpty);
    QVERIFY(!empty.typeFound);
    QVERIFY(empty.folderId.isEmpty() && empty.folderName.isEmpty());
    QVERIFY(empty.fineInstruction.isEmpty() && empty.interestInstruction.isEmpty());
    // The optional holds an empty string here but is nullopt for an unknown code below. Callers
    // can tell the two cases apart only while this difference is kept.
    QCOMPARE(empty.ourNumberMask, std::optional<QString>(QString()));
    QCOMPARE(empty.bankInstructions, QStringLiteral("typed"));

    // Unknown code, and a type whose folder is missing: nothing taken over,
    // so the save refuses the missing folder.
    for (const char *code : {"999", "003", "O'1"}) {
        in.billingTypeCode = QString::fromLatin1(code);
        const SlipInstructions out = VerCobranca(in);
        QVERIFY(!out.typeFound);
        QVERIFY(!out.codeEmpty);
        QVERIFY(out.folderId.isEmpty());
        QVERIFY(out.fineInstruction.isEmpty());
        QCOMPARE(out.ourNumberMask, std::nullopt);
        QCOMPARE(out.bankInstructions, QStringLiteral("typed"));
    }
}

QTEST_GUILESS_MAIN(TestSlipInstructions)
#include "tst_slip_instructions.moc"
