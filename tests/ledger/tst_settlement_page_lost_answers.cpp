// The "&Baixas" page when the answer to its commit is lost, over member
// slips, company slips, GRCSU guides and postings: a settlement of the whole
// balance, a partial one, the whole list, an alteration and the undo. Each
// press ends with one message, the true one, and pressing again never pays
// twice; the next command reads again the record the page named.
#include "billing/member_slip_form.h"
#include "common/db.h"
#include "company_billing/company_billing_form.h"
#include "finance/posting_form.h"
#include "ledger/settlement_page.h"
#include "settlement_page_fixture.h"
#include "support/commit_relay.h"
#include "support/gui_helpers.h"
#include "support/lost_server.h"

using namespace SettlementPageFixture;

namespace {

enum class Step { Whole, Partial, WholeList, Alteration, Undo };

const QString kUnknown = QStringLiteral(
    "A conexão com o servidor de banco de dados foi perdida ao concluir a gravação, e não foi possível saber se ela "
    "foi concluída.");
const QString kNothingSaved = QStringLiteral(
    "A conexão com o servidor de banco de dados foi perdida durante a gravação, e nada foi gravado.");
const QString kSettlementFound = QStringLiteral(
    "A conexão com o servidor de banco de dados foi perdida ao concluir a gravação, mas o registro foi conferido: "
    "a baixa foi gravada.");
const QString kAlterationFound = QStringLiteral(
    "A conexão com o servidor de banco de dados foi perdida ao concluir a gravação, mas o registro foi conferido: "
    "a baixa foi alterada.");
// An undo is told as one, not as a save: what it was, and what to do before
// pressing "Desfazer Baixa" again.
const QString kUndoUnknown = QStringLiteral(
    "A conexão com o servidor de banco de dados foi perdida ao desfazer a baixa, e não foi possível saber se ela foi "
    "desfeita. Confira o registro antes de desfazer novamente.");
const QString kUndoFound = QStringLiteral(
    "A conexão com o servidor de banco de dados foi perdida ao desfazer a baixa, mas o registro foi conferido: "
    "a baixa foi desfeita.");
const QString kSummary = QStringLiteral("summary");

// The books the page serves: three kinds of billing document and the postings.
const struct {
    const char *name;
    Book book;
} kPageBooks[] = {{"member slip", Book::MemberSlip},
                  {"company slip", Book::CompanySlip},
                  {"guide", Book::Guide},
                  {"posting", Book::Debit}};

// The settlements stored before the step: one of 20,00 for it to alter or undo.
int SettlementsBefore(Step step)
{
    return step == Step::Alteration || step == Step::Undo ? 1 : 0;
}

// The settlements record 000001 (and 000002 on the whole list) hold once the
// step landed, once.
int SettlementsOnceLanded(Step step)
{
    switch (step) {
    case Step::Whole:
    case Step::Partial:
    case Step::Alteration:
        return 1;
    case Step::WholeList:
        return 2;
    case Step::Undo:
        return 0;
    }
    return -1;
}

} // namespace

Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(CommitRelay::Mode)

class TestSettlementPageLostAnswers : public QObject {
    Q_OBJECT
private slots:
    void init() { m_msgs = std::make_unique<ScriptedMessages>(); }
    void cleanup()
    {
        m_msgs.reset();
        EndCase();
    }
    void initTestCase();
    void oneTrueMessageAndNothingTwice_data();
    void oneTrueMessageAndNothingTwice();
    void landedSettlementOffersItsReceipt_data();
    void landedSettlementOffersItsReceipt();
    void nextCommandReadsTheRecordAgain_data();
    void nextCommandReadsTheRecordAgain();
    void serverGoneAfterTheSettlementToldOnce_data() { BookRows({Book::MemberSlip, Book::Guide, Book::Debit}); }
    void serverGoneAfterTheSettlementToldOnce();
    void lostUndoKeepsTheRecordNamed_data();
    void lostUndoKeepsTheRecordNamed();

private:
    std::unique_ptr<ScriptedMessages> m_msgs;
};

void TestSettlementPageLostAnswers::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(OpenSuite());
}

void TestSettlementPageLostAnswers::oneTrueMessageAndNothingTwice_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<Step>("step");
    QTest::addColumn<CommitRelay::Mode>("mode");
    // Whether the first press landed, and how its one message opens
    // ("summary": the whole list's summary alone).
    QTest::addColumn<bool>("landed");
    QTest::addColumn<QString>("message");
    const struct {
        const char *name;
        Step step;
    } steps[] = {{"whole balance", Step::Whole},
                 {"partial", Step::Partial},
                 {"whole list", Step::WholeList},
                 {"alteration", Step::Alteration},
                 {"undo", Step::Undo}};
    using M = CommitRelay::Mode;
    for (const auto &b : kPageBooks)
        for (const auto &s : steps) {
            const bool list = s.step == Step::WholeList;
            const QString found = list                           ? kSummary
                                  : s.step == Step::Undo       ? kUndoFound
                                  : s.step == Step::Alteration ? kAlterationFound
                                                               : kSettlementFound;
            const auto row = [&](const char *mode) -> QTestData & {
                return QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                                    .arg(QLatin1String(b.name), QLatin1String(s.name),
                                                         QLatin1String(mode))))
                       << b.book << s.step;
            };
            // The unit's own look finds its row: an ordinary save.
            row("answer lost, the server answering") << M::LoseCommitAnswer << true << (list ? kSummary : QString());
            // The page's look finds it.
            row("answer lost, the server back for the page's look")
                << M::LoseCommitAnswerRefuseOnce << true << found;
            row("answer lost, the server still away")
                << M::LoseCommitAnswerServerAway << true << (s.step == Step::Undo ? kUndoUnknown : kUnknown);
            // A whole list's unit that did not land is settled again row by row.
            row("commit lost before the server") << M::LoseCommit << list << (list ? kSummary : kNothingSaved);
        }
}

void TestSettlementPageLostAnswers::oneTrueMessageAndNothingTwice()
{
    QFETCH(Book, book);
    QFETCH(Step, step);
    QFETCH(CommitRelay::Mode, mode);
    QFETCH(bool, landed);
    QFETCH(QString, message);
    MainConnectionThroughRelay relay;
    Opened o = OpenWithRecords(book, {QStringLiteral("100"), QStringLiteral("80")});
    const QString record = QStringLiteral("000001");
    if (SettlementsBefore(step) > 0) {
        Settle(o, record, QStringLiteral("20,00"));
        QCOMPARE(SettlementRows(book), 1);
        SelectSettlement(o, QStringLiteral("000001"));
        if (step == Step::Alteration) {
            o.page->G_LISTA_BXDblClick();
            QCOMPARE(o.page->SettlementEditKind(), 1);
            TypeAmount(o.entry()->EditVLR_B, QStringLiteral("30,00"));
            o.entry()->ComputeNet();
        }
    } else if (step == Step::WholeList) {
        StartWholeList(o, record);
        TypeHolder(o);
    } else {
        QVERIFY(SelectKey(o.get(), record));
        o.page->B_BAIXARClick();
        TypeHolder(o);
        if (step == Step::Partial)
            TypeAmount(o.entry()->EditVLR_B, QStringLiteral("20,00"));
        o.entry()->ComputeNet();
    }
    m_msgs->clear();
    const auto press = [&] {
        if (step == Step::Undo) {
            m_msgs->answer(true);
            o.page->B_BAIXA_DES->click();
        } else {
            o.page->B_GRAVAR_BX->click();
        }
    };
    relay.setMode(mode);
    press();

    // One message after the undo's question, the true one.
    QStringList texts = m_msgs->texts();
    if (step == Step::Undo && !texts.isEmpty())
        texts.removeFirst();
    if (message.isEmpty()) {
        QCOMPARE(texts, QStringList{});
    } else if (message == kSummary) {
        QCOMPARE(texts.size(), 1);
        QCOMPARE(TextsBeforeListSummary(*m_msgs), QStringList{});
        QVERIFY2(texts.first().startsWith(kListSummaryOpening + QStringLiteral("2 ") + ListNoun(book) + QLatin1Char(' ')
                                          + Agreeing(book, "baixad") + QStringLiteral(", no valor de R$ 180,00.")),
                 qPrintable(texts.first()));
    } else {
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().startsWith(message), qPrintable(texts.first()));
        // No figure of a run it could not measure.
        QVERIFY2(!texts.first().contains(Agreeing(book, "baixad")), qPrintable(texts.first()));
    }
    // Only a save known not to have landed is left to be saved again, with
    // what was typed.
    const bool again = !landed && step != Step::Undo;
    QCOMPARE(o.page->B_GRAVAR_BX->isEnabled(), again);
    if (again && step != Step::Whole)
        QCOMPARE(o.entry()->EditVLR_B->text(),
                 step == Step::Alteration ? QStringLiteral("30,00") : QStringLiteral("20,00"));

    relay.serverBack();
    QCOMPARE(SettlementRows(book), landed ? SettlementsOnceLanded(step) : SettlementsBefore(step));
    // The clerk presses again: what was left to save is saved, once; what
    // landed is not paid (or undone) a second time.
    m_msgs->clear();
    press();
    QCOMPARE(SettlementRows(book), SettlementsOnceLanded(step));
    if (step == Step::Alteration)
        QCOMPARE(StoredSettlements(book).value(0).section(QLatin1Char('|'), 5, 5), QStringLiteral("30.00"));
    for (const QString &key : {record, QStringLiteral("000002")})
        QCOMPARE(Amounts(book, key).section(QLatin1Char('|'), -1),
                 SettledBySettlements(book, key) == QLatin1String("0") ? QStringLiteral("0.00")
                                                                       : SettledBySettlements(book, key));
}

void TestSettlementPageLostAnswers::landedSettlementOffersItsReceipt_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<CommitRelay::Mode>("mode");
    QTest::addColumn<QStringList>("texts"); // the openings of what is shown, in order
    const QString question = QStringLiteral("Deseja imprimir Recibo Nº \"[ 000001 ]\" Agora?");
    const struct {
        const char *name;
        Book book;
    } books[] = {{"member slip", Book::MemberSlip}, {"company slip", Book::CompanySlip}, {"guide", Book::Guide}};
    for (const auto &b : books) {
        const QString name = QString::fromLatin1(b.name);
        QTest::newRow(qPrintable(name + QStringLiteral(", answer lost, the server answering")))
            << b.book << CommitRelay::Mode::LoseCommitAnswer << QStringList{question};
        QTest::newRow(qPrintable(name + QStringLiteral(", answer lost, the server back for the page's look")))
            << b.book << CommitRelay::Mode::LoseCommitAnswerRefuseOnce << QStringList{kSettlementFound, question};
        // Nothing to offer a receipt for until it is known to be stored.
        QTest::newRow(qPrintable(name + QStringLiteral(", answer lost, the server still away")))
            << b.book << CommitRelay::Mode::LoseCommitAnswerServerAway << QStringList{kUnknown};
    }
}

// A settlement found landed after its lost answer goes on as a recorded one:
// the receipt is offered, as after any settlement with "Recibo" ticked.
void TestSettlementPageLostAnswers::landedSettlementOffersItsReceipt()
{
    QFETCH(Book, book);
    QFETCH(CommitRelay::Mode, mode);
    QFETCH(QStringList, texts);
    MainConnectionThroughRelay relay;
    Opened o = OpenWithRecords(book);
    o.doc->CB_REC->setChecked(true);
    QVERIFY(SelectKey(o.get(), QStringLiteral("000001")));
    o.page->B_BAIXARClick();
    TypeHolder(o);
    TypeAmount(o.entry()->EditVLR_B, QStringLiteral("20,00"));
    o.entry()->ComputeNet();
    m_msgs->clear();
    m_msgs->answer(false);
    relay.setMode(mode);
    o.page->B_GRAVAR_BX->click();
    const QStringList shown = m_msgs->texts();
    QCOMPARE(shown.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i)
        QVERIFY2(shown.at(i).startsWith(texts.at(i)), qPrintable(shown.at(i)));
    relay.serverBack();
    QCOMPARE(SettlementRows(book), 1);
}

void TestSettlementPageLostAnswers::nextCommandReadsTheRecordAgain_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<bool>("undo");  // the step whose outcome was not told: an undo, or a partial settlement
    QTest::addColumn<bool>("alter"); // after an undo: the settlement opened for alteration, or undone again
    for (const auto &b : kPageBooks) {
        QTest::addRow("%s, a partial settlement, then Baixar", b.name) << b.book << false << false;
        QTest::addRow("%s, an undo, then Desfazer Baixa", b.name) << b.book << true << false;
        QTest::addRow("%s, an undo, then the alteration", b.name) << b.book << true << true;
    }
}

// A step landed while the server was away, so the page could not tell it
// and kept the record as it was before the step. Once the server is back,
// the next command on the record reads it again first: "Baixar" proposes
// the open balance the page shows, and an undo or an alteration of the
// settlement already undone says so, without a question.
void TestSettlementPageLostAnswers::nextCommandReadsTheRecordAgain()
{
    QFETCH(Book, book);
    QFETCH(bool, undo);
    QFETCH(bool, alter);
    MainConnectionThroughRelay relay;
    Opened o = OpenWithRecords(book, {QStringLiteral("150")});
    const QString record = QStringLiteral("000001");
    if (undo) {
        Settle(o, record, QStringLiteral("50,00"));
        QCOMPARE(SettlementRows(book), 1);
        SelectSettlement(o, QStringLiteral("000001"));
    } else {
        QVERIFY(SelectKey(o.get(), record));
        o.page->B_BAIXARClick();
        TypeHolder(o);
        TypeAmount(o.entry()->EditVLR_B, QStringLiteral("50,00"));
        o.entry()->ComputeNet();
    }
    m_msgs->clear();
    relay.setMode(CommitRelay::Mode::LoseCommitAnswerServerAway);
    if (undo) {
        m_msgs->answer(true);
        o.page->B_BAIXA_DES->click();
    } else {
        o.page->B_GRAVAR_BX->click();
    }
    QCOMPARE(m_msgs->texts().size(), undo ? 2 : 1);
    QVERIFY2(m_msgs->lastText().startsWith(undo ? kUndoUnknown : kUnknown), qPrintable(m_msgs->lastText()));
    relay.serverBack();
    QCOMPARE(SettlementRows(book), undo ? 0 : 1);

    m_msgs->clear();
    const QString balance = undo ? QStringLiteral("150,00") : QStringLiteral("100,00");
    if (undo) {
        if (alter) {
            o.page->G_LISTA_BXDblClick();
            QVERIFY(!o.page->B_GRAVAR_BX->isEnabled());
        } else {
            m_msgs->answer(true);
            o.page->B_BAIXA_DES->click();
        }
        QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("Esta baixa não está mais gravada: ela já foi desfeita. "
                                                             "A lista de baixas foi lida novamente.")});
        QCOMPARE(SettlementKeys(o), QStringList{});
    } else {
        o.page->B_BAIXARClick();
        QCOMPARE(m_msgs->texts(), QStringList{});
        QVERIFY(o.page->B_GRAVAR_BX->isEnabled());
        QCOMPARE(SettlementKeys(o), QStringList{QStringLiteral("000001")});
        QCOMPARE(o.entry()->EditVLR_B->Value(), Amount::fromText(balance));
    }
    // The record as stored, on the page and in the list.
    QCOMPARE(o->CurrentKey(), record);
    if (o.doc)
        QCOMPARE(o.doc->LabelSLD_BX->text(), QStringLiteral("Saldo em Aberto:  R$ ") + balance);
    else
        QCOMPARE(o->AmountField(QStringLiteral("EditSLD"))->Value(), Amount::fromText(balance));
    QCOMPARE(SettlementRows(book), undo ? 0 : 1);
}

// The settlement landed and the server went away as the page left its edit
// state, before it read the record again: the clerk is told once that the
// settlement was recorded, and once the server is back "Baixar" reads the
// record again before it proposes anything.
void TestSettlementPageLostAnswers::serverGoneAfterTheSettlementToldOnce()
{
    QFETCH(Book, book);
    LostServer server;
    Opened o = OpenWithRecords(book, {QStringLiteral("150")});
    QVERIFY(SelectKey(o.get(), QStringLiteral("000001")));
    o.page->B_BAIXARClick();
    TypeHolder(o);
    TypeAmount(o.entry()->EditVLR_B, QStringLiteral("50,00"));
    o.entry()->ComputeNet();
    m_msgs->clear();
    OnceSwitchedOff lose([&] { server.Lose(); });
    o.page->B_GRAVAR_BX->installEventFilter(&lose);
    o.page->B_GRAVAR_BX->click();
    o.page->B_GRAVAR_BX->removeEventFilter(&lose);
    QCOMPARE(m_msgs->texts().size(), 1);
    QVERIFY2(m_msgs->lastText().startsWith(QStringLiteral("A baixa foi gravada. O que se seguiu à gravação falhou:\n\n"
                                                          "A conexão com o servidor de banco de dados foi perdida.")),
             qPrintable(m_msgs->lastText()));
    QVERIFY(!o.page->B_GRAVAR_BX->isEnabled());
    server.Back();
    QCOMPARE(SettlementRows(book), 1);

    m_msgs->clear();
    // A page the failure left without a record shows one again, and the
    // clerk is asked to look at it before going on.
    const bool recordShown = !o->EditCOD->text().isEmpty();
    o.page->B_BAIXARClick();
    if (!recordShown) {
        QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("A página foi lida novamente do servidor: confira o "
                                                             "registro antes de continuar.")});
        QVERIFY(!o.page->B_GRAVAR_BX->isEnabled());
        m_msgs->clear();
        o.page->B_BAIXARClick();
    }
    QCOMPARE(m_msgs->texts(), QStringList{});
    QCOMPARE(o->CurrentKey(), QStringLiteral("000001"));
    QCOMPARE(SettlementKeys(o), QStringList{QStringLiteral("000001")});
    QCOMPARE(o.entry()->EditVLR_B->Value(), Amount::fromText(u"100,00"));
}

void TestSettlementPageLostAnswers::lostUndoKeepsTheRecordNamed_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<bool>("landed"); // whether the undo whose answer was lost reached the server
    static const char *books[] = {"member slip", "company slip", "guide", "credit", "debit"};
    for (Book b : {Book::MemberSlip, Book::CompanySlip, Book::Guide, Book::Credit, Book::Debit}) {
        QTest::addRow("%s, the undo landed", books[int(b)]) << b << true;
        QTest::addRow("%s, the commit lost on its way", books[int(b)]) << b << false;
    }
}

// Under "Em Aberto", record 000002 (the list's second row) settled in full
// leaves the list, and the page keeps it. Its undo's answer never comes and
// the server cannot be asked. Once the server is back, "Desfazer Baixa"
// reads the page again: it still names 000002, with its balance and its
// settlements as stored, never the list's row 000001; an undo that landed
// is told so, one that did not is asked about again, of 000002.
void TestSettlementPageLostAnswers::lostUndoKeepsTheRecordNamed()
{
    QFETCH(Book, book);
    QFETCH(bool, landed);
    MainConnectionThroughRelay relay;
    const QString first = QStringLiteral("000001");
    const QString record = QStringLiteral("000002");
    Opened o = OpenWithRecords(book, {QStringLiteral("25"), QStringLiteral("25")});
    Relist(o, 0);
    Settle(o, record, QStringLiteral("10,00"));
    Settle(o, record);
    QCOMPARE(m_msgs->texts(), QStringList{});
    QCOMPARE(ListedKeys(o.get()), QStringList{first});
    QCOMPARE(o->ShownKey(), record);
    const QStringList settlements = SettlementKeys(o);
    QCOMPARE(settlements.size(), 2);
    QCOMPARE(o.page->CurrentSettlementKey(), settlements.last());

    m_msgs->answer(true);
    relay.setMode(landed ? CommitRelay::Mode::LoseCommitAnswerServerAway : CommitRelay::Mode::LoseCommitServerAway);
    o.page->B_BAIXA_DES->click();
    QCOMPARE(m_msgs->texts().size(), 2);
    QVERIFY2(m_msgs->lastText().startsWith(kUndoUnknown), qPrintable(m_msgs->lastText()));
    relay.serverBack();
    QCOMPARE(SettlementRows(book), landed ? 1 : 2);

    m_msgs->clear();
    m_msgs->answer(false);
    o.page->B_BAIXA_DES->click();
    if (landed) {
        QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("Esta baixa não está mais gravada: ela já foi desfeita. "
                                                             "A lista de baixas foi lida novamente.")});
    } else {
        const QString noun = IsPosting(book)         ? QStringLiteral("do Lançamento")
                             : book == Book::Guide ? QStringLiteral("da Guia")
                                                   : QStringLiteral("do Boleto");
        QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("Deseja realmente desfazer a baixa ") + noun
                                              + QStringLiteral(" \"[ 000002 ]\"?")});
    }
    // The page still names 000002, as stored.
    QCOMPARE(o->ShownKey(), record);
    QVERIFY2(o.page->LabelREG_BX->text().contains(record), qPrintable(o.page->LabelREG_BX->text()));
    const QString balance = landed ? QStringLiteral("15,00") : QStringLiteral("0,00");
    if (o.doc)
        QCOMPARE(o.doc->LabelSLD_BX->text(), QStringLiteral("Saldo em Aberto:  R$ ") + balance);
    else
        QCOMPARE(o->AmountField(QStringLiteral("EditSLD"))->Value(), Amount::fromText(balance));
    QCOMPARE(SettlementKeys(o), landed ? settlements.mid(0, 1) : settlements);
    QCOMPARE(SettlementRows(book), landed ? 1 : 2);
    QCOMPARE(SettledBySettlements(book, first), QStringLiteral("0.00"));
}

QTEST_MAIN(TestSettlementPageLostAnswers)
#include "tst_settlement_page_lost_answers.moc"
