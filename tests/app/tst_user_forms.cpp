// Users and user groups: their registers, the rights grid and the rows a save
// writes, and where these two forms differ from the other registers.
#include "app/data_module.h"
#include "app/form_registry.h"
#include "app/password.h"
#include "app/user_form.h"
#include "app/user_group_form.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/report/report_preview.h"
#include "support/gui_helpers.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// Reads the five rights of one grid line in column order: include, alter, delete, print, consult.
// The row counts from 1, as the form's own grid handlers count, while QTableWidget counts from 0,
// hence row - 1. Column 0 is the description and is left out. The line must already be filled,
// because item() returns null for a cell that was never set.
QStringList rightsOf(const QTableWidget *grid, int row)
{
    QStringList r;
    for (int c = 1; c <= 5; ++c)
        r << grid->item(row - 1, c)->text();
    return r;
}

} // namespace

// Drives the two forms through their buttons, keys and handlers, then checks the outcome in the
// database, in the messages shown and in the history table. The tests share one database and the
// global AppState, so init() puts both back to a known start before each test and each data row.
// Qt Test runs only the private slots; the helpers below them stay out of the run because they are
// plain private members.
class TestUserForms : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void registeredByName();
    void newUserGetsDefaultRightsOnEveryForm();
    void validation_data();
    void validation();
    void sameNameRefusedSameNicknameAccepted();
    void rightsGridDoubleClick_data();
    void rightsGridDoubleClick();
    void alterationKeepsOrReplacesThePassword();
    void browsingShowsTheUsersRights();
    void searchByGroup();
    void refusals_data();
    void refusals();
    void userWithScratchRowsCannotBeDeleted();
    void shortcutsWhateverTheButtons();
    void showKeepsPickerResultAndPickerReturnsKey();
    void printsEvenEmptyWithLogoFile();
    void groupCodeLeavesToPickerWhenUnknown();
    void saveKeyInTheGroupPairSavesOnly_data();
    void saveKeyInTheGroupPairSavesOnly();
    void groups();

private:
    std::unique_ptr<TFUSR_P> openUsers(const QString &user);
    void addUser(const QString &id, const QString &name, const QString &nick, const QString &group,
                 const QString &password = {});
    // History rows as text, the columns joined by a bar: user, form, key of the record, action and
    // description. The action is 0 for an insertion, 1 for an alteration, 2 for a deletion and 3
    // for printing, so inserting user 001 as QJX reads "QJX|FUSR_P|001|0|FUSR - Inserindo Dados".
    QStringList log() const
    {
        return TestDatabase::Rows(QStringLiteral("Select ID_USR, ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS From SEG_HIS"));
    }
    // Number of forms that belong to a module. It is the expected line count of the rights grid
    // and the expected number of SEG_USR rows for a saved user.
    int m_forms = 0;
};

void TestUserForms::initTestCase()
{
    // A skip in initTestCase() skips the whole class, so a machine without a server reports
    // skipped tests and not failed ones.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    // Freezes the date that a new user is given: the edit field must show 3 February 2010 and the
    // saved row 03/02/2010.
    Clock::Fix(QDateTime(QDate(2010, 2, 3), QTime(9, 5, 7)));
    // The join leaves out a form whose module does not exist. The count is taken once, which holds
    // because init() never touches SEG_FRM or SEG_MDL.
    m_forms = TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_FRM, SEG_MDL Where SEG_FRM.ID_SEG_MDL = SEG_MDL.ID_SEG_MDL"))
                  .toInt();
    // Guards the later comparisons: with no forms, an empty grid and an empty SEG_USR would match
    // a count of 0 and prove nothing.
    QVERIFY(m_forms > 10);
}

void TestUserForms::init()
{
    // Only the tables these tests write to are emptied. With USR empty, the first user saved
    // through the form gets code 001.
    for (const char *table : {"USR", "USR_GRU", "SEG_USR", "SEG_HIS", "PESQ", "TMP_FIN"})
        TestDatabase::Exec(QStringLiteral("Delete From %1").arg(QLatin1String(table)));
    // Groups 01 and 02 are the fixed start: the next group saved becomes 03, and codes such as 07
    // or 09 are unknown.
    TestDatabase::Exec(QStringLiteral("Insert Into USR_GRU Values ('01', 'ADMINISTRADORES'), ('02', 'BALCAO')"));
    // AppState outlives a single test, so a key picked or a logo path set by one test would
    // otherwise reach the next.
    AppState().PickerResult.clear();
    AppState().ReportLogoPath.clear();
}

void TestUserForms::cleanup()
{
    // The interceptor set by the printing test refers to that test's local list. It is removed
    // here, not at the end of that test, because a failed check returns early and cleanup() still
    // runs.
    ReportPreview::SetInterceptor({});
}

// Inserts a user directly, past the form, so neither rights nor history rows are written for it.
// The password is encoded here just as the tests expect to find it stored. The values are pasted
// into the SQL text as they are, so test data must contain no quotes.
void TestUserForms::addUser(const QString &id, const QString &name, const QString &nick, const QString &group,
                            const QString &password)
{
    // The placeholders follow the column order of USR: code, name, nickname, date, password,
    // situation, group. Passing the five values in one arg() call replaces them in a single pass,
    // so a percent sign inside an encoded password is not taken for another placeholder.
    TestDatabase::Exec(QStringLiteral("Insert Into USR Values ('%1', '%2', '%3', '2009-12-31', '%4', 'A', '%5')")
                           .arg(id, name, nick, EncodePassword(password), group));
}

// Opens the users form as the given user and hands ownership to the test, which destroys the form
// when the pointer goes out of scope. The user is set before the form is built, since the rights
// checks and the history rows depend on it.
std::unique_ptr<TFUSR_P> TestUserForms::openUsers(const QString &user)
{
    AppState().CurrentUserId = user;
    AppState().CurrentUserIdCopy = user;
    auto form = std::make_unique<TFUSR_P>();
    // Shown modeless, so the only modal window is the one a test waits for.
    form->setWindowModality(Qt::NonModal);
    // The focus checks in the tests need an active window: hasFocus() stays false in a window that
    // is not active.
    form->show();
    form->activateWindow();
    // QVERIFY returns without a value when it fails, which would not compile in a function
    // returning a pointer, so it sits in a lambda of its own. A failure is recorded, but the form
    // is still returned.
    [&] { QVERIFY(QTest::qWaitForWindowActive(form.get())); }();
    return form;
}

void TestUserForms::registeredByName()
{
    RegisterAllForms();
    for (const char *name : {"TFUSR_P", "TFUSR_GRU_P", "TFRCA"}) {
        // The factory is checked before it is called, and the form name goes into the failure text
        // because the loop covers three forms.
        const FormFactory factory = FindForm(QString::fromLatin1(name));
        QVERIFY2(factory, name);
        std::unique_ptr<QDialog> form(factory(nullptr));
        // The object name is the registered name without its leading T: TFUSR_P gives FUSR_P, the
        // name that also appears in the history rows.
        QCOMPARE(form->objectName(), QString::fromLatin1(name).mid(1));
    }
}

void TestUserForms::newUserGetsDefaultRightsOnEveryForm()
{
    ScriptedMessages messages;
    auto form = openUsers(QStringLiteral("QJX"));
    Click(form.get(), QStringLiteral("B_NOVO"));
    // The grid lists the forms as soon as a new user is started, before anything about that user
    // is in the database.
    QCOMPARE(form->G_SEG->rowCount(), m_forms);
    QCOMPARE(form->ComboField(QStringLiteral("EditSIT"))->currentText(), QStringLiteral("Ativo"));
    QCOMPARE(qobject_cast<QDateEdit *>(form->Field(QStringLiteral("EditDAT")))->date(), QDate(2010, 2, 3));
    QVERIFY(form->LineField(QStringLiteral("EditNOM"))->hasFocus());

    // Typed in lower case on purpose: the saved row must hold JOSE DA SILVA.
    QTest::keyClicks(form->LineField(QStringLiteral("EditNOM")), QStringLiteral("jose da silva"));
    form->LineField(QStringLiteral("EditAPE"))->setText(QStringLiteral("JOSE"));
    // Enter walks the page as it reads: the nickname, the password beside it,
    // the date beside that, then the group on the next row.
    form->LineField(QStringLiteral("EditAPE"))->setFocus();
    // Each Enter goes to whichever widget has the focus at that moment, so a wrong step in the
    // order shows at the next check.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(form->LineField(QStringLiteral("EditSEN"))->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // A date edit contains an inner line edit, so the focus may be reported on the field itself or
    // on a child of it; either counts as having arrived.
    QVERIFY(form->Field(QStringLiteral("EditDAT"))->isAncestorOf(QApplication::focusWidget())
            || form->Field(QStringLiteral("EditDAT"))->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(form->LineField(QStringLiteral("EditID_USR_GRU"))->hasFocus());
    // setText() sends no key events, yet the password expected below is the encoding of ABC.
    // Turning it to upper case therefore must not depend on typing.
    form->LineField(QStringLiteral("EditSEN"))->setText(QStringLiteral("abc"));
    form->LineField(QStringLiteral("EditID_USR_GRU"))->setText(QStringLiteral("01"));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QVERIFY(messages.shown().isEmpty());

    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From USR")),
             QStringList{QStringLiteral("001|JOSE DA SILVA|JOSE|03/02/2010|%1|A|01").arg(EncodePassword(QStringLiteral("ABC")))});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_USR Where ID_USR = '001'")),
             QString::number(m_forms));
    // Distinct folds equal rows together, so a single result line proves that each form received
    // the same rights: consult only.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select Distinct INS, ALT, EXC, IMP, CON From SEG_USR")),
             QStringList{QStringLiteral("N|N|N|N|S")});
    // The rights go out as one REPLACE with many value rows. Sections 0 to 1 are the first two
    // lines of that text, the head and the first form, whose id comes from grid column 7.
    QCOMPARE(form->MSQL->toPlainText().section(QLatin1Char('\n'), 0, 1),
             QStringLiteral("REPLACE INTO SEG_USR (ID_USR, ID_SEG_FRM, INS, ALT, EXC, IMP, CON) VALUES \n('001', '%1', 'N', 'N', 'N', 'N', 'S'),")
                 .arg(form->G_SEG->item(0, 7)->text()));
    // The last value row ends with a semicolon, where the first one above ends with a comma.
    QVERIFY(form->MSQL->toPlainText().endsWith(QStringLiteral("'S');")));
    QCOMPARE(log(), QStringList{QStringLiteral("QJX|FUSR_P|001|0|FUSR - Inserindo Dados")});

    // The next user can be typed and saved at once; an empty password stays empty.
    QVERIFY(form->InEditMode());
    QCOMPARE(form->LineField(QStringLiteral("EditSEN"))->text(), QString());
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("MARIA"));
    form->LineField(QStringLiteral("EditAPE"))->setText(QStringLiteral("MARIA"));
    form->LineField(QStringLiteral("EditID_USR_GRU"))->setText(QStringLiteral("02"));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QVERIFY(messages.shown().isEmpty());
    // The brackets make an empty password visible: 002[] shows that nothing stands between them,
    // and so that no encoding of an empty text was stored.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat(ID_USR, '[', SEN, ']') From USR Where NOM = 'MARIA'")),
             QStringLiteral("002[]"));
}

void TestUserForms::validation_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("nick");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("name") << "" << "01" << "X" << "Nenhum Usuário informado! Favor verificar." << "EditNOM";
    // Group and nickname are both missing here, and only the group is reported, which pins the
    // order of the checks: name, group, nickname.
    QTest::newRow("group before nickname") << "JOSE" << "" << "" << "Grupo de Usuários não informado! Favor verificar."
                                           << "EditID_USR_GRU";
    QTest::newRow("nickname") << "JOSE" << "01" << "" << "Apelido não informado! Favor verificar." << "EditAPE";
}

void TestUserForms::validation()
{
    QFETCH(QString, name);
    QFETCH(QString, group);
    QFETCH(QString, nick);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    ScriptedMessages messages;
    auto form = openUsers(QStringLiteral("QJX"));
    Click(form.get(), QStringLiteral("B_NOVO"));
    form->LineField(QStringLiteral("EditNOM"))->setText(name);
    form->LineField(QStringLiteral("EditID_USR_GRU"))->setText(group);
    form->LineField(QStringLiteral("EditAPE"))->setText(nick);
    // Calls the handler directly, so the check does not depend on how the button passes on its
    // click.
    form->B_GRAVARClick();
    // Exactly one message: checking stops at the first field that fails, and the focus goes to
    // that field.
    QCOMPARE(messages.texts(), QStringList{message});
    QVERIFY(form->Field(focus)->hasFocus());
    // A refused save leaves no trace, neither a user nor a history row.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From USR")), QStringLiteral("0"));
    QVERIFY(log().isEmpty());
}

void TestUserForms::sameNameRefusedSameNicknameAccepted()
{
    addUser(QStringLiteral("001"), QStringLiteral("JOSE DA SILVA"), QStringLiteral("JOSE"), QStringLiteral("01"));
    ScriptedMessages messages;
    auto form = openUsers(QStringLiteral("QJX"));
    Click(form.get(), QStringLiteral("B_NOVO"));
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("JOSE DA SILVA"));
    form->LineField(QStringLiteral("EditAPE"))->setText(QStringLiteral("ZE"));
    form->LineField(QStringLiteral("EditID_USR_GRU"))->setText(QStringLiteral("01"));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    // The message names the code of the user who already has that name. The form stays in edit
    // mode after it, so the same page can be corrected and saved below.
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Usuário já cadastrado com o Código [ '001' ]! Favor verificar.")});
    messages.clear();
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("JOSE DOS SANTOS"));
    form->LineField(QStringLiteral("EditAPE"))->setText(QStringLiteral("JOSE"));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QVERIFY(messages.shown().isEmpty());
    // Two users now share the nickname JOSE; only the name has to be unique.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From USR Where APE = 'JOSE'")), QStringLiteral("2"));
}

void TestUserForms::rightsGridDoubleClick_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    // The rights a new user starts with, which are also what the untouched second line must still
    // show after the click.
    const QStringList defaults{"N", "N", "N", "N", "S"};
    // Without consult no other right makes sense to keep, so taking it away empties the line: S S
    // N S S becomes N N N N N.
    QTest::newRow("Con holding S clears the row") << 5 << QStringList{"S", "S", "N", "S", "S"} << QStringList{"N", "N", "N", "N", "N"};
    // The way back is not symmetrical: granting consult leaves the other four as they are, so S N
    // N N N becomes S N N N S.
    QTest::newRow("Con holding N sets only Con") << 5 << QStringList{"S", "N", "N", "N", "N"} << QStringList{"S", "N", "N", "N", "S"};
    QTest::newRow("description grants everything") << 0 << defaults << QStringList{"S", "S", "S", "S", "S"};
    QTest::newRow("Inc toggles") << 1 << defaults << QStringList{"S", "N", "N", "N", "S"};
    QTest::newRow("Imp toggles back") << 4 << QStringList{"N", "N", "N", "S", "S"} << defaults;
    QTest::newRow("module does not change") << 6 << defaults << defaults;
}

void TestUserForms::rightsGridDoubleClick()
{
    QFETCH(int, column);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    auto form = openUsers(QStringLiteral("QJX"));
    Click(form.get(), QStringLiteral("B_NOVO"));
    for (int c = 1; c <= 5; ++c)
        form->G_SEG->item(0, c)->setText(before.at(c - 1));
    form->G_SEGDblClick(1, column);
    QCOMPARE(rightsOf(form->G_SEG, 1), after);
    // The neighbouring line must keep its defaults, which shows that only the clicked line
    // changes.
    QCOMPARE(rightsOf(form->G_SEG, 2), (QStringList{"N", "N", "N", "N", "S"}));
}

void TestUserForms::alterationKeepsOrReplacesThePassword()
{
    addUser(QStringLiteral("001"), QStringLiteral("JOSE DA SILVA"), QStringLiteral("JOSE"), QStringLiteral("01"),
            QStringLiteral("SENHA"));
    ScriptedMessages messages;
    auto form = openUsers(QStringLiteral("QJX"));
    form->B_PESQClick();
    // Cell() takes the column first and then the row, with row 1 as the first user. Column 5 shows
    // the situation as a word, while the table stores a letter.
    QCOMPARE(form->Cell(5, 1), QStringLiteral("Ativo"));
    Click(form.get(), QStringLiteral("B_ALTERAR"));
    // The password field is loaded with the stored, encoded text. Saving it untouched must write
    // that same text back and not encode it a second time, which the Select after the save checks.
    QCOMPARE(form->LineField(QStringLiteral("EditSEN"))->text(), EncodePassword(QStringLiteral("SENHA")));
    QCOMPARE(form->LineField(QStringLiteral("EditUSR_GRUNOM"))->text(), QStringLiteral("ADMINISTRADORES"));
    form->LineField(QStringLiteral("EditAPE"))->setText(QStringLiteral("ZE"));
    form->ComboField(QStringLiteral("EditSIT"))->setCurrentIndex(1);
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QVERIFY(messages.shown().isEmpty());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat(APE, SIT, SEN) From USR")),
             QStringLiteral("ZEI") + EncodePassword(QStringLiteral("SENHA")));
    // The list already shows the new values without another search.
    QCOMPARE(form->Cell(2, 1), QStringLiteral("ZE"));
    QCOMPARE(form->Cell(5, 1), QStringLiteral("Inativo"));
    QCOMPARE(log(), QStringList{QStringLiteral("QJX|FUSR_P|001|1|FUSR - Alterando Dados")});

    Click(form.get(), QStringLiteral("B_ALTERAR"));
    // A changed field is taken as a new plain password, put in upper case and encoded: nova is
    // stored as the encoding of NOVA.
    form->LineField(QStringLiteral("EditSEN"))->setText(QStringLiteral("nova"));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select SEN From USR")), EncodePassword(QStringLiteral("NOVA")));
    // The rights were written with the alteration too.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_USR Where ID_USR = '001'")),
             QString::number(m_forms));
}

void TestUserForms::browsingShowsTheUsersRights()
{
    addUser(QStringLiteral("001"), QStringLiteral("JOSE DA SILVA"), QStringLiteral("JOSE"), QStringLiteral("01"));
    // The only rights row of this user; the grid must still list each of the forms.
    TestDatabase::Exec(QStringLiteral("Insert Into SEG_USR Values ('001', 'FCID', 'S', 'S', 'N', 'S', 'S')"));
    auto form = openUsers(QStringLiteral("QJX"));
    form->B_PESQClick();
    QCOMPARE(form->G_SEG->rowCount(), m_forms);
    // Stays -1 if the form is not in the grid, so the check after the loop fails before a wrong
    // line is read. The line found is kept counting from 1, as rightsOf() expects.
    int cities = -1;
    for (int r = 0; r < form->G_SEG->rowCount(); ++r)
        if (form->G_SEG->item(r, 7)->text() == QLatin1String("FCID"))
            cities = r + 1;
    QVERIFY(cities > 0);
    QCOMPARE(rightsOf(form->G_SEG, cities), (QStringList{"S", "S", "N", "S", "S"}));
    // Rights can be read while browsing, but the grid accepts no clicks outside edit mode.
    QVERIFY(!form->G_SEG->isEnabled());
}

void TestUserForms::searchByGroup()
{
    addUser(QStringLiteral("001"), QStringLiteral("ANA"), QStringLiteral("ANA"), QStringLiteral("02"));
    addUser(QStringLiteral("002"), QStringLiteral("BIA"), QStringLiteral("BIA"), QStringLiteral("01"));
    addUser(QStringLiteral("003"), QStringLiteral("CAIO"), QStringLiteral("CAIO"), QStringLiteral("09")); // no such group
    auto form = openUsers(QStringLiteral("QJX"));
    form->CB_FIELD->setCurrentIndex(2);
    // Qt emits activated() only when a person chooses an entry, not for setCurrentIndex(), so the
    // signal is sent by hand.
    emit form->CB_FIELD->activated(2);
    form->CB_PESQ->setChecked(false);
    form->B_PESQClick();
    QCOMPARE(form->ListQuery(),
             QStringLiteral("Select USR.*, USR_GRU.DES as USR_GRUNOM From USR INNER JOIN USR_GRU ON USR.ID_USR_GRU = "
                            "USR_GRU.ID_USR_GRU Where 1=1\nOrder By USR_GRU.DES"));
    // The inner join drops CAIO, whose group 09 does not exist. Two users remain, and RowCount()
    // is one higher than the users found, since they start at row 1.
    QCOMPARE(form->RowCount(), 3);
    // Ordered by group name, ADMINISTRADORES comes before BALCAO, so user 002 stands ahead of 001.
    QCOMPARE(form->Cell(0, 1), QStringLiteral("002"));
    QCOMPARE(form->Cell(4, 1), QStringLiteral("ADMINISTRADORES"));
    // The search text is now matched against the group name: BAL finds BALCAO and leaves only user
    // 001.
    form->EditPESQ->setText(QStringLiteral("BAL"));
    form->B_PESQClick();
    QCOMPARE(form->RowCount(), 2);
    QCOMPARE(form->Cell(0, 1), QStringLiteral("001"));
}

void TestUserForms::refusals_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("row");
    // Nothing is selected for a new record, and the key column then holds QJX although the refused
    // user is 002. The other three rows carry 001, the user selected in the list.
    QTest::newRow("Novo") << "B_NOVO" << "002|FUSR_P|QJX|0|Acesso negado FUSR - Inserir Dados";
    QTest::newRow("Alterar") << "B_ALTERAR" << "002|FUSR_P|001|1|Acesso negado FUSR - Alterar Dados";
    QTest::newRow("Excluir") << "B_EXCLUIR" << "002|FUSR_P|001|2|Acesso negado FUSR - Excluir Dados";
    QTest::newRow("Imprimir") << "B_IMPRIMIR" << "002|FUSR_P|001|3|Acesso negado FUSR - Imprimindo Dados";
}

void TestUserForms::refusals()
{
    QFETCH(QString, button);
    QFETCH(QString, row);
    addUser(QStringLiteral("001"), QStringLiteral("ANA"), QStringLiteral("ANA"), QStringLiteral("01"));
    addUser(QStringLiteral("002"), QStringLiteral("BIA"), QStringLiteral("BIA"), QStringLiteral("01"));
    // Rights are stored under FUSR, while the history names the form FUSR_P. Consult is the only
    // right granted, so the list opens but each of the four actions is refused.
    TestDatabase::Exec(QStringLiteral("Insert Into SEG_USR Values ('002', 'FUSR', 'N', 'N', 'N', 'N', 'S')"));
    ScriptedMessages messages;
    auto form = openUsers(QStringLiteral("002"));
    // The search makes row 1, user 001, the current record, which is the key expected in the
    // refusals.
    form->B_PESQClick();
    Click(form.get(), button);
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Usuário não autorizado!")});
    QCOMPARE(log(), QStringList{row});
    QVERIFY(!form->InEditMode());
}

void TestUserForms::userWithScratchRowsCannotBeDeleted()
{
    addUser(QStringLiteral("001"), QStringLiteral("ANA"), QStringLiteral("ANA"), QStringLiteral("01"));
    addUser(QStringLiteral("002"), QStringLiteral("BIA"), QStringLiteral("BIA"), QStringLiteral("01"));
    TestDatabase::Exec(QStringLiteral("Insert Into TMP_FIN (ID_USR, COD) Values ('001', 1)"));
    ScriptedMessages messages;
    auto form = openUsers(QStringLiteral("QJX"));
    form->B_PESQClick();
    Click(form.get(), QStringLiteral("B_EXCLUIR"));
    // The refusal comes alone: the confirmation question is not asked when a TMP_FIN row still
    // refers to the user.
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Não é possível excluir registro!")});
    messages.clear();
    form->SetRow(2);
    // The answer has to be queued before the click, because the question is asked while the click
    // is being handled.
    messages.answer(true);
    Click(form.get(), QStringLiteral("B_EXCLUIR"));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Deseja realmente excluir o Usuário \"[ 002 ]\"?")});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_USR From USR")), QStringList{"001"});
    // Only the completed deletion is in the history; the refused attempt on 001 left no row.
    QCOMPARE(log(), QStringList{QStringLiteral("QJX|FUSR_P|002|2|FUSR - Excluir Dados")});
    // Row 2 was the last one, so the selection falls back to the row that remains.
    QCOMPARE(form->Row(), 1);
}

void TestUserForms::shortcutsWhateverTheButtons()
{
    addUser(QStringLiteral("001"), QStringLiteral("ANA"), QStringLiteral("ANA"), QStringLiteral("01"));
    auto form = openUsers(QStringLiteral("QJX"));
    form->B_PESQClick();
    // In the search box Ctrl+A is the box's own (it selects the text); on the list it alters.
    QTest::keyClick(form->EditPESQ, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!form->InEditMode());
    form->G_LISTA->setFocus();
    QTest::keyClick(form->G_LISTA, Qt::Key_A, Qt::ControlModifier);
    // EditKind() is 1 while altering and 0 while inserting, the same numbers the history uses for
    // these actions.
    QCOMPARE(form->EditKind(), 1);
    // Novo is disabled while editing, yet Ctrl+N starts a new user.
    QTest::keyClick(form->LineField(QStringLiteral("EditNOM")), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(form->EditKind(), 0);
    // The empty name shows that the page was really restarted and no longer holds the data of user
    // 001.
    QCOMPARE(form->LineField(QStringLiteral("EditNOM"))->text(), QString());
    // No Ctrl+R here.
    QTest::keyClick(form->LineField(QStringLiteral("EditNOM")), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(form->InEditMode());
}

void TestUserForms::showKeepsPickerResultAndPickerReturnsKey()
{
    addUser(QStringLiteral("001"), QStringLiteral("ANA"), QStringLiteral("ANA"), QStringLiteral("01"));
    AppState().PickerResult = QStringLiteral("left by the opener");
    auto form = openUsers(QStringLiteral("QJX"));
    // Opening the form must leave the shared result alone; it is overwritten only when a record is
    // picked.
    QCOMPARE(AppState().PickerResult, QStringLiteral("left by the opener"));
    // With Tag at 2 the form acts as a picker: a double click on the list stores the key of the
    // current row in PickerResult and closes the form.
    form->Tag = 2;
    form->B_PESQClick();
    form->G_LISTADblClick();
    QCOMPARE(AppState().PickerResult, QStringLiteral("001"));
    QVERIFY(!form->isVisible());
}

void TestUserForms::printsEvenEmptyWithLogoFile()
{
    // The directory and the logo in it are deleted when this object goes out of scope, so it has
    // to live until the report has been produced.
    QTemporaryDir dir;
    const QString logo = dir.filePath(QStringLiteral("PAR-LOGO.JPG"));
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(logo, "JPG"));
    AppState().ReportLogoPath = logo;
    QList<ReportDocument> documents;
    // Collects each report in the local list so that its content can be examined; cleanup()
    // removes the interceptor.
    ReportPreview::SetInterceptor([&](const ReportDocument &doc) { documents << doc; });
    ScriptedMessages messages;
    auto form = openUsers(QStringLiteral("QJX"));
    Click(form.get(), QStringLiteral("B_IMPRIMIR"));
    QVERIFY(messages.shown().isEmpty());
    QCOMPARE(documents.size(), 1);
    QCOMPARE(documents.first().title(), QStringLiteral("Relatório de Usuários"));
    QVERIFY(!documents.first().find(QStringLiteral("Listagem de Usuários")).isEmpty());
    bool hasImage = false;
    // An item may be one of several kinds, so its kind is tested before it is read. The image must
    // also not be null, which proves that the file was loaded and not just given a place.
    for (const ReportItem &item : documents.first().page(0).items)
        hasImage = hasImage || (std::holds_alternative<ImageItem>(item) && !std::get<ImageItem>(item).image.isNull());
    QVERIFY(hasImage);
    // The key between the two bars is empty because there is no user to select, yet the printing
    // is still recorded.
    QCOMPARE(log(), QStringList{QStringLiteral("QJX|FUSR_P||3|FUSR - Imprimindo Dados")});
}

void TestUserForms::groupCodeLeavesToPickerWhenUnknown()
{
    // The picker is created through the registry by its name, so the forms have to be registered
    // first.
    RegisterAllForms();
    ScriptedMessages messages;
    auto form = openUsers(QStringLiteral("QJX"));
    Click(form.get(), QStringLiteral("B_NOVO"));
    QLineEdit *code = form->LineField(QStringLiteral("EditID_USR_GRU"));
    QLineEdit *name = form->LineField(QStringLiteral("EditUSR_GRUNOM"));
    code->setFocus();
    code->setText(QStringLiteral("2"));
    // Leaving the code field is what sets off the lookup: 2 is padded to 02 and the group name is
    // filled in.
    form->LineField(QStringLiteral("EditAPE"))->setFocus();
    QCOMPARE(code->text(), QStringLiteral("02"));
    QCOMPARE(name->text(), QStringLiteral("BALCAO"));

    // An unknown code opens the groups picker searching it in the code column.
    code->setFocus();
    code->setText(QStringLiteral("7"));
    QString pickerText;
    // Must be set up before the focus moves: the picker is modal, and the setFocus() below returns
    // only after it has closed. The lambda runs meanwhile and plays the person using it.
    WhenModalShown([&](QWidget *w) {
        auto *picker = qobject_cast<MaintenanceForm *>(w);
        QVERIFY(picker);
        QCOMPARE(picker->objectName(), QStringLiteral("FUSR_GRU_P"));
        pickerText = picker->EditPESQ->text();
        // The picker opens searching for 07, which no group has. Emptying the search lists the
        // groups again, so that row 1 is group 01.
        picker->EditPESQ->clear();
        picker->B_PESQClick();
        picker->SetRow(1);
        picker->G_LISTADblClick();
    });
    form->LineField(QStringLiteral("EditAPE"))->setFocus();
    QCOMPARE(pickerText, QStringLiteral("07"));
    QCOMPARE(code->text(), QStringLiteral("01"));
    QCOMPARE(name->text(), QStringLiteral("ADMINISTRADORES"));
    // The picker is a form of its own, so this checks that the shared screen name is back to the
    // users form once it has closed.
    QCOMPARE(AppState().Tela, QStringLiteral("FUSR_P"));
    QVERIFY(messages.shown().isEmpty());
}

void TestUserForms::saveKeyInTheGroupPairSavesOnly_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("code") << "EditID_USR_GRU";
    QTest::newRow("name") << "EditUSR_GRUNOM";
}

// Ctrl+G saves: the page closing after it is no one leaving the group pair.
void TestUserForms::saveKeyInTheGroupPairSavesOnly()
{
    QFETCH(QString, focus);
    int pickers = 0;
    // Takes the place of the real groups picker and counts how often one is opened. The counter is
    // a local variable, so this factory must not stay registered after the test.
    RegisterForm(QStringLiteral("TFUSR_GRU_P"), [&pickers](QWidget *parent) {
        ++pickers;
        auto *picker = new QDialog(parent);
        QTimer::singleShot(0, picker, &QDialog::reject);
        return picker;
    });
    ScriptedMessages messages;
    auto form = openUsers(QStringLiteral("QJX"));
    Click(form.get(), QStringLiteral("B_NOVO"));
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("JOSE"));
    form->LineField(QStringLiteral("EditAPE"))->setText(QStringLiteral("ZE"));
    QLineEdit *code = form->LineField(QStringLiteral("EditID_USR_GRU"));
    code->setFocus();
    code->setText(QStringLiteral("02"));
    // Moving from code to name stays inside the pair, but it already looks up the group.
    form->LineField(QStringLiteral("EditUSR_GRUNOM"))->setFocus();
    QCOMPARE(form->LineField(QStringLiteral("EditUSR_GRUNOM"))->text(), QStringLiteral("BALCAO"));
    form->Field(focus)->setFocus();
    QTest::keyClick(form->Field(focus), Qt::Key_G, Qt::ControlModifier);
    // Gives late focus events and timers time to run, so a picker opened after the save would
    // still be counted.
    QTest::qWait(50);
    RegisterAllForms(); // the real picker back for the tests after
    QCOMPARE(pickers, 0);
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select NOM, APE, ID_USR_GRU From USR")),
             QStringList{QStringLiteral("JOSE|ZE|02")});
    // The page stands ready for the next user, its group pair empty.
    QVERIFY(form->InEditMode());
    QCOMPARE(form->LineField(QStringLiteral("EditID_USR_GRU"))->text(), QString());
    QVERIFY(messages.shown().isEmpty());
}

void TestUserForms::groups()
{
    addUser(QStringLiteral("001"), QStringLiteral("ANA"), QStringLiteral("ANA"), QStringLiteral("01"));
    ScriptedMessages messages;
    AppState().CurrentUserId = QStringLiteral("QJX");
    // Built directly and not through openUsers(), since that helper only makes the users form.
    TFUSR_GRU_P form;
    form.show();
    Click(&form, QStringLiteral("B_NOVO"));
    form.LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("BALCAO"));
    Click(&form, QStringLiteral("B_GRAVAR"));
    // The name is already taken by group 02, which init() inserted.
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Grupo de Usuário já cadastrado com o Código [ '02' ]! Favor verificar.")});
    messages.clear();
    form.LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("GERENCIA"));
    Click(&form, QStringLiteral("B_GRAVAR"));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From USR_GRU Where ID_USR_GRU = '03'")), QStringList{"03|GERENCIA"});
    QCOMPARE(log(), QStringList{QStringLiteral("QJX|FUSR_GRU_P|03|0|FUSR_GRU - Incluir Dados")});

    // A group that a user belongs to stays.
    Click(&form, QStringLiteral("B_CANCELAR"));
    form.EditPESQ->clear();
    form.B_PESQClick();
    QCOMPARE(form.CurrentKey(), QStringLiteral("01"));
    Click(&form, QStringLiteral("B_EXCLUIR"));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Não é possível excluir registro!")});
    messages.clear();
    // Row 3 is group 03, saved above, which has no users and can go.
    form.SetRow(3);
    messages.answer(true);
    Click(&form, QStringLiteral("B_EXCLUIR"));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Deseja realmente excluir o Grupo de Usuários \"[ 03 ]\"?")});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From USR_GRU")), QStringLiteral("2"));
    // The insertion of group 03 is in the history as well, so only the last row is compared.
    QCOMPARE(log().last(), QStringLiteral("QJX|FUSR_GRU_P|03|2|FUSR_GRU - Excluir Dados"));
    // The deleted row was the last of three, so the selection moves up to row 2.
    QCOMPARE(form.Row(), 2);
}

// Creates the application object the widgets need and runs the class. The moc output is included
// after it because a class with Q_OBJECT defined in a .cpp file has no header to carry it.
QTEST_MAIN(TestUserForms)
#include "tst_user_forms.moc"
