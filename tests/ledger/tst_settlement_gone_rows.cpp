// A record listed on a long list that another station deletes: the clerk's
// next settlement or "Imprimir" goes through ("Baixar Lote" once the list,
// whose set moved, was read again), the list shows the deleted row as gone
// (painted, measured, its cells empty), and "Baixar",
// "Alterar" and "Excluir" on it say that another station deleted it, whether
// the row was on a page already shown or on one not yet read. On a short
// list the same holds for a record deleted before the command or between the
// command and its write: nothing is stored and nothing logged for it. Nothing
// of it reaches the application's last guard.
#include "billing/member_slip_form.h"
#include "common/db.h"
#include "common/report/report_document.h"
#include "common/sql.h"
#include "common/widgets/grid_fit.h"
#include "company_billing/company_billing_form.h"
#include "finance/posting_form.h"
#include "settlement_page_fixture.h"
#include "support/gui_helpers.h"

#include "app/access_control.h"
#include "app/authorization_prompt.h"
#include "app/password.h"
#include "common/unit_of_work.h"

#include <QAction>
#include <QCoreApplication>

using namespace SettlementPageFixture;

namespace {

constexpr int kDocuments = 1200; // three pages of 500

QString Key(int i)
{
    return QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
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

// Records 000001-000003 of 100,00, open, that an alteration saves without a
// question (a guide's exercise and layout, a posting due on a Monday), the
// book's form opened on them.
Opened OpenThreeRecords(Book book)
{
    Seed(book);
    for (int i = 1; i <= 3; ++i)
        Insert(book, Key(i), QStringLiteral("100"), QStringLiteral("100"));
    if (book == Book::Guide)
        TestDatabase::Exec(QStringLiteral("Update COB_CB Set REF = '2010', ID_TIP_COB = '006'"));
    if (IsPosting(book))
        TestDatabase::Exec(QStringLiteral("Update LAN Set DAT_V = '2024-03-11'"));
    return OpenBook(book);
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
    void commandOnARecordDeletedMeanwhile_data();
    void commandOnARecordDeletedMeanwhile();
    void authorisedCommandOnARecordDeletedAroundItsPrompt_data();
    void authorisedCommandOnARecordDeletedAroundItsPrompt();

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
        // The rows never shown were seen only through the set's count and
        // sums, which the deletion moved: nothing vouches for them any more,
        // wherever the deleted row was. The tick tells the clerk, reads the
        // list again (the row shown gone) and pays nothing.
        StartWholeList(o, set.first());
        QCOMPARE(m_msgs->texts(), QStringList{kListChangedElsewhere});
        QVERIFY(!o.entry()->CB_LOTE->isChecked());
        QCOMPARE(SettlementRows(book), 0);
        QCOMPARE(o->ListModel()->AggregatedRows(), qint64(kDocuments - 1));
        // Ticked again on the list as read again, the run pays the rows still stored.
        m_msgs->clear();
        o.entry()->CB_LOTE->click();
        QVERIFY(o.entry()->CB_LOTE->isChecked());
        QCOMPARE(m_msgs->texts().size(), 1); // the run's notice
        m_msgs->clear();
        TypeAndSave(o);
        // The list read again keeps the search's set, the deleted row in it
        // shown gone: the run passes over it and says so.
        told << kListSummaryOpening
                    + QStringLiteral("%1 %2 %3, no valor de R$ 11.990,00.\n0 %2 já %3, não %4.\n0 %2 %5.\n1 %2 %6 "
                                     "após a pesquisa, não %3.")
                          .arg(kDocuments - 1)
                          .arg(ListNoun(book), Agreeing(book, "baixad"), Agreeing(book, "alterad"),
                               Agreeing(book, "recusad"), Agreeing(book, "excluíd"));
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

void TestSettlementGoneRows::commandOnARecordDeletedMeanwhile_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<QString>("command");
    // "before the command"; "before the page": once the command checked the
    // record, before the edit page reads it; "before the write".
    QTest::addColumn<QString>("deleted");
    static const char *books[] = {"member slip", "company slip", "guide", "credit", "debit"};
    const auto add = [](Book b, const char *command, const char *deleted) {
        QTest::newRow(qPrintable(QStringLiteral("%1, %2, deleted %3")
                                     .arg(QString::fromLatin1(books[int(b)]), QString::fromUtf8(command),
                                          QString::fromLatin1(deleted))))
            << b << QString::fromUtf8(command) << QString::fromLatin1(deleted);
    };
    for (Book b : {Book::MemberSlip, Book::Debit})
        for (const char *command :
             {"Alterar", "double click", "Autorizar Alteração", "Excluir", "Autorizar Exclusão", "Baixar"})
            for (const char *deleted : {"before the command", "before the write"})
                add(b, command, deleted);
    for (Book b : {Book::CompanySlip, Book::Guide})
        add(b, "Baixar", "before the write");
    for (Book b : {Book::MemberSlip, Book::CompanySlip, Book::Guide, Book::Credit, Book::Debit})
        for (const char *command : {"Alterar", "double click", "Autorizar Alteração"})
            add(b, command, "before the page");
}

void TestSettlementGoneRows::commandOnARecordDeletedMeanwhile()
{
    QFETCH(Book, book);
    QFETCH(QString, command);
    QFETCH(QString, deleted);
    Opened o = OpenThreeRecords(book);
    QVERIFY(!o->ListModel()->Paged());
    QVERIFY(SelectKey(o.get(), Key(2)));
    const int guardBefore = FailuresReachingTheGuard();
    QStringList logRows; // as they stood when the record went
    const QString table = RecordTable(book);
    const auto deleteElsewhere = [&] {
        logRows = LogRows();
        OtherStation other;
        RunSql(QStringLiteral("Delete From %1 Where ID_%1 = ").arg(table) + SqlQuote(Key(2)), other.db());
    };
    const bool authorised = command.startsWith(QLatin1String("Autorizar"));
    const auto give = [&] {
        if (command == QLatin1String("Alterar"))
            Click(o.get(), QStringLiteral("B_ALTERAR"));
        else if (command == QLatin1String("double click"))
            o->G_LISTADblClick();
        else if (command == QLatin1String("Excluir"))
            Click(o.get(), QStringLiteral("B_EXCLUIR"));
        else if (command == QLatin1String("Baixar"))
            o.page->B_BAIXARClick();
        else if (command == QStringLiteral("Autorizar Alteração"))
            (o.doc ? o.doc->AutorizarAlterao1 : o.lan->AutorizarAlterao1)->trigger();
        else
            (o.doc ? o.doc->AutorizarExcluso1 : o.lan->AutorizarExcluso1)->trigger();
    };
    const bool deleting = command.contains(QLatin1String("Exclu"));

    m_msgs->clear();
    if (deleted == QLatin1String("before the command")) {
        // Refused before any page, question or prompt.
        deleteElsewhere();
        give();
        QCOMPARE(m_msgs->texts(), QStringList{kDeletedByAnotherStation});
    } else if (deleted == QLatin1String("before the page")) {
        // Every check passed, and the record goes as the form enters its
        // edit state, before the page reads it: that reading finds it gone,
        // and no page is left open on nothing.
        if (authorised)
            AuthoriseNextPrompt();
        bool gone = false;
        OnceSwitchedOff meanwhile([&] {
            deleteElsewhere();
            gone = true;
        });
        o->B_ALTERAR->installEventFilter(&meanwhile);
        give();
        o->B_ALTERAR->removeEventFilter(&meanwhile);
        QVERIFY(gone);
        QCOMPARE(m_msgs->texts(), QStringList{kDeletedByAnotherStation});
        QCOMPARE(o->PC_CAD->currentWidget(), o->TS_LIS);
    } else if (deleting) {
        // Deleted while the question stood on the screen.
        if (authorised)
            AuthoriseNextPrompt();
        m_msgs->answer(true, deleteElsewhere);
        give();
        QCOMPARE(m_msgs->texts().size(), 2);
        QVERIFY2(m_msgs->texts().first().startsWith(QLatin1String("Deseja realmente excluir")),
                 qPrintable(m_msgs->texts().first()));
        QCOMPARE(m_msgs->lastText(), kDeletedByAnotherStation);
    } else if (command == QLatin1String("Baixar")) {
        give();
        QVERIFY(o.page->B_GRAVAR_BX->isEnabled());
        deleteElsewhere();
        TypeAndSave(o, QStringLiteral("40,00"));
        QCOMPARE(m_msgs->texts(), QStringList{kDeletedByAnotherStation});
        QVERIFY(!o.page->B_GRAVAR_BX->isEnabled());
    } else {
        if (authorised)
            AuthoriseNextPrompt();
        give();
        QVERIFY(o->InEditMode());
        QCOMPARE(o->EditCOD->text(), Key(2));
        deleteElsewhere();
        if (IsPosting(book))
            o->SetFieldValue(QStringLiteral("EditHIS"), QStringLiteral("NOVO HISTORICO"));
        else
            o->LineField(QStringLiteral("EditDOC"))->setText(QStringLiteral("NOVO DOC"));
        m_msgs->clear();
        if (book == Book::MemberSlip)
            m_msgs->answer(true); // the second slip of the month
        Click(o.get(), QStringLiteral("B_GRAVAR"));
        // Never the refusal of a record another station changed.
        QCOMPARE(m_msgs->lastText(), kDeletedByAnotherStation);
        QCOMPARE(m_msgs->texts().count(kDeletedByAnotherStation), 1);
        QVERIFY(!m_msgs->texts().contains(kChangedByAnotherStation));
    }
    QVERIFY(!o->InEditMode());
    // Nothing stored on the record, nothing logged for the command's write.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_%1 From %1 Order By ID_%1").arg(table)),
             (QStringList{Key(1), Key(3)}));
    QCOMPARE(SettlementRows(book), 0);
    // What was logged up to the deletion (the prompt's row of who
    // authorised, the row of "Baixar" opening its entry) stands; the write
    // that found no row logged nothing.
    QCOMPARE(LogRows(), logRows);

    // The list shows the record gone and refuses the next command on it.
    m_msgs->clear();
    QVERIFY(SelectKey(o.get(), Key(2)));
    QVERIFY(o->ListModel()->IsGone(o->Row()));
    Click(o.get(), QStringLiteral("B_ALTERAR"));
    QCOMPARE(m_msgs->texts(), QStringList{kDeletedByAnotherStation});
    QVERIFY(!o->InEditMode());
    QCOMPARE(FailuresReachingTheGuard(), guardBefore);
}

void TestSettlementGoneRows::authorisedCommandOnARecordDeletedAroundItsPrompt_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("deleted");
    static const char *books[] = {"member slip", "company slip", "guide", "credit", "debit"};
    for (Book b : {Book::MemberSlip, Book::CompanySlip, Book::Guide, Book::Credit, Book::Debit})
        for (const char *command : {"Autorizar Alteração", "Autorizar Exclusão"})
            for (const char *deleted : {"while the prompt stands", "after the prompt", "never"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2, deleted %3")
                                             .arg(QString::fromLatin1(books[int(b)]), QString::fromUtf8(command),
                                                  QString::fromLatin1(deleted))))
                    << b << QString::fromUtf8(command) << QString::fromLatin1(deleted);
}

// Another station deletes the record while the authoriser types the password
// (or once the page or the question is up): the command tells the deletion
// instead of opening an empty page, and nothing is logged for a record
// gone. The rows of the authorised action are written with its write, in its
// unit of work: never before it, never without it.
void TestSettlementGoneRows::authorisedCommandOnARecordDeletedAroundItsPrompt()
{
    QFETCH(Book, book);
    QFETCH(QString, command);
    QFETCH(QString, deleted);
    Opened o = OpenThreeRecords(book);
    QVERIFY(SelectKey(o.get(), Key(2)));
    const int guardBefore = FailuresReachingTheGuard();
    const QString formKey = o->Description().formKey;
    const QString logKey = o->Description().logKey;
    // The authoriser, with both rights on the form; the clerk is the built-in user.
    TestDatabase::Exec(QStringLiteral("Delete From USR Where ID_USR = '002'"));
    TestDatabase::Exec(QStringLiteral("Insert Into USR (ID_USR, NOM, APE, SEN, SIT) Values ('002', 'CHEFE', 'CHEFE', ")
                       + SqlQuote(EncodePassword(QStringLiteral("CHAVE"))) + QStringLiteral(", 'A')"));
    TestDatabase::Exec(QStringLiteral("Insert Into SEG_USR (ID_USR, ID_SEG_FRM, INS, ALT, EXC, IMP, CON) Values "
                                      "('002', %1, 'N', 'S', 'S', 'N', 'S')")
                           .arg(SqlQuote(formKey)));
    const QString table = RecordTable(book);
    const auto deleteElsewhere = [&] {
        OtherStation other;
        RunSql(QStringLiteral("Delete From %1 Where ID_%1 = ").arg(table) + SqlQuote(Key(2)), other.db());
    };
    // The form's rows: the prompt's own row (who authorised, in its form) stands whatever follows.
    const auto formRows = [] {
        return TestDatabase::Rows(QStringLiteral("Select Concat_WS('|', ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS) From "
                                                 "SEG_HIS Where ID_SEG_FRM <> 'FUSR_AUT' Order By 1"));
    };
    const QStringList before = formRows();
    const bool deleting = command == QStringLiteral("Autorizar Exclusão");
    const bool whilePrompt = deleted == QLatin1String("while the prompt stands");
    const bool after = deleted == QLatin1String("after the prompt");
    WhenModalShown([&](QWidget *modal) {
        auto *prompt = qobject_cast<TFUSR_AUT *>(modal);
        QVERIFY(prompt);
        if (whilePrompt)
            deleteElsewhere();
        QTest::keyClicks(prompt->EditSEN, QStringLiteral("CHAVE"));
        Click(modal, QStringLiteral("B_Entrar"));
    });
    m_msgs->clear();
    if (deleting && !whilePrompt) {
        if (after)
            m_msgs->answer(true, deleteElsewhere); // deleted while the question stands
        else
            m_msgs->answer(true);
    }
    if (deleting)
        (o.doc ? o.doc->AutorizarExcluso1 : o.lan->AutorizarExcluso1)->trigger();
    else
        (o.doc ? o.doc->AutorizarAlterao1 : o.lan->AutorizarAlterao1)->trigger();

    if (whilePrompt) {
        // No page and no question: the record is gone.
        QCOMPARE(m_msgs->texts(), QStringList{kDeletedByAnotherStation});
        QVERIFY(!o->InEditMode());
        QCOMPARE(o->PC_CAD->currentWidget(), o->TS_LIS);
        QVERIFY(o->ListModel()->IsGone(o->Row()));
    } else if (!deleting) {
        // The page is the record's, and nothing is logged until it is saved.
        QVERIFY(o->InEditMode());
        QCOMPARE(o->EditCOD->text(), Key(2));
        QCOMPARE(formRows(), before);
        if (after)
            deleteElsewhere();
        if (IsPosting(book))
            o->SetFieldValue(QStringLiteral("EditHIS"), QStringLiteral("NOVO HISTORICO"));
        else
            o->LineField(QStringLiteral("EditDOC"))->setText(QStringLiteral("NOVO DOC"));
        if (book == Book::MemberSlip)
            m_msgs->answer(true); // the second slip of the month
        Click(o.get(), QStringLiteral("B_GRAVAR"));
        QVERIFY(!o->InEditMode());
        if (after)
            QCOMPARE(m_msgs->lastText(), kDeletedByAnotherStation);
        else
            QVERIFY2(!m_msgs->texts().contains(kDeletedByAnotherStation), qPrintable(m_msgs->texts().join('\n')));
    } else {
        QCOMPARE(m_msgs->texts().size(), after ? 2 : 1);
        QVERIFY2(m_msgs->texts().first().startsWith(QLatin1String("Deseja realmente excluir")),
                 qPrintable(m_msgs->texts().first()));
        if (after)
            QCOMPARE(m_msgs->lastText(), kDeletedByAnotherStation);
    }

    // The record another station deleted, or this one's command wrote on.
    const QStringList stored = TestDatabase::Rows(QStringLiteral("Select ID_%1 From %1 Order By ID_%1").arg(table));
    if (deleted == QLatin1String("never") && !deleting)
        QCOMPARE(stored, (QStringList{Key(1), Key(2), Key(3)}));
    else
        QCOMPARE(stored, (QStringList{Key(1), Key(3)}));
    if (deleted != QLatin1String("never")) {
        QCOMPARE(formRows(), before);
    } else {
        // The action's rows, the authoriser's among them, all of the record.
        const QString operation = deleting ? QStringLiteral("2") : QStringLiteral("1");
        QStringList added = formRows();
        for (const QString &row : before)
            added.removeOne(row);
        QVERIFY2(added.size() >= 2, qPrintable(added.join('\n')));
        for (const QString &row : std::as_const(added))
            QVERIFY2(row.startsWith(logKey + QLatin1Char('|') + Key(2) + QLatin1Char('|') + operation + QLatin1Char('|')),
                     qPrintable(row));
        QCOMPARE(added.count(logKey + QLatin1Char('|') + Key(2) + QLatin1Char('|') + operation + QLatin1Char('|')
                             + AuthoriserLogText(formKey, deleting ? QStringLiteral("EXC") : QStringLiteral("ALT"),
                                                 QStringLiteral("QJX"))),
                 1);
    }
    QCOMPARE(FailuresReachingTheGuard(), guardBefore);
}

QTEST_MAIN(TestSettlementGoneRows)
#include "tst_settlement_gone_rows.moc"
