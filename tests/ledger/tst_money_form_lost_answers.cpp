// The money forms when the answer to a save's commit is lost on its way
// back: a new debit or credit posting, a series of installments, an altered
// posting, a new member slip, company slip and GRCSU guide, an altered guide
// (which logs no row with its saves). Whether the
// server is back for the form's look or still away, the clerk reads one
// message, the true one, and a second "Gravar" stores nothing twice: the
// rows are counted on the server. A new posting whose commit never arrived
// is not taken for the posting another station saved under its key.
#include "app/access_control.h"
#include "billing/member_slip_form.h"
#include "common/unit_of_work.h"
#include "company_billing/company_billing_form.h"
#include "finance/posting_form.h"
#include "ledger/engine/posting_writes.h"
#include "settlement_page_fixture.h"

#include "support/billing_form_helpers.h"
#include "support/commit_relay.h"

using namespace SettlementPageFixture;

namespace {

const QString kNothingSaved = QStringLiteral("e nada foi gravado");
const QString kCannotTell = QStringLiteral(
    "A conexão com o servidor de banco de dados foi perdida ao concluir a gravação, e não foi possível saber se ela "
    "foi concluída. Confira o registro antes de gravar novamente.");
const QString kFoundInserted = QStringLiteral("mas o registro foi conferido: ele foi incluído.");
const QString kFoundAltered = QStringLiteral("mas o registro foi conferido: ele foi alterado.");

enum class Save { New, Installments, Alteration };

// The values the save writes; the book's record 000001 is there before it.
const QString kNewValue = QStringLiteral("55,00");
const QString kStoredValue = QStringLiteral("55.00");

// A new record of the book typed as a clerk would: payer 00001, 55,00, due on
// a working day with no other document of the payer in its month.
void TypeNew(Opened &o, Save save)
{
    using namespace BillingFormHelpers;
    if (o.lan) {
        TFLAN *f = o.lan;
        f->B_NOVOClick();
        QVERIFY(f->InEditMode());
        f->TIP_DOC->ShowCode(QStringLiteral("001"));
        f->CADGER->ShowCode(QStringLiteral("000001"));
        f->PLC->ShowCode(QStringLiteral("00001"));
        // A debit names its document, a credit none: the duplicate question
        // cannot stop a second save of either.
        f->LineField(QStringLiteral("EditDOC"))->setText(o.book == Book::Debit ? QStringLiteral("NF 77") : QString());
        f->SetFieldValue(QStringLiteral("EditHIS"), QStringLiteral("ALUGUEL"));
        qobject_cast<QDateEdit *>(f->Field(QStringLiteral("EditDAT_V")))->setDate(QDate(2024, 3, 28));
        f->AmountField(QStringLiteral("EditVLR"))->setText(kNewValue);
        if (save == Save::Installments) {
            f->AmountField(QStringLiteral("EditPAR_I"))->setText(QStringLiteral("1"));
            f->AmountField(QStringLiteral("EditPAR_F"))->setText(QStringLiteral("3"));
        }
        return;
    }
    BillingDocumentForm *f = o.doc;
    if (o.book == Book::MemberSlip)
        f->CB_REC->setChecked(false);
    f->B_NOVOClick();
    QVERIFY(f->InEditMode());
    SetPair(f->TIP_COB, o.book == Book::Guide ? QStringLiteral("006") : QStringLiteral("003"));
    SetPair(f->TIP_DOC, QStringLiteral("001"));
    SetPair(f->PLC, QStringLiteral("00001"));
    SetPair(f->PAYER, QStringLiteral("1"));
    DateField(f, "EditDAT_E")->setDate(QDate(2010, 3, 1));
    DateField(f, "EditDAT_V")->setDate(QDate(2010, 4, 30));
    SetAmount(f, "EditVLR", "55,00");
    f->EditVLRExit();
}

// "&Alterar" on record 000001 and its value typed as 55,00.
void TypeAlteration(Opened &o)
{
    QVERIFY(SelectKey(o.get(), QStringLiteral("000001")));
    o->B_ALTERARClick();
    QVERIFY(o->InEditMode());
    QCOMPARE(o->EditKind(), 1);
    o->AmountField(QStringLiteral("EditVLR"))->setText(kNewValue);
    if (o.lan) {
        // The stored due date falls on a Sunday: a working day asks nothing.
        qobject_cast<QDateEdit *>(o->Field(QStringLiteral("EditDAT_V")))->setDate(QDate(2024, 3, 28));
        o.lan->EditVLRExit();
    }
    if (o.book == Book::Guide) {
        // What a guide's save requires beyond the fixture's row: its layout and year.
        BillingFormHelpers::SetPair(o.doc->TIP_COB, QStringLiteral("006"));
        o->SetFieldValue(QStringLiteral("EditREF"), QStringLiteral("2010"));
    }
    if (o.doc)
        o.doc->EditVLRExit();
}

// The records of the book holding the value the save wrote.
int RecordsSaved(Book b)
{
    return TestDatabase::Scalar(QStringLiteral("Select Count(*) From %1 Where VLR = %2").arg(RecordTable(b), kStoredValue))
        .toInt();
}

} // namespace

class TestMoneyFormLostAnswers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void oneTrueMessageAndNoSecondSave_data();
    void oneTrueMessageAndNoSecondSave();
    void anotherStationsPostingUnderTheKey_data();
    void anotherStationsPostingUnderTheKey();
};

void TestMoneyFormLostAnswers::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(OpenSuite());
}

void TestMoneyFormLostAnswers::init()
{
    TestDatabase::Exec(QStringLiteral("Delete From FRD"));
}

void TestMoneyFormLostAnswers::cleanup()
{
    EndCase();
}

namespace {

// The saves the cases run, named.
const struct {
    const char *name;
    Book book;
    Save save;
} kSaves[] = {
    {"new debit", Book::Debit, Save::New},
    {"new credit", Book::Credit, Save::New},
    {"three debit installments", Book::Debit, Save::Installments},
    {"altered credit", Book::Credit, Save::Alteration},
    {"new member slip", Book::MemberSlip, Save::New},
    {"new company slip", Book::CompanySlip, Save::New},
    {"new guide", Book::Guide, Save::New},
    {"altered guide", Book::Guide, Save::Alteration},
};

// A way the relay loses the commit, what the save came to and the message.
struct RelayCase {
    const char *name;
    CommitRelay::Mode mode;
    bool landed;
    QString message;
};

// The columns of a case table of saves and relay modes.
void SaveColumns()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<int>("save");
    QTest::addColumn<int>("mode"); // a CommitRelay::Mode
    QTest::addColumn<bool>("landed");
    QTest::addColumn<QString>("message"); // in the one message; empty: none
}

} // namespace

void TestMoneyFormLostAnswers::oneTrueMessageAndNoSecondSave_data()
{
    SaveColumns();
    for (const auto &s : kSaves) {
        const QString found = s.save == Save::Alteration ? kFoundAltered : kFoundInserted;
        const RelayCase modes[] = {
            {"answer lost, the server back at once", CommitRelay::Mode::LoseCommitAnswer, true, QString()},
            {"answer lost, the server back for the form's look", CommitRelay::Mode::LoseCommitAnswerRefuseOnce, true,
             found},
            {"answer lost, the server still away", CommitRelay::Mode::LoseCommitAnswerServerAway, true, kCannotTell},
            {"commit lost before the server", CommitRelay::Mode::LoseCommit, false, kNothingSaved},
        };
        for (const auto &m : modes)
            QTest::addRow("%s, %s", s.name, m.name)
                << s.book << int(s.save) << int(m.mode) << m.landed << m.message;
    }
}

// "Gravar" with the answer to its commit lost: the form looks the save up
// before the clerk can press again. Landed: said so, and the edit state left
// (or, with nothing to say, the next new record); not landed: "nada foi
// gravado" with what was typed kept; not known: the message, and the edit
// state left with "Gravar" off. Whatever the clerk presses next, each save
// is stored once.
void TestMoneyFormLostAnswers::oneTrueMessageAndNoSecondSave()
{
    QFETCH(Book, book);
    QFETCH(int, save);
    QFETCH(int, mode);
    QFETCH(bool, landed);
    QFETCH(QString, message);
    const Save kind = Save(save);
    const int rows = kind == Save::Installments ? 3 : 1;
    MainConnectionThroughRelay relay;
    ScriptedMessages msgs;
    Opened o = OpenWithRecords(book);
    if (kind == Save::Alteration)
        TypeAlteration(o);
    else
        TypeNew(o, kind);
    const int logged = LogRows().size();
    relay.setMode(CommitRelay::Mode(mode));
    Click(o.get(), QStringLiteral("B_GRAVAR"));

    const QStringList texts = msgs.texts();
    if (message.isEmpty()) {
        QCOMPARE(texts, QStringList());
    } else {
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().contains(message), qPrintable(texts.first()));
    }
    relay.serverBack();
    QCOMPARE(RecordsSaved(book), landed ? rows : 0);
    // A save known not landed keeps what was typed; a new record whose
    // unit told it landed goes on to the next one; any other leaves the
    // edit state, and nothing on the page to be saved again.
    const bool editing = !landed || (message.isEmpty() && kind != Save::Alteration);
    QCOMPARE(o->InEditMode(), editing);
    QCOMPARE(o->B_GRAVAR->isEnabled(), editing);
    if (!landed) {
        QCOMPARE(o->AmountField(QStringLiteral("EditVLR"))->Value(), Amount::fromText(kNewValue));
        // Saved again once the server answers: stored once, without a word.
        Click(o.get(), QStringLiteral("B_GRAVAR"));
        QCOMPARE(msgs.texts(), texts);
    } else if (o->B_GRAVAR->isEnabled()) {
        // The next new record, empty: nothing of the last save is left to store.
        o->B_GRAVAR->click();
    }
    QCOMPARE(RecordsSaved(book), rows);
    // One log row per record written (the guides log none), and none for the look.
    const int perRecord = book == Book::Guide ? 0 : 1;
    QCOMPARE(LogRows().size() - logged, rows * perRecord);
}

void TestMoneyFormLostAnswers::anotherStationsPostingUnderTheKey_data()
{
    SaveColumns();
    const RelayCase modes[] = {
        {"commit lost", CommitRelay::Mode::LoseCommit, false, kNothingSaved},
        {"commit lost, the server away for the look by the log row", CommitRelay::Mode::LoseCommitRefuseOnce, false,
         kNothingSaved},
        {"answer lost, the server away for the look by the log row", CommitRelay::Mode::LoseCommitAnswerRefuseOnce,
         true, kFoundInserted},
    };
    // The new postings, one posting or a series.
    for (const auto &s : kSaves) {
        if (!IsPosting(s.book) || s.save == Save::Alteration)
            continue;
        for (const auto &m : modes)
            QTest::addRow("%s, %s", s.name, m.name) << s.book << int(s.save) << int(m.mode) << m.landed << m.message;
    }
}

// The commit of a new posting is lost, and before the form hears of it a
// second station logged in as the same clerk saves its own posting at the
// next key in the same second: the key this one took when it did not land,
// and a log row like its own. Only the posting as typed here counts.
void TestMoneyFormLostAnswers::anotherStationsPostingUnderTheKey()
{
    QFETCH(Book, book);
    QFETCH(int, save);
    QFETCH(int, mode);
    QFETCH(bool, landed);
    QFETCH(QString, message);
    const int rows = Save(save) == Save::Installments ? 3 : 1;
    MainConnectionThroughRelay relay;
    ScriptedMessages msgs;
    Opened o = OpenWithRecords(book);
    TypeNew(o, Save(save));
    const PostingFormTexts texts = PostingTexts(book);
    const QString user = AppState().CurrentUserId;
    QString otherKey;
    relay.setAtLoss([&] {
        RunAsStation([&](QSqlDatabase db) {
            db.transaction();
            PostingRecord p;
            p.key = NextKey(QStringLiteral("LAN"), QStringLiteral("ID_LAN"), 6, {}, db);
            p.type = book == Book::Debit ? QStringLiteral("D") : QStringLiteral("C");
            p.folderId = QStringLiteral("001");
            p.counterpartyId = QStringLiteral("000002");
            p.accountId = QStringLiteral("00002");
            p.documentTypeId = QStringLiteral("001");
            p.issueDate = p.dueDate = Clock::Today();
            p.history = QStringLiteral("LUZ");
            p.accounting = QStringLiteral("Sim");
            p.amount = p.balance = Amount::fromText(u"77,00");
            p.lot = InstallmentLot(p.key, 1, 1);
            p.billingTypeId = QStringLiteral("001");
            RunSql(PostingInsertStatement(p), db);
            RunSql(QStringLiteral("Insert Into SEG_HIS Values (%1, %2, %3, %4, %5, %6, %7)")
                       .arg(SqlQuote(user), SqlQuote(texts.logKey), SqlQuote(p.key), SqlQuote(LogOperation::Insert),
                            SqlQuote(texts.insertLog), SqlQuote(Clock::Today().toString(QStringLiteral("yyyy-MM-dd"))),
                            SqlQuote(Clock::Time().toString(QStringLiteral("HH:mm:ss")))),
                   db);
            db.commit();
            otherKey = p.key;
        });
    });
    const int logged = LogRows().size();
    relay.setMode(CommitRelay::Mode(mode));
    Click(o.get(), QStringLiteral("B_GRAVAR"));
    const QStringList shown = msgs.texts();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains(message), qPrintable(shown.first()));
    relay.serverBack();
    // Record 000001 is the book's own; this station's series took the keys after it.
    QCOMPARE(otherKey, QStringLiteral("%1").arg(landed ? 2 + rows : 2, 6, 10, QLatin1Char('0')));
    QCOMPARE(RecordsSaved(book), landed ? rows : 0);
    if (!landed) {
        // Nothing of this station's was stored; what was typed saves after the other station's.
        QVERIFY(o->InEditMode());
        QCOMPARE(o->AmountField(QStringLiteral("EditVLR"))->Value(), Amount::fromText(kNewValue));
        Click(o.get(), QStringLiteral("B_GRAVAR"));
        QCOMPARE(msgs.texts(), shown);
    } else {
        QVERIFY(!o->InEditMode());
    }
    QStringList keys;
    for (int k = 3; k < 3 + rows; ++k)
        keys << QStringLiteral("%1").arg(landed ? k - 1 : k, 6, 10, QLatin1Char('0'));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_LAN From LAN Where VLR = %1 Order By ID_LAN").arg(kStoredValue)),
             keys);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select VLR From LAN Where ID_LAN = '%1'").arg(otherKey)),
             QStringLiteral("77,00"));
    // Each posting logged once: the other station's and this one's.
    QCOMPARE(LogRows().size() - logged, 1 + rows);
}

QTEST_MAIN(TestMoneyFormLostAnswers)
#include "tst_money_form_lost_answers.moc"
