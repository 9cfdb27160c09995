// Every book lists record 000002 of 100,00. Another station changes it, or
// deletes it and saves a record of 99,00 that takes 000002 (a slip of
// another member, a posting to another supplier). "Excluir" (before the
// command, or while its question stands), "Autorizar Exclusão" (the change
// made while its prompt stands) and "Alterar" on the listed row are refused
// as the record was altered elsewhere: the record under 000002 is left as
// the other station stored it, nothing is logged for the command, and the
// page shows the record as stored, on which the next command goes on.
#include "billing/member_slip_form.h"
#include "company_billing/company_billing_form.h"
#include "finance/posting_form.h"
#include "settlement_page_fixture.h"
#include "support/gui_helpers.h"

#include "app/authorization_prompt.h"
#include "common/sql.h"

#include <QAction>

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
    void cleanup() { EndCase(); }
    void commandOnARecordChangedElsewhere_data();
    void commandOnARecordChangedElsewhere();
};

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

QTEST_MAIN(TestBookSeenRows)
#include "tst_book_seen_rows.moc"
