// Billing documents on a real database: keys, balance and status, the list
// filters, the positional insert and the alteration, and saves that build
// their codes from the key they are actually written under, also with two
// stations saving at once; an alteration or a deletion meeting what another
// station settled meanwhile, and the authorised deletion's rows.
#include "ledger/engine/billing_document_writes.h"
#include "common/unit_of_work.h"
#include "common/text_utils.h"
#include "support/slip_code_validator.h"
#include "support/other_station.h"
#include "support/test_database.h"

#include <QSqlQuery>
#include <QThread>
#include <QtTest>

namespace {

// Text is in the Brazilian form, comma before the cents and points between thousands, as in
// "100.000.000,00"; a sign is allowed, as in "-0,01".
Amount Money(const char *text)
{
    return Amount::fromText(QString::fromLatin1(text));
}

// A valid slip that the tests change one field at a time. It carries neither key nor lot: the save
// assigns the key and the lot rule makes the text. A changed value here moves expected figures
// further down, such as the balance of 160,00 and the bar code amount 0000016000.
BillingDocument MemberSlip()
{
    BillingDocument d;
    d.kind = QStringLiteral("A");
    d.folderId = QStringLiteral("001");
    d.payerId = QStringLiteral("00007");
    d.accountId = QStringLiteral("00000");
    d.documentTypeId = QStringLiteral("004");
    d.documentNumber = QStringLiteral("DOC 1");
    d.issueDate = DateFromText("15/03/2010");
    d.dueDate = DateFromText("10/04/2010");
    d.value = Money("150,00");
    d.extra1 = Money("10,00");
    d.extra1Account = QStringLiteral("00000");
    // Computed after value and extra1 are set, as it is derived from them: 150,00 + 10,00 =
    // 160,00. A test that changes either field has to call MemberSlipBalance again, or the slip is
    // saved with a balance that no longer fits.
    d.balance = MemberSlipBalance(d);
    d.billingTypeId = QStringLiteral("003");
    // The accents, the line break, the apostrophe, the backslash and the percent sign are there on
    // purpose: the text goes into an SQL statement and has to come back unchanged.
    d.bankInstructions = QStringLiteral("NÃO RECEBER APÓS 30 DIAS\nD'Ávila \\ 50%");
    d.payerMessage = QStringLiteral("Mensalidade");
    // The runs of spaces belong to the text and are compared as they stand, so they must not be
    // collapsed.
    d.fineInstruction = QStringLiteral("MULTA  DE  R$       3,20  APÓS  10/04/2010");
    d.interestInstruction = QStringLiteral("JUROS  DE  R$       0,05  AO  DIA");
    return d;
}

// Reads the billing type afresh for the given caller. The caller matters: the same incomplete type
// is refused for a guide form and accepted for a company batch.
SlipTypeContext Context(const char *code, SlipCaller caller = SlipCaller::MemberSlipForm)
{
    const auto context = ReadSlipTypeContext(QString::fromLatin1(code), caller);
    // Aborts the whole test program: a missing type row is a broken setup, and going on would
    // dereference an empty result.
    if (!context)
        qFatal("billing type %s missing", code);
    return *context;
}

// The default condition "1" is true for every row, so a call without argument counts the whole
// table.
int Count(const QString &where = QStringLiteral("1"))
{
    return TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB Where ") + where).toInt();
}

// The stored codes of `key` rebuilt from its stored key, dates and balance.
void VerifyStoredCodes(const QString &key, const QSqlDatabase &db = MainDb())
{
    // A failed check in here returns from this helper only, not from the test that called it; a
    // caller that loops has to ask QTest::currentTestFailed() itself.
    const std::optional<BillingDocument> d = ReadBillingDocument(key, db);
    QVERIFY(d);
    // The rebuild uses type 003 whatever type the document has, so this helper suits documents
    // saved under that type only.
    const SlipCodes codes = BuildSlipCodes(SlipCodeRequestFor(*d, Context("003")));
    QCOMPARE(d->ourNumber, codes.ourNumber);
    QCOMPARE(d->barCode, codes.barCode);
    QCOMPARE(d->typeableLine, codes.typeableLine);
    // A second check that does not lean on BuildSlipCodes: the validator looks at the stored codes
    // against the due date and balance, and an empty text means it found nothing to object to.
    QCOMPARE(ValidateSlipCodes(d->barCode, d->typeableLine, d->dueDate, d->balance), QString());
}

} // namespace

// Qt Test runs the private slots in the order declared: initTestCase once, init before each test
// function and again before each of its data rows. A slot ending in _data fills the table that its
// namesake reads with QFETCH. The tests share one database, so whatever one leaves outside COB_CB
// is still there for the next.
class TestBillingDocuments : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void nextKey();
    void runningKeys();
    void balanceAndStatus_data();
    void balanceAndStatus();
    void filtersListWhatTheyPrint();
    void insertWritesEveryColumn();
    void lotTexts();
    void alterationRebuildsCodesAndKeepsWhatWasSettled();
    void refusalsWriteNothing();
    void sitcsOnGuidesAndSlips();
    void twoStationsSavingAtOnce();
    void alterationMeetsWhatAnotherStationSettled();
    void ordinaryDeletionAsksTheReferencesAgain_data();
    void ordinaryDeletionAsksTheReferencesAgain();
    void deletionWaitsForASettlementUnderWay();
    void authorisedDeletionTakesItsRows_data();
    void authorisedDeletionTakesItsRows();
    void writesOnADocumentGone_data();
    void writesOnADocumentGone();
    void memberRowsAreWrittenAgain();
};

void TestBillingDocuments::initTestCase()
{
    // A skip in initTestCase skips the whole class, so a machine without the server reports a skip
    // and not a row of failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    TestDatabase::Exec(QStringLiteral("Insert Into ATI (ID_ATI, NOM, CNAE) Values ('00001', 'SINDICATOS', '9420100')"));
    // Folder 001 leads through activity 00001 to the code 9420100; folder 002 has no activity.
    // Types 006 and 007 differ in this folder, which is what lets one have its codes built and the
    // other not.
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM, ID_ATI) Values ('001', 'SINDICATO', '00001'), "
                                      "('002', 'SEM ATIVIDADE', '')"));
    const QString columns = QStringLiteral(
        "Insert Into TIP_COB (ID_TIP_COB, DES, TIPO, SIT, ID_PMV, CODCED, CODCED_DIG, BAN, AGE, ID_COB_MOE, "
        "ID_COB_MOD, EMI_BOL, TAM_NN, CARTEIRA, ID_SICOB, ID_SITCS, ID_TIPENT) Values ");
    // Type 003 is the usable one. 004 is the same with SIT '1' and counts as inactive; 005 is the
    // same with a CODCED of five digits where 003 has six, and counts as incomplete. 006 and 007
    // share their settings except the folder. Changing one of these columns changes which refusal
    // the tests meet.
    TestDatabase::Exec(columns
                       + QStringLiteral("('003', 'SIGCB', '3', '0', '001', '123456', '7', '1049', '', '9', '1', "
                                        "'4', 0, '', '', '', ''), "
                                        "('004', 'INATIVO', '3', '1', '001', '123456', '7', '1049', '', '9', '1', "
                                        "'4', 0, '', '', '', ''), "
                                        "('005', 'INCOMPLETO', '3', '0', '001', '12345', '7', '1049', '', '9', "
                                        "'1', '4', 0, '', '', '', ''), "
                                        "('006', 'SITCS', '1', '0', '001', '12345678901', '', '1049', '', '9', "
                                        "'1', '4', 0, '', '12', '45', '3'), "
                                        "('007', 'SITCS SEM CNAE', '1', '0', '002', '12345678901', '', '1049', "
                                        "'', '9', '1', '4', 0, '', '12', '45', '3')"));
}

void TestBillingDocuments::init()
{
    // Empties the documents only. Tests that use COB_CB_BX or COB_CB_ASS clear those themselves,
    // since rows left there would refer to key 000001 again.
    TestDatabase::Exec(QStringLiteral("Delete From COB_CB"));
}

void TestBillingDocuments::nextKey()
{
    QCOMPARE(NextBillingDocumentKey(), QStringLiteral("000001"));
    // Writes 000001 to 000009 past the key function, with the kinds E, G, A in turn from i % 3.
    // All kinds share one run of keys, so the next one must be 000010 and not one per kind.
    for (int i = 1; i <= 9; ++i)
        TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP) Values ('%1', '%2')")
                               .arg(i, 6, 10, QLatin1Char('0'))
                               .arg(QStringLiteral("AEG").at(i % 3)));
    // A gap in the middle stays a gap: the next key follows the greatest one and does not fill
    // 000005.
    TestDatabase::Exec(QStringLiteral("Delete From COB_CB Where ID_COB_CB = '000005'"));
    QCOMPARE(NextBillingDocumentKey(), QStringLiteral("000010"));
    // Neither the deleted newest slip's key nor one handed out before comes again.
    TestDatabase::Exec(QStringLiteral("Delete From COB_CB Where ID_COB_CB = '000009'"));
    QCOMPARE(NextBillingDocumentKey(), QStringLiteral("000011"));
    // 999999 is the last number that six digits hold, so no key can follow it and the call throws.
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP) Values ('999999', 'G')"));
    QVERIFY_THROWS_EXCEPTION(KeyRangeFull, NextBillingDocumentKey());

    // A save then reports the full register and writes nothing, its log row
    // included.
    BillingDocumentHooks hooks;
    // Stands in for the caller's log row. It writes a real row into the counted table, so a hook
    // row that outlived the failed save would show up in the count.
    hooks.beforeWrite = [](const BillingDocument &) {
        RunSql(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP) Values ('555555', 'A')"));
    };
    // Eight rows at this point: nine written, 000005 and 000009 deleted, 999999 added.
    const int before = Count();
    const BillingDocumentWrite w = InsertBillingDocument(MemberSlip(), Context("003"), LotRule::single(), hooks);
    // The save reports the full range as an outcome, whereas the bare key call above throws
    // KeyRangeFull; callers of the save check the result and need no catch for this.
    QCOMPARE(w.outcome, BillingDocumentWrite::Outcome::RegisterFull);
    QCOMPARE(Count(), before);
}

// A run's keys come from blocks claimed for it: consecutive, no more than
// the run still means to write nor a few hundred at once, none of them a
// clerk's save meanwhile, a key typed in by hand passed over at the claim,
// none past "999999". A unit keeps its key until it lands.
void TestBillingDocuments::runningKeys()
{
    // The expected keys start at 000001, so what the numbering remembers for COB_CB has to go as
    // well as the rows.
    TestDatabase::Exec(QStringLiteral("Delete From ORBEX_NUMERACAO Where TAB = 'COB_CB'"));
    RunningDocumentKeys keys;
    // Takes a key and marks it landed in one step, so every call moves on to the next number. The
    // plain forAttempt() calls below leave that step out to show that the key then stays the same.
    const auto next = [&keys] {
        const QString key = keys.forAttempt();
        keys.landed();
        return key;
    };
    keys.reserve(3);
    QCOMPARE(keys.forAttempt(), QStringLiteral("000001"));
    // Not landed yet (a template billed meanwhile): the next unit takes it.
    QCOMPARE(keys.forAttempt(), QStringLiteral("000001"));
    keys.landed();
    // A block still holding numbers claims nothing more.
    keys.reserve(3);
    // The clerk's key is 000004: the first block took 1 to 3, and the second reserve(3) claimed
    // nothing because 2 and 3 were still in hand. Had it claimed, this would be a higher number.
    QCOMPARE(NextBillingDocumentKey(), QStringLiteral("000004"));
    QCOMPARE(next(), QStringLiteral("000002"));
    QCOMPARE(next(), QStringLiteral("000003"));
    // A spent block gives an empty key and does not claim by itself; the run has to call reserve
    // again.
    QCOMPARE(next(), QString());
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP) Values ('000007', 'A')"));
    keys.reserve(100000);
    // 000004 was the last key given, but the typed 000007 is greater, so the new block starts at
    // 000008 and leaves 5 and 6 unused.
    QCOMPARE(next(), QStringLiteral("000008"));
    // A request for 100000 is cut to 250: the block runs from 000008 to 000257, and the next free
    // key is 000258.
    QCOMPARE(PeekNextKey(QStringLiteral("COB_CB"), QStringLiteral("ID_COB_CB"), 6), QStringLiteral("000258"));

    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP) Values ('999997', 'A')"));
    RunningDocumentKeys last;
    // Ten are asked for and two are left above 999997, so the block is cut to 999998 and 999999
    // and does not fail.
    last.reserve(10);
    QCOMPARE(last.forAttempt(), QStringLiteral("999998"));
    last.landed();
    QCOMPARE(last.forAttempt(), QStringLiteral("999999"));
    last.landed();
    QCOMPARE(last.forAttempt(), QString());
    // A cut block is accepted, but with no number left at all reserve throws, so a run learns that
    // the range is full when it reserves and not from an empty key.
    QVERIFY_THROWS_EXCEPTION(KeyRangeFull, last.reserve(10));
    // No row holds 999999, the greatest stored key being 999997; the claimed block counts as taken
    // even before its documents are written.
    QCOMPARE(GreatestKeyTaken(QStringLiteral("COB_CB"), QStringLiteral("ID_COB_CB"), 6), 999999);
}

void TestBillingDocuments::balanceAndStatus_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("extra1");
    QTest::addColumn<QString>("extra2");
    QTest::addColumn<QString>("adjustments"); // fine;interest;discount;fee;settled
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("status");
    QTest::newRow("new slip with an extra item") << "150,00" << "10,00" << "0" << "0;0;0;0;0" << "160,00"
                                                 << "Em Aberto";
    // Extras, fine and interest would add up to 17,00, yet a value of 0 makes the balance 0,00. As
    // nothing was settled, the zero balance does not make the document "Baixado".
    QTest::newRow("value 0 whatever its extras") << "0" << "10,00" << "5,00" << "1;1;0;0;0" << "0,00" << "Em Aberto";
    // 150,00 + 10,00 - 160,00 = 0,00. With an amount settled, a balance of zero does mean
    // "Baixado".
    QTest::newRow("settled in full") << "150,00" << "10,00" << "0" << "0;0;0;0;160" << "0,00" << "Baixado";
    QTest::newRow("partly settled") << "150,00" << "0" << "0" << "0;0;0;0;50" << "100,00" << "Em Aberto";
    // Fine and interest add, discount and fee subtract: 100,00 + 2,00 + 0,50 - 3,00 - 1,25 =
    // 98,25.
    QTest::newRow("fine, interest, discount, fee") << "100,00" << "0" << "0" << "2;0,50;3;1,25;0" << "98,25"
                                                   << "Em Aberto";
    // 100,00 + 2,00 + 0,50 - 102,50 = 0,00: settling the bare value of 100,00 would have left 2,50
    // open.
    QTest::newRow("settled with fine and interest") << "100,00" << "0" << "0" << "2;0,50;0;0;102,50" << "0,00"
                                                    << "Baixado";
}

void TestBillingDocuments::balanceAndStatus()
{
    QFETCH(QString, value);
    QFETCH(QString, extra1);
    QFETCH(QString, extra2);
    QFETCH(QString, adjustments);
    QFETCH(QString, balance);
    QFETCH(QString, status);
    BillingDocument d;
    d.value = Amount::fromText(value);
    d.extra1 = Amount::fromText(extra1);
    d.extra2 = Amount::fromText(extra2);
    // The parts are taken by position, so every data row needs all five, in the order given beside
    // the column.
    const QStringList a = adjustments.split(u';');
    d.fine = Amount::fromText(a[0]);
    d.interest = Amount::fromText(a[1]);
    d.discount = Amount::fromText(a[2]);
    d.fee = Amount::fromText(a[3]);
    d.settled = Amount::fromText(a[4]);
    // Compared as text, so the two decimals and the comma are checked along with the amount.
    QCOMPARE(MemberSlipBalance(d).toText(), balance);
    // The status needs the settled amount next to the balance, because a zero balance alone cannot
    // tell a settled document from one of value 0.
    QCOMPARE(BillingDocumentStatus(MemberSlipBalance(d), d.settled), status);
}

void TestBillingDocuments::filtersListWhatTheyPrint()
{
    // key, VLR, VLR_1, SLD, VLR_BX
    const char *rows[][5] = {
        {"000001", "100.00", "0", "100.00", "0"},    // unpaid
        {"000002", "100.00", "0", "0", "100.00"},    // settled
        {"000003", "100.00", "20.00", "70.00", "50.00"}, // partly settled: in both
        {"000004", "0", "0", "0", "0"},              // value 0, nothing settled
        {"000005", "0", "0", "0", "30.00"},          // value 0 settled
        {"000006", "100.00", "0", "102.00", "0"},    // unpaid with a fine
    };
    // The rows go in by plain SQL, so SLD and VLR_BX can hold combinations that a save through
    // MemberSlipBalance would not give, such as the 30.00 settled on a value of 0.
    for (const auto &r : rows)
        TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, VLR, VLR_1, SLD, VLR_BX) Values "
                                          "('%1', 'A', %2, %3, %4, %5)")
                               .arg(QLatin1String(r[0]), QLatin1String(r[1]), QLatin1String(r[2]),
                                    QLatin1String(r[3]), QLatin1String(r[4])));
    // The filters begin with " and", so they can only be added to a statement that already has a
    // Where condition.
    const QString base = QStringLiteral("Select ID_COB_CB From COB_CB Where (COB_CB.TIP = 'A')");
    const QString order = QStringLiteral(" Order By ID_COB_CB");
    // 000002 and 000005 drop out, having no balance and something settled. 000004 has no balance
    // either but stays, because its VLR_BX is 0.
    QCOMPARE(TestDatabase::Rows(base + kOpenDocumentsFilter + order),
             QStringList({"000001", "000003", "000004", "000006"}));
    // The two lists overlap and neither is the rest of the other: the partly settled 000003 and
    // 000006, whose balance differs from its value, are in both, while 000001 and 000004 are only
    // in the open one.
    QCOMPARE(TestDatabase::Rows(base + kSettledDocumentsFilter + order),
             QStringList({"000002", "000003", "000005", "000006"}));
    // Fixes the wording itself: a rewritten condition fails here even if it picks the same rows.
    QVERIFY(kOpenDocumentsFilter == QStringLiteral(" and ((COB_CB.SLD > '0') or (COB_CB.VLR_BX = '0'))"));
    // The status the list shows agrees with "Baixado" for the settled ones.
    QCOMPARE(BillingDocumentStatus(Amount(), Money("100,00")), kStatusSettled);
    QCOMPARE(BillingDocumentStatus(Money("70,00"), Money("50,00")), kStatusOpen);
    QCOMPARE(BillingDocumentStatus(Amount(), Amount()), kStatusOpen);
}

void TestBillingDocuments::insertWritesEveryColumn()
{
    BillingDocument d = MemberSlip();
    // The insert names no columns, so its values go in by position. A column added to or moved in
    // COB_CB needs the same change in the statement and in the expected row below.
    QVERIFY(BillingDocumentInsertStatement(d).startsWith(QStringLiteral("Insert Into COB_CB Values ('")));
    const BillingDocumentWrite w = InsertBillingDocument(d, Context("003"), LotRule::single());
    QVERIFY2(w.written(), qPrintable(w.message));
    QCOMPARE(w.document.key, QStringLiteral("000001"));
    // The whole row in table order, as TestDatabase::Rows prints it, with bars between the
    // columns. The key and the lot were absent from the slip and come from the save; the codes are
    // taken from its result, as they depend on that key.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From COB_CB")),
             QStringList({QStringLiteral("000001|A|001|00007|00000|004|DOC 1|15/03/2010|10/04/2010|150,00|0,00|0,00|"
                                         "0,00|0,00|160,00|0,00||000001 - 1 / 1|003|%1|%2|%3|"
                                         "NÃO RECEBER APÓS 30 DIAS\nD'Ávila \\ 50%|Mensalidade|"
                                         "MULTA  DE  R$       3,20  APÓS  10/04/2010|JUROS  DE  R$       0,05  AO  DIA|"
                                         "-1|10,00|00000|0,00|00000")
                              .arg(w.codes.ourNumber, w.codes.typeableLine, w.codes.barCode)}));
    // After the first five characters come the year and month of issue, 201003, and the key,
    // 000001. This is why the codes can only be built once the key is known.
    QCOMPARE(w.codes.ourNumber.left(17), QStringLiteral("14000201003000001"));
    // Read back exactly as written, every column.
    const std::optional<BillingDocument> back = ReadBillingDocument(QStringLiteral("000001"));
    QVERIFY(back);
    // Comparing the two insert statements compares all the columns at once, including those that
    // the expected row above shows only in printed form.
    QCOMPARE(BillingDocumentInsertStatement(*back), BillingDocumentInsertStatement(w.document));
    QVERIFY(!ReadBillingDocument(QStringLiteral("000099")));
    // Ten digits of the bar code hold the balance in cents: 160,00 becomes 0000016000. It is the
    // balance with the extra item, not the value of 150,00.
    QCOMPARE(w.codes.barCode.mid(9, 10), QStringLiteral("0000016000"));
    VerifyStoredCodes(QStringLiteral("000001"));

    // Layout "Nenhum": written without codes.
    d.billingTypeId = QStringLiteral("000");
    // The slip passed in still has no key: the save works on its own copy, and the document as
    // written comes back in the result.
    const BillingDocumentWrite receipt = InsertBillingDocument(d, Context("000"), LotRule::single());
    QVERIFY(receipt.written());
    QCOMPARE(receipt.codes.outcome, SlipCodesOutcome::NoLayout);
    // The three code columns must hold empty text and not null, since in MySQL Concat gives null
    // as soon as one part is null.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat(NN, '|', CB, '|', BAR) From COB_CB Where ID_COB_CB = "
                                                 "'000002'")),
             QStringLiteral("||"));
}

void TestBillingDocuments::lotTexts()
{
    QCOMPARE(SingleLotText(QStringLiteral("000731")), QStringLiteral("000731 - 1 / 1"));
    QCOMPARE(BatchLotText(QStringLiteral("000731"), 2, 3), QStringLiteral("000731 - 2 / 3"));
    // A batch: the first slip written opens it with its own key, the others
    // carry that number.
    const SlipTypeContext context = Context("003", SlipCaller::MemberBatch);
    // An empty batch number marks the opening slip. Its key is not known to the caller before the
    // save, so the number is filled in while it is written.
    BillingDocumentWrite first = InsertBillingDocument(MemberSlip(), context, LotRule::batch({}, 1, 3));
    QVERIFY(first.written());
    QCOMPARE(first.document.lot, first.document.key + QStringLiteral(" - 1 / 3"));
    // From the second slip on the caller passes the first key, so the lot reads "000001 - 2 / 3"
    // although this slip has key 000002.
    BillingDocumentWrite second =
        InsertBillingDocument(MemberSlip(), context, LotRule::batch(first.document.key, 2, 3));
    QCOMPARE(second.document.lot, first.document.key + QStringLiteral(" - 2 / 3"));
    // The lot is the bare number, without position and total; with no number given it becomes this
    // slip's own key.
    BillingDocumentWrite run = InsertBillingDocument(MemberSlip(), context, LotRule::batchNumberOnly({}));
    QCOMPARE(run.document.lot, run.document.key);
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select LOT From COB_CB Order By ID_COB_CB")),
             QStringList({"000001 - 1 / 3", "000001 - 2 / 3", "000003"}));
}

void TestBillingDocuments::alterationRebuildsCodesAndKeepsWhatWasSettled()
{
    BillingDocumentWrite w = InsertBillingDocument(MemberSlip(), Context("003"), LotRule::single());
    QVERIFY(w.written());
    // Settled in full elsewhere; the form loads it with its settled amount.
    TestDatabase::Exec(QStringLiteral("Update COB_CB Set SLD = 0, VLR_BX = 160.00, LOT = '000099 - 1 / 2' "
                                      "Where ID_COB_CB = '000001'"));
    BillingDocument d = w.document;
    d.documentNumber = QStringLiteral("DOC 2");
    d.settled = Money("160,00");
    // Worked out again after settled is set: 150,00 + 10,00 - 160,00 = 0,00. This zero is what the
    // new bar code carries.
    d.balance = MemberSlipBalance(d);
    d.issueDate = DateFromText("01/04/2010");
    d.dueDate = DateFromText("22/02/2025");
    // Lot and category are changed here only to show that they are not stored: with
    // AlteredColumns::MemberSlip the row keeps "000099 - 1 / 2" and -1.
    d.lot = QStringLiteral("ignored");
    d.category = QStringLiteral("3");
    QVERIFY(BillingDocumentUpdateStatement(d).startsWith(QStringLiteral("Update COB_CB Set TIP='A', ID_PMV='001'")));
    QVERIFY(BillingDocumentUpdateStatement(d).endsWith(QStringLiteral(" Where ID_COB_CB='000001'")));
    // Read after the settlement above, because the update compares this copy with the stored row.
    // Passing w.document, which knows of no settlement, would be answered with Changed.
    std::optional<BillingDocument> loaded = ReadBillingDocument(QStringLiteral("000001"));
    QVERIFY(loaded);
    const BillingDocumentWrite u = UpdateBillingDocument(d, *loaded, Context("003"), AlteredColumns::MemberSlip);
    QVERIFY2(u.written(), qPrintable(u.message));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat(DOC, '|', VLR_BX, '|', SLD, '|', LOT, '|', "
                                                 "CATEGORIA) From COB_CB")),
             QStringLiteral("DOC 2|160.00|0.00|000099 - 1 / 2|-1"));
    // New issue month and due date: new our number, factor 1000, amount 0.
    const QString nn = TestDatabase::Scalar(QStringLiteral("Select NN From COB_CB"));
    QVERIFY(nn != w.codes.ourNumber);
    QVERIFY(nn.startsWith(QStringLiteral("14000201004")));
    // Substring counts from 1: positions 6 to 9 are the due date factor, 1000, and 10 to 19 the
    // amount, ten zeros.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Substring(BAR, 6, 14) From COB_CB")),
             QStringLiteral("10000000000000"));
    VerifyStoredCodes(QStringLiteral("000001"));

    // Switched to a type without slip: its old codes go.
    d.billingTypeId = QStringLiteral("000");
    // The save just made changed the row, so the earlier copy is out of date and has to be read
    // again before the next alteration.
    loaded = ReadBillingDocument(QStringLiteral("000001"));
    QVERIFY(loaded);
    QVERIFY(UpdateBillingDocument(d, *loaded, Context("000"), AlteredColumns::MemberSlip).written());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat(NN, CB, BAR) From COB_CB")), QString());
}

void TestBillingDocuments::refusalsWriteNothing()
{
    // Shared by all the cases: one hook call in any of them would leave it true and fail the check
    // after the loop.
    bool hookRan = false;
    BillingDocumentHooks hooks;
    hooks.beforeWrite = [&](const BillingDocument &) { hookRan = true; };
    struct Case {
        const char *type;
        const char *due;
        const char *balance;
        QString message;
    } cases[] = {
        {"004", "10/04/2010", "150,00", kSlipTypeInactiveMessage},
        {"005", "10/04/2010", "150,00", kSlipTypeIncompleteMessage},
        {"003", "02/07/2000", "150,00", kSlipDueDateTooEarlyMessage},
        {"003", "10/04/2010", "100.000.000,00", kSlipAmountOutOfRangeMessage},
        {"003", "10/04/2010", "-0,01", kSlipAmountOutOfRangeMessage},
    };
    // The message tells which rule refused the slip. For the amount, ten digits of cents reach
    // 99.999.999,99; 100.000.000,00 would need eleven, and -0,01 lies below zero.
    for (const Case &c : cases) {
        BillingDocument d = MemberSlip();
        d.dueDate = DateFromText(QString::fromLatin1(c.due));
        // Set directly and not computed from the value, so an amount out of range reaches the save
        // without having to build a slip that adds up to it.
        d.balance = Money(c.balance);
        const BillingDocumentWrite w = InsertBillingDocument(d, Context(c.type), LotRule::single(), hooks);
        QCOMPARE(w.outcome, BillingDocumentWrite::Outcome::Refused);
        QCOMPARE(w.message, c.message);
    }
    // A refusal comes before the hook, so no log row is written for a slip that was not saved.
    QVERIFY(!hookRan);
    QCOMPARE(Count(), 0);

    // A statement the server refuses after the insert rolls the insert back.
    hooks.beforeWrite = {};
    hooks.afterWrite = [](const BillingDocument &) { RunSql(QStringLiteral("Insert Into NO_SUCH_TABLE Values (1)")); };
    const BillingDocumentWrite w = InsertBillingDocument(MemberSlip(), Context("003"), LotRule::single(), hooks);
    QCOMPARE(w.outcome, BillingDocumentWrite::Outcome::DatabaseError);
    // The server's own text reaches the caller. Case is ignored because some server settings turn
    // table names into lower case.
    QVERIFY(w.message.contains(QStringLiteral("NO_SUCH_TABLE"), Qt::CaseInsensitive));
    QCOMPARE(Count(), 0);
}

void TestBillingDocuments::sitcsOnGuidesAndSlips()
{
    BillingDocument guide = MemberSlip();
    guide.kind = QStringLiteral("G");
    guide.category = QStringLiteral("2");
    guide.billingTypeId = QStringLiteral("006");
    const SlipTypeContext sitcs = Context("006", SlipCaller::GuideForm);
    // The code is not in the billing type itself: it is found from the type's folder 001 through
    // that folder's activity.
    QCOMPARE(sitcs.activityCode, QStringLiteral("9420100"));
    const BillingDocumentWrite w = InsertBillingDocument(guide, sitcs, LotRule::single());
    QVERIFY2(w.written(), qPrintable(w.message));
    // Here the our number is just year and month of issue plus the key, 201003 and 000001, without
    // the leading characters that type 003 has.
    QCOMPARE(w.codes.ourNumber, QStringLiteral("201003000001"));
    // The our number 201003000001 sits inside the free field, so this text also changes with the
    // key and the month of issue.
    QCOMPARE(w.codes.freeField, QStringLiteral("1278901934520100300000142"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select NN From COB_CB Where ID_COB_CB = '000001'")),
             w.codes.ourNumber);

    // A folder without activity code: the guide is refused, a company slip
    // is stored without codes.
    const BillingDocumentWrite refused = InsertBillingDocument(guide, Context("007", SlipCaller::GuideForm),
                                                               LotRule::single());
    QCOMPARE(refused.outcome, BillingDocumentWrite::Outcome::Refused);
    // Same message as for type 005: a missing activity code counts as an incomplete billing type.
    QCOMPARE(refused.message, kSlipTypeIncompleteMessage);
    guide.kind = QStringLiteral("E");
    const BillingDocumentWrite slip = InsertBillingDocument(guide, Context("007", SlipCaller::CompanyBatch),
                                                            LotRule::single());
    QVERIFY(slip.written());
    // The save succeeds, so written() alone does not say that there is a slip to print; the
    // outcome of the codes does.
    QCOMPARE(slip.codes.outcome, SlipCodesOutcome::Layout1Incomplete);
    // Only the kind is left, as both code columns are empty. The key is 000002: the refused guide
    // before it used up none.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat(TIP, NN, BAR) From COB_CB Where ID_COB_CB = "
                                                 "'000002'")),
             QStringLiteral("E"));
}

namespace {

// One station: its own connection, `count` saves in a row.
class Station : public QThread {
public:
    Station(QString name, int count) : m_name(std::move(name)), m_count(count) {}
    // Filled in by run() in its own thread without a lock, so the test may read keys and error
    // only after wait() has returned true.
    QStringList keys;
    QString error;

protected:
    void run() override
    {
        {
            // Opened inside run() because a Qt database connection may be used only in the thread
            // that created it. The inner block makes db go out of scope before the connection is
            // removed.
            QSqlDatabase db = OpenConnection(m_name, TestDatabase::Settings(TestDatabase::SuiteName()));
            const auto context = ReadSlipTypeContext(QStringLiteral("003"), SlipCaller::MemberBatch, db);
            // Without a context the loop does not start and error stays empty; the missing keys
            // then fail the count in the test.
            for (int i = 0; i < m_count && context; ++i) {
                BillingDocument d = MemberSlip();
                // Gives every slip of a station its own amount, 100,00 to 100,39 for forty saves,
                // so codes built from another slip's data would not fit the stored balance.
                d.value = Amount::fromCents(10000 + i);
                d.extra1 = {};
                d.balance = MemberSlipBalance(d);
                const BillingDocumentWrite w = InsertBillingDocument(d, *context, LotRule::single(), {}, db);
                if (!w.written()) {
                    error = w.message;
                    break;
                }
                keys << w.document.key;
            }
            db.close();
        }
        // Qt asks that no QSqlDatabase object for the name is alive when it is removed, which the
        // block above sees to.
        QSqlDatabase::removeDatabase(m_name);
    }

private:
    QString m_name;
    int m_count;
};

} // namespace

void TestBillingDocuments::twoStationsSavingAtOnce()
{
    const int perStation = 40;
    Station a(QStringLiteral("stationA"), perStation);
    Station b(QStringLiteral("stationB"), perStation);
    a.start();
    b.start();
    // The limit of two minutes turns two stations blocking each other into a failure instead of a
    // test that hangs.
    QVERIFY(a.wait(120000));
    QVERIFY(b.wait(120000));
    QCOMPARE(a.error, QString());
    QCOMPARE(b.error, QString());
    // A set drops duplicates, so a key given to both stations, or twice to one, would leave fewer
    // than 80.
    QSet<QString> keys(a.keys.begin(), a.keys.end());
    keys.unite(QSet<QString>(b.keys.begin(), b.keys.end()));
    QCOMPARE(keys.size(), 2 * perStation);
    QCOMPARE(Count(), 2 * perStation);
    // Every stored slip carries the codes of its own key.
    for (const QString &key : TestDatabase::Rows(QStringLiteral("Select ID_COB_CB From COB_CB"))) {
        VerifyStoredCodes(key);
        // Stops at the first bad slip; without this the loop would go on and report the rest of
        // the 80 as well.
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(Distinct NN) From COB_CB")),
             QString::number(2 * perStation));
}

namespace {

// Counts the rows that one document has in a table; the table must have a column ID_COB_CB.
// TestDatabase::Rows, by contrast, returns the rows as text.
int Rows(const QString &table, const QString &key)
{
    return TestDatabase::Scalar(QStringLiteral("Select Count(*) From ") + table + QStringLiteral(" Where ID_COB_CB = '")
                                + key + QStringLiteral("'"))
        .toInt();
}

} // namespace

void TestBillingDocuments::alterationMeetsWhatAnotherStationSettled()
{
    // 100,00 loaded on the screen; another station settles 40,00 before the save.
    BillingDocument slip = MemberSlip();
    slip.extra1 = {};
    slip.value = Money("100,00");
    slip.balance = MemberSlipBalance(slip);
    const BillingDocumentWrite w = InsertBillingDocument(slip, Context("003"), LotRule::single());
    QVERIFY(w.written());
    const std::optional<BillingDocument> loaded = ReadBillingDocument(w.document.key);
    QVERIFY(loaded);
    {
        // Lives in a block of its own, so the other station is gone before this one saves.
        OtherStation other;
        RunSql(QStringLiteral("Update COB_CB Set VLR_BX = 40.00, SLD = 60.00 Where ID_COB_CB = '000001'"), other.db());
    }
    BillingDocument screen = *loaded;
    screen.documentNumber = QStringLiteral("DOC ALTERADO");
    screen.value = Money("120,00");
    bool logged = false;
    BillingDocumentHooks hooks;
    hooks.beforeWrite = [&](const BillingDocument &) { logged = true; };
    // The copy as loaded goes along with the screen's values: it still says 0,00 settled while the
    // row says 40,00, and that difference gives Changed. Without it the save would overwrite the
    // other station's settlement.
    const BillingDocumentWrite refused =
        UpdateBillingDocument(screen, *loaded, Context("003"), AlteredColumns::MemberSlip, hooks);
    QCOMPARE(refused.outcome, BillingDocumentWrite::Outcome::Changed);
    QCOMPARE(refused.message, kChangedByAnotherStation);
    QVERIFY(!logged);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat(DOC, '|', VLR, '|', SLD, '|', VLR_BX) From COB_CB")),
             QStringLiteral("DOC 1|100.00|60.00|40.00"));

    // Opened again: the settled total is the stored one whatever the screen
    // holds, and the balance follows from it.
    const std::optional<BillingDocument> reloaded = ReadBillingDocument(w.document.key);
    QVERIFY(reloaded);
    screen.settled = Amount();
    // The screen claims nothing settled and still holds its old balance of 100,00. The stored
    // 40,00 is used instead: 120,00 - 40,00 = 80,00.
    const BillingDocumentWrite u =
        UpdateBillingDocument(screen, *reloaded, Context("003"), AlteredColumns::MemberSlip, hooks);
    QVERIFY2(u.written(), qPrintable(u.message));
    // The flag was still false after the refusal, so this call of the hook comes from the accepted
    // save.
    QVERIFY(logged);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat(DOC, '|', VLR, '|', SLD, '|', VLR_BX) From COB_CB")),
             QStringLiteral("DOC ALTERADO|120.00|80.00|40.00"));
    VerifyStoredCodes(w.document.key);
}

void TestBillingDocuments::ordinaryDeletionAsksTheReferencesAgain_data()
{
    QTest::addColumn<QString>("reference"); // what another station wrote meanwhile
    QTest::addColumn<bool>("deleted");
    QTest::newRow("nothing") << QString() << true;
    QTest::newRow("a settlement") << QStringLiteral("Insert Into COB_CB_BX (ID_COB_CB_BX, ID_COB_CB) Values "
                                                    "('000001', '000001')")
                                  << false;
    QTest::newRow("a member row") << QStringLiteral("Insert Into COB_CB_ASS Values ('000001', '00007', 50.00)")
                                  << false;
}

void TestBillingDocuments::ordinaryDeletionAsksTheReferencesAgain()
{
    QFETCH(QString, reference);
    QFETCH(bool, deleted);
    // Rows left by an earlier data row would refer to 000001 and make the deletion refuse even
    // when nothing was written meanwhile.
    TestDatabase::Exec(QStringLiteral("Delete From COB_CB_BX"));
    TestDatabase::Exec(QStringLiteral("Delete From COB_CB_ASS"));
    QVERIFY(InsertBillingDocument(MemberSlip(), Context("003"), LotRule::single()).written());
    QVERIFY(InsertBillingDocument(MemberSlip(), Context("003"), LotRule::single()).written());
    if (!reference.isEmpty()) {
        OtherStation other;
        RunSql(reference, other.db());
    }
    int logged = 0;
    // False means that the document is still referred to and was kept. The callback, where the log
    // row is written, runs only when the deletion goes ahead.
    QCOMPARE(DeleteBillingDocument(QStringLiteral("000001"), [&] { ++logged; }), deleted);
    QCOMPARE(logged, deleted ? 1 : 0);
    QCOMPARE(Rows(QStringLiteral("COB_CB"), QStringLiteral("000001")), deleted ? 0 : 1);
    // A refusal erases nothing; the other document is never touched.
    QCOMPARE(Rows(QStringLiteral("COB_CB_BX"), QStringLiteral("000001"))
                 + Rows(QStringLiteral("COB_CB_ASS"), QStringLiteral("000001")),
             reference.isEmpty() ? 0 : 1);
    QCOMPARE(Rows(QStringLiteral("COB_CB"), QStringLiteral("000002")), 1);
}

void TestBillingDocuments::deletionWaitsForASettlementUnderWay()
{
    TestDatabase::Exec(QStringLiteral("Delete From COB_CB_BX"));
    QVERIFY(InsertBillingDocument(MemberSlip(), Context("003"), LotRule::single()).written());
    // Empty until the call returns, so a deletion that threw is not mistaken for one that answered
    // false.
    std::optional<bool> deleted;
    QString error;
    // The thread does nothing until start(). DbError is caught inside it, as an exception must not
    // leave a Qt thread; its text is handed over for the test to compare.
    StationThread deleting([&](const QSqlDatabase &db) {
        try {
            deleted = DeleteBillingDocument(QStringLiteral("000001"), {}, db);
        } catch (const DbError &e) {
            error = e.message();
        }
    });
    // Another station is settling the document: it holds the row's lock and
    // has written its settlement, not yet committed.
    OtherStation settling;
    QVERIFY(settling.db().transaction());
    // This lock is what both stations meet on. The settlement row alone would not hold the
    // deletion up, and until it is committed the other station cannot see it.
    RunSql(QStringLiteral("Select ID_COB_CB From COB_CB Where ID_COB_CB = '000001' for update"), settling.db());
    RunSql(QStringLiteral("Insert Into COB_CB_BX (ID_COB_CB_BX, ID_COB_CB) Values ('000001', '000001')"),
           settling.db());
    deleting.start();
    // The deletion waits on the row's lock until the settlement ends. The
    // waiting statement is seen in the process list (a locking read that
    // waits in the optimizer's constant lookup has no row in INNODB_TRX yet).
    // The settlement ends whatever was seen, so the deleting station finishes.
    QVERIFY(settling.CommitOnceAnotherWaitsIn(QStringLiteral("%From COB_CB %for update%")));
    QVERIFY(deleting.wait(60000));
    QCOMPARE(error, QString());
    // False shows that the settlements were looked up after the lock was granted. A look before it
    // would have missed the uncommitted row and the document would have been deleted.
    QCOMPARE(deleted, std::optional<bool>(false));
    QCOMPARE(Rows(QStringLiteral("COB_CB"), QStringLiteral("000001")), 1);
    QCOMPARE(Rows(QStringLiteral("COB_CB_BX"), QStringLiteral("000001")), 1);
}

void TestBillingDocuments::authorisedDeletionTakesItsRows_data()
{
    // Decides whether COB_CB_ASS is cleared as well. The statements are compared in order, the
    // rows that refer to the document first and the document last.
    QTest::addColumn<bool>("withMembers");
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("member slip") << false
                                 << QStringList{"Delete From COB_CB_BX Where ID_COB_CB = '000001'",
                                                "Delete From COB_CB Where ID_COB_CB = '000001'"};
    QTest::newRow("company slip or guide") << true
                                           << QStringList{"Delete From COB_CB_ASS Where ID_COB_CB = '000001'",
                                                          "Delete From COB_CB_BX Where ID_COB_CB = '000001'",
                                                          "Delete From COB_CB Where ID_COB_CB = '000001'"};
}

void TestBillingDocuments::authorisedDeletionTakesItsRows()
{
    QFETCH(bool, withMembers);
    QFETCH(QStringList, statements);
    QCOMPARE(AuthorisedBillingDocumentDeletionStatements(QStringLiteral("000001"), withMembers), statements);
    TestDatabase::Exec(QStringLiteral("Delete From COB_CB_BX"));
    TestDatabase::Exec(QStringLiteral("Delete From COB_CB_ASS"));
    QVERIFY(InsertBillingDocument(MemberSlip(), Context("003"), LotRule::single()).written());
    QVERIFY(InsertBillingDocument(MemberSlip(), Context("003"), LotRule::single()).written());
    // Both documents get a settlement, so a deletion that lost its condition on the key would take
    // the second one too.
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB_BX (ID_COB_CB_BX, ID_COB_CB) Values ('000001', '000001'), "
                                      "('000002', '000002')"));
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB_ASS Values ('000002', '00007', 50.00)"));
    // The log row precedes the deletion, in its unit of work.
    int settlementsWhenLogged = -1;
    DeleteBillingDocumentWithSettlements(QStringLiteral("000001"), withMembers, [&] {
        settlementsWhenLogged = Rows(QStringLiteral("COB_CB_BX"), QStringLiteral("000001"));
    });
    QCOMPARE(settlementsWhenLogged, 1);
    QCOMPARE(Rows(QStringLiteral("COB_CB"), QStringLiteral("000001")), 0);
    QCOMPARE(Rows(QStringLiteral("COB_CB_BX"), QStringLiteral("000001")), 0);
    QCOMPARE(Rows(QStringLiteral("COB_CB_BX"), QStringLiteral("000002")), 1);
    QCOMPARE(Rows(QStringLiteral("COB_CB_ASS"), QStringLiteral("000002")), 1);
}

void TestBillingDocuments::writesOnADocumentGone_data()
{
    QTest::addColumn<QString>("write");
    // Each name is both the label of the data row and the value by which the test picks the write
    // to try.
    for (const char *write : {"alteration", "deletion", "authorised deletion"})
        QTest::newRow(write) << QString::fromLatin1(write);
}

// Another station deleted the document the screen holds: the alteration is
// Gone (never Changed, whose message sends the clerk to open it again), a
// deletion throws RowGone, and none of them writes, its log row neither.
void TestBillingDocuments::writesOnADocumentGone()
{
    QFETCH(QString, write);
    TestDatabase::Exec(QStringLiteral("Delete From COB_CB_BX"));
    TestDatabase::Exec(QStringLiteral("Delete From COB_CB_ASS"));
    QVERIFY(InsertBillingDocument(MemberSlip(), Context("003"), LotRule::single()).written());
    QVERIFY(InsertBillingDocument(MemberSlip(), Context("003"), LotRule::single()).written());
    const std::optional<BillingDocument> loaded = ReadBillingDocument(QStringLiteral("000001"));
    QVERIFY(loaded);
    {
        OtherStation other;
        RunSql(QStringLiteral("Delete From COB_CB Where ID_COB_CB = '000001'"), other.db());
    }
    int logged = 0;
    // The alteration tells of the missing row by its outcome, the deletions by an exception; one
    // flag brings both to the same checks at the end.
    bool gone = false;
    if (write == QLatin1String("alteration")) {
        BillingDocument screen = *loaded;
        screen.documentNumber = QStringLiteral("DOC ALTERADO");
        BillingDocumentHooks hooks;
        hooks.beforeWrite = [&](const BillingDocument &) { ++logged; };
        const BillingDocumentWrite w =
            UpdateBillingDocument(screen, *loaded, Context("003"), AlteredColumns::MemberSlip, hooks);
        QCOMPARE(w.outcome, BillingDocumentWrite::Outcome::Gone);
        gone = true;
    } else {
        try {
            if (write == QLatin1String("deletion"))
                DeleteBillingDocument(QStringLiteral("000001"), [&] { ++logged; });
            else
                DeleteBillingDocumentWithSettlements(QStringLiteral("000001"), true, [&] { ++logged; });
        } catch (const RowGone &) {
            gone = true;
        }
    }
    QVERIFY(gone);
    QCOMPARE(logged, 0);
    // The exception must not leave a transaction open, or the next statements on this connection
    // would run inside it.
    QVERIFY(!InUnitOfWork());
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB From COB_CB")), QStringList{"000002"});
}

void TestBillingDocuments::memberRowsAreWrittenAgain()
{
    TestDatabase::Exec(QStringLiteral("Delete From COB_CB_ASS"));
    // A row of another document, there to show that writing the members of 000001 again leaves it
    // alone.
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB_ASS Values ('000009', '00001', 10.00)"));
    // Run as one unit of work, so the members of a document are stored together or not at all.
    RunUnitOfWork([] {
        WriteDocumentMembers(QStringLiteral("000001"), {{QStringLiteral("00001"), Money("10,00")},
                                                       {QStringLiteral("00002"), Money("12,50")}},
                             false);
    });
    // An alteration writes them all again: the unmarked member goes.
    RunUnitOfWork([] {
        // True has the document's earlier rows cleared first: 00001 goes, and 00002 is left once,
        // with 13,00 in place of 12,50.
        WriteDocumentMembers(QStringLiteral("000001"), {{QStringLiteral("00002"), Money("13,00")}}, true);
    });
    // The extra parentheses keep the commas of the list from being read as further arguments of
    // the macro.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From COB_CB_ASS Order By ID_COB_CB")),
             (QStringList{"000001|00002|13,00", "000009|00001|10,00"}));
}

// Starts the tests with a QCoreApplication and no GUI, so no display is needed. The moc file is
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestBillingDocuments)
#include "tst_billing_document_writes.moc"
