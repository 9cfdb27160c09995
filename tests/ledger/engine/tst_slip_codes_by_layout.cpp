// Our number, free field, bar code and typeable line by billing layout, with
// every refusal, checked against worked examples and against the separate
// validator over a generated table.
#include "ledger/engine/slip_codes_by_layout.h"
#include "common/text_utils.h"
#include "support/slip_code_validator.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Builds a billing type that its layout accepts, so a refusal row can spoil one field and know
// that this field alone caused the refusal. Situation "0" is the active state; the refusal rows
// set "1" to make the type inactive.
BillingTypeRow TypeForLayout(int layout)
{
    BillingTypeRow t;
    t.id = QStringLiteral("001");
    t.situation = QStringLiteral("0");
    t.layout = QString::number(layout);
    // Four characters, of which the bar code takes the first three: "1049" with currency "9" makes
    // a bar code that opens with 1049, the last 9 being the currency and not the bank's fourth
    // character.
    t.bank = QStringLiteral("1049");
    t.currency = QStringLiteral("9");
    t.modality = QStringLiteral("1");
    t.emission = QStringLiteral("4");
    switch (layout) {
    // The SITCS example's free field 1278901934520100300004242 splits into 12 (sicobId), 78901
    // (agreement digits 7-11), 9 (first activity code digit), 3 (entityType), 45 (sitcsId),
    // 201003000042 (our number) and 42 (activity code digits 2-3).
    case 1:
        t.agreement = QStringLiteral("12345678901");
        t.sicobId = QStringLiteral("12");
        t.sitcsId = QStringLiteral("45");
        t.entityType = QStringLiteral("3");
        break;
    case 2:
        t.agreement = QStringLiteral("12345678901");
        t.agency = QStringLiteral("1234");
        // Replaces the common modality 1 and emission 4 set above. With size 11 the modality
        // decides how the our number is built, so the rows that change it rely on starting from 2.
        t.modality = QStringLiteral("2");
        t.emission = QStringLiteral("9");
        t.ourNumberSize = QStringLiteral("11");
        break;
    // Keeps the common modality 1 and emission 4, which become the 14 that opens the our number
    // 140002010030000428. The agreement and its digit fill the first seven places of the free
    // field, 1234567.
    case 3:
        t.agreement = QStringLiteral("123456");
        t.agreementDigit = QStringLiteral("7");
        break;
    case 4:
        // The only layout here with another bank: the bar code then starts with 756 and the
        // currency 9.
        t.bank = QStringLiteral("7560");
        t.agreement = QStringLiteral("123456");
        t.agreementDigit = QStringLiteral("7");
        t.agency = QStringLiteral("1234");
        t.wallet = QStringLiteral("1");
        break;
    // Layouts 0 and 5 get just the common fields. The type is still active, so the request gets as
    // far as the choice of layout and ends in NoLayout instead of the inactive refusal.
    default:
        break;
    }
    return t;
}

// The request the tests start from. Its issue month, March 2010, shows up as 201003 in the our
// numbers that carry a date, and its key as the six digits 000042, so the expected strings depend
// on these defaults.
SlipCodeRequest Request(int layout, const QString &key = QStringLiteral("000042"))
{
    SlipCodeRequest r;
    r.type = TypeForLayout(layout);
    r.activityCode = QStringLiteral("9420100");
    r.sequence = key;
    r.issueDate = DateFromText("15/03/2010");
    r.dueDate = DateFromText("10/04/2010");
    r.amount = Amount::fromCents(15000);
    return r;
}

using Edit = std::function<void(SlipCodeRequest &)>;

} // namespace

// QtTest keeps table cells as QVariant, so a type used in addColumn and QFETCH has to be known to
// the metatype system. Edit is a std::function, which lets a row carry the change it makes to the
// request.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(SlipCodesOutcome)

class TestSlipCodesByLayout : public QObject {
    Q_OBJECT
private slots:
    // QtTest pairs a slot with the one of the same name ending in _data, runs the latter first,
    // then calls the test once for each row it added.
    void ourNumberAndFreeField_data();
    void ourNumberAndFreeField();
    void barCodeCarriesFactorAmountAndFreeField_data();
    void barCodeCarriesFactorAmountAndFreeField();
    void refusalsAndNothingBuilt_data();
    void refusalsAndNothingBuilt();
    void issueMonthChangesTheOurNumber_data();
    void issueMonthChangesTheOurNumber();
    void guidesStopOnIncompleteSitcs();
    void masks();
    void validatorCatchesDamage();
    void generatedSlipsPassTheValidator();
};

// The expected strings are written out in full rather than computed, so a change in the digit
// layout shows up even if the builder and the validator were changed alike.
void TestSlipCodesByLayout::ourNumberAndFreeField_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("key");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("ourNumber");
    QTest::addColumn<QString>("freeField");
    // An edit that does nothing but can be called. The test body of this table calls the edit
    // without testing it, so an empty Edit() here would throw std::bad_function_call.
    const Edit none = [](SlipCodeRequest &) {};

    // The our number is 14, then 000201003000042 (zeros, issue year and month, key), then check
    // digit 8. The free field takes those fifteen digits in pieces: 1234567, 000, 1, 201, 4,
    // 003000042, and its own check digit 5.
    QTest::newRow("SIGCB example") << 3 << "000042" << none << "140002010030000428"
                                   << "1234567000120140030000425";
    // The our number is the key padded to seven digits, 0000731, and check digit 5. The free field
    // joins wallet 1, agency 1234, modality 01, agreement with its digit 1234567, our number
    // 00007315 and 001.
    QTest::newRow("SICOOB modality 1") << 4 << "000731" << none << "00007315" << "1123401123456700007315001";
    // The modality appears only in the free field, where 01 becomes 02; the our number stays the
    // same.
    QTest::newRow("SICOOB modality 2") << 4 << "000731" << Edit([](SlipCodeRequest &r) {
        r.type.modality = QStringLiteral("2");
    }) << "00007315" << "1123402123456700007315001";
    // Emission 9, the key padded to eight digits and check digit 9 make ten digits, which go whole
    // into the free field ahead of agency 1234 and the eleven-digit agreement: 10 + 4 + 11 = 25.
    QTest::newRow("SICOB (a) emission 9") << 2 << "000731" << none << "9000007319" << "9000007319123412345678901";
    // A two-digit emission makes the our number eleven digits long, one more than the free field
    // has room for, so the field takes 8200000731 and drops the final check digit 0.
    QTest::newRow("SICOB (a) emission 82") << 2 << "000731" << Edit([](SlipCodeRequest &r) {
        r.type.emission = QStringLiteral("82");
    }) << "82000007310" << "8200000731123412345678901";
    // With modality 1 the key is padded to nine digits, so even the one-digit emission gives
    // eleven digits, and the free field again takes only the first ten.
    QTest::newRow("SICOB (b) leaves the check digit out") << 2 << "000731" << Edit([](SlipCodeRequest &r) {
        r.type.modality = QStringLiteral("1");
    }) << "90000007310" << "9000000731123412345678901";
    // Size 16 brings the issue month in: 9, then 00201003000731, then check digit 6. The free
    // field opens with agreement digits 7-11 and the agency, 78901 and 1234, and ends with the
    // same fourteen digits, without the check digit.
    QTest::newRow("SICOB (c) size 16, modality 2") << 2 << "000731" << Edit([](SlipCodeRequest &r) {
        r.type.ourNumberSize = QStringLiteral("16");
    }) << "9002010030007316" << "7890112349700201003000731";
    QTest::newRow("SICOB (c) size 16 ignores the modality") << 2 << "000731" << Edit([](SlipCodeRequest &r) {
        r.type.ourNumberSize = QStringLiteral("16");
        r.type.modality = QStringLiteral("1");
    }) << "9002010030007316" << "7890112349700201003000731";
    // SITCS: agreement digits 7-11, the folder's CNAE split around the our
    // number, which is the bare 12-digit base.
    QTest::newRow("SITCS") << 1 << "000042" << none << "201003000042" << "1278901934520100300004242";
}

// Compares the parts with the table, then checks that the bar code was put together from them:
// bank and currency at the start, free field from index 19 to the end. The validator confirms the
// rest, an empty string meaning it found no problem.
void TestSlipCodesByLayout::ourNumberAndFreeField()
{
    QFETCH(int, layout);
    QFETCH(QString, key);
    QFETCH(Edit, edit);
    QFETCH(QString, ourNumber);
    QFETCH(QString, freeField);
    SlipCodeRequest r = Request(layout, key);
    edit(r);
    const SlipCodes codes = BuildSlipCodes(r);
    QCOMPARE(codes.outcome, SlipCodesOutcome::Built);
    QCOMPARE(codes.ourNumber, ourNumber);
    QCOMPARE(codes.freeField, freeField);
    QCOMPARE(codes.barCode.mid(19), freeField);
    QCOMPARE(codes.barCode.left(4), r.type.bank.left(3) + r.type.currency);
    QCOMPARE(ValidateSlipCodes(codes.barCode, codes.typeableLine, r.dueDate, r.amount), QString());
}

// The due factor has four digits: it runs from 1000 to 9999 and then returns to 1000, a cycle of
// 9000 days. The rows sit on the edges of that cycle and on the smallest and largest amounts that
// ten digits can show.
void TestSlipCodesByLayout::barCodeCarriesFactorAmountAndFreeField_data()
{
    QTest::addColumn<QDate>("due");
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("factor");
    QTest::addColumn<QString>("amountText");
    QTest::newRow("last day of the first cycle") << DateFromText("21/02/2025") << qint64(123456) << "9999" << "0000123456";
    QTest::newRow("the count starts over") << DateFromText("22/02/2025") << qint64(15000) << "1000" << "0000015000";
    QTest::newRow("a week later") << DateFromText("01/03/2025") << qint64(0) << "1007" << "0000000000";
    // The earliest due date accepted, paired with 9999999999 cents, the largest amount that fits;
    // one day less or one cent more is a refusal row further down.
    QTest::newRow("first date with four digits") << DateFromText("03/07/2000") << qint64(9999999999) << "1000"
                                                 << "9999999999";
    // The cycle that began on 22/02/2025 ends after 9000 days, so the factor is 1000 again and not
    // 10000, which would push the amount out of place.
    QTest::newRow("second restart") << DateFromText("22/02/2025").addDays(9000) << qint64(1) << "1000" << "0000000001";
}

void TestSlipCodesByLayout::barCodeCarriesFactorAmountAndFreeField()
{
    QFETCH(QDate, due);
    QFETCH(qint64, cents);
    QFETCH(QString, factor);
    QFETCH(QString, amountText);
    // Factor and amount sit in the same places in the four layouts, so each row is tried on each
    // of them: factor at indexes 5-8, amount at 9-18. The last fourteen digits of the typeable
    // line repeat both.
    for (int layout = 1; layout <= 4; ++layout) {
        SlipCodeRequest r = Request(layout);
        r.dueDate = due;
        r.amount = Amount::fromCents(cents);
        const SlipCodes codes = BuildSlipCodes(r);
        QVERIFY2(codes.built(), qPrintable(codes.message));
        QCOMPARE(codes.barCode.mid(5, 4), factor);
        QCOMPARE(codes.barCode.mid(9, 10), amountText);
        QCOMPARE(codes.typeableLine.right(14), factor + amountText);
        QCOMPARE(ValidateSlipCodes(codes.barCode, codes.typeableLine, due, r.amount), QString());
    }
}

// Each row changes an acceptable request and names the outcome and message expected. NoLayout rows
// expect an empty message, as there is nothing to tell the user.
void TestSlipCodesByLayout::refusalsAndNothingBuilt_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<SlipCodesOutcome>("outcome");
    QTest::addColumn<QString>("message");
    const auto refused = SlipCodesOutcome::Refused;
    const QString incomplete = kSlipTypeIncompleteMessage;

    // The limits shared by the layouts are tried on each one, since a layout's own checks must not
    // hide or replace them.
    for (int layout = 1; layout <= 4; ++layout) {
        const QByteArray l = "layout " + QByteArray::number(layout) + ": ";
        // Puts the layout in the row's name, which keeps the names distinct across the loop.
        // QtTest copies the name, so the temporary byte array may die after the call.
        const auto row = [&l](const char *what) -> QTestData & { return QTest::newRow((l + what).constData()); };
        row("inactive") << layout << Edit([](SlipCodeRequest &r) { r.type.situation = "1"; })
                                      << refused << kSlipTypeInactiveMessage;
        row("due 02/07/2000") << layout << Edit([](SlipCodeRequest &r) {
            r.dueDate = DateFromText("02/07/2000");
        }) << refused << kSlipDueDateTooEarlyMessage;
        // A null date gives the same answer as one that is too early; it has no message of its
        // own.
        row("no due date") << layout << Edit([](SlipCodeRequest &r) { r.dueDate = QDate(); })
                                         << refused << kSlipDueDateTooEarlyMessage;
        row("-0,01") << layout << Edit([](SlipCodeRequest &r) { r.amount = Amount::fromCents(-1); })
                                   << refused << kSlipAmountOutOfRangeMessage;
        // 10000000000 cents has eleven digits, one more than the amount's place in the bar code.
        row("100.000.000,00") << layout << Edit([](SlipCodeRequest &r) {
            r.amount = Amount::fromCents(10000000000);
        }) << refused << kSlipAmountOutOfRangeMessage;
        // The second character is the letter O, not a zero. The length is right, so only a check
        // of the digits themselves can catch it. On layout 1 the outcome is Layout1Incomplete,
        // which some callers let through, instead of a refusal.
        row("bank code with a letter") << layout << Edit([](SlipCodeRequest &r) {
            r.type.bank = QStringLiteral("1O4");
        }) << (layout == 1 ? SlipCodesOutcome::Layout1Incomplete : refused) << incomplete;
        row("two-digit currency") << layout << Edit([](SlipCodeRequest &r) {
            r.type.currency = QStringLiteral("09");
        }) << (layout == 1 ? SlipCodesOutcome::Layout1Incomplete : refused) << incomplete;
        // One past the largest six-digit key, 999999. The key must be refused, not cut, or it
        // would share an our number with another record.
        row("key of seven digits") << layout << Edit([](SlipCodeRequest &r) {
            r.sequence = QStringLiteral("1000000");
        }) << refused << kSlipKeyInvalidMessage;
    }
    // Edit() is empty on purpose; this table's test body looks before calling it.
    QTest::newRow("layout 0") << 0 << Edit() << SlipCodesOutcome::NoLayout << QString();
    // The layout is settled before amount and due date are looked at, so a type without a layout
    // may carry values that a slip could not.
    QTest::newRow("layout 0 ignores its limits") << 0 << Edit([](SlipCodeRequest &r) {
        r.amount = Amount::fromCents(-5);
        r.dueDate = QDate();
    }) << SlipCodesOutcome::NoLayout << QString();
    QTest::newRow("unknown layout 5") << 5 << Edit() << SlipCodesOutcome::NoLayout << QString();
    QTest::newRow("empty layout") << 0 << Edit([](SlipCodeRequest &r) { r.type.layout.clear(); })
                                  << SlipCodesOutcome::NoLayout << QString();
    // The same request builds for the default caller; on a guide, layout 4 counts as having no
    // layout and is not a refusal.
    QTest::newRow("SICOOB on a guide") << 4 << Edit([](SlipCodeRequest &r) { r.caller = SlipCaller::GuideForm; })
                                       << SlipCodesOutcome::NoLayout << QString();
    // The situation comes before the layout: an inactive type is refused even where no codes would
    // be built.
    QTest::newRow("inactive layout 0 is refused too") << 0 << Edit([](SlipCodeRequest &r) {
        r.type.situation = "1";
    }) << refused << kSlipTypeInactiveMessage;

    const auto l1 = SlipCodesOutcome::Layout1Incomplete;
    // These five digits are the very ones the free field uses, yet the agreement is still
    // incomplete: it is judged by its whole length, not by the part that is used.
    QTest::newRow("SITCS agreement of 5") << 1 << Edit([](SlipCodeRequest &r) { r.type.agreement = "78901"; })
                                          << l1 << incomplete;
    QTest::newRow("SITCS without activity code") << 1 << Edit([](SlipCodeRequest &r) { r.activityCode.clear(); })
                                                 << l1 << incomplete;
    // The letter is the third character, one of the three the free field takes from the activity
    // code.
    QTest::newRow("SITCS activity code with a letter") << 1 << Edit([](SlipCodeRequest &r) {
        r.activityCode = QStringLiteral("94A0100");
    }) << l1 << incomplete;
    QTest::newRow("SITCS sitcs id of 1") << 1 << Edit([](SlipCodeRequest &r) { r.type.sitcsId = "4"; }) << l1
                                         << incomplete;

    QTest::newRow("SICOB agency with a letter") << 2 << Edit([](SlipCodeRequest &r) { r.type.agency = "12a4"; })
                                                << refused << incomplete;
    QTest::newRow("SICOB agency of 3") << 2 << Edit([](SlipCodeRequest &r) { r.type.agency = "123"; }) << refused
                                       << incomplete;
    // Four characters long, so a check of length alone would let the blank into the bar code.
    QTest::newRow("SICOB agency with a blank") << 2 << Edit([](SlipCodeRequest &r) { r.type.agency = "123 "; })
                                               << refused << incomplete;
    QTest::newRow("SICOB size 12") << 2 << Edit([](SlipCodeRequest &r) { r.type.ourNumberSize = "12"; })
                                   << refused << incomplete;
    QTest::newRow("SICOB size 18") << 2 << Edit([](SlipCodeRequest &r) { r.type.ourNumberSize = "18"; })
                                   << refused << incomplete;
    QTest::newRow("SICOB size 11 modality 3") << 2 << Edit([](SlipCodeRequest &r) { r.type.modality = "3"; })
                                              << refused << incomplete;
    // Emission 82 is accepted only with size 11 and modality 2. With modality 1 the nine-digit key
    // part leaves room for one emission digit, and size 16 likewise has a single place for it.
    QTest::newRow("SICOB 82 when registered") << 2 << Edit([](SlipCodeRequest &r) {
        r.type.modality = "1";
        r.type.emission = "82";
    }) << refused << incomplete;
    QTest::newRow("SICOB 82 with size 16") << 2 << Edit([](SlipCodeRequest &r) {
        r.type.ourNumberSize = "16";
        r.type.emission = "82";
    }) << refused << incomplete;
    QTest::newRow("SICOB agreement of 10") << 2 << Edit([](SlipCodeRequest &r) { r.type.agreement = "1234567890"; })
                                           << refused << incomplete;
    QTest::newRow("SIGCB no agreement digit") << 3 << Edit([](SlipCodeRequest &r) { r.type.agreementDigit.clear(); })
                                              << refused << incomplete;
    QTest::newRow("SIGCB agreement digit X") << 3 << Edit([](SlipCodeRequest &r) { r.type.agreementDigit = "X"; })
                                             << refused << incomplete;
    // The emission is the second digit of the our number and has one place in the free field, so
    // 82 would shift the digits after it.
    QTest::newRow("SIGCB two-digit emission") << 3 << Edit([](SlipCodeRequest &r) { r.type.emission = "82"; })
                                              << refused << incomplete;
    // This layout writes the issue year and month into the our number, so it cannot do without the
    // date; the refusal has its own message.
    QTest::newRow("SIGCB without issue date") << 3 << Edit([](SlipCodeRequest &r) { r.issueDate = QDate(); })
                                              << refused << kSlipIssueDateInvalidMessage;
    QTest::newRow("SICOOB without wallet") << 4 << Edit([](SlipCodeRequest &r) { r.type.wallet.clear(); }) << refused
                                           << incomplete;
    // Seven digits plus the agreement digit would need eight places where the free field has
    // seven.
    QTest::newRow("SICOOB agreement of 7") << 4 << Edit([](SlipCodeRequest &r) { r.type.agreement = "1234567"; })
                                           << refused << incomplete;
}

// A result that was not built must leave our number, bar code and typeable line empty, so no
// half-made code can be stored or printed. For a refusal, RequireSlipCodes has to throw where
// BuildSlipCodes only reports.
void TestSlipCodesByLayout::refusalsAndNothingBuilt()
{
    QFETCH(int, layout);
    QFETCH(Edit, edit);
    QFETCH(SlipCodesOutcome, outcome);
    QFETCH(QString, message);
    SlipCodeRequest r = Request(layout);
    if (edit)
        edit(r);
    const SlipCodes codes = BuildSlipCodes(r);
    QCOMPARE(codes.outcome, outcome);
    QCOMPARE(codes.message, message);
    QVERIFY(codes.ourNumber.isEmpty());
    QVERIFY(codes.barCode.isEmpty());
    QVERIFY(codes.typeableLine.isEmpty());
    if (outcome == SlipCodesOutcome::Refused)
        QVERIFY_THROWS_EXCEPTION(SlipCodesRefused, RequireSlipCodes(r));
}

// Tells apart the layouts whose our number holds the issue month from those built on the key
// alone. For the latter, a new issue date must leave a slip's numbers as they were.
void TestSlipCodesByLayout::issueMonthChangesTheOurNumber_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("changes");
    QTest::newRow("SITCS") << 1 << "" << true;
    QTest::newRow("SICOB 16") << 2 << "16" << true;
    QTest::newRow("SICOB 11") << 2 << "11" << false;
    QTest::newRow("SIGCB") << 3 << "" << true;
    QTest::newRow("SICOOB") << 4 << "" << false;
}

void TestSlipCodesByLayout::issueMonthChangesTheOurNumber()
{
    QFETCH(int, layout);
    QFETCH(QString, size);
    QFETCH(bool, changes);
    SlipCodeRequest march = Request(layout);
    // An empty size in the table means the layout's own default stays.
    if (!size.isEmpty())
        march.type.ourNumberSize = size;
    // From 15/03 to 31/03 the month is the same, so the our number must hold still: the day takes
    // no part in it.
    SlipCodeRequest sameMonth = march;
    sameMonth.issueDate = DateFromText("31/03/2010");
    SlipCodeRequest april = march;
    april.issueDate = DateFromText("01/04/2010");
    const SlipCodes a = BuildSlipCodes(march);
    QVERIFY(a.built());
    QCOMPARE(BuildSlipCodes(sameMonth).ourNumber, a.ourNumber);
    const SlipCodes b = BuildSlipCodes(april);
    QCOMPARE(b.ourNumber != a.ourNumber, changes);
    // Due date and amount do not change between the two requests, so a difference in the bar code
    // can only come from the free field and the check digit that covers it.
    QCOMPARE(b.barCode != a.barCode, changes);
}

// One outcome, two effects: an incomplete layout 1 lets member and company slips be saved without
// codes but stops a guide. RequireSlipCodes follows the caller in the request, throwing for the
// guide form and returning the outcome for the member batch.
void TestSlipCodesByLayout::guidesStopOnIncompleteSitcs()
{
    SlipCodeRequest r = Request(1);
    r.activityCode.clear();
    const SlipCodes codes = BuildSlipCodes(r);
    QCOMPARE(codes.outcome, SlipCodesOutcome::Layout1Incomplete);
    QVERIFY(!codes.stopsSave(SlipCaller::MemberBatch));
    QVERIFY(!codes.stopsSave(SlipCaller::CompanySlipForm));
    QVERIFY(codes.stopsSave(SlipCaller::GuideForm));
    QVERIFY(codes.stopsSave(SlipCaller::GuideBatch));
    r.caller = SlipCaller::GuideForm;
    QVERIFY_THROWS_EXCEPTION(SlipCodesRefused, RequireSlipCodes(r));
    r.caller = SlipCaller::MemberBatch;
    QCOMPARE(RequireSlipCodes(r).outcome, SlipCodesOutcome::Layout1Incomplete);
}

void TestSlipCodesByLayout::masks()
{
    QCOMPARE(OurNumberMask("1", ""), std::optional<QString>(QStringLiteral("!999999999999;0;_")));
    QCOMPARE(OurNumberMask("2", "11"), std::optional<QString>(QStringLiteral("!9999999999-9;0;_")));
    QCOMPARE(OurNumberMask("2", "16"), std::optional<QString>(QStringLiteral("!999999999999999-9;0;_")));
    // A size that layout 2 does not know gives an optional holding an empty mask, whereas an
    // unknown layout gives no optional value at all. Callers must keep the two apart.
    QCOMPARE(OurNumberMask("2", "12"), std::optional<QString>(QString()));
    QCOMPARE(OurNumberMask("3", ""), std::optional<QString>(QStringLiteral("99!/999999999999999-9;0;_")));
    QCOMPARE(OurNumberMask("4", ""), std::optional<QString>(QStringLiteral("!9999999-9;0;_")));
    QCOMPARE(OurNumberMask("0", ""), std::nullopt);
    QCOMPARE(OurNumberMask("9", ""), std::nullopt);
    // Every mask has room for its layout's digits.
    const auto places = [](const QString &mask) { return mask.section(u';', 0, 0).count(u'9'); };
    QCOMPARE(places(*OurNumberMask("1", "")), BuildSlipCodes(Request(1)).ourNumber.size());
    QCOMPARE(places(*OurNumberMask("3", "")), BuildSlipCodes(Request(3)).ourNumber.size());
    QCOMPARE(places(*OurNumberMask("4", "")), BuildSlipCodes(Request(4)).ourNumber.size());
    SlipCodeRequest sicob = Request(2);
    // Emission 82 makes the longest our number of size 11. The default, emission 9 with modality
    // 2, gives ten digits and would not fill the mask's eleven places.
    sicob.type.emission = QStringLiteral("82");
    QCOMPARE(places(*OurNumberMask("2", "11")), BuildSlipCodes(sicob).ourNumber.size());
    sicob.type.ourNumberSize = QStringLiteral("16");
    // Back to one digit, since size 16 refuses emission 82 and the our number would be empty.
    sicob.type.emission = QStringLiteral("9");
    QCOMPARE(places(*OurNumberMask("2", "16")), BuildSlipCodes(sicob).ourNumber.size());
    QCOMPARE(kTypeableLineMask.section(u';', 0, 0).count(u'9'), 47);
}

// Shows that the validator used by the other tests can fail: it must accept a good slip and then
// report each single change made to it.
void TestSlipCodesByLayout::validatorCatchesDamage()
{
    const SlipCodes codes = BuildSlipCodes(Request(3));
    const QDate due = DateFromText("10/04/2010");
    const Amount amount = Amount::fromCents(15000);
    QCOMPARE(ValidateSlipCodes(codes.barCode, codes.typeableLine, due, amount), QString());
    // One wrong digit anywhere in the bar code, or in the line, is seen.
    for (int i = 0; i < 44; ++i) {
        QString bar = codes.barCode;
        // Adds one to the digit and wraps 9 to 0, so the character is still a digit but never the
        // same one. The typeable line is left intact here, and the bar code in the next loop.
        bar[i] = QChar(u'0' + (bar[i].unicode() - u'0' + 1) % 10);
        QVERIFY2(!ValidateSlipCodes(bar, codes.typeableLine, due, amount).isEmpty(), qPrintable(QString::number(i)));
    }
    for (int i = 0; i < 47; ++i) {
        QString line = codes.typeableLine;
        line[i] = QChar(u'0' + (line[i].unicode() - u'0' + 3) % 10);
        QVERIFY2(!ValidateSlipCodes(codes.barCode, line, due, amount).isEmpty(), qPrintable(QString::number(i)));
    }
    // A day either way changes the factor: 10/04/2010 is 4568, which is 1000 plus the 3568 days
    // since 03/07/2000, and its neighbours are 4569 and 4567.
    QVERIFY(!ValidateSlipCodes(codes.barCode, codes.typeableLine, due.addDays(1), amount).isEmpty());
    QVERIFY(!ValidateSlipCodes(codes.barCode, codes.typeableLine, due.addDays(-1), amount).isEmpty());
    // A whole cycle later the factor is the same: the bank tells them apart
    // by the date it reads the slip, and so does the validator's reference.
    QCOMPARE(ValidateSlipCodes(codes.barCode, codes.typeableLine, due.addDays(9000), amount), QString());
    QVERIFY(!ValidateSlipCodes(codes.barCode, codes.typeableLine, due, Amount::fromCents(15001)).isEmpty());
    // The factor read back on both sides of the restart.
    QCOMPARE(DecodeDueFactor(9999, DateFromText("22/02/2025")), DateFromText("21/02/2025"));
    // Factor 1000 stands for 03/07/2000 as well as 22/02/2025, and the reference date decides.
    // From 21/02/2025 it is read as the next day; from 01/01/2001, in the last check, as the one
    // in 2000.
    QCOMPARE(DecodeDueFactor(1000, DateFromText("21/02/2025")), DateFromText("22/02/2025"));
    QCOMPARE(DecodeDueFactor(1007, DateFromText("01/01/2025")), DateFromText("01/03/2025"));
    QCOMPARE(DecodeDueFactor(1000, DateFromText("01/01/2001")), DateFromText("03/07/2000"));
}

// Looks for combinations the worked examples miss. The fixed seed gives the same slips on each
// run, so a failure can be repeated.
void TestSlipCodesByLayout::generatedSlipsPassTheValidator()
{
    QRandomGenerator rng(20250222);
    const QDate firstDue = kFirstSlipDueDate;
    int built = 0;
    for (int i = 0; i < 20000; ++i) {
        const int layout = 1 + int(rng.bounded(4));
        // Keys run from 000001 to 999999: bounded() leaves out its upper limit, and the padding
        // restores the six digits a key must have.
        SlipCodeRequest r = Request(layout, QString::number(1 + rng.bounded(999999)).rightJustified(6, u'0'));
        if (layout == 2) {
            // Draws one of the four accepted forms of layout 2: 0 is size 11 with emission 9, 1
            // the same with modality 1, 2 has emission 82 with modality 2, and 3 is size 16.
            // Drawing the fields separately would also produce pairs that are refused.
            const quint32 variant = rng.bounded(4);
            r.type.ourNumberSize = variant == 3 ? QStringLiteral("16") : QStringLiteral("11");
            r.type.modality = variant == 1 ? QStringLiteral("1") : QStringLiteral("2");
            r.type.emission = variant == 2 ? QStringLiteral("82") : QStringLiteral("9");
        } else if (layout != 1) {
            r.type.modality = QString::number(1 + rng.bounded(2));
        }
        // Due dates across three cycles of the factor, both sides of each
        // restart; issue dates up to a year before them.
        r.dueDate = firstDue.addDays(rng.bounded(27000));
        // Random dates seldom hit a restart, so each fiftieth slip falls within two days of one:
        // 20/02/2025 to 24/02/2025, factors 9998, 9999, 1000, 1001 and 1002, or the same days 9000
        // later.
        if (i % 50 == 0)
            r.dueDate = DateFromText("22/02/2025").addDays(qint64(rng.bounded(5)) - 2 + 9000 * qint64(rng.bounded(2)));
        r.issueDate = r.dueDate.addDays(-qint64(rng.bounded(366)));
        // Each 97th slip takes an extreme amount, the largest for odd i and zero for even: i = 97
        // gives 9999999999 cents, i = 194 gives 0. The others stay below 10000000000, so none is
        // refused for its amount.
        const quint64 cents = i % 97 == 0 ? (i % 2 ? 9999999999ULL : 0ULL) : rng.bounded(quint64(10000000000ULL));
        r.amount = Amount::fromCents(qint64(cents));
        const SlipCodes codes = BuildSlipCodes(r);
        QVERIFY2(codes.built(), qPrintable(codes.message));
        const QString problem = ValidateSlipCodes(codes.barCode, codes.typeableLine, r.dueDate, r.amount);
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("layout %1: %2").arg(layout).arg(problem)));
        QCOMPARE(codes.barCode.mid(19), codes.freeField);
        ++built;
    }
    // Confirms that the loop ran to its end and that each slip was both built and checked.
    QCOMPARE(built, 20000);
}

// Runs on QCoreApplication, so no display is needed. The .moc include below is required because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSlipCodesByLayout)
#include "tst_slip_codes_by_layout.moc"
