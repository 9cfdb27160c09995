// Health-plan agreements: the age bands a price table accepts, the item
// editor's states, its writes on an item or agreement another station deleted,
// or changed or replaced since the grid showed it, one agreement per name and
// per account, the deletion of an agreement with
// its items, the list with its situation filter and the printed price table.
#include "register_fixture.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "registers/health_plan_agreement_form.h"
#include "support/other_station.h"
#include "support/scripted_messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

using namespace RegisterFixture;

namespace {

// Both refusals are compared whole, accents and final full stop included, so a change of wording
// in the form must be made here too.
const QString kOverlap =
    QStringLiteral("Já existe um item na Tabela de Preços do Convênio cadastrado com este perfil! Favor verificar.");
const QString kInverted = QStringLiteral("Idade Inicial maior que Idade Final da faixa etária! Favor verificar.");

// Agreement 001's price lines, key and band, in key order.
QStringList bandsOf001()
{
    // Each row comes back as one string, "001|Individual|0|18" for the first item. Prices are left
    // out, so comparing two results tells whether the bands moved and nothing about the amounts.
    return TestDatabase::Rows(QStringLiteral(
        "Select ID_CNV_TBL, PLANO, IDADE_I, IDADE_F From CNV_TBL Where ID_CNV = '001' Order By ID_CNV_TBL"));
}

// The price grid's rows, cells joined by "|".
QStringList priceGrid(const TFCNV_P *form)
{
    QStringList rows;
    // Row 0 is the heading, so items start at row 1 and ItemRowCount is one more than the number
    // of rows below it.
    for (int r = 1; r < form->ItemRowCount(); ++r) {
        QStringList cells;
        // ItemCell takes the column first, then the row. Seven cells give six bars, so a blank row
        // reads "||||||". The grid pads the ages to two digits: 0 shows as "00" here but as "0" in
        // bandsOf001().
        for (int c = 0; c < 7; ++c)
            cells << form->ItemCell(c, r);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Makes the item with this key the current one, as a clerk's click would: the row is set first,
// then the grid's click handler is called. False means the key is not in the grid, which callers
// check with QVERIFY.
bool selectItem(TFCNV_P *form, const QString &key)
{
    for (int r = 1; r < form->ItemRowCount(); ++r)
        if (form->ItemCell(0, r) == key) {
            form->SetItemRow(r);
            form->G_LISTACNV_TBLClick();
            return true;
        }
    return false;
}

// Only fills the fields; nothing is checked or stored until the caller clicks B_GRAVARCNV_TBL. On
// a combo box that is not editable, setCurrentText takes only a text already in its list, so the
// plan has to be one the form offers.
void typeBand(TFCNV_P *form, const QString &plan, int first, int last)
{
    form->EditPLANO->setCurrentText(plan);
    form->EditIDADE_I->setValue(first);
    form->EditIDADE_F->setValue(last);
}

} // namespace

// The tests share one database and one fixed clock, set up once in initTestCase. init() then
// rebuilds the same two agreements and five price lines before each test and each data row, so no
// test depends on what another wrote. Most tests script the answers to the form's questions, drive
// its buttons, and then compare the messages, the stored rows, the log and the state of the
// editor.
class TestHealthPlanAgreements : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    // Qt Test feeds a slot from the one of the same name ending in "_data" and runs it once per
    // row, so the two must be renamed together. Every other private slot is run as a test, which
    // is why the helper alterFirst() is declared outside this section.
    void newBand_data();
    void newBand();
    void alteredBand_data();
    void alteredBand();
    void editorFollowsTheAgreement();
    void itemsAreWrittenAtOnce();
    void itemDeletedAfterTheQuestion();
    void itemDeletedByAnotherStation_data();
    void itemDeletedByAnotherStation();
    void itemChangedByAnotherStation_data();
    void itemChangedByAnotherStation();
    void oneAgreementPerNameAndAccount_data();
    void oneAgreementPerNameAndAccount();
    void deletionStatementsInOrder();
    void deletionIsOneUnit_data();
    void deletionIsOneUnit();
    void searchWithSituation_data();
    void searchWithSituation();
    void printedPriceTable();

private:
    // The form with agreement 001 being altered: its price table in item browse.
    std::unique_ptr<TFCNV_P> alterFirst();
};

void TestHealthPlanAgreements::initTestCase()
{
    // A skip here skips all the tests, so a machine without the server reports them as skipped and
    // not as failed.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
    // The form's dates become predictable: newBand() expects "05/03/2024" in the stored item and
    // editorFollowsTheAgreement() expects the same day in EditDAT_UA.
    Clock::Fix(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
}

void TestHealthPlanAgreements::cleanupTestCase()
{
    Clock::Fix(QDateTime());
}

void TestHealthPlanAgreements::init()
{
    // The tests compare whole tables and whole logs, so rows left by the previous test would break
    // them.
    for (const QString &t : {QStringLiteral("CNV"), QStringLiteral("CNV_TBL"), QStringLiteral("SEG_HIS")})
        TestDatabase::Exec(QStringLiteral("Delete From ") + t);
    TestDatabase::Exec(QStringLiteral("Drop Trigger If Exists CNV_DELETE_CHECK"));
    TestDatabase::Exec(QStringLiteral("Delete From PLC Where ID_PLC <> '00000'"));
    // Accounts 00010 and 00011 are taken by the two agreements below. 00012 belongs to none and is
    // the free account in oneAgreementPerNameAndAccount().
    TestDatabase::Exec(QStringLiteral("Insert Into PLC Values ('00010', 'PLANO DE SAUDE UNIMED', 'D', '03010000000', ''), "
                                      "('00011', 'PLANO DE SAUDE SAUDE MAIS', 'D', '03020000000', ''), "
                                      "('00012', 'PLANO ODONTOLOGICO', 'D', '03030000000', '')"));
    // One agreement in each situation gives the filter something to keep and something to leave
    // out. It also means that 002 is listed only under "inactive" or "all".
    TestDatabase::Exec(QStringLiteral("Insert Into CNV Values ('001', 'UNIMED', '2024-01-10', '00010', 'Ativo'), "
                                      "('002', 'SAUDE MAIS', '2024-02-20', '00011', 'Inativo')"));
    // Agreement 001 with a stored overlap (004 inside 003), left by an older program.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into CNV_TBL Values "
        "('001', '001', 'Individual', 0, 18, 95.00, 150.00, '2024-01-10'), "
        "('001', '002', 'Individual', 19, 23, 110.50, 170.00, '2024-01-10'), "
        "('001', '003', 'Individual', 40, 50, 300.00, 420.00, '2024-01-10'), "
        "('001', '004', 'Individual', 45, 48, 310.00, 430.00, '2024-01-10'), "
        "('002', '001', 'Individual', 24, 39, 200.00, 280.00, '2024-02-20')"));
}

// Brings a new form to the state most item tests start from. The caller owns the form.
std::unique_ptr<TFCNV_P> TestHealthPlanAgreements::alterFirst()
{
    auto form = Open<TFCNV_P>();
    // Index 2 lists both situations; 0 would list the active agreements and 1 the inactive ones.
    form->CB_STATUS->setCurrentIndex(2);
    Search(form.get(), 0, QString());
    // QVERIFY cannot be used here, since it leaves by a bare return and this method returns a
    // value. If 001 is not listed, the form comes back still browsing and the caller's own checks
    // have to notice it.
    if (!SelectKey(form.get(), QStringLiteral("001")))
        return form;
    form->B_ALTERARClick();
    return form;
}

void TestHealthPlanAgreements::newBand_data()
{
    QTest::addColumn<QString>("plan");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("message"); // empty: saved as item 005

    // The bounds belong to the band: 18 is the last age of item 001 (0-18), and sharing that one
    // age is enough.
    QTest::newRow("first age inside a band") << "Individual" << 18 << 25 << kOverlap;
    // The same at the other end: 40 is the first age of item 003 (40-50), while 30 is free.
    QTest::newRow("last age inside a band") << "Individual" << 30 << 40 << kOverlap;
    // Neither 35 nor 55 lies in a stored band, so a check of the two typed ages alone would let
    // this through. The stored band 40-50 between them must be found as well.
    QTest::newRow("encloses a band") << "Individual" << 35 << 55 << kOverlap;
    // 41-44 touches neither end of item 003 (40-50) and stops short of item 004 (45-48), so 003
    // alone is the reason for the refusal.
    QTest::newRow("inside a band") << "Individual" << 41 << 44 << kOverlap;
    // Agreement 002 has 24-39 for "Individual": other agreements never count.
    QTest::newRow("adjacent bands") << "Individual" << 24 << 39 << "";
    // 51 is the first age after item 003's 50. A band of a single age, first equal to last, is
    // valid.
    QTest::newRow("one age between bands") << "Individual" << 51 << 51 << "";
    // Bands are compared only within a plan: 19-23 is item 002's band under "Individual" and is
    // free under "Familiar".
    QTest::newRow("same band, other plan") << "Familiar" << 19 << 23 << "";
    // 20 also lies in item 002 (19-23), yet the inversion is the only message expected, so that
    // check has to come before the one for overlap.
    QTest::newRow("inverted band") << "Individual" << 30 << 20 << kInverted;
}

void TestHealthPlanAgreements::newBand()
{
    QFETCH(QString, plan);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, message);
    // Declared before the form and therefore destroyed after it, so the script is in place for the
    // form's whole life.
    ScriptedMessages msgs;
    auto form = alterFirst();
    QVERIFY(form->B_NOVOCNV_TBL->isEnabled());
    Click(form.get(), QStringLiteral("B_NOVOCNV_TBL"));
    typeBand(form.get(), plan, first, last);
    // Amounts are typed with a decimal comma. "180" below has no decimals and is read back from
    // the table as "180,00".
    form->EditPRE_E->SetValue(Amount::fromText(u"120,50"));
    form->EditPRE_A->SetValue(Amount::fromText(u"180"));
    // Taken with the editor already open, just before the save, so that any difference afterwards
    // can only come from the save.
    const QStringList before = bandsOf001();
    Click(form.get(), QStringLiteral("B_GRAVARCNV_TBL"));

    if (!message.isEmpty()) {
        QCOMPARE(msgs.texts(), QStringList{message});
        QCOMPARE(msgs.shown().first().caption, QStringLiteral("ATENÇÃO"));
        QCOMPARE(bandsOf001(), before);
        // A refused item stays in the editor, so the clerk can correct the band without typing the
        // rest again.
        QVERIFY(form->InItemEdit());
        QVERIFY(LogRows().isEmpty());
        return;
    }
    // Passing the texts to QVERIFY2 makes a failure show which message came up unexpectedly.
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join('\n')));
    // The highest key stored for agreement 001 is 004, so the new item gets 005. The last cell is
    // the day set by Clock::Fix.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From CNV_TBL Where ID_CNV = '001' and ID_CNV_TBL = '005'")),
             QStringList{QStringLiteral("001|005|%1|%2|%3|120,50|180,00|05/03/2024").arg(plan).arg(first).arg(last)});
    // A log row holds the register, the key, an operation code and its text. An item's key is
    // agreement and item joined, "001-005". The codes seen in these tests are 0 for included, 1
    // for altered, 2 for deleted and 3 for printed.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCNV|001-005|0|Incluido registro")});
    // Ready for the next item, with the new one in the grid.
    QVERIFY(form->InItemEdit());
    // The empty code shows that the editor has moved on to another new item and is not holding 005
    // for alteration.
    QVERIFY(form->EditCODCNV_TBL->text().isEmpty());
    // The heading row is taken off: four items from init() and the new one make 5.
    QCOMPARE(form->ItemRowCount() - 1, 5);
}

void TestHealthPlanAgreements::alteredBand_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("message"); // empty: saved

    // 19-24 crosses the item's own stored band 19-23, so the check must leave out the item being
    // altered. The added age 24 is free.
    QTest::newRow("own band widened") << "002" << 19 << 24 << "";
    // Age 18 belongs to item 001 (0-18).
    QTest::newRow("onto the band below") << "002" << 18 << 24 << kOverlap;
    // 60 is past every stored band, but 19-60 takes in items 003 (40-50) and 004 (45-48).
    QTest::newRow("grown round a band") << "002" << 19 << 60 << kOverlap;
    QTest::newRow("inverted") << "002" << 23 << 19 << kInverted;
    // A band stored over another refuses every change until it is moved out.
    QTest::newRow("stored overlap, price only") << "004" << 45 << 48 << kOverlap;
    // The stored overlap counts from both sides: 003 is refused because of 004, just as 004 is
    // because of 003.
    QTest::newRow("stored overlap, the other item") << "003" << 40 << 50 << kOverlap;
    // 51-60 starts after item 003's last age of 50, so 004 no longer meets any band and the save
    // goes through.
    QTest::newRow("stored overlap mended") << "004" << 51 << 60 << "";
}

void TestHealthPlanAgreements::alteredBand()
{
    QFETCH(QString, item);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, message);
    ScriptedMessages msgs;
    auto form = alterFirst();
    QVERIFY(selectItem(form.get(), item));
    Click(form.get(), QStringLiteral("B_ALTERARCNV_TBL"));
    // Shows that the editor holds the chosen item before anything is typed over it.
    QCOMPARE(form->EditCODCNV_TBL->text(), item);
    typeBand(form.get(), QStringLiteral("Individual"), first, last);
    // Every row changes the price, so there is something to save even where the band stays as
    // stored.
    form->EditPRE_E->SetValue(Amount::fromText(u"999,99"));
    const QStringList before = bandsOf001();
    Click(form.get(), QStringLiteral("B_GRAVARCNV_TBL"));

    if (!message.isEmpty()) {
        QCOMPARE(msgs.texts(), QStringList{message});
        QCOMPARE(bandsOf001(), before);
        QVERIFY(form->InItemEdit());
        return;
    }
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join('\n')));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select IDADE_I, IDADE_F, PRE_E From CNV_TBL Where ID_CNV = '001' and "
                                               "ID_CNV_TBL = ")
                                + SqlQuote(item)),
             QStringList{QStringLiteral("%1|%2|999,99").arg(first).arg(last)});
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCNV|001-") + item + QStringLiteral("|1|Alterado registro")});
    // Back in item browse with the altered item selected and shown.
    QVERIFY(!form->InItemEdit());
    // Unlike a new item, which leaves the editor open for the next one, an altered item ends the
    // item edit and stays current.
    QCOMPARE(form->CurrentItemKey(), item);
    QCOMPARE(form->EditIDADE_F->value(), last);
}

// Takes one form through browsing, a new agreement, an alteration and an item edit, checking at
// each stage which controls are enabled. The order matters, since each stage starts from the state
// the one before it left.
void TestHealthPlanAgreements::editorFollowsTheAgreement()
{
    auto form = Open<TFCNV_P>();
    form->CB_STATUS->setCurrentIndex(2);
    Search(form.get(), 0, QString());
    QVERIFY(SelectKey(form.get(), QStringLiteral("001")));
    // Browsing shows the prices of the current agreement, in plan and age order.
    QCOMPARE(priceGrid(form.get()),
             (QStringList{QStringLiteral("001|Individual|00|18|95,00|150,00|10/01/2024"),
                          QStringLiteral("002|Individual|19|23|110,50|170,00|10/01/2024"),
                          QStringLiteral("003|Individual|40|50|300,00|420,00|10/01/2024"),
                          QStringLiteral("004|Individual|45|48|310,00|430,00|10/01/2024")}));
    // While browsing the prices can be read but not edited.
    QVERIFY(!form->P_CAD->isEnabled());

    // A new agreement has no prices until it is saved and altered.
    form->B_NOVOClick();
    QVERIFY(form->InEditMode());
    // A grid without items still has one blank row below the heading, so the result is one row of
    // empty cells and not an empty list.
    QCOMPARE(priceGrid(form.get()), QStringList{QStringLiteral("||||||")});
    // The widgets are of different classes, so the list names QWidget * outright for one loop to
    // cover them all. The object name in the check tells which one failed.
    for (QWidget *w : std::initializer_list<QWidget *>{form->G_LISTACNV_TBL, form->B_NOVOCNV_TBL,
                                                       form->B_ALTERARCNV_TBL, form->B_EXCLUIRCNV_TBL,
                                                       form->B_GRAVARCNV_TBL, form->B_CANCELARCNV_TBL,
                                                       form->EditPLANO})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    form->B_CANCELARClick();

    // Altering: item browse.
    QVERIFY(SelectKey(form.get(), QStringLiteral("001")));
    form->B_ALTERARClick();
    QVERIFY(form->G_LISTACNV_TBL->isEnabled());
    QVERIFY(form->B_NOVOCNV_TBL->isEnabled());
    // Item browse and item edit are opposites: Gravar and the fields are off until Novo or Alterar
    // is clicked, while the agreement's own Gravar is on.
    QVERIFY(!form->B_GRAVARCNV_TBL->isEnabled());
    QVERIFY(!form->EditIDADE_I->isEnabled());
    QVERIFY(form->B_GRAVAR->isEnabled());

    // Item edit holds the agreement's own Gravar and Cancelar back.
    Click(form.get(), QStringLiteral("B_NOVOCNV_TBL"));
    // Kind 0 is a new item.
    QCOMPARE(form->ItemEditKind(), 0);
    QVERIFY(!form->G_LISTACNV_TBL->isEnabled());
    QVERIFY(!form->B_EXCLUIRCNV_TBL->isEnabled());
    QVERIFY(form->EditIDADE_I->isEnabled());
    // With these two off, the agreement cannot be saved or abandoned while an item is half typed.
    QVERIFY(!form->B_GRAVAR->isEnabled());
    QVERIFY(!form->B_CANCELAR->isEnabled());
    // A new item starts with a plan already chosen and with today's date, here the fixed one.
    QCOMPARE(form->EditPLANO->currentText(), QStringLiteral("Individual"));
    QCOMPARE(form->EditDAT_UA->date(), QDate(2024, 3, 5));

    // Cancelar shows the current item again and returns to item browse.
    Click(form.get(), QStringLiteral("B_CANCELARCNV_TBL"));
    QVERIFY(!form->InItemEdit());
    // Item 001 was current when Novo was clicked, so its values replace the empty ones of the
    // abandoned item.
    QCOMPARE(form->EditCODCNV_TBL->text(), QStringLiteral("001"));
    QVERIFY(form->B_CANCELAR->isEnabled());
}

void TestHealthPlanAgreements::itemsAreWrittenAtOnce()
{
    ScriptedMessages msgs;
    auto form = alterFirst();
    Click(form.get(), QStringLiteral("B_NOVOCNV_TBL"));
    // Agreement 001 has no "Familiar" lines, so even the full span 0-99 meets no other band.
    typeBand(form.get(), QStringLiteral("Familiar"), 0, 99);
    Click(form.get(), QStringLiteral("B_GRAVARCNV_TBL"));
    // Saving a new item leaves the editor open for another, and the agreement's Cancelar is
    // disabled during an item edit. The item's Cancelar therefore has to come first.
    Click(form.get(), QStringLiteral("B_CANCELARCNV_TBL"));
    // Cancelling the agreement's alteration keeps the item.
    Click(form.get(), QStringLiteral("B_CANCELAR"));
    QVERIFY(!form->InEditMode());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CNV_TBL Where ID_CNV = '001' and PLANO = "
                                                 "'Familiar'")),
             QStringLiteral("1"));
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join('\n')));
}

void TestHealthPlanAgreements::itemDeletedAfterTheQuestion()
{
    ScriptedMessages msgs;
    // The answer is queued before the question comes up: true means yes.
    msgs.answer(true);
    auto form = alterFirst();
    // 004 is the last row of the grid, so no row below it can take its place after the deletion.
    QVERIFY(selectItem(form.get(), QStringLiteral("004")));
    Click(form.get(), QStringLiteral("B_EXCLUIRCNV_TBL"));
    QCOMPARE(msgs.texts(),
             QStringList{QStringLiteral("Deseja realmente excluir o item \"[ 004 ]\" da Tabela de Preços do Convênio?")});
    QVERIFY(msgs.shown().first().question);
    // One of the four items of agreement 001 is gone.
    QCOMPARE(bandsOf001().size(), 3);
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCNV|001-004|2|Excluido registro")});
    // The last row went: the one above it is shown.
    QCOMPARE(form->CurrentItemKey(), QStringLiteral("003"));
    QCOMPARE(form->EditCODCNV_TBL->text(), QStringLiteral("003"));
}

void TestHealthPlanAgreements::itemDeletedByAnotherStation_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("gone"); // what another station deleted, and when
    // The test reads these texts: it looks for "the agreement" at the start and "the command" at
    // the end. A change of wording here would quietly send a row down another path.
    const QString item = QStringLiteral("the item before the command");
    const QString write = QStringLiteral("the item before the write");
    const QString agreement = QStringLiteral("the agreement before the write");
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("Alterar"), item},      {QStringLiteral("Alterar"), write},
        {QStringLiteral("Excluir"), item},      {QStringLiteral("Excluir"), write},
        {QStringLiteral("Alterar"), agreement}, {QStringLiteral("Novo"), agreement},
    };
    for (const auto &[command, gone] : cases)
        QTest::newRow(qPrintable(command + QStringLiteral(", ") + gone)) << command << gone;
}

// An item of the price table, or its agreement, deleted by another station
// after the grid showed it: nothing is written, no log row stays, the clerk
// reads what every register says, the grid is read again without it, and the
// next item saved goes through.
void TestHealthPlanAgreements::itemDeletedByAnotherStation()
{
    QFETCH(QString, command);
    QFETCH(QString, gone);
    const bool agreementGone = gone.startsWith(QLatin1String("the agreement"));
    const bool beforeCommand = gone.endsWith(QLatin1String("the command"));
    // Every column of both agreements' price lines, in key order, so a write to any item would
    // show in the comparison.
    const auto items = [] { return TestDatabase::Rows(QStringLiteral("Select * From CNV_TBL Order By 1, 2")); };
    ScriptedMessages msgs;
    auto form = alterFirst();
    // Item 002 has rows above and below it, which makes it visible where the selection lands once
    // it is gone.
    QVERIFY(selectItem(form.get(), QStringLiteral("002")));
    // Compared as a difference, so failures counted earlier do not matter. The form has to deal
    // with the lost row itself, without a failure reaching the guard.
    const int guardBefore = FailuresReachingTheGuard();

    QStringList leftStored;
    // The other station's work is kept in a lambda because its moment varies: before the command,
    // while the question is open, or with the editor open. What is stored right afterwards goes
    // into leftStored, the state the refused command must leave untouched.
    const auto deleteElsewhere = [&] {
        OtherStation other;
        if (agreementGone) {
            // Uses the form's own deletion statements, so the items and then the agreement go just
            // as they would from another copy of the register.
            for (const QString &statement : TFCNV_P::DeleteStatements(QStringLiteral("001")))
                RunSql(statement, other.db());
        } else {
            RunSql(QStringLiteral("Delete From CNV_TBL Where ID_CNV = '001' and ID_CNV_TBL = '002'"), other.db());
        }
        leftStored = items();
    };

    if (beforeCommand)
        deleteElsewhere();
    int questions = 0;
    if (command == QLatin1String("Excluir")) {
        if (!beforeCommand) {
            // The deletion is tied to the answer, so it falls between the question and the write,
            // a gap no click from the test could reach.
            msgs.answer(true, deleteElsewhere);
            questions = 1;
        }
        Click(form.get(), QStringLiteral("B_EXCLUIRCNV_TBL"));
    } else {
        Click(form.get(), command == QLatin1String("Novo") ? QStringLiteral("B_NOVOCNV_TBL")
                                                           : QStringLiteral("B_ALTERARCNV_TBL"));
        if (!beforeCommand) {
            // Proves that the command passed its own check and opened the editor. The refusal that
            // follows therefore comes from the save.
            QVERIFY(form->InItemEdit());
            if (command == QLatin1String("Novo"))
                typeBand(form.get(), QStringLiteral("Familiar"), 0, 99);
            form->EditPRE_E->SetValue(Amount::fromText(u"555,55"));
            deleteElsewhere();
            Click(form.get(), QStringLiteral("B_GRAVARCNV_TBL"));
        }
    }

    // The question when it was asked, then the one message.
    QCOMPARE(msgs.texts().size(), questions + 1);
    QCOMPARE(msgs.texts().last(), kDeletedByAnotherStation);
    QCOMPARE(msgs.shown().last().icon, MessageIcon::Warning);
    QCOMPARE(items(), leftStored);
    QVERIFY(LogRows().isEmpty());
    QCOMPARE(FailuresReachingTheGuard(), guardBefore);
    QVERIFY(!form->InItemEdit());
    if (agreementGone) {
        // The agreement's alteration ended with the list read again.
        QVERIFY(!form->InEditMode());
        // indexOf gives -1 for a missing key, so listed is 0 when 001 has left the list and its
        // row number, counted from 1, when it is still there. Either is accepted, provided a row
        // still listed is marked as gone.
        const int listed = ListedKeys(form.get()).indexOf(QStringLiteral("001")) + 1;
        QVERIFY(listed == 0 || form->ListModel()->IsGone(listed));
    } else {
        // Still altering the agreement, its grid read again without the item.
        QVERIFY(form->InEditMode());
        QVERIFY(form->B_GRAVAR->isEnabled());
        QCOMPARE(bandsOf001(), (QStringList{QStringLiteral("001|Individual|0|18"),
                                            QStringLiteral("003|Individual|40|50"),
                                            QStringLiteral("004|Individual|45|48")}));
        QCOMPARE(priceGrid(form.get()).size(), 3);
        // Item 003 has moved up into the row that 002 held.
        QCOMPARE(form->CurrentItemKey(), QStringLiteral("003"));
    }

    // The editor goes on: an item left is altered and saved.
    msgs.clear();
    // With agreement 001 gone the test goes on with 002. Both have an item 001, so the steps below
    // serve either case.
    const QString agreement = agreementGone ? QStringLiteral("002") : QStringLiteral("001");
    if (agreementGone) {
        QVERIFY(SelectKey(form.get(), agreement));
        form->B_ALTERARClick();
    }
    QVERIFY(selectItem(form.get(), QStringLiteral("001")));
    Click(form.get(), QStringLiteral("B_ALTERARCNV_TBL"));
    form->EditPRE_E->SetValue(Amount::fromText(u"777,77"));
    Click(form.get(), QStringLiteral("B_GRAVARCNV_TBL"));
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select PRE_E From CNV_TBL Where ID_CNV = ") + SqlQuote(agreement)
                                  + QStringLiteral(" and ID_CNV_TBL = '001'")),
             QStringLiteral("777,77"));
    // A single row proves two things: this save was logged, and the refused command before it left
    // nothing behind.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCNV|%1-001|1|Alterado registro").arg(agreement)});
    QCOMPARE(FailuresReachingTheGuard(), guardBefore);
}

void TestHealthPlanAgreements::itemChangedByAnotherStation_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("when");
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("Excluir"), QStringLiteral("before the command")},
        {QStringLiteral("Excluir"), QStringLiteral("before the write")},
        {QStringLiteral("Alterar"), QStringLiteral("before the command")},
        {QStringLiteral("Alterar"), QStringLiteral("before the write")},
    };
    // The two kinds of change are crossed with the four cases above, which gives eight rows.
    for (const QString &change : {QStringLiteral("number taken"), QStringLiteral("changed")})
        for (const auto &[command, when] : cases)
            QTest::newRow(qPrintable((QStringList{change, command, when}).join(QStringLiteral(", "))))
                << command << change << when;
}

// Item 002 of the price table changed by another station after the grid
// showed it, or deleted with a new band saved under its number: the command
// and its write are refused as the row was altered elsewhere ("Gravar" with
// nothing typed writes nothing back), nothing is logged, and the grid shows
// the item as stored.
void TestHealthPlanAgreements::itemChangedByAnotherStation()
{
    QFETCH(QString, command);
    QFETCH(QString, change);
    QFETCH(QString, when);
    const auto items = [] { return TestDatabase::Rows(QStringLiteral("Select * From CNV_TBL Order By 1, 2")); };
    ScriptedMessages msgs;
    auto form = alterFirst();
    QVERIFY(selectItem(form.get(), QStringLiteral("002")));
    const int guardBefore = FailuresReachingTheGuard();
    QStringList leftStored;
    const auto changeElsewhere = [&] {
        OtherStation other;
        // The number is still there but stands for another band, so finding the key is not enough:
        // the form has to compare the row's contents with what the grid showed.
        if (change == QLatin1String("number taken")) {
            RunSql(QStringLiteral("Delete From CNV_TBL Where ID_CNV = '001' and ID_CNV_TBL = '002'"), other.db());
            RunSql(QStringLiteral("Insert Into CNV_TBL Values "
                                  "('001', '002', 'Familiar', 60, 70, 350.00, 500.00, '2024-03-01')"),
                   other.db());
        } else {
            // Only the price differs here. Both kinds of change leave 350.00 in PRE_E, so one
            // check of the grid below serves for both.
            RunSql(QStringLiteral("Update CNV_TBL Set PRE_E = 350.00 Where ID_CNV = '001' and ID_CNV_TBL = '002'"),
                   other.db());
        }
        leftStored = items();
    };
    int questions = 0;
    if (when == QLatin1String("before the command"))
        changeElsewhere();
    if (command == QLatin1String("Excluir")) {
        if (when == QLatin1String("before the write")) {
            // The change is made as the question is answered, after the form asked about the old
            // values and before it deletes.
            msgs.answer(true, changeElsewhere);
            questions = 1;
        }
        Click(form.get(), QStringLiteral("B_EXCLUIRCNV_TBL"));
    } else {
        Click(form.get(), QStringLiteral("B_ALTERARCNV_TBL"));
        if (when == QLatin1String("before the write")) {
            QVERIFY(form->InItemEdit());
            changeElsewhere();
            // Nothing was typed, yet the save must still be refused and must not put the old
            // values back over the other station's.
            Click(form.get(), QStringLiteral("B_GRAVARCNV_TBL"));
        }
    }
    QCOMPARE(msgs.texts().size(), questions + 1);
    QCOMPARE(msgs.texts().last(), kChangedElsewhere);
    QCOMPARE(items(), leftStored);
    QVERIFY(LogRows().isEmpty());
    QCOMPARE(FailuresReachingTheGuard(), guardBefore);
    QVERIFY(!form->InItemEdit());
    // Only the item edit ends; the agreement is still being altered.
    QVERIFY(form->InEditMode());
    // The grid shows the item as stored, and a command on it now goes on.
    QVERIFY(selectItem(form.get(), QStringLiteral("002")));
    // Column 4 is the first of the two prices. The old value was 110,50, so 350,00 can only come
    // from reading the grid again.
    QCOMPARE(form->ItemCell(4, form->ItemRow()), QStringLiteral("350,00"));
    msgs.clear();
    // The form now holds the row as stored, so the same command meets no difference: one question,
    // no warning, and the item goes.
    msgs.answer(true);
    Click(form.get(), QStringLiteral("B_EXCLUIRCNV_TBL"));
    QCOMPARE(msgs.texts().size(), 1);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CNV_TBL Where ID_CNV = '001' and ID_CNV_TBL = '002'")),
             QStringLiteral("0"));
}

void TestHealthPlanAgreements::oneAgreementPerNameAndAccount_data()
{
    QTest::addColumn<QString>("altering"); // empty: a new agreement
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("message"); // empty: saved
    // The name is free and only the account is taken; the next row has it the other way round.
    // Either one alone is enough to refuse, and the message gives the key of the agreement in the
    // way.
    QTest::newRow("new, account of another") << "" << "ODONTO" << "00010"
                                             << "Convênio já cadastrado com o Código [ '001' ]! Favor verificar.";
    QTest::newRow("new, name of another") << "" << "UNIMED" << "00012"
                                          << "Convênio já cadastrado com o Código [ '001' ]! Favor verificar.";
    // Saved under 003, the key after the two agreements from init().
    QTest::newRow("new, both free") << "" << "ODONTO" << "00012" << "";
    QTest::newRow("altered onto another's account") << "002" << "SAUDE MAIS" << "00010"
                                                    << "Convênio já cadastrado com o Código [ '001' ]! Favor verificar.";
    // Saving with nothing changed must pass, so the search for duplicates has to leave out the
    // agreement being altered.
    QTest::newRow("altered, own name and account kept") << "002" << "SAUDE MAIS" << "00011" << "";
    QTest::newRow("no name") << "" << "" << "00012" << "Nenhum Convênio informado! Favor verificar.";
    QTest::newRow("no account") << "" << "ODONTO" << "" << "Nenhum Plano de Contas informado! Favor verificar.";
}

void TestHealthPlanAgreements::oneAgreementPerNameAndAccount()
{
    QFETCH(QString, altering);
    QFETCH(QString, name);
    QFETCH(QString, account);
    QFETCH(QString, message);
    ScriptedMessages msgs;
    auto form = Open<TFCNV_P>();
    form->CB_STATUS->setCurrentIndex(2);
    StartEdit(form.get(), altering);
    QVERIFY(form->InEditMode());
    form->LineField(QStringLiteral("EditNOM"))->setText(name);
    form->PLC->ShowCode(account);
    form->B_GRAVARClick();
    if (message.isEmpty()) {
        QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join('\n')));
        const QString key = altering.isEmpty() ? QStringLiteral("003") : altering;
        // Name and account are joined by the server, so one scalar checks both columns.
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat(DES, '|', ID_PLC) From CNV Where ID_CNV = ")
                                      + SqlQuote(key)),
                 name + QLatin1Char('|') + account);
        return;
    }
    QCOMPARE(msgs.texts(), QStringList{message});
    QVERIFY(form->InEditMode());
    // A refused new agreement has added no row to the two from init().
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CNV")), QStringLiteral("2"));
}

void TestHealthPlanAgreements::deletionStatementsInOrder()
{
    // The items go before the agreement they belong to. deletionIsOneUnit() shows that a server
    // which refuses an agreement with items left depends on this order.
    QCOMPARE(TFCNV_P::DeleteStatements(QStringLiteral("001")),
             (QStringList{QStringLiteral("Delete From CNV_TBL Where ID_CNV = '001'"),
                          QStringLiteral("Delete From CNV Where ID_CNV = '001'")}));

    ScriptedMessages msgs;
    msgs.answer(true);
    auto form = Open<TFCNV_P>();
    form->CB_STATUS->setCurrentIndex(2);
    DeleteRow(form.get(), QStringLiteral("001"));
    QCOMPARE(msgs.texts(),
             QStringList{QStringLiteral("Deseja realmente excluir o Convênio\"[ 001 ]\" e todos os itens da tabela?")});
    QVERIFY(msgs.shown().first().question);
    // One log row covers the whole deletion; the four items that go with the agreement are not
    // logged one by one.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCNV|001|2|Excluido registro")});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_CNV From CNV")), QStringList{QStringLiteral("002")});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select Distinct ID_CNV From CNV_TBL")),
             QStringList{QStringLiteral("002")});
    QCOMPARE(GridRows(form.get()).size(), 1);
    // The selection passes to the agreement that is left.
    QCOMPARE(form->CurrentKey(), QStringLiteral("002"));
}

void TestHealthPlanAgreements::deletionIsOneUnit_data()
{
    QTest::addColumn<QString>("condition"); // when the server refuses to delete the agreement
    QTest::addColumn<bool>("deleted");
    // Refused while any item of it is left: passes only when the items go first.
    QTest::newRow("items go first") << "Exists (Select 1 From CNV_TBL Where ID_CNV = OLD.ID_CNV)" << true;
    // Refused always: the log row and the items deleted before it come back.
    QTest::newRow("refused agreement keeps all") << "1 = 1" << false;
}

// Has the server itself refuse the deletion by means of a trigger. This shows from outside both
// the order of the statements and that the log row, the items and the agreement stand or fall
// together.
void TestHealthPlanAgreements::deletionIsOneUnit()
{
    QFETCH(QString, condition);
    QFETCH(bool, deleted);
    // Signal makes the Delete on CNV fail with this text whenever the condition holds for the row.
    // OLD in the condition is the agreement being deleted.
    TestDatabase::Exec(QStringLiteral("Create Trigger CNV_DELETE_CHECK Before Delete On CNV For Each Row If ")
                       + condition + QStringLiteral(" Then Signal SQLSTATE '45000' Set MESSAGE_TEXT = "
                                                    "'exclusao recusada'; End If"));
    ScriptedMessages msgs;
    msgs.answer(true);
    auto form = Open<TFCNV_P>();
    form->CB_STATUS->setCurrentIndex(2);
    DeleteRow(form.get(), QStringLiteral("001"));
    // Dropped before any check, because a failing QCOMPARE leaves the test at once and the trigger
    // would stay behind.
    TestDatabase::Exec(QStringLiteral("Drop Trigger If Exists CNV_DELETE_CHECK"));
    const QString items = TestDatabase::Scalar(QStringLiteral("Select Count(*) From CNV_TBL Where ID_CNV = '001'"));
    if (deleted) {
        QCOMPARE(msgs.shown().size(), 1);
        QCOMPARE(items, QStringLiteral("0"));
        QCOMPARE(LogRows().size(), 1);
    } else {
        // The question, then the error carrying the trigger's own text.
        QCOMPARE(msgs.shown().size(), 2);
        QVERIFY(msgs.lastText().contains(QStringLiteral("exclusao recusada")));
        // All four items of agreement 001 are back, although their Delete had run before the
        // refused one.
        QCOMPARE(items, QStringLiteral("4"));
        QVERIFY(LogRows().isEmpty());
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CNV")), QStringLiteral("2"));
    }
}

void TestHealthPlanAgreements::searchWithSituation_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("rows");
    // The statement is compared character by character, so spacing, brackets and the line break
    // before Order By all count.
    const QString select =
        QStringLiteral("Select CNV.*, PLC.DES as PLCNOM From CNV, PLC Where (CNV.ID_PLC = PLC.ID_PLC)");
    const QString unimed = QStringLiteral("001|UNIMED|PLANO DE SAUDE UNIMED|10/01/2024|Ativo");
    const QString saude = QStringLiteral("002|SAUDE MAIS|PLANO DE SAUDE SAUDE MAIS|20/02/2024|Inativo");
    // Situation 0 adds the condition on 'Ativo'. An empty text adds none, and the list is ordered
    // by the column searched, here the name.
    QTest::newRow("active, no text") << 0 << 1 << "" << select + " and (CNV.SIT = 'Ativo')\nOrder By DES"
                                     << QStringList{unimed};
    // The typed text is taken as the start of the name: "SAU" becomes LIKE 'SAU%'.
    QTest::newRow("inactive, name") << 1 << 1 << "SAU"
                                    << select + " and (CNV.DES LIKE 'SAU%') and (CNV.SIT = 'Inativo')\nOrder By DES"
                                    << QStringList{saude};
    // Situation 2 adds no condition of its own, so both agreements match '00%'.
    QTest::newRow("all, code") << 2 << 0 << "00" << select + " and (CNV.ID_CNV LIKE '00%')\nOrder By ID_CNV"
                               << QStringList{unimed, saude};
    // A date is turned into the database's form and compared whole, not as a prefix, and this
    // statement carries no Order By.
    QTest::newRow("all, whole date") << 2 << 2 << "20/02/2024" << select + " and (DAT_C = '2024-02-20')"
                                     << QStringList{saude};
    // An unfinished date yields no statement at all, and the list keeps one blank row: five empty
    // cells joined by four bars.
    QTest::newRow("half a date searches nothing") << 2 << 2 << "20/02/" << QString() << QStringList{"||||"};
}

void TestHealthPlanAgreements::searchWithSituation()
{
    QFETCH(int, status);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, statement);
    QFETCH(QStringList, rows);
    auto form = Open<TFCNV_P>();
    form->CB_STATUS->setCurrentIndex(status);
    Search(form.get(), column, text);
    QCOMPARE(form->AgreementListQuery(), statement);
    QCOMPARE(GridRows(form.get()), rows);
}

void TestHealthPlanAgreements::printedPriceTable()
{
    auto form = Open<TFCNV_P>();
    form->CB_STATUS->setCurrentIndex(2);
    Search(form.get(), 0, QString());
    // With this box ticked the report carries the price lines as well as the agreements.
    form->CB_ITP->setChecked(true);
    const ReportDocument doc = Print(form.get());
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Convênio / Tabela de Preços"));
    QVERIFY(!doc.find(QStringLiteral("Listagem de Convênio / Tabela de Preços")).isEmpty());
    const QList<QStringList> lines = Lines(doc);
    // A line matches only if all its cells are equal and in the same order; a single cell is not
    // enough.
    const auto has = [&lines](const QStringList &line) { return lines.contains(line); };
    QVERIFY(has({QStringLiteral("001"), QStringLiteral("UNIMED"), QStringLiteral("PLANO DE SAUDE UNIMED"),
                 QStringLiteral("10/01/2024"), QStringLiteral("Ativo")}));
    // The report joins the two ages of a band into one cell, "19-23", where the grid has a column
    // for each.
    QVERIFY(has({QStringLiteral("Individual"), QStringLiteral("19-23"), QStringLiteral("110,50"),
                 QStringLiteral("170,00"), QStringLiteral("10/01/2024")}));
    // This line belongs to agreement 002, so the prices of every listed agreement are printed and
    // not just those of the current one.
    QVERIFY(has({QStringLiteral("Individual"), QStringLiteral("24-39"), QStringLiteral("200,00"),
                 QStringLiteral("280,00"), QStringLiteral("20/02/2024")}));
    // Counted are the price lines, not the agreements.
    QVERIFY(has({QStringLiteral("Quantidade de Registros Listados:"), QStringLiteral("5")}));
    // The heading of the age bands appears twice, for two agreements listed.
    QCOMPARE(doc.find(QStringLiteral("Faixa Etária")).size(), 2);
    // The key is empty, since a printed list concerns no single record.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCNV||3|Imprimido registro")});
    QCOMPARE(AppState().Tela, QStringLiteral("FCNV_P"));
}

// Supplies main() with an application object, which the widgets need. The .moc include below must
// come after the class, because Q_OBJECT is used in a .cpp file and not in a header.
QTEST_MAIN(TestHealthPlanAgreements)
#include "tst_health_plan_agreements.moc"
