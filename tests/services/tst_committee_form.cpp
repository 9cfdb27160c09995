// The committee terms: a term saved with its elected in one unit of work,
// the elected edited in memory (numbering, blank rows, the 99-row limit, the
// editor's states), open mandates kept as Null, the period filter, the
// deletion guard, the full register, the printed list and the popup's
// committee report; and elected another station changed since the term was
// shown never written back.
#include "registers/register_fixture.h"
#include "common/clock.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/radio_group.h"
#include "common/widgets/ticked_date_time_edit.h"
#include "services/committee_elected_editor.h"
#include "services/committee_form.h"
#include "support/other_station.h"
#include "support/scripted_messages.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace RegisterFixture;

namespace {

using State = CommitteeElectedEditor::State;

// Adds one row through the editor's own handlers, so numbering and the blank-row check run as they
// do for a user. At least one of the four names must be given, since a row with a function alone
// is refused.
void AddElected(CommitteeElectedEditor *e, const QString &function, const QString &companyFull,
                const QString &companyAlternate = {}, const QString &unionFull = {}, const QString &unionAlternate = {})
{
    e->B_NOVOELEClick();
    e->EditFUN->setText(function);
    e->EditEMP_EFET->setText(companyFull);
    e->EditEMP_SUPL->setText(companyAlternate);
    e->EditSIN_EFET->setText(unionFull);
    e->EditSIN_SUPL->setText(unionAlternate);
    e->B_GRAVARELEClick();
    // Recording a new row leaves the editor in Editing, ready for another; Cancelar brings it back
    // to Ready, which the next call and the form's Gravar start from.
    e->B_CANCELARELEClick();
}

// Typing the code alone does not run the lookup, so the exit handler is called directly. A short
// code is enough: "2" finds company 00002.
void SetCompany(TFCIPA_P *form, const QString &code)
{
    form->EMP->CodeEdit->setText(code);
    form->EMP->CodeExit();
}

// Reads the first column of the list as shown, in its order. Rows with an empty key are left out,
// so a search that finds nothing gives an empty list instead of one blank entry.
QStringList Keys(const MaintenanceForm *form)
{
    QStringList keys;
    // Row 0 holds the column titles, so the data starts at 1.
    for (int r = 1; r < form->RowCount(); ++r)
        if (!form->Cell(0, r).isEmpty())
            keys << form->Cell(0, r);
    return keys;
}

// Reads the elected from the database and not from the form, so a check shows what was really
// stored. The order by number keeps the comparison stable, and each row comes back as its fields
// joined by "|", with nothing between the bars for an empty name.
QStringList StoredElected(const QString &term = QStringLiteral("000001"))
{
    return TestDatabase::Rows(QStringLiteral("Select ID_CIPA_ELEITOS, FUNCAO, EMP_EFET, EMP_SUPL, SIN_EFET, SIN_SUPL "
                                             "From CIPA_ELEITOS Where ID_CIPA = '")
                              + term + QStringLiteral("' Order By ID_CIPA_ELEITOS"));
}

} // namespace

// Qt Test runs the private slots in the order declared, with init and cleanup around each test and
// each data row. A slot ending in _data feeds the slot of the same name. The class has no fields:
// each test opens its own form where it needs one, and the shared state is the database and the
// fixed clock.
class TestCommitteeForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void termSavedWithItsElectedAndReloaded();
    void nextNumber_data();
    void nextNumber();
    void numberingContinuesAfterTheLastFilledRow();
    void blankRowRefusedAlteredRowMayBeEmptied();
    void hundredthRowRefused();
    void alterationWithEmptyGridRemovesEveryElected();
    void failedReplaceLeavesTermAndElectedUnchanged();
    void electedChangedElsewhereAreNotWrittenBack_data();
    void electedChangedElsewhereAreNotWrittenBack();
    void deletionRefusedWhileElectedExist();
    void openMandatesAndThePeriodFilter_data();
    void openMandatesAndThePeriodFilter();
    void fullRegisterStillAlters();
    void printedListAndPopupReport();
};

// The city and the companies are inserted once for the whole run and init does not restore them,
// so a test must leave CID and EMP as they are.
void TestCommitteeForm::initTestCase()
{
    // A skip here skips every test of the class, so a machine without the server reports skipped
    // tests and not failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    TestDatabase::Exec(QStringLiteral("Insert Into CID (ID_CID, NOM, EST) Values ('00001', 'BELO HORIZONTE', 'MG')"));
    TestDatabase::Exec(QStringLiteral(
        "INSERT INTO EMP (ID_EMP, TIP, NOM, FAN, DAT_C, ESTAB, STATUS, USR, CNPJ, TEL, ID_CID, LOGR, NUM, BAI) VALUES "
        "('00001', 'Jurídica', 'ACME LTDA', 'ACME', CURRENT_DATE, 'Único', 'Ativo', '', '12345678000199', "
        "'3133334444', '00001', 'RUA A', '10', 'CENTRO'), "
        "('00002', 'Jurídica', 'DELTA SA', 'DELTA', CURRENT_DATE, 'Único', 'Ativo', '', '', '', '00001', 'RUA B', "
        "'20', 'SAVASSI')"));
}

// Puts the terms, the elected, the log and the clock back to one known state, so no test depends
// on what an earlier one left behind.
void TestCommitteeForm::init()
{
    UseBuiltInUser();
    // The failed-save test creates this trigger and does not drop it. It refuses every insert into
    // CIPA_ELEITOS, so it has to go before the elected are inserted below.
    TestDatabase::Exec(QStringLiteral("Drop Trigger If Exists CIPA_ELEITOS_REFUSE"));
    for (const QString &t : {QStringLiteral("CIPA"), QStringLiteral("CIPA_ELEITOS"), QStringLiteral("SEG_HIS")})
        TestDatabase::Exec(QStringLiteral("Delete From ") + t);
    // The values go in by position: number, start and end of registration, of election and of
    // mandate, then the company. Term 000001 has a full mandate and 000002 an open one, and the
    // next new term becomes 000003.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into CIPA Values ('000001', '2024-01-02', '2024-01-20', '2024-02-01', '2024-02-10', '2024-03-01', "
        "'2025-02-28', '00001'), ('000002', '2024-03-04', '2024-03-20', '2024-03-22', '2024-03-25', Null, Null, "
        "'00002')"));
    // Only 000001 gets elected, and row 02 has a single name. The deletion guard and the
    // emptied-row test depend on this.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into CIPA_ELEITOS Values ('000001', '01', 'PRESIDENTE', 'ANA', 'BIA', 'CAIO', 'DUDA'), "
        "('000001', '02', 'VICE', 'EVA', '', '', '')"));
    // The defaults of a new term and of the period filter come from the current month; with 15
    // March 2024 fixed they are 1 and 31 March.
    Clock::Fix(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
}

// Qt Test calls this after a failed test too, so the fixed date does not carry over into whatever
// runs next.
void TestCommitteeForm::cleanup()
{
    Clock::Fix(QDateTime());
}

void TestCommitteeForm::termSavedWithItsElectedAndReloaded()
{
    ScriptedMessages msgs;
    auto form = Open<TFCIPA_P>();
    CommitteeElectedEditor *e = form->Eleitos;
    // The editor follows the edit page: Closed while the form is not editing, Ready once a term is
    // open, and Editing while one row is being typed.
    QCOMPARE(e->CurrentState(), State::Closed);
    QVERIFY(!e->B_NOVOELE->isEnabled());
    form->B_NOVOClick();
    QCOMPARE(e->CurrentState(), State::Ready);
    // A new term: the current month, the mandate open at both ends.
    QCOMPARE(qobject_cast<QDateEdit *>(form->Field(QStringLiteral("EditDAT_I")))->date(), QDate(2024, 3, 1));
    QCOMPARE(qobject_cast<QDateEdit *>(form->Field(QStringLiteral("EditDAT_PF")))->date(), QDate(2024, 3, 31));
    QVERIFY(!form->EditDAT_IM->Checked());
    QVERIFY(!form->EditDAT_FM->Checked());
    // An unticked date still holds a day. It is the tick that decides what is saved: this one
    // stays unticked and DAT_IM is stored as Null, not as 1 March.
    QCOMPARE(form->EditDAT_IM->Date(), QDate(2024, 3, 1));

    // With no company the save stops at the message and the term stays open for editing, so the
    // test goes on with the same form.
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Empresa não informada! Favor verificar.")});
    SetCompany(form.get(), QStringLiteral("2"));
    QCOMPARE(form->EMP->Name(), QStringLiteral("DELTA SA"));
    // Only the end of the mandate is ticked, which shows that each end is open or closed on its
    // own.
    form->EditDAT_FM->SetChecked(true);
    form->EditDAT_FM->SetDate(QDate(2026, 3, 31));
    e->B_NOVOELEClick();
    QCOMPARE(e->CurrentState(), State::Editing);
    // With the list disabled, the user cannot move to another row while one is in the editor.
    QVERIFY(!e->G_LISTA_CIPA->isEnabled());
    e->EditFUN->setText(QStringLiteral("PRESIDENTE"));
    // The apostrophe here and the backslash in the next row are the characters that would break or
    // change an SQL literal if they were not escaped.
    e->EditEMP_EFET->setText(QStringLiteral("JOAO D'AVILA"));
    e->B_GRAVARELEClick();
    // Gravar of a new row leaves the editor ready for the next one.
    QCOMPARE(e->CurrentState(), State::Editing);
    QVERIFY(e->EditFUN->text().isEmpty());
    // A union alternate alone is enough for a row to be accepted; the function may stay empty.
    e->EditSIN_SUPL->setText(QStringLiteral("C:\\PASTA"));
    e->B_GRAVARELEClick();
    e->B_CANCELARELEClick();
    QCOMPARE(e->CurrentState(), State::Ready);
    // The term number is passed in because the rows are kept in memory without it. In the SQL text
    // the apostrophe becomes \' and the single backslash becomes two; the server turns them back,
    // so the stored rows further down show the names as typed.
    QCOMPARE(e->ReplaceStatement(QStringLiteral("000003")),
             QStringLiteral("REPLACE INTO CIPA_ELEITOS (ID_CIPA, ID_CIPA_ELEITOS, FUNCAO, EMP_EFET, EMP_SUPL, "
                            "SIN_EFET, SIN_SUPL) VALUES \n"
                            "('000003', '01', 'PRESIDENTE', 'JOAO D\\'AVILA', '', '', ''),\n"
                            "('000003', '02', '', '', '', '', 'C:\\\\PASTA');"));
    msgs.clear();
    form->B_GRAVARClick();
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
    // Coalesce turns a Null into the word Null, so an open mandate cannot be mistaken for an empty
    // text.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_CIPA, DAT_I, DAT_IF, DAT_P, DAT_PF, Coalesce(DAT_IM, 'Null'), "
                                               "DAT_FM, ID_EMP From CIPA Where ID_CIPA = '000003'")),
             QStringList{QStringLiteral("000003|01/03/2024|31/03/2024|01/03/2024|31/03/2024|Null|31/03/2026|00002")});
    QCOMPARE(StoredElected(QStringLiteral("000003")),
             (QStringList{QStringLiteral("01|PRESIDENTE|JOAO D'AVILA|||"), QStringLiteral("02|||||C:\\PASTA")}));
    // The term and its elected share one log row. The third field is the kind of action: 0 here
    // for an inclusion, and 1, 2 and 3 in the other tests for an alteration, a deletion and a
    // print.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCIPA|000003|0|FCIPA - Incluindo Dados")});
    // A fresh term follows, its editor ready and its grid empty.
    QVERIFY(form->InEditMode());
    QCOMPARE(e->CurrentState(), State::Ready);
    // Five bars separate six empty columns: an empty grid keeps one blank row.
    QCOMPARE(e->Rows(), QStringList{QStringLiteral("|||||")});

    // Reloaded: the elected in number order, the open mandate unticked.
    form->B_CANCELARClick();
    QCOMPARE(e->CurrentState(), State::Closed);
    StartEdit(form.get(), QStringLiteral("000003"));
    QCOMPARE(e->CurrentState(), State::Ready);
    QCOMPARE(form->EMP->Code(), QStringLiteral("00002"));
    QVERIFY(!form->EditDAT_IM->Checked());
    QVERIFY(form->EditDAT_FM->Checked());
    QCOMPARE(e->Rows(), (QStringList{QStringLiteral("01|PRESIDENTE|JOAO D'AVILA|||"),
                                     QStringLiteral("02|||||C:\\PASTA")}));
    // An alteration saved closes the editor and updates the list row without a search.
    form->EditDAT_FM->SetChecked(false);
    form->B_GRAVARClick();
    QVERIFY(!form->InEditMode());
    QCOMPARE(e->CurrentState(), State::Closed);
    QVERIFY(GridRows(form.get()).contains(QStringLiteral("000003|DELTA SA|01/03/2024|01/03/2024||")));
    // IsNull gives 1 for each Null, so a sum of 2 means both ends of the mandate are open.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select IsNull(DAT_IM) + IsNull(DAT_FM) From CIPA Where ID_CIPA = '000003'")),
             QStringLiteral("2"));
    QCOMPARE(StoredElected(QStringLiteral("000003")).size(), 2);
}

// The number is one more than the last filled one before the first empty entry, padded to two
// digits.
void TestCommitteeForm::nextNumber_data()
{
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QString>("next");
    QTest::newRow("empty grid") << QStringList{""} << "01";
    QTest::newRow("no rows") << QStringList{} << "01";
    QTest::newRow("one") << QStringList{"01"} << "02";
    // Gaps are not filled: after 01 and 03 comes 04, so the number of a removed row is not handed
    // out again while a later row stands.
    QTest::newRow("02 removed") << QStringList{"01", "03"} << "04";
    // Reading stops at the blank third entry, so 07 is not seen and 02 + 1 gives 03.
    QTest::newRow("stops at the first empty") << QStringList{"01", "02", "", "07"} << "03";
    QTest::newRow("two digits") << QStringList{"09"} << "10";
    QTest::newRow("after 98") << QStringList{"98"} << "99";
}

void TestCommitteeForm::nextNumber()
{
    QFETCH(QStringList, numbers);
    QFETCH(QString, next);
    QCOMPARE(CommitteeElectedEditor::NextNumber(numbers), next);
}

void TestCommitteeForm::numberingContinuesAfterTheLastFilledRow()
{
    auto form = Open<TFCIPA_P>();
    form->B_NOVOClick();
    CommitteeElectedEditor *e = form->Eleitos;
    AddElected(e, QStringLiteral("A"), QStringLiteral("UM"));
    AddElected(e, QStringLiteral("B"), QStringLiteral("DOIS"));
    AddElected(e, QStringLiteral("C"), QStringLiteral("TRES"));
    // Rows are counted from 1 here, below the titles, while Rows() is indexed from 0: row 2 is B
    // now, and later Rows().at(1).
    e->SetRow(2);
    e->B_EXCLUIRELEClick();
    QCOMPARE(e->CurrentState(), State::Ready);
    AddElected(e, QStringLiteral("D"), QStringLiteral("QUATRO"));
    QCOMPARE(e->Rows(), (QStringList{"01|A|UM|||", "03|C|TRES|||", "04|D|QUATRO|||"}));
    // Alterar brings a row into the editor and Gravar puts it back under its number.
    e->SetRow(2);
    e->B_ALTERARELEClick();
    QCOMPARE(e->EditEMP_EFET->text(), QStringLiteral("TRES"));
    e->EditSIN_EFET->setText(QStringLiteral("NOVO"));
    e->B_GRAVARELEClick();
    QCOMPARE(e->CurrentState(), State::Ready);
    QCOMPARE(e->Rows().at(1), QStringLiteral("03|C|TRES||NOVO|"));
    // Removing every row leaves one empty row.
    for (int i = 0; i < 3; ++i)
        e->B_EXCLUIRELEClick();
    QCOMPARE(e->Rows(), QStringList{"|||||"});
    // No filled row gives no statement at all, since a REPLACE without values would be invalid
    // SQL.
    QVERIFY(e->ReplaceStatement(QStringLiteral("000009")).isEmpty());
    // The blank row left behind is filled instead of a second one being added, and numbering
    // starts again at 01.
    AddElected(e, QStringLiteral("E"), QStringLiteral("CINCO"));
    QCOMPARE(e->Rows(), QStringList{"01|E|CINCO|||"});
}

void TestCommitteeForm::blankRowRefusedAlteredRowMayBeEmptied()
{
    ScriptedMessages msgs;
    auto form = Open<TFCIPA_P>();
    StartEdit(form.get(), QStringLiteral("000001"));
    CommitteeElectedEditor *e = form->Eleitos;
    e->B_NOVOELEClick();
    // A function without any name still counts as blank for a new row.
    e->EditFUN->setText(QStringLiteral("SECRETARIO"));
    e->B_GRAVARELEClick();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Eleitos em Branco! Favor verificar.")});
    QCOMPARE(e->Rows().size(), 2);
    QCOMPARE(e->CurrentState(), State::Editing);
    QVERIFY(e->EditFUN->text().isEmpty());
    // The refusal leaves the editor in Editing with its fields cleared, so it must be cancelled
    // before another row can be brought in.
    e->B_CANCELARELEClick();
    e->SetRow(2);
    e->B_ALTERARELEClick();
    // EVA is the only name in row 02, so clearing it leaves just the function: refused above for a
    // new row, accepted here for an existing one.
    e->EditEMP_EFET->clear();
    e->B_GRAVARELEClick();
    // The count is still the one message from the refused new row, so the alteration raised none.
    QCOMPARE(msgs.shown().size(), 1);
    QCOMPARE(e->Rows().at(1), QStringLiteral("02|VICE||||"));
}

void TestCommitteeForm::hundredthRowRefused()
{
    // The limit goes by number and not by how many rows there are: with 01, 02 and 99 the grid has
    // three rows, yet the next number would be 100. The row must be stored before the term is
    // opened, which is when the grid is loaded.
    TestDatabase::Exec(QStringLiteral("Insert Into CIPA_ELEITOS Values ('000001', '99', 'ULTIMO', 'ZE', '', '', '')"));
    ScriptedMessages msgs;
    auto form = Open<TFCIPA_P>();
    StartEdit(form.get(), QStringLiteral("000001"));
    CommitteeElectedEditor *e = form->Eleitos;
    QCOMPARE(e->RowCount(), 3);
    e->B_NOVOELEClick();
    e->EditEMP_EFET->setText(QStringLiteral("CENTESIMO"));
    e->B_GRAVARELEClick();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Limite de 99 eleitos atingido! Favor verificar.")});
    QCOMPARE(e->RowCount(), 3);
    QVERIFY(!e->Rows().join(QString()).contains(QStringLiteral("CENTESIMO")));
}

// With no rows there is no REPLACE to run, so the save has to remove the stored elected by itself;
// otherwise the old rows would come back on the next load.
void TestCommitteeForm::alterationWithEmptyGridRemovesEveryElected()
{
    ScriptedMessages msgs;
    auto form = Open<TFCIPA_P>();
    StartEdit(form.get(), QStringLiteral("000001"));
    form->Eleitos->B_EXCLUIRELEClick();
    form->Eleitos->B_EXCLUIRELEClick();
    form->B_GRAVARClick();
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
    QVERIFY(StoredElected().isEmpty());
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCIPA|000001|1|FCIPA - Alterando Dados")});
}

void TestCommitteeForm::failedReplaceLeavesTermAndElectedUnchanged()
{
    // The trigger also fires for the inserts made by REPLACE, so the save fails on the elected. It
    // is created after init has stored its rows, which it would have refused.
    TestDatabase::Exec(QStringLiteral("Create Trigger CIPA_ELEITOS_REFUSE Before Insert On CIPA_ELEITOS For Each Row "
                                      "Signal SQLSTATE '45000' Set MESSAGE_TEXT = 'eleito recusado'"));
    ScriptedMessages msgs;
    auto form = Open<TFCIPA_P>();
    StartEdit(form.get(), QStringLiteral("000001"));
    // The term itself is changed as well, so the check on ID_EMP below shows that its update was
    // undone along with the elected.
    SetCompany(form.get(), QStringLiteral("2"));
    AddElected(form->Eleitos, QStringLiteral("NOVO"), QStringLiteral("FULANO"));
    form->B_GRAVARClick();
    QCOMPARE(msgs.shown().size(), 1);
    QVERIFY2(msgs.lastText().contains(QStringLiteral("eleito recusado")), qPrintable(msgs.lastText()));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select ID_EMP From CIPA Where ID_CIPA = '000001'")),
             QStringLiteral("00001"));
    QCOMPARE(StoredElected(), (QStringList{"01|PRESIDENTE|ANA|BIA|CAIO|DUDA", "02|VICE|EVA|||"}));
    // The log row belongs to the same unit of work, so a failed save leaves none.
    QVERIFY(LogRows().isEmpty());
    // The edit page keeps what was typed, ready to be saved again.
    QVERIFY(form->InEditMode());
    // Two rows loaded from the database plus the one typed.
    QCOMPARE(form->Eleitos->RowCount(), 3);
}

// Three kinds of change at two moments give six rows, from "altered before Alterar" to "removed
// while editing".
void TestCommitteeForm::electedChangedElsewhereAreNotWrittenBack_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("whileEditing"); // else before Alterar
    for (const char *change : {"altered", "added", "removed"})
        for (const bool editing : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QString::fromLatin1(change),
                                                                 editing ? QStringLiteral("while editing")
                                                                         : QStringLiteral("before Alterar"))))
                << QString::fromLatin1(change) << editing;
}

// Another station changes the elected of the term shown: Alterar, or
// Gravar with nothing typed, is refused as the record was altered
// elsewhere, and the elected stay as that station stored them.
void TestCommitteeForm::electedChangedElsewhereAreNotWrittenBack()
{
    QFETCH(QString, change);
    QFETCH(bool, whileEditing);
    ScriptedMessages msgs;
    auto form = Open<TFCIPA_P>();
    // The term must be on the page before the other station acts, because the form compares what
    // it showed with what is stored now.
    Search(form.get(), 0, QString());
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    QStringList stored;
    // Only CIPA_ELEITOS is touched and the row in CIPA stays the same, so a check on the term's
    // own fields would miss the change. The rows are read back afterwards as the expected result:
    // two when altered, three when added, one when removed.
    const auto changeElsewhere = [&] {
        OtherStation other;
        if (change == QLatin1String("altered"))
            RunSql(QStringLiteral("Update CIPA_ELEITOS Set EMP_EFET = 'ZECA' Where ID_CIPA = '000001' and "
                                  "ID_CIPA_ELEITOS = '02'"),
                   other.db());
        else if (change == QLatin1String("added"))
            RunSql(QStringLiteral("Insert Into CIPA_ELEITOS Values ('000001', '03', 'SECRETARIO', 'LIA', '', '', '')"),
                   other.db());
        else
            RunSql(QStringLiteral("Delete From CIPA_ELEITOS Where ID_CIPA = '000001' and ID_CIPA_ELEITOS = '02'"),
                   other.db());
        stored = StoredElected();
    };
    if (!whileEditing)
        changeElsewhere();
    // If the change came first, Alterar itself is refused. Otherwise it must open the page, and
    // the refusal comes at Gravar.
    form->B_ALTERARClick();
    if (whileEditing) {
        QVERIFY(form->InEditMode());
        changeElsewhere();
        form->B_GRAVARClick();
    }
    QCOMPARE(msgs.texts(), QStringList{kChangedElsewhere});
    QVERIFY(!form->InEditMode());
    QCOMPARE(StoredElected(), stored);
    QVERIFY(LogRows().isEmpty());
    // The page shows the elected as stored.
    QCOMPARE(form->Eleitos->RowCount(), int(stored.size()));
}

void TestCommitteeForm::deletionRefusedWhileElectedExist()
{
    ScriptedMessages msgs;
    auto form = Open<TFCIPA_P>();
    // The refusal is the only message, so the guard acts before the user is asked to confirm.
    DeleteRow(form.get(), QStringLiteral("000001"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Não é possível excluir registro!")});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CIPA")), QStringLiteral("2"));

    // The elected are taken out by an ordinary alteration, which lifts the guard for the second
    // attempt.
    StartEdit(form.get(), QStringLiteral("000001"));
    form->Eleitos->B_EXCLUIRELEClick();
    form->Eleitos->B_EXCLUIRELEClick();
    form->B_GRAVARClick();
    msgs.clear();
    // The scripted yes answers the confirmation that appears now that the term has no elected.
    msgs.answers({true});
    DeleteRow(form.get(), QStringLiteral("000001"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Deseja realmente excluir a CIPA \"[ 000001 ]\"?")});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_CIPA From CIPA")), QStringList{QStringLiteral("000002")});
    // The refused attempt wrote no log row; only the alteration and the deletion did.
    QCOMPARE(LogRows(), (QStringList{QStringLiteral("FCIPA|000001|1|FCIPA - Alterando Dados"),
                                     QStringLiteral("FCIPA|000001|2|FCIPA - Excluir Dados")}));
}

// The date column is the index in the radio group: 0 for registration, 1 for election and 2 for
// mandate.
void TestCommitteeForm::openMandatesAndThePeriodFilter_data()
{
    QTest::addColumn<int>("date");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("keys");
    // Registration for 000001 starts on 2 January, outside March; for 000002 it starts on 4 March,
    // inside.
    QTest::newRow("Inscrição") << 0 << QDate(2024, 3, 1) << QDate(2024, 3, 31) << "CIPA.DAT_I" << QStringList{"000002"};
    // The election of 000001 starts on 1 February, exactly the first day of the period, so the
    // limit itself is included.
    QTest::newRow("Pleito") << 1 << QDate(2024, 2, 1) << QDate(2024, 3, 31) << "CIPA.DAT_P"
                            << QStringList{"000001", "000002"};
    // A term whose mandate is open is never in a mandate period.
    QTest::newRow("Mandato") << 2 << QDate(2000, 1, 1) << QDate(2099, 12, 31) << "CIPA.DAT_IM"
                             << QStringList{"000001"};
    // The dates' order is not checked: an inverted period lists nothing.
    QTest::newRow("inverted") << 1 << QDate(2024, 3, 31) << QDate(2024, 2, 1) << "CIPA.DAT_P" << QStringList{};
}

void TestCommitteeForm::openMandatesAndThePeriodFilter()
{
    QFETCH(int, date);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, column);
    QFETCH(QStringList, keys);
    ScriptedMessages msgs;
    auto form = Open<TFCIPA_P>();
    // The period dates already hold the current month, but they do not narrow the search until
    // CB_PER is ticked, as the first search shows.
    QCOMPARE(form->EditDAT->date(), QDate(2024, 3, 1));
    QCOMPARE(form->EditDAT_F->date(), QDate(2024, 3, 31));
    Search(form.get(), 0, QString());
    QVERIFY(GridRows(form.get()).contains(QStringLiteral("000002|DELTA SA|04/03/2024|22/03/2024||")));
    form->CB_PER->setChecked(true);
    form->RG_PER->SetItemIndex(date);
    form->EditDAT->setDate(from);
    form->EditDAT_F->setDate(to);
    // The text is made upper case and its apostrophe escaped, so a' is searched as A\' in the
    // statement below.
    Search(form.get(), 1, QStringLiteral("a'"), true);
    const QString period = QStringLiteral(" and ( ") + column + QStringLiteral(" >= '") + from.toString(Qt::ISODate)
                           + QStringLiteral("') and ( ") + column + QStringLiteral(" <= '")
                           + to.toString(Qt::ISODate) + QStringLiteral("')");
    QCOMPARE(form->SearchStatement(),
             QStringLiteral("Select CIPA.*, EMP.NOM as EMPNOM From CIPA INNER JOIN EMP ON CIPA.ID_EMP = EMP.ID_EMP "
                            "Where 1=1 and (EMP.NOM LIKE '%A\\'%') ")
                 + period + QStringLiteral("\nOrder By EMP.NOM"));
    // An empty text drops the name condition but keeps the period, and searching by code changes
    // the order to ID_CIPA, which is the order the expected keys are listed in.
    Search(form.get(), 0, QString());
    QCOMPARE(form->SearchStatement(),
             QStringLiteral("Select CIPA.*, EMP.NOM as EMPNOM From CIPA INNER JOIN EMP ON CIPA.ID_EMP = EMP.ID_EMP "
                            "Where 1=1 ")
                 + period + QStringLiteral("\nOrder By CIPA.ID_CIPA"));
    QCOMPARE(Keys(form.get()), keys);
    QVERIFY(msgs.shown().isEmpty());
}

void TestCommitteeForm::fullRegisterStillAlters()
{
    // With 999999 taken, the next number would need a seventh digit. Term 000002 can be renumbered
    // freely because it has no elected pointing to it.
    TestDatabase::Exec(QStringLiteral("Update CIPA Set ID_CIPA = '999999' Where ID_CIPA = '000002'"));
    ScriptedMessages msgs;
    auto form = Open<TFCIPA_P>();
    form->B_NOVOClick();
    SetCompany(form.get(), QStringLiteral("1"));
    form->B_GRAVARClick();
    QVERIFY(msgs.lastText().startsWith(QStringLiteral("Não é possivel cadastrar mais ")));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CIPA")), QStringLiteral("2"));
    QVERIFY(LogRows().isEmpty());
    form->B_CANCELARClick();
    // The limit concerns new numbers only: the last term can still be opened and saved under its
    // own.
    StartEdit(form.get(), QStringLiteral("999999"));
    SetCompany(form.get(), QStringLiteral("1"));
    form->B_GRAVARClick();
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select ID_EMP From CIPA Where ID_CIPA = '999999'")),
             QStringLiteral("00001"));
}

void TestCommitteeForm::printedListAndPopupReport()
{
    ScriptedMessages msgs;
    auto form = Open<TFCIPA_P>();
    // Nothing has been searched yet, so the list is empty and printing it is refused.
    Print(form.get());
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Não é Possivel Imprimir!")});
    // The popup with no term prints a report without terms.
    ReportDocument popup;
    // The interceptor keeps a copy of each popup document for the checks. It refers to the local
    // variable, so the previous one is put back after the last popup has been taken.
    const ReportPreview::Interceptor previous =
        ReportPreview::SetInterceptor([&popup](const ReportDocument &doc) { popup = doc; });
    form->ImprimirClick();
    QCOMPARE(popup.pageCount(), 1);
    // The page is still produced, but without the company block that each term would bring.
    QVERIFY(popup.find(QStringLiteral("Empresa:")).isEmpty());

    Search(form.get(), 0, QString());
    const ReportDocument list = Print(form.get());
    QCOMPARE(list.title(), QStringLiteral("Relatório de CIPA"));
    QVERIFY(!list.find(QStringLiteral("Listagem de CIPA")).isEmpty());
    const QList<QStringList> lines = Lines(list);
    QVERIFY(lines.contains(QStringList{"Código", "Empresa", "Inscrição", "F. Inscrição", "Pleito", "Fim Pleito",
                                       "Inicio Mandato", "Fim Mandato"}));
    QVERIFY(lines.contains(QStringList{"000001", "ACME LTDA", "02/01/2024", "20/01/2024", "01/02/2024", "10/02/2024",
                                       "01/03/2024", "28/02/2025"}));
    // Printing the list logs one row with an empty key, as it concerns no single term. The refused
    // print and the empty popup logged nothing.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCIPA||3|FCIPA - Imprimindo Dados")});

    // The popup: the term on the edit page alone, with its own elected; no row written.
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    form->ImprimirClick();
    ReportPreview::SetInterceptor(previous);
    QCOMPARE(popup.title(), QStringLiteral("Relatório de SIPA"));
    QCOMPARE(popup.pageCount(), 1);
    QVERIFY(!popup.find(QStringLiteral("ACME LTDA")).isEmpty());
    // Both terms are in the list, so the absence of DELTA SA shows that the popup takes the
    // selected one alone.
    QVERIFY(popup.find(QStringLiteral("DELTA SA")).isEmpty());
    // Company data is formatted for print: the digits 12345678000199 and 3133334444 get their
    // punctuation, and the address line joins street, number and district with the city found
    // through ID_CID.
    QVERIFY(!popup.find(QStringLiteral("12.345.678/0001-99")).isEmpty());
    QVERIFY(!popup.find(QStringLiteral("(31)3333-4444")).isEmpty());
    QVERIFY(!popup.find(QStringLiteral("RUA A, 10 - CENTRO / BELO HORIZONTE-MG")).isEmpty());
    const QList<QStringList> page = Lines(popup);
    QVERIFY(page.contains(QStringList{"01", "PRESIDENTE", "ANA", "BIA", "CAIO", "DUDA"}));
    // Empty names at the end of a line may or may not come out as cells, so both forms are
    // accepted.
    QVERIFY(page.contains(QStringList{"02", "VICE", "EVA", "", "", ""}) || page.contains(QStringList{"02", "VICE", "EVA"}));
    QCOMPARE(LogRows().size(), 1);
}

// Supplies main with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestCommitteeForm)
#include "tst_committee_form.moc"
