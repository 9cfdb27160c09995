// The card configuration: the model from the parameters row, the choice of
// layout, the dependant box and look-ups, the validity proposed, the member
// range (message, names), the statement, the card sheet and the log row.
#include "app/data_module.h"
#include "app/report_config_form.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/widgets/edit_mask.h"
#include "members/card_config.h"
#include "member_reports_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using namespace MemberReportsFixture;

namespace {

// The row LogRows gives after one run. The comparison is with the whole joined log, so a second
// row fails it as surely as a missing one; init empties the table before each case for that
// reason.
const QString kLog = QStringLiteral("FASS_P|PRAVIA|3|Imprimindo Relatorio de Associados-Cartirinha");

// Sets both member bounds straight in the boxes, without calling RangeExit, so no picker is asked
// for. The bounds are codes in code order and names in name order, so a case that changes RG_ORD
// has to set the range again in the other form.
void setRange(TFASS_C1 &form, const QString &start, const QString &end)
{
    SetMaskedText(form.StartEdit(QStringLiteral("ASS")), start);
    SetMaskedText(form.EndEdit(QStringLiteral("ASS")), end);
}

} // namespace

// Qt Test runs the slots in declared order, with init and cleanup around each case and each data
// row. The cases share one database and the members inserted once, so a case that changes a row
// puts it back before the next one reads it.
class TestCardConfig : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void modelFromParameters();
    void choice_data();
    void choice();
    void eachCardNamesItsOwnMembersDependant_data();
    void eachCardNamesItsOwnMembersDependant();
    void modelOneRefusesTheDependant();
    void associationBoxes();
    void validity_data();
    void validity();
    void dependantLookups();
    void statement();
    void rangeMessage();
    void memberByNameAsBothBounds();
    void pickedMemberByName();
    void emptySelection();
    void sheet();
    void placeholderMemberNeverCarded();

private:
    // One object for the whole suite: its temporary folder has to outlive each case, since the
    // sheets are written there and read back afterwards.
    MemberReportsFixture::ReportRun m_run;
};

// A skip here skips the whole suite. The database has to be open before Insert fills it, and the
// parameters row is set last to the baseline the other cases count on: TIP_CART '0', which opens
// the form on Mod 1.
void TestCardConfig::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    AppState().CurrentUserId = QStringLiteral("QJX");
    Insert();
    TestDatabase::Exec(QStringLiteral("Update PAR Set SIN1 = 'SINDICATO', TIP_CART = '0' Where COD = '000'"));
    m_run.Start();
}

// Runs for each data row too, so the clock is back on 12/05/2024 even after validity has moved it,
// and neither a preview nor a log row of the case before is left over.
void TestCardConfig::init()
{
    m_run.Begin();
}

// Called after a failed case as well, so a stub picker registered by one case cannot answer for
// the member form in another.
void TestCardConfig::cleanup()
{
    m_run.End();
    UnregisterForm(QStringLiteral("TFASS_P"));
}

// Neither form is shown, so the model has to come from the parameters row while the form is being
// built.
void TestCardConfig::modelFromParameters()
{
    TestDatabase::Exec(QStringLiteral("Update PAR Set TIP_CART = '3' Where COD = '000'"));
    {
        // The inner block ends this form before the row changes. The index counts from 0, so
        // TIP_CART '3' selects the fourth button, Mod 4.
        TFASS_C1 form;
        QCOMPARE(form.RG_TIP->ItemIndex(), 3);
        QCOMPARE(form.RG_TIP->Button(0)->text(), QStringLiteral("Mod 1"));
    }
    // Puts back the baseline of initTestCase as well as serving the second half: the later cases
    // start from TIP_CART '0'.
    TestDatabase::Exec(QStringLiteral("Update PAR Set TIP_CART = '0' Where COD = '000'"));
    TFASS_C1 form;
    QCOMPARE(form.RG_TIP->ItemIndex(), 0);
    QVERIFY(!form.CB_DEP->isChecked());
    QVERIFY(form.EditDEP->isReadOnly());
    QCOMPARE(form.EditDEP->text(), QStringLiteral("00"));
}

// The model column is the zero-based index of RG_TIP, so 2 stands for Mod 3. Code and name are
// what is typed in the dependant boxes; shownDependant is what should come out on the card, and
// the two differ where the layout or the tick leaves the dependant out.
void TestCardConfig::choice_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("association");
    QTest::addColumn<bool>("colour");
    QTest::addColumn<bool>("dependant");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removeLogo");
    QTest::addColumn<int>("expected");
    // The dependant ANA's card names, the only one of the range with that
    // number; empty: no card names one.
    QTest::addColumn<QString>("shownDependant");

    // The association tick decides before the model is looked at: model 2 with a dependant would
    // otherwise give DependantCard, as the "Mod 3 with dependant" row shows.
    QTest::newRow("association wins over Mod 3")
        << 2 << true << false << true << "02" << "BIA" << false << int(CardCase::Association) << "BIA";
    QTest::newRow("association without a dependant")
        << 0 << true << false << false << "00" << "" << false << int(CardCase::Association) << "";
    QTest::newRow("Mod 1") << 0 << false << false << false << "00" << "" << false << int(CardCase::Member) << "";
    QTest::newRow("Mod 2 colour with dependant")
        << 1 << false << true << true << "01" << "PEDRO" << false << int(CardCase::Colour) << "PEDRO";
    // The box is ticked, but "00" is no dependant's number: the colour layout stays and no name is
    // printed.
    QTest::newRow("Mod 2 colour, dependant 00")
        << 1 << false << true << true << "00" << "" << false << int(CardCase::Colour) << "";
    QTest::newRow("Mod 2 black and white")
        << 1 << false << false << true << "02" << "BIA" << false << int(CardCase::BlackWhite) << "BIA";
    QTest::newRow("Mod 3 with dependant")
        << 2 << false << false << true << "02" << "BIA" << false << int(CardCase::DependantCard) << "BIA";
    // Code and name stay typed while the box is unticked. The tick decides, so "02" and BIA must
    // not reach the card, and the layout is ModelThree instead of DependantCard.
    QTest::newRow("Mod 3 without") << 2 << false << false << false << "02" << "BIA" << false
                                   << int(CardCase::ModelThree) << "";
    QTest::newRow("Mod 4 with dependant")
        << 3 << false << false << true << "01" << "PEDRO" << true << int(CardCase::ModelFourDependant) << "PEDRO";
    QTest::newRow("Mod 4 without") << 3 << false << false << false << "01" << "PEDRO" << true
                                   << int(CardCase::ModelFour) << "";
    // Here the box is ticked and PEDRO is typed, yet this layout names no dependant, so the
    // prepared code is expected empty.
    QTest::newRow("Mod 5") << 4 << false << false << true << "01" << "PEDRO" << false << int(CardCase::ModelFive)
                           << "";
}

// Sets the form from the row, then checks the choice twice: ChosenCase before printing and the
// kind of the preparation after it, so the two cannot drift apart. The range 00001 to 00012 in the
// default period of May 2024 takes ANA, BRUNO and MARCOS.
void TestCardConfig::choice()
{
    QFETCH(int, model);
    QFETCH(bool, association);
    QFETCH(bool, colour);
    QFETCH(bool, dependant);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(bool, removeLogo);
    QFETCH(int, expected);
    QFETCH(QString, shownDependant);
    TFASS_C1 form;
    form.show();
    setRange(form, QStringLiteral("00001"), QStringLiteral("00012"));
    // The model goes before the dependant box, because Mod 1 takes the tick away and Mod 2 to 5
    // allow it.
    form.RG_TIP->SetItemIndex(model);
    form.CB_ASS->setChecked(association);
    form.CB_PRINT->setChecked(colour);
    form.CB_DEP->setChecked(dependant);
    // setChecked does not emit clicked, so the click handler is called by hand after the tick is
    // set.
    form.CB_DEPClick();
    form.EditDEP->setText(code);
    form.EditDEPNOM->setText(name);
    form.CB_LOGO2->setChecked(removeLogo);
    QCOMPARE(int(form.ChosenCase()), expected);
    form.B_IMPRIMIRClick();
    const CardPreparation &prep = form.LastPreparation();
    QCOMPARE(int(prep.kind), expected);
    // With no dependant to show, the preparation must carry an empty code even if one was typed,
    // as "01" is in the Mod 5 row.
    QCOMPARE(prep.dependantCode, shownDependant.isEmpty() ? QString() : code);
    // ANA's dependant on her card alone: MARCOS has none of that number.
    if (!shownDependant.isEmpty())
        QCOMPARE(m_run.previewed.find(shownDependant).size(), 1);
    // The label belongs to the association card with a dependant. It is expected once: of the
    // three members only ANA has the number typed, while MARCOS has just "03" and BRUNO has none.
    QCOMPARE(m_run.previewed.find(QStringLiteral("Associado / Dependente")).size(),
             expected == int(CardCase::Association) && !shownDependant.isEmpty() ? 1 : 0);
    // The cards of the three members registered in May with a company.
    QCOMPARE(m_run.previewed.find(QStringLiteral("ANA SOUZA")).size(), 1);
    QCOMPARE(m_run.previewed.find(QStringLiteral("MARCOS")).size(), 1);
    QCOMPARE(LogRows(), kLog);
    QCOMPARE(AppState().Tela, QStringLiteral("FASS_C1"));
}

// The layouts that can name a dependant. Mod 1 and Mod 5 are left out because they print none. The
// association row uses model 2 as well, and there the tick overrides the model.
void TestCardConfig::eachCardNamesItsOwnMembersDependant_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("association");
    QTest::addColumn<bool>("colour");
    QTest::newRow("Carteira Associação") << 2 << true << false;
    QTest::newRow("Mod 2 colour") << 1 << false << true;
    QTest::newRow("Mod 2 black and white") << 1 << false << false;
    QTest::newRow("Mod 3") << 2 << false << false;
    QTest::newRow("Mod 4") << 3 << false << false;
}

// Dependant "02" typed for the range ANA to MARCOS: the form shows ANA's BIA,
// ANA's card names BIA, MARCOS's card his own LIA, BRUNO's card nobody.
void TestCardConfig::eachCardNamesItsOwnMembersDependant()
{
    QFETCH(int, model);
    QFETCH(bool, association);
    QFETCH(bool, colour);
    // Gives MARCOS the number "02" that ANA's BIA also has, so one typed code has two different
    // right answers within the range.
    TestDatabase::Exec(QStringLiteral("Insert Into ASS_DEP (ID_ASS, ID_DEP, NOM, CI, DAT_N, GPAR) Values "
                                      "('00012', '02', 'LIA', 'CI9', '2012-09-30', 'Filha')"));
    // The guard removes LIA even when a failed comparison leaves the function early. Other cases
    // count on MARCOS having only ZECA: choice expects a single association label, and sheet lists
    // his dependants row by row.
    const auto removeLia = qScopeGuard(
        [] { TestDatabase::Exec(QStringLiteral("Delete From ASS_DEP Where ID_ASS = '00012' and ID_DEP = '02'")); });
    TFASS_C1 form;
    form.show();
    setRange(form, QStringLiteral("00001"), QStringLiteral("00012"));
    form.RG_TIP->SetItemIndex(model);
    form.CB_ASS->setChecked(association);
    form.CB_PRINT->setChecked(colour);
    // A real click, unlike setChecked, emits clicked and so runs the form's own handler.
    form.CB_DEP->click();
    form.EditDEP->setText(QStringLiteral("2"));
    form.EditDEPExit();
    QCOMPARE(form.EditDEPNOM->text(), QStringLiteral("BIA"));
    form.B_IMPRIMIRClick();
    const ReportDocument &doc = m_run.previewed;
    const QStringList members = {"ANA SOUZA", "BRUNO LIMA", "MARCOS"};
    // Each name has to print exactly once, since OnCardOf tells the cards apart by the nearest
    // member name on the page.
    for (const QString &member : members)
        QCOMPARE(doc.find(member).size(), 1);
    const auto onCardOf = [&](const char *text, const char *member) {
        return OnCardOf(doc, QString::fromUtf8(text), QString::fromUtf8(member), members);
    };
    QVERIFY(onCardOf("BIA", "ANA SOUZA"));
    QVERIFY(onCardOf("LIA", "MARCOS"));
    QVERIFY(doc.find(QStringLiteral("PEDRO")).isEmpty());
    // Two labels for three cards: ANA's and MARCOS's. BRUNO has no dependant "02", so his card
    // goes without.
    if (association)
        QCOMPARE(doc.find(QStringLiteral("Associado / Dependente")).size(), 2);
}

// Covers both ways into the forbidden pair: choosing Mod 1 while the box is ticked, which unticks
// and locks it, and clicking the box while Mod 1 is chosen, which leaves it unticked. Starting
// from Mod 2 proves that the box can be ticked at all.
void TestCardConfig::modelOneRefusesTheDependant()
{
    TFASS_C1 form;
    form.show();
    form.RG_TIP->SetItemIndex(1);
    form.CB_DEP->click();
    QVERIFY(form.CB_DEP->isChecked());
    QVERIFY(!form.EditDEP->isReadOnly());
    form.RG_TIP->SetItemIndex(0);
    QVERIFY(!form.CB_DEP->isChecked());
    QVERIFY(form.EditDEPNOM->isReadOnly());
    form.CB_DEP->click();
    QVERIFY(!form.CB_DEP->isChecked());
    QVERIFY(form.EditDEP->isReadOnly());
}

// RB_A is checked from the start but disabled until the association box is ticked. Choosing RB_P
// must clear the retired flag in the preparation, not just set the pensioner one. The preparation
// is read after printing because that run fills it.
void TestCardConfig::associationBoxes()
{
    TFASS_C1 form;
    form.show();
    QVERIFY(!form.RB_A->isEnabled());
    QVERIFY(form.RB_A->isChecked());
    form.CB_ASS->setChecked(true);
    QVERIFY(form.RB_A->isEnabled() && form.RB_P->isEnabled());
    form.RB_P->setChecked(true);
    form.B_IMPRIMIRClick();
    QVERIFY(!form.LastPreparation().retired);
    QVERIFY(form.LastPreparation().pensioner);
}

// The validity proposed is the month before today's in the year after today's. In January the
// month wraps to December but the year is still today's plus one, so 05/01/2024 gives "Dezembro /
// 2025" and not 2024.
void TestCardConfig::validity_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("validity");
    QTest::newRow("March") << QDate(2024, 3, 10) << "Fevereiro / 2025";
    QTest::newRow("January") << QDate(2024, 1, 5) << "Dezembro / 2025";
}

void TestCardConfig::validity()
{
    QFETCH(QDate, today);
    QFETCH(QString, validity);
    // Replaces the day set in init, and has to come before the form is built, since the form takes
    // its dates and validity from the clock.
    Clock::Fix(QDateTime(today, QTime(9, 0)));
    TFASS_C1 form;
    form.show();
    QCOMPARE(form.Validity(), validity);
    QCOMPARE(form.EditANO->count(), 51);
    QCOMPARE(form.EditDAT_E->date(), today);
    // The period starts on the first of the month: for 10/03/2024 that is 01/03/2024, while the
    // issue date stays on the day itself.
    QCOMPARE(form.EditDAT_I->date(), QDate(today.year(), today.month(), 1));
}

// One form goes through all the look-ups in turn, so each step starts from the boxes the step
// before left and from the stub registered last. Mod 2 is chosen first because Mod 1 would refuse
// the dependant box.
void TestCardConfig::dependantLookups()
{
    TFASS_C1 form;
    form.show();
    form.RG_TIP->SetItemIndex(1);
    setRange(form, QStringLiteral("00001"), QStringLiteral("00012"));
    form.CB_DEP->setChecked(true);
    // By code, padded.
    form.EditDEP->setText(QStringLiteral("2"));
    form.EditDEPExit();
    QCOMPARE(form.EditDEP->text(), QStringLiteral("02"));
    QCOMPARE(form.EditDEPNOM->text(), QStringLiteral("BIA"));
    // ANA has no dependant "07": the name BIA left by the step before must be cleared, or the form
    // would show a code and a name that do not belong together.
    form.EditDEP->setText(QStringLiteral("07"));
    form.EditDEPExit();
    QCOMPARE(form.EditDEPNOM->text(), QString());
    // By name.
    form.EditDEPNOM->setText(QStringLiteral("PEDRO"));
    form.EditDEPNOMExit();
    QCOMPARE(form.EditDEP->text(), QStringLiteral("01"));
    // An unknown name opens the dependant picker.
    StubPickerFor(QStringLiteral("TFASS_P"), QStringLiteral("02"));
    form.EditDEPNOM->setText(QStringLiteral("NINGUEM"));
    form.EditDEPNOMExit();
    QCOMPARE(form.EditDEP->text(), QStringLiteral("02"));
    QCOMPARE(form.EditDEPNOM->text(), QStringLiteral("BIA"));
    // An empty code picks; a cancelled pick gives "00" in code order, nothing in name order.
    form.EditDEP->clear();
    form.EditDEPExit();
    QCOMPARE(form.EditDEP->text(), QStringLiteral("02"));
    StubPickerFor(QStringLiteral("TFASS_P"), QString());
    form.EditDEP->clear();
    form.EditDEPExit();
    QCOMPARE(form.EditDEP->text(), QStringLiteral("00"));
    // In name order the bounds are names, so the range is typed again; ANA SOUZA as the start
    // makes her the member whose dependants are looked up.
    form.RG_ORD->SetItemIndex(1);
    setRange(form, QStringLiteral("ANA SOUZA"), QStringLiteral("Z"));
    form.EditDEP->clear();
    form.EditDEPExit();
    QCOMPARE(form.EditDEP->text(), QString());
    form.EditDEPNOM->setText(QStringLiteral("NINGUEM"));
    form.EditDEPNOMExit();
    QCOMPARE(form.EditDEPNOM->text(), QString());
    // Under the name order the dependant is the start member's.
    form.EditDEP->setText(QStringLiteral("01"));
    form.EditDEPExit();
    QCOMPARE(form.EditDEPNOM->text(), QStringLiteral("PEDRO"));
    // A name with an apostrophe reaches the statement escaped.
    form.EditDEPNOM->setText(QStringLiteral("D'ARC"));
    form.EditDEPNOMExit();
    QCOMPARE(form.EditDEPNOM->text(), QString());
}

// Pins the statement letter by letter, spacing included, as in "'2024-05-31')and". The fixed clock
// gives the issue date 12/05/2024, the validity "Abril / 2025" and the period from the first to
// the last of May.
void TestCardConfig::statement()
{
    TFASS_C1 form;
    form.show();
    form.Filter(QStringLiteral("EditCLU"))->setCurrentText(QStringLiteral("Sim"));
    setRange(form, QStringLiteral("00001"), QStringLiteral("00012"));
    form.B_IMPRIMIRClick();
    QCOMPARE(form.LastStatement(),
             QStringLiteral("Select ASS.ID_ASS, ASS.NOM, ASS.MAT, ASS.CNPJ, ASS.IE, ASS.DAT_F, ASS.MAE, ASS.PAI, "
                            "ASS.DAT_N, ASS.STRETCH, EMP.NOM as EMPNOM, '12/05/2024' as EXPED, 'Abril / 2025' as "
                            "VALIDADE From ASS INNER JOIN EMP ON ASS.ID_EMP = EMP.ID_EMP Where (ASS.ID_ASS <> '00000') and "
                            "(ASS.DAT_C >= '2024-05-01') and (ASS.DAT_C <= '2024-05-31')and (ASS.ASS_CLU = 'Sim') and (ASS.ID_ASS "
                            ">= '00001') and (ASS.ID_ASS <= '00012')\nOrder By ASS.ID_ASS"));
    // Runs the statement itself. Of the three members in the range only ANA has ASS_CLU 'Sim', so
    // the club filter alone cuts the result to one.
    QCOMPARE(FirstColumn(form.LastStatement()), QStringList{"00001"});
    QCOMPARE(m_run.previewed.find(QStringLiteral("ANA SOUZA")).size(), 1);
    QCOMPARE(m_run.previewed.find(QStringLiteral("Abril / 2025")).size(), 1);
}

// The start "00012" lies after the end "00002". The form has to stop before it prints or logs,
// hence the checks on an empty log and a document without pages.
void TestCardConfig::rangeMessage()
{
    ScriptedMessages msgs;
    TFASS_C1 form;
    form.show();
    setRange(form, QStringLiteral("00012"), QStringLiteral("00002"));
    form.B_IMPRIMIRClick();
    QCOMPARE(msgs.texts(), QStringList{"Associado inicial maior que a final! Favor verificar."});
    QCOMPARE(msgs.shown().first().icon, MessageIcon::Error);
    QCOMPARE(msgs.shown().first().caption, QStringLiteral("ATENÇÃO"));
    QVERIFY(LogRows().isEmpty());
    QCOMPARE(m_run.previewed.pageCount(), 0);
}

// With the same name at both ends the range holds just that member, and the order follows the name
// instead of the code.
void TestCardConfig::memberByNameAsBothBounds()
{
    TFASS_C1 form;
    form.show();
    form.RG_ORD->SetItemIndex(1);
    setRange(form, QStringLiteral("BRUNO LIMA"), QStringLiteral("BRUNO LIMA"));
    form.B_IMPRIMIRClick();
    QCOMPARE(FirstColumn(form.LastStatement()), QStringList{"00002"});
    QCOMPARE(m_run.previewed.find(QStringLiteral("BRUNO LIMA")).size(), 1);
    QVERIFY(form.LastStatement().endsWith(QStringLiteral("Order By ASS.NOM")));
    // "%" typed in a bound matches itself only.
    setRange(form, QStringLiteral("%"), QStringLiteral("%"));
    form.B_IMPRIMIRClick();
    QVERIFY(FirstColumn(form.LastStatement()).isEmpty());
}

// The same answer "00002" is used in both orders: in name order the start box must show the name
// found for it, in code order the code as it came.
void TestCardConfig::pickedMemberByName()
{
    // A member form that still hands back the key: the name is looked up.
    StubPickerFor(QStringLiteral("TFASS_P"), QStringLiteral("00002"));
    TFASS_C1 form;
    form.show();
    form.RG_ORD->SetItemIndex(1);
    QLineEdit *start = form.StartEdit(QStringLiteral("ASS"));
    SetMaskedText(start, QString());
    // Leaving an empty bound is what opens the picker, so the box is cleared before each call.
    form.RangeExit(start);
    QCOMPARE(MaskedText(start), QStringLiteral("BRUNO LIMA"));
    // While this form is open in name order the member form hands the name over.
    QVERIFY(ReportConfigForm::IsOpenInNameOrder(QStringLiteral("FASS_C1")));
    form.RG_ORD->SetItemIndex(0);
    SetMaskedText(start, QString());
    form.RangeExit(start);
    QCOMPARE(MaskedText(start), QStringLiteral("00002"));
}

void TestCardConfig::emptySelection()
{
    ScriptedMessages msgs;
    TFASS_C1 form;
    form.show();
    // The range is left alone and the period moved to January 2020, when none of the inserted
    // members was admitted, so the period alone empties the selection.
    form.EditDAT_I->setDate(QDate(2020, 1, 1));
    form.EditDAT_F->setDate(QDate(2020, 1, 31));
    form.B_IMPRIMIRClick();
    // A period without members prints no blank card sheet: it says so.
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Não é Possivel Imprimir!")});
    QCOMPARE(m_run.previewed.pageCount(), 0);
    QVERIFY(LogRows().isEmpty());
}

// No range is typed, so the default one applies: CARLA stays out by her April date and DIEGO by
// his company that does not exist. The sheet lists each member and then all his dependants,
// without the dependant box being ticked.
void TestCardConfig::sheet()
{
    ScriptedMessages msgs;
    TFASS_C1 form;
    form.show();
    form.CB_Excel->setChecked(true);
    form.B_IMPRIMIRClick();
    QCOMPARE(m_run.previewed.pageCount(), 0);
    QCOMPARE(m_run.opened.size(), 1);
    const QMap<QString, Cell> cells = readCells(m_run.opened.first());
    const Styles styles = readStyles(m_run.opened.first());
    // A birth date is a date cell.
    QCOMPARE(styles.formatOf(cells.value("E3").style), QStringLiteral("dd/mm/yyyy"));
    QStringList rows;
    for (int row = 1; row <= 7; ++row) {
        QStringList texts;
        for (const QString &col : {"A", "B", "C", "D", "E", "F"})
            texts << ShownText(cells.value(col + QString::number(row)), styles);
        // Empty cells at the end are dropped, so a member's own row stops at the company, while a
        // gap between filled cells would still show.
        while (!texts.isEmpty() && texts.last().isEmpty())
            texts.removeLast();
        rows << texts.join('|');
    }
    // The control number is the member's code padded to eight digits, then two digits for the
    // dependant, "00" for the member himself: 00012 with dependant 03 gives 0000001203.
    QCOMPARE(rows, (QStringList{"Controle|Titular|Empresa|Dependente|Nascimento|Parentesco",
                                "0000000100|ANA SOUZA|ACME", "0000000101|ANA SOUZA|ACME|PEDRO|07/06/2005|Filho",
                                "0000000102|ANA SOUZA|ACME|BIA|02/01/2008|Filha", "0000000200|BRUNO LIMA|BETA",
                                "0000001200|MARCOS|ACME", "0000001203|MARCOS|ACME|ZECA|02/01/2010|Filho"}));
    QCOMPARE(LogRows(), kLog);
}

void TestCardConfig::placeholderMemberNeverCarded()
{
    // The seeded member "00000" admitted in the default period, a company
    // member of the range's first code: neither the cards nor the sheet
    // take him.
    TestDatabase::Exec(QStringLiteral("Update ASS Set DAT_C = '2024-05-10' Where ID_ASS = '00000'"));
    for (bool sheet : {false, true}) {
        // init runs once for the whole case, so the second turn has to clear what the first one
        // recorded.
        m_run.previewed = ReportDocument();
        m_run.opened.clear();
        TFASS_C1 form;
        form.show();
        setRange(form, QStringLiteral("00000"), QStringLiteral("99999"));
        form.CB_Excel->setChecked(sheet);
        form.B_IMPRIMIRClick();
        QVERIFY(!FirstColumn(form.LastStatement()).contains(QStringLiteral("00000")));
        // Finding ANA's code shows that the statement does return members; an empty result would
        // pass the check above for the wrong reason.
        QVERIFY(FirstColumn(form.LastStatement()).contains(QStringLiteral("00001")));
        if (sheet) {
            QCOMPARE(m_run.opened.size(), 1);
            const QMap<QString, Cell> cells = readCells(m_run.opened.first());
            for (const Cell &cell : cells)
                QVERIFY2(!cell.value.contains(QStringLiteral("NÃO ASSOCIADO")), qPrintable(cell.value));
        } else {
            QCOMPARE(m_run.previewed.find(QStringLiteral("NÃO ASSOCIADO")).size(), 0);
            QCOMPARE(m_run.previewed.find(QStringLiteral("ANA SOUZA")).size(), 1);
        }
    }
    // CURRENT_DATE is the database server's own day, not the fixed clock's.
    TestDatabase::Exec(QStringLiteral("Update ASS Set DAT_C = CURRENT_DATE Where ID_ASS = '00000'"));
}

// Supplies the main function with the application object that widgets need. The moc include below
// is needed because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestCardConfig)
#include "tst_card_config.moc"
