// The lock dialog: a new lock is saved under a padded, existing holder code,
// a holder has one lock, and an alteration changes only the date.
#include "register_fixture.h"
#include "common/clock.h"
#include "common/widgets/lookup_pair.h"
#include "registers/holder_form.h"
#include "registers/posting_lock_dialog.h"
#include "support/scripted_messages.h"

#include <QDateEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace RegisterFixture;

// Tests the lock dialog on its own, without the list form in front of it. Tag, set before show,
// tells a new lock (0) from an alteration (1), and an alteration also gets its lock through
// SetLock. The save button then either writes POR_PER, closes with Accepted and leaves the code in
// SavedHolder, or shows a message and stays open. An unknown code makes a detour through the
// holder picker, which opens modally within the same click. The forms are registered and the clock
// is fixed once for the whole class, while the tables are refilled before every data row.
void RegisterRegistersForms();

class TestPostingLockDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void newLock_data();
    void newLock();
    void unknownCodeOpensTheHolderPicker_data();
    void unknownCodeOpensTheHolderPicker();
    void alterationChangesOnlyTheDate();
};

void TestPostingLockDialog::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
    RegisterRegistersForms();
    // A new lock proposes today's date, so the clock is held at 15/06/2024; newLock and the
    // "holder chosen" row compare against that day.
    Clock::Fix(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
}

void TestPostingLockDialog::init()
{
    TestDatabase::Exec(QStringLiteral("Delete From POR"));
    TestDatabase::Exec(QStringLiteral("Delete From POR_PER"));
    TestDatabase::Exec(QStringLiteral("Insert Into POR Values ('00001', 'CAIXA', 0, 'Sim', 'Não'), "
                                      "('00002', 'BANCO', 0, 'Sim', 'Não'), ('00003', 'COFRE', 0, 'Sim', 'Não')"));
    // One lock, on 00002: it serves as the duplicate and as the lock to alter, while 00001 and
    // 00003 stay free.
    TestDatabase::Exec(QStringLiteral("Insert Into POR_PER Values ('00002', '2024-01-31')"));
}

void TestPostingLockDialog::newLock_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::addColumn<QStringList>("locks");
    QTest::newRow("code padded") << "1" << "" << QStringList{"00001|31/05/2024", "00002|31/01/2024"};
    // The stored date stays 31/01/2024 although the test enters 31/05/2024: a refused save must
    // not overwrite the existing lock.
    QTest::newRow("holder already locked") << "00002"
                                           << "Portador já cadastrado no Bloqueio de Lançamentos! Favor verificar."
                                           << QStringList{"00002|31/01/2024"};
    QTest::newRow("no holder") << "" << "Nenhum Portador informado! Favor verificar."
                               << QStringList{"00002|31/01/2024"};
}

void TestPostingLockDialog::newLock()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    ScriptedMessages msgs;
    TFPOR_PER dialog;
    dialog.Tag = 0;
    dialog.show();
    // Checked before the test sets its own date, since this is the dialog's proposal.
    QCOMPARE(dialog.EditDAT->date(), QDate(2024, 6, 15));
    dialog.EditID_POR->setText(typed);
    dialog.EditDAT->setDate(QDate(2024, 5, 31));
    Click(&dialog, QStringLiteral("B_SALVAR"));
    // For a saved row the expected text is empty, so this also demands that no message came up.
    QCOMPARE(msgs.lastText(), message);
    // The expected lists are in code order, so the query has to sort.
    QTEST(TestDatabase::Rows(QStringLiteral("Select ID_POR, DAT From POR_PER Order By ID_POR")), "locks");
    // Saved, the dialog closes and names the holder locked; refused, it
    // stays open with what was typed.
    QCOMPARE(dialog.isVisible(), !message.isEmpty());
    if (message.isEmpty()) {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The code is a literal because just one data row saves, "1" padded to 00001; another
        // saving row would need its own expected code.
        QCOMPARE(dialog.SavedHolder, QStringLiteral("00001"));
    } else {
        QCOMPARE(dialog.SavedHolder, QString());
    }
}

void TestPostingLockDialog::unknownCodeOpensTheHolderPicker_data()
{
    QTest::addColumn<QString>("chosen"); // empty: the picker is closed
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("locks");
    // The date is the one proposed from the fixed clock, as this test leaves EditDAT alone.
    QTest::newRow("holder chosen") << "00003" << "" << QStringList{"00002|31/01/2024", "00003|15/06/2024"};
    QTest::newRow("picker closed") << "" << "Nenhum Portador informado! Favor verificar."
                                   << QStringList{"00002|31/01/2024"};
}

// Saving pads 9 to 00009, finds no such holder and opens the picker with that code in its search
// box. If a holder is chosen, the same save goes on with it; if the picker is closed, the dialog
// is left without a holder and refuses.
void TestPostingLockDialog::unknownCodeOpensTheHolderPicker()
{
    QFETCH(QString, chosen);
    QFETCH(QString, message);
    ScriptedMessages msgs;
    TFPOR_PER dialog;
    dialog.show();
    dialog.EditID_POR->setText(QStringLiteral("9"));
    QString searched;
    WhenModalShown([&](QWidget *modal) {
        auto *form = qobject_cast<TFPOR_P *>(modal);
        QVERIFY(form);
        searched = form->EditPESQ->text();
        if (chosen.isEmpty()) {
            form->close();
            return;
        }
        // The box still holds 00009, which matches nothing; an empty search lists the holders so
        // that 00003 can be selected.
        Search(form, 0, QString());
        SelectKey(form, chosen);
        // A double click on the list hands the current holder back to the dialog.
        form->G_LISTADblClick();
    });
    Click(&dialog, QStringLiteral("B_SALVAR"));
    QCOMPARE(searched, QStringLiteral("00009"));
    QCOMPARE(msgs.lastText(), message);
    QTEST(TestDatabase::Rows(QStringLiteral("Select ID_POR, DAT From POR_PER Order By ID_POR")), "locks");
}

void TestPostingLockDialog::alterationChangesOnlyTheDate()
{
    ScriptedMessages msgs;
    TFPOR_PER dialog;
    dialog.Tag = 1;
    // The stored date given here must survive show, where a new lock would get today's date.
    dialog.SetLock(QStringLiteral("00002"), QStringLiteral("BANCO"), QDate(2024, 1, 31));
    dialog.show();
    QCOMPARE(dialog.EditID_POR->text(), QStringLiteral("00002"));
    QCOMPARE(dialog.EditPORNOM->text(), QStringLiteral("BANCO"));
    QCOMPARE(dialog.EditDAT->date(), QDate(2024, 1, 31));
    // The holder is fixed: its code cannot be turned into another holder's.
    QVERIFY(dialog.EditID_POR->isReadOnly());
    QVERIFY(!dialog.SB_POR->isEnabled());
    dialog.EditDAT->setDate(QDate(2024, 2, 29));
    Click(&dialog, QStringLiteral("B_SALVAR"));
    QVERIFY(msgs.shown().isEmpty());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // No sorting needed: a single row must come back, which also shows that the alteration added
    // no second lock.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_POR, DAT From POR_PER")),
             QStringList{QStringLiteral("00002|29/02/2024")});
}

QTEST_MAIN(TestPostingLockDialog)
#include "tst_posting_lock_dialog.moc"
