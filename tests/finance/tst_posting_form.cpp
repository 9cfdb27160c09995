// The credit and debit forms: their differences, the search statements and
// the period check, the totals and chart of a list, the rows' colours, a
// posting shown with its settlements, the contact box, the printed list with
// its totals, the refusal and log rows, and the search preference they share.
#include "posting_fixture.h"

#include "common/amount.h"
#include "common/clock.h"
#include "common/widgets/lookup_pair.h"
#include "support/scripted_messages.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

using namespace PostingFixture;

// The macro lets a PostingFormTexts travel inside a QVariant, which the test table columns and
// QFETCH rely on. It has to stand at global scope, ahead of the first use of the type in
// addColumn.
Q_DECLARE_METATYPE(PostingFormTexts)

namespace {

// The six totals as shown: A Pagar, A Receber, Em Aberto, Pagamentos, Recebimentos, Liquidados.
QStringList TotalsShown(const TFLAN *form)
{
    // The order is fixed, since tests compare the whole list at once: three open figures, then the
    // same three for what has been settled.
    return {form->LabelPAG->text(),   form->LabelREC->text(),   form->LabelSLD->text(),
            form->LabelPAG_L->text(), form->LabelREC_L->text(), form->LabelSLD_L->text()};
}

// The chart's bars as "label=value mark", each bar's height checked against
// its mark.
QStringList Bars(const TFLAN *form)
{
    QStringList bars;
    auto *series = qobject_cast<QBarSeries *>(form->GRA_01->series().value(0));
    auto *axis = qobject_cast<QBarCategoryAxis *>(form->GRA_01->axes(Qt::Horizontal).value(0));
    // With nothing drawn the result is an empty list. That differs from a chart of two zero bars,
    // and tests use the difference to tell "no search made" or "search failed" from "search found
    // nothing".
    if (!series || !axis || series->barSets().isEmpty())
        return bars;
    const QBarSet *set = series->barSets().first();
    for (int i = 0; i < set->count(); ++i) {
        const QString mark = i < form->GRA_01Marks.size() ? form->GRA_01Marks.at(i)->text() : QString();
        const std::optional<Amount> shown = Amount::tryFromText(mark);
        // Both sides are compared in whole cents. A bar holds a double, so 100.30 times 100 may
        // land just beside 10030, and rounding removes that error. A mismatch returns a single
        // descriptive string, which then shows up in the failing QCOMPARE.
        if (!shown || shown->cents() != qRound64(set->at(i) * 100))
            return {QStringLiteral("bar %1 is %2, its mark reads %3").arg(i).arg(set->at(i)).arg(mark)};
        // Category, value and mark are matched by position alone, so a reordered axis would show
        // here as a wrong label.
        bars << axis->at(i) + QLatin1Char('=') + mark;
    }
    return bars;
}

void SearchAll(TFLAN *form, int filter = 2)
{
    form->CB_PER->setChecked(false);
    form->CB_LAN->setCurrentIndex(filter);
    Search(form, 0, QString());
}

} // namespace

// Qt Test finds the private slots through the meta-object and calls init() and cleanup() around
// each data row, not just around each function. Slots ending in _data supply the rows of the test
// they are named after; several reuse differences_data() to run once per form.
class TestPostingForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void differences_data();
    void differences();
    void openingListsNothing_data() { differences_data(); }
    void openingListsNothing();
    void statements_data();
    void statements();
    void invertedPeriod_data() { differences_data(); }
    void invertedPeriod();
    void settledFilterListsPostingsWhoseBalanceDiffers();
    void searchTextIsSearchedAsTyped();
    void postingWithMissingReferenceIsNotListed();
    void totalsAndChartOfADebitList();
    void totalsAndChartOfACreditList();
    void rowColours_data() { differences_data(); }
    void rowColours();
    void databaseErrorLeavesListTotalsAndChartEmpty();
    void postingIsShownWithItsSettlements();
    void contactLabel();
    void printRefusedAndLogged_data() { differences_data(); }
    void printRefusedAndLogged();
    void printEmptyListRefused();
    void printedListCarriesTheTotals();
    void searchPreferenceIsShared();
    void closingRefusedWhileEditing();
};

void TestPostingForm::initTestCase()
{
    // A skip or a failure in initTestCase() keeps the test functions from running, so none of them
    // checks for the database itself.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
}

void TestPostingForm::init()
{
    UseBuiltInUser();
    // Each test, and each data row, starts with no postings and writes the ones it needs, so keys
    // such as 000001 can be reused freely.
    ClearPostingTables();
    // The default period, the dates of a cleared page and the due dates used in the tests all
    // depend on this day. With 15 March 2024 the period opens as 1 to 31 March.
    Clock::Fix(QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)));
}

void TestPostingForm::cleanup()
{
    // Qt Test calls cleanup() after a failed test too, so the fixed instant is replaced by a null
    // one whatever the outcome.
    Clock::Fix(QDateTime());
}

void TestPostingForm::differences_data()
{
    // The column name and type must match the QFETCH in every test that borrows this table.
    QTest::addColumn<PostingFormTexts>("texts");
    QTest::newRow("credit") << PostingFormTexts::Credit();
    QTest::newRow("debit") << PostingFormTexts::Debit();
}

void TestPostingForm::differences()
{
    QFETCH(PostingFormTexts, texts);
    auto form = OpenPostings(texts);
    const bool debit = texts.type == QLatin1String("D");
    QCOMPARE(form->windowTitle(), debit ? QStringLiteral("Manutenção de Débitos") : QStringLiteral("Manutenção de Créditos"));
    QCOMPARE(form->Description().formKey, QStringLiteral("FLAN"));
    QCOMPARE(form->Description().logKey, debit ? QStringLiteral("FLAN_D") : QStringLiteral("FLAN_C"));
    // The type field cannot be edited in either form; it comes with the form that was opened.
    QCOMPARE(form->ComboField(QStringLiteral("EditTIP"))->isEnabled(), false);
    // The chart page has a different object name in each form, so a lookup by one name fails in
    // the other.
    QVERIFY(form->findChild<QWidget *>(debit ? QStringLiteral("TS_GRA") : QStringLiteral("TS_Grafico")));
    // The settlement and receipt commands are live in the browse state.
    QVERIFY(form->B_BAIXAR->isEnabled());
    QVERIFY(form->ReciboemAberto1->isEnabled());
    // The ampersands are keyboard mnemonics and part of the text that tabText() returns.
    const QStringList tabs = {form->PC_CAD->tabText(0), form->PC_CAD->tabText(1), form->PC_CAD->tabText(2),
                              form->PC_CAD->tabText(3)};
    QCOMPARE(tabs, (QStringList{"&Listagem", "&Cadastro", "Baixa&s", "Gráfico"}));
}

void TestPostingForm::openingListsNothing()
{
    QFETCH(PostingFormTexts, texts);
    // A matching posting exists before the form opens. An empty list therefore shows that opening
    // does not search, rather than that there was nothing to find.
    Write({QStringLiteral("000001"), texts.type});
    auto form = OpenPostings(texts);
    QVERIFY(ListedKeys(form.get()).isEmpty());
    QCOMPARE(TotalsShown(form.get()), QStringList(6, QStringLiteral("0,00")));
    QCOMPARE(form->GRA_01->title(), texts.initialChartTitle);
    QVERIFY(Bars(form.get()).isEmpty());
    // The bounds are the first and last day of the month of the fixed clock.
    QCOMPARE(form->EditDAT_I->date(), QDate(2024, 3, 1));
    QCOMPARE(form->EditDAT_F->date(), QDate(2024, 3, 31));
    QVERIFY(form->CB_PER->isChecked());
    QCOMPARE(form->CB_LAN->currentText(), QStringLiteral("Em Aberto"));
    QCOMPARE(form->LabelSLD_BX->text(), QStringLiteral("Saldo em Aberto:  R$ 0,00"));
    // The first press lists the open postings of the type due this month.
    form->B_PESQClick();
    QCOMPARE(ListedKeys(form.get()), QStringList{QStringLiteral("000001")});
    QCOMPARE(form->GRA_01->title(), texts.chartTitle);
}

// Each row gives the state of the search controls and the exact SQL expected from it. The parts
// follow a fixed order: the search text, the period, the balance filter, the type, then the sort
// by the searched column. A part that does not apply is left out entirely.
void TestPostingForm::statements_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("filter");
    QTest::addColumn<bool>("period");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("anywhere");
    QTest::addColumn<QString>("statement");
    // Both bounds are inclusive, so a posting due on the 31st still belongs to March.
    const QString month = QStringLiteral(" and (LAN.DAT_V >= '2024-03-01') and (LAN.DAT_V <= '2024-03-31')");
    for (const QString &type : {QStringLiteral("C"), QStringLiteral("D")}) {
        const QString tip = QStringLiteral(" and (LAN.TIP = '") + type + QStringLiteral("')");
        const QByteArray t = type.toLatin1();
        // The concatenated row name is a temporary that lives to the end of this statement;
        // newRow() copies it, so the pointer need not outlive the call.
        QTest::newRow((t + " Em Aberto").constData()) << type << 0 << true << 0 << QString() << false
                                        << kPostingListSelect + month + " and (LAN.SLD > '0')" + tip + "\nOrder By ID_LAN, DAT_V";
        // "Liquidados" compares the amount with the balance instead of asking for a zero balance,
        // so partly settled postings count as well.
        QTest::newRow((t + " Liquidados").constData()) << type << 1 << true << 0 << QString() << false
                                         << kPostingListSelect + month + " and (LAN.VLR <> LAN.SLD)" + tip
                                                + "\nOrder By ID_LAN, DAT_V";
        QTest::newRow((t + " Todos, no period").constData()) << type << 2 << false << 2 << QString() << false
                                               << kPostingListSelect + tip + "\nOrder By CADGER.NOM, DAT_V";
        // A whole date in the due date column becomes an equality on the ISO date: 31/03/2024
        // turns into '2024-03-31'. The period condition is still added after it, so a date outside
        // the period finds nothing.
        QTest::newRow((t + " Vencimento complete").constData())
            << type << 2 << true << 11 << QStringLiteral("31/03/2024") << false
            << kPostingListSelect + "and (DAT_V = '2024-03-31')" + month + tip + "\nOrder By DAT_V";
        // Part of a date cannot form an equality, so the text is dropped and the statement keeps
        // just the period, type and sort.
        QTest::newRow((t + " Vencimento incomplete").constData()) << type << 2 << true << 11 << QStringLiteral("31/03") << false
                                                    << kPostingListSelect + month + tip + "\nOrder By DAT_V";
        // Without the "anywhere" option the text must start the value, so the wildcard stands only
        // at the end.
        QTest::newRow((t + " Código Inicio").constData()) << type << 2 << false << 0 << QStringLiteral("0001") << false
                                            << kPostingListSelect + "and (ID_LAN LIKE '0001%')" + tip + "\nOrder By ID_LAN, DAT_V";
        QTest::newRow((t + " Código Qualquer").constData()) << type << 2 << false << 0 << QStringLiteral("0001") << true
                                              << kPostingListSelect + "and (ID_LAN LIKE '%0001%')" + tip
                                                     + "\nOrder By ID_LAN, DAT_V";
        QTest::newRow((t + " quote and backslash").constData())
            << type << 2 << false << 2 << QStringLiteral("O'B\\") << false
            << kPostingListSelect + "and (CADGER.NOM LIKE 'O\\'B\\\\\\\\%')" + tip + "\nOrder By CADGER.NOM, DAT_V";
    }
}

void TestPostingForm::statements()
{
    QFETCH(QString, type);
    QFETCH(int, filter);
    QFETCH(bool, period);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, anywhere);
    QFETCH(QString, statement);
    auto form = OpenPostings(type == QLatin1String("D") ? PostingFormTexts::Debit() : PostingFormTexts::Credit());
    form->CB_PER->setChecked(period);
    form->CB_LAN->setCurrentIndex(filter);
    ScriptedMessages msgs;
    Search(form.get(), column, text, anywhere);
    // No search in the table may raise a message, not even the one with an incomplete date.
    QCOMPARE(msgs.texts(), QStringList());
    // The text is compared character for character, including spaces and the line break before
    // Order By, so a harmless-looking reformatting of the statement fails here.
    QCOMPARE(form->LastListStatement(), statement);
}

void TestPostingForm::invertedPeriod()
{
    QFETCH(PostingFormTexts, texts);
    ScriptedMessages msgs;
    // Not shown yet: the first press only arms the guard, and checks the period even so.
    TFLAN form(texts);
    // The bounds are inverted by a single day, the smallest case the check must refuse.
    form.EditDAT_I->setDate(QDate(2024, 3, 2));
    form.EditDAT_F->setDate(QDate(2024, 3, 1));
    form.B_PESQClick();
    QCOMPARE(msgs.texts(), QStringList{kInvertedPeriodMessage});
    // A refused press leaves the guard at 0, so the next press with a correct period is still
    // treated as the first.
    QCOMPARE(form.FirstSearchGuard(), 0);
    // Equal bounds are a period of one day.
    form.EditDAT_F->setDate(QDate(2024, 3, 2));
    form.B_PESQClick();
    QCOMPARE(form.FirstSearchGuard(), 1);
    form.EditDAT_F->setDate(QDate(2024, 3, 1));
    form.B_PESQClick();
    // The guard is already 1 at this press, so the period is shown to be checked on later presses
    // as well.
    QCOMPARE(msgs.texts(), (QStringList{kInvertedPeriodMessage, kInvertedPeriodMessage}));
    // None of the three presses built a statement: the first and third were refused, and the
    // second only armed the guard.
    QVERIFY(form.LastListStatement().isEmpty());
}

void TestPostingForm::settledFilterListsPostingsWhoseBalanceDiffers()
{
    Write({QStringLiteral("000001")});
    Posting fined{QStringLiteral("000002")};
    // The fine raises the balance to 105.00 with nothing settled. The balance then differs from
    // the amount, which is enough for the "Liquidados" filter to list the posting.
    fined.fine = QStringLiteral("5.00");
    fined.balance = QStringLiteral("105.00");
    Write(fined);
    Posting paid{QStringLiteral("000003")};
    paid.balance = QStringLiteral("40.00");
    paid.settled = QStringLiteral("60.00");
    Write(paid);
    auto form = OpenPostings(PostingFormTexts::Credit());
    SearchAll(form.get(), 1);
    QCOMPARE(ListedKeys(form.get()), (QStringList{"000002", "000003"}));
    SearchAll(form.get(), 0);
    // All three still owe something, and "Em Aberto" asks only for a balance above zero, so 000002
    // and 000003 appear under both filters.
    QCOMPARE(ListedKeys(form.get()), (QStringList{"000001", "000002", "000003"}));
}

void TestPostingForm::searchTextIsSearchedAsTyped()
{
    // The third value is the counterparty. Number 000003 is the one whose name holds an
    // apostrophe, which the first search below looks for.
    Write({QStringLiteral("000001"), QStringLiteral("C"), QStringLiteral("000003")});
    Write({QStringLiteral("000002"), QStringLiteral("C"), QStringLiteral("000001")});
    Posting accented{QStringLiteral("000003")};
    accented.history = QStringLiteral("MANUTENÇÃO C:\\SEDE");
    Write(accented);
    auto form = OpenPostings(PostingFormTexts::Credit());
    form->CB_PER->setChecked(false);
    form->CB_LAN->setCurrentIndex(2);
    Search(form.get(), 2, QStringLiteral("O'BRIEN"));
    QCOMPARE(ListedKeys(form.get()), QStringList{QStringLiteral("000001")});
    // Accents, a colon and a backslash in the middle of the history must all reach the database
    // unchanged; the "anywhere" option is needed because the text does not start the value.
    Search(form.get(), 7, QStringLiteral("ÇÃO C:\\SE"), true);
    QCOMPARE(ListedKeys(form.get()), QStringList{QStringLiteral("000003")});
    // "Vencimento" by a whole date; part of one lists the period's postings by due date.
    Search(form.get(), 11, QStringLiteral("10/03/2024"));
    QCOMPARE(ListedKeys(form.get()).size(), 3);
    Search(form.get(), 11, QStringLiteral("11/03/2024"));
    QVERIFY(ListedKeys(form.get()).isEmpty());
    Search(form.get(), 11, QStringLiteral("11/03"));
    QCOMPARE(ListedKeys(form.get()).size(), 3);
}

// The list statement also reads the tables a posting refers to, and a posting whose reference has
// no row there drops out without a message. One posting here names an absent billing type, another
// an absent counterparty.
void TestPostingForm::postingWithMissingReferenceIsNotListed()
{
    Write({QStringLiteral("000001")});
    Posting orphan{QStringLiteral("000002")};
    orphan.billingType = QStringLiteral("009");
    Write(orphan);
    Posting stranger{QStringLiteral("000003"), QStringLiteral("C"), QStringLiteral("000099")};
    Write(stranger);
    auto form = OpenPostings(PostingFormTexts::Credit());
    SearchAll(form.get());
    QCOMPARE(ListedKeys(form.get()), QStringList{QStringLiteral("000001")});
}

// Open: 80.00 + 20.00 gives 100,00 to pay. Settled: 50.00 gives the payments. The third figure of
// each group is receivable minus payable, so a debit list shows it negative: 0 - 100,00 and 0 -
// 50,00.
void TestPostingForm::totalsAndChartOfADebitList()
{
    Posting a{QStringLiteral("000001"), QStringLiteral("D")};
    a.amount = QStringLiteral("130.00");
    a.balance = QStringLiteral("80.00");
    a.settled = QStringLiteral("50.00");
    Write(a);
    Posting b{QStringLiteral("000002"), QStringLiteral("D")};
    b.amount = QStringLiteral("20.00");
    b.balance = QStringLiteral("20.00");
    Write(b);
    Write({QStringLiteral("000003"), QStringLiteral("C")}); // the other form's
    auto form = OpenPostings(PostingFormTexts::Debit());
    SearchAll(form.get());
    QCOMPARE(ListedKeys(form.get()), (QStringList{"000001", "000002"}));
    QCOMPARE(TotalsShown(form.get()), (QStringList{"100,00", "0,00", "-100,00", "50,00", "0,00", "-50,00"}));
    QCOMPARE(form->GRA_01->title(), QStringLiteral("Total Pago e Total à Pagar"));
    QVERIFY(!form->GRA_01->legend()->isVisible());
    QCOMPARE(Bars(form.get()), (QStringList{"À Pagar=100,00", "Pago=50,00"}));
    auto *series = qobject_cast<QBarSeries *>(form->GRA_01->series().value(0));
    // The value axis reads as the marks do.
    QVERIFY(form->GRA_01->localizeNumbers());
    QCOMPARE(form->GRA_01->locale().toString(4390.46, 'f', 2), QStringLiteral("4.390,46"));
    QBarSet *set = series->barSets().first();
    QCOMPARE(set->color(), QColor(Qt::red));
    // A bar set has one colour for its bars. The second bar, "Pago", gets its own by being marked
    // as selected, so clearing the selection would turn it red.
    QCOMPARE(set->selectedBars(), QList<int>{1});
    QCOMPARE(set->selectedColor(), QColor(Qt::blue));
    // Each listing draws the bars afresh.
    SearchAll(form.get());
    // The series found before the second search is still used here: a new listing replaces the bar
    // set inside the series and keeps the series itself. The earlier set pointer must not be used
    // from here on.
    QCOMPARE(series->barSets().size(), 1);
    // An empty result: every total 0,00 and two bars of zero.
    form->CB_PER->setChecked(true);
    form->EditDAT_I->setDate(QDate(2030, 1, 1));
    form->EditDAT_F->setDate(QDate(2030, 1, 31));
    Search(form.get(), 0, QString());
    QVERIFY(ListedKeys(form.get()).isEmpty());
    QCOMPARE(TotalsShown(form.get()), QStringList(6, QStringLiteral("0,00")));
    // A search that finds nothing still draws its bars, unlike a form not yet searched or a failed
    // statement, for which Bars() comes back empty.
    QCOMPARE(Bars(form.get()), (QStringList{"À Pagar=0,00", "Pago=0,00"}));
}

void TestPostingForm::totalsAndChartOfACreditList()
{
    Posting a{QStringLiteral("000001")};
    a.balance = QStringLiteral("100.00");
    a.settled = QStringLiteral("50.00");
    a.amount = QStringLiteral("150.00");
    Write(a);
    // Amounts that a binary fraction would not sum exactly.
    for (const char *key : {"000002", "000003", "000004"}) {
        Posting p{QString::fromLatin1(key)};
        // Three times 0.1 in doubles gives 0.30000000000000004. Summed as cents, 10000 + 10 + 10 +
        // 10 is exactly 10030, shown as 100,30.
        p.amount = p.balance = QStringLiteral("0.10");
        Write(p);
    }
    auto form = OpenPostings(PostingFormTexts::Credit());
    SearchAll(form.get());
    QCOMPARE(TotalsShown(form.get()), (QStringList{"0,00", "100,30", "100,30", "0,00", "50,00", "50,00"}));
    // Checks the sum itself rather than its text, which rounding to two places could make look
    // right.
    QCOMPARE(form->Totals().toReceive, Amount::fromCents(10030));
    QCOMPARE(form->GRA_01->title(), QStringLiteral("Total Recebido e Total à Receber"));
    QCOMPARE(Bars(form.get()), (QStringList{"A Receber=100,30", "Recebimentos=50,00"}));
    // Thousands read with their dots, as every other figure of the program.
    Posting big{QStringLiteral("000005")};
    big.amount = QStringLiteral("5390.46");
    big.balance = QStringLiteral("4290.16");
    big.settled = QStringLiteral("1100.30");
    Write(big);
    SearchAll(form.get());
    // The new posting adds to the earlier sums: 100.30 + 4290.16 = 4390.46 still open and 50.00 +
    // 1100.30 = 1150.30 received.
    QCOMPARE(Bars(form.get()), (QStringList{"A Receber=4.390,46", "Recebimentos=1.150,30"}));
}

void TestPostingForm::rowColours()
{
    QFETCH(PostingFormTexts, texts);
    Write({QStringLiteral("000001"), texts.type});
    auto form = OpenPostings(texts);
    SearchAll(form.get());
    const QAbstractItemModel *model = form->G_LISTA->model();
    const QColor expected = texts.debit ? QColor(Qt::red) : QColor(Qt::blue);
    // The colour covers the whole row, so each of the eight columns is asked for it.
    for (int c = 0; c < 8; ++c)
        QCOMPARE(model->data(model->index(0, c), Qt::ForegroundRole).value<QColor>(), expected);
    // The empty list's row is never coloured.
    form->CB_PER->setChecked(true);
    // No key begins with 9, so the search empties a list that was coloured a moment ago; a colour
    // left over from it would show here.
    Search(form.get(), 0, QStringLiteral("9"));
    QVERIFY(!model->data(model->index(0, 0), Qt::ForegroundRole).isValid());
}

void TestPostingForm::databaseErrorLeavesListTotalsAndChartEmpty()
{
    Write({QStringLiteral("000001")});
    auto form = OpenPostings(PostingFormTexts::Credit());
    // The list is filled first, so the checks at the end prove that the failed search clears old
    // rows, totals and bars, not that they were never there.
    SearchAll(form.get());
    QCOMPARE(ListedKeys(form.get()).size(), 1);
    // With a joined table gone the list statement fails on the server, which provokes a real
    // database error.
    TestDatabase::Exec(QStringLiteral("Rename Table TIP_COB To TIP_COB_AUSENTE"));
    ScriptedMessages msgs;
    form->B_PESQClick();
    // The table is renamed back before any check. A failing QCOMPARE or QVERIFY returns at once
    // and would otherwise leave the table missing for the following tests.
    TestDatabase::Exec(QStringLiteral("Rename Table TIP_COB_AUSENTE To TIP_COB"));
    QCOMPARE(msgs.shown().size(), 1);
    QVERIFY2(msgs.lastText().contains(QStringLiteral("TIP_COB"), Qt::CaseInsensitive), qPrintable(msgs.lastText()));
    QVERIFY(ListedKeys(form.get()).isEmpty());
    QCOMPARE(TotalsShown(form.get()), QStringList(6, QStringLiteral("0,00")));
    QVERIFY(Bars(form.get()).isEmpty());
}

void TestPostingForm::postingIsShownWithItsSettlements()
{
    // The figures agree with each other: 1234.50 less 234.50 settled leaves 1000.00, and the two
    // settlement rows below add up to 200.00 + 34.50 = 234.50.
    Posting p{QStringLiteral("000007"), QStringLiteral("D"), QStringLiteral("000001")};
    p.amount = QStringLiteral("1234.50");
    p.balance = QStringLiteral("1000.00");
    p.settled = QStringLiteral("234.50");
    p.doc = QStringLiteral("NF 12");
    p.history = QStringLiteral("ALUGUEL D'AGUA\nMARÇO");
    Write(p);
    TestDatabase::Exec(QStringLiteral(
        "Insert Into LAN_BX Values ('000001', '000007', '00001', '001', 'CH 1', '', '2024-03-12', '200.00', '0', "
        "'0', '0', '0', '200.00'), ('000002', '000007', '00002', '001', '', '', '2024-03-13', '34.50', '0', '0', "
        "'0', '0', '34.50')"));
    auto form = OpenPostings(PostingFormTexts::Debit());
    SearchAll(form.get());
    // Nothing is clicked after the search: listing alone brings its posting onto the page.
    QCOMPARE(form->EditCOD->text(), QStringLiteral("000007"));
    QCOMPARE(form->ComboField(QStringLiteral("EditTIP"))->currentText(), QStringLiteral("D"));
    QCOMPARE(form->ComboField(QStringLiteral("EditCTB"))->currentText(), QStringLiteral("Sim"));
    QCOMPARE(form->LineField(QStringLiteral("EditDOC"))->text(), QStringLiteral("NF 12"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditHIS")), p.history);
    // FieldValue() gives the form used for storage, with a decimal point and ISO dates, while the
    // labels and grids show a comma and day first.
    QCOMPARE(form->FieldValue(QStringLiteral("EditVLR")), QStringLiteral("1234.50"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditSLD")), QStringLiteral("1000.00"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditVLR_BX")), QStringLiteral("234.50"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditDAT_V")), QStringLiteral("2024-03-10"));
    QCOMPARE(form->CADGER->Name(), QStringLiteral("ACME LTDA"));
    QCOMPARE(form->PMV->Name(), QStringLiteral("SEDE"));
    QCOMPARE(form->PLC->Name(), QStringLiteral("ALUGUEL"));
    QCOMPARE(form->TIP_DOC->Name(), QStringLiteral("NOTA FISCAL"));
    QCOMPARE(form->TIP_COB->Name(), QStringLiteral("CARTEIRA"));
    // The label joins its fixed caption, the balance and the posting's type. The tooltip holds the
    // caption alone, and a cleared page shows 0,00 without a type.
    QCOMPARE(form->LabelSLD_BX->text(), QStringLiteral("Saldo em Aberto:  R$ 1000,00     D"));
    QCOMPARE(form->LabelSLD_BX->toolTip(), QStringLiteral("Saldo em Aberto:  R$ "));
    QCOMPARE(form->G_LISTA_BX->rowCount(), 2);
    QStringList first;
    for (int c = 0; c < 8; ++c)
        first << form->G_LISTA_BX->item(0, c)->text();
    QCOMPARE(first, (QStringList{"000001", "CAIXA", "DINHEIRO", "12/03/2024", "CH 1", "200,00", "0,00", "200,00"}));
    // An empty list clears the page with today's dates and "Não".
    form->CB_PER->setChecked(true);
    Search(form.get(), 0, QStringLiteral("9"));
    QVERIFY(form->EditCOD->text().isEmpty());
    QVERIFY(form->CADGER->Code().isEmpty());
    QCOMPARE(form->ComboField(QStringLiteral("EditCTB"))->currentText(), QStringLiteral("Não"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditDAT_E")), QStringLiteral("2024-03-15"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditVLR")), QStringLiteral("0.00"));
    QCOMPARE(form->LabelSLD_BX->text(), QStringLiteral("Saldo em Aberto:  R$ 0,00"));
    // An empty settlement grid keeps one blank row without items, so rowCount() is 1 and item(0,
    // 0) is null. Code reading the grid must test the item, not the count.
    QCOMPARE(form->G_LISTA_BX->rowCount(), 1);
    QVERIFY(!form->G_LISTA_BX->item(0, 0));
}

void TestPostingForm::contactLabel()
{
    Write({QStringLiteral("000001")});
    ScriptedMessages msgs;
    auto form = OpenPostings(PostingFormTexts::Credit());
    // With no posting shown the click does nothing, and in particular shows no empty contact box.
    form->LabelVERCONTATOClick(); // no posting shown
    QVERIFY(msgs.shown().isEmpty());
    SearchAll(form.get());
    form->LabelVERCONTATOClick();
    QCOMPARE(msgs.shown().size(), 1);
    QCOMPARE(msgs.shown().first().caption, QStringLiteral("Consulta Cadastro Geral"));
    QCOMPARE(msgs.shown().first().icon, MessageIcon::None);
    QCOMPARE(msgs.lastText(), QStringLiteral("Contato: ANA  -  Celular: (31)9999-0000  -  Telefone: (31)3222-1111"));
}

void TestPostingForm::printRefusedAndLogged()
{
    QFETCH(PostingFormTexts, texts);
    Write({QStringLiteral("000001"), texts.type});
    ScriptedMessages msgs;
    auto form = OpenPostings(texts);
    SearchAll(form.get());
    // The user id is held in two places, and both are switched to a user without the right to
    // print. UseBuiltInUser() must follow before the permitted print.
    AppState().CurrentUserId = AppState().CurrentUserIdCopy = QStringLiteral("901");
    Click(form.get(), QStringLiteral("B_IMPRIMIR"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Usuário não autorizado!")});
    // A refusal is logged as well. The row starts with the key of the form's own type, while its
    // text says FLAN for both forms.
    QCOMPARE(LogRows(), QStringList{texts.logKey + QStringLiteral("||3|Acesso negado FLAN - Imprimir Dados")});
    UseBuiltInUser();
    // Removes the refusal row, so that the comparison after printing sees the print's own row and
    // nothing else.
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    const ReportDocument doc = Print(form.get());
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Lançamentos Financeiros"));
    QCOMPARE(LogRows(), QStringList{texts.logKey + QStringLiteral("||3|FLAN - Imprimindo Dados")});
}

void TestPostingForm::printEmptyListRefused()
{
    ScriptedMessages msgs;
    auto form = OpenPostings(PostingFormTexts::Debit());
    Click(form.get(), QStringLiteral("B_IMPRIMIR"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Não é Possivel Imprimir!")});
    // Printing an empty list is refused with a message but leaves no log row, unlike a refusal for
    // lack of rights.
    QVERIFY(LogRows().isEmpty());
}

void TestPostingForm::printedListCarriesTheTotals()
{
    // The posting of BETA SA is written first although it must be printed second, so the order on
    // paper cannot come from the order of insertion.
    Posting a{QStringLiteral("000002"), QStringLiteral("D"), QStringLiteral("000002")};
    a.amount = QStringLiteral("1300.00");
    a.balance = QStringLiteral("1250.00");
    a.settled = QStringLiteral("50.00");
    a.history = QStringLiteral("LUZ");
    Write(a);
    Posting b{QStringLiteral("000001"), QStringLiteral("D"), QStringLiteral("000001")};
    b.amount = b.balance = QStringLiteral("20.00");
    b.history = QStringLiteral("AGUA");
    Write(b);
    auto form = OpenPostings(PostingFormTexts::Debit());
    form->CB_PER->setChecked(false);
    form->CB_LAN->setCurrentIndex(2);
    Search(form.get(), 2, QString()); // by counterparty name
    // On screen the sums read like the list beside them, without dots; on
    // paper both are grouped in thousands.
    QCOMPARE(form->Cell(6, 2), QStringLiteral("1300,00"));
    QCOMPARE(TotalsShown(form.get()), (QStringList{"1270,00", "0,00", "-1270,00", "50,00", "0,00", "-50,00"}));
    const ReportDocument doc = Print(form.get());
    QVERIFY(!doc.find(QStringLiteral("Listagem de Lançamentos Financeiros")).isEmpty());
    const QList<QStringList> lines = Lines(doc);
    QVERIFY(lines.contains(
        QStringList{"Código", "Tipo", "Cadastro Geral", "Histórico", "Vencimento", "Valor", "Baixa", "Saldo"}));
    // The list's own order: by counterparty name.
    const int acme = lines.indexOf(
        QStringList{"000001", "D", "ACME LTDA", "AGUA", "10/03/2024", "20,00", "0,00", "20,00"});
    const int beta = lines.indexOf(
        QStringList{"000002", "D", "BETA SA", "LUZ", "10/03/2024", "1.300,00", "50,00", "1.250,00"});
    // indexOf() gives -1 for an absent line. With acme at 0 or above, beta > acme also proves that
    // the second line was found.
    QVERIFY(acme >= 0 && beta > acme);
    QVERIFY(lines.contains(QStringList{"Quantidade de Registros Listados:", "2"}));
    // The same sums as on screen, 1250.00 + 20.00 = 1270.00, now with the thousands dot; the open
    // figure keeps its minus sign.
    QVERIFY(lines.contains(
        QStringList{"A Pagar:", "1.270,00", "A Receber:", "0,00", "Em Aberto:", "-1.270,00"}));
    QVERIFY(lines.contains(
        QStringList{"Pagamentos:", "50,00", "Recebimentos:", "0,00", "Liquidados:", "-50,00"}));
}

void TestPostingForm::searchPreferenceIsShared()
{
    {
        auto debit = OpenPostings(PostingFormTexts::Debit());
        debit->CB_FIELD->setCurrentIndex(3);
        debit->CB_PESQ->setChecked(false);
        // The block closes and destroys the debit form before the credit form opens, so the choice
        // has to pass through the stored preference and not through a living form.
        QVERIFY(debit->close());
    }
    auto credit = OpenPostings(PostingFormTexts::Credit());
    QCOMPARE(credit->CB_FIELD->currentIndex(), 3);
    QVERIFY(!credit->CB_PESQ->isChecked());
    // One row under the common form key serves both forms. The log keys differ by type, but a
    // preference saved by one form overwrites the other's.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_FRM From PESQ")), QStringList{QStringLiteral("FLAN")});
}

void TestPostingForm::closingRefusedWhileEditing()
{
    ScriptedMessages msgs;
    auto form = OpenPostings(PostingFormTexts::Credit());
    // Disabling the buttons is what marks the form as editing. close() then returns false and the
    // window stays, until AtivarButoes() ends that state.
    form->DesativarButoes();
    QVERIFY(!form->close());
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Registro em edição! Não é possível fechar janela.")});
    form->AtivarButoes();
    QVERIFY(form->close());
}

// Supplies main() with the application object that the widgets need. The class is declared in a
// source file, so its moc output has to be included after it.
QTEST_MAIN(TestPostingForm)
#include "tst_posting_form.moc"
