// The maintenance-form template's list: searches by column and date, typed
// wildcards, the preferences kept per user, row colours and a form's own
// list statement.
#include "maintenance_form_fixture.h"

using namespace maintenance_fixture;

// Drives real maintenance forms against a test database and checks both the SQL they build and the
// rows they end up showing. A typical test opens a form for a user code, picks a column and a
// match mode, fills the search box, runs the search and compares the listed keys. The database and
// its tables are made once, while the rows are put back before every test and every data row, so a
// test may delete or replace them freely. An empty list is expected as one blank key, because the
// grid keeps a blank row.
class TestMaintenanceSearch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithEmptyListUntilSearched();
    void search_data();
    void search();
    void searchPreferencesPerUser();
    void listRowColours();
    void searchBackslashAndWildcards_data();
    void searchBackslashAndWildcards();
    void keyTypedOnListGoesToSearchBox();
    void dateSearch_data();
    void dateSearch();
    void listStatementOfTheForm();
};

// Runs once, ahead of the tests. A skip or a failure here keeps the whole class from running, so
// no test has to check for the server itself.
void TestMaintenanceSearch::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen(TestDatabase::SuiteName()));
    CreateTables();
}

// Qt calls this before every data row too. Stored preferences have to start afresh as well:
// keyTypedOnListGoesToSearchBox needs the automatic search that searchPreferencesPerUser turns off
// for the same user 001.
void TestMaintenanceSearch::init()
{
    ResetRows();
}

// Runs even after a failed check has left the test early. The interceptor set in
// listStatementOfTheForm writes to a local list of that test, so it must not outlive it.
void TestMaintenanceSearch::cleanup()
{
    ReportPreview::SetInterceptor({});
}

void TestMaintenanceSearch::opensWithEmptyListUntilSearched()
{
    ScriptedMessages messages;
    auto form = OpenTestForm(QStringLiteral("001"));
    // The heading and one blank row: with nothing listed the grid still has two rows, and the
    // current key is empty.
    QCOMPARE(form->RowCount(), 2);
    QCOMPARE(form->CurrentKey(), QString());
    QCOMPARE(AppState().Tela, QStringLiteral("FTST_P"));
    // A user who never opened the form: first column, automatic search on.
    QCOMPARE(form->CB_FIELD->currentIndex(), 0);
    QVERIFY(form->CB_PESQ->isChecked());
    // Opening alone stores the defaults. The last two values are the column index and the
    // automatic search, here 0 and on.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From PESQ")), QStringList{QStringLiteral("001|FTST|0|1")});
    QVERIFY(form->EditPESQ->hasFocus());

    Click(form.get(), QStringLiteral("B_PESQ"));
    QCOMPARE(keys(*form), (QStringList{"00001", "00002", "00003", "00004"}));
    // Cell takes the column first, then the row. Row 0 is the heading, so row 2 is the second
    // record, 00002.
    QCOMPARE(form->Cell(3, 2), QStringLiteral("20,50"));
    // After a search the first row is current and its record already fills the edit page, without
    // a click on the list.
    QCOMPARE(form->CurrentKey(), QStringLiteral("00001"));
    QCOMPARE(form->LineField(QStringLiteral("EditNOM"))->text(), QStringLiteral("ANA"));
    QVERIFY(messages.shown().isEmpty());
}

void TestMaintenanceSearch::search_data()
{
    // Index in CB_FIELD: 0 searches ID_TST and 1 searches NOM. The same column sorts the list, so
    // the order of the expected keys matters.
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("anywhere");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("sql");
    QTest::newRow("Inicio") << 1 << false << "AN" << QStringList{"00001", "00003"}
                            << "Select * From TST Where (NOM LIKE 'AN%')\nOrder By NOM";
    // By name 00002 comes last, after 00004; in key order it would be second. The expected list
    // therefore proves the sort as well as the match.
    QTest::newRow("Qualquer") << 1 << true << "AN" << QStringList{"00001", "00003", "00004", "00002"}
                              << "Select * From TST Where (NOM LIKE '%AN%')\nOrder By NOM";
    // With no text the Where clause is left out altogether, rather than matching against a bare
    // wildcard.
    QTest::newRow("empty text lists all in the column's order")
        << 1 << false << "" << QStringList{"00001", "00003", "00004", "00002"} << "Select * From TST\nOrder By NOM";
    QTest::newRow("masked key column") << 0 << false << "0000" << QStringList{"00001", "00002", "00003", "00004"}
                                       << "Select * From TST Where (ID_TST LIKE '0000%')\nOrder By ID_TST";
    QTest::newRow("nothing found") << 1 << false << "XYZ" << QStringList{""}
                                   << "Select * From TST Where (NOM LIKE 'XYZ%')\nOrder By NOM";
}

void TestMaintenanceSearch::search()
{
    QFETCH(int, column);
    QFETCH(bool, anywhere);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QFETCH(QString, sql);
    auto form = OpenTestForm(QStringLiteral("001"));
    // With automatic search off, typing does not list by itself and the result comes from the
    // button alone.
    form->CB_PESQ->setChecked(false);
    form->CB_FIELD->setCurrentIndex(column);
    // Setting the index from code does not emit activated, the signal of a user's choice, so the
    // handler is called directly.
    form->CB_FIELDChange();
    (anywhere ? form->RG_QLQ : form->RG_INI)->setChecked(true);
    form->EditPESQ->setFocus();
    QTest::keyClicks(form->EditPESQ, text);
    Click(form.get(), QStringLiteral("B_PESQ"));
    QCOMPARE(form->ListQuery(), sql);
    QCOMPARE(keys(*form), expected);
}

// The inner blocks destroy one form before the next opens, so what a later form shows can only
// have come from the database.
void TestMaintenanceSearch::searchPreferencesPerUser()
{
    {
        auto form = OpenTestForm(QStringLiteral("001"));
        form->CB_FIELD->setCurrentIndex(1);
        // Stands in for the user's choice in the combo, which setCurrentIndex alone does not
        // signal.
        emit form->CB_FIELD->activated(1);
        form->CB_PESQ->setChecked(false);
        Click(form.get(), QStringLiteral("B_FECHAR"));
        QVERIFY(!form->isVisible());
    }
    {
        auto form = OpenTestForm(QStringLiteral("002"));
        QCOMPARE(form->CB_FIELD->currentIndex(), 0);
        QVERIFY(form->CB_PESQ->isChecked());
        form->close();
    }
    // User 001 gets column 1 and no automatic search back, although 002 opened with the defaults
    // in between: rows in PESQ are kept by user.
    auto form = OpenTestForm(QStringLiteral("001"));
    QCOMPARE(form->CB_FIELD->currentIndex(), 1);
    QVERIFY(!form->CB_PESQ->isChecked());
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From PESQ Order By ID_USR")),
             (QStringList{"001|FTST|1|0", "002|FTST|0|1"}));
}

void TestMaintenanceSearch::listRowColours()
{
    auto form = shown(QStringLiteral("001"), std::make_unique<TFTST_COR_P>());
    Click(form.get(), QStringLiteral("B_PESQ"));
    QCOMPARE(keys(*form), (QStringList{"00001", "00002", "00003", "00004"}));
    // Model rows count from 0 without the heading, so index 1 here is grid row 2, record 00002.
    // The pointer is used again after the last search, which relies on the form keeping the same
    // model object.
    const QAbstractItemModel *model = form->ListModel();
    // An invalid value leaves the colour to the view; a colour equal to the default would not
    // pass.
    QCOMPARE(model->index(0, 1).data(Qt::ForegroundRole), QVariant());
    // The colour belongs to the whole row, so every column must return it.
    for (int column = 0; column < model->columnCount(); ++column)
        QCOMPARE(model->index(1, column).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(model->index(2, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    QCOMPARE(model->index(3, 0).data(Qt::ForegroundRole), QVariant());

    // The template's own forms keep the grid's colour; so does an empty list.
    auto plain = OpenTestForm(QStringLiteral("001"));
    Click(plain.get(), QStringLiteral("B_PESQ"));
    QCOMPARE(plain->ListModel()->index(1, 0).data(Qt::ForegroundRole), QVariant());
    TestDatabase::Exec(QStringLiteral("Delete From TST"));
    Click(form.get(), QStringLiteral("B_PESQ"));
    QCOMPARE(model->index(0, 0).data(Qt::ForegroundRole), QVariant());
}

void TestMaintenanceSearch::searchBackslashAndWildcards_data()
{
    QTest::addColumn<bool>("anywhere");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    // The text ends in a backslash, right before the % that the search appends. Taken as an escape
    // sign, it would make that % literal and 00011 would not be found.
    QTest::newRow("backslashes") << false << "A\\B\\" << QStringList{"00011"};
    QTest::newRow("backslash and apostrophe") << false << "X\\'Y" << QStringList{"00012"};
    QTest::newRow("a backslash anywhere") << true << "\\" << QStringList{"00011", "00012"};
    // The pattern becomes A%B%, which matches A\B\, A%B and AXB but not BA. With the underscore
    // exactly one character must stand between A and B, which the same three rows satisfy.
    QTest::newRow("percent stays a wildcard") << false << "A%B" << QStringList{"00011", "00013", "00014"};
    QTest::newRow("underscore stays a wildcard") << false << "A_B" << QStringList{"00011", "00013", "00014"};
}

void TestMaintenanceSearch::searchBackslashAndWildcards()
{
    QFETCH(bool, anywhere);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    TestDatabase::Exec(QStringLiteral("Delete From TST"));
    // SqlQuote builds the literals holding backslashes and an apostrophe, so the stored names are
    // exactly the texts searched for.
    TestDatabase::Exec(QStringLiteral("Insert Into TST (ID_TST, NOM) Values ('00011', ") + SqlQuote(QStringLiteral("A\\B\\"))
                       + QStringLiteral("), ('00012', ") + SqlQuote(QStringLiteral("X\\'Y"))
                       + QStringLiteral("), ('00013', 'A%B'), ('00014', 'AXB'), ('00015', 'BA')"));
    auto form = OpenTestForm(QStringLiteral("001"));
    form->CB_PESQ->setChecked(false);
    form->CB_FIELD->setCurrentIndex(1);
    form->CB_FIELDChange();
    (anywhere ? form->RG_QLQ : form->RG_INI)->setChecked(true);
    // Pasted: an apostrophe typed in the search box is discarded.
    form->EditPESQ->setText(text);
    // Searched twice on purpose: the second run must find the same rows, so preparing the text for
    // SQL may not build up in the box from one search to the next.
    form->B_PESQClick();
    form->B_PESQClick();
    QStringList found = keys(*form);
    // Sorted by key, since the order of names with punctuation depends on the database's
    // collation.
    found.sort();
    QCOMPARE(found, expected);
}

void TestMaintenanceSearch::keyTypedOnListGoesToSearchBox()
{
    // A marker text, checked again below: passing the key on to the search box must leave the
    // user's clipboard alone.
    QApplication::clipboard()->setText(QStringLiteral("do usuário"));
    auto form = OpenTestForm(QStringLiteral("001"));
    form->CB_FIELD->setCurrentIndex(1);
    emit form->CB_FIELD->activated(1);
    SearchAll(*form);
    form->G_LISTA->setFocus();
    QTest::keyClicks(form->G_LISTA, QStringLiteral("j"));
    // The lower-case j arrives as a capital, just as one character.
    QCOMPARE(form->EditPESQ->text(), QStringLiteral("J"));
    QVERIFY(form->EditPESQ->hasFocus());
    // The cursor stands after the letter, so the next key continues the word instead of going
    // before it.
    QCOMPARE(form->EditPESQ->cursorPosition(), 1);
    QCOMPARE(keys(*form), QStringList{"00004"}); // automatic search
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("do usuário"));

    // An apostrophe typed on the list searches for itself, safely.
    form->G_LISTA->setFocus();
    QTest::keyClicks(form->G_LISTA, QStringLiteral("'"));
    QCOMPARE(form->EditPESQ->text(), QStringLiteral("'"));
    QCOMPARE(keys(*form), QStringList{""});
}

void TestMaintenanceSearch::dateSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("anywhere");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("expected");
    // The date is typed day first and turned round for SQL: 05/03/2024 becomes 2024-03-05. The %
    // after it also accepts a time following the date.
    QTest::newRow("date typed in full") << "05/03/2024" << false
                                        << "Select * From TST_SIG Where (DAT LIKE '2024-03-05%')\nOrder By DAT"
                                        << QStringList{"AB"};
    QTest::newRow("anywhere") << "06/03/2024" << true
                              << "Select * From TST_SIG Where (DAT LIKE '%2024-03-06%')\nOrder By DAT"
                              << QStringList{"CD"};
    QTest::newRow("no row that day") << "07/03/2024" << false
                                     << "Select * From TST_SIG Where (DAT LIKE '2024-03-07%')\nOrder By DAT"
                                     << QStringList{""};
    // Without the year there is no date to match, so the condition is dropped and only the order
    // by DAT remains.
    QTest::newRow("date not typed in full lists all by date")
        << "05/03/" << false << "Select * From TST_SIG\nOrder By DAT" << QStringList{"EF", "AB", "CD"};
}

void TestMaintenanceSearch::dateSearch()
{
    QFETCH(QString, typed);
    QFETCH(bool, anywhere);
    QFETCH(QString, sql);
    QFETCH(QStringList, expected);
    ScriptedMessages messages;
    auto form = shown(QStringLiteral("001"), std::make_unique<TFTST_SIG_P>());
    form->CB_PESQ->setChecked(false);
    form->CB_FIELD->setCurrentIndex(1);
    form->CB_FIELDChange();
    SetMaskedText(form->EditPESQ, typed);
    (anywhere ? form->RG_QLQ : form->RG_INI)->setChecked(true);
    Click(form.get(), QStringLiteral("B_PESQ"));
    QVERIFY(messages.shown().isEmpty());
    // Checks the statement that was actually run for the list, not one built afresh from the box.
    QCOMPARE(form->LastListStatement(), sql);
    QCOMPARE(keys(*form), expected);
    // The box keeps the date as typed.
    QCOMPARE(form->SearchText(), typed);
}

void TestMaintenanceSearch::listStatementOfTheForm()
{
    ScriptedMessages messages;
    QList<ReportDocument> documents;
    // Catches the printed document in place of a preview, so the test can count documents and look
    // for names in them.
    ReportPreview::SetInterceptor([&](const ReportDocument &doc) { documents << doc; });
    auto form = shown(QStringLiteral("001"), std::make_unique<TFTST_UF_P>());
    form->CB_PESQ->setChecked(false);
    form->CB_FIELD->setCurrentIndex(1);
    form->CB_FIELDChange();
    Click(form.get(), QStringLiteral("B_PESQ"));
    const QString statement = QStringLiteral("Select * From TST Where (EST = 'MG')\nOrder By NOM");
    QCOMPARE(form->ListQuery(), statement);
    QCOMPARE(form->LastListStatement(), statement);
    QCOMPARE(keys(*form), (QStringList{"00001", "00003"}));

    // A deletion lists again, and Imprimir prints, the rows of that search,
    // whatever the form would search for now.
    form->state = QStringLiteral("SP");
    form->SetRow(2);
    // The answer is queued before the click, because the deletion asks for confirmation while the
    // click is still being handled.
    messages.answer(true);
    Click(form.get(), QStringLiteral("B_EXCLUIR"));
    QCOMPARE(keys(*form), QStringList{"00001"});
    Click(form.get(), QStringLiteral("B_IMPRIMIR"));
    QCOMPARE(documents.size(), 1);
    QVERIFY(!documents.first().find(QStringLiteral("ANA")).isEmpty());
    QVERIFY(documents.first().find(QStringLiteral("MARIANA")).isEmpty());

    // A refused search lists nothing and leaves nothing to print.
    messages.clear();
    form->state.clear();
    Click(form.get(), QStringLiteral("B_PESQ"));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Nenhum Estado informado!")});
    QCOMPARE(keys(*form), QStringList{""});
    // The refused search also clears the remembered statement; otherwise Imprimir would print the
    // MG rows although the list is blank.
    QVERIFY(form->LastListStatement().isEmpty());
    messages.clear();
    Click(form.get(), QStringLiteral("B_IMPRIMIR"));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Não é Possivel Imprimir!")});
    // Still the one document from before: the refusal came without a second print.
    QCOMPARE(documents.size(), 1);
}

QTEST_MAIN(TestMaintenanceSearch)
#include "tst_maintenance_search.moc"
