// The posting search offscreen on a real database: the opening state, the
// nine range checks, what the ranges and "Registros Baixados" list, the six
// totals and the chart, the details of a settlement, the pickers of empty
// range edits, the print with its rights and log rows, the print of a list
// another station deleted postings of (beside the debit form's of the same
// list), and the order column kept for the next opening.
#include "posting_fixture.h"

#include "app/form_registry.h"
#include "common/clock.h"
#include "common/text_utils.h"
#include "common/widgets/float_edit.h"
#include "finance/posting_search_form.h"
#include "finance/posting_totals_panel.h"
#include "support/other_station.h"
#include "support/report_items.h"
#include "support/scripted_messages.h"

#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

using namespace PostingFixture;

// Works the posting search screen through its edits and button handlers, then reads back the list,
// details, totals, chart, messages, log and printed pages. Opening the screen lists nothing, so a
// test writes its postings, opens the form, sets criteria and only then searches. Before each data
// row init brings tables, user, clock and the kept order column to one state and creates the
// message catcher that cleanup deletes. Small helpers open the form and turn its list and totals
// into text lists, which the tests compare whole.
void RegisterBillingForms();
void RegisterFinanceForms();

namespace {

// Returns the three open sums and then the three settled ones. The order matters to callers: the
// first entry is A Pagar, which the print test takes with first().
QStringList TotalsShown(const TFLAN_P *form)
{
    const PostingTotalsPanel *p = form->P_SALDOS;
    return {p->LabelPAG->text(),   p->LabelREC->text(),   p->LabelSLD->text(),
            p->LabelPAG_L->text(), p->LabelREC_L->text(), p->LabelSLD_L->text()};
}

// Model rows count from 1 and Cell takes the column before the row. Blank keys are skipped, so a
// list showing just an empty row compares equal to an empty one.
QStringList Listed(const TFLAN_P *form)
{
    QStringList keys;
    for (int r = 1; r <= form->ListModel()->rowCount(); ++r)
        if (const QString k = form->ListModel()->Cell(0, r); !k.isEmpty())
            keys << k;
    return keys;
}

// The form is shown because tests type into its edits and ask which one has the focus. The caller
// owns it.
std::unique_ptr<TFLAN_P> Open()
{
    auto form = std::make_unique<TFLAN_P>();
    form->show();
    return form;
}

// Every posting of March 2024, whatever its dates.
std::unique_ptr<TFLAN_P> OpenOnMarch()
{
    auto form = Open();
    // Issue and due dates are both widened because a posting must lie within both ranges. On the
    // opening ranges, which hold just 15 March, a default posting issued on the 1st and due on the
    // 10th would be missed.
    for (QDateEdit *d : {form->EditDAT_E_I, form->EditDAT_V_I})
        d->setDate(QDate(2024, 3, 1));
    for (QDateEdit *d : {form->EditDAT_E_F, form->EditDAT_V_F})
        d->setDate(QDate(2024, 3, 31));
    return form;
}

// Adds a settlement record dated 12 March with one amount in both value columns. The posting's own
// balance and settled sum stay as they were, so a test that reads them sets them itself. The
// amount goes in unquoted and has to be a plain SQL number.
void Settle(const char *key, const char *posting, const char *holder, const char *composition, const char *amount)
{
    TestDatabase::Exec(QStringLiteral("Insert Into LAN_BX (ID_LAN_BX, ID_LAN, ID_POR, ID_CCX, DAT_B, VLR_B, VLR_S) "
                                      "Values ('%1', '%2', '%3', '%4', '2024-03-12', %5, %5)")
                           .arg(QString::fromLatin1(key), QString::fromLatin1(posting), QString::fromLatin1(holder),
                                QString::fromLatin1(composition), QString::fromLatin1(amount)));
}

} // namespace

// Qt Test runs these slots in the order declared and feeds each from the slot of the same name
// ending in _data. A helper that is no test must stay out of this section, or it would be run as
// one.
class TestPostingSearchForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opening();
    void firstSearchListsTodaysPostings();
    void rangeChecks_data();
    void rangeChecks();
    void filters_data();
    void filters();
    void totalsAndChart();
    void settledRecordsListedOnce();
    void accountBounds();
    void dueDateSearch();
    void emptyRangeEditsOpenTheirPickers();
    void detailsOfTheChosenSettlement();
    void navigation();
    void databaseErrorLeavesEverythingEmpty();
    void print();
    void printLeavesOutPostingsDeletedSinceTheSearch_data();
    void printLeavesOutPostingsDeletedSinceTheSearch();
    void orderColumnKeptForTheNextOpening();

private:
    // Created in init and deleted in cleanup, so it is valid only while a test runs.
    ScriptedMessages *m_msgs = nullptr;
};

void TestPostingSearchForm::initTestCase()
{
    // Skipping here skips the whole class when no server can be reached.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    // The last test looks the form up by class name, so the registry has to be filled before the
    // tests run.
    RegisterBillingForms();
    RegisterFinanceForms();
}

void TestPostingSearchForm::init()
{
    UseBuiltInUser();
    ClearPostingTables();
    // print inserts rights for a user; left behind, they would meet the next test.
    TestDatabase::Exec(QStringLiteral("Delete From SEG_USR"));
    // Two account numbers far apart, one beginning with 01 and one with 99. accountBounds relies
    // on them lying on either side of 12340000000.
    TestDatabase::Exec(QStringLiteral("Update PLC Set CNT = '01010000001' Where ID_PLC = '00001'"));
    TestDatabase::Exec(QStringLiteral("Update PLC Set CNT = '99010000002' Where ID_PLC = '00002'"));
    TestDatabase::Exec(QStringLiteral("Insert Into CCX (ID_CCX, DES) Values ('002', 'CHEQUE')"));
    Clock::Fix(QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)));
    // Closing the form stores its order column here, so a value from an earlier test would change
    // how the next form opens.
    AppState().PresetSearchColumn = 0;
    m_msgs = new ScriptedMessages;
}

void TestPostingSearchForm::cleanup()
{
    // Done here and not at the end of each test, because a failed check returns from the test at
    // once while cleanup still runs.
    delete m_msgs;
    m_msgs = nullptr;
    Clock::Fix(QDateTime());
}

// Checks the state before any search against a stored preference of order 3 with automatic search
// off. The second value is taken over, the first is not.
void TestPostingSearchForm::opening()
{
    // The preference the credit and debit forms keep: automatic search off.
    TestDatabase::Exec(QStringLiteral("Insert Into PESQ (ID_USR, ID_FRM, ORD, AUT) Values ('QJX', 'FLAN', '3', '0')"));
    auto form = Open();
    QCOMPARE(form->windowTitle(), QStringLiteral("Manutenção de Lançamentos Financeiros"));
    QCOMPARE(AppState().Tela, QStringLiteral("FLAN_P"));
    QStringList tabs;
    for (int i = 0; i < form->PC_CAD->count(); ++i)
        tabs << form->PC_CAD->tabText(i);
    QCOMPARE(tabs, (QStringList{"&Pesquisa", "&Listagem", "&Detalhes", "&Gráfico"}));
    QCOMPARE(form->PC_CAD->currentWidget(), form->TS_CAD);
    // Lower bounds open at zeros and upper ones at nines, each as wide as its key, with the
    // account number grouped by points.
    const QStringList bounds = {form->EditPMV_I->text(),     form->EditPMV_F->text(),    form->EditTIP_DOC_I->text(),
                                form->EditCADGER_F->text(),  form->EditPLC_I->text(),    form->EditPLC_F->text(),
                                form->EditTIP_COB_F->text(), form->EditPOR_F->text(),    form->EditCCX_I->text()};
    QCOMPARE(bounds, (QStringList{"000", "999", "000", "999999", "00.00.00.00.000", "99.99.99.99.999", "999",
                                  "99999", "000"}));
    // Today by the fixed clock, not by the machine's.
    QCOMPARE(form->EditDAT_V_F->date(), QDate(2024, 3, 15));
    QCOMPARE(form->EditTIP->currentText() + form->EditCTB->currentText() + form->EditLAN->currentText(),
             QStringLiteral("TodosTodosTodos"));
    QVERIFY(!form->CB_BX->isChecked());
    // The holder and cash composition ranges concern settlements, so their edits are enabled only
    // while "Registros Baixados" is ticked.
    QVERIFY(!form->EditPOR_I->isEnabled() && !form->EditCCX_F->isEnabled());
    form->CB_BX->setChecked(true);
    QVERIFY(form->EditPOR_I->isEnabled() && form->EditCCX_F->isEnabled());
    QVERIFY(!form->CB_PESQ->isChecked());
    QVERIFY(form->RG_INI->isChecked());
    // The order column comes from PresetSearchColumn, which init set to 0, and not from the 3
    // stored in PESQ.
    QCOMPARE(form->EditORD->currentIndex(), 0);
    QCOMPARE(form->EditORD->count(), 12);
    QCOMPARE(Listed(form.get()), QStringList());
    QCOMPARE(TotalsShown(form.get()), QStringList(6, QStringLiteral("0,00")));
    QVERIFY(!form->EditDOC->isEnabled() && !form->EditVLR->isEnabled());
    // Closed before the table is read, so that anything saved on closing would show up in the
    // check.
    form->close();
    // Read, never written.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ORD, AUT From PESQ")), QStringList{"3|0"});
}

// Opens with the untouched ranges, which hold the fixed today alone. Of three postings, one is
// issued and due on that day and each of the others misses one of the two ranges.
void TestPostingSearchForm::firstSearchListsTodaysPostings()
{
    Posting today{QStringLiteral("000001")};
    today.due = QDate(2024, 3, 15);
    Write(today);
    // No Where clause is needed because 000001 is the only posting yet; moved below the next
    // Write, this would change both.
    TestDatabase::Exec(QStringLiteral("Update LAN Set DAT_E = '2024-03-15'"));
    Posting dueLater{QStringLiteral("000002")};
    dueLater.due = QDate(2024, 3, 16);
    // Issued today but due on the 16th, one day past the upper due date.
    Write(dueLater);
    TestDatabase::Exec(QStringLiteral("Update LAN Set DAT_E = '2024-03-15' Where ID_LAN = '000002'"));
    Write(Posting{QStringLiteral("000003")}); // issued on the first
    auto form = Open();
    form->B_PESQClick();
    QCOMPARE(Listed(form.get()), QStringList{"000001"});
    // The details follow the first listed row without a click.
    QCOMPARE(form->EditCOD->text(), QStringLiteral("000001"));
}

// Each row names the two edits of a range by object name, with a lower bound just above the upper
// one where the key is a plain number or a date.
void TestPostingSearchForm::rangeChecks_data()
{
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    QTest::newRow("folder") << "EditPMV_I" << "EditPMV_F" << "010" << "009"
                            << "Código da Pasta de Movimentação inicial maior que a final! Favor verificar.";
    QTest::newRow("document type") << "EditTIP_DOC_I" << "EditTIP_DOC_F" << "002" << "001"
                                   << "Código do Tipo de Documento inicial maior que a final! Favor verificar.";
    QTest::newRow("register") << "EditCADGER_I" << "EditCADGER_F" << "000002" << "000001"
                              << "Código do Cadastro Geral inicial maior que a final! Favor verificar.";
    // As a number 2 is below 12.34, but account numbers are compared from the left: 12.34 stands
    // for 12340000000, and an account beginning with 2 comes after it.
    QTest::newRow("account") << "EditPLC_I" << "EditPLC_F" << "2" << "12.34"
                             << "Código do Plano de Contas inicial maior que a final! Favor verificar.";
    QTest::newRow("issue date") << "EditDAT_E_I" << "EditDAT_E_F" << "16/03/2024" << "15/03/2024"
                                << "Data de Emissão inicial maior que a final! Favor verificar.";
    QTest::newRow("due date") << "EditDAT_V_I" << "EditDAT_V_F" << "16/03/2024" << "15/03/2024"
                              << "Data de Vencimento inicial maior que a final! Favor verificar.";
    QTest::newRow("billing type") << "EditTIP_COB_I" << "EditTIP_COB_F" << "004" << "003"
                                  << "Código do Tipo de Cobrança inicial maior que a final! Favor verificar.";
    QTest::newRow("holder") << "EditPOR_I" << "EditPOR_F" << "00002" << "00001"
                            << "Código do Portador inicial maior que a final! Favor verificar.";
    QTest::newRow("cash composition") << "EditCCX_I" << "EditCCX_F" << "002" << "001"
                                      << "Código da Composição de Caixa inicial maior que a final! Favor verificar.";
}

// Searches once with good ranges, turns one range round and searches again. The second search has
// to stop at the check, with one message, the focus on the lower edit and the list as it was.
void TestPostingSearchForm::rangeChecks()
{
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    // One posting is listed beforehand, so a list left alone can be told from a search that found
    // nothing.
    Write(Posting{QStringLiteral("000001")});
    auto form = OpenOnMarch();
    form->B_PESQClick();
    QCOMPARE(Listed(form.get()), QStringList{"000001"});
    // Ticked for all the data rows, since the holder and composition edits are disabled without
    // it.
    form->CB_BX->setChecked(true);
    // The two date ranges take a QDate and the others plain text. findChild gives null when the
    // named edit is no QDateEdit, which leads to the text branch.
    if (auto *d = form->findChild<QDateEdit *>(lower)) {
        d->setDate(DateFromText(from));
        form->findChild<QDateEdit *>(upper)->setDate(DateFromText(to));
    } else {
        form->findChild<QLineEdit *>(lower)->setText(from);
        form->findChild<QLineEdit *>(upper)->setText(to);
    }
    // Leaves the opening tab, so that the focus found below is the work of the range check and not
    // where it already was.
    form->PC_CAD->setCurrentWidget(form->TS_LIS);
    form->B_PESQClick();
    QCOMPARE(m_msgs->texts(), QStringList{message});
    QCOMPARE(m_msgs->shown().first().icon, MessageIcon::Error);
    QCOMPARE(m_msgs->shown().first().caption, QStringLiteral("ATENÇÃO"));
    QWidget *lowerEdit = form->findChild<QWidget *>(lower);
    // The form's own focusWidget is asked, which needs no active window and so works offscreen. A
    // compound edit may hand the focus to a child, so a descendant of the lower edit counts too.
    QWidget *focused = form->focusWidget();
    QVERIFY2(focused && (focused == lowerEdit || lowerEdit->isAncestorOf(focused)),
             qPrintable(focused ? focused->objectName() : QStringLiteral("none")));
    // Nothing searched: the last list stays.
    QCOMPARE(Listed(form.get()), QStringList{"000001"});
}

void TestPostingSearchForm::filters_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("credits") << "EditTIP" << 0 << QStringList{"000001", "000003"};
    QTest::newRow("debits") << "EditTIP" << 1 << QStringList{"000002"};
    QTest::newRow("not accounting") << "EditCTB" << 0 << QStringList{"000003"};
    QTest::newRow("accounting") << "EditCTB" << 1 << QStringList{"000001", "000002"};
    // Posting 000003 has 40.00 open and 60.00 settled, so it belongs to this row and to the next
    // one.
    QTest::newRow("open") << "EditLAN" << 0 << QStringList{"000002", "000003"};
    QTest::newRow("settled, partly too") << "EditLAN" << 1 << QStringList{"000001", "000003"};
    QTest::newRow("all") << "EditLAN" << 2 << QStringList{"000001", "000002", "000003"};
}

void TestPostingSearchForm::filters()
{
    QFETCH(QString, edit);
    QFETCH(int, index);
    QFETCH(QStringList, listed);
    Posting settled{QStringLiteral("000001")};
    settled.balance = QStringLiteral("0.00");
    settled.settled = QStringLiteral("100.00");
    Write(settled);
    Write(Posting{QStringLiteral("000002"), QStringLiteral("D")});
    Posting partly{QStringLiteral("000003")};
    partly.balance = QStringLiteral("40.00");
    partly.settled = QStringLiteral("60.00");
    Write(partly);
    // The other two keep the default and count as accounting, so this posting alone answers to
    // "Não".
    TestDatabase::Exec(QStringLiteral("Update LAN Set CTB = 'Não' Where ID_LAN = '000003'"));
    auto form = OpenOnMarch();
    form->findChild<QComboBox *>(edit)->setCurrentIndex(index);
    form->B_PESQClick();
    QCOMPARE(Listed(form.get()), listed);
}

// The credit has 100.00 open and 50.00 received, the debit 30.00 open and 20.00 paid. The two
// balances are credits less debits: 100 - 30 = 70 open and 50 - 20 = 30 settled.
void TestPostingSearchForm::totalsAndChart()
{
    Posting credit{QStringLiteral("000001")};
    credit.balance = QStringLiteral("100.00");
    credit.settled = QStringLiteral("50.00");
    credit.amount = QStringLiteral("150.00");
    Write(credit);
    Posting debit{QStringLiteral("000002"), QStringLiteral("D")};
    debit.balance = QStringLiteral("30.00");
    debit.settled = QStringLiteral("20.00");
    debit.amount = QStringLiteral("50.00");
    Write(debit);
    auto form = OpenOnMarch();
    form->B_PESQClick();
    // A Pagar, A Receber, Em Aberto, Pagamentos, Recebimentos, Liquidados.
    QCOMPARE(TotalsShown(form.get()),
             (QStringList{"30,00", "100,00", "70,00", "20,00", "50,00", "30,00"}));
    QCOMPARE(form->GRA_01->title(), QStringLiteral("Acompanhamento Financeiro - Lançamentos"));
    // value(0) gives null when the chart has no series, so the next check fails cleanly instead of
    // crashing.
    auto *pie = qobject_cast<QPieSeries *>(form->GRA_01->series().value(0));
    QVERIFY(pie);
    QStringList slices;
    // Label and value are compared together, so a slice with the right text but the wrong size
    // fails. The two net sums have no slice of their own.
    for (const QPieSlice *s : pie->slices())
        slices << s->label() + QLatin1Char('=') + QString::number(s->value(), 'f', 2);
    QCOMPARE(slices, (QStringList{"A Receber 100,00=100.00", "A Pagar 30,00=30.00", "Recebimentos 50,00=50.00",
                                  "Pagamentos 20,00=20.00"}));
}

// Both ranges must be met by one and the same settlement. Posting 000002 has a record with a
// fitting composition and another with a fitting holder, but none with both, so it stays out.
// Posting 000003 has no settlement at all.
void TestPostingSearchForm::settledRecordsListedOnce()
{
    for (const char *key : {"000001", "000002", "000003"})
        Write(Posting{QString::fromLatin1(key)});
    Settle("000001", "000001", "00002", "001", "10");
    Settle("000002", "000001", "00002", "001", "20"); // a second match: still one row
    Settle("000003", "000002", "00001", "001", "30"); // holder outside the range
    Settle("000004", "000002", "00002", "002", "40"); // composition outside the range
    auto form = OpenOnMarch();
    // An order column is chosen on purpose: with "Registros Baixados" ticked the statement must go
    // without an "Order by" even so.
    form->EditORD->setCurrentIndex(2);
    form->CB_BX->setChecked(true);
    // Leaves holders 00002 to 99999, and with the next line compositions 000 to 001.
    form->EditPOR_I->setText(QStringLiteral("00002"));
    form->EditCCX_F->setText(QStringLiteral("001"));
    form->B_PESQClick();
    QCOMPARE(Listed(form.get()), QStringList{"000001"});
    QVERIFY(!form->LastStatement().contains(QStringLiteral("Order by")));
}

// The three postings lie on accounts 01010000001, 99010000002 and 12340000000, to try the default
// bounds, a shortened bound and text that is no number.
void TestPostingSearchForm::accountBounds()
{
    Posting p1{QStringLiteral("000001")};
    Write(p1);
    Write(Posting{QStringLiteral("000002")});
    TestDatabase::Exec(QStringLiteral("Update LAN Set ID_PLC = '00002' Where ID_LAN = '000002'")); // 99010000002
    TestDatabase::Exec(QStringLiteral("Insert Into PLC (ID_PLC, DES, CNT) Values ('00003', 'AGUA', '12340000000')"));
    Write(Posting{QStringLiteral("000003")});
    TestDatabase::Exec(QStringLiteral("Update LAN Set ID_PLC = '00003' Where ID_LAN = '000003'"));
    auto form = OpenOnMarch();
    form->B_PESQClick();
    // The default bounds hold every account, those beginning with "99" too.
    QCOMPARE(Listed(form.get()), (QStringList{"000001", "000002", "000003"}));
    form->EditPLC_I->setText(QStringLiteral("12.34"));
    // Called by hand in place of leaving the edit. Points are dropped and zeros added on the right
    // up to 11 digits, so 12.34 becomes 12340000000 and not 00000001234.
    form->RangeExit(form->EditPLC_I);
    QCOMPARE(form->EditPLC_I->text(), QStringLiteral("12340000000"));
    form->B_PESQClick();
    // The bound is inclusive: 000003 lies exactly on 12340000000 and stays, while 01010000001
    // drops out.
    QCOMPARE(Listed(form.get()), (QStringList{"000002", "000003"}));
    // A bound that is no account number selects nothing, and changes no statement.
    form->EditPLC_I->setText(QStringLiteral("X' or '1'='1"));
    form->EditPLC_F->setText(QStringLiteral("Z"));
    form->B_PESQClick();
    QCOMPARE(Listed(form.get()), QStringList());
}

void TestPostingSearchForm::dueDateSearch()
{
    Posting a{QStringLiteral("000001")};
    a.due = QDate(2024, 3, 10);
    Write(a);
    Posting b{QStringLiteral("000002")};
    b.due = QDate(2024, 3, 20);
    Write(b);
    auto form = OpenOnMarch();
    // Keeps the typing below from searching by itself, so that the result is the button's.
    form->CB_PESQ->setChecked(false);
    form->EditORD->setCurrentIndex(kPostingSearchDueDateOrder);
    // Only the digits are typed, key by key; the edit has to turn them into 20 March 2024.
    QTest::keyClicks(form->EditPESQ, QStringLiteral("20032024"));
    form->B_PESQClick();
    QCOMPARE(Listed(form.get()), QStringList{"000002"});
    // Moving to the neighbouring column must empty the search text, so a date never becomes the
    // text sought in another column.
    form->EditORD->setCurrentIndex(kPostingSearchDueDateOrder - 1);
    QVERIFY(form->EditPESQ->text().isEmpty());
    form->EditORD->setCurrentIndex(kPostingSearchDueDateOrder);
    // Day and month alone are no complete date. The text is then left out of the search, so both
    // postings are listed.
    QTest::keyClicks(form->EditPESQ, QStringLiteral("2003"));
    form->B_PESQClick();
    QCOMPARE(Listed(form.get()), (QStringList{"000001", "000002"}));
    // The automatic search runs as the text is typed.
    form->EditORD->setCurrentIndex(7);
    form->CB_PESQ->setChecked(true);
    // The doubled quote is SQL for a single one. The two histories differ at the end so that a
    // typed % read as a wildcard would also find "O'BRIEN 500"; it has to match itself only.
    TestDatabase::Exec(QStringLiteral("Update LAN Set HIS = 'O''BRIEN 50%' Where ID_LAN = '000001'"));
    TestDatabase::Exec(QStringLiteral("Update LAN Set HIS = 'O''BRIEN 500' Where ID_LAN = '000002'"));
    QTest::keyClicks(form->EditPESQ, QStringLiteral("O'BRIEN 50%"));
    QCOMPARE(Listed(form.get()), QStringList{"000001"});
}

void TestPostingSearchForm::emptyRangeEditsOpenTheirPickers()
{
    TestDatabase::Exec(QStringLiteral("Insert Into TIP_COB (ID_TIP_COB, DES, TIPO) Values ('002', 'BANCO', '3')"));
    auto form = Open();
    // A company form left the kind of its billing types behind.
    AppState().BillingKind = QStringLiteral("E");
    // A starting value that is not empty tells a picker that never opened from one opened with an
    // empty kind.
    QString kindAtPicker = QStringLiteral("unset");
    QString pickerClass;
    // Installed before RangeExit because the picker is modal and keeps that call from returning
    // until it is closed. The reject closes it, as a clerk choosing nothing would.
    WhenModalShown([&](QWidget *modal) {
        kindAtPicker = AppState().BillingKind;
        pickerClass = QString::fromLatin1(modal->metaObject()->className());
        qobject_cast<QDialog *>(modal)->reject();
    });
    form->EditTIP_COB_F->clear();
    form->RangeExit(form->EditTIP_COB_F);
    QCOMPARE(pickerClass, QStringLiteral("TFTIP_COB_P"));
    // The kind left by the other form must be cleared by the time the picker shows. An empty and a
    // null QString compare equal here.
    QCOMPARE(kindAtPicker, QString());
    // Nothing chosen: the initial text again.
    QCOMPARE(form->EditTIP_COB_F->text(), QStringLiteral("999"));
    // The screen name has to be the search's own again once the picker has closed.
    QCOMPARE(AppState().Tela, QStringLiteral("FLAN_P"));
    // A filled edit is padded, without a picker.
    form->EditTIP_COB_I->setText(QStringLiteral("2"));
    // Keys are padded with zeros on the left to their own width: 2 becomes 002 here, and 12
    // becomes 000012 for the register.
    form->RangeExit(form->EditTIP_COB_I);
    QCOMPARE(form->EditTIP_COB_I->text(), QStringLiteral("002"));
    form->EditCADGER_F->setText(QStringLiteral("12"));
    form->RangeExit(form->EditCADGER_F);
    QCOMPARE(form->EditCADGER_F->text(), QStringLiteral("000012"));
}

void TestPostingSearchForm::detailsOfTheChosenSettlement()
{
    Posting p{QStringLiteral("000001")};
    p.doc = QStringLiteral("NF 10");
    p.history = QStringLiteral("ALUGUEL DE MARÇO");
    p.fine = QStringLiteral("5.00");
    // The sum of the two settlements below, 20 and 10. It is written by hand because Settle leaves
    // the posting alone.
    p.settled = QStringLiteral("30.00");
    p.balance = QStringLiteral("75.00");
    Write(p);
    // The later key goes in first, and the two records differ in holder, composition, amount and
    // date, so details taken from the wrong one show.
    Settle("000002", "000001", "00002", "002", "20");
    Settle("000001", "000001", "00001", "001", "10");
    TestDatabase::Exec(QStringLiteral("Update LAN_BX Set DAT_B = '2024-03-05' Where ID_LAN_BX = '000001'"));
    auto form = OpenOnMarch();
    form->B_PESQClick();
    QCOMPARE(form->EditCOD->text(), QStringLiteral("000001"));
    QCOMPARE(form->EditDOC->text(), QStringLiteral("NF 10"));
    QCOMPARE(form->EditHIS->toPlainText(), QStringLiteral("ALUGUEL DE MARÇO"));
    QCOMPARE(form->EditCADGERNOM->text(), QStringLiteral("ACME LTDA"));
    QCOMPARE(form->EditPLCNOM->text(), QStringLiteral("ALUGUEL"));
    QCOMPARE(form->EditTIPC->currentText(), QStringLiteral("C"));
    QCOMPARE(form->EditCTBC->currentText(), QStringLiteral("Sim"));
    QCOMPARE(form->EditMUL->text(), QStringLiteral("5,00"));
    QCOMPARE(form->EditSLD->text(), QStringLiteral("75,00"));
    QCOMPARE(form->EditDAT_V->date(), QDate(2024, 3, 10));
    QCOMPARE(form->G_LISTA_BX->rowCount(), 2);
    // Each settlement shows its own holder and cash composition.
    for (int row = 0; row < 2; ++row) {
        form->G_LISTA_BX->selectRow(row);
        // The row is recognised by its key, so the test holds whichever way the settlements are
        // sorted.
        const bool first = form->G_LISTA_BX->item(row, 0)->text() == QLatin1String("000001");
        QCOMPARE(form->EditPORNOM->text(), first ? QStringLiteral("CAIXA") : QStringLiteral("BANCO"));
        QCOMPARE(form->EditCCXNOM->text(), first ? QStringLiteral("DINHEIRO") : QStringLiteral("CHEQUE"));
        QCOMPARE(form->G_LISTA_BX->item(row, 1)->text(),
                 first ? QStringLiteral("05/03/2024") : QStringLiteral("12/03/2024"));
        QCOMPARE(form->G_LISTA_BX->item(row, 7)->text(), first ? QStringLiteral("10,00") : QStringLiteral("20,00"));
    }
}

// Steps through three postings and past both ends. Going back from the first or on from the last
// stays put and does not wrap round.
void TestPostingSearchForm::navigation()
{
    for (const char *key : {"000001", "000002", "000003"})
        Write(Posting{QString::fromLatin1(key)});
    auto form = OpenOnMarch();
    form->B_PESQClick();
    QCOMPARE(form->EditCOD->text(), QStringLiteral("000001"));
    form->B_ANTERIORClick();
    QCOMPARE(form->EditCOD->text(), QStringLiteral("000001"));
    form->B_PROXIMOClick();
    QCOMPARE(form->EditCOD->text(), QStringLiteral("000002"));
    form->B_ULTIMOClick();
    QCOMPARE(form->EditCOD->text(), QStringLiteral("000003"));
    form->B_PROXIMOClick();
    QCOMPARE(form->EditCOD->text(), QStringLiteral("000003"));
    form->B_PRIMEIROClick();
    QCOMPARE(form->EditCOD->text(), QStringLiteral("000001"));
    // A search without results keeps the criteria and clears the details.
    form->EditCTB->setCurrentIndex(0);
    // The postings written here are accounting ones, so asking for "Não" finds none.
    form->B_PESQClick();
    QCOMPARE(Listed(form.get()), QStringList());
    QCOMPARE(form->EditCTB->currentText(), QStringLiteral("Não"));
    QCOMPARE(form->EditCOD->text(), QString());
    QCOMPARE(form->EditDOC->text(), QString());
}

// Makes the second search fail after a good one, so there are a list, totals and slices to be
// cleared. A refused range keeps the old list; a failed search must not.
void TestPostingSearchForm::databaseErrorLeavesEverythingEmpty()
{
    Write(Posting{QStringLiteral("000001")});
    auto form = OpenOnMarch();
    form->B_PESQClick();
    QCOMPARE(Listed(form.get()), QStringList{"000001"});
    TestDatabase::Exec(QStringLiteral("Rename Table LAN To LAN_AWAY"));
    form->B_PESQClick();
    // The table gets its name back before the first check, because a failed check leaves the test
    // at once and the tests after it would have no LAN.
    TestDatabase::Exec(QStringLiteral("Rename Table LAN_AWAY To LAN"));
    // One message for the whole search, not one for each part of the screen that could not be
    // filled.
    QCOMPARE(m_msgs->shown().size(), 1);
    QCOMPARE(m_msgs->shown().first().icon, MessageIcon::Error);
    QCOMPARE(Listed(form.get()), QStringList());
    QCOMPARE(TotalsShown(form.get()), QStringList(6, QStringLiteral("0,00")));
    QVERIFY(qobject_cast<QPieSeries *>(form->GRA_01->series().value(0))->slices().isEmpty());
    QVERIFY(form->LastStatement().isEmpty());
}

// Asks for the print three times: with nothing listed, without the right and with it. The document
// stays at zero pages until the third.
void TestPostingSearchForm::print()
{
    Posting credit{QStringLiteral("000001")};
    credit.balance = QStringLiteral("100.00");
    credit.settled = QStringLiteral("50.00");
    credit.history = QStringLiteral("ALUGUEL");
    Write(credit);
    Posting debit{QStringLiteral("000002"), QStringLiteral("D"), QStringLiteral("000002")};
    debit.balance = QStringLiteral("30.00");
    debit.settled = QStringLiteral("20.00");
    debit.history = QStringLiteral("LUZ");
    Write(debit);
    auto form = OpenOnMarch();
    ReportDocument printed;
    // The lambda refers to a local and cleanup does not touch the interceptor, so the previous one
    // is kept here and put back after the last print.
    const ReportPreview::Interceptor previous =
        ReportPreview::SetInterceptor([&printed](const ReportDocument &doc) { printed = doc; });

    // Nothing listed yet.
    form->B_IMPRIMIRClick();
    QCOMPARE(m_msgs->texts(), QStringList{"Não é Possivel Imprimir!"});
    QVERIFY(printed.pageCount() == 0);

    form->B_PESQClick();
    // Moves to the second posting, so the log must carry 000002 while the report still starts with
    // the first.
    form->B_PROXIMOClick();
    // Without the right, for the user of the copy.
    TestDatabase::Exec(QStringLiteral("Insert Into SEG_USR (ID_USR, ID_SEG_FRM, INS, ALT, EXC, IMP, CON) Values "
                                      "('001', 'FLAN', 'S', 'S', 'S', 'N', 'S')"));
    // Changed after the search, so only the print meets the new user's rights; init sets the
    // built-in user again for the next test.
    AppState().CurrentUserId = AppState().CurrentUserIdCopy = QStringLiteral("001");
    m_msgs->clear();
    form->B_IMPRIMIRClick();
    QCOMPARE(m_msgs->texts(), QStringList{"Usuário não autorizado!"});
    // A refusal is logged too, with the key of the posting shown.
    QCOMPARE(LogRows(), QStringList{"FLAN_P|000002|3|Acesso negado FLAN - Imprimir Dados"});
    QVERIFY(printed.pageCount() == 0);

    // The right is changed with the form still open, so it has to be read at each print and not
    // kept from the opening.
    TestDatabase::Exec(QStringLiteral("Update SEG_USR Set IMP = 'S'"));
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    form->B_IMPRIMIRClick();
    ReportPreview::SetInterceptor(previous);
    QCOMPARE(LogRows(), QStringList{"FLAN_P|000002|3|FLAN - Imprimindo Dados"});
    QCOMPARE(AppState().Tela, QStringLiteral("FLAN_P"));
    QStringList lines;
    for (const QStringList &line : Lines(printed))
        lines << line.join(QLatin1Char('|'));
    const QString all = lines.join(QLatin1Char('\n'));
    QVERIFY2(all.contains(QStringLiteral("Listagem de Lançamentos Financeiros")), qPrintable(all));
    // Every listed posting, in the list's order, whichever row was selected.
    QVERIFY2(all.indexOf(QStringLiteral("ALUGUEL")) >= 0 && all.indexOf(QStringLiteral("ALUGUEL")) < all.indexOf(QStringLiteral("LUZ")),
             qPrintable(all));
    // This looks only for the texts anywhere in the report: 30,00 stands for both A Pagar and
    // Liquidados. Which sum stands beside which caption is checked line by line in the next test.
    for (const char *total : {"A Pagar:", "30,00", "A Receber:", "100,00", "Em Aberto:", "70,00", "Pagamentos:",
                              "20,00", "Recebimentos:", "50,00", "Liquidados:"})
        QVERIFY2(all.contains(QString::fromUtf8(total)), total);
}

void TestPostingSearchForm::printLeavesOutPostingsDeletedSinceTheSearch_data()
{
    QTest::addColumn<bool>("searchScreen"); // else the debit form, whose print was right
    QTest::addColumn<int>("listed");
    QTest::addColumn<QList<int>>("deleted"); // places in the list, 1-based
    // A list longer than a page is read by key; a short one is held whole.
    for (const bool searchScreen : {true, false}) {
        const QString form = searchScreen ? QStringLiteral("search screen") : QStringLiteral("debit form");
        // The places lie near the start, in the middle and at the very end of the list. The loop
        // gives both forms the same three cases.
        QTest::newRow(qPrintable(form + QStringLiteral(", 813 listed, three deleted")))
            << searchScreen << 813 << QList<int>{2, 500, 813};
        QTest::newRow(qPrintable(form + QStringLiteral(", three listed, one deleted")))
            << searchScreen << 3 << QList<int>{2};
        // Leaves nothing stored, which takes the test into its branch for an empty print.
        QTest::newRow(qPrintable(form + QStringLiteral(", one listed, deleted"))) << searchScreen << 1 << QList<int>{1};
    }
}

// Postings listed, a second station deletes some, "Imprimir" without
// searching again: the deleted ones were printed as bare keys (or whole, on
// a short list) and counted, and the totals were those of the panel. Now
// the print is of the postings still stored, counted and summed as printed,
// as the debit form prints the same list; a list whose postings are all
// gone prints nothing and says so.
void TestPostingSearchForm::printLeavesOutPostingsDeletedSinceTheSearch()
{
    QFETCH(bool, searchScreen);
    QFETCH(int, listed);
    QFETCH(QList<int>, deleted);
    QList<Posting> postings;
    for (int i = 1; i <= listed; ++i) {
        // The key is filled with zeros to six places, so sorting by text is sorting by number.
        Posting p{QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("D")};
        // Scatters the balances between 10.00 and 99.99, so that leaving out the wrong posting
        // changes the sum. For the first, 1000 + 7919 = 8919 cents, or 89.19; for the second,
        // 15838 % 9000 = 6838, which makes 78.38.
        const Amount balance = Amount::fromCents(1000 + (i * 7919) % 9000);
        // Every fourth posting has a settled sum, 500 cents plus its number: 5.04 for the fourth,
        // nothing for the first three.
        const Amount settled = Amount::fromCents(i % 4 ? 0 : 500 + i);
        p.balance = balance.toSql();
        p.settled = settled.toSql();
        p.amount = (balance + settled).toSql();
        postings << p;
    }
    WriteAll(postings);

    std::unique_ptr<TFLAN_P> screen;
    std::unique_ptr<TFLAN> debitForm;
    // Reads whichever form this data row opened. The search screen gives six sums and the debit
    // form two, but both start with A Pagar.
    const auto shownTotals = [&] {
        return searchScreen ? TotalsShown(screen.get())
                            : QStringList{debitForm->LabelPAG->text(), debitForm->LabelPAG_L->text()};
    };
    if (searchScreen) {
        screen = OpenOnMarch();
        screen->B_PESQClick();
        QCOMPARE(screen->ListModel()->DataRows(), listed);
    } else {
        debitForm = OpenListingAll(PostingFormTexts::Debit());
        QCOMPARE(debitForm->ListModel()->DataRows(), listed);
    }
    // Taken before the delete, to show afterwards that the print also refreshed the totals on the
    // screen.
    const QStringList before = shownTotals();
    {
        OtherStation other;
        QStringList keys;
        // Places count from 1 and the list from 0, hence the step back.
        for (int place : deleted)
            keys << SqlQuote(postings.at(place - 1).key);
        RunSql(QStringLiteral("Delete From LAN Where ID_LAN In (") + keys.join(QStringLiteral(", "))
                   + QStringLiteral(")"),
               other.db());
    }
    // The expected keys are read back from the table, and the count below proves that the delete
    // took place: 813 less three leaves 810.
    const QStringList stored = TestDatabase::Rows(QStringLiteral("Select ID_LAN From LAN Order By ID_LAN"));
    QCOMPARE(stored.size(), listed - deleted.size());

    ReportDocument printed;
    int previews = 0;
    const ReportPreview::Interceptor previous = ReportPreview::SetInterceptor([&](const ReportDocument &doc) {
        printed = doc;
        ++previews;
    });
    m_msgs->clear();
    if (searchScreen)
        screen->B_IMPRIMIRClick();
    else
        debitForm->B_IMPRIMIRClick();
    ReportPreview::SetInterceptor(previous);

    // With no posting left there is no document to read, so this case ends here.
    if (stored.isEmpty()) {
        // Nothing left to print: said so, as for an empty list, and the
        // totals beside the list are those of nothing.
        QCOMPARE(m_msgs->texts(), QStringList{kNothingToPrintMessage});
        QCOMPARE(previews, 0);
        QVERIFY(shownTotals() != before);
        for (const QString &total : shownTotals())
            QCOMPARE(total, QStringLiteral("0,00"));
        return;
    }
    QCOMPARE(m_msgs->texts(), QStringList{});
    QCOMPARE(previews, 1);
    // The postings still stored, each once, in the list's order.
    QStringList keys;
    // Picks the key column out of the page: six characters that form a number, at the left edge. A
    // sum such as 100,00 also has six characters, but toInt gives 0 for it, and numbers further
    // right are kept out by the position.
    for (const PageText &t : printed.texts())
        if (t.text.size() == 6 && t.text.toInt() > 0 && t.rect.left() < 30)
            keys << t.text;
    QCOMPARE(keys, stored);
    // Counted and summed as printed: what the postings still stored add up to.
    const QStringList sums = TestDatabase::Rows(QStringLiteral("Select Sum(SLD), Sum(VLR_BX) From LAN"));
    const Amount toPay = Amount::fromText(sums.first().section(QLatin1Char('|'), 0, 0));
    const Amount payments = Amount::fromText(sums.first().section(QLatin1Char('|'), 1, 1));
    QCOMPARE(LineOfText(printed, QString::fromUtf8(ListReport::CountCaption)),
             (QStringList{QString::fromUtf8(ListReport::CountCaption), QString::number(stored.size())}));
    // Only the caption and its sum are compared, whatever follows on the line. The report groups
    // thousands, unlike the labels on the screen, which are compared with toText further down.
    QCOMPARE(LineOfText(printed, QStringLiteral("A Pagar:")).mid(0, 2),
             (QStringList{QStringLiteral("A Pagar:"), toPay.toGroupedText()}));
    QCOMPARE(LineOfText(printed, QStringLiteral("Pagamentos:")).mid(0, 2),
             (QStringList{QStringLiteral("Pagamentos:"), payments.toGroupedText()}));
    // The totals beside the list say the same.
    QCOMPARE(shownTotals().first(), toPay.toText());
    QVERIFY(shownTotals() != before);
}

// Closes one form on column 7 and expects the next to open on it. The choice travels through
// AppState, so it lasts only as long as the program runs.
void TestPostingSearchForm::orderColumnKeptForTheNextOpening()
{
    {
        // The block destroys the first form before the second opens, so nothing but the stored
        // column can carry the choice over.
        auto form = Open();
        form->EditORD->setCurrentIndex(7);
        form->B_FECHAR->click();
        QVERIFY(!form->isVisible());
    }
    QCOMPARE(AppState().PresetSearchColumn, 7);
    auto again = Open();
    QCOMPARE(again->EditORD->currentText(), QStringLiteral("Histórico"));
    // The length shows that the edit was set up for the history column, and not just that the
    // combo box moved.
    QCOMPARE(again->EditPESQ->maxLength(), 50);
    // Opened by class name, as the menu does.
    const FormFactory factory = FindForm(QStringLiteral("TFLAN_P"));
    QVERIFY(factory);
    // Made without a parent, so the test has to own and delete it.
    std::unique_ptr<QDialog> byName(factory(nullptr));
    QVERIFY(qobject_cast<TFLAN_P *>(byName.get()));
}

QTEST_MAIN(TestPostingSearchForm)
#include "tst_posting_search_form.moc"
