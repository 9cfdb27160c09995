// The billing types: the values each layout proposes, the check digits of the
// bank and of the agreement code, the fields a bank agreement requires, the
// row as stored and read back (memos as typed), the two-digit emission code of
// unregistered SICOB slips, the bank logo, the references that keep a type and
// the picker's check against the kind of billing that asks for a type.
#include "app/file_chooser.h"
#include "app/image_chooser.h"
#include "app/picker_launchers.h"
#include "billing/billing_type_form.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "registers/register_fixture.h"
#include "support/scripted_messages.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace RegisterFixture;

void RegisterBillingForms();

namespace {

// The values are the item positions of EditTIPO and also the digits stored in TIPO, so SICOB is
// item 2 and is stored as '2'. Their order can't change without breaking both.
enum Layout { Nenhum = 0, SITCS = 1, SICOB = 2, SIGCB = 3, SICOOB = 4 };

QLineEdit *line(TFTIP_COB_P *form, const char *name)
{
    return form->LineField(QString::fromLatin1(name));
}

QComboBox *combo(TFTIP_COB_P *form, const char *name)
{
    return form->ComboField(QString::fromLatin1(name));
}

// Masked fields are read with MaskedText and filled with SetMaskedText, so the tests compare the
// typed characters and not the mask around them.
QString masked(TFTIP_COB_P *form, const char *name)
{
    return MaskedText(line(form, name));
}

void type(TFTIP_COB_P *form, const char *name, const QString &value)
{
    SetMaskedText(line(form, name), value);
}

// Setting the index from code does not count as a choice by the user, so the click handler that
// proposes the layout's values is called by hand.
void chooseLayout(TFTIP_COB_P *form, int layout)
{
    combo(form, "EditTIPO")->setCurrentIndex(layout);
    form->EditTIPOClick();
}

// A new type of `layout` with title, folder and holder, and for a bank layout
// bank, agency and agreement code: everything a save asks for.
void fillNew(TFTIP_COB_P *form, int layout, const QString &title)
{
    // The layout is chosen before the fields are filled, since choosing it writes its own
    // proposals into the form.
    form->B_NOVOClick();
    chooseLayout(form, layout);
    line(form, "EditNOM")->setText(title);
    // The code is completed to the stored width, "1" becoming 001 for the folder and 00001 for the
    // holder. CodeExit stands for leaving the field, as setting a code alone is not leaving it.
    form->PMV->SetCode(QStringLiteral("1"));
    form->PMV->CodeExit();
    form->POR->SetCode(QStringLiteral("1"));
    form->POR->CodeExit();
    if (layout == Nenhum)
        return;
    type(form, "EditBAN", QStringLiteral("104"));
    form->EditBANExit();
    // The agency has to be in place before the agreement code is left: for SICOB the check digit
    // covers both, and a short agency is refused.
    type(form, "EditAGE", QStringLiteral("1234"));
    // SIGCB and SICOOB take a code of six digits, SITCS and SICOB one of eleven. A code of another
    // length gets no check digit.
    type(form, "EditCODCED", layout == SIGCB || layout == SICOOB ? QStringLiteral("654321")
                                                                   : QStringLiteral("10000000002"));
    // Inside a helper a failed check leaves only the helper. The calling test goes on, though it
    // is already marked as failed.
    QVERIFY(form->EditCODCEDExit());
    line(form, "EditLOCPAG")->setText(QStringLiteral("PAGÁVEL EM QUALQUER BANCO"));
}

// Joins the asked columns of one type with "|". Concat_WS leaves out NULL columns, so a NULL
// shortens the string where an empty text would still show its separator.
QString storedRow(const QString &key, const QString &columns)
{
    return TestDatabase::Scalar(QStringLiteral("Select Concat_WS('|', %1) From TIP_COB Where ID_TIP_COB = '%2'")
                                    .arg(columns, key));
}

} // namespace

// The slots call the form's click and exit handlers directly on a real database, then compare both
// what the fields show and what the tables hold. Messages are caught by ScriptedMessages, which
// also supplies the answers to questions, so no case waits for a user.
class TestBillingTypeForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void layoutProposesItsValues_data();
    void layoutProposesItsValues();
    void sicobSizeFollowsTheRowLastLoaded();
    void storedAcceptanceIsShown();
    void bankIsStoredWithItsDigit_data();
    void bankIsStoredWithItsDigit();
    void agreementCodeDigit_data();
    void agreementCodeDigit();
    void requiredFieldsPerLayout_data();
    void requiredFieldsPerLayout();
    void rowIsStoredAndReadBackAsTyped();
    void unregisteredSicobOfSize11KeepsItsTwoDigitEmission();
    void emissionCodeOfModalityAndSize_data();
    void emissionCodeOfModalityAndSize();
    void logoIsKeptReplacedOrDeleted();
    void referencedTypeIsKept_data();
    void referencedTypeIsKept();
    void deletedTypeTakesItsLogo();
    void deletionIsOneTransaction();
    void searchByCreditorAndPrintedList();
    void pickerChecksTheKindOfBilling_data();
    void pickerChecksTheKindOfBilling();

private:
    // Holds banco.jpg for the logo case. As a member it lives until the test object goes, past the
    // slot that fills it.
    QTemporaryDir m_dir;
};

void TestBillingTypeForm::initTestCase()
{
    // Skipping here skips all cases of the class, since the form works on the database throughout.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
    RegisterBillingForms();
    QVERIFY(m_dir.isValid());
    QImage logo(12, 6, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    QVERIFY(logo.save(QDir(m_dir.path()).filePath(QStringLiteral("banco.jpg")), "JPEG"));
}

void TestBillingTypeForm::init()
{
    // Besides images and log rows these tables hold the rows that refer to a billing type, a
    // folder or a holder. A leftover reference would keep a type from being deleted in a later
    // case.
    for (const char *table : {"IMG", "SEG_HIS", "COB_CB", "COB_PRE", "CONFIX", "LAN", "PMV", "POR"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    // Type 000, the seeded receipt type, stays. The list and the counts in later cases include it,
    // so two inserted types make three rows.
    TestDatabase::Exec(QStringLiteral("Delete From TIP_COB Where ID_TIP_COB <> '000'"));
    // Each case numbers its billing types from 001 again.
    TestDatabase::Exec(QStringLiteral("Delete From ORBEX_NUMERACAO Where TAB = 'TIP_COB'"));
    // The default types in PAR are references too; ID_TIP_COB would block the deletion of type
    // 001.
    TestDatabase::Exec(QStringLiteral("Update PAR Set ID_TIP_COB = '', GID_TIP_COB = '', EID_TIP_COB = '', "
                                      "AID_TIP_COB = ''"));
    // The folder and the holder that fillNew enters as "1".
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('001', 'SINDICATO DOS METALURGICOS')"));
    TestDatabase::Exec(QStringLiteral("Insert Into POR (ID_POR, DES) Values ('00001', 'CAIXA ECONOMICA')"));
    // Shared state of the application: the picker case sets a kind of billing and the logo case
    // imports an image, and neither may carry over.
    AppState().BillingKind.clear();
    AppState().ImportedImagePath.clear();
}

void TestBillingTypeForm::layoutProposesItsValues_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QStringList>("sizes");
    QTest::addColumn<bool>("sizeEnabled");
    // currency, emission, species, wallet, fine, interest, SICOB id, SITCS id, entity kind
    QTest::addColumn<QStringList>("values");
    // Without a slip the layout offers the single size 0, locked, and proposes nothing but the two
    // rates.
    QTest::newRow("Nenhum") << int(Nenhum) << QStringList{"0"} << false
                            << QStringList{"", "", "", "", "2,00", "3,00", "", "", ""};
    // SITCS is the one layout that fills the SICOB and SITCS ids and opens the entity kind for a
    // choice.
    QTest::newRow("SITCS") << int(SITCS) << QStringList{"12"} << false
                           << QStringList{"9", "4", "GRCS", "SIND", "2,00", "3,00", "97", "77", "1 - Sindicato"};
    // SICOB alone offers two sizes. Their order matters to other cases: item 0 is size 11 and item
    // 1 is size 16.
    QTest::newRow("SICOB") << int(SICOB) << QStringList{"11", "16"} << true
                           << QStringList{"9", "8", "DM", "02", "2,00", "3,00", "", "", ""};
    QTest::newRow("SIGCB / BB") << int(SIGCB) << QStringList{"18"} << false
                                << QStringList{"9", "4", "DM", "02", "2,00", "3,00", "", "", ""};
    // SICOOB differs from the other layouts in its interest, 1,00 instead of 3,00, and in a wallet
    // of one digit.
    QTest::newRow("SICOOB") << int(SICOOB) << QStringList{"8"} << false
                            << QStringList{"9", "4", "DM", "1", "2,00", "1,00", "", "", ""};
}

void TestBillingTypeForm::layoutProposesItsValues()
{
    QFETCH(int, layout);
    QFETCH(QStringList, sizes);
    QFETCH(bool, sizeEnabled);
    auto form = Open<TFTIP_COB_P>();
    form->B_NOVOClick();
    // Rates of 0 are replaced by the layout's; "Nenhum" replaces any rate.
    form->AmountField(QStringLiteral("EditMULTA"))->setText(QStringLiteral("0,00"));
    form->AmountField(QStringLiteral("EditJUROS"))->setText(layout == Nenhum ? QStringLiteral("7,50")
                                                                             : QStringLiteral("0,00"));
    chooseLayout(form.get(), layout);
    QStringList items;
    for (int i = 0; i < combo(form.get(), "EditTAM_NN")->count(); ++i)
        items << combo(form.get(), "EditTAM_NN")->itemText(i);
    QCOMPARE(items, sizes);
    QCOMPARE(combo(form.get(), "EditTAM_NN")->isEnabled(), sizeEnabled);
    QCOMPARE(combo(form.get(), "EditID_TIPENT")->isEnabled(), layout == SITCS);
    // In the order of the columns listed above the table, since the two lists are compared as a
    // whole.
    const QStringList values{masked(form.get(), "EditID_COB_MOE"),
                             masked(form.get(), "EditEMI_BOL"),
                             line(form.get(), "EditESPECIE")->text(),
                             line(form.get(), "EditCARTEIRA")->text(),
                             form->AmountField(QStringLiteral("EditMULTA"))->text(),
                             form->AmountField(QStringLiteral("EditJUROS"))->text(),
                             masked(form.get(), "EditID_SICOB"),
                             masked(form.get(), "EditID_SITCS"),
                             combo(form.get(), "EditID_TIPENT")->currentText()};
    // QTEST fetches the expected list from the current row by its column name, so no QFETCH is
    // needed for it.
    QTEST(values, "values");
    // The modality and the acceptance proposed are the same for all five layouts, so they are
    // checked here and not in the table.
    QCOMPARE(combo(form.get(), "EditID_COB_MOD")->currentText(), QStringLiteral("2 - Sem Registro"));
    QCOMPARE(combo(form.get(), "EditACEITE")->currentText(), QStringLiteral("Não"));
}

void TestBillingTypeForm::sicobSizeFollowsTheRowLastLoaded()
{
    TestDatabase::Exec(QStringLiteral("Insert Into TIP_COB (ID_TIP_COB, DES, TIPO, ID_PMV, ID_POR, TAM_NN) Values "
                                      "('001', 'ONZE', '2', '001', '00001', 11), "
                                      "('002', 'DEZESSEIS', '2', '001', '00001', 16)"));
    auto form = Open<TFTIP_COB_P>();
    // No row has been loaded yet, so the remembered size is 0 and SICOB proposes size 16 with
    // emission code 8.
    QCOMPARE(form->StoredSize(), 0);
    form->B_NOVOClick();
    chooseLayout(form.get(), SICOB);
    QCOMPARE(combo(form.get(), "EditTAM_NN")->currentText(), QStringLiteral("16"));
    QCOMPARE(masked(form.get(), "EditEMI_BOL"), QStringLiteral("8"));
    form->B_CANCELARClick();

    Search(form.get(), 0, QString());
    // Selecting a row loads it, and its size of 11 is remembered beyond that row: the next new
    // SICOB type proposes 11 with emission code 9.
    QVERIFY(SelectKey(form.get(), QStringLiteral("001")));
    QCOMPARE(form->StoredSize(), 11);
    form->B_NOVOClick();
    chooseLayout(form.get(), SICOB);
    QCOMPARE(combo(form.get(), "EditTAM_NN")->currentText(), QStringLiteral("11"));
    QCOMPARE(masked(form.get(), "EditEMI_BOL"), QStringLiteral("9"));
}

// The acceptance is stored as the combo's text; a row read back must show it,
// "Não" included, or the next save would store an empty acceptance.
void TestBillingTypeForm::storedAcceptanceIsShown()
{
    TestDatabase::Exec(QStringLiteral("Insert Into TIP_COB (ID_TIP_COB, DES, TIPO, ID_PMV, ID_POR, ACEITE) Values "
                                      "('001', 'NAO ACEITE', '2', '001', '00001', 'Não'), "
                                      "('002', 'ACEITE', '2', '001', '00001', 'Sim')"));
    auto form = Open<TFTIP_COB_P>();
    Search(form.get(), 0, QString());
    // The row with "Sim" comes first on purpose. "Não" is also the proposed value, so a combo that
    // was never set from the row could show it by chance; after "Sim" it has to change.
    QVERIFY(SelectKey(form.get(), QStringLiteral("002")));
    QCOMPARE(combo(form.get(), "EditACEITE")->currentText(), QStringLiteral("Sim"));
    QVERIFY(SelectKey(form.get(), QStringLiteral("001")));
    QCOMPARE(combo(form.get(), "EditACEITE")->currentText(), QStringLiteral("Não"));
}

void TestBillingTypeForm::bankIsStoredWithItsDigit_data()
{
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("stored");
    // The expected digits agree with modulus 11 and weights 2, 3, 4 from the right. For 104 that
    // is 4×2 + 0×3 + 1×4 = 12, remainder 1, where 11 - 1 = 10 is no single digit and 0 is taken.
    QTest::newRow("remainder 1 gives 0") << "104" << "1040";
    QTest::newRow("001") << "001" << "0019";
    // 7×2 + 3×3 + 2×4 = 31, remainder 9, and 11 - 9 gives the digit 2.
    QTest::newRow("237") << "237" << "2372";
    // 6×2 + 5×3 + 7×4 = 55 divides by 11, so the digit is 0 and not 11.
    QTest::newRow("remainder 0 gives 0") << "756" << "7560";
}

void TestBillingTypeForm::bankIsStoredWithItsDigit()
{
    QFETCH(QString, bank);
    QFETCH(QString, stored);
    ScriptedMessages msgs;
    auto form = Open<TFTIP_COB_P>();
    fillNew(form.get(), SIGCB, QStringLiteral("BANCO"));
    // fillNew has already entered bank 104, so the row's bank replaces it and leaving the field
    // must compute the digit again.
    type(form.get(), "EditBAN", bank);
    form->EditBANExit();
    QCOMPARE(masked(form.get(), "EditBAN_DIG"), stored.right(1));
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList());
    // BAN holds the three digits of the bank and the check digit in one column, 237 being stored
    // as 2372.
    QCOMPARE(storedRow(QStringLiteral("001"), QStringLiteral("BAN")), stored);

    // The insert leaves the form on a new row, which has to be given up before a stored one can be
    // searched.
    form->B_CANCELARClick();
    // Shown again: the bank code, and its digit computed anew.
    Search(form.get(), 0, QString());
    QVERIFY(SelectKey(form.get(), QStringLiteral("001")));
    QCOMPARE(masked(form.get(), "EditBAN"), bank);
    QCOMPARE(masked(form.get(), "EditBAN_DIG"), stored.right(1));
}

void TestBillingTypeForm::agreementCodeDigit_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("agency");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("digit");
    QTest::addColumn<QString>("message");
    // The digits here agree with modulus 11 and weights 2 to 9 repeated from the right. In
    // 10000000002 the 2 counts 2×2 and the leading 1, in the eleventh place, 1×4: sum 8, digit 11
    // - 8 = 3.
    QTest::newRow("SITCS: the code alone") << int(SITCS) << "" << "10000000002" << "3" << "";
    // The agency stands before the code, so 4, 3, 2 and 1 get the weights 5, 6, 7 and 8. They add
    // 60 to the 8 of the code: 68 leaves remainder 2 and the digit is 9.
    QTest::newRow("SICOB: agency and code") << int(SICOB) << "1234" << "10000000002" << "9" << "";
    QTest::newRow("SICOB without agency")
        << int(SICOB) << "12" << "10000000002" << "" << "Agência Inválida informada! Favor verificar.";
    // 1×2 + 2×3 + 3×4 + 4×5 + 5×6 + 6×7 = 112, remainder 2, digit 9. The agency is left empty
    // because it plays no part here.
    QTest::newRow("SIGCB / BB") << int(SIGCB) << "" << "654321" << "9" << "";
    QTest::newRow("SICOOB") << int(SICOOB) << "" << "654321" << "9" << "";
    // Four digits are no complete SICOB code. The field may be left without a message, and the
    // digit, empty in a new type, stays as it was.
    QTest::newRow("a code of another length keeps the digit") << int(SICOB) << "1234" << "1234" << "" << "";
}

void TestBillingTypeForm::agreementCodeDigit()
{
    QFETCH(int, layout);
    QFETCH(QString, agency);
    QFETCH(QString, code);
    QFETCH(QString, digit);
    QFETCH(QString, message);
    ScriptedMessages msgs;
    auto form = Open<TFTIP_COB_P>();
    form->B_NOVOClick();
    chooseLayout(form.get(), layout);
    type(form.get(), "EditAGE", agency);
    type(form.get(), "EditCODCED", code);
    // The exit handler returns false when it refuses, so its result has to agree with whether a
    // message is expected.
    QCOMPARE(form->EditCODCEDExit(), message.isEmpty());
    // The typed code stays in the field even when it was refused, so the user can correct the
    // agency and need not type it again.
    QCOMPARE(masked(form.get(), "EditCODCED"), code);
    QCOMPARE(masked(form.get(), "EditCODCED_DIG"), digit);
    QCOMPARE(msgs.lastText(), message);
}

void TestBillingTypeForm::requiredFieldsPerLayout_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("emptied"); // the field left empty
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::newRow("no title") << int(Nenhum) << "EditNOM" << "Nenhum Tipo de Cobrança informado! Favor verificar.";
    QTest::newRow("no folder") << int(Nenhum) << "EditID_PMV"
                               << "Nenhuma Pasta de Movimentação informada! Favor verificar.";
    QTest::newRow("no holder") << int(Nenhum) << "EditID_POR" << "Nenhum Portador informado! Favor verificar.";
    QTest::newRow("no slip: title, folder and holder suffice") << int(Nenhum) << "" << "";
    // The agreement code decides: once it is empty, bank, agency, payment place and species may be
    // empty too, although the layout is a bank's. The names are joined by "+" and split in the
    // test.
    QTest::newRow("bank layout without agreement: no slip fields")
        << int(SICOB) << "EditCODCED+EditBAN+EditAGE+EditLOCPAG+EditESPECIE" << "";
    QTest::newRow("agreement without bank") << int(SICOB) << "EditBAN" << "Nenhum Banco informado! Favor verificar.";
    QTest::newRow("agreement without agency")
        << int(SIGCB) << "EditAGE" << "Nenhuma Agência informada! Favor verificar.";
    QTest::newRow("agreement without fine") << int(SICOOB) << "EditMULTA" << "Nenhuma Multa informada! Favor verificar.";
    QTest::newRow("agreement without interest")
        << int(SITCS) << "EditJUROS" << "Nenhum Juros informado! Favor verificar.";
    QTest::newRow("agreement without species")
        << int(SITCS) << "EditESPECIE" << "Nenhuma Especie informada! Favor verificar.";
    QTest::newRow("agreement without wallet")
        << int(SICOB) << "EditCARTEIRA" << "Nenhuma Carteira informada! Favor verificar.";
    QTest::newRow("agreement without payment place")
        << int(SICOB) << "EditLOCPAG" << "Nenhum Local de Pagamento informado! Favor verificar.";
}

void TestBillingTypeForm::requiredFieldsPerLayout()
{
    QFETCH(int, layout);
    QFETCH(QString, emptied);
    QFETCH(QString, message);
    ScriptedMessages msgs;
    auto form = Open<TFTIP_COB_P>();
    // Starts from a type that would be saved, then empties the named fields, so a refusal can only
    // come from those.
    fillNew(form.get(), layout, QStringLiteral("COBRANÇA"));
    // An empty text splits into no names at all, which is the case where nothing is emptied and
    // the save must succeed.
    for (const QString &name : emptied.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        // Folder and holder are lookup pairs and are emptied through their own code; the other
        // names are plain fields of the form.
        if (name == QLatin1String("EditID_PMV"))
            form->PMV->SetCode(QString());
        else if (name == QLatin1String("EditID_POR"))
            form->POR->SetCode(QString());
        else
            form->LineField(name)->clear();
    }
    form->B_GRAVARClick();
    QCOMPARE(msgs.lastText(), message);
    // The numbering was reset in init, so the first type saved in a case gets 001.
    const QString count = TestDatabase::Scalar(QStringLiteral("Select Count(*) From TIP_COB Where ID_TIP_COB = '001'"));
    QCOMPARE(count, message.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
    // A refused save stays on the row being typed.
    QCOMPARE(form->InEditMode(), true);
    if (!message.isEmpty())
        QCOMPARE(line(form.get(), "EditNOM")->text(), emptied == QLatin1String("EditNOM") ? QString()
                                                                                         : QStringLiteral("COBRANÇA"));
}

void TestBillingTypeForm::rowIsStoredAndReadBackAsTyped()
{
    ScriptedMessages msgs;
    auto form = Open<TFTIP_COB_P>();
    fillNew(form.get(), SICOB, QStringLiteral("BOLETO CAIXA"));
    // Item 0 is "1 - Registrada", while a new type proposes "2 - Sem Registro". With size 16 the
    // emission code stays 8.
    combo(form.get(), "EditID_COB_MOD")->setCurrentIndex(0);
    form->EditID_COB_MODClick();
    // The memo has a line break and a percent sign, which must reach the table and come back
    // unchanged.
    const QString instructions = QStringLiteral("NÃO RECEBER APÓS 30 DIAS\nMulta de 2% após o vencimento");
    // An apostrophe, double quotes and a closing backslash all have a meaning inside an SQL
    // literal, so this text shows whether the value is passed on unaltered.
    const QString message = QStringLiteral("Pague no Banco d'Oeste ou em \"lotericas\"\\");
    static_cast<QPlainTextEdit *>(form->Field(QStringLiteral("EditMSG_COB")))->setPlainText(instructions);
    auto *payerMemo = static_cast<QPlainTextEdit *>(form->Field(QStringLiteral("EditMSG_SAC")));
    // Typed in the memo, where the form's shortcuts and apostrophe filter are off.
    form->activateWindow();
    // A widget has the focus only while its window is active, so the window is waited for before
    // the memo is asked for it.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    payerMemo->setFocus();
    QVERIFY(payerMemo->hasFocus());
    QTest::keyClicks(payerMemo, message);
    QCOMPARE(payerMemo->toPlainText(), message);
    combo(form.get(), "EditSIT")->setCurrentIndex(1);
    form->EditSTRETCH->setChecked(false);
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList());
    // The third part of a log row is the action: 0 for an insert here, 2 for a deletion and 3 for
    // a printed list in the cases below.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FTIP_COB|001|0|Incluido registro")});
    // All columns are read in table order, so a column added to TIP_COB changes this string. Bank
    // and digit appear together as 1040, while the agreement code and its digit 9 are two columns.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From TIP_COB Where ID_TIP_COB = '001'")),
             QStringList{QStringLiteral("001|BOLETO CAIXA|2|1|001|00001|10000000002|9|1040|1234|9|1|8|16|DM|Não|02|"
                                        "2,00|3,00|PAGÁVEL EM QUALQUER BANCO|")
                         + instructions + QLatin1Char('|') + message + QStringLiteral("||||Nao")});
    // The insert leaves the form on a fresh row.
    QCOMPARE(line(form.get(), "EditNOM")->text(), QString());

    form->B_CANCELARClick();
    Search(form.get(), 0, QStringLiteral("001"));
    QCOMPARE(GridRows(form.get()),
             QStringList{QStringLiteral("001|BOLETO CAIXA|SINDICATO DOS METALURGICOS|CAIXA ECONOMICA|Inativo")});
    form->B_ALTERARClick();
    QCOMPARE(static_cast<QPlainTextEdit *>(form->Field(QStringLiteral("EditMSG_COB")))->toPlainText(), instructions);
    QCOMPARE(payerMemo->toPlainText(), message);
    // The type stores the codes alone, so the names must have been looked up again when the row
    // was loaded.
    QCOMPARE(form->PMV->Name(), QStringLiteral("SINDICATO DOS METALURGICOS"));
    QCOMPARE(form->POR->Name(), QStringLiteral("CAIXA ECONOMICA"));
    QCOMPARE(combo(form.get(), "EditID_COB_MOD")->currentText(), QStringLiteral("1 - Registrada"));
    line(form.get(), "EditNOM")->setText(QStringLiteral("BOLETO CAIXA ECONÔMICA"));
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(storedRow(QStringLiteral("001"), QStringLiteral("DES, MSG_SAC")),
             QStringLiteral("BOLETO CAIXA ECONÔMICA|") + message);
    // The grid shows the new title without another search, so saving an alteration has to refresh
    // the listed row as well.
    QCOMPARE(GridRows(form.get()).first(),
             QStringLiteral("001|BOLETO CAIXA ECONÔMICA|SINDICATO DOS METALURGICOS|CAIXA ECONOMICA|Inativo"));

    // A second type of the same title is refused.
    fillNew(form.get(), Nenhum, QStringLiteral("BOLETO CAIXA ECONÔMICA"));
    form->B_GRAVARClick();
    // The refusal names the code of the type that already has the title. It is 001, the one
    // altered just before, so the check sees the new title and not the first one.
    QCOMPARE(msgs.lastText(), QStringLiteral("Tipo de Cobrança já cadastrado com o Código [ '001' ]! Favor verificar."));
}

void TestBillingTypeForm::unregisteredSicobOfSize11KeepsItsTwoDigitEmission()
{
    ScriptedMessages msgs;
    auto form = Open<TFTIP_COB_P>();
    fillNew(form.get(), SICOB, QStringLiteral("SICOB SEM REGISTRO"));
    // Size first, then modality: choosing the size writes emission code 9, and the unregistered
    // modality with size 11 turns it into 82.
    combo(form.get(), "EditTAM_NN")->setCurrentIndex(0);
    form->EditTAM_NNClick();
    QCOMPARE(masked(form.get(), "EditEMI_BOL"), QStringLiteral("9"));
    combo(form.get(), "EditID_COB_MOD")->setCurrentIndex(1);
    form->EditID_COB_MODClick();
    QCOMPARE(masked(form.get(), "EditEMI_BOL"), QStringLiteral("82"));
    // This combination opens the emission code for typing; in the combinations of the next test
    // the field stays locked.
    QVERIFY(!line(form.get(), "EditEMI_BOL")->isReadOnly());
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(storedRow(QStringLiteral("001"), QStringLiteral("ID_COB_MOD, TAM_NN, EMI_BOL")),
             QStringLiteral("2|11|82"));

    // Loaded again it shows what was stored, and an alteration keeps it.
    form->B_CANCELARClick();
    // Loading sets size and modality too, and must not put the proposed 9 in place of the stored
    // 82.
    StartEdit(form.get(), QStringLiteral("001"));
    QCOMPARE(masked(form.get(), "EditEMI_BOL"), QStringLiteral("82"));
    line(form.get(), "EditCARTEIRA")->setText(QStringLiteral("14"));
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(storedRow(QStringLiteral("001"), QStringLiteral("EMI_BOL, CARTEIRA")), QStringLiteral("82|14"));

    // The registered modality takes the one digit back.
    StartEdit(form.get(), QStringLiteral("001"));
    // Item 0 is the registered modality: the code goes back to the single digit for size 11 and is
    // locked again.
    combo(form.get(), "EditID_COB_MOD")->setCurrentIndex(0);
    form->EditID_COB_MODClick();
    QCOMPARE(masked(form.get(), "EditEMI_BOL"), QStringLiteral("9"));
    QVERIFY(line(form.get(), "EditEMI_BOL")->isReadOnly());
}

void TestBillingTypeForm::emissionCodeOfModalityAndSize_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("size");     // item of EditTAM_NN, chosen first
    QTest::addColumn<int>("modality"); // item of EditID_COB_MOD, chosen then
    QTest::addColumn<QString>("afterSize");
    QTest::addColumn<QString>("afterModality");
    // Size 16 has no two-digit code, so the unregistered modality leaves the 8.
    QTest::newRow("SICOB 16, unregistered") << int(SICOB) << 1 << 1 << "8" << "8";
    QTest::newRow("SICOB 11, registered") << int(SICOB) << 0 << 0 << "9" << "9";
    QTest::newRow("SICOB 16, registered: unchanged") << int(SICOB) << 1 << 0 << "8" << "8";
    // For a layout other than SICOB the size handler writes 9, and the unregistered modality then
    // brings back the 4 the layout proposed. The value therefore depends on which of the two was
    // chosen last.
    QTest::newRow("SITCS 12, unregistered") << int(SITCS) << 0 << 1 << "9" << "4";
    QTest::newRow("SIGCB 18, unregistered") << int(SIGCB) << 0 << 1 << "9" << "4";
}

void TestBillingTypeForm::emissionCodeOfModalityAndSize()
{
    QFETCH(int, layout);
    QFETCH(int, size);
    QFETCH(int, modality);
    auto form = Open<TFTIP_COB_P>();
    form->B_NOVOClick();
    chooseLayout(form.get(), layout);
    combo(form.get(), "EditTAM_NN")->setCurrentIndex(size);
    form->EditTAM_NNClick();
    QTEST(masked(form.get(), "EditEMI_BOL"), "afterSize");
    combo(form.get(), "EditID_COB_MOD")->setCurrentIndex(modality);
    form->EditID_COB_MODClick();
    QTEST(masked(form.get(), "EditEMI_BOL"), "afterModality");
    QVERIFY(line(form.get(), "EditEMI_BOL")->isReadOnly());
}

void TestBillingTypeForm::logoIsKeptReplacedOrDeleted()
{
    ScriptedMessages msgs;
    // The chooser starts in this folder, so the bare file name typed below is enough to find the
    // image.
    ChooserFolder() = m_dir.path();
    const auto chooseLogo = [&](TFTIP_COB_P *form) {
        // Has to be set up before the button is clicked, because the click does not return until
        // the modal chooser is closed.
        WhenModalShown([](QWidget *modal) {
            auto *chooser = qobject_cast<TFIMPORT *>(modal);
            QVERIFY(chooser);
            chooser->FileEdit->setText(QStringLiteral("banco.jpg"));
            chooser->FileEditKeyPress();
            chooser->TransferirClick();
        });
        form->BUSCAR_IMAGEMClick();
    };
    const auto logos = [] { return TestDatabase::Rows(QStringLiteral("Select ID_TAB From IMG Where TAB = 'TIP_COB'")); };
    QFile file(QDir(m_dir.path()).filePath(QStringLiteral("banco.jpg")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Kept to compare with the stored column: the logo is stored as the bytes of the file and not
    // encoded again from the picture shown.
    const QByteArray bytes = file.readAll();

    auto form = Open<TFTIP_COB_P>();
    fillNew(form.get(), Nenhum, QStringLiteral("COM LOGO"));
    chooseLogo(form.get());
    QVERIFY(!form->EditFOTO->pixmap().isNull());
    form->B_GRAVARClick();
    // The next new type starts without a logo and is saved without one.
    QVERIFY(form->EditFOTO->pixmap().isNull());
    fillNew(form.get(), Nenhum, QStringLiteral("SEM LOGO"));
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList());
    // Only the first of the two saved types has an image, so the picture was not carried into the
    // second.
    QCOMPARE(logos(), QStringList{QStringLiteral("001")});
    QSqlQuery stored(MainDb());
    QVERIFY(stored.exec(QStringLiteral("Select JPG From IMG Where TAB = 'TIP_COB' and ID_TAB = '001'")));
    QVERIFY(stored.next());
    QCOMPARE(stored.value(0).toByteArray(), bytes);

    // An alteration that does not touch the logo keeps it.
    form->B_CANCELARClick();
    StartEdit(form.get(), QStringLiteral("001"));
    QVERIFY(!form->EditFOTO->pixmap().isNull());
    form->B_GRAVARClick();
    QCOMPARE(logos(), QStringList{QStringLiteral("001")});

    // "Excluir Foto" then a save deletes it.
    StartEdit(form.get(), QStringLiteral("001"));
    // Clears the picture in the form, and the save that follows removes the stored image.
    form->LIMPAR_IMAGEMClick();
    form->B_GRAVARClick();
    QCOMPARE(logos(), QStringList());
    QCOMPARE(msgs.texts(), QStringList());
}

void TestBillingTypeForm::referencedTypeIsKept_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<bool>("kept");
    QTest::newRow("billing document") << "Insert Into COB_CB (ID_COB_CB, ID_TIP_COB) Values ('000001', '001')" << true;
    QTest::newRow("pre-billing template")
        << "Insert Into COB_PRE (ID_COB_PRE, ID_TIP_COB) Values ('000001', '001')" << true;
    QTest::newRow("fixed contract") << "Insert Into CONFIX (ID_CONFIX, ID_TIP_COB) Values ('000001', '001')" << true;
    QTest::newRow("posting") << "Insert Into LAN (ID_LAN, ID_TIP_COB) Values ('000001', '001')" << true;
    QTest::newRow("default billing type") << "Update PAR Set ID_TIP_COB = '001'" << true;
    // AID_TIP_COB is no obstacle, unlike ID_TIP_COB above, so this type is deleted although PAR
    // still names it.
    QTest::newRow("member slips' default does not keep it") << "Update PAR Set AID_TIP_COB = '001'" << false;
}

void TestBillingTypeForm::referencedTypeIsKept()
{
    QFETCH(QString, reference);
    QFETCH(bool, kept);
    TestDatabase::Exec(QStringLiteral("Insert Into TIP_COB (ID_TIP_COB, DES, ID_PMV, ID_POR) Values "
                                      "('001', 'EM USO', '001', '00001')"));
    TestDatabase::Exec(reference);
    ScriptedMessages msgs;
    // The question is answered with yes in advance. For a type in use the last message is the
    // refusal, so this answer does not get it deleted.
    msgs.answer(true);
    auto form = Open<TFTIP_COB_P>();
    DeleteRow(form.get(), QStringLiteral("001"));
    QCOMPARE(msgs.lastText(), kept ? QStringLiteral("Não é possível excluir registro!")
                                   : QStringLiteral("Deseja realmente excluir o Tipo de Cobrança \"[ 001 ]\"?"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TIP_COB Where ID_TIP_COB = '001'")),
             kept ? QStringLiteral("1") : QStringLiteral("0"));
    // A log row is written for a deletion that took place, not for a refused one.
    QCOMPARE(LogRows().size(), kept ? 0 : 1);
}

void TestBillingTypeForm::deletedTypeTakesItsLogo()
{
    TestDatabase::Exec(QStringLiteral("Insert Into TIP_COB (ID_TIP_COB, DES, ID_PMV, ID_POR) Values "
                                      "('001', 'PRIMEIRO', '001', '00001'), ('002', 'SEGUNDO', '001', '00001')"));
    // The image of PAR has the same key 001 as the type to be deleted, so a deletion by key alone,
    // without the table name, would take it as well.
    TestDatabase::Exec(QStringLiteral("Insert Into IMG (TAB, ID_TAB, JPG) Values ('TIP_COB', '001', 'x'), "
                                      "('TIP_COB', '002', 'y'), ('PAR', '001', 'z')"));
    ScriptedMessages msgs;
    // The first deletion is answered with no and must leave everything in place; the second is
    // answered with yes.
    msgs.answers({false, true});
    auto form = Open<TFTIP_COB_P>();
    DeleteRow(form.get(), QStringLiteral("001"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TIP_COB")), QStringLiteral("3"));
    QVERIFY(LogRows().isEmpty());
    DeleteRow(form.get(), QStringLiteral("001"));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_TIP_COB From TIP_COB Order By 1")),
             (QStringList{QStringLiteral("000"), QStringLiteral("002")}));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select Concat(TAB, ' ', ID_TAB) From IMG Order By 1")),
             (QStringList{QStringLiteral("PAR 001"), QStringLiteral("TIP_COB 002")}));
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FTIP_COB|001|2|Excluido registro")});
    // The form moves to the next row after the deleted one.
    QCOMPARE(form->CurrentKey(), QStringLiteral("002"));
}

void TestBillingTypeForm::deletionIsOneTransaction()
{
    TestDatabase::Exec(QStringLiteral("Insert Into TIP_COB (ID_TIP_COB, DES, ID_PMV, ID_POR) Values "
                                      "('001', 'PRIMEIRO', '001', '00001')"));
    TestDatabase::Exec(QStringLiteral("Insert Into IMG (TAB, ID_TAB, JPG) Values ('TIP_COB', '001', 'x')"));
    // The trigger makes the deletion of the image fail, so the type, its image and the log row
    // must all be as before. A signalled state of 45000 reaches the client as error 1644, the code
    // expected below.
    TestDatabase::Exec(QStringLiteral("Create Trigger IMG_KEPT Before Delete On IMG For Each Row "
                                      "Signal SQLSTATE '45000' Set MESSAGE_TEXT = 'Logo em uso'"));
    ScriptedMessages msgs;
    msgs.answer(true);
    auto form = Open<TFTIP_COB_P>();
    DeleteRow(form.get(), QStringLiteral("001"));
    // Dropped before the checks, since a failed check leaves the function and the trigger would
    // then stop init from emptying IMG in the later cases.
    TestDatabase::Exec(QStringLiteral("Drop Trigger IMG_KEPT"));
    // The server's text below the sentence that says what happened.
    QCOMPARE(msgs.lastText(), DbError(QStringLiteral("Logo em uso"), QStringLiteral("1644")).message());
    QVERIFY(msgs.lastText().endsWith(QStringLiteral("\n\nLogo em uso")));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select DES From TIP_COB Where ID_TIP_COB = '001'")),
             QStringLiteral("PRIMEIRO"));
    QVERIFY(LogRows().isEmpty());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From IMG")), QStringLiteral("1"));
}

void TestBillingTypeForm::searchByCreditorAndPrintedList()
{
    // "ASSOCIACAO SINDICAL" has the searched text in its middle and "SINDICATO DOS METALURGICOS"
    // at its start, so the search by creditor below has to find both.
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('002', 'ASSOCIACAO SINDICAL'), "
                                      "('003', 'CLUBE')"));
    // Holder 00009 is not in POR. The type must be listed all the same, with an empty holder,
    // which a plain inner join would not do.
    TestDatabase::Exec(QStringLiteral("Insert Into TIP_COB (ID_TIP_COB, DES, SIT, ID_PMV, ID_POR) Values "
                                      "('001', 'GUIA URBANA', '0', '001', '00001'), "
                                      "('002', 'MENSALIDADE', '1', '002', '00001'), "
                                      "('003', 'CLUBE', '0', '003', '00001'), "
                                      "('004', 'SEM PORTADOR', '0', '003', '00009')"));
    ScriptedMessages msgs;
    auto form = Open<TFTIP_COB_P>();
    // Every type is listed, those still without a folder or a holder (the
    // seeded receipt type) or with one no longer registered included.
    Search(form.get(), 0, QString());
    QCOMPARE(GridRows(form.get()),
             (QStringList{QStringLiteral("000|RECIBO|||Ativo"),
                          QStringLiteral("001|GUIA URBANA|SINDICATO DOS METALURGICOS|CAIXA ECONOMICA|Ativo"),
                          QStringLiteral("002|MENSALIDADE|ASSOCIACAO SINDICAL|CAIXA ECONOMICA|Inativo"),
                          QStringLiteral("003|CLUBE|CLUBE|CAIXA ECONOMICA|Ativo"),
                          QStringLiteral("004|SEM PORTADOR|CLUBE||Ativo")}));
    Search(form.get(), 1, QStringLiteral("RECI"));
    QCOMPARE(GridRows(form.get()), QStringList{QStringLiteral("000|RECIBO|||Ativo")});
    // With the last argument true the text is found anywhere in the creditor's name. The rows then
    // come in the order of that name, so type 002 stands before 001.
    Search(form.get(), 2, QStringLiteral("SIND"), true);
    QCOMPARE(GridRows(form.get()),
             (QStringList{QStringLiteral("002|MENSALIDADE|ASSOCIACAO SINDICAL|CAIXA ECONOMICA|Inativo"),
                          QStringLiteral("001|GUIA URBANA|SINDICATO DOS METALURGICOS|CAIXA ECONOMICA|Ativo")}));
    const ReportDocument printed = Print(form.get());
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FTIP_COB||3|Imprimido registro")});
    const QList<QStringList> lines = Lines(printed);
    QVERIFY(lines.contains(QStringList{"Código", "Descrição", "Cedente", "Conta Crédito", "Situação"}));
    // The list prints the stored digit of the situation, 1, where the grid shows "Inativo".
    QVERIFY(lines.contains(QStringList{"002", "MENSALIDADE", "ASSOCIACAO SINDICAL", "CAIXA ECONOMICA", "1"}));
    // A creditor's name longer than its column is shortened to it, never
    // printed on into the account beside it.
    const auto guide = std::find_if(lines.begin(), lines.end(),
                                    [](const QStringList &l) { return l.value(0) == QStringLiteral("001"); });
    // Checked before the iterator is used, since a missing row would leave it at the end.
    QVERIFY(guide != lines.end());
    QCOMPARE(guide->size(), 5);
    QCOMPARE(guide->value(1), QStringLiteral("GUIA URBANA"));
    const QString creditor = guide->value(2);
    // The last character must be the ellipsis, and what remains without it must be the beginning
    // of the full name. The minimum length keeps a name cut down to a few letters from passing.
    QVERIFY2(creditor.endsWith(QChar(0x2026)) && creditor.size() > 10
                 && QStringLiteral("SINDICATO DOS METALURGICOS").startsWith(creditor.chopped(1)),
             qPrintable(creditor));
    QCOMPARE(guide->mid(3), (QStringList{"CAIXA ECONOMICA", "0"}));
}

void TestBillingTypeForm::pickerChecksTheKindOfBilling_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("message"); // empty: handed back
    const QString grcsu = QStringLiteral("Tipo de Cobrança informada invalida para essa Cobrança de GRCSU! Favor verificar.");
    const QString bancaria =
        QStringLiteral("Tipo de Cobrança informada invalida para essa Cobrança Bancária! Favor verificar.");
    // 001 Nenhum, 002 SITCS, 003 SICOB, 004 SIGCB / BB
    QTest::newRow("guides take SITCS") << "G" << "002" << "";
    QTest::newRow("guides refuse SICOB") << "G" << "003" << grcsu;
    QTest::newRow("guides refuse Nenhum") << "G" << "001" << grcsu;
    QTest::newRow("member slips refuse Nenhum") << "A" << "001" << bancaria;
    QTest::newRow("member slips take SICOB") << "A" << "003" << "";
    QTest::newRow("company slips refuse Nenhum") << "E" << "001" << bancaria;
    QTest::newRow("company slips take SIGCB") << "E" << "004" << "";
    QTest::newRow("postings take any type") << "" << "001" << "";
}

void TestBillingTypeForm::pickerChecksTheKindOfBilling()
{
    QFETCH(QString, kind);
    QFETCH(QString, chosen);
    QFETCH(QString, message);
    TestDatabase::Exec(QStringLiteral("Insert Into TIP_COB (ID_TIP_COB, DES, TIPO, ID_PMV, ID_POR) Values "
                                      "('001', 'RECIBO AVULSO', '0', '001', '00001'), "
                                      "('002', 'GUIA URBANA', '1', '001', '00001'), "
                                      "('003', 'CAIXA SICOB', '2', '001', '00001'), "
                                      "('004', 'BANCO DO BRASIL', '3', '001', '00001')"));
    // The picker gets the kind from this shared state and not as an argument, so it must be set
    // before the search opens.
    AppState().BillingKind = kind;
    ScriptedMessages msgs;
    bool stayedOpen = false;
    // Set up first, because OpenBillingTypeSearch returns only after the modal form has closed.
    WhenModalShown([&](QWidget *modal) {
        auto *form = qobject_cast<TFTIP_COB_P *>(modal);
        QVERIFY(form);
        Search(form, 0, QString());
        // Another row is on the edit page before the chosen one is double-clicked.
        QVERIFY(SelectKey(form, chosen == QLatin1String("002") ? QStringLiteral("003") : QStringLiteral("002")));
        // With another row loaded just before, a picker that judged or returned the row loaded
        // earlier would give the wrong result here.
        QVERIFY(SelectKey(form, chosen));
        form->G_LISTADblClick();
        stayedOpen = form->isVisible();
        // A refused choice leaves the picker open, and it has to be closed here or the search
        // would never return. The result is then an empty key.
        if (stayedOpen)
            form->close();
    });
    const QString result = OpenBillingTypeSearch(QString(), 0);
    QCOMPARE(result, message.isEmpty() ? chosen : QString());
    QCOMPARE(stayedOpen, !message.isEmpty());
    QCOMPARE(msgs.lastText(), message);
}

// The forms are widgets and need a full QApplication, so the variant without a user interface
// would not do.
QTEST_MAIN(TestBillingTypeForm)
#include "tst_billing_type_form.moc"
