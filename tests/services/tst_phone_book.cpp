// The telephone book: every user's own contacts, the contact dialog's saves,
// the searches (birth dates included), the list's phones, deletions and the
// printed list.
#include "common/clock.h"
#include "registers/register_fixture.h"
#include "services/phone_book_browser.h"
#include "services/phone_book_dialog.h"
#include "common/widgets/ticked_date_time_edit.h"
#include "support/scripted_messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QtTest>

using namespace RegisterFixture;

// Tests call the click handlers of the browser TFTEL_P and of its dialog TFTEL directly, then
// compare what the grid shows with the rows in TEL and the rows in the log. They share the
// database and the current user held in AppState(), so init() has to put both back before a test
// can count on codes starting at 000001.
class TestPhoneBook : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds these slots by name: initTestCase() runs once at the start, init() again
    // before each test function and before each data row.
    void initTestCase();
    void init();
    void usersKeepTheirOwnContacts();
    void duplicateNameOfTheSameUserIsRefused();
    void alterationKeepsTheOwner();
    // The _data suffix ties this slot to birthDateSearch(), which then runs once for each row
    // added here.
    void birthDateSearch_data();
    void birthDateSearch();
    void firstSearchOnlyArmsTheGuard();
    void contactsSavedFromAnEmptyListAreListed();
    void deletingTheLastRowSelectsTheRowAbove();
    void quotesAndBackslashesAreStoredAndFound();
    void refusedRightsAreLogged();
    void printedList();
    void phonesStoredAndShownWhole_data();
    void phonesStoredAndShownWhole();
    void typedNameShownWhole();

private:
    static void useUser(const QString &id);
    // Novo in a browser of user `user`, saving `names` one after another.
    static QStringList addContacts(const QString &user, const QStringList &names, int kind = 0);
    // An empty `birth` is stored as Null. The row goes straight into TEL, past the dialog's checks
    // and its log row, so tests can still expect an empty log afterwards.
    static void insertContact(const QString &code, const QString &name, const QString &birth, const QString &user,
                              const QString &cel = QString());
};

void TestPhoneBook::initTestCase()
{
    // A skip raised in initTestCase() skips all the tests of the class, so a machine without the
    // server reports skips and not failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
}

void TestPhoneBook::init()
{
    // New contacts are numbered after the ones present, so a row left by an earlier test would
    // shift the codes expected here. Emptying SEG_HIS does the same for the log comparisons.
    for (const QString &t : {QStringLiteral("TEL"), QStringLiteral("SEG_HIS"), QStringLiteral("SEG_USR"),
                             QStringLiteral("PESQ")})
        TestDatabase::Exec(QStringLiteral("Delete From ") + t);
    // Users 001 and 002 get all five rights on FTEL. User 003 is given no row on purpose:
    // refusedRightsAreLogged() depends on that.
    TestDatabase::Exec(QStringLiteral("Insert Into SEG_USR (ID_USR, ID_SEG_FRM, INS, ALT, EXC, IMP, CON) Values "
                                      "('001', 'FTEL', 'S', 'S', 'S', 'S', 'S'), ('002', 'FTEL', 'S', 'S', 'S', 'S', 'S')"));
    // The current user outlives a test that switched it, so it goes back to 001 here.
    useUser(QStringLiteral("001"));
}

void TestPhoneBook::useUser(const QString &id)
{
    // Both copies of the id are changed together, so that code reading either one sees the same
    // user.
    AppState().CurrentUserId = id;
    AppState().CurrentUserIdCopy = id;
}

void TestPhoneBook::insertContact(const QString &code, const QString &name, const QString &birth,
                                  const QString &user, const QString &cel)
{
    // The statement names no columns, so the values must follow the column order of TEL. Marker %3
    // stands outside quotes because it receives either the bare word Null or a date that brings
    // its own quotes. The arg() call with several strings fills the markers in one pass, so text
    // put in for one is not searched for the next.
    TestDatabase::Exec(QStringLiteral("Insert Into TEL Values ('%1', '%2', '2024-01-01', %3, '%4', '', '', '0', '%5', '')")
                           .arg(code, name, birth.isEmpty() ? QStringLiteral("Null") : QLatin1Char('\'') + birth + QLatin1Char('\''), cel, user));
}

// Returns the texts of the messages shown meanwhile; an empty list means that all the names were
// accepted. The current user stays switched to `user` after the call, which callers must allow
// for.
QStringList TestPhoneBook::addContacts(const QString &user, const QStringList &names, int kind)
{
    useUser(user);
    ScriptedMessages msgs;
    auto form = Open<TFTEL_P>();
    // The callback has to be registered before B_NOVOClick(), because that call does not come back
    // until the modal dialog has closed.
    WhenModalShown([&](QWidget *modal) {
        auto *dialog = qobject_cast<TFTEL *>(modal);
        QVERIFY(dialog);
        // Tag tells the dialog its mode: 0 for a new contact, 1 for an alteration, as
        // alterationKeepsTheOwner() sees.
        QCOMPARE(dialog->Tag, 0);
        // The dialog stays open after a save, so one showing takes all the names in turn.
        for (const QString &name : names) {
            dialog->EditNOM->setText(name);
            dialog->EditTIP->setCurrentIndex(kind);
            dialog->B_SALVARClick();
        }
        // Closes the dialog, which lets B_NOVOClick() return to the caller.
        dialog->B_CANCELARClick();
    });
    form->B_NOVOClick();
    return msgs.texts();
}

void TestPhoneBook::usersKeepTheirOwnContacts()
{
    QVERIFY(addContacts(QStringLiteral("001"), {QStringLiteral("ANA")}, 2).isEmpty());
    QVERIFY(addContacts(QStringLiteral("002"), {QStringLiteral("ANA"), QStringLiteral("BRUNO")}).isEmpty());
    // Codes run in one sequence over all users, so the first contact of user 002 is 000002. The
    // two ANA rows also show that the duplicate check looks at one user's contacts, not at the
    // whole table.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_TEL, NOM, TIP, ID_USR From TEL Order By ID_TEL")),
             (QStringList{"000001|ANA|2|001", "000002|ANA|0|002", "000003|BRUNO|0|002"}));
    QCOMPARE(LogRows(), (QStringList{"FTEL|000001|0|FTEL - Inserindo Dados", "FTEL|000002|0|FTEL - Inserindo Dados",
                                     "FTEL|000003|0|FTEL - Inserindo Dados"}));
    // "Todos" gives nobody else the contact.
    useUser(QStringLiteral("002"));
    auto form = Open<TFTEL_P>();
    // The second argument picks the search field: 0 is the code, 1 the name, 4 the birth date.
    // Empty text lists all the contacts of the current user.
    Search(form.get(), 1, QString());
    QCOMPARE(GridRows(form.get()), (QStringList{"000002|ANA||||Pessoal", "000003|BRUNO||||Pessoal"}));
    useUser(QStringLiteral("001"));
    // The same form is used again after the switch, so the search must read the current user when
    // it runs and not when the form opened. Both ANA rows begin with "AN", yet 001 gets just
    // 000001.
    Search(form.get(), 1, QStringLiteral("AN"));
    QCOMPARE(GridRows(form.get()), QStringList{"000001|ANA||||Todos"});
}

void TestPhoneBook::duplicateNameOfTheSameUserIsRefused()
{
    insertContact(QStringLiteral("000001"), QStringLiteral("ANA"), {}, QStringLiteral("001"));
    // After the refusal the dialog is still open, and the cancel at the end of addContacts()
    // closes it.
    const QStringList shown = addContacts(QStringLiteral("001"), {QStringLiteral("ANA")});
    QCOMPARE(shown, QStringList{QStringLiteral("Agenda de Telefones já possui Nome com o Código [ '000001' ]! Favor verificar.")});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select Count(*) From TEL")), QStringList{QStringLiteral("1")});
    // The first row was inserted directly and the second was refused, so neither leaves a log row.
    QVERIFY(LogRows().isEmpty());
}

void TestPhoneBook::alterationKeepsTheOwner()
{
    insertContact(QStringLiteral("000001"), QStringLiteral("ANA"), QStringLiteral("1980-05-12"), QStringLiteral("001"),
                  QStringLiteral("1132345678"));
    insertContact(QStringLiteral("000002"), QStringLiteral("BIA"), {}, QStringLiteral("001"));
    ScriptedMessages msgs;
    auto form = Open<TFTEL_P>();
    Search(form.get(), 0, QString());
    QCOMPARE(GridRows(form.get()),
             (QStringList{"000001|ANA|(11)3234-5678||12/05/1980|Pessoal", "000002|BIA||||Pessoal"}));
    SelectKey(form.get(), QStringLiteral("000001"));
    QStringList seen;
    // Starts as true so that the check below fails if the callback does not run. In the same way
    // `seen` would stay empty.
    bool browserShown = true;
    WhenModalShown([&](QWidget *modal) {
        auto *dialog = qobject_cast<TFTEL *>(modal);
        QVERIFY(dialog);
        browserShown = form->isVisible();
        // The values are collected here and compared after the click has returned. CEL is stored
        // as 1132345678 and shown in groups of 2, 4 and 4 digits, as (11)3234-5678.
        seen << QString::number(dialog->Tag) << dialog->EditCOD->text() << dialog->EditCEL->text()
             << dialog->EditDAT_N->Date().toString(QStringLiteral("dd/MM/yyyy"));
        // Renaming to another contact's name is accepted; the birth date is dropped.
        dialog->EditNOM->setText(QStringLiteral("BIA"));
        dialog->EditDAT_N->SetChecked(false);
        dialog->EditMAIL->setText(QStringLiteral("ana@x.br"));
        // On an insert the name BIA would be refused, since 000002 already has it. An alteration
        // saves it without a message.
        dialog->B_SALVARClick();
    });
    form->B_ALTERARClick();
    QCOMPARE(seen, (QStringList{"1", "000001", "(11)3234-5678", "12/05/1980"}));
    // The browser steps aside while the dialog is shown.
    QVERIFY(!browserShown);
    QVERIFY(form->isVisible());
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
    // The phone is back to bare digits in the table although the box showed it formatted, and the
    // owner is still 001.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select NOM, DAT_N, CEL, MAIL, ID_USR From TEL Where ID_TEL = '000001'")),
             QStringList{QStringLiteral("BIA||1132345678|ana@x.br|001")});
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FTEL|000001|1|FTEL - Alterando Dados")});
    // The list is searched again when the browser comes back, on the same row.
    QCOMPARE(form->CurrentKey(), QStringLiteral("000001"));
}

void TestPhoneBook::birthDateSearch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("anywhere");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("message");
    // Contact i is born on day 10 + i of May 1980, so 12/05/1980 is contact 2. Contact 12 has the
    // same date but belongs to user 002.
    QTest::newRow("complete") << "12/05/1980" << false << QStringList{"000002"} << "";
    // An incomplete date does not filter, it just lists by birth date and stops at ten. Contact 11
    // comes first with its Null, then contacts 1 to 9 follow; contact 10, born on 20/05/1980,
    // falls off the end.
    QTest::newRow("incomplete: first ten by birth date") << "12/05/19" << false
                                                         << QStringList{"000011", "000001", "000002", "000003", "000004",
                                                                        "000005", "000006", "000007", "000008", "000009"}
                                                         << "";
    // The expected list holds one empty code and is not an empty list, because a grid without
    // contacts still keeps one blank row below its header.
    QTest::newRow("invalid") << "31/02/1980" << false << QStringList{""} << "Data inválida! Favor verificar.";
}

void TestPhoneBook::birthDateSearch()
{
    QFETCH(QString, text);
    QFETCH(bool, anywhere);
    QFETCH(QStringList, codes);
    QFETCH(QString, message);
    // Born on consecutive days from 11/05/1980; contact 11 has no birth date
    // (Null first), and another user's contact is never listed.
    for (int i = 1; i <= 10; ++i)
        insertContact(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("C%1").arg(i),
                      QDate(1980, 5, 10).addDays(i).toString(Qt::ISODate), QStringLiteral("001"));
    insertContact(QStringLiteral("000011"), QStringLiteral("SEM DATA"), {}, QStringLiteral("001"));
    insertContact(QStringLiteral("000012"), QStringLiteral("OUTRO"), QStringLiteral("1980-05-12"), QStringLiteral("002"));
    ScriptedMessages msgs;
    auto form = Open<TFTEL_P>();
    Search(form.get(), 4, text, anywhere);
    QStringList listed;
    // Row 0 is the header, so the codes start at row 1.
    for (int r = 1; r < form->RowCount(); ++r)
        listed << form->Cell(0, r);
    QCOMPARE(listed, codes);
    // An empty `message` in the data row means that no message at all may appear.
    QCOMPARE(msgs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

void TestPhoneBook::firstSearchOnlyArmsTheGuard()
{
    insertContact(QStringLiteral("000001"), QStringLiteral("ANA"), {}, QStringLiteral("001"));
    auto form = Open<TFTEL_P>();
    // ANA is in the table, yet opening the form lists nothing. The guard already stands at 1, so
    // the next click on search is the one that fills the list.
    QCOMPARE(form->CurrentKey(), QString());
    QCOMPARE(form->FirstSearchGuard(), 1);
    form->B_PESQClick();
    QCOMPARE(form->CurrentKey(), QStringLiteral("000001"));
}

// "Novo" on the empty list of a form just opened, two contacts saved, then
// "Cancelar": the list shows them at once, on the last one saved.
void TestPhoneBook::contactsSavedFromAnEmptyListAreListed()
{
    // ANA is stored beforehand so that the final list proves a real search: it must hold her as
    // well as the two contacts saved through the dialog.
    insertContact(QStringLiteral("000001"), QStringLiteral("ANA"), {}, QStringLiteral("001"));
    ScriptedMessages msgs;
    auto form = Open<TFTEL_P>();
    QVERIFY(form->CB_PESQ->isChecked());
    QCOMPARE(form->CurrentKey(), QString());
    // Closed without a save, the empty list stays empty.
    WhenModalShown([&](QWidget *modal) { qobject_cast<TFTEL *>(modal)->B_CANCELARClick(); });
    form->B_NOVOClick();
    // ANA would be listed here if closing the dialog searched again without a save.
    QCOMPARE(form->CurrentKey(), QString());
    WhenModalShown([&](QWidget *modal) {
        auto *dialog = qobject_cast<TFTEL *>(modal);
        QVERIFY(dialog);
        for (const char *name : {"CARLA", "BRUNO"}) {
            dialog->EditNOM->setText(QString::fromLatin1(name));
            dialog->B_SALVARClick();
        }
        dialog->B_CANCELARClick();
    });
    form->B_NOVOClick();
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
    QCOMPARE(GridRows(form.get()),
             (QStringList{"000001|ANA||||Pessoal", "000002|CARLA||||Pessoal", "000003|BRUNO||||Pessoal"}));
    // The selection is on the contact saved last, 000003, and not on the first row of the list.
    QCOMPARE(form->CurrentKey(), QStringLiteral("000003"));
}

void TestPhoneBook::deletingTheLastRowSelectsTheRowAbove()
{
    for (const char *code : {"000001", "000002", "000003"})
        insertContact(QString::fromLatin1(code), QStringLiteral("N") + QString::fromLatin1(code), {}, QStringLiteral("001"));
    ScriptedMessages msgs;
    // Answers are used in order: the first question is refused, the second accepted.
    msgs.answers({false, true});
    auto form = Open<TFTEL_P>();
    Search(form.get(), 0, QString());
    SelectKey(form.get(), QStringLiteral("000003"));
    form->B_EXCLUIRClick(); // cancelled
    QCOMPARE(GridRows(form.get()).size(), 3);
    form->B_EXCLUIRClick();
    // Both clicks asked, so the count is two even though one contact was deleted.
    QCOMPARE(msgs.shown().size(), 2);
    QCOMPARE(msgs.lastText(), QStringLiteral("Deseja realmente excluir o Contato \"[ 000003 ]\"!"));
    QVERIFY(msgs.shown().last().okCancel);
    QCOMPARE(msgs.shown().last().icon, MessageIcon::Error);
    QCOMPARE(GridRows(form.get()).size(), 2);
    // Row 3 no longer exists after the deletion, so the selection moves up to 000002 and does not
    // end on an empty key.
    QCOMPARE(form->CurrentKey(), QStringLiteral("000002"));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select Count(*) From TEL")), QStringList{QStringLiteral("2")});
    // Deleting a contact writes no log row, unlike inserting or altering one.
    QVERIFY(LogRows().isEmpty());
}

void TestPhoneBook::quotesAndBackslashesAreStoredAndFound()
{
    const QString name = QStringLiteral("JOANA D'ARC \\ FILHA");
    QVERIFY(addContacts(QStringLiteral("001"), {name}).isEmpty());
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select NOM From TEL")), QStringList{name});
    // The same name again is found by the duplicate check.
    QCOMPARE(addContacts(QStringLiteral("001"), {name}).size(), 1);
    auto form = Open<TFTEL_P>();
    // The text lies in the middle of the name, hence the search anywhere. It ends in a backslash,
    // which in a LIKE pattern would change the meaning of the character after it if it were not
    // escaped.
    Search(form.get(), 1, QStringLiteral("D'ARC \\"), true);
    QCOMPARE(form->CurrentKey(), QStringLiteral("000001"));
}

void TestPhoneBook::refusedRightsAreLogged()
{
    useUser(QStringLiteral("003"));
    ScriptedMessages msgs;
    // The form opens even without rights; the refusal comes with each of the four buttons.
    auto form = Open<TFTEL_P>();
    form->B_NOVOClick();
    form->B_ALTERARClick();
    form->B_EXCLUIRClick();
    form->B_IMPRIMIRClick();
    QCOMPARE(msgs.texts(), QStringList(4, kUnauthorisedMessage));
    // The third field numbers the action: 0 insert, 1 alter, 2 delete, 3 print. No contact is
    // involved, so QJX stands where the code would be.
    QCOMPARE(LogRows(), (QStringList{"FTEL|QJX|0|Acesso negado FTEL - Inserir Dados",
                                     "FTEL|QJX|1|Acesso negado FTEL - Alterar Dados",
                                     "FTEL|QJX|2|Acesso negado FTEL - Excluir Dados",
                                     "FTEL|QJX|3|Acesso negado FTEL - Imprimir Dados"}));
}

void TestPhoneBook::printedList()
{
    insertContact(QStringLiteral("000001"), QStringLiteral("ANA"), QStringLiteral("1980-05-12"), QStringLiteral("001"),
                  QStringLiteral("1132345678"));
    insertContact(QStringLiteral("000002"), QStringLiteral("OUTRO"), {}, QStringLiteral("002"));
    auto form = Open<TFTEL_P>();
    Search(form.get(), 1, QString());
    const ReportDocument doc = Print(form.get());
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Agenda de Telefones"));
    QVERIFY(!doc.find(QStringLiteral("Listagem de Agenda de Telefones")).isEmpty());
    const QList<QStringList> lines = Lines(doc);
    QVERIFY(lines.contains(QStringList{"Nome", "Celular", "Telefone", "e-mail", "Nascimento", "Tipo"}));
    // The printout gives the type as the stored number 0, while the grid shows the word "Pessoal"
    // for it.
    QVERIFY(lines.contains(QStringList{"ANA", "(11)3234-5678", "", "", "12/05/1980", "0"}));
    // The report keeps to the current user's contacts, as the list does.
    QVERIFY(doc.find(QStringLiteral("OUTRO")).isEmpty());
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FTEL|QJX|3|FTEL - Imprimindo Dados")});
}

void TestPhoneBook::phonesStoredAndShownWhole_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Eleven digits are grouped 2, 5 and 4; the ten of a landline 2, 4 and 4.
    QTest::newRow("mobile") << "31988887777" << "(31)98888-7777";
    QTest::newRow("landline") << "3133334444" << "(31)3333-4444";
}

void TestPhoneBook::phonesStoredAndShownWhole()
{
    // "31988887777" was shown as (31)9888-8777 and stored as "3198888777".
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    ScriptedMessages msgs;
    auto form = Open<TFTEL_P>();
    WhenModalShown([&](QWidget *modal) {
        auto *dialog = qobject_cast<TFTEL *>(modal);
        QVERIFY(dialog);
        dialog->EditNOM->setText(QStringLiteral("ANA"));
        for (QLineEdit *phone : {dialog->EditCEL, dialog->EditTEL}) {
            phone->setFocus(Qt::OtherFocusReason);
            // The digits are typed key by key, since the formatting has to hold while the text
            // grows and not just when it is set as a whole.
            QTest::keyClicks(phone, typed);
            QCOMPARE(phone->text(), shown);
        }
        dialog->B_SALVARClick();
        dialog->B_CANCELARClick();
    });
    form->B_NOVOClick();
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
    // Both columns must hold the digits exactly as typed, without brackets or dash.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select CEL, TEL From TEL")), QStringList{typed + u'|' + typed});
    Search(form.get(), 0, QString());
    QCOMPARE(GridRows(form.get()), QStringList{QStringLiteral("000001|ANA|") + shown + u'|' + shown + QStringLiteral("||Pessoal")});
    // Opened again, the dialog shows the number whole.
    SelectKey(form.get(), QStringLiteral("000001"));
    QStringList seen;
    WhenModalShown([&](QWidget *modal) {
        auto *dialog = qobject_cast<TFTEL *>(modal);
        QVERIFY(dialog);
        seen << dialog->EditCEL->text() << dialog->EditTEL->text();
        dialog->B_CANCELARClick();
    });
    form->B_ALTERARClick();
    QCOMPARE(seen, (QStringList{shown, shown}));
}

// A name of the length clerks type is seen whole in its box, not its tail.
void TestPhoneBook::typedNameShownWhole()
{
    TFTEL dialog;
    // The dialog is shown directly and not through the browser, so it must not be modal while the
    // test goes on.
    dialog.setWindowModality(Qt::NonModal);
    dialog.show();
    // The box has its final size once the window is exposed; measured earlier, the width could be
    // that of an unfinished layout.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QString name = QStringLiteral("MARIA APARECIDA DA SILVA SAURO");
    dialog.EditNOM->setText(name);
    // The width is measured in pixels with the box's own font, so the check follows whatever font
    // the machine uses.
    const int needed = dialog.EditNOM->fontMetrics().horizontalAdvance(name);
    QVERIFY2(dialog.EditNOM->contentsRect().width() > needed,
             qPrintable(QStringLiteral("%1 < %2").arg(dialog.EditNOM->contentsRect().width()).arg(needed)));
}

QTEST_MAIN(TestPhoneBook)
#include "tst_phone_book.moc"
