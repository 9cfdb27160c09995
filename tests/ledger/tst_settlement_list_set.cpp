// "Baixar Lote" over a list longer than a page while another station works
// on it: the run settles the set the search counted, each open document once,
// and nothing the other station deleted or inserted meanwhile; a document the
// other station settled meanwhile is paid once in all. The totals beside the
// list, and those printed, follow the rows it shows; the run ends telling
// what it did.
#include "common/db.h"
#include "common/report/report_document.h"
#include "common/sql.h"
#include "company_billing/company_billing_form.h"
#include "finance/posting_form.h"
#include "finance/posting_totals_panel.h"
#include "ledger/engine/list_totals.h"
#include "ledger/settlement_page.h"
#include "settlement_page_fixture.h"

#include <QStatusBar>

using namespace SettlementPageFixture;

namespace {

constexpr int kDocuments = 1200; // three pages of 500

QString Key(int i)
{
    return QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
}

// Settlement rows of each record, by record.
QHash<QString, int> SettlementsByRecord(Book b)
{
    QHash<QString, int> counts;
    for (const QString &row : TestDatabase::Rows(QStringLiteral("Select Concat(ID_%1, '|', Count(*)) From %2 Group By "
                                                                "ID_%1")
                                                     .arg(RecordTable(b), SettlementTable(b))))
        counts.insert(row.section(QLatin1Char('|'), 0, 0), row.section(QLatin1Char('|'), 1).toInt());
    return counts;
}

// A fresh book of `documents` records open for 10,00 each, its form listing
// the open ones.
Opened OpenListOfOpen(Book book, int documents = kDocuments)
{
    Seed(book);
    for (int i = 1; i <= documents; ++i)
        Insert(book, Key(i), QStringLiteral("10"), QStringLiteral("10"));
    Opened o = OpenBook(book);
    if (o.filter()->currentIndex() != 0)
        Relist(o, 0);
    return o;
}

// The sums of the rows the list shows now, a gone row adding nothing, by
// the form's rule: "value|balance|settled" of documents,
// "toPay|toReceive|payments|receipts" of postings.
QString RowSums(const Opened &o)
{
    const MaintenanceListModel *m = o->ListModel();
    const auto v = [m](const char *field, int row) { return m->Value(QString::fromLatin1(field), row); };
    if (IsPosting(o.book)) {
        PostingTotals t;
        for (int r = 1; r <= m->DataRows(); ++r)
            if (!m->IsGone(r))
                t.add(v("TIP", r).toString(), ListedAmount(v("SLD", r)), ListedAmount(v("VLR_BX", r)));
        return QStringList{t.toPay.toSql(), t.toReceive.toSql(), t.payments.toSql(), t.receipts.toSql()}.join(
            QLatin1Char('|'));
    }
    ListTotals t;
    for (int r = 1; r <= m->DataRows(); ++r)
        if (!m->IsGone(r))
            t.add(v("VLR", r), v("SLD", r), v("VLR_BX", r));
    return QStringList{t.values.toSql(), t.balances.toSql(), t.settled.toSql()}.join(QLatin1Char('|'));
}

// The sums RowSums gives of the rows of `keys` as the server stores them now
// (a row deleted adds nothing).
QString StoredSums(Book book, const QStringList &keys)
{
    QStringList quoted;
    for (const QString &k : keys)
        quoted << SqlQuote(k);
    const QString in = QStringLiteral(" In (") + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
    if (IsPosting(book)) {
        PostingTotals t;
        for (const QString &row :
             TestDatabase::Rows(QStringLiteral("Select Concat_WS('|', TIP, SLD, VLR_BX) From LAN Where ID_LAN") + in))
            t.add(row.section(u'|', 0, 0), Amount::fromSql(row.section(u'|', 1, 1)),
                  Amount::fromSql(row.section(u'|', 2, 2)));
        return QStringList{t.toPay.toSql(), t.toReceive.toSql(), t.payments.toSql(), t.receipts.toSql()}.join(
            QLatin1Char('|'));
    }
    ListTotals t;
    for (const QString &row : TestDatabase::Rows(
             QStringLiteral("Select Concat_WS('|', VLR, SLD, VLR_BX) From COB_CB Where ID_COB_CB") + in))
        t.add(row.section(u'|', 0, 0), row.section(u'|', 1, 1), row.section(u'|', 2, 2));
    return QStringList{t.values.toSql(), t.balances.toSql(), t.settled.toSql()}.join(QLatin1Char('|'));
}

// Rows of the list whose balance is not the stored one, or that show a
// deleted record as still there, or a stored one as gone.
QStringList RowsNotAsStored(const Opened &o)
{
    const QString table = RecordTable(o.book);
    QHash<QString, QString> stored;
    for (const QString &row : TestDatabase::Rows(QStringLiteral("Select Concat(ID_%1, '|', SLD) From %1").arg(table)))
        stored.insert(row.section(u'|', 0, 0), Amount::fromSql(row.section(u'|', 1)).toSql());
    const MaintenanceListModel *m = o->ListModel();
    const QStringList keys = m->SetKeys();
    QStringList wrong;
    for (int r = 1; r <= m->DataRows(); ++r) {
        const QString key = keys.value(r - 1);
        const bool gone = m->IsGone(r);
        const QString shown = gone ? QString() : ListedAmount(m->Value(QStringLiteral("SLD"), r)).toSql();
        if (gone != !stored.contains(key) || (!gone && shown != stored.value(key)))
            wrong << key + QLatin1Char(':') + (gone ? QStringLiteral("gone") : shown);
    }
    return wrong;
}

// The figure the panel shows first (what is to be paid or received).
QString FirstPanelFigure(const Opened &o)
{
    if (IsPosting(o.book))
        return o.lan->findChild<PostingTotalsPanel *>(QStringLiteral("P_SALDOS"))->LabelPAG->text();
    return o.doc->LabelREC->text();
}

// The form's totals as RowSums gives them, after checking that its panel
// shows them.
QString PanelSums(const Opened &o)
{
    if (IsPosting(o.book)) {
        const PostingTotals &t = o.lan->Totals();
        const auto *panel = o.lan->findChild<PostingTotalsPanel *>(QStringLiteral("P_SALDOS"));
        if (!panel)
            return QStringLiteral("no panel");
        const QList<QPair<QLabel *, Amount>> shown = {{panel->LabelPAG, t.toPay},
                                                      {panel->LabelREC, t.toReceive},
                                                      {panel->LabelPAG_L, t.payments},
                                                      {panel->LabelREC_L, t.receipts}};
        for (const auto &[label, amount] : shown)
            if (label->text() != FormatMoney(0, amount.toText()))
                return QStringLiteral("panel not showing the totals");
        return QStringList{t.toPay.toSql(), t.toReceive.toSql(), t.payments.toSql(), t.receipts.toSql()}.join(
            QLatin1Char('|'));
    }
    const BillingDocumentForm *f = o.doc;
    if (f->LabelREC->text() != f->ListBalances().toGroupedText()
        || f->LabelREC_L->text() != f->ListSettled().toGroupedText())
        return QStringLiteral("panel not showing the totals");
    return QStringList{f->ListValues().toSql(), f->ListBalances().toSql(), f->ListSettled().toSql()}.join(
        QLatin1Char('|'));
}

// The texts of the printed list's last page, where its totals are.
QStringList LastPageTexts(const ReportDocument &doc)
{
    QStringList texts;
    for (const PageText &t : doc.textsOnPage(doc.pageCount()))
        texts << t.text;
    return texts;
}

// The printed totals the form's own are: a document list's value and
// balance sums under their columns, a posting list's six figures.
QStringList PrintedFigures(const Opened &o)
{
    if (IsPosting(o.book)) {
        const PostingTotals &t = o.lan->Totals();
        return {t.toPay.toGroupedText(), t.toReceive.toGroupedText(), t.open().toGroupedText(),
                t.payments.toGroupedText(), t.receipts.toGroupedText(), t.settled().toGroupedText()};
    }
    return {o.doc->ListValues().toGroupedText(), o.doc->ListBalances().toGroupedText()};
}

// "Baixa" undone on record `key`'s one settlement, the question answered yes.
void UndoSettlementOf(Opened &o, ScriptedMessages &msgs, const QString &key)
{
    QVERIFY(SelectKey(o.get(), key));
    SelectSettlement(o, TestDatabase::Scalar(QStringLiteral("Select ID_%1 From %1 Where ID_%2 = ")
                                                 .arg(SettlementTable(o.book), RecordTable(o.book))
                                             + SqlQuote(key)));
    msgs.answer(true);
    o.page->B_BAIXA_DESClick();
}

// The other station settles `settle` in full and deletes `remove`, both of `book`.
void OtherStationChanges(Book book, const QStringList &settle, const QStringList &remove)
{
    for (const QString &k : settle)
        OtherStationSettles(book, k, "10,00");
    OtherStation other;
    for (const QString &k : remove)
        RunSql(QStringLiteral("Delete From %1 Where ID_%1 = ").arg(RecordTable(book)) + SqlQuote(k), other.db());
}

} // namespace

class TestSettlementListSet : public QObject {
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
        for (Book b : {Book::CompanySlip, Book::Debit})
            TestDatabase::Exec(QStringLiteral("Drop Trigger If Exists %1_FAILS").arg(SettlementTable(b)));
        EndCase();
    }
    void wholeListSettlesTheCountedSet_data() { BookRows({Book::CompanySlip, Book::Debit}); }
    void wholeListSettlesTheCountedSet();
    void settledElsewhereIsPaidOnce_data();
    void settledElsewhereIsPaidOnce();
    void totalsFollowTheRows_data() { BookRows({Book::CompanySlip, Book::Debit}); }
    void totalsFollowTheRows();
    void wholeListSummary_data();
    void wholeListSummary();
    void ownSavesShowWhatIsStored_data();
    void ownSavesShowWhatIsStored();

private:
    std::unique_ptr<ScriptedMessages> m_msgs;
};

void TestSettlementListSet::wholeListSettlesTheCountedSet()
{
    QFETCH(Book, book);
    Opened o = OpenListOfOpen(book);
    QVERIFY(o->ListModel()->Paged());
    QCOMPARE(o->RowCount() - 1, kDocuments);
    const QStringList set = o->ListModel()->SetKeys();
    QCOMPARE(set.size(), kDocuments);
    QVERIFY(SelectKey(o.get(), Key(1)));
    o.page->B_BAIXARClick();
    QVERIFY(o.entry()->CB_LOTE->isEnabled());
    o.entry()->CB_LOTE->click();

    // Meanwhile the other station deletes documents of the second and third
    // pages, changes one and inserts new open ones that sort among them.
    QStringList deleted;
    {
        OtherStation other;
        for (int i = 600; i < 620; ++i)
            deleted << set.at(i);
        for (int i = 1150; i < 1160; ++i)
            deleted << set.at(i);
        QStringList quoted;
        for (const QString &k : deleted)
            quoted << SqlQuote(k);
        const QString table = RecordTable(book);
        RunSql(QStringLiteral("Delete From %1 Where ID_%1 In (").arg(table) + quoted.join(QLatin1Char(','))
                   + QStringLiteral(")"),
               other.db());
    }
    // Changed meanwhile: the run leaves it as stored, unpaid.
    TestDatabase::Exec(QStringLiteral("Update %1 Set VLR = 12, SLD = 12 Where ID_%1 = ").arg(RecordTable(book))
                       + SqlQuote(set.at(900)));
    for (int i = 0; i < 25; ++i)
        Insert(book, QStringLiteral("5%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("10"),
               QStringLiteral("10"));

    TypeHolder(o);
    o.entry()->ComputeNet();
    o.page->B_GRAVAR_BXClick();

    // Every document of the set still stored as listed settled exactly once;
    // none deleted, changed or inserted meanwhile.
    const QHash<QString, int> settlements = SettlementsByRecord(book);
    for (const QString &k : set) {
        if (deleted.contains(k) || k == set.at(900))
            QCOMPARE(settlements.value(k), 0);
        else
            QCOMPARE(settlements.value(k), 1);
    }
    QCOMPARE(settlements.size(), kDocuments - int(deleted.size()) - 1);
    QCOMPARE(SettledBySettlements(book, set.at(900)), QStringLiteral("0.00"));
    QCOMPARE(Amounts(book, set.at(900)).section(QLatin1Char('|'), -2, -2), QStringLiteral("12.00"));
    for (int i = 0; i < 25; ++i) {
        const QString inserted = QStringLiteral("5%1").arg(i, 5, 10, QLatin1Char('0'));
        QCOMPARE(settlements.value(inserted), 0);
        QCOMPARE(Amounts(book, inserted).section(QLatin1Char('|'), -2, -2), QStringLiteral("10.00"));
    }
}

void TestSettlementListSet::settledElsewhereIsPaidOnce_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<QList<int>>("whole"); // places in the set settled in full elsewhere
    QTest::addColumn<int>("part");         // the place settled in part elsewhere, or -1
    // On the first page (already shown), the second and the third.
    const QList<int> whole{0, 700, 1150};
    QTest::newRow("company slip, settled in full") << Book::CompanySlip << whole << -1;
    QTest::newRow("company slip, settled in part") << Book::CompanySlip << QList<int>{} << 650;
    QTest::newRow("guide, settled in part") << Book::Guide << QList<int>{} << 650;
    QTest::newRow("debit, settled in full") << Book::Debit << whole << -1;
    QTest::newRow("debit, settled in part") << Book::Debit << QList<int>{} << 650;
}

// Between the search and "Gravar Baixa" the other station settles documents
// of the set, in full or in part (4,00 with a fine of 1,00 out of 10,00). The
// run pays none of them again: nothing more on one settled in full (no row,
// no log row, not counted, no message of its own), and one settled in part
// is no longer the row the list showed, so it is left as the other station
// left it and counted apart. The last document of the set fails at the
// server, so the run stops there and tells its count.
void TestSettlementListSet::settledElsewhereIsPaidOnce()
{
    QFETCH(Book, book);
    QFETCH(QList<int>, whole);
    QFETCH(int, part);
    Opened o = OpenListOfOpen(book);
    QVERIFY(o->ListModel()->Paged());
    const QStringList set = o->ListModel()->SetKeys();
    QCOMPARE(set.size(), kDocuments);
    StartWholeList(o, set.first());

    for (int i : whole)
        OtherStationSettles(book, set.at(i), "10,00");
    if (part >= 0)
        OtherStationSettles(book, set.at(part), "4,00", "1,00");
    const QString last = set.last();
    TestDatabase::Exec(QStringLiteral("Create Trigger %1_FAILS Before Insert On %1 For Each Row Begin If NEW.ID_%2 = "
                                      "%3 Then Signal Sqlstate '45000' Set MESSAGE_TEXT = 'disco cheio'; End If; End")
                           .arg(SettlementTable(book), RecordTable(book), SqlQuote(last)));
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    m_msgs->clear();
    TypeAndSave(o);

    // Counted: every document the run paid; the run's summary tells the same
    // after the server's message.
    const int counted = kDocuments - 1 - int(whole.size()) - (part >= 0 ? 1 : 0);
    const QStringList before = TextsBeforeListSummary(*m_msgs);
    QCOMPARE(before.size(), 1);
    // The guides' summary speaks of guides, its words agreeing with them.
    const QString noun = ListNoun(book);
    const auto agreeing = [book](const char *stem) { return Agreeing(book, stem); };
    const QString countText =
        QString::number(counted) + QLatin1Char(' ') + noun + QLatin1Char(' ') + agreeing("baixad") + QLatin1Char('.');
    QVERIFY2(before.first().contains(QStringLiteral("disco cheio")), qPrintable(before.first()));
    QVERIFY2(before.first().endsWith(QStringLiteral("\n\n") + countText), qPrintable(before.first()));
    QVERIFY2(m_msgs->lastText().contains(
                 QStringLiteral("\n%1 %2 já %3, não %4.").arg(whole.size()).arg(noun, agreeing("baixad"), agreeing("alterad"))),
             qPrintable(m_msgs->lastText()));
    QVERIFY2(m_msgs->lastText().contains(QStringLiteral("\n1 %1 %2.").arg(noun, agreeing("recusad"))),
             qPrintable(m_msgs->lastText()));
    QCOMPARE(m_msgs->lastText().contains(QStringLiteral("\n1 %1 %2 após a pesquisa, não %3.")
                                             .arg(noun, agreeing("alterad"), agreeing("baixad"))),
             part >= 0);

    const QHash<QString, int> settlements = SettlementsByRecord(book);
    QStringList expectedLog;
    for (const QString &k : set) {
        const int place = int(set.indexOf(k));
        const bool elsewhere = whole.contains(place);
        const bool inPart = place == part;
        // What the record holds in all: its value, or what was paid
        // elsewhere on the one settled in part.
        const QString paid = k == last ? QStringLiteral("0.00") : inPart ? QStringLiteral("5.00") : QStringLiteral("10.00");
        QCOMPARE(settlements.value(k), k == last ? 0 : 1);
        QCOMPARE(SettledBySettlements(book, k), paid);
        const QStringList amounts = Amounts(book, k).split(QLatin1Char('|'));
        QCOMPARE(amounts.value(amounts.size() - 2), k == last ? QStringLiteral("10.00")
                                                     : inPart   ? QStringLiteral("6.00")
                                                                : QStringLiteral("0.00"));
        QCOMPARE(amounts.last(), paid);
        if (elsewhere || inPart || k == last || book != Book::Debit)
            continue;
        expectedLog << QStringLiteral("FLAN_D|%1|0|FLAN - Inserir Dados - Baixa").arg(k)
                    << QStringLiteral("FLAN_D|%1|1|FLAN - Alterar Dados - Itens").arg(k);
    }
    if (part >= 0) {
        // Only the other station's settlement.
        const QString theirs = TestDatabase::Scalar(QStringLiteral("Select Concat_WS('|', VLR_B, VLR_BM, VLR_S) From %1 "
                                                                   "Where ID_%2 = %3 Order By ID_%1 Desc Limit 1")
                                                        .arg(SettlementTable(book), RecordTable(book),
                                                             SqlQuote(set.at(part))));
        QCOMPARE(theirs, QStringLiteral("4.00|1.00|5.00"));
    }
    QStringList log = LogRows();
    log.sort();
    expectedLog.sort();
    QCOMPARE(log.size(), expectedLog.size());
    QCOMPARE(log, expectedLog);

    // The list stays the set searched, its rows as now stored: the first
    // page, read before the run, does not go on showing the old balances.
    QCOMPARE(o->RowCount() - 1, kDocuments);
    for (int row : {1, 2, 3, kDocuments}) {
        const QString balance = o->ListModel()->Value(QStringLiteral("SLD"), row).toString();
        QCOMPARE(Amount::fromSql(balance).toSql(), row == kDocuments ? QStringLiteral("10.00") : QStringLiteral("0.00"));
    }
}

// A clerk works on a long open list while another station settles, deletes
// and inserts records of it. After each save made from the list (the first
// settlement of a record, which keeps the list as searched; an undo, which
// searches again; "Baixar Lote", which keeps it) the totals beside the list
// are those of the rows it shows, and "Imprimir" prints the same totals.
void TestSettlementListSet::totalsFollowTheRows()
{
    QFETCH(Book, book);
    const bool posting = IsPosting(book);
    // The expected sums in the RowSums order, from value, balance and settled.
    const auto sums = [posting](const char *value, const char *balance, const char *settled) {
        const QString v = QString::fromLatin1(value), b = QString::fromLatin1(balance), s = QString::fromLatin1(settled);
        return posting ? QStringLiteral("%1|0.00|%2|0.00").arg(b, s) : QStringLiteral("%1|%2|%3").arg(v, b, s);
    };
    Opened o = OpenListOfOpen(book);
    QVERIFY(o->ListModel()->Paged());
    QStringList set = o->ListModel()->SetKeys();
    QCOMPARE(PanelSums(o), sums("12000.00", "12000.00", "0.00"));

    OtherStationChanges(book, {set.at(700)}, {set.at(900)});
    Insert(book, QStringLiteral("500000"), QStringLiteral("10"), QStringLiteral("10"));
    Settle(o, set.first());
    QCOMPARE(m_msgs->texts(), QStringList{});
    // The set as searched, its rows and totals as stored: the two settled
    // and the one gone out of the open balance, the one inserted not in.
    QCOMPARE(o->RowCount() - 1, kDocuments);
    QVERIFY(o->ListModel()->IsGone(901));
    QCOMPARE(o->ListModel()->AggregatedRows(), qint64(kDocuments - 1));
    QCOMPARE(RowSums(o), sums("11990.00", "11970.00", "20.00"));
    QCOMPARE(PanelSums(o), RowSums(o));

    // The undo searches again: the list is what is open now.
    UndoSettlementOf(o, *m_msgs, set.first());
    QCOMPARE(o->RowCount() - 1, kDocuments - 1);
    QCOMPARE(RowSums(o), sums("11990.00", "11990.00", "0.00"));
    QCOMPARE(PanelSums(o), RowSums(o));

    // "Baixar Lote" on the list made stale again.
    set = o->ListModel()->SetKeys();
    OtherStationChanges(book, {set.at(10)}, {set.at(20)});
    StartWholeList(o, set.at(1));
    m_msgs->clear();
    TypeAndSave(o);
    QCOMPARE(m_msgs->shown().size(), 1);
    QCOMPARE(m_msgs->shown().last().icon, MessageIcon::Information);
    QCOMPARE(o->RowCount() - 1, kDocuments - 1);
    QCOMPARE(o->ListModel()->AggregatedRows(), qint64(kDocuments - 2));
    QCOMPARE(RowSums(o), sums("11980.00", "0.00", "11980.00"));
    QCOMPARE(PanelSums(o), RowSums(o));

    // Printed after another station's change: the print, the panel and the
    // rows tell one reading.
    OtherStationChanges(book, {}, {set.at(30)});
    const ReportDocument printed = Print(o.get());
    QVERIFY(printed.pageCount() > 1);
    QCOMPARE(RowSums(o), sums("11970.00", "0.00", "11970.00"));
    QCOMPARE(PanelSums(o), RowSums(o));
    const QStringList texts = LastPageTexts(printed);
    for (const QString &figure : PrintedFigures(o))
        QVERIFY2(texts.contains(figure), qPrintable(figure + QStringLiteral(" not in ") + texts.join(u'|')));
    QVERIFY(texts.contains(QStringLiteral("11.970,00")));
}

void TestSettlementListSet::wholeListSummary_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<QStringList>("values");   // of 000001, 000002...
    QTest::addColumn<QStringList>("settled");  // settled in full by another station after the search
    QTest::addColumn<QStringList>("deleted");  // deleted by it
    QTest::addColumn<QString>("failing");      // the server refuses this record's settlement
    QTest::addColumn<QString>("summary");
    QTest::addColumn<bool>("refused");         // warning icon, not information
    const QStringList three{"100", "80", "20"};
    const auto text = [](const char *lines) { return kListSummaryOpening + QString::fromUtf8(lines); };
    QTest::newRow("member slip, fresh")
        << Book::MemberSlip << three << QStringList{} << QStringList{} << QString()
        << text("3 Boleto(s) baixado(s), no valor de R$ 200,00.\n0 Boleto(s) já baixado(s), não alterado(s).\n"
                "0 Boleto(s) recusado(s).")
        << false;
    QTest::newRow("company slip, all settled elsewhere")
        << Book::CompanySlip << three << QStringList{"000001", "000002", "000003"} << QStringList{} << QString()
        << text("0 Boleto(s) baixado(s), no valor de R$ 0,00.\n3 Boleto(s) já baixado(s), não alterado(s).\n"
                "0 Boleto(s) recusado(s).")
        << false;
    QTest::newRow("guide, one settled and one deleted elsewhere")
        << Book::Guide << three << QStringList{"000003"} << QStringList{"000001"} << QString()
        << text("1 Guia(s) baixada(s), no valor de R$ 80,00.\n1 Guia(s) já baixada(s), não alterada(s).\n"
                "0 Guia(s) recusada(s).\n1 Guia(s) excluída(s) após a pesquisa, não baixada(s).")
        << false;
    QTest::newRow("debit, fresh") << Book::Debit << QStringList{"1500.25", "20"} << QStringList{} << QStringList{}
                                  << QString()
                                  << text("2 Lançamento(s) baixado(s), no valor de R$ 1.520,25.\n0 Lançamento(s) já "
                                          "baixado(s), não alterado(s).\n0 Lançamento(s) recusado(s).")
                                  << false;
    QTest::newRow("credit, all settled elsewhere")
        << Book::Credit << three << QStringList{"000001", "000002", "000003"} << QStringList{} << QString()
        << text("0 Lançamento(s) baixado(s), no valor de R$ 0,00.\n3 Lançamento(s) já baixado(s), não "
                "alterado(s).\n0 Lançamento(s) recusado(s).")
        << false;
    QTest::newRow("guide, stale, stopped by the server")
        << Book::Guide << QStringList{"100", "80", "20", "10"} << QStringList{"000001"} << QStringList{}
        << QStringLiteral("000003")
        << kListSummaryStoppedOpening
               + QStringLiteral("1 Guia(s) baixada(s), no valor de R$ 80,00.\n1 Guia(s) já baixada(s), não "
                                "alterada(s).\n1 Guia(s) recusada(s).\n1 Guia(s) não processada(s): a baixa em "
                                "lote foi interrompida.")
        << true;
    QTest::newRow("company slip, stale, stopped by the server")
        << Book::CompanySlip << QStringList{"100", "80", "20", "10"} << QStringList{"000001"} << QStringList{}
        << QStringLiteral("000003")
        << kListSummaryStoppedOpening
               + QStringLiteral("1 Boleto(s) baixado(s), no valor de R$ 80,00.\n1 Boleto(s) já baixado(s), não "
                                "alterado(s).\n1 Boleto(s) recusado(s).\n1 Boleto(s) não processado(s): a baixa em "
                                "lote foi interrompida.")
        << true;
}

// "Baixar Lote" ends with one summary of what it did, on a list as searched
// and on one another station changed meanwhile; the messages of the rows
// refused come before it, as they did.
void TestSettlementListSet::wholeListSummary()
{
    QFETCH(Book, book);
    QFETCH(QStringList, values);
    QFETCH(QStringList, settled);
    QFETCH(QStringList, deleted);
    QFETCH(QString, failing);
    QFETCH(QString, summary);
    QFETCH(bool, refused);
    Opened o = OpenWithRecords(book, values);
    StartWholeList(o, QStringLiteral("000002"));
    for (const QString &k : settled)
        OtherStationSettles(book, k, qPrintable(Amount::fromSql(values.at(k.toInt() - 1)).toText()));
    OtherStationChanges(book, {}, deleted);
    if (!failing.isEmpty())
        TestDatabase::Exec(QStringLiteral("Create Trigger %1_FAILS Before Insert On %1 For Each Row Begin If NEW.ID_%2 "
                                          "= %3 Then Signal Sqlstate '45000' Set MESSAGE_TEXT = 'disco cheio'; End If; "
                                          "End")
                               .arg(SettlementTable(book), RecordTable(book), SqlQuote(failing)));
    m_msgs->clear();
    TypeAndSave(o);
    QVERIFY(!m_msgs->shown().isEmpty());
    QCOMPARE(m_msgs->lastText(), summary);
    QCOMPARE(m_msgs->shown().last().icon, refused ? MessageIcon::Warning : MessageIcon::Information);
    QCOMPARE(m_msgs->shown().size(), refused ? 2 : 1);
}

void TestSettlementListSet::ownSavesShowWhatIsStored_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<int>("documents");
    QTest::addColumn<int>("sumsOffPathFrom"); // 0: the model's own
    QTest::newRow("company slip, read whole") << Book::CompanySlip << 40 << 0;
    QTest::newRow("debit, read whole") << Book::Debit << 40 << 0;
    QTest::newRow("credit, read whole") << Book::Credit << 40 << 0;
    QTest::newRow("company slip, long, sums off the path") << Book::CompanySlip << 1200 << 600;
    QTest::newRow("debit, long, sums off the path") << Book::Debit << 1200 << 600;
}

// A clerk's own saves made from a list, short (read whole) or long (its sums
// read again by a pass of their own), while another station settles and
// deletes records of it: after a settlement, an undo and "Baixar Lote" the
// rows, the panel and the print show what is stored for the set; the set
// stays the search's.
void TestSettlementListSet::ownSavesShowWhatIsStored()
{
    QFETCH(Book, book);
    QFETCH(int, documents);
    QFETCH(int, sumsOffPathFrom);
    const bool offPath = sumsOffPathFrom > 0;
    Opened o = OpenListOfOpen(book, documents);
    MaintenanceListModel *model = o->ListModel();
    if (offPath)
        model->SetSumsOffPathFrom(sumsOffPathFrom);
    QCOMPARE(model->Paged(), documents > MaintenanceListModel::kPageRows);
    QStringList set = model->SetKeys();
    QCOMPARE(set.size(), documents);
    // Where the other station works: below the rows the grid shows.
    const int far = documents / 2;
    const auto followsTheStore = [&](const char *step) {
        QVERIFY2(!model->SumsPending(), step);
        QCOMPARE(RowsNotAsStored(o), QStringList{});
        QCOMPARE(RowSums(o), StoredSums(book, set));
        QCOMPARE(PanelSums(o), StoredSums(book, set));
    };

    // A settlement: the list stays as searched, its rows and totals as stored.
    OtherStationChanges(book, {set.at(far)}, {set.at(far + 5)});
    Settle(o, set.first());
    QCOMPARE(m_msgs->texts(), QStringList{});
    QCOMPARE(o->RowCount() - 1, documents);
    QCOMPARE(model->SumsPending(), offPath);
    if (offPath) {
        // The clerk has the form while the sums are read: the panel says so,
        // then shows them once the pass ends.
        QCOMPARE(FirstPanelFigure(o), kListTotalsPendingFigure);
        QTRY_VERIFY(!model->SumsPending());
    }
    followsTheStore("settled");
    QVERIFY(model->IsGone(far + 6));

    // The undo searches again: the set is what is open now.
    UndoSettlementOf(o, *m_msgs, set.first());
    set = model->SetKeys();
    QCOMPARE(set.size(), documents - 2);
    followsTheStore("undone");

    // "Baixar Lote" on the list made stale again.
    OtherStationChanges(book, {set.at(far + 10)}, {set.at(far + 11)});
    StartWholeList(o, set.at(1));
    m_msgs->clear();
    TypeAndSave(o);
    QCOMPARE(m_msgs->shown().size(), 1);
    QCOMPARE(m_msgs->shown().last().icon, MessageIcon::Information);
    QCOMPARE(o->RowCount() - 1, documents - 2);
    if (!offPath) {
        followsTheStore("settled as a whole list");
        QCOMPARE(model->AggregatedRows(), qint64(documents - 3));
    } else {
        QVERIFY(model->SumsPending());
        QCOMPARE(FirstPanelFigure(o), kListTotalsPendingFigure);
        QCOMPARE(o->Status->currentMessage(), kListTotalsPendingText);
    }

    // Printed after another station's change (on a long list while the pass
    // of its sums still runs: the print reads them itself): the print, the
    // panel and the rows tell one reading.
    OtherStationChanges(book, {}, {set.at(far + 12)});
    const ReportDocument printed = Print(o.get());
    QVERIFY(printed.pageCount() >= 1);
    followsTheStore("printed");
    QVERIFY(o->Status->currentMessage() != kListTotalsPendingText);
    QCOMPARE(model->AggregatedRows(), qint64(documents - 4));
    const QStringList texts = LastPageTexts(printed);
    for (const QString &figure : PrintedFigures(o))
        QVERIFY2(texts.contains(figure), qPrintable(figure + QStringLiteral(" not in ") + texts.join(u'|')));
}

QTEST_MAIN(TestSettlementListSet)
#include "tst_settlement_list_set.moc"
