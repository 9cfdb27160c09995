// The browsers whose rows are altered in a dialog of their own (the
// telephone book, the posting locks) when another station deletes the listed
// row: before Alterar or Excluir, while the dialog is open, or while the
// deletion's question stands. Nothing is written, no log row stays, the clerk
// reads what every register says, the list no longer shows the row, and the
// browser goes on.
#include "common/widgets/edit_dialog.h"
#include "registers/posting_lock_browser.h"
#include "registers/register_fixture.h"
#include "services/phone_book_browser.h"
#include "services/phone_book_dialog.h"
#include "support/other_station.h"
#include "support/scripted_messages.h"

#include <QtTest>

using namespace RegisterFixture;

namespace {

// A browser under test: its rows, the listed one another station deletes,
// and the statement that reads back what is stored.
struct BrowserCase {
    std::function<std::unique_ptr<MaintenanceForm>()> open;
    QString table;
    QString keyColumn;
    QString kept;    // the key of the row left alone
    QString deleted; // the key of the row another station deletes
    QString stored;  // the rows stored, one per line
};

BrowserCase Case(const QString &browser)
{
    if (browser == QLatin1String("phone book"))
        return {[] { return std::unique_ptr<MaintenanceForm>(Open<TFTEL_P>()); }, QStringLiteral("TEL"),
                QStringLiteral("ID_TEL"), QStringLiteral("000001"), QStringLiteral("000002"),
                QStringLiteral("Select ID_TEL, NOM From TEL Order By ID_TEL")};
    return {[] { return std::unique_ptr<MaintenanceForm>(Open<TFPOR_PER_P>()); }, QStringLiteral("POR_PER"),
            QStringLiteral("ID_POR"), QStringLiteral("00001"), QStringLiteral("00002"),
            QStringLiteral("Select ID_POR, DAT From POR_PER Order By ID_POR")};
}

void DeleteElsewhere(const BrowserCase &c)
{
    OtherStation other;
    RunSql(QStringLiteral("Delete From ") + c.table + QStringLiteral(" Where ") + c.keyColumn + QStringLiteral(" = ")
               + SqlQuote(c.deleted),
           other.db());
}

} // namespace

class TestDialogBrowsersTwoStations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void rowDeletedByAnotherStation_data();
    void rowDeletedByAnotherStation();
    void dialogOnADeletedContactCloses();
};

void TestDialogBrowsersTwoStations::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
    QVERIFY(FailuresReachingTheGuard() >= 0);
}

void TestDialogBrowsersTwoStations::init()
{
    for (const QString &t : {QStringLiteral("TEL"), QStringLiteral("POR"), QStringLiteral("POR_PER"),
                             QStringLiteral("SEG_HIS"), QStringLiteral("PESQ")})
        TestDatabase::Exec(QStringLiteral("Delete From ") + t);
    TestDatabase::Exec(QStringLiteral("Insert Into TEL Values "
                                      "('000001', 'ANA', '2024-01-01', Null, '', '', '', '0', 'QJX', ''), "
                                      "('000002', 'BRUNO', '2024-01-01', Null, '', '', '', '0', 'QJX', '')"));
    TestDatabase::Exec(QStringLiteral("Insert Into POR Values ('00001', 'CAIXA', 0, 'Sim', 'Não'), "
                                      "('00002', 'BANCO CENTRAL', 0, 'Sim', 'Não')"));
    TestDatabase::Exec(QStringLiteral("Insert Into POR_PER Values ('00001', '2024-01-31'), ('00002', '2024-02-29')"));
}

void TestDialogBrowsersTwoStations::rowDeletedByAnotherStation_data()
{
    QTest::addColumn<QString>("browser");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("beforeCommand"); // else while the dialog or the question stands
    for (const char *browser : {"phone book", "posting locks"})
        for (const char *command : {"Alterar", "Excluir"})
            for (const bool before : {true, false})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2, deleted %3")
                                             .arg(QString::fromLatin1(browser), QString::fromLatin1(command),
                                                  before ? QStringLiteral("before the command")
                                                         : QStringLiteral("before the write"))))
                    << QString::fromLatin1(browser) << QString::fromLatin1(command) << before;
}

void TestDialogBrowsersTwoStations::rowDeletedByAnotherStation()
{
    QFETCH(QString, browser);
    QFETCH(QString, command);
    QFETCH(bool, beforeCommand);
    const BrowserCase c = Case(browser);
    const QStringList kept = TestDatabase::Rows(c.stored).mid(0, 1);
    ScriptedMessages msgs;
    const std::unique_ptr<MaintenanceForm> form = c.open();
    Search(form.get(), 0, QString());
    QCOMPARE(ListedKeys(form.get()), (QStringList{c.kept, c.deleted}));
    QVERIFY(SelectKey(form.get(), c.deleted));
    const int guardBefore = FailuresReachingTheGuard();

    int dialogs = 0;
    bool dialogGone = false;
    if (beforeCommand)
        DeleteElsewhere(c);
    if (command == QLatin1String("Alterar")) {
        if (!beforeCommand)
            WhenModalShown([&](QWidget *modal) {
                auto *dialog = qobject_cast<EditDialog *>(modal);
                QVERIFY(dialog);
                ++dialogs;
                DeleteElsewhere(c);
                // Salvar with what the dialog shows: an alteration of a row
                // still stored would be saved so.
                dialog->B_SALVARClick();
                dialogGone = dialog->RowGoneFound();
            });
        Click(form.get(), QStringLiteral("B_ALTERAR"));
    } else {
        if (!beforeCommand)
            msgs.answer(true, [&] { DeleteElsewhere(c); });
        Click(form.get(), QStringLiteral("B_EXCLUIR"));
    }
    // The deletion's question, when it was asked, then the one message.
    QCOMPARE(msgs.texts().size(), command == QLatin1String("Excluir") && !beforeCommand ? 2 : 1);
    QCOMPARE(msgs.texts().last(), kDeletedByAnotherStation);
    QCOMPARE(msgs.shown().last().icon, MessageIcon::Warning);
    QCOMPARE(dialogs, command == QLatin1String("Alterar") && !beforeCommand ? 1 : 0);
    QCOMPARE(dialogGone, dialogs == 1);
    QCOMPARE(TestDatabase::Rows(c.stored), kept);
    QVERIFY(LogRows().isEmpty());
    QVERIFY(form->isVisible());
    // Searched again without the row, or read again showing it gone.
    const int listed = ListedKeys(form.get()).indexOf(c.deleted) + 1;
    QVERIFY(listed == 0 || form->ListModel()->IsGone(listed));
    QVERIFY(ListedKeys(form.get()).contains(c.kept));
    QCOMPARE(FailuresReachingTheGuard(), guardBefore);

    // The browser goes on: the row left is altered through its dialog.
    msgs.clear();
    QVERIFY(SelectKey(form.get(), c.kept));
    dialogs = 0;
    WhenModalShown([&](QWidget *modal) {
        ++dialogs;
        static_cast<EditDialog *>(modal)->B_SALVARClick();
    });
    Click(form.get(), QStringLiteral("B_ALTERAR"));
    QCOMPARE(dialogs, 1);
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
    QCOMPARE(TestDatabase::Rows(c.stored), kept);
    QCOMPARE(form->CurrentKey(), c.kept);
    QCOMPARE(FailuresReachingTheGuard(), guardBefore);
}

// The contact dialog reads the contact it alters when it opens: one deleted
// after the browser asked for it closes the dialog as gone, for the browser
// to tell, and nothing is written.
void TestDialogBrowsersTwoStations::dialogOnADeletedContactCloses()
{
    ScriptedMessages msgs;
    TFTEL dialog;
    dialog.Tag = 1;
    dialog.ContactCode = QStringLiteral("000009");
    dialog.show();
    QTRY_VERIFY(!dialog.isVisible());
    QVERIFY(dialog.RowGoneFound());
    QVERIFY(dialog.SavedCode.isEmpty());
    QVERIFY(msgs.shown().isEmpty());
    QVERIFY(LogRows().isEmpty());
}

QTEST_MAIN(TestDialogBrowsersTwoStations)
#include "tst_dialog_browsers_two_stations.moc"
