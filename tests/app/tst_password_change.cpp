// The password change of the logged-in user.
#include "app/data_module.h"
#include "app/form_registry.h"
#include "app/main_window.h"
#include "app/menu_commands.h"
#include "app/password.h"
#include "app/password_change_form.h"
#include "common/app_state.h"
#include "common/sql.h"
#include "support/gui_helpers.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

namespace {
const QString kMismatch = QStringLiteral(
    "O conteudo do campo \"Digite Nova Senha\" está diferente do conteudo do campo \"Confirme Nova Senha\"!");

// Reads the column as it is stored, in encoded form, so the tests compare it with EncodePassword
// of the plain text they expect.
QString storedPassword()
{
    return TestDatabase::Scalar(QStringLiteral("Select SEN From USR Where ID_USR = '001'"));
}
}

// The tests share one database and the global AppState(). Nothing carries over between them,
// because init() rebuilds both before each test function and before each data row of confirm().
class TestPasswordChange : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void showsTheCurrentUser();
    void confirm_data();
    void confirm();
    void emptyNewPasswordIsStored();
    void builtInUserClosesAtOnce();
    void cancelAndEscChangeNothing();
    void menuCommandLogsItsOpeningWithoutCheck();
};

void TestPasswordChange::initTestCase()
{
    // A skip raised here, in initTestCase(), makes Qt Test pass over the test functions too, so
    // none of them runs without a database.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    // The tests close their windows again and again. With the default setting, closing the last
    // one could ask the application to quit and disturb a later event loop.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestPasswordChange::init()
{
    // Both tables are emptied first, so the fixed user ids can be inserted again and the checks on
    // SEG_HIS see only what the current test wrote.
    TestDatabase::Exec(QStringLiteral("Delete From USR"));
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    // User 002 is there to show that a change reaches one row only. The two-argument arg() fills
    // %1 and %2 in a single pass, so a percent sign inside the first encoded password is not taken
    // for a placeholder.
    TestDatabase::Exec(QStringLiteral("Insert Into USR (ID_USR, NOM, APE, SEN, SIT) Values "
                                      "('001', 'Ana Maria', 'ANA', %1, 'A'), ('002', 'Beto', 'BETO', %2, 'A')")
                           .arg(SqlQuote(EncodePassword(QStringLiteral("VELHA"))),
                                SqlQuote(EncodePassword(QStringLiteral("OUTRA")))));
    // Reset for each test because some of them change these values: builtInUserClosesAtOnce()
    // replaces the user id, and a form that opens sets Tela.
    AppState().CurrentUserId = QStringLiteral("001");
    AppState().CurrentUserIdCopy = QStringLiteral("001");
    AppState().Tela = QStringLiteral("FPRI");
}

void TestPasswordChange::showsTheCurrentUser()
{
    TFSEN form;
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("Manutenção de Senhas"));
    QCOMPARE(form.EditCOD->text(), QStringLiteral("001"));
    QCOMPARE(form.EditAPE->text(), QStringLiteral("ANA"));
    QCOMPARE(form.EditNOM->text(), QStringLiteral("Ana Maria"));
    QVERIFY(form.EditNOM->isReadOnly());
    QCOMPARE(form.EditNOVA1->maxLength(), 10);
    // init() left FPRI here, so this value can only come from the form.
    QCOMPARE(AppState().Tela, QStringLiteral("FSEN"));
}

// An empty focus column marks a row where the change succeeds. The storedAs column holds plain
// text, which confirm() encodes before comparing.
void TestPasswordChange::confirm_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("new1");
    QTest::addColumn<QString>("new2");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("storedAs");
    // The two new passwords agree, so only the check of the current one can stop this row. The
    // next row is the reverse.
    QTest::newRow("wrong current password") << "ERRADA" << "NOVA" << "NOVA"
                                            << "Senha atual inválida! Tente Novamente." << "EditSEN" << "VELHA";
    QTest::newRow("new passwords differ") << "VELHA" << "NOVA" << "NOVO" << kMismatch << "EditNOVA1" << "VELHA";
    QTest::newRow("changed") << "VELHA" << "NOVA" << "NOVA" << "Senha alterada com Sucesso!" << "" << "NOVA";
    // Typing " velha " must match the stored VELHA, and nova'1 and NOVA'1 count as the same new
    // password, stored as NOVA'1. The apostrophe also shows that the value survives being put into
    // the SQL statement.
    QTest::newRow("current typed in lower case with blanks") << " velha " << "nova'1" << "NOVA'1"
                                                             << "Senha alterada com Sucesso!" << "" << "NOVA'1";
}

void TestPasswordChange::confirm()
{
    QFETCH(QString, current);
    QFETCH(QString, new1);
    QFETCH(QString, new2);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, storedAs);
    ScriptedMessages msgs;
    TFSEN form;
    form.show();
    QTest::keyClicks(form.EditSEN, current);
    QTest::keyClicks(form.EditNOVA1, new1);
    QTest::keyClicks(form.EditNOVA2, new2);
    Click(&form, QStringLiteral("B_CONFIRMA"));
    // Comparing the whole list also proves that no second message followed.
    QCOMPARE(msgs.texts(), QStringList{message});
    QCOMPARE(msgs.shown().first().icon, MessageIcon::Information);
    QVERIFY(msgs.shown().first().caption != QStringLiteral("ATENÇÃO"));
    if (focus.isEmpty()) {
        QCOMPARE(form.result(), int(QDialog::Accepted));
    } else {
        QVERIFY(form.isVisible());
        // Asks the form for its own focus widget, which Qt keeps even when the window is not the
        // active one.
        QCOMPARE(form.focusWidget()->objectName(), focus);
    }
    QCOMPARE(storedPassword(), EncodePassword(storedAs));
    // The other user's password and the access log are untouched.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select SEN From USR Where ID_USR = '002'")),
             EncodePassword(QStringLiteral("OUTRA")));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_HIS")), QStringLiteral("0"));
}

// The two new fields are left untouched, so they agree with each other and the change goes
// through.
void TestPasswordChange::emptyNewPasswordIsStored()
{
    ScriptedMessages msgs;
    TFSEN form;
    form.show();
    QTest::keyClicks(form.EditSEN, QStringLiteral("VELHA"));
    Click(&form, QStringLiteral("B_CONFIRMA"));
    QCOMPARE(msgs.lastText(), QStringLiteral("Senha alterada com Sucesso!"));
    QCOMPARE(storedPassword(), QString());
}

void TestPasswordChange::builtInUserClosesAtOnce()
{
    ScriptedMessages msgs;
    AppState().CurrentUserId = QStringLiteral("QJX");
    TFSEN form;
    // Closed by itself, not by the guard that ends a form left open.
    bool guardClosedIt = false;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &form, [&] {
        guardClosedIt = true;
        form.reject();
    });
    // Started before exec(), which blocks until the form closes. A form that stayed open would be
    // rejected after 60 seconds and the flag would fail the test instead of hanging it.
    guard.start(60000);
    form.exec();
    QVERIFY(!guardClosedIt);
    QVERIFY(msgs.shown().isEmpty());
    QCOMPARE(storedPassword(), EncodePassword(QStringLiteral("VELHA")));
}

void TestPasswordChange::cancelAndEscChangeNothing()
{
    // What is typed would be a valid change, so an unchanged password shows that leaving the form
    // saved nothing, not that a check refused it.
    for (bool esc : {false, true}) {
        TFSEN form;
        form.show();
        QTest::keyClicks(form.EditSEN, QStringLiteral("VELHA"));
        QTest::keyClicks(form.EditNOVA1, QStringLiteral("X"));
        QTest::keyClicks(form.EditNOVA2, QStringLiteral("X"));
        if (esc)
            QTest::keyClick(form.EditNOVA2, Qt::Key_Escape);
        else
            Click(&form, QStringLiteral("B_CANCELA"));
        QVERIFY(!form.isVisible());
        QCOMPARE(storedPassword(), EncodePassword(QStringLiteral("VELHA")));
    }
}

void TestPasswordChange::menuCommandLogsItsOpeningWithoutCheck()
{
    RegisterAllForms();
    ScriptedMessages msgs;
    TFPRI window;
    window.SetQuitsApplication(false);
    // Creating the main window empties the current user; the login sets it.
    AppState().CurrentUserId = QStringLiteral("001");
    AppState().CurrentUserIdCopy = QStringLiteral("001");
    QVERIFY(window.MenuAction(QStringLiteral("AlterarSenha1Click"))->isEnabled());
    // Set up before the click, since the modal form holds up click() until it is closed, and this
    // handler is what closes it.
    WhenModalShown([](QWidget *modal) {
        auto *form = qobject_cast<TFSEN *>(modal);
        QVERIFY(form);
        QCOMPARE(form->EditAPE->text(), QStringLiteral("ANA"));
        Click(form, QStringLiteral("B_CANCELA"));
    });
    window.ToolButton(QStringLiteral("SB_SEN"))->click();
    // Columns are joined with bars in the order selected, so the empty place between FSEN and 4 is
    // ID_REG. Opening the form directly, as confirm() does, leaves SEG_HIS empty.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_USR, ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS From SEG_HIS")),
             QStringList{QStringLiteral("001|FSEN||4|Acessando formulário FSEN")});
    // The form sets Tela to FSEN while open, so FPRI here means it was put back after closing.
    QCOMPARE(AppState().Tela, QStringLiteral("FPRI"));
    QVERIFY(msgs.shown().isEmpty());
}

QTEST_MAIN(TestPasswordChange)
#include "tst_password_change.moc"
