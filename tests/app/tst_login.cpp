// Login form, authorisation prompt and the password scrambler, driven on the
// real dialogs offscreen.
#include "app/access_control.h"
#include "app/authorization_prompt.h"
#include "app/data_module.h"
#include "app/login_form.h"
#include "app/main_window.h"
#include "app/password.h"
#include "common/app_state.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "support/gui_helpers.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QtTest>

namespace {
// The nickname goes into APE, the column the login list shows, while NOM gets a different text so
// that the two cannot be confused. The password is stored encoded, as the forms expect it. SIT is
// "A" for an active user; "I" keeps the user out of the list.
void addUser(const QString &id, const QString &nick, const QString &password, const QString &sit = QStringLiteral("A"))
{
    // SqlQuote lets names such as D'ÁVILA through. The five values are passed to one arg call,
    // which replaces the markers in a single pass, so a percent sign inside a value is not taken
    // for another marker.
    TestDatabase::Exec(QStringLiteral("Insert Into USR (ID_USR, NOM, APE, SEN, SIT) Values (%1, %2, %3, %4, %5)")
                           .arg(SqlQuote(id), SqlQuote(QStringLiteral("Nome ") + nick), SqlQuote(nick),
                                SqlQuote(EncodePassword(password)), SqlQuote(sit)));
}

// Each row is one text with its columns joined by "|": the user the row is written under, the
// form, the record, the operation and the message. For the login and the prompt, the record is the
// user whose password was tried.
QStringList logRows()
{
    return TestDatabase::Rows(QStringLiteral("Select ID_USR, ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS From SEG_HIS"));
}

// One try: types `password` into a fresh box and presses "Entrar".
void attempt(TLoginFormBase &form, const QString &password)
{
    // The password is typed key by key, so it passes through the box's own capitals and length
    // limit before the form reads it. The base class parameter lets this serve both the login and
    // the authorisation prompt.
    form.EditSEN->clear();
    QTest::keyClicks(form.EditSEN, password);
    Click(&form, QStringLiteral("B_Entrar"));
}

// Returned in the order on show, so a comparison also checks the sorting.
QStringList listed(const TLoginFormBase &form)
{
    QStringList names;
    for (int i = 0; i < form.CB_USR->count(); ++i)
        names << form.CB_USR->item(i)->text();
    return names;
}
}

// Each test starts with empty user, rights and log tables and no user logged in, adds the users it
// needs and types passwords into the real dialogs. Results are read from three places: AppState
// for who was let in, the scripted messages for what was shown, and the log table for what was
// recorded. The login fills the current user fields, whereas the prompt fills only
// AuthorisingUserId.
class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void encodedPasswordUsesCapitalsAndDigits_data();
    void encodedPasswordUsesCapitalsAndDigits();
    void encodingIgnoresCaseAndSurroundingBlanks();

    void masterPasswordWithEmptyUserTable();
    void wrongWrongWrongRight();
    void wrongPasswordIsEmptiedForTheNextTry();
    void fourWrongTriesEndTheProgram();
    void cancelEndsTheProgramWithoutTheExitQuestion();
    void successfulLoginShowsTheMainWindow();
    void inactiveUsersAreNotListed();
    void duplicateNicknamesCompareTheChosenUsersPassword();
    void noUserToChooseIsLoggedUnderUnknownUser();
    void passwordTypedInLowerCaseOrEmpty_data();
    void passwordTypedInLowerCaseOrEmpty();
    void apostrophesBreakNothing();
    void passwordBoxTakesTenCapitals();
    void keysInThePasswordBoxMoveTheSelection();
    void databaseErrorLeavesTheFormUsable();

    void promptMasterPasswordAuthorisesAsBuiltInUser();
    void promptLeavesTheCurrentUserAlone();
    void cancelledPromptRefusesTheAction();
    void authoriserNamedWithTheClerksRow();
};

void TestLogin::initTestCase()
{
    // Skipping here skips every test of the class, so without a server the run does not count as
    // failed.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    // The tests close windows all the time; Qt would otherwise ask the application to quit when
    // the last one goes.
    QApplication::setQuitOnLastWindowClosed(false);
    // The login heading joins these two as "Sindicato - 2.0".
    AppState().SystemName = QStringLiteral("Sindicato");
    AppState().SystemVersion = QStringLiteral("2.0");
}

// Only these three tables are emptied. A test that changes another one, such as PAR, has to put it
// back itself.
void TestLogin::init()
{
    TestDatabase::Exec(QStringLiteral("Delete From USR"));
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    TestDatabase::Exec(QStringLiteral("Delete From SEG_USR"));
    ApplicationState &s = AppState();
    s.CurrentUserId.clear();
    s.CurrentUserIdCopy.clear();
    s.CurrentUserNick.clear();
    s.AccessGranted = false;
    s.AuthorisingUserId.clear();
}

// "length" is that of the encoded text. Blanks at the ends are dropped but inner ones count: the
// row with accents has eight characters including its blank and gives eight, while three blanks
// alone give none.
void TestLogin::encodedPasswordUsesCapitalsAndDigits_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("length");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("letters") << "SENHA" << 5;
    QTest::newRow("digits") << "0123456789" << 10;
    QTest::newRow("accents and punctuation") << "ÇÃO'-! X" << 8;
    QTest::newRow("blanks only") << "   " << 0;
}

void TestLogin::encodedPasswordUsesCapitalsAndDigits()
{
    QFETCH(QString, password);
    QFETCH(int, length);
    const QString encoded = EncodePassword(password);
    QCOMPARE(encoded.size(), length);
    QVERIFY2(QRegularExpression(QStringLiteral("^[A-Z0-9]*$")).match(encoded).hasMatch(), qPrintable(encoded));
    // The encoded text must not be the password itself. An empty password is left out because it
    // encodes to an empty text and would be equal.
    if (!password.trimmed().isEmpty())
        QVERIFY(encoded != password.trimmed().toUpper());
}

void TestLogin::encodingIgnoresCaseAndSurroundingBlanks()
{
    QCOMPARE(EncodePassword(QStringLiteral("  segredo ")), EncodePassword(QStringLiteral("SEGREDO")));
    // Position matters and distinct passwords stay distinct.
    QVERIFY(EncodePassword(QStringLiteral("AB")) != EncodePassword(QStringLiteral("BA")));
    // The two differ only in the last character, so a change at the end must also reach the
    // result.
    QVERIFY(EncodePassword(QStringLiteral("SENHA1")) != EncodePassword(QStringLiteral("SENHA2")));
    // The encoding has no random part. A password encoded when the user is stored must give the
    // same text again when it is typed at login.
    QCOMPARE(EncodePassword(QStringLiteral("SEGREDO")), EncodePassword(QStringLiteral("SEGREDO")));
}

// The built-in password must let somebody in while no user exists yet.
void TestLogin::masterPasswordWithEmptyUserTable()
{
    ScriptedMessages msgs;
    // A leftover nickname, to show that the login replaces it.
    AppState().CurrentUserNick = QStringLiteral("ANTERIOR");
    TFEntrada form;
    form.show();
    QCOMPARE(form.CB_USR->count(), 0);
    QCOMPARE(form.Label_T3->text(), QStringLiteral("Sindicato - 2.0"));
    // Typed in small letters; it is still recognised because the box turns them into capitals.
    attempt(form, QStringLiteral("qjx"));
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(AppState().AccessGranted);
    QCOMPARE(AppState().CurrentUserId, QStringLiteral("QJX"));
    QCOMPARE(AppState().CurrentUserIdCopy, QStringLiteral("QJX"));
    QCOMPARE(AppState().CurrentUserNick, QStringLiteral("QJX"));
    // Entering with the built-in password is not counted as a try, unlike a normal login, where
    // the successful try counts too.
    QCOMPARE(form.Tries(), 0);
    // With no row in USR behind it, the built-in user is logged both as the one acting and as the
    // record, under operation 0.
    QCOMPARE(logRows(), QStringList{QStringLiteral("QJX|FEntrada|QJX|0|Entrada de usuário sem restrições")});
    QVERIFY(msgs.shown().isEmpty());
}

// Three wrong tries must leave room for a fourth. Each try writes its own log row, so three
// refusals and one entry give four rows.
void TestLogin::wrongWrongWrongRight()
{
    ScriptedMessages msgs;
    addUser(QStringLiteral("001"), QStringLiteral("ANA"), QStringLiteral("SEGREDO"));
    TFEntrada form;
    form.show();
    for (int i = 0; i < 3; ++i) {
        attempt(form, QStringLiteral("ERRADA"));
        // Checked after every wrong try, so a form that gives up too early fails at the exact
        // round.
        QVERIFY(form.isVisible());
    }
    attempt(form, QStringLiteral("segredo"));
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(AppState().CurrentUserId, QStringLiteral("001"));
    QCOMPARE(AppState().CurrentUserNick, QStringLiteral("ANA"));
    QCOMPARE(msgs.texts(), QStringList(3, QStringLiteral("Senha Inválida!")));
    QCOMPARE(msgs.shown().first().caption, QStringLiteral("ATENÇÃO"));
    QCOMPARE(logRows(), (QStringList{QStringLiteral("001|FEntrada|001|0|Senha inválida"),
                                     QStringLiteral("001|FEntrada|001|0|Senha inválida"),
                                     QStringLiteral("001|FEntrada|001|0|Senha inválida"),
                                     QStringLiteral("001|FEntrada|001|0|Autorização de acesso consedida")}));
}

void TestLogin::wrongPasswordIsEmptiedForTheNextTry()
{
    ScriptedMessages msgs;
    addUser(QStringLiteral("001"), QStringLiteral("ANA"), QStringLiteral("SEGREDO"));
    TFEntrada form;
    form.show();
    // hasFocus is true only in the active window, so the form is activated before the focus is
    // checked further down.
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClicks(form.EditSEN, QStringLiteral("SEGREDX"));
    Click(&form, QStringLiteral("B_Entrar"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Senha Inválida!")});
    QCOMPARE(form.EditSEN->text(), QString());
    // Focus may arrive through the event loop, so the check is repeated until it holds or times
    // out.
    QTRY_VERIFY(form.EditSEN->hasFocus());
    // Retyped without clearing first: one more try, and it enters.
    QTest::keyClicks(form.EditSEN, QStringLiteral("SEGREDO"));
    Click(&form, QStringLiteral("B_Entrar"));
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // The wrong try and the right one are both counted.
    QCOMPARE(form.Tries(), 2);
}

void TestLogin::fourWrongTriesEndTheProgram()
{
    ScriptedMessages msgs;
    addUser(QStringLiteral("001"), QStringLiteral("ANA"), QStringLiteral("SEGREDO"));
    TFPRI window;
    // Keeps the end of the program from stopping the test's own application; ProgramEnded tells
    // what would have happened.
    window.SetQuitsApplication(false);
    // Must be set up before show(), which opens the login modally and returns only after that
    // dialog has closed.
    WhenModalShown([](QWidget *modal) {
        // The cast also proves that the modal window which came up is the login and not some
        // message.
        auto *login = qobject_cast<TFEntrada *>(modal);
        QVERIFY(login);
        for (int i = 0; i < 4; ++i)
            attempt(*login, QStringLiteral("ERRADA"));
    });
    window.show();
    QVERIFY(window.ProgramEnded());
    QVERIFY(!window.isVisible());
    QVERIFY(!AppState().AccessGranted);
    // Four refusals and no exit question.
    QCOMPARE(msgs.texts(), QStringList(4, QStringLiteral("Senha Inválida!")));
    // The fourth refusal is logged like the others, and the exhausted limit adds a fifth row of
    // its own.
    QCOMPARE(logRows(), (QStringList{QStringLiteral("001|FEntrada|001|0|Senha inválida"),
                                     QStringLiteral("001|FEntrada|001|0|Senha inválida"),
                                     QStringLiteral("001|FEntrada|001|0|Senha inválida"),
                                     QStringLiteral("001|FEntrada|001|0|Senha inválida"),
                                     QStringLiteral("001|FEntrada|001|0|Nº de tentativas de acesso esgotadas")}));
}

// Giving up at the login is no attempt, so it leaves no log row, and the window ends without
// asking.
void TestLogin::cancelEndsTheProgramWithoutTheExitQuestion()
{
    ScriptedMessages msgs;
    TFPRI window;
    window.SetQuitsApplication(false);
    WhenModalShown([](QWidget *modal) { Click(modal, QStringLiteral("B_Cancelar")); });
    window.show();
    QVERIFY(window.ProgramEnded());
    QVERIFY(!window.isVisible());
    QVERIFY(msgs.shown().isEmpty());
    QVERIFY(logRows().isEmpty());
}

void TestLogin::successfulLoginShowsTheMainWindow()
{
    ScriptedMessages msgs;
    addUser(QStringLiteral("001"), QStringLiteral("ANA"), QStringLiteral("SEGREDO"));
    // Written before the window is shown, because the defaults are loaded into AppState on the way
    // in. Values that are not empty prove they were read from this row.
    TestDatabase::Exec(QStringLiteral("Update PAR Set ID_PMV = '004', ID_TIP_COB = '002' Where COD = '000'"));
    TFPRI window;
    window.SetQuitsApplication(false);
    WhenModalShown([](QWidget *modal) {
        auto *login = qobject_cast<TFEntrada *>(modal);
        QVERIFY(login);
        attempt(*login, QStringLiteral("SEGREDO"));
    });
    window.show();
    QVERIFY(!window.ProgramEnded());
    QVERIFY(window.isVisible());
    // windowState is a set of flags, so the maximised one is tested by itself.
    QVERIFY(window.windowState() & Qt::WindowMaximized);
    QCOMPARE(window.windowTitle(), QStringLiteral("ORBEX - 2.0"));
    QCOMPARE(window.Tela->text(), QStringLiteral("FPRI"));
    QCOMPARE(window.USUARIO->text(), QStringLiteral("ANA"));
    QCOMPARE(AppState().DefaultFolderId, QStringLiteral("004"));
    QCOMPARE(AppState().DefaultBillingTypeId, QStringLiteral("002"));
    // Only the file name is checked, since the folder depends on where the test runs.
    QVERIFY(AppState().ReportLogoPath.endsWith(QStringLiteral("/PAR-LOGO.JPG")));
    // init does not touch PAR, so the row is put back for the tests that follow.
    TestDatabase::Exec(QStringLiteral("Update PAR Set ID_PMV = '', ID_TIP_COB = '' Where COD = '000'"));
    AppState().AccessGranted = false;   // closes without the question
}

// The list is sorted by nickname and not by id: ANA with 003 comes before CARLA with 001. BETO is
// left out for his "I", and the first row is selected from the start.
void TestLogin::inactiveUsersAreNotListed()
{
    addUser(QStringLiteral("001"), QStringLiteral("CARLA"), QString());
    addUser(QStringLiteral("002"), QStringLiteral("BETO"), QString(), QStringLiteral("I"));
    addUser(QStringLiteral("003"), QStringLiteral("ANA"), QString());
    TFEntrada form;
    form.show();
    QCOMPARE(listed(form), (QStringList{QStringLiteral("ANA"), QStringLiteral("CARLA")}));
    QCOMPARE(form.CB_USR->currentRow(), 0);
}

// The password must be compared with that of the selected row's id. A lookup by nickname could
// find the other JOAO.
void TestLogin::duplicateNicknamesCompareTheChosenUsersPassword()
{
    ScriptedMessages msgs;
    addUser(QStringLiteral("001"), QStringLiteral("JOAO"), QStringLiteral("PRIMEIRO"));
    addUser(QStringLiteral("002"), QStringLiteral("JOAO"), QStringLiteral("SEGUNDO"));
    TFEntrada form;
    form.show();
    QCOMPARE(listed(form), (QStringList{QStringLiteral("JOAO"), QStringLiteral("JOAO")}));
    // The order of two equal nicknames is not relied on, so the row is found by the user id kept
    // in UserRole. If item 0 holds "001", second is 1 and the first attempt is made on row 0.
    const int second = form.CB_USR->item(0)->data(Qt::UserRole).toString() == QLatin1String("002") ? 0 : 1;
    // With two rows, 1 - second is the other one, whose own password is PRIMEIRO, so SEGUNDO must
    // be refused there.
    form.CB_USR->setCurrentRow(1 - second);
    attempt(form, QStringLiteral("SEGUNDO"));
    QCOMPARE(msgs.lastText(), QStringLiteral("Senha Inválida!"));
    form.CB_USR->setCurrentRow(second);
    attempt(form, QStringLiteral("SEGUNDO"));
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(AppState().CurrentUserId, QStringLiteral("002"));
}

// With no row selected there is no user to name, so the log gets the placeholder id 00000 and
// record 0. The message differs from the one for a wrong password. The focus is read with
// focusWidget, which also answers when the window is not active.
void TestLogin::noUserToChooseIsLoggedUnderUnknownUser()
{
    ScriptedMessages msgs;
    TFEntrada form;
    form.show();
    attempt(form, QStringLiteral("QUALQUER"));
    QVERIFY(form.isVisible());
    QCOMPARE(msgs.lastText(), QStringLiteral("Nenhum usuário informado ou não encontrado! Favor Verificar"));
    // Nobody to pick: the password is what is tried again, from an empty box.
    QCOMPARE(form.focusWidget(), static_cast<QWidget *>(form.EditSEN));
    QCOMPARE(form.EditSEN->text(), QString());
    QCOMPARE(logRows(), QStringList{QStringLiteral("00000|FEntrada|0|0|Nenhum usuário informado")});
}

// Each stored password must accept the typed form beside it. The last row shows that a user with
// an empty password enters by pressing the button on an empty box.
void TestLogin::passwordTypedInLowerCaseOrEmpty_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::newRow("lower case") << "SEGREDO" << "segredo";
    QTest::newRow("blanks around") << "SEGREDO" << "  SEGREDO ";
    QTest::newRow("empty password") << "" << "";
}

void TestLogin::passwordTypedInLowerCaseOrEmpty()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    addUser(QStringLiteral("001"), QStringLiteral("ANA"), stored);
    TFEntrada form;
    form.show();
    attempt(form, typed);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(AppState().CurrentUserId, QStringLiteral("001"));
}

// The apostrophe is in both the nickname and the password, so it passes through the listing, the
// comparison and the current user's name. A wrong password comes first, to show that the quote
// does not simply let anything match.
void TestLogin::apostrophesBreakNothing()
{
    ScriptedMessages msgs;
    addUser(QStringLiteral("001"), QStringLiteral("D'ÁVILA"), QStringLiteral("A'B"));
    TFEntrada form;
    form.show();
    attempt(form, QStringLiteral("A'X"));
    QCOMPARE(msgs.lastText(), QStringLiteral("Senha Inválida!"));
    attempt(form, QStringLiteral("a'b"));
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(AppState().CurrentUserNick, QStringLiteral("D'ÁVILA"));
}

// Fourteen letters are typed and the last four are dropped, so a longer password could not be
// entered here.
void TestLogin::passwordBoxTakesTenCapitals()
{
    TFEntrada form;
    form.show();
    QTest::keyClicks(form.EditSEN, QStringLiteral("abcdefghijklmn"));
    QCOMPARE(form.EditSEN->text(), QStringLiteral("ABCDEFGHIJ"));
    QCOMPARE(form.EditSEN->echoMode(), QLineEdit::Password);
}

// The arrow keys, Home and End pressed in the password box act on the user list, so a user can be
// picked without leaving the box.
void TestLogin::keysInThePasswordBoxMoveTheSelection()
{
    ScriptedMessages msgs;
    addUser(QStringLiteral("001"), QStringLiteral("ANA"), QStringLiteral("UM"));
    addUser(QStringLiteral("002"), QStringLiteral("BETO"), QStringLiteral("DOIS"));
    addUser(QStringLiteral("003"), QStringLiteral("CARLA"), QStringLiteral("TRES"));
    TFEntrada form;
    form.show();
    form.activateWindow();
    form.EditSEN->setFocus();
    struct Step { Qt::Key key; int row; };
    // The walk starts on row 0, selected when the form opens. Up from there wraps to the last row,
    // 2, and Down from 2 wraps to 0. Home and End go to the ends and do not wrap, so Home on row 0
    // stays there.
    const Step steps[] = {{Qt::Key_Up, 2}, {Qt::Key_Down, 0}, {Qt::Key_Down, 1}, {Qt::Key_End, 2},
                          {Qt::Key_Down, 0}, {Qt::Key_Home, 0}, {Qt::Key_End, 2}, {Qt::Key_Home, 0}};
    for (const Step &s : steps) {
        QTest::keyClick(form.EditSEN, s.key);
        QCOMPARE(form.CB_USR->currentRow(), s.row);
    }
    form.CB_USR->setCurrentRow(1);
    QTest::keyClicks(form.EditSEN, QStringLiteral("dois"));
    // Return in the box does the same as pressing "Entrar".
    QTest::keyClick(form.EditSEN, Qt::Key_Return);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(AppState().CurrentUserId, QStringLiteral("002"));
}

void TestLogin::databaseErrorLeavesTheFormUsable()
{
    ScriptedMessages msgs;
    TFEntrada form;
    form.show();
    // Taking the log table away makes the attempt fail at its log row, while the user table can
    // still be read.
    TestDatabase::Exec(QStringLiteral("Rename Table SEG_HIS To SEG_HIS_X"));
    attempt(form, QStringLiteral("QJX"));
    // Put back before any check, because a failed check leaves the test at once and the later
    // tests would then find no log table.
    TestDatabase::Exec(QStringLiteral("Rename Table SEG_HIS_X To SEG_HIS"));
    QCOMPARE(msgs.shown().size(), 1);
    QCOMPARE(msgs.shown().first().icon, MessageIcon::Error);
    // The message must carry the database's own text, recognised by the table name; case is
    // ignored because servers may report it differently.
    QVERIFY2(msgs.lastText().contains(QStringLiteral("SEG_HIS"), Qt::CaseInsensitive), qPrintable(msgs.lastText()));
    // Nothing was granted, and the form takes the next try.
    QVERIFY(form.isVisible());
    QVERIFY(!AppState().AccessGranted);
    QVERIFY(AppState().CurrentUserId.isEmpty());
    // The same password enters now that the row can be written, so the failed attempt left nothing
    // behind that blocks the form.
    attempt(form, QStringLiteral("QJX"));
    QCOMPARE(form.result(), int(QDialog::Accepted));
}

void TestLogin::promptMasterPasswordAuthorisesAsBuiltInUser()
{
    AppState().CurrentUserId = QStringLiteral("001");
    AppState().CurrentUserIdCopy = QStringLiteral("001");
    // A leftover from an earlier authorisation. Building the prompt must clear it, before it is
    // shown and before anything is typed, so that an old approval cannot count for a new action.
    AppState().AuthorisingUserId = QStringLiteral("old");
    TFUSR_AUT prompt;
    QVERIFY(AppState().AuthorisingUserId.isEmpty());
    prompt.show();
    QCOMPARE(prompt.Label_T1->text(), QStringLiteral("Autorização de Serviço"));
    attempt(prompt, QStringLiteral("QJX"));
    QCOMPARE(AppState().AuthorisingUserId, QStringLiteral("QJX"));
    // The clerk stays the current user; only the authoriser field changes.
    QCOMPARE(AppState().CurrentUserId, QStringLiteral("001"));
    // Here the acting user and the record differ: the clerk 001 is logged as acting, and the
    // built-in user as the one whose password was given.
    QCOMPARE(logRows(), QStringList{QStringLiteral("001|FUSR_AUT|QJX|0|Entrada de usuário sem restrições")});
}

// Four wrong tries close the prompt as they close the login, but the program goes on and the clerk
// stays logged in.
void TestLogin::promptLeavesTheCurrentUserAlone()
{
    ScriptedMessages msgs;
    addUser(QStringLiteral("002"), QStringLiteral("CHEFE"), QStringLiteral("CHAVE"));
    AppState().CurrentUserId = QStringLiteral("001");
    AppState().CurrentUserNick = QStringLiteral("ANA");
    AppState().AccessGranted = true;
    TFUSR_AUT prompt;
    prompt.show();
    for (int i = 0; i < 4; ++i)
        attempt(prompt, QStringLiteral("ERRADA"));
    QVERIFY(!prompt.isVisible());
    QVERIFY(AppState().AuthorisingUserId.isEmpty());
    QVERIFY(AppState().AccessGranted);
    // A refusal is logged under 002, the user whose password was tried, and not under the clerk.
    QCOMPARE(logRows().last(), QStringLiteral("002|FUSR_AUT|002|0|Nº de tentativas de acesso esgotadas"));

    // A new prompt counts its tries from the start, so the exhausted one does not lock the
    // authoriser out.
    TFUSR_AUT again;
    again.show();
    attempt(again, QStringLiteral("CHAVE"));
    QCOMPARE(AppState().AuthorisingUserId, QStringLiteral("002"));
    QCOMPARE(AppState().CurrentUserId, QStringLiteral("001"));
    QCOMPARE(AppState().CurrentUserNick, QStringLiteral("ANA"));
    // Once granted, the row is written under the clerk, with the authoriser 002 as the record.
    QCOMPARE(logRows().last(), QStringLiteral("001|FUSR_AUT|002|0|Autorização de acesso consedida"));
}

void TestLogin::cancelledPromptRefusesTheAction()
{
    ScriptedMessages msgs;
    AppState().CurrentUserId = QStringLiteral("001");
    AppState().AccessGranted = true;
    // Set up first, since RequestAuthorisation shows the prompt modally and returns only with its
    // answer.
    WhenModalShown([](QWidget *modal) { Click(modal, QStringLiteral("B_Cancelar")); });
    // The first form and the right are what permission is asked for. The next three values and the
    // last text go into the log row of the refusal.
    QVERIFY(!RequestAuthorisation(nullptr, QStringLiteral("FBOL_ASS"), QStringLiteral("ALT"),
                                  QStringLiteral("FBOL_ASS"), QStringLiteral("000001"), QStringLiteral("1"),
                                  QStringLiteral("Acesso negado FBOL_ASS - Alterar Dados")));
    QCOMPARE(msgs.lastText(), QStringLiteral("Usuário não autorizado!"));
    QCOMPARE(logRows(), QStringList{QStringLiteral("001|FBOL_ASS|000001|1|Acesso negado FBOL_ASS - Alterar Dados")});
    // The exit question still follows a cancelled prompt.
    QVERIFY(AppState().AccessGranted);
}

// An authorisation stays pending until the clerk's matching log row is written, and that row then
// brings a second one naming the authoriser. The stages below show what uses the pending
// authorisation up, what leaves it alone and what cancels it.
void TestLogin::authoriserNamedWithTheClerksRow()
{
    ScriptedMessages msgs;
    addUser(QStringLiteral("002"), QStringLiteral("CHEFE"), QStringLiteral("CHAVE"));
    // 002 may change and delete on FLAN. The clerk 001 has no rights row yet and so depends on an
    // authoriser.
    TestDatabase::Exec(QStringLiteral("Insert Into SEG_USR (ID_USR, ID_SEG_FRM, INS, ALT, EXC, IMP, CON) Values "
                                      "('002', 'FLAN', 'N', 'S', 'S', 'N', 'S')"));
    AppState().CurrentUserId = QStringLiteral("001");
    // The right is asked on FLAN, but the log is kept under FLAN_D and record 000007. Later rows
    // must repeat that form, record and operation to match.
    const auto authorise = [](const QString &password, const QString &right, const QString &operation) {
        // The password is captured by value, so the handler holds its own copy whenever it runs.
        WhenModalShown([password](QWidget *modal) { attempt(*qobject_cast<TLoginFormBase *>(modal), password); });
        return RequestAuthorisation(nullptr, QStringLiteral("FLAN"), right, QStringLiteral("FLAN_D"),
                                    QStringLiteral("000007"), operation, QStringLiteral("Acesso negado"));
    };
    // The authoriser's text is built from the clerk's: "Autorizou" goes in after the form name and
    // "de 001" is added at the end.
    const QString clerkRow = QStringLiteral("001|FLAN_D|000007|1|FLAN - Alterar Dados");
    const QString authoriserRow = QStringLiteral("002|FLAN_D|000007|1|FLAN - Autorizou Alterar Dados de 001");

    QVERIFY(authorise(QStringLiteral("CHAVE"), QStringLiteral("ALT"), QStringLiteral("1")));
    // Rows of other records and operations are the clerk's alone.
    WriteAccessLog(QStringLiteral("001"), QStringLiteral("FLAN_D"), QStringLiteral("000008"), QStringLiteral("1"),
                   QStringLiteral("outro registro"));
    // A save undone takes the authoriser's row with it; the next attempt writes it again.
    QVERIFY_THROWS_EXCEPTION(DbError, RunUnitOfWork([&] {
        // This row matches and would bring the authoriser's row with it; both belong to the unit
        // that is about to fail.
        WriteAccessLog(QStringLiteral("001"), QStringLiteral("FLAN_D"), QStringLiteral("000007"),
                       QStringLiteral("1"), QStringLiteral("FLAN - Alterar Dados"));
        // The missing table raises DbError inside the unit, which undoes what was written before
        // it.
        RunSql(QStringLiteral("Select * From TABELA_INEXISTENTE"));
    }));
    // The same action again, this time carried through. The authorisation must have survived the
    // undone attempt.
    RunUnitOfWork([&] {
        WriteAccessLog(QStringLiteral("001"), QStringLiteral("FLAN_D"), QStringLiteral("000007"),
                       QStringLiteral("1"), QStringLiteral("FLAN - Alterar Dados"));
        // A second row of the same action names the authoriser no more.
        WriteAccessLog(QStringLiteral("001"), QStringLiteral("FLAN_D"), QStringLiteral("000007"),
                       QStringLiteral("1"), QStringLiteral("FLAN - Alterar Dados"));
    });
    // The rows of the failed unit are absent. The authoriser appears once, directly after the
    // first matching clerk row, and the second clerk row stands alone.
    QCOMPARE(logRows(), (QStringList{QStringLiteral("001|FUSR_AUT|002|0|Autorização de acesso consedida"),
                                     QStringLiteral("001|FLAN_D|000008|1|outro registro"), clerkRow,
                                     authoriserRow, clerkRow}));

    // An action of the clerk's own afterwards is not the authoriser's.
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    // Leaves a new authorisation pending, with no matching row written yet.
    QVERIFY(authorise(QStringLiteral("CHAVE"), QStringLiteral("ALT"), QStringLiteral("1")));
    // From here the clerk has the right to change on FLAN and needs nobody's approval for it.
    TestDatabase::Exec(QStringLiteral("Insert Into SEG_USR (ID_USR, ID_SEG_FRM, INS, ALT, EXC, IMP, CON) Values "
                                      "('001', 'FLAN', 'N', 'S', 'N', 'N', 'S')"));
    // The check passes on the clerk's own right and must drop the pending authorisation. Otherwise
    // the next row, which has the same form, record and operation, would name 002.
    QVERIFY(CheckFormPermission(QStringLiteral("FLAN"), QStringLiteral("ALT"), QStringLiteral("FLAN_D"),
                                QStringLiteral("000007"), QStringLiteral("1"), QStringLiteral("negado")));
    WriteAccessLog(QStringLiteral("001"), QStringLiteral("FLAN_D"), QStringLiteral("000007"), QStringLiteral("1"),
                   QStringLiteral("FLAN - Alterar Dados"));
    QVERIFY(!logRows().contains(authoriserRow));

    // The master password adds nothing to what is written today.
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    // The clerk's rights row has "N" for EXC, so this deletion goes through on the built-in
    // password alone.
    QVERIFY(authorise(QStringLiteral("QJX"), QStringLiteral("EXC"), QStringLiteral("2")));
    WriteAccessLog(QStringLiteral("001"), QStringLiteral("FLAN_D"), QStringLiteral("000007"), QStringLiteral("2"),
                   QStringLiteral("FLAN - Excluir Dados"));
    // Two rows only: the prompt's own entry and the clerk's action, with no row naming an
    // authoriser.
    QCOMPARE(logRows(), (QStringList{QStringLiteral("001|FUSR_AUT|QJX|0|Entrada de usuário sem restrições"),
                                     QStringLiteral("001|FLAN_D|000007|2|FLAN - Excluir Dados")}));
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
