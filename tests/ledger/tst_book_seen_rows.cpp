// Every book lists record 000002 of 100,00. Another station changes it, or
// deletes it and saves a record of 99,00 that takes 000002 (a slip of
// another member, a posting to another supplier). "Excluir" (before the
// command, or while its question stands), "Autorizar Exclusão" (the change
// made while its prompt stands) and "Alterar" on the listed row are refused
// as the record was altered elsewhere: the record under 000002 is left as
// the other station stored it, nothing is logged for the command, and the
// page shows the record as stored, on which the next command goes on.
//
// The same when the change comes before the clerk clicks the listed row: the
// list still shows what it read, the page reads the row as stored. Every
// command on it ("Excluir", "Autorizar Exclusão", "Alterar", "Baixar") is
// told the record was altered elsewhere and goes no further; the list's row
// then shows what is stored, and the next command acts. Registers of the
// template (holders, document types, activities) likewise.
//
// The clerk's own alteration is no other station's: on a register whose list
// stays after "Gravar", the row saved, chosen again on the list, takes the
// next command as any row the clerk saw.
//
// A receipt from the list's pop-up menu is such a command: of a row changed
// or replaced since the search it previews nothing and logs nothing. And the
// row a search put on the page, never clicked, is checked as a clicked one:
// "Baixar" and "Gravar Baixa" on it are refused once another station changed
// its description, its figures untouched.
#include "billing/billing_type_form.h"
#include "billing/member_slip_form.h"
#include "company_billing/company_billing_form.h"
#include "finance/posting_form.h"
#include "members/member_form.h"
#include "registers/activity_form.h"
#include "registers/city_form.h"
#include "registers/document_type_form.h"
#include "registers/general_register_form.h"
#include "registers/holder_form.h"
#include "settlement_page_fixture.h"
#include "support/commit_relay.h"
#include "support/gui_helpers.h"

#include "app/authorization_prompt.h"
#include "common/report/report_preview.h"
#include "common/sql.h"

#include <QAction>
#include <QFile>
#include <QDir>
#include <QTemporaryDir>
#include <QSemaphore>

using namespace SettlementPageFixture;

namespace {

const QString kRecord = QStringLiteral("000002");

} // namespace

class TestBookSeenRows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!TestDatabase::Available())
            QSKIP("no test database server");
        QVERIFY(OpenSuite());
        QVERIFY(FailuresReachingTheGuard() >= 0);
    }
    void cleanup()
    {
        ReportPreview::SetInterceptor({});
        EndCase();
    }
    // First: the case of the table's columns cut needs their first reading.
    void listReadAfterACutAnswerChecksItsRows_data();
    void listReadAfterACutAnswerChecksItsRows();
    void commandOnARecordChangedElsewhere_data();
    void commandOnARecordChangedElsewhere();
    void commandOnAListedRowChangedElsewhere_data();
    void commandOnAListedRowChangedElsewhere();
    void commandOnAnUnchangedListedRowGoesOn_data();
    void commandOnAnUnchangedListedRowGoesOn();
    void commandAfterTheClerksOwnSave_data();
    void commandAfterTheClerksOwnSave();
    void receiptOfAListedRowChangedElsewhere_data();
    void receiptOfAListedRowChangedElsewhere();
    void receiptReadsTheRowItChecked_data();
    void receiptReadsTheRowItChecked();
    void settlementOfTheSearchedRowChangedElsewhere_data();
    void settlementOfTheSearchedRowChangedElsewhere();
};

namespace {

// A register of the template listing one row of its own besides the seeded ones.
struct ListedRegister {
    QString table;
    QString keyColumn;
    QString key;
    QString column; // what another station changes
    QString listed; // what the list shows of it
    QString stored; // what the other station stores
    QString insert; // the row taken under the key: "Insert Into ..."
};

ListedRegister Register(const QString &name)
{
    if (name == QLatin1String("holder"))
        return {QStringLiteral("POR"), QStringLiteral("ID_POR"), QStringLiteral("00007"), QStringLiteral("DES"),
                QStringLiteral("ZETA CAIXA TRES"), QStringLiteral("ZETA CAIXA QUATRO"),
                QStringLiteral("Insert Into POR (ID_POR, DES, SLD, SLD_N, LIM) Values ('00007', '%1', 'Sim', 'Sim', 0)")};
    if (name == QLatin1String("document type"))
        return {QStringLiteral("TIP_DOC"), QStringLiteral("ID_TIP_DOC"), QStringLiteral("007"), QStringLiteral("DES"),
                QStringLiteral("ZETA DOC TRES"), QStringLiteral("ZETA DOC NOVO DE B"),
                QStringLiteral("Insert Into TIP_DOC (ID_TIP_DOC, DES) Values ('007', '%1')")};
    return {QStringLiteral("ATI"), QStringLiteral("ID_ATI"), QStringLiteral("00004"), QStringLiteral("NOM"),
            QStringLiteral("TRANSPORTES"), QStringLiteral("TRANSPORTES DE CARGA"),
            QStringLiteral("Insert Into ATI (ID_ATI, NOM, CNAE) Values ('00004', '%1', '4930201')")};
}

// The form of `subject` (a book, or a register of the template) opened on its
// whole list, which shows the listed row.
struct ListedSubject {
    Opened o;
    std::optional<Book> book;
    ListedRegister reg;
    QString key() const { return book ? kRecord : reg.key; }
    QString table() const { return book ? RecordTable(*book) : reg.table; }
    QString keyColumn() const { return book ? QStringLiteral("ID_") + RecordTable(*book) : reg.keyColumn; }
    // What the list shows of the row, and what is stored of it.
    QString shownInList() const
    {
        const int row = o->ListedRowOf(key());
        return book ? QString::number(o->ListModel()->Value(QStringLiteral("VLR"), row).toDouble(), 'f', 2)
                    : o->ListModel()->Value(reg.column, row).toString();
    }
    QString stored() const
    {
        return TestDatabase::Scalar(QStringLiteral("Select %1 From %2 Where %3 = ")
                                        .arg(book ? QStringLiteral("VLR") : reg.column, table(), keyColumn())
                                    + SqlQuote(key()));
    }
};

ListedSubject OpenSubject(const QString &subject)
{
    static const QStringList books = {QStringLiteral("member slip"), QStringLiteral("company slip"),
                                      QStringLiteral("guide"), QStringLiteral("credit"), QStringLiteral("debit")};
    ListedSubject s;
    if (books.contains(subject)) {
        s.book = Book(books.indexOf(subject));
        s.o = OpenWithRecords(*s.book, {QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("100")});
        return s;
    }
    Seed(Book::MemberSlip);
    s.reg = Register(subject);
    TestDatabase::Exec(s.reg.insert.arg(s.reg.listed));
    if (subject == QLatin1String("holder"))
        s.o.form = Open<TFPOR_P>();
    else if (subject == QLatin1String("document type"))
        s.o.form = Open<TFTIP_DOC_P>();
    else
        s.o.form = Open<TFATI_P>();
    Search(s.o.get(), 0, QString());
    Search(s.o.get(), 0, QString());
    return s;
}

// Another station changes the listed row ("changed"), or deletes it and
// saves another under its number ("number taken").
void ChangeListedRow(const ListedSubject &s, bool taken)
{
    OtherStation other;
    const QString where = QStringLiteral(" Where %1 = ").arg(s.keyColumn()) + SqlQuote(s.key());
    if (taken)
        RunSql(QStringLiteral("Delete From ") + s.table() + where, other.db());
    if (s.book && taken)
        Insert(*s.book, kRecord, QStringLiteral("99"), QStringLiteral("99"));
    else if (s.book)
        RunSql(QStringLiteral("Update %1 Set VLR = 99, SLD = 99").arg(s.table()) + where, other.db());
    else if (taken)
        RunSql(s.reg.insert.arg(s.reg.stored), other.db());
    else
        RunSql(QStringLiteral("Update %1 Set %2 = ").arg(s.table(), s.reg.column) + SqlQuote(s.reg.stored) + where,
               other.db());
}

// "Excluir" answered "Sim", "Autorizar Exclusão" authorised by the master
// user, "Alterar", or "Baixar" on the record the page shows.
void GiveCommand(ListedSubject &s, const QString &command, ScriptedMessages &msgs)
{
    if (command == QLatin1String("Excluir")) {
        msgs.answer(true);
        Click(s.o.get(), QStringLiteral("B_EXCLUIR"));
    } else if (command == QLatin1String("Alterar")) {
        Click(s.o.get(), QStringLiteral("B_ALTERAR"));
    } else if (command == QLatin1String("Baixar")) {
        s.o.B_BAIXAR()->click();
    } else {
        // A prompt left unanswered would block the suite: answered if it comes.
        WhenModalShown(
            [](QWidget *modal) {
                QTest::keyClicks(qobject_cast<TFUSR_AUT *>(modal)->EditSEN, QStringLiteral("qjx"));
                Click(modal, QStringLiteral("B_Entrar"));
            },
            3000);
        msgs.answer(true);
        (s.o.doc ? s.o.doc->AutorizarExcluso1 : s.o.lan->AutorizarExcluso1)->trigger();
    }
}

} // namespace

void TestBookSeenRows::listReadAfterACutAnswerChecksItsRows_data()
{
    QTest::addColumn<QByteArray>("cutting"); // what the statement cut holds
    QTest::addColumn<QString>("command");
    // The columns the digest expression is built from are read once per
    // connection: this row must come first.
    QTest::newRow("columns' first reading cut, Excluir") << QByteArray("FROM LAN WHERE 1 = 0")
                                                         << QStringLiteral("Excluir");
    for (const char *command : {"Excluir", "Autorizar Exclusão"})
        QTest::newRow(qPrintable(QStringLiteral("search's answer cut, ") + QString::fromUtf8(command)))
            << kListDigestField.toUpper().toLatin1() << QString::fromUtf8(command);
}

// Debit postings listed by a search whose answer (or the first reading of
// the table's columns) is cut, and cut again when read again: the clerk is
// told the connection was lost, searches again, and the list's rows come
// with their digests. Another station then replaces a listed posting under
// its number: "Excluir" and "Autorizar Exclusão" on the listed row are
// refused, nothing deleted or logged, and "Baixar Lote" on the same list is
// not refused as a list that cannot be checked.
void TestBookSeenRows::listReadAfterACutAnswerChecksItsRows()
{
    QFETCH(QByteArray, cutting);
    QFETCH(QString, command);
    Seed(Book::Debit);
    for (int i = 1; i <= 3; ++i)
        Insert(Book::Debit, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("100"),
               QStringLiteral("100"));
    MainConnectionThroughRelay relay;
    ScriptedMessages msgs;
    relay.cutNextSelect(2000, cutting, 2);
    // The form opened on its first search, the one cut.
    ListedSubject s;
    s.book = s.o.book = Book::Debit;
    {
        std::unique_ptr<TFLAN> form = PostingFixture::OpenListingAll(PostingTexts(Book::Debit));
        s.o.lan = form.get();
        s.o.page = form->Settlements;
        s.o.form = std::move(form);
    }
    QCOMPARE(relay.cuts(), 2);
    for (const QString &told : msgs.texts())
        QVERIFY2(told.startsWith(QStringLiteral("A conexão com o servidor de banco de dados foi perdida")),
                 qPrintable(told));
    if (s.o->ListedRowOf(s.key()) == 0)
        Relist(s.o);
    QVERIFY(s.o->ListedRowOf(s.key()) > 0);
    msgs.clear();
    ChangeListedRow(s, true);
    const QStringList logRows = LogRows();
    QVERIFY(SelectKey(s.o.get(), s.key()));
    GiveCommand(s, command, msgs);
    QCOMPARE(msgs.texts(), QStringList{kChangedElsewhere});
    QCOMPARE(s.stored(), QStringLiteral("99,00"));
    QCOMPARE(LogRows(), logRows);

    // The whole list, as listed (its filter moved to the open postings
    // without a search).
    msgs.clear();
    {
        const QSignalBlocker quiet(s.o.filter());
        s.o.filter()->setCurrentIndex(0);
    }
    QVERIFY(SelectKey(s.o.get(), QStringLiteral("000001")));
    s.o.B_BAIXAR()->click();
    QVERIFY(s.o.entry()->CB_LOTE->isEnabled());
    s.o.entry()->CB_LOTE->click();
    QVERIFY2(!msgs.texts().contains(kListNotVouchedFor), qPrintable(msgs.texts().join(u'\n')));
    QVERIFY(s.o.entry()->CB_LOTE->isChecked());
    s.o.page->B_CANCELAR_BXClick();
}

void TestBookSeenRows::commandOnARecordChangedElsewhere_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("taken"); // else changed in place
    static const char *books[] = {"member slip", "company slip", "guide", "credit", "debit"};
    for (Book b : {Book::MemberSlip, Book::CompanySlip, Book::Guide, Book::Credit, Book::Debit})
        for (const char *command : {"Excluir", "Excluir while asked", "Autorizar Exclusão", "Alterar"})
            for (const bool taken : {true, false})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                             .arg(QString::fromLatin1(books[int(b)]), QString::fromUtf8(command),
                                                  taken ? QStringLiteral("number taken") : QStringLiteral("changed"))))
                    << b << QString::fromUtf8(command) << taken;
}

void TestBookSeenRows::commandOnARecordChangedElsewhere()
{
    QFETCH(Book, book);
    QFETCH(QString, command);
    QFETCH(bool, taken);
    Opened o = OpenWithRecords(book, {QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("100")});
    QVERIFY(SelectKey(o.get(), kRecord));
    const int guardBefore = FailuresReachingTheGuard();
    const QString table = RecordTable(book);
    QStringList logRows = LogRows(); // as they stood when the record changed
    const auto changeElsewhere = [&] {
        logRows = LogRows();
        {
            OtherStation other;
            if (taken)
                RunSql(QStringLiteral("Delete From %1 Where ID_%1 = ").arg(table) + SqlQuote(kRecord), other.db());
            else
                RunSql(QStringLiteral("Update %1 Set VLR = 99, SLD = 99 Where ID_%1 = ").arg(table) + SqlQuote(kRecord),
                       other.db());
        }
        if (taken)
            Insert(book, kRecord, QStringLiteral("99"), QStringLiteral("99"));
    };
    ScriptedMessages msgs;
    QStringList told;
    if (command == QLatin1String("Excluir")) {
        changeElsewhere();
        Click(o.get(), QStringLiteral("B_EXCLUIR"));
    } else if (command == QLatin1String("Excluir while asked")) {
        msgs.answer(true, changeElsewhere);
        Click(o.get(), QStringLiteral("B_EXCLUIR"));
        QVERIFY(!msgs.texts().isEmpty());
        told << msgs.texts().first();
    } else if (command == QLatin1String("Alterar")) {
        changeElsewhere();
        Click(o.get(), QStringLiteral("B_ALTERAR"));
    } else {
        WhenModalShown([&](QWidget *modal) {
            auto *prompt = qobject_cast<TFUSR_AUT *>(modal);
            QVERIFY(prompt);
            changeElsewhere();
            QTest::keyClicks(prompt->EditSEN, QStringLiteral("qjx"));
            Click(modal, QStringLiteral("B_Entrar"));
        });
        (o.doc ? o.doc->AutorizarExcluso1 : o.lan->AutorizarExcluso1)->trigger();
    }
    told << kChangedElsewhere;
    QCOMPARE(msgs.texts(), told);
    QVERIFY(!o->InEditMode());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat_Ws('|', VLR, SLD) From %1 Where ID_%1 = ").arg(table)
                                  + SqlQuote(kRecord)),
             QStringLiteral("99.00|99.00"));
    // What was logged before the change (a deletion's opening row) stands,
    // and the prompt's row of who authorised; the command's write logged
    // nothing, the authorised action's rows went with it.
    QStringList logged = LogRows();
    if (command.startsWith(QLatin1String("Autorizar")))
        QCOMPARE(logged.removeIf([](const QString &row) { return row.startsWith(QLatin1String("FUSR_AUT|")); }), qsizetype(1));
    QCOMPARE(logged, logRows);
    QCOMPARE(FailuresReachingTheGuard(), guardBefore);
    QCOMPARE(o->ShownKey(), kRecord);
    QCOMPARE(o->AmountField(QStringLiteral("EditVLR"))->text(), QStringLiteral("99,00"));

    // The record as now shown is the one the next command acts on.
    msgs.clear();
    msgs.answer(true);
    Click(o.get(), QStringLiteral("B_EXCLUIR"));
    QCOMPARE(msgs.texts().size(), 1);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From %1 Where ID_%1 = ").arg(table)
                                  + SqlQuote(kRecord)),
             QStringLiteral("0"));
}

void TestBookSeenRows::commandOnAListedRowChangedElsewhere_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<bool>("taken"); // else changed in place
    QTest::addColumn<QString>("command");
    for (const char *book : {"member slip", "company slip", "guide", "credit", "debit"})
        for (const bool taken : {false, true})
            for (const char *command : {"Excluir", "Autorizar Exclusão", "Alterar", "Baixar"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                             .arg(QString::fromLatin1(book),
                                                  taken ? QStringLiteral("number taken") : QStringLiteral("changed"),
                                                  QString::fromUtf8(command))))
                    << QString::fromLatin1(book) << taken << QString::fromUtf8(command);
    for (const char *reg : {"holder", "document type", "activity"})
        for (const bool taken : {false, true})
            for (const char *command : {"Excluir", "Alterar"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                             .arg(QString::fromLatin1(reg),
                                                  taken ? QStringLiteral("number taken") : QStringLiteral("changed"),
                                                  QString::fromLatin1(command))))
                    << QString::fromLatin1(reg) << taken << QString::fromLatin1(command);
}

void TestBookSeenRows::commandOnAListedRowChangedElsewhere()
{
    QFETCH(QString, subject);
    QFETCH(bool, taken);
    QFETCH(QString, command);
    ListedSubject s = OpenSubject(subject);
    const QString listed = s.shownInList();
    ChangeListedRow(s, taken);
    const QString stored = s.stored();
    QVERIFY(stored != listed);
    const QStringList logRows = LogRows();
    const int settlements = s.book ? SettlementRows(*s.book) : 0;
    // The clerk clicks the row the list still shows as it read it.
    ScriptedMessages msgs;
    QVERIFY(SelectKey(s.o.get(), s.key()));
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(s.shownInList(), listed);
    GiveCommand(s, command, msgs);
    QCOMPARE(msgs.texts(), QStringList{kChangedElsewhere});
    QVERIFY(!s.o->InEditMode());
    if (s.book)
        QVERIFY(!s.o.page->B_GRAVAR_BX->isEnabled());
    QCOMPARE(s.stored(), stored);
    QCOMPARE(LogRows(), logRows);
    if (s.book)
        QCOMPARE(SettlementRows(*s.book), settlements);
    // The list now shows the row as stored, and so does the page.
    QCOMPARE(s.shownInList(), s.book ? QStringLiteral("99.00") : stored);
    QCOMPARE(s.o->ShownKey(), s.key());
    // Seen now: the next command acts on it.
    msgs.clear();
    msgs.answer(true);
    Click(s.o.get(), QStringLiteral("B_EXCLUIR"));
    QCOMPARE(msgs.texts().size(), 1);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From %1 Where %2 = ").arg(s.table(), s.keyColumn())
                                  + SqlQuote(s.key())),
             QStringLiteral("0"));
}

void TestBookSeenRows::commandOnAnUnchangedListedRowGoesOn_data()
{
    QTest::addColumn<QString>("subject");
    for (const char *subject : {"member slip", "debit", "holder"})
        QTest::newRow(subject) << QString::fromLatin1(subject);
}

void TestBookSeenRows::commandOnAnUnchangedListedRowGoesOn()
{
    // Another row changed elsewhere leaves the clicked row as listed.
    QFETCH(QString, subject);
    ListedSubject s = OpenSubject(subject);
    {
        OtherStation other;
        if (s.book)
            RunSql(QStringLiteral("Update %1 Set VLR = 98, SLD = 98 Where ID_%1 = '000001'").arg(s.table()), other.db());
        else
            RunSql(QStringLiteral("Update POR Set DES = 'CAIXA DOIS' Where ID_POR = '00001'"), other.db());
    }
    ScriptedMessages msgs;
    QVERIFY(SelectKey(s.o.get(), s.key()));
    msgs.answer(true);
    Click(s.o.get(), QStringLiteral("B_EXCLUIR"));
    QCOMPARE(msgs.texts().size(), 1); // the question alone
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From %1 Where %2 = ").arg(s.table(), s.keyColumn())
                                  + SqlQuote(s.key())),
             QStringLiteral("0"));
}

namespace {

// A register whose list stays after "Gravar", opened on its whole list: the
// books' registers, and the rows its case needs.
std::unique_ptr<MaintenanceForm> OpenKeepingRegister(const QString &name)
{
    Seed(Book::MemberSlip);
    std::unique_ptr<MaintenanceForm> form;
    if (name == QLatin1String("activity")) {
        TestDatabase::Exec(QStringLiteral("Insert Into ATI (ID_ATI, NOM, CNAE) Values ('00002', 'QUIMICA', "
                                          "'2011800'), ('00003', 'TEXTIL', '1311100')"));
        form = Open<TFATI_P>();
    } else if (name == QLatin1String("holder")) {
        TestDatabase::Exec(QStringLiteral("Insert Into POR (ID_POR, DES, SLD, SLD_N, LIM) Values ('00003', "
                                          "'BANCO DOIS', 'Sim', 'Sim', 0)"));
        form = Open<TFPOR_P>();
    } else if (name == QLatin1String("city")) {
        TestDatabase::Exec(QStringLiteral("Insert Into CID (ID_CID, NOM, EST) Values ('00002', 'CONTAGEM', 'MG')"));
        form = Open<TFCID_P>();
    } else if (name == QLatin1String("general register")) {
        TestDatabase::Exec(QStringLiteral("Insert Into CADGER (ID_CADGER, NOM, DAT, REF) Values ('000001', "
                                          "'ALFA LTDA', CURRENT_DATE, '1'), ('000002', 'BETA LTDA', CURRENT_DATE, '1')"));
        form = Open<TFCADGER_P>();
    } else if (name == QLatin1String("member")) {
        TestDatabase::Exec(QStringLiteral("Insert Into ASS (ID_ASS, MAT, NOM, ECI, ID_EMP, ID_CADGER, SEX, ASS_SIN, "
                                          "ASS_CLU, ASS_AUT, ASS_APO) Values ('00002', '00002', 'MARIA SOUZA', "
                                          "'Casado', '00001', '000000', 'Feminino', 'Sim', 'Sim', 'Não', 'Não')"));
        form = Open<TFASS_P>();
    } else if (name == QLatin1String("billing type")) {
        TestDatabase::Exec(QStringLiteral("Update TIP_COB Set ID_POR = '00001', CODCED = ''"));
        form = Open<TFTIP_COB_P>();
    }
    Search(form.get(), 0, QString());
    Search(form.get(), 0, QString());
    return form;
}

const char *const kBookNames[] = {"member slip", "company slip", "guide", "credit", "debit"};

// What a receipt or a settlement reads as the record's description.
QString DescriptionColumn(Book b)
{
    return IsPosting(b) ? QStringLiteral("HIS") : QStringLiteral("MSG_SAC");
}

// Another station, on record `key` of the book: "raised" its value and
// balance by 10,00; "replaced" it (deleted, with its settlements, and stored
// a record of another payer under its number, 77,00 with 10,00 paid);
// "description changed" its description alone.
void ChangeRecordElsewhere(Book b, const QString &key, const QString &what)
{
    const QString table = RecordTable(b);
    const QString where = QStringLiteral(" Where ID_%1 = ").arg(table) + SqlQuote(key);
    if (what == QLatin1String("replaced")) {
        {
            OtherStation other;
            RunSql(QStringLiteral("Delete From %1 Where ID_%2 = ").arg(SettlementTable(b), table) + SqlQuote(key),
                   other.db());
            RunSql(QStringLiteral("Delete From ") + table + where, other.db());
            if (IsPosting(b)) {
                PostingFixture::Posting p;
                p.key = key;
                p.type = b == Book::Debit ? QStringLiteral("D") : QStringLiteral("C");
                p.counterparty = QStringLiteral("000002");
                p.amount = p.balance = QStringLiteral("77.00");
                p.history = QStringLiteral("SUBSTITUTO");
                RunSql(QStringLiteral("Insert Into LAN Values ") + PostingFixture::RowValues(p), other.db());
            } else {
                RunSql(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, ID_TIP_DOC, "
                                      "DAT_E, DAT_V, VLR, MUL, SLD, VLR_BX, ID_TIP_COB, MSG_SAC, CATEGORIA) Values (%1, "
                                      "'%2', '001', '00002', '00001', '001', '2010-03-01', '2010-03-10', 77, 0, 77, 0, "
                                      "'003', 'SUBSTITUTO', '1')")
                           .arg(SqlQuote(key), b == Book::MemberSlip ? QStringLiteral("A") : QStringLiteral("E")),
                       other.db());
            }
        }
        if (!IsPosting(b))
            OtherStationSettles(b, key, "10,00");
        return;
    }
    OtherStation other;
    if (what == QLatin1String("raised"))
        RunSql(QStringLiteral("Update %1 Set VLR = VLR + 10, SLD = SLD + 10").arg(table) + where, other.db());
    else
        RunSql(QStringLiteral("Update %1 Set %2 = 'ALTERADO NA OUTRA ESTACAO'").arg(table, DescriptionColumn(b))
                   + where,
               other.db());
}

// The other payer a record's number may be given to: a member or a company
// (the postings' counterparty 000002 is registered by their fixture).
void RegisterOtherPayer(Book b)
{
    if (b == Book::MemberSlip)
        TestDatabase::Exec(QStringLiteral(
            "Insert Into ASS (ID_ASS, MAT, NOM, CNPJ, CON, CEL, TEL, DAT_C, DAT_F, ID_EMP, ASS_SIN, ASS_CLU, ASS_AUT, "
            "ASS_APO, STRETCH, SEX, ID_CADGER) Values ('00002', '00002', 'MARIA DE SOUZA', '98765432100', '', '', "
            "'', CURRENT_DATE, CURRENT_DATE, '00000', 'Sim', 'Sim', 'Não', 'Não', 'Sim', 'Feminino', '000000')"));
    else if (!IsPosting(b))
        TestDatabase::Exec(QStringLiteral("Insert Into EMP (ID_EMP, NOM, CNPJ, CON, TEL, CEL, DAT_C) Values "
                                          "('00002', 'LOCADORA DOIS', '33444555000181', '', '', '', CURRENT_DATE)"));
}

// The receipt's title for record `key`.
QString ReceiptTitle(Book b, const QString &key)
{
    if (b == Book::Debit)
        return QStringLiteral("P A G A M E N T O     Nº     D") + key;
    return QStringLiteral("R E C E B I M E N T O     Nº     ") + (b == Book::Credit ? QStringLiteral("C") : QString())
           + key;
}

} // namespace

void TestBookSeenRows::commandAfterTheClerksOwnSave_data()
{
    QTest::addColumn<QString>("reg");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("other"); // another listed row the clerk clicks meanwhile
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // "table|key column|column" of the field
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("elsewhere"); // another station alters the row after the save
    struct Case {
        const char *reg, *key, *other, *field, *typed, *stored, *command;
    };
    const Case cases[] = {
        {"activity", "00002", "00003", "EditNOM", "QUIMICA FINA", "ATI|ID_ATI|NOM", "Excluir"},
        {"activity", "00002", "00003", "EditNOM", "QUIMICA FINA", "ATI|ID_ATI|NOM", "Alterar"},
        {"holder", "00003", "00001", "EditNOM", "BANCO DOIS SA", "POR|ID_POR|DES", "Excluir"},
        {"city", "00002", "00001", "EditNOM", "CONTAGEM NOVA", "CID|ID_CID|NOM", "Excluir"},
        {"member", "00002", "00001", "EditE_MAIL", "maria@sindicato.org", "ASS|ID_ASS|E_MAIL", "Alterar"},
        {"general register", "000001", "000002", "EditOBS", "CLIENTE DESDE 1990", "CADGER|ID_CADGER|OBS", "Alterar"},
        {"billing type", "003", "006", "EditNOM", "SIGCB NOVO", "TIP_COB|ID_TIP_COB|DES", "Alterar"},
    };
    for (const Case &c : cases)
        for (const bool elsewhere : {false, true}) {
            // One control of each command: another station's change is still told.
            if (elsewhere && QLatin1String(c.reg) != QLatin1String("activity"))
                continue;
            QTest::newRow(qPrintable(QStringLiteral("%1, %2%3").arg(QString::fromLatin1(c.reg), QString::fromLatin1(c.command),
                                                                    elsewhere ? QStringLiteral(", changed elsewhere after the save")
                                                                              : QString())))
                << QString::fromLatin1(c.reg) << QString::fromLatin1(c.key) << QString::fromLatin1(c.other)
                << QString::fromLatin1(c.field) << QString::fromUtf8(c.typed) << QString::fromLatin1(c.stored)
                << QString::fromLatin1(c.command) << elsewhere;
        }
}

// "Alterar", a field typed, "Gravar"; then another row clicked and the row
// saved clicked again: "Excluir" asks its question and deletes, "Alterar"
// opens the edit page, with no word of another station. Once another station
// alters the row after the save, both are still refused.
void TestBookSeenRows::commandAfterTheClerksOwnSave()
{
    QFETCH(QString, reg);
    QFETCH(QString, key);
    QFETCH(QString, other);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, command);
    QFETCH(bool, elsewhere);
    const QStringList where = stored.split(u'|');
    const auto storedValue = [&] {
        return TestDatabase::Scalar(QStringLiteral("Select %1 From %2 Where %3 = ").arg(where.at(2), where.at(0), where.at(1))
                                    + SqlQuote(key));
    };
    std::unique_ptr<MaintenanceForm> form = OpenKeepingRegister(reg);
    ScriptedMessages msgs;
    QVERIFY(SelectKey(form.get(), key));
    Click(form.get(), QStringLiteral("B_ALTERAR"));
    QVERIFY2(form->InEditMode(), qPrintable(msgs.texts().join(u'\n')));
    form->SetFieldValue(field, typed);
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QVERIFY2(msgs.texts().isEmpty(), qPrintable(msgs.texts().join(u'\n')));
    QVERIFY(!form->InEditMode());
    QCOMPARE(storedValue(), typed);
    if (elsewhere) {
        OtherStation station;
        RunSql(QStringLiteral("Update %1 Set %2 = 'OUTRA ESTACAO' Where %3 = ").arg(where.at(0), where.at(2), where.at(1))
                   + SqlQuote(key),
               station.db());
    }
    QVERIFY(SelectKey(form.get(), other));
    QVERIFY(SelectKey(form.get(), key));
    QCOMPARE(msgs.texts(), QStringList());
    const QString count = QStringLiteral("Select Count(*) From %1 Where %2 = ").arg(where.at(0), where.at(1)) + SqlQuote(key);
    if (command == QLatin1String("Excluir")) {
        msgs.answer(true);
        Click(form.get(), QStringLiteral("B_EXCLUIR"));
        if (elsewhere) {
            QCOMPARE(msgs.texts(), QStringList{kChangedElsewhere});
            QCOMPARE(TestDatabase::Scalar(count), QStringLiteral("1"));
        } else {
            QCOMPARE(msgs.texts().size(), 1);
            QVERIFY(msgs.texts().first().startsWith(QStringLiteral("Deseja")));
            QCOMPARE(TestDatabase::Scalar(count), QStringLiteral("0"));
        }
    } else {
        Click(form.get(), QStringLiteral("B_ALTERAR"));
        if (elsewhere) {
            QCOMPARE(msgs.texts(), QStringList{kChangedElsewhere});
            QVERIFY(!form->InEditMode());
        } else {
            QCOMPARE(msgs.texts(), QStringList());
            QVERIFY(form->InEditMode());
            Click(form.get(), QStringLiteral("B_CANCELAR"));
        }
        QCOMPARE(storedValue(), elsewhere ? QStringLiteral("OUTRA ESTACAO") : typed);
    }
}

void TestBookSeenRows::receiptOfAListedRowChangedElsewhere_data()
{
    QTest::addColumn<Book>("book");
    // What another station did after the search: the row then right-clicked
    // on the list, which still shows it as it read it; or, the row already on
    // the page, its description changed; or nothing.
    QTest::addColumn<QString>("elsewhere");
    for (Book b : {Book::MemberSlip, Book::CompanySlip, Book::Credit, Book::Debit})
        for (const char *elsewhere : {"raised", "replaced", "description changed", "nothing"})
            QTest::addRow("%s, %s", kBookNames[int(b)], elsewhere) << b << QString::fromLatin1(elsewhere);
}

// A receipt is handed to a payer: it states the row the clerk chose as the
// list showed it, or nothing. A row changed or replaced since the search is
// told before any preview, no receipt is logged as made, and the list and
// the page show
// the row as stored; the next receipt states that one.
void TestBookSeenRows::receiptOfAListedRowChangedElsewhere()
{
    QFETCH(Book, book);
    QFETCH(QString, elsewhere);
    Seed(book);
    RegisterOtherPayer(book);
    for (const char *key : {"000001", "000002", "000003"})
        Insert(book, QString::fromLatin1(key), QStringLiteral("100"), QStringLiteral("100"));
    // A document's receipt is of a settlement: 10,00 paid on the record.
    if (!IsPosting(book))
        OtherStationSettles(book, kRecord, "10,00");
    TestDatabase::Exec(QStringLiteral("Update PAR Set TIP_REC = '0'"));
    Opened o = OpenBook(book);
    const bool onPage = elsewhere == QLatin1String("description changed");
    if (onPage)
        QVERIFY(SelectKey(o.get(), kRecord));
    if (elsewhere != QLatin1String("nothing"))
        ChangeRecordElsewhere(book, kRecord, elsewhere);
    const QString stored = TestDatabase::Scalar(QStringLiteral("Select Concat_Ws('|', VLR, %1) From %2 Where ID_%2 = ")
                                                    .arg(DescriptionColumn(book), RecordTable(book))
                                                + SqlQuote(kRecord));
    QStringList logRows = LogRows();
    // The credit form logs the request itself, whatever follows.
    if (book == Book::Credit)
        logRows << QStringLiteral("FLAN_C|000002|3|FLAN_C - Imprimir Dados");

    ScriptedMessages msgs;
    QStringList previewed;
    int previews = 0;
    ReportPreview::SetInterceptor([&](const ReportDocument &doc) {
        previewed = ReportTexts(doc);
        ++previews;
    });
    const auto receipt = [&] {
        if (!onPage)
            QVERIFY(RightClickKey(o.get(), kRecord));
        if (!IsPosting(book) && !SettlementKeys(o).isEmpty())
            SelectSettlement(o, SettlementKeys(o).first());
        (o.doc ? o.doc->ImprimirRecebimento1 : o.lan->ReciboemAberto1)->trigger();
    };
    receipt();
    if (elsewhere == QLatin1String("nothing")) {
        QCOMPARE(msgs.texts(), QStringList());
        QCOMPARE(previews, 1);
        QVERIFY2(previewed.contains(ReceiptTitle(book, kRecord)), qPrintable(previewed.join(u'\n')));
        if (IsPosting(book))
            QCOMPARE(previewed.filter(QStringLiteral("100,00 (")).size(), 2);
        return;
    }
    QCOMPARE(msgs.texts(), QStringList{kChangedElsewhere});
    QCOMPARE(previews, 0);
    QCOMPARE(LogRows(), logRows);
    // The list's row and the page now show the row as stored.
    QCOMPARE(o->ShownKey(), kRecord);
    const int row = o->ListedRowOf(kRecord);
    QVERIFY(row > 0);
    QCOMPARE(QString::number(o->ListModel()->Value(QStringLiteral("VLR"), row).toDouble(), 'f', 2),
             stored.section(u'|', 0, 0));

    // The next receipt acts on what is shown now.
    msgs.clear();
    receipt();
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(previews, 1);
    QVERIFY2(previewed.contains(ReceiptTitle(book, kRecord)), qPrintable(previewed.join(u'\n')));
    if (elsewhere == QLatin1String("replaced"))
        QVERIFY2(previewed.contains(QStringLiteral("SUBSTITUTO")), qPrintable(previewed.join(u'\n')));
    if (IsPosting(book) && elsewhere == QLatin1String("raised"))
        QCOMPARE(previewed.filter(QStringLiteral("110,00 (")).size(), 2);
}

void TestBookSeenRows::receiptReadsTheRowItChecked_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<QString>("mode"); // PAR.TIP_REC: "1" the text receipt, "0" the A4 one
    QTest::newRow("member slips, text receipt") << Book::MemberSlip << "1";
    QTest::newRow("company slips, text receipt") << Book::CompanySlip << "1";
    QTest::newRow("company slips, A4 receipt") << Book::CompanySlip << "0";
}

// Another station raises the listed row after the receipt command checked it
// and before the receipt reads its figures: held up by a lock on the access
// log, which the command writes in between. No receipt states the raised
// row; the clerk is told, as for a change made before the command.
void TestBookSeenRows::receiptReadsTheRowItChecked()
{
    QFETCH(Book, book);
    QFETCH(QString, mode);
    Seed(book);
    for (const char *key : {"000001", "000002", "000003"})
        Insert(book, QString::fromLatin1(key), QStringLiteral("100"), QStringLiteral("100"));
    OtherStationSettles(book, kRecord, "10,00");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString printer = QDir(dir.path()).filePath(QStringLiteral("impressora.txt"));
    TestDatabase::Exec(QStringLiteral("Update PAR Set TIP_REC = %1, IMPREC = %2").arg(SqlQuote(mode), SqlQuote(printer)));
    Opened o = OpenBook(book);
    ScriptedMessages msgs;
    int previews = 0;
    ReportPreview::SetInterceptor([&](const ReportDocument &) { ++previews; });
    QVERIFY(RightClickKey(o.get(), kRecord));
    SelectSettlement(o, SettlementKeys(o).value(0));
    QSemaphore holding;
    bool waitSeen = false;
    StationThread station([&](const QSqlDatabase &connection) {
        QSqlDatabase db = connection;
        db.transaction();
        RunSql(QStringLiteral("Select * From SEG_HIS For Update"), db);
        holding.release();
        waitSeen = AnotherSessionWaitsIn(QStringLiteral("Insert Into SEG_HIS%"), db);
        RunSql(QStringLiteral("Update COB_CB Set VLR = VLR + 10, SLD = SLD + 10 Where ID_COB_CB = ") + SqlQuote(kRecord),
               db);
        db.commit();
    });
    station.start();
    QVERIFY(holding.tryAcquire(1, 60000));
    o.doc->ImprimirRecebimento1->trigger();
    QVERIFY(station.wait(60000));
    ReportPreview::SetInterceptor({});
    QVERIFY(waitSeen);
    QCOMPARE(msgs.texts(), QStringList{kChangedElsewhere});
    QCOMPARE(previews, 0);
    QVERIFY(!QFile::exists(printer));
    // The list shows the row as stored; the next receipt states it.
    QCOMPARE(QString::number(o->ListModel()->Value(QStringLiteral("VLR"), o->ListedRowOf(kRecord)).toDouble(), 'f', 2),
             QStringLiteral("110.00"));
}

void TestBookSeenRows::settlementOfTheSearchedRowChangedElsewhere_data()
{
    QTest::addColumn<Book>("book");
    // When another station changes the description of the row the search
    // put on the page: before "Baixar", while the clerk types the
    // settlement, or never.
    QTest::addColumn<QString>("when");
    for (Book b : {Book::MemberSlip, Book::CompanySlip, Book::Guide, Book::Credit, Book::Debit})
        for (const char *when : {"before Baixar", "while typing", "never"})
            QTest::addRow("%s, %s", kBookNames[int(b)], when) << b << QString::fromLatin1(when);
}

// The row the search put on the page, never clicked, is the one the clerk
// sees: a settlement on it is refused once another station changed any of
// its columns, its figures untouched; the next "Baixar" settles the row as
// now shown.
void TestBookSeenRows::settlementOfTheSearchedRowChangedElsewhere()
{
    QFETCH(Book, book);
    QFETCH(QString, when);
    const QString first = QStringLiteral("000001");
    Opened o = OpenWithRecords(book, {QStringLiteral("100"), QStringLiteral("100")});
    QCOMPARE(o->ShownKey(), first);
    const int settlements = SettlementRows(book);
    ScriptedMessages msgs;
    if (when == QLatin1String("before Baixar"))
        ChangeRecordElsewhere(book, first, QStringLiteral("description changed"));
    o.B_BAIXAR()->click();
    if (when == QLatin1String("before Baixar")) {
        QCOMPARE(msgs.texts(), QStringList{kChangedElsewhere});
        QVERIFY(!o.page->Typing());
        QCOMPARE(SettlementRows(book), settlements);
        // Shown as stored now: the next "Baixar" goes on.
        msgs.clear();
        o.B_BAIXAR()->click();
    }
    QVERIFY(o.page->Typing());
    TypeHolder(o);
    TypeAmount(o.entry()->EditVLR_B, QStringLiteral("10,00"));
    o.entry()->ComputeNet();
    if (when == QLatin1String("while typing"))
        ChangeRecordElsewhere(book, first, QStringLiteral("description changed"));
    o.page->B_GRAVAR_BXClick();
    if (when == QLatin1String("while typing")) {
        QCOMPARE(msgs.texts(), QStringList{kChangedElsewhere});
        QVERIFY(!o.page->Typing());
        QVERIFY(!o->InEditMode());
        QCOMPARE(SettlementRows(book), settlements);
        QCOMPARE(o->ShownKey(), first);
        return;
    }
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(SettlementRows(book), settlements + 1);
    QCOMPARE(SettledBySettlements(book, first), QStringLiteral("10.00"));
}

QTEST_MAIN(TestBookSeenRows)
#include "tst_book_seen_rows.moc"
