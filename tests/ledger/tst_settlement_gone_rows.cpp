// A record listed on a long list that another station deletes: the clerk's
// next settlement, "Baixar Lote" or "Imprimir" goes through, the list shows
// the deleted row as gone (painted, measured, its cells empty), and "Baixar",
// "Alterar" and "Excluir" on it say that another station deleted it, whether
// the row was on a page already shown or on one not yet read. Nothing of it
// reaches the application's last guard.
#include "billing/member_slip_form.h"
#include "common/db.h"
#include "common/report/report_document.h"
#include "common/sql.h"
#include "common/widgets/grid_fit.h"
#include "common/widgets/guarded_application.h"
#include "company_billing/company_billing_form.h"
#include "finance/posting_form.h"
#include "settlement_page_fixture.h"

#include <QAction>
#include <QCoreApplication>

using namespace SettlementPageFixture;

namespace {

constexpr int kDocuments = 1200; // three pages of 500

QString Key(int i)
{
    return QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
}

int FailuresReachingTheGuard()
{
    const auto *guard = dynamic_cast<GuardedApplication *>(QCoreApplication::instance());
    return guard ? guard->FailuresCaught() : -1;
}

// The list as the clerk sees it: what the event loop has waiting (the column
// measuring, paints) run, the columns measured and the rows in view painted.
void Shown(const Opened &o)
{
    QCoreApplication::processEvents();
    FitColumnsNow(o->G_LISTA);
    o->G_LISTA->viewport()->grab();
    QCoreApplication::processEvents();
}

QString Noun(Book b)
{
    return IsPosting(b) ? QStringLiteral("Lançamento(s)") : QStringLiteral("Boleto(s)");
}

} // namespace

class TestSettlementGoneRows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!TestDatabase::Available())
            QSKIP("no test database server");
        QVERIFY(OpenSuite());
        QVERIFY(FailuresReachingTheGuard() >= 0);
    }
    void init() { m_msgs = std::make_unique<ScriptedMessages>(); }
    void cleanup()
    {
        m_msgs.reset();
        EndCase();
    }
    void goneRowAfterASave_data();
    void goneRowAfterASave();
    void baixarOnARecordDeletedSinceItWasShown_data()
    {
        BookRows({Book::MemberSlip, Book::CompanySlip, Book::Guide, Book::Debit});
    }
    void baixarOnARecordDeletedSinceItWasShown();

private:
    std::unique_ptr<ScriptedMessages> m_msgs;
};

void TestSettlementGoneRows::goneRowAfterASave_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("place"); // in the listed set of the record deleted
    static const char *books[] = {"member slip", "company slip", "guide", "credit", "debit"};
    for (Book b : {Book::MemberSlip, Book::CompanySlip, Book::Guide, Book::Debit})
        for (const char *action : {"settlement", "whole list", "print"})
            for (const auto &[where, place] : {std::pair{"page shown", 2}, std::pair{"page not yet read", 1100}})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3").arg(QString::fromLatin1(books[int(b)]),
                                                                         QString::fromLatin1(action),
                                                                         QString::fromLatin1(where))))
                    << b << QString::fromLatin1(action) << place;
}

void TestSettlementGoneRows::goneRowAfterASave()
{
    QFETCH(Book, book);
    QFETCH(QString, action);
    QFETCH(int, place);
    Seed(book);
    for (int i = 1; i <= kDocuments; ++i)
        Insert(book, Key(i), QStringLiteral("10"), QStringLiteral("10"));
    Opened o = OpenBook(book);
    if (o.filter()->currentIndex() != 0)
        Relist(o, 0);
    QVERIFY(o->ListModel()->Paged());
    const QStringList set = o->ListModel()->SetKeys();
    QCOMPARE(set.size(), kDocuments);
    Shown(o);
    const int guardBefore = FailuresReachingTheGuard();

    const QString gone = set.at(place);
    const int goneRow = place + 1;
    {
        OtherStation other;
        RunSql(QStringLiteral("Delete From %1 Where ID_%1 = ").arg(RecordTable(book)) + SqlQuote(gone), other.db());
    }

    m_msgs->clear();
    QStringList told;
    if (action == QLatin1String("settlement")) {
        Settle(o, set.first());
        QCOMPARE(SettledBySettlements(book, set.first()), QStringLiteral("10.00"));
        QCOMPARE(SettlementRows(book), 1);
    } else if (action == QLatin1String("whole list")) {
        StartWholeList(o, set.first());
        m_msgs->clear();
        TypeAndSave(o);
        told << kListSummaryOpening
                    + QStringLiteral("%1 %2 baixado(s), no valor de R$ 11.990,00.\n0 %2 já baixado(s), não "
                                     "alterado(s).\n0 %2 recusado(s).\n1 %2 excluído(s) após a pesquisa, não "
                                     "baixado(s).")
                          .arg(kDocuments - 1)
                          .arg(Noun(book));
        QCOMPARE(SettlementRows(book), kDocuments - 1);
    } else {
        const ReportDocument printed = Print(o.get());
        QVERIFY(printed.pageCount() > 1);
    }
    QCOMPARE(m_msgs->texts(), told);

    // The member slips' form searches its open slips again after a save:
    // the deleted slip is no longer listed (nor those settled). The others
    // keep the list as searched.
    Shown(o);
    if (book == Book::MemberSlip && action != QLatin1String("print")) {
        QVERIFY(!o->ListModel()->SetKeys().contains(gone));
        QCOMPARE(FailuresReachingTheGuard(), guardBefore);
        return;
    }

    // The gone row painted and measured where the grid shows it: its key
    // alone, greyed, on the page shown or on the one read now.
    o->SetRow(goneRow);
    Shown(o);
    QVERIFY(o->ListModel()->IsGone(goneRow));
    QVERIFY(!o->ListModel()->HasValues(goneRow));
    QCOMPARE(o->Cell(0, goneRow), gone);
    for (int c = 1; c < o->ListModel()->columnCount(); ++c)
        QCOMPARE(o->Cell(c, goneRow), QString());
    const QModelIndex cell = o->ListModel()->index(goneRow - 1, 1);
    QCOMPARE(cell.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    QCOMPARE(m_msgs->texts(), told);

    // What acts on it says why it does not.
    m_msgs->clear();
    o.page->B_BAIXARClick();
    Click(o.get(), QStringLiteral("B_ALTERAR"));
    Click(o.get(), QStringLiteral("B_EXCLUIR"));
    int commands = 3;
    if (o.doc) {
        // The list's menu: an alteration or a deletion authorised by another user.
        o.doc->AutorizarAlterao1->trigger();
        o.doc->AutorizarExcluso1->trigger();
        commands += 2;
    }
    QCOMPARE(m_msgs->texts(), QStringList(commands, kDeletedByAnotherStation));
    QVERIFY(!o->InEditMode());

    // The rows still stored are worked on as before.
    if (action != QLatin1String("whole list")) {
        m_msgs->clear();
        Settle(o, set.at(1));
        QCOMPARE(m_msgs->texts(), QStringList{});
        QCOMPARE(SettledBySettlements(book, set.at(1)), QStringLiteral("10.00"));
        Shown(o);
    }
    QCOMPARE(FailuresReachingTheGuard(), guardBefore);
}

// The list not read again since the record was deleted: the page loads
// nothing for it (or the posting it had), and "Baixar" says what happened
// instead of nothing or "Usuário não autorizado!" (the built-in master user).
void TestSettlementGoneRows::baixarOnARecordDeletedSinceItWasShown()
{
    QFETCH(Book, book);
    Opened o = OpenWithRecords(book, {QStringLiteral("100"), QStringLiteral("80"), QStringLiteral("20")});
    for (const bool selectedBefore : {true, false}) {
        const QString key = selectedBefore ? QStringLiteral("000002") : QStringLiteral("000003");
        if (selectedBefore)
            QVERIFY(SelectKey(o.get(), key));
        {
            OtherStation other;
            RunSql(QStringLiteral("Delete From %1 Where ID_%1 = ").arg(RecordTable(book)) + SqlQuote(key), other.db());
        }
        if (!selectedBefore)
            QVERIFY(SelectKey(o.get(), key));
        m_msgs->clear();
        o.page->B_BAIXARClick();
        QCOMPARE(m_msgs->texts(), QStringList{kDeletedByAnotherStation});
        QVERIFY(!o->InEditMode());
        QCOMPARE(SettlementRows(book), 0);
    }
}

QTEST_MAIN(TestSettlementGoneRows)
#include "tst_settlement_gone_rows.moc"
