// Batches act on the rows as the clerk was shown them, while another station
// works on the same records. "Baixar Lote" pays only the rows of the list
// still stored as listed: one whose figures were raised, or another payer's
// record saved under its number, is left as it is and counted apart in the
// summary; a long list's rows never shown vouch for the list only while
// the list's own statement gives them as it did. "Excluir Lote" asks about
// the documents of the batch the list showed and deletes only those still
// stored as listed: one changed or deleted since the search is left alone,
// one saved into the batch since is not taken, and the clerk is told how
// many went and how many were left and why; on a stale chosen row it is
// told that instead, as "Excluir" tells it.
#include "billing/billing_document_form.h"
#include "common/sql.h"
#include "company_billing/company_billing_form.h"
#include "finance/posting_form.h"
#include "settlement_page_fixture.h"

using namespace SettlementPageFixture;

namespace {

QString Key(int i)
{
    return QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
}

// Another payer: a counterparty, a member or a company.
QString OtherOwner(Book b)
{
    return IsPosting(b) ? QStringLiteral("000002") : QStringLiteral("00002");
}

// Every record: key|owner|VLR|SLD|VLR_BX.
QStringList Records(Book b)
{
    const QString owner = IsPosting(b) ? QStringLiteral("ID_CADGER") : QStringLiteral("ID_EMPASS");
    return TestDatabase::Rows(QStringLiteral("Select Concat_WS('|', ID_%1, %2, VLR, SLD, VLR_BX) From %1 Order By 1")
                                  .arg(RecordTable(b), owner));
}

QString RecordRow(Book b, const QString &key)
{
    for (const QString &row : Records(b))
        if (row.startsWith(key + QLatin1Char('|')))
            return row;
    return {};
}

// On another station: record `key` raised to `value`.
void RaiseElsewhere(Book b, const QString &key, const QString &value)
{
    OtherStation other;
    RunSql(QStringLiteral("Update %1 Set VLR = %2, SLD = %2 Where ID_%1 = ").arg(RecordTable(b), value) + SqlQuote(key),
           other.db());
}

// On another station: record `key` deleted and another payer's record of
// 99,00 saved under its number.
void ReplaceElsewhere(Book b, const QString &key)
{
    OtherStation other;
    RunSql(QStringLiteral("Delete From %1 Where ID_%1 = ").arg(RecordTable(b)) + SqlQuote(key), other.db());
    if (IsPosting(b)) {
        PostingFixture::Posting p;
        p.key = key;
        p.type = b == Book::Debit ? QStringLiteral("D") : QStringLiteral("C");
        p.counterparty = OtherOwner(b);
        p.amount = p.balance = QStringLiteral("99.00");
        p.history = QStringLiteral("ALUGUEL DE JUNHO");
        RunSql(QStringLiteral("Insert Into LAN Values ") + PostingFixture::RowValues(p), other.db());
        return;
    }
    RunSql(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, ID_TIP_DOC, DAT_E, DAT_V, "
                          "VLR, SLD, VLR_BX, ID_TIP_COB, CATEGORIA) Select %1, TIP, ID_PMV, %2, ID_PLC, ID_TIP_DOC, "
                          "DAT_E, DAT_V, 99, 99, 0, ID_TIP_COB, CATEGORIA From COB_CB Where ID_COB_CB = '000001'")
               .arg(SqlQuote(key), SqlQuote(OtherOwner(b))),
           other.db());
}

const char *const kBookNames[] = {"member slip", "company slip", "guide", "credit", "debit"};

// Member `id` copied from the seed's 00001 under another name.
void InsertMember(const QString &id, const QString &name)
{
    TestDatabase::Exec(QStringLiteral("Insert Into ASS (ID_ASS, MAT, NOM, CNPJ, CON, CEL, TEL, DAT_C, DAT_F, ID_EMP, "
                                      "ASS_SIN, ASS_CLU, ASS_AUT, ASS_APO, STRETCH, SEX, ID_CADGER) Select %1, %1, %2, "
                                      "CNPJ, CON, CEL, TEL, DAT_C, DAT_F, ID_EMP, ASS_SIN, ASS_CLU, ASS_AUT, ASS_APO, "
                                      "STRETCH, SEX, ID_CADGER From ASS Where ID_ASS = '00001'")
                           .arg(SqlQuote(id), SqlQuote(name)));
}

// Member slips `first`..`last` of `value` each, of member `member`, in lot `lot` (none when empty).
void InsertMemberSlips(int first, int last, const QString &value, const QString &member, const QString &lot = {})
{
    QStringList rows;
    for (int i = first; i <= last; ++i)
        rows << QStringLiteral("('%1', 'A', '001', %2, '00001', '001', '2010-03-01', '2010-03-10', %3, 0, %3, 0, "
                               "'003', 'MENSALIDADE DE MARÇO', %4)")
                    .arg(Key(i), SqlQuote(member), value, SqlQuote(lot));
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, ID_TIP_DOC, "
                                      "DAT_E, DAT_V, VLR, MUL, SLD, VLR_BX, ID_TIP_COB, MSG_SAC, LOT) Values ")
                       + rows.join(QStringLiteral(", ")));
}

// The member slips' form listing the open slips of the members named `name`.
Opened OpenMemberSlipsOf(const QString &name)
{
    Opened o = OpenBook(Book::MemberSlip);
    o.filter()->setCurrentIndex(0);
    Search(o.get(), 2, name);
    return o;
}

} // namespace

class TestBatchesOnListedRows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!TestDatabase::Available())
            QSKIP("no test database server");
        QVERIFY(OpenSuite());
    }
    void init() { m_msgs = std::make_unique<ScriptedMessages>(); }
    void cleanup()
    {
        m_msgs.reset();
        EndCase();
    }
    void wholeListPaysRowsAsListed_data();
    void wholeListPaysRowsAsListed();
    void batchDeletionTakesWhatItCounted_data()
    {
        BookRows({Book::MemberSlip, Book::CompanySlip, Book::Guide});
    }
    void batchDeletionTakesWhatItCounted();
    void wholeListRefusedWhenTheListKeptNoDigests();
    void longListVouchesForRowsNeverShown_data();
    void longListVouchesForRowsNeverShown();
    void batchDeletionTakesTheBatchAsListed();
    void batchDeletionRefusedOnAStaleRow_data();
    void batchDeletionRefusedOnAStaleRow();

private:
    std::unique_ptr<ScriptedMessages> m_msgs;
};

void TestBatchesOnListedRows::wholeListPaysRowsAsListed_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<bool>("raised");   // 000002 raised from 19,15 to 69,15 elsewhere
    QTest::addColumn<bool>("replaced"); // 000003 another payer's 99,00 elsewhere
    for (Book b : {Book::Debit, Book::CompanySlip, Book::Credit, Book::Guide}) {
        QTest::addRow("%s, raised", kBookNames[int(b)]) << b << true << false;
        QTest::addRow("%s, replaced", kBookNames[int(b)]) << b << false << true;
        QTest::addRow("%s, raised and replaced", kBookNames[int(b)]) << b << true << true;
    }
}

// Four rows listed (10,00, 19,15, 10,00, 10,00); while the clerk types the
// whole list's settlement another station raises one and replaces another.
void TestBatchesOnListedRows::wholeListPaysRowsAsListed()
{
    QFETCH(Book, book);
    QFETCH(bool, raised);
    QFETCH(bool, replaced);
    Opened o = OpenWithRecords(book, {QStringLiteral("10"), QStringLiteral("19.15"), QStringLiteral("10"),
                                      QStringLiteral("10")});
    QCOMPARE(o->ListModel()->SetKeys(), (QStringList{Key(1), Key(2), Key(3), Key(4)}));
    StartWholeList(o, Key(1));
    if (raised)
        RaiseElsewhere(book, Key(2), QStringLiteral("69.15"));
    if (replaced)
        ReplaceElsewhere(book, Key(3));
    const QString second = RecordRow(book, Key(2));
    const QString third = RecordRow(book, Key(3));
    m_msgs->clear();
    TypeAndSave(o);

    // Paid: the rows still as listed, for what the list showed.
    QStringList paid{Key(1)};
    Amount amount = Amount::fromSql(QStringLiteral("10.00"));
    if (!raised) {
        paid << Key(2);
        amount += Amount::fromSql(QStringLiteral("19.15"));
    }
    if (!replaced) {
        paid << Key(3);
        amount += Amount::fromSql(QStringLiteral("10.00"));
    }
    paid << Key(4);
    amount += Amount::fromSql(QStringLiteral("10.00"));
    QStringList settled;
    for (const QString &row : StoredSettlements(book))
        settled << row.section(QLatin1Char('|'), 0, 0);
    QCOMPARE(settled, paid);
    // The rows left alone stay as the other station left them.
    if (raised) {
        QCOMPARE(RecordRow(book, Key(2)), second);
        QCOMPARE(SettledBySettlements(book, Key(2)), QStringLiteral("0.00"));
    }
    if (replaced) {
        QCOMPARE(RecordRow(book, Key(3)), third);
        QCOMPARE(SettledBySettlements(book, Key(3)), QStringLiteral("0.00"));
    }

    // One message, a warning: what was paid, and what was left and why.
    const int left = int(raised) + int(replaced);
    QCOMPARE(m_msgs->texts(),
             QStringList{kListSummaryOpening
                         + QStringLiteral("%1 %2 %5, no valor de R$ %3.\n0 %2 já %5, não %6.\n0 %2 %7.\n%4 %2 %6 após "
                                          "a pesquisa, não %5.")
                               .arg(QString::number(paid.size()), ListNoun(book), amount.toGroupedText(),
                                    QString::number(left), Agreeing(book, "baixad"), Agreeing(book, "alterad"),
                                    Agreeing(book, "recusad"))});
    QCOMPARE(m_msgs->shown().last().icon, MessageIcon::Warning);
}

// Documents 000001..000004 of batch 000001; while the count's question
// stands, another station raises 000002, deletes 000003 and saves 000005
// into the batch.
void TestBatchesOnListedRows::batchDeletionTakesWhatItCounted()
{
    QFETCH(Book, book);
    Seed(book);
    for (int i = 1; i <= 4; ++i)
        Insert(book, Key(i), QStringLiteral("10"), QStringLiteral("10"));
    TestDatabase::Exec(QStringLiteral("Update COB_CB Set LOT = Concat('000001 - ', Cast(ID_COB_CB As Unsigned), ' / 4')"));
    Opened o = OpenBook(book);
    QVERIFY(SelectKey(o.get(), Key(1)));
    m_msgs->clear();
    m_msgs->answer(true);
    m_msgs->answer(true, [&] {
        RaiseElsewhere(book, Key(2), QStringLiteral("12"));
        OtherStation other;
        RunSql(QStringLiteral("Delete From COB_CB Where ID_COB_CB = ") + SqlQuote(Key(3)), other.db());
        RunSql(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, ID_TIP_DOC, DAT_E, "
                              "DAT_V, VLR, SLD, VLR_BX, ID_TIP_COB, CATEGORIA, LOT) Select '000005', TIP, ID_PMV, "
                              "ID_EMPASS, ID_PLC, ID_TIP_DOC, DAT_E, DAT_V, VLR, SLD, VLR_BX, ID_TIP_COB, CATEGORIA, "
                              "'000001 - 5 / 5' From COB_CB Where ID_COB_CB = '000001'"),
               other.db());
    });
    o.doc->B_EXCClick();

    QCOMPARE(m_msgs->texts(),
             (QStringList{QStringLiteral("Deseja excluir Lote 000001 - 1 / 4 ?"),
                          QStringLiteral("Serão excluidos 4 Lote(s).Deseja Continuar? "),
                          QStringLiteral("Exclusão do lote concluída!\n\n2 %1 %2.\n1 %1 %3 após a pesquisa, não "
                                         "%2.\n1 %1 %2 por outra estação após a pesquisa.")
                              .arg(ListNoun(book), Agreeing(book, "excluíd"), Agreeing(book, "alterad"))}));
    QCOMPARE(m_msgs->shown().last().icon, MessageIcon::Warning);
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select Concat_WS('|', ID_COB_CB, SLD) From COB_CB Order By 1")),
             (QStringList{"000002|12.00", "000005|10.00"}));
}

// A list read without each row's digest cannot tell a row changed since it
// was shown: ticking "Baixar Lote" tells the clerk so and stays unticked,
// rather than a run that would call every row changed and pay none.
void TestBatchesOnListedRows::wholeListRefusedWhenTheListKeptNoDigests()
{
    const Book book = Book::Debit;
    Opened o = OpenWithRecords(book, {QStringLiteral("10"), QStringLiteral("19.15")});
    if (o.filter()->currentIndex() != 0)
        Relist(o, 0);
    QVERIFY(SelectKey(o.get(), Key(1)));
    o.page->B_BAIXARClick();
    QVERIFY(o.entry()->CB_LOTE->isEnabled());
    QSqlQuery rows = RunSql(o->ListModel()->Statement());
    o->ListModel()->Fill(rows, rows.next(), Key(1));
    QCOMPARE(o->ListModel()->SetKeys(), (QStringList{Key(1), Key(2)}));
    m_msgs->clear();
    o.entry()->CB_LOTE->click();
    QCOMPARE(m_msgs->texts(), QStringList{kListNotVouchedFor});
    QVERIFY(!o.entry()->CB_LOTE->isChecked());
    QCOMPARE(StoredSettlements(book), QStringList());
}

void TestBatchesOnListedRows::longListVouchesForRowsNeverShown_data()
{
    QTest::addColumn<QString>("change"); // what another station does to slip 003720 after the search
    QTest::newRow("nothing: every row paid") << QString();
    // The clerk's own partial settlement of the first slip reads the list
    // again: no other station's work to tell.
    QTest::newRow("own settlement: every row paid") << QStringLiteral("own");
    QTest::newRow("another payer, same value")
        << QStringLiteral("Update COB_CB Set ID_EMPASS = '00001' Where ID_COB_CB = '003720'");
    QTest::newRow("due date, same value")
        << QStringLiteral("Update COB_CB Set DAT_V = '2010-04-10' Where ID_COB_CB = '003720'");
    QTest::newRow("payer's name") << QStringLiteral("Update ASS Set NOM = 'MARIA APARECIDA SOUZA LIMA' Where ID_ASS "
                                                    "= '00003'");
}

// "Localizar" MARIA lists 594 slips of 3,00, longer than the grid reads at
// once; the last one (of a second member of the same name) is never shown.
// Changed elsewhere after the search in anything the list shows while the
// count and the sums stay as they were, it keeps the whole list from being
// paid: the tick tells the clerk and reads the list again, nothing paid.
void TestBatchesOnListedRows::longListVouchesForRowsNeverShown()
{
    QFETCH(QString, change);
    Seed(Book::MemberSlip);
    InsertMember(QStringLiteral("00002"), QStringLiteral("MARIA APARECIDA SOUZA"));
    InsertMember(QStringLiteral("00003"), QStringLiteral("MARIA APARECIDA SOUZA"));
    InsertMemberSlips(3127, 3719, QStringLiteral("3"), QStringLiteral("00002"));
    InsertMemberSlips(3720, 3720, QStringLiteral("3"), QStringLiteral("00003"));
    Opened o = OpenMemberSlipsOf(QStringLiteral("MARIA"));
    MaintenanceListModel *model = o->ListModel();
    QCOMPARE(o->RowCount() - 1, 594);
    QVERIFY(model->Paged());
    const int last = int(model->SetKeys().indexOf(QStringLiteral("003720"))) + 1;
    QVERIFY(last > MaintenanceListModel::kPageRows);
    const bool own = change == QLatin1String("own");
    if (own) {
        Settle(o, Key(3127), QStringLiteral("1,00"));
        change.clear();
    } else if (!change.isEmpty()) {
        OtherStation other;
        RunSql(change, other.db());
    }
    QVERIFY(SelectKey(o.get(), Key(3127)));
    o.page->B_BAIXARClick();
    QVERIFY(o.entry()->CB_LOTE->isEnabled());
    QVERIFY2(!model->HeldValue(QStringLiteral("ID_COB_CB"), last).isValid(), "the last slip was shown");
    m_msgs->clear();
    o.entry()->CB_LOTE->click();
    if (!change.isEmpty()) {
        QCOMPARE(m_msgs->texts(), QStringList{kListChangedElsewhere});
        QVERIFY(!o.entry()->CB_LOTE->isChecked());
        o.page->B_CANCELAR_BXClick();
        QCOMPARE(StoredSettlements(Book::MemberSlip), QStringList());
        return;
    }
    QVERIFY(o.entry()->CB_LOTE->isChecked());
    m_msgs->clear();
    TypeAndSave(o);
    QCOMPARE(SettlementRows(Book::MemberSlip), own ? 595 : 594);
    QCOMPARE(m_msgs->texts().value(0).section(QLatin1Char('\n'), 0, 2),
             kListSummaryOpening
                 + (own ? QStringLiteral("594 Boleto(s) baixado(s), no valor de R$ 1.781,00.")
                        : QStringLiteral("594 Boleto(s) baixado(s), no valor de R$ 1.782,00.")));
}

// Lot 001203 of MARIA: six slips of 8,00 listed by "Localizar" MARIA, and one
// of JOSÉ's the search never listed. After the search another station raises
// 001205 to 9,00, deletes 001206 and moves MARIA's 001202 (in no lot, and
// settled, so never listed as open) into the lot, open again. "Excluir Lote"
// asks about and deletes the four slips still as listed; the summary tells
// each slip left and why.
void TestBatchesOnListedRows::batchDeletionTakesTheBatchAsListed()
{
    Seed(Book::MemberSlip);
    InsertMember(QStringLiteral("00002"), QStringLiteral("MARIA APARECIDA SOUZA"));
    InsertMemberSlips(1202, 1202, QStringLiteral("8"), QStringLiteral("00002"));
    TestDatabase::Exec(QStringLiteral("Update COB_CB Set SLD = 0, VLR_BX = 8 Where ID_COB_CB = '001202'"));
    InsertMemberSlips(1203, 1208, QStringLiteral("8"), QStringLiteral("00002"), QStringLiteral("001203"));
    InsertMemberSlips(1209, 1209, QStringLiteral("8"), QStringLiteral("00001"), QStringLiteral("001203"));
    Opened o = OpenMemberSlipsOf(QStringLiteral("MARIA"));
    QCOMPARE(o->ListModel()->SetKeys(),
             (QStringList{Key(1203), Key(1204), Key(1205), Key(1206), Key(1207), Key(1208)}));
    QVERIFY(SelectKey(o.get(), Key(1203)));
    {
        OtherStation other;
        RunSql(QStringLiteral("Update COB_CB Set VLR = 9, SLD = 9 Where ID_COB_CB = '001205'"), other.db());
        RunSql(QStringLiteral("Delete From COB_CB Where ID_COB_CB = '001206'"), other.db());
        RunSql(QStringLiteral("Update COB_CB Set LOT = '001203', SLD = 8, VLR_BX = 0 Where ID_COB_CB = '001202'"),
               other.db());
    }
    m_msgs->clear();
    m_msgs->answer(true);
    m_msgs->answer(true);
    o.doc->B_EXCClick();

    QCOMPARE(m_msgs->texts(),
             (QStringList{QStringLiteral("Deseja excluir Lote 001203 ?"),
                          QStringLiteral("Serão excluidos 4 Lote(s).Deseja Continuar? "),
                          QStringLiteral("Exclusão do lote concluída!\n\n4 Boleto(s) excluído(s).\n1 Boleto(s) "
                                         "alterado(s) após a pesquisa, não excluído(s).\n1 Boleto(s) excluído(s) por "
                                         "outra estação após a pesquisa.\n1 Boleto(s) incluído(s) no lote após a "
                                         "pesquisa, não excluído(s).\n1 Boleto(s) do lote fora da listagem, não "
                                         "excluído(s).")}));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select Concat_WS('|', ID_COB_CB, SLD) From COB_CB Order By 1")),
             (QStringList{"001202|8.00", "001205|9.00", "001209|8.00"}));
}

void TestBatchesOnListedRows::batchDeletionRefusedOnAStaleRow_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<bool>("deleted"); // deleted elsewhere; otherwise raised from 1.281,11 to 1.287,11
    for (Book b : {Book::CompanySlip, Book::MemberSlip}) {
        QTest::addRow("%s, raised", kBookNames[int(b)]) << b << false;
        QTest::addRow("%s, deleted", kBookNames[int(b)]) << b << true;
    }
}

// "Excluir Lote" on a listed slip another station changed or deleted since
// the search asks first about the row chosen, as "Excluir" does: the clerk
// is told what happened to it, nothing is deleted and no question asked.
void TestBatchesOnListedRows::batchDeletionRefusedOnAStaleRow()
{
    QFETCH(Book, book);
    QFETCH(bool, deleted);
    Seed(book);
    Insert(book, QStringLiteral("000226"), QStringLiteral("1281.11"), QStringLiteral("1281.11"));
    Insert(book, QStringLiteral("000227"), QStringLiteral("10"), QStringLiteral("10"));
    TestDatabase::Exec(QStringLiteral("Update COB_CB Set LOT = Concat('000200 - ', Right(ID_COB_CB, 1), ' / 2')"));
    Opened o = OpenBook(book);
    QVERIFY(SelectKey(o.get(), QStringLiteral("000226")));
    {
        OtherStation other;
        RunSql(deleted ? QStringLiteral("Delete From COB_CB Where ID_COB_CB = '000226'")
                       : QStringLiteral("Update COB_CB Set VLR = 1287.11, SLD = 1287.11 Where ID_COB_CB = '000226'"),
               other.db());
    }
    const QStringList stored = TestDatabase::Rows(QStringLiteral("Select Concat_WS('|', ID_COB_CB, SLD) From COB_CB Order By 1"));
    m_msgs->clear();
    m_msgs->answer(true);
    m_msgs->answer(true);
    o.doc->B_EXCClick();
    QCOMPARE(m_msgs->texts(), QStringList{deleted ? kDeletedByAnotherStation : kChangedElsewhere});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select Concat_WS('|', ID_COB_CB, SLD) From COB_CB Order By 1")), stored);
}

QTEST_MAIN(TestBatchesOnListedRows)
#include "tst_batches_on_listed_rows.moc"
