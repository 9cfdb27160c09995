// The postal-code search against the sample postal-code directory.
#include "app/cep_search_form.h"
#include "app/data_module.h"
#include "app/form_registry.h"
#include "common/app_state.h"
#include "common/db.h"
#include "support/gui_helpers.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

namespace {
// A click first: the view takes a double click only on the row it saw pressed.
void DoubleClick(QWidget *viewport, const QPoint &at)
{
    // The point is in viewport coordinates, the same ones visualItemRect() returns, so a caller
    // passes the centre of a cell's rectangle as it is.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
}

// The texts are compared whole, accents and punctuation included, so a change of wording in the
// form has to be repeated here. kSemBase is expected in two places, on the label of the open form
// and in the message a search shows.
const QString kIncompleto = QStringLiteral("Não foi possível localizar CEP! Dados Incompletos.");
const QString kNenhum = QStringLiteral("Nenhum CEP encontrado! Verificar dados.");
const QString kSemBase =
    QStringLiteral("Banco de dados de CEP's (PRAVIA-CEP) não disponível no servidor! Pesquisa de CEP indisponível.");
}

// Each test builds its own TFCEP on the stack, so boxes and grid start fresh, but AppState(), the
// clipboard and the postal-code connection outlive a test. A test that looks at one of them
// therefore sets or clears it first, and the one that closes the connection opens it again. The
// usual path is search(), then a look at the grid, the messages and AppState().PickerResult.
class TestCepSearch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void showingClearsResultAndSetsScreen();
    void listsTheCodesOfAcceptedSearches_data();
    void listsTheCodesOfAcceptedSearches();
    void refusesOrFindsNothing_data();
    void refusesOrFindsNothing();
    void fullCodeFillsTheBoxes_data();
    void fullCodeFillsTheBoxes();
    void gridShowsLocalityAndStreetColumns();
    void doubleClickHandsBackTheCode();
    void copyHandsBackAndCopies_data();
    void copyHandsBackAndCopies();
    void closingWithoutChoiceLeavesNothing_data();
    void closingWithoutChoiceLeavesNothing();
    void keysTypeInCapitalsDropApostrophesAndSearch();
    void absentDatabaseIsToldAndNothingBreaks();
    void registeredByName();

private:
    void search(TFCEP &f, const QString &cep, const QString &city, const QString &uf, const QString &district,
                const QString &street, bool anywhere);
    static QStringList column0(const TFCEP &f);
    // Stays false until the sample directory is loaded and its connection answers; the tests that
    // need the directory skip themselves on it.
    bool m_db = false;
};

// Without a server this returns instead of calling QSKIP, because a skip here would skip every
// test of the class, also those that need no directory.
void TestCepSearch::initTestCase()
{
    // Comes before the early return because registeredByName() looks forms up with or without a
    // server.
    RegisterAllForms();
    if (!TestDatabase::Available())
        return;
    QVERIFY(TestDatabase::CreateAndOpen());
    QVERIFY(TestDatabase::CreateCepFixture());
    OpenConnection(kCepConnection, TestDatabase::Settings(QStringLiteral("PRAVIA-CEP")));
    QVERIFY(CepAvailable());
    // Set last: a QVERIFY that fails above leaves the function first, so the flag cannot be true
    // over a half-made fixture.
    m_db = true;
}

// Writes all the boxes on each call, the empty ones too, so nothing of an earlier search on the
// same form leaks into the next. A test that wants its own text in EditCEP after a search must
// therefore set it after this call.
void TestCepSearch::search(TFCEP &f, const QString &cep, const QString &city, const QString &uf,
                           const QString &district, const QString &street, bool anywhere)
{
    f.EditCEP->setText(cep);
    f.EditLOC->setText(city);
    f.EditUF->setCurrentIndex(uf.isEmpty() ? 0 : f.EditUF->findText(uf));
    f.EditBAI->setText(district);
    f.EditLOG->setText(street);
    (anywhere ? f.RG_TIP_QUALQUER : f.RG_TIP_INICIO)->setChecked(true);
    Click(&f, QStringLiteral("B_PESQ"));
}

// Reads the codes in grid order, unsorted, so a caller can still tell which rows came first. Every
// row must have an item in column 0, since item() gives null for a cell never filled.
QStringList TestCepSearch::column0(const TFCEP &f)
{
    QStringList codes;
    for (int r = 0; r < f.G_LISTA->rowCount(); ++r)
        codes << f.G_LISTA->item(r, 0)->text();
    return codes;
}

void TestCepSearch::showingClearsResultAndSetsScreen()
{
    // Both values are planted as leftovers of an earlier screen; the checks after show() would
    // prove nothing if they were already empty or already FCEP.
    AppState().PickerResult = QStringLiteral("30130001");
    AppState().Tela = QStringLiteral("FPRI");
    TFCEP f;
    f.show();
    QCOMPARE(AppState().PickerResult, QString());
    QCOMPARE(AppState().Tela, QStringLiteral("FCEP"));
    // Asks the form for its focus widget, not the application, so the check holds even when the
    // window system has not made the window active.
    QCOMPARE(f.focusWidget(), static_cast<QWidget *>(f.EditLOC));
    QCOMPARE(f.EditUF->currentText(), QStringLiteral("Todos"));
    QCOMPARE(f.EditUF->count(), 28);
    QVERIFY(f.RG_TIP_INICIO->isChecked());
    QCOMPARE(f.G_LISTA->rowCount(), 0);
}

// The two lists of codes are kept apart because their order relative to each other is part of the
// result, while the order inside each is not.
void TestCepSearch::listsTheCodesOfAcceptedSearches_data()
{
    QTest::addColumn<QString>("cep");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("uf");
    QTest::addColumn<QString>("district");
    QTest::addColumn<QString>("street");
    QTest::addColumn<bool>("anywhere");
    QTest::addColumn<QStringList>("localities"); // listed first, any order among them
    QTest::addColumn<QStringList>("streets");    // listed after them

    const QStringList bh{"30130001", "30130002", "30130005", "30160011", "30140071", "30112000", "31270000"};
    // The city is matched by its start, so "SÃO PAULO" also brings the locality São Paulo de
    // Olivença, 69600000. It comes first, followed by the six street codes: seven rows in all.
    QTest::newRow("city: localities, then streets") << "" << "SÃO PAULO" << "" << "" << "" << false
        << QStringList{"69600000"}
        << QStringList{"01001000", "01002000", "01310100", "01310200", "01311000", "05508010"};
    QTest::newRow("city: localities without streets") << "" << "BOR" << "" << "" << "" << false
        << QStringList{"19740000"} << QStringList{};
    QTest::newRow("city typed in small letters") << "" << "belo" << "" << "" << "" << false << QStringList{} << bh;
    // Santa Luzia exists in two states of the sample. With MG the search gives the street code
    // 33040000 alone, and the next row, with PB, gives the locality 58600000 alone.
    QTest::newRow("city and state: streets of MG") << "" << "SANTA LUZIA" << "MG" << "" << "" << false
        << QStringList{} << QStringList{"33040000"};
    QTest::newRow("city and state: locality of PB") << "" << "SANTA LUZIA" << "PB" << "" << "" << false
        << QStringList{"58600000"} << QStringList{};
    QTest::newRow("city and the first state") << "" << "RIO BRANCO" << "AC" << "" << "" << false
        << QStringList{} << QStringList{"69900062"};
    // With "any part" the word LUZIA finds Santa Luzia in both states. The same word matched by
    // its start finds nothing, which is a row of refusesOrFindsNothing_data().
    QTest::newRow("city by any part") << "" << "LUZIA" << "" << "" << "" << true
        << QStringList{"58600000"} << QStringList{"33040000"};
    QTest::newRow("city, state, district at start or end") << "" << "BELO HORIZONTE" << "MG" << "FUNCIONÁRIOS"
        << "" << false << QStringList{} << QStringList{"30130005", "30140071"};
    // The street is given without its kind: "DA BAHIA" is found, while "RUA DA BAHIA" for the same
    // city and state is among the searches that find nothing.
    QTest::newRow("city, state and street") << "" << "CONTAGEM" << "MG" << "" << "DA BAHIA" << false
        << QStringList{} << QStringList{"32040090"};
    QTest::newRow("city, state, district and street") << "" << "BELO HORIZONTE" << "MG" << "CENTRO" << "AFONSO"
        << false << QStringList{} << QStringList{"30130001", "30130002", "30130005"};
    // The option applies to the city as well as the street: "PAULO" is not the start of "SÃO
    // PAULO", so matching by the start would already fail on the city.
    QTest::newRow("street by any part") << "" << "PAULO" << "SP" << "" << "GUALBERTO" << true
        << QStringList{} << QStringList{"05508010"};
    // A code of fewer than eight digits is not used as a filter. The result shows it: 32017000 is
    // listed although it does not begin with 3204.
    QTest::newRow("partial code ignored") << "3204" << "CONTAGEM" << "" << "" << "" << false
        << QStringList{} << QStringList{"32040000", "32040090", "32017000"};
}

void TestCepSearch::listsTheCodesOfAcceptedSearches()
{
    if (!m_db)
        QSKIP("no test database server");
    QFETCH(QString, cep);
    QFETCH(QString, city);
    QFETCH(QString, uf);
    QFETCH(QString, district);
    QFETCH(QString, street);
    QFETCH(bool, anywhere);
    QFETCH(QStringList, localities);
    QFETCH(QStringList, streets);

    ScriptedMessages msgs;
    TFCEP f;
    f.show();
    search(f, cep, city, uf, district, street, anywhere);
    QCOMPARE(msgs.texts(), QStringList());

    const QStringList codes = column0(f);
    // Compared before the split, so that a missing or extra code is reported as a wrong count and
    // the two parts below are cut at the right place.
    QCOMPARE(codes.size(), localities.size() + streets.size());
    // The first localities.size() rows must be the localities and the rest the streets. Sorting
    // each part on both sides frees the order within it but still catches a street listed before a
    // locality. With no localities expected, the first part is empty and the rest is the whole
    // list.
    QStringList first = codes.mid(0, localities.size());
    QStringList rest = codes.mid(localities.size());
    first.sort();
    rest.sort();
    localities.sort();
    streets.sort();
    QCOMPARE(first, localities);
    QCOMPARE(rest, streets);
    // A search that finds something leaves its first row current and selected, which is what lets
    // a copy right after a search work without a click. Each data row expects at least one code,
    // so item(0, 0) exists.
    QCOMPARE(f.G_LISTA->currentRow(), 0);
    QVERIFY(f.G_LISTA->item(0, 0)->isSelected());
}

// Two kinds of refusal: kIncompleto when the boxes do not suffice for a search, kNenhum when the
// search ran and matched nothing. A city is required unless a full code is typed, and a district
// or a street also requires the state.
void TestCepSearch::refusesOrFindsNothing_data()
{
    QTest::addColumn<QString>("cep");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("uf");
    QTest::addColumn<QString>("district");
    QTest::addColumn<QString>("street");
    QTest::addColumn<bool>("anywhere");
    QTest::addColumn<QString>("message");

    QTest::newRow("nothing typed") << "" << "" << "" << "" << "" << false << kIncompleto;
    QTest::newRow("state alone") << "" << "" << "MG" << "" << "" << false << kIncompleto;
    QTest::newRow("no city") << "" << "" << "MG" << "CENTRO" << "DA BAHIA" << false << kIncompleto;
    QTest::newRow("district without state") << "" << "BELO HORIZONTE" << "" << "CENTRO" << "" << false << kIncompleto;
    QTest::newRow("street without state") << "" << "CONTAGEM" << "" << "" << "DA BAHIA" << false << kIncompleto;
    QTest::newRow("unknown city") << "" << "CIDADE INEXISTENTE" << "" << "" << "" << false << kNenhum;
    QTest::newRow("start does not find a middle") << "" << "LUZIA" << "" << "" << "" << false << kNenhum;
    QTest::newRow("city of another state") << "" << "CONTAGEM" << "SP" << "" << "" << false << kNenhum;
    QTest::newRow("district not in the city") << "" << "BELO HORIZONTE" << "MG" << "ELDORADO" << "" << false << kNenhum;
    QTest::newRow("street with its kind") << "" << "CONTAGEM" << "MG" << "" << "RUA DA BAHIA" << false << kNenhum;
    // A full code is looked up by itself, with no city needed, and has its own text when it is not
    // in the directory.
    QTest::newRow("unknown full code") << "99999999" << "" << "" << "" << "" << false
        << QStringLiteral("Endereço não encontrado! Verificar CEP.");
}

void TestCepSearch::refusesOrFindsNothing()
{
    if (!m_db)
        QSKIP("no test database server");
    QFETCH(QString, cep);
    QFETCH(QString, city);
    QFETCH(QString, uf);
    QFETCH(QString, district);
    QFETCH(QString, street);
    QFETCH(bool, anywhere);
    QFETCH(QString, message);

    ScriptedMessages msgs;
    TFCEP f;
    f.show();
    search(f, cep, city, uf, district, street, anywhere);
    // Exactly one message is expected; this also guarantees that first() below has an element to
    // return.
    QCOMPARE(msgs.texts(), QStringList{message});
    QCOMPARE(msgs.shown().first().caption, QStringLiteral("ATENÇÃO"));
    QCOMPARE(msgs.shown().first().icon, MessageIcon::Warning);
    QCOMPARE(f.G_LISTA->rowCount(), 0);
    // A refused search must leave the form open and hand nothing back, so the user can correct the
    // boxes and try again.
    QVERIFY(f.isVisible());
    QCOMPARE(AppState().PickerResult, QString());
}

void TestCepSearch::fullCodeFillsTheBoxes_data()
{
    QTest::addColumn<QString>("cep");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("uf");
    QTest::addColumn<QString>("district");
    QTest::addColumn<QString>("street");

    // A locality with one code for all its streets fills city and state only, and says so in a
    // message. The two street codes fill all four boxes in silence.
    QTest::newRow("single-code locality") << "35617000" << QStringList{"CEP único para localidade."}
                                          << "SERRA DA SAUDADE" << "MG" << "" << "";
    // The street box gets the kind with the name, "AVENIDA PAULISTA", in capitals, whereas the
    // grid shows the same street as "Paulista".
    QTest::newRow("street stretch") << "01311000" << QStringList{} << "SÃO PAULO" << "SP" << "BELA VISTA"
                                    << "AVENIDA PAULISTA";
    QTest::newRow("street in the first state") << "69900062" << QStringList{} << "RIO BRANCO" << "AC" << "CENTRO"
                                               << "RUA RUI BARBOSA";
}

void TestCepSearch::fullCodeFillsTheBoxes()
{
    if (!m_db)
        QSKIP("no test database server");
    QFETCH(QString, cep);
    QFETCH(QStringList, messages);
    QFETCH(QString, city);
    QFETCH(QString, uf);
    QFETCH(QString, district);
    QFETCH(QString, street);

    ScriptedMessages msgs;
    TFCEP f;
    f.show();
    // The other boxes are overwritten by what the code resolves to.
    search(f, cep, QStringLiteral("OUTRA"), QStringLiteral("TO"), QString(), QString(), false);
    QCOMPARE(msgs.texts(), messages);
    QCOMPARE(f.EditLOC->text(), city);
    QCOMPARE(f.EditUF->currentText(), uf);
    QCOMPARE(f.EditBAI->text(), district);
    QCOMPARE(f.EditLOG->text(), street);
    // A full code answers in the boxes, not in the grid, so no row is listed.
    QCOMPARE(f.G_LISTA->rowCount(), 0);
}

void TestCepSearch::gridShowsLocalityAndStreetColumns()
{
    if (!m_db)
        QSKIP("no test database server");
    ScriptedMessages msgs;
    TFCEP f;
    f.show();
    QStringList headers;
    for (int c = 0; c < f.G_LISTA->columnCount(); ++c)
        headers << f.G_LISTA->horizontalHeaderItem(c)->text();
    // The order matters beyond looks: column 0 must stay the code, because column0() and the tests
    // of handing back read it from there.
    QCOMPARE(headers, (QStringList{"CEP", "Localidade", "UF", "Bairro", "Logradouro", "Lado", "Início", "Fim"}));

    // Joins a row's cells with bars, so that empty cells show as well: eight columns always give
    // seven bars, and a locality row ends in five of them for the columns only streets fill.
    auto rowText = [&f](int row) {
        QStringList cells;
        for (int c = 0; c < f.G_LISTA->columnCount(); ++c)
            cells << f.G_LISTA->item(row, c)->text();
        return cells.join(QLatin1Char('|'));
    };
    search(f, QString(), QStringLiteral("SÃO PAULO DE"), QString(), QString(), QString(), false);
    QCOMPARE(f.G_LISTA->rowCount(), 1);
    QCOMPARE(rowText(0), QStringLiteral("69600000|São Paulo de Olivença|AM|||||"));

    // Searches again on the same form, so the three rows also show that the locality found before
    // has been cleared away.
    search(f, QString(), QStringLiteral("SÃO PAULO"), QStringLiteral("SP"), QStringLiteral("BELA"),
           QStringLiteral("PAULISTA"), false);
    QStringList rows;
    for (int r = 0; r < f.G_LISTA->rowCount(); ++r)
        rows << rowText(r);
    rows.sort();
    QCOMPARE(rows, (QStringList{"01310100|São Paulo|SP|Bela Vista|Paulista|P|2|610",
                                "01310200|São Paulo|SP|Bela Vista|Paulista|P|612|1510",
                                "01311000|São Paulo|SP|Bela Vista|Paulista|I|1|1511"}));
    QVERIFY(msgs.shown().isEmpty());
}

void TestCepSearch::doubleClickHandsBackTheCode()
{
    if (!m_db)
        QSKIP("no test database server");
    ScriptedMessages msgs;
    TFCEP f;
    f.show();
    search(f, QString(), QStringLiteral("CONTAGEM"), QStringLiteral("MG"), QString(), QStringLiteral("TIRADENTES"),
           false);
    QCOMPARE(f.G_LISTA->rowCount(), 1);
    // Cell rectangles and mouse events are dependable only once the window is on the screen and
    // laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Column 1 is clicked on purpose: the code of column 0 must come back whichever cell of the
    // row was hit.
    const QRect cell = f.G_LISTA->visualItemRect(f.G_LISTA->item(0, 1));
    DoubleClick(f.G_LISTA->viewport(), cell.center());
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QVERIFY(!f.isVisible());
    QCOMPARE(AppState().PickerResult, QStringLiteral("32017000"));
}

void TestCepSearch::copyHandsBackAndCopies_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("row");      // grid row selected after searching Contagem/MG; -1 none
    QTest::addColumn<bool>("closes");

    QTest::newRow("typed full code") << "30130001" << -1 << true;
    // Row 1 is selected as well, so this case fails if the grid is asked before the typed code.
    QTest::newRow("typed code wins over the grid") << "30130001" << 1 << true;
    QTest::newRow("selected grid row") << "" << 2 << true;
    QTest::newRow("partial code and no row") << "3013" << -1 << false;
}

void TestCepSearch::copyHandsBackAndCopies()
{
    if (!m_db)
        QSKIP("no test database server");
    QFETCH(QString, typed);
    QFETCH(int, row);
    QFETCH(bool, closes);

    ScriptedMessages msgs;
    // A known text in the clipboard lets the refused case prove that nothing was copied over it.
    QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
    TFCEP f;
    f.show();
    QString expected = typed;
    if (row >= 0) {
        search(f, QString(), QStringLiteral("CONTAGEM"), QStringLiteral("MG"), QString(), QString(), false);
        // Row 2 must exist, so the search above has to list at least three codes for Contagem.
        // selectRow() also moves the selection away from row 0, where the search left it.
        f.G_LISTA->selectRow(row);
        // A typed code of eight digits is the expected one whatever the row. With "" and row 2 the
        // expectation becomes the code in that row, read before the click closes the form.
        if (typed.size() != 8)
            expected = f.G_LISTA->item(row, 0)->text();
    }
    // Set after the search, because search() empties this box when it is given no code.
    f.EditCEP->setText(typed);
    Click(&f, QStringLiteral("B_COPIAR"));

    QCOMPARE(!f.isVisible(), closes);
    if (closes) {
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(AppState().PickerResult, expected);
        // TypedCep() must give the handed-back code also when it came from a grid row and not from
        // the keyboard. The form is only hidden by then, so it can still be asked.
        QCOMPARE(f.TypedCep(), expected);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    } else {
        QCOMPARE(AppState().PickerResult, QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("antes"));
    }
}

void TestCepSearch::closingWithoutChoiceLeavesNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Fechar") << false;
    QTest::newRow("Esc") << true;
}

void TestCepSearch::closingWithoutChoiceLeavesNothing()
{
    QFETCH(bool, escape);
    AppState().PickerResult = QStringLiteral("01001000");
    TFCEP f;
    f.show();
    // A full code is left in the box, with an old result in AppState(), so that closing would have
    // something to hand back by mistake. Neither may survive.
    f.EditCEP->setText(QStringLiteral("01001000"));
    if (escape)
        QTest::keyClick(f.EditLOC, Qt::Key_Escape);
    else
        Click(&f, QStringLiteral("B_FECHAR"));
    QVERIFY(!f.isVisible());
    QCOMPARE(f.result(), int(QDialog::Rejected));
    QCOMPARE(AppState().PickerResult, QString());
}

// Drives the form by keyboard alone: letters, Return to move on, Ctrl+P to search and Ctrl+O to
// copy.
void TestCepSearch::keysTypeInCapitalsDropApostrophesAndSearch()
{
    if (!m_db)
        QSKIP("no test database server");
    ScriptedMessages msgs;
    TFCEP f;
    f.show();
    f.activateWindow();
    // QApplication::focusWidget(), used below, gives null while no window of the program is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(&f));

    f.EditLOC->setFocus();
    QTest::keyClicks(f.EditLOC, QStringLiteral("con'tagem"));
    QCOMPARE(f.EditLOC->text(), QStringLiteral("CONTAGEM"));
    QTest::keyClick(f.EditLOC, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.EditUF));

    // The shortcut is sent to the state box, which must not keep the key for itself.
    QTest::keyClick(f.EditUF, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(f.G_LISTA->rowCount(), 3);
    QVERIFY(msgs.shown().isEmpty());

    // No code was typed and no row chosen, so the copy takes row 0, the one the search selected.
    QTest::keyClick(f.G_LISTA, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(!f.isVisible());
    QCOMPARE(AppState().PickerResult, f.G_LISTA->item(0, 0)->text());
}

void TestCepSearch::absentDatabaseIsToldAndNothingBreaks()
{
    // Runs with or without a server: with one, the postal-code connection is
    // closed for the test, as it is on a server without the directory.
    if (QSqlDatabase::contains(kCepConnection))
        CepDb().close();
    QVERIFY(!CepAvailable());

    ScriptedMessages msgs;
    TFCEP f;
    f.show();
    QVERIFY(f.LabelSemBase->isVisible());
    QCOMPARE(f.LabelSemBase->text(), kSemBase);

    search(f, QStringLiteral("30130001"), QString(), QString(), QString(), QString(), false);
    // One search by code and one by city: both must stop at the absent directory with the same
    // text, hence two messages.
    search(f, QString(), QStringLiteral("CONTAGEM"), QStringLiteral("MG"), QString(), QString(), false);
    QCOMPARE(msgs.texts(), (QStringList{kSemBase, kSemBase}));
    QCOMPARE(msgs.shown().first().caption, QStringLiteral("ATENÇÃO"));
    QCOMPARE(f.G_LISTA->rowCount(), 0);
    QVERIFY(f.isVisible());

    // A code typed in full can still be handed back.
    f.EditCEP->setText(QStringLiteral("30130001"));
    Click(&f, QStringLiteral("B_COPIAR"));
    QCOMPARE(AppState().PickerResult, QStringLiteral("30130001"));

    // The connection is shared by the whole class, so it is opened again for whatever runs after
    // this test.
    if (m_db) {
        OpenConnection(kCepConnection, TestDatabase::Settings(QStringLiteral("PRAVIA-CEP")));
        QVERIFY(CepAvailable());
    }
}

void TestCepSearch::registeredByName()
{
    const FormFactory factory = FindForm(QStringLiteral("TFCEP"));
    // An empty factory must stop the test here, since calling one would throw.
    QVERIFY(factory);
    // The dialog is made without a parent, so nothing else would delete it; the unique_ptr does.
    std::unique_ptr<QDialog> dialog(factory(nullptr));
    QVERIFY(qobject_cast<TFCEP *>(dialog.get()));
    QVERIFY(IsFormRegistered(QStringLiteral("TFIMPORT")));
    QVERIFY(IsFormRegistered(QStringLiteral("TFPATH")));
}

QTEST_MAIN(TestCepSearch)
#include "tst_cep_search.moc"
