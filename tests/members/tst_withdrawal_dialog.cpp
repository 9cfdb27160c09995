// The withdrawal dialog: the groups a request enables, the rows it writes
// (union before club, consecutive keys, each with its own reason, date, notes
// and membership start), and what Cancel, the close box and a full key range
// leave behind.
#include "app/maintenance_form.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/widgets/lookup_pair.h"
#include "members/withdrawal_dialog.h"
#include "support/gui_helpers.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Dates go in as year-month-day and are read back as day/month/year. The union row takes unionDate
// and the club row clubDate as its DAT_F, while both share the admission and dismissal dates.
WithdrawalRequest Request(bool unionPending, bool clubPending)
{
    WithdrawalRequest r;
    r.unionPending = unionPending;
    r.clubPending = clubPending;
    r.companyKey = QStringLiteral("00001");
    r.memberKey = QStringLiteral("00007");
    r.admissionDate = QStringLiteral("2020-02-01");
    r.dismissalDate = QStringLiteral("2024-04-30");
    r.unionDate = QStringLiteral("2020-03-01");
    r.clubDate = QStringLiteral("2021-06-15");
    return r;
}

// Gives one string per row with the ten columns joined by bars, so a row holding only a key and a
// type reads 000007|||||||||S. Ordering by key also shows which row was written first.
QStringList Withdrawals()
{
    return TestDatabase::Rows(QStringLiteral("Select ID_ABX, ID_EMP, ID_ASS, ID_MTB, DAT_A, DAT_D, DAT_F, DAT_B, OBS, "
                                             "TIP From ABX Order By ID_ABX"));
}

} // namespace

// Drives the dialog through its widgets and then reads the whole ABX table. Each test therefore
// starts with that table empty and, if it needs earlier withdrawals, inserts them itself.
class TestWithdrawalDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void pendingKindsAreWritten_data();
    void pendingKindsAreWritten();
    void closingWritesNothing_data();
    void closingWritesNothing();
    void fullKeyRangeWritesNothing();
};

void TestWithdrawalDialog::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    TestDatabase::Exec(QStringLiteral("Insert Into MTB (ID_MTB, NOM) Values ('001', 'DESFILIACAO'), ('002', 'MUDOU')"));
}

void TestWithdrawalDialog::init()
{
    // The dialog proposes today's date for both kinds, so the clock is fixed before any dialog is
    // built.
    Clock::Fix(QDateTime(QDate(2024, 5, 12), QTime(9, 0)));
    TestDatabase::Exec(QStringLiteral("Delete From ABX"));
}

void TestWithdrawalDialog::pendingKindsAreWritten_data()
{
    QTest::addColumn<bool>("unionPending");
    QTest::addColumn<bool>("clubPending");
    QTest::addColumn<QStringList>("rows");
    // An earlier withdrawal "000007" is there: keys follow the greatest.
    QTest::newRow("both") << true << true
                          << QStringList{"000007|||||||||S",
                                         "000008|00001|00007|001|01/02/2020|30/04/2024|01/03/2020|12/05/2024|PEDIU|S",
                                         "000009|00001|00007|002|01/02/2020|30/04/2024|15/06/2021|10/05/2024||C"};
    // With no union row to write, the club takes 000008 itself; no number is kept free for the
    // union. The union notes typed in the test must not turn up in this row either.
    QTest::newRow("club only") << false << true
                               << QStringList{"000007|||||||||S",
                                              "000008|00001|00007|002|01/02/2020|30/04/2024|15/06/2021|10/05/2024||C"};
    QTest::newRow("union only, no reason") << true << false
                                           << QStringList{"000007|||||||||S",
                                                          "000008|00001|00007||01/02/2020|30/04/2024|01/03/2020|"
                                                          "12/05/2024|PEDIU|S"};
}

void TestWithdrawalDialog::pendingKindsAreWritten()
{
    QFETCH(bool, unionPending);
    QFETCH(bool, clubPending);
    QFETCH(QStringList, rows);
    TestDatabase::Exec(QStringLiteral("Insert Into ABX (ID_ABX, TIP) Values ('000007', 'S')"));
    ScriptedMessages msgs;
    TFABX dialog(Request(unionPending, clubPending));
    dialog.show();
    QCOMPARE(dialog.GB_SIN->isEnabled(), unionPending);
    QCOMPARE(dialog.GB_CLU->isEnabled(), clubPending);
    QCOMPARE(dialog.EditDAT_ABX_SIN->date(), QDate(2024, 5, 12));
    QCOMPARE(dialog.EditDAT_ABX_CLU->date(), QDate(2024, 5, 12));
    // The union reason is chosen only when both kinds are pending, so the union-only row is saved
    // with an empty reason and without any message.
    if (clubPending && unionPending)
        dialog.MTB_SIN->ShowCode(QStringLiteral("001"));
    // Filled in for every row, even where a group is disabled, to show that only the pending kinds
    // reach the table.
    dialog.EditOBS_SIN->setPlainText(QStringLiteral("PEDIU"));
    // The short code "2" must find reason 002, and the row is saved with the full code.
    dialog.MTB_CLU->ShowCode(QStringLiteral("2"));
    QCOMPARE(dialog.MTB_CLU->Name(), QStringLiteral("MUDOU"));
    // Only the club date is moved, so a saved row that took the other group's date shows
    // 12/05/2024 in place of 10/05/2024, or the reverse.
    dialog.EditDAT_ABX_CLU->setDate(QDate(2024, 5, 10));
    Click(&dialog, QStringLiteral("B_GRAVAR"));
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(Withdrawals(), rows);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestWithdrawalDialog::closingWritesNothing_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancelar") << false;
    QTest::newRow("close box") << true;
}

void TestWithdrawalDialog::closingWritesNothing()
{
    QFETCH(bool, closeBox);
    TFABX dialog(Request(true, true));
    dialog.show();
    // A reason is chosen first, so there is input to discard when the dialog closes.
    dialog.MTB_SIN->ShowCode(QStringLiteral("001"));
    if (closeBox)
        dialog.close();
    else
        Click(&dialog, QStringLiteral("B_CANCELAR"));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(Withdrawals(), QStringList());
}

void TestWithdrawalDialog::fullKeyRangeWritesNothing()
{
    // Keys have six digits and follow the greatest one present, so after 999999 there is none left
    // to give.
    TestDatabase::Exec(QStringLiteral("Insert Into ABX (ID_ABX, TIP) Values ('999999', 'S')"));
    ScriptedMessages msgs;
    TFABX dialog(Request(true, true));
    dialog.show();
    dialog.B_GRAVARClick();
    // Both kinds are pending, yet one message is expected and the table stays as it was: the save
    // stops before a first row is written.
    QCOMPARE(msgs.texts(), QStringList{RegisterFullMessage(QStringLiteral("Baixas"))});
    QCOMPARE(Withdrawals(), QStringList{QStringLiteral("999999|||||||||S")});
    // Still open: the user may cancel.
    QVERIFY(dialog.isVisible());
}

QTEST_MAIN(TestWithdrawalDialog)
#include "tst_withdrawal_dialog.moc"
