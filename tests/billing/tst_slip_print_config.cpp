// The slip print configuration and the billing report configuration on a
// real database: the statements the screen composes, the range messages, the
// choices that follow one another, the preview of each kind, the spreadsheet
// of the lists read back, the access-log row, and the billing report's memo.
#include "app/data_module.h"
#include "app/form_registry.h"
#include "billing/billing_report_config.h"
#include "billing/slip_print_config.h"
#include "common/app_state.h"
#include "common/report/report_preview.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/folder_list.h"
#include "common/widgets/radio_group.h"
#include "support/gui_helpers.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every slip these tests insert is issued and due in April 2026, so the period leaves none out,
// whichever of the two dates is compared.
void SetPeriod(ReportConfigForm &form)
{
    form.EditDAT_I->setDate(QDate(2026, 4, 1));
    form.EditDAT_F->setDate(QDate(2026, 4, 30));
}

// The texts of page 1 as printed lines, top to bottom, each left to right.
QList<QStringList> PrintedLines(const ReportDocument &doc)
{
    // Texts are grouped by their top edge in tenths: 12.31 and 12.34 both round to 123 and share a
    // line, while 12.36 goes to 124. QMap keeps its keys sorted, which gives the order down and
    // across. Of two texts with the same left edge on one line, only the later would remain.
    QMap<int, QMap<double, QString>> byTop;
    for (const PageText &t : doc.textsOnPage(1))
        byTop[qRound(t.rect.top() * 10)].insert(t.rect.left(), t.text);
    QList<QStringList> lines;
    for (const auto &line : std::as_const(byTop))
        lines << line.values();
    return lines;
}

} // namespace

// The rows of initTestCase serve all the tests, and init clears only SEG_HIS and the captured
// previews. A test that adds slips must take them out itself, as
// receivedListCountsEachSettlementOnce does.
class tst_SlipPrintConfig : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void statementOnScreenChoices();
    void rangeMessages_data();
    void rangeMessages();
    void choicesFollowEachOther();
    void previewEachKindAndLogRow();
    void spreadsheetOfTheOpenList();
    void receivedListCountsEachSettlementOnce();
    void accountPickerCancelRestoresDefault();
    void billingReportMemo();

private:
    ReportPreview::Interceptor m_previous;
    QList<ReportDocument> m_previews;
};

void tst_SlipPrintConfig::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test server");
    QVERIFY(TestDatabase::CreateAndOpen());
    AppState().CurrentUserId = QStringLiteral("001");
    // A bare dialog takes the place of the account picker, since
    // accountPickerCancelRestoresDefault needs no more than a modal window to reject.
    RegisterForm(QStringLiteral("TFPLC_P"), [](QWidget *parent) { return new QDialog(parent); });
    using TestDatabase::Exec;
    Exec("Insert Into CID (ID_CID, NOM, EST) Values ('00001', 'CAMPINAS', 'SP')");
    Exec("Insert Into PMV (ID_PMV, NOM, CNPJ, ID_CID, EMAIL) Values ('101', 'SEDE', '12345678000195', '00001', "
         "'sede@sind.org')");
    // This is an Update, so it relies on the new database already having a PAR row '000'. The row
    // makes folder 101 the one listed when a form opens and gives the addressed label its union
    // lines.
    Exec("Update PAR Set ID_PMV = '101', SIN1 = 'SINDICATO', SIN2 = 'DE CAMPINAS' Where COD = '000'");
    Exec("Insert Into TIP_COB (ID_TIP_COB, DES, ID_PMV, ID_COB_MOE, BAN, AGE, CODCED, CODCED_DIG) Values "
         "('101', 'CAIXA', '101', '9', '1040', '0123', '00001234567', '8')");
    Exec("Insert Into PLC (ID_PLC, DES, CNT) Values ('00001', 'MENSALIDADE', '01010000000')");
    Exec("Insert Into ASS (ID_ASS, NOM, CNPJ, ID_CID, LOGR, NUM, BAI, CEP) Values "
         "('00001', 'MARIA', '12345678909', '00001', 'RUA A', '10', 'CENTRO', '13010000'), "
         "('00002', 'JOSE', '98765432100', '00001', 'RUA B', '20', 'BOSQUE', '13020000')");
    // Two open slips of 150,00 and 200,50 and a settled one, 000003, with balance 0. The open
    // total of 350,50 expected further down comes from the first two. All three belong to folder
    // 101.
    Exec("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, DOC, DAT_E, DAT_V, VLR, SLD, VLR_BX, "
         "ID_TIP_COB) Values "
         "('000001', 'A', '101', '00001', '00001', 'D1', '2026-04-01', '2026-04-10', 150, 150, 0, '101'), "
         "('000002', 'A', '101', '00002', '00001', 'D2', '2026-04-02', '2026-04-12', 200.50, 200.50, 0, '101'), "
         "('000003', 'A', '101', '00001', '00001', 'D3', '2026-04-03', '2026-04-15', 100, 0, 100, '101')");
}

void tst_SlipPrintConfig::init()
{
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    m_previews.clear();
    // Each document lands in m_previews, where the tests examine it. The lambda captures this, so
    // cleanup has to put the previous interceptor back; Qt calls cleanup after a failed test too.
    m_previous = ReportPreview::SetInterceptor([this](const ReportDocument &doc) { m_previews.append(doc); });
}

void tst_SlipPrintConfig::cleanup()
{
    ReportPreview::SetInterceptor(m_previous);
}

void tst_SlipPrintConfig::statementOnScreenChoices()
{
    ScriptedMessages messages;
    TFBOL_ASS_C form;
    form.show();
    SetPeriod(form);
    // The parameters row's folder is listed; with the box it is excluded.
    QCOMPARE(form.Folders->Codes(), QStringList{"101"});
    form.Folders->CB_ECX->setChecked(true);
    // Only the upper end is typed. The lower one keeps its default, so the statement still carries
    // both, from 00000 to 00100.
    SetMaskedText(form.EndEdit("ASS"), "00100");
    form.CB_BAI->setChecked(true);
    form.B_IMPRIMIRClick();
    const QString sql = form.LastStatement();
    QVERIFY(sql.contains("(COB_CB.ID_EMPASS >= '00000') and (COB_CB.ID_EMPASS <= '00100')"));
    QVERIFY(sql.contains("((COB_CB.ID_PMV = PMV.ID_PMV) and ((COB_CB.ID_PMV <> '101'))) Order By ASSBAI, ASSLOGR"));
    // The account range was not touched and adds no condition, unlike the member range.
    QVERIFY(!sql.contains("PLC.CNT >="));
    // The only folder excluded: no slip, said instead of an empty preview.
    QVERIFY(m_previews.isEmpty());
    QCOMPARE(messages.texts(), QStringList{"Não é Possivel Imprimir!"});
    // Nothing was printed, so the access log gets no row.
    QCOMPARE(TestDatabase::Scalar("Select count(*) From SEG_HIS"), QString("0"));
}

void tst_SlipPrintConfig::rangeMessages_data()
{
    // The code names the pair of fields for StartEdit and EndEdit. An empty one marks the period,
    // whose dates are fixed in the test itself.
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<QString>("message");
    QTest::newRow("members") << "ASS" << "00010" << "00002" << "Associado inicial maior que o final! Favor verificar.";
    QTest::newRow("accounts") << "PLC" << "02000000000" << "01000000000"
                              << "Plano de Contas inicial maior que o final! Favor verificar.";
    QTest::newRow("period") << "" << "" << "" << "Data inicial maior que a final! Favor verificar.";
}

void tst_SlipPrintConfig::rangeMessages()
{
    QFETCH(QString, range);
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(QString, message);
    ScriptedMessages messages;
    TFBOL_ASS_C form;
    form.show();
    if (range.isEmpty()) {
        form.EditDAT_I->setDate(QDate(2026, 5, 1));
        form.EditDAT_F->setDate(QDate(2026, 4, 1));
    } else {
        SetMaskedText(form.StartEdit(range), low);
        SetMaskedText(form.EndEdit(range), high);
    }
    form.B_IMPRIMIRClick();
    QCOMPARE(messages.lastText(), message);
    QCOMPARE(messages.shown().last().caption, QString("ATENÇÃO"));
    QCOMPARE(messages.shown().last().icon, MessageIcon::Error);
    // The ranges are checked before anything is composed, so a refused range leaves no statement,
    // no preview and no log row.
    QVERIFY(form.LastStatement().isEmpty());
    QVERIFY(m_previews.isEmpty());
    QCOMPARE(TestDatabase::Scalar("Select count(*) From SEG_HIS"), QString("0"));
}

void tst_SlipPrintConfig::choicesFollowEachOther()
{
    TFBOL_ASS_C form;
    form.show();
    QVERIFY(!form.CB_Excel->isEnabled());
    form.RG_ORD->SetItemIndex(2); // "Data de Baixa" only with "Cobrança Recebida"
    form.RG_ORDClick();
    QCOMPARE(form.RG_ORD->ItemIndex(), 0);
    // Type 2 unlocks both the spreadsheet box and order 2, and going back to type 0 must undo
    // both. The box has to be unticked as well as disabled, since a disabled box that stayed
    // ticked would still read as chosen.
    form.RG_TIP->SetItemIndex(2);
    form.RG_TIPClick();
    QVERIFY(form.CB_Excel->isEnabled());
    form.RG_ORD->SetItemIndex(2);
    form.RG_ORDClick();
    QCOMPARE(form.RG_ORD->ItemIndex(), 2);
    form.CB_Excel->setChecked(true);
    form.RG_TIP->SetItemIndex(0);
    form.RG_TIPClick();
    QVERIFY(!form.CB_Excel->isEnabled());
    QVERIFY(!form.CB_Excel->isChecked());
    QCOMPARE(form.RG_ORD->ItemIndex(), 0);
    // click() sends the clicked signal as a user's click does, which setChecked would not. The two
    // boxes exclude each other in both directions.
    form.CB_BAI->click();
    form.CB_LOGR->click();
    QVERIFY(!form.CB_BAI->isChecked());
    form.CB_BAI->click();
    QVERIFY(!form.CB_LOGR->isChecked());
}

void tst_SlipPrintConfig::previewEachKindAndLogRow()
{
    TFBOL_ASS_C form;
    form.show();
    SetPeriod(form);
    // Slip, carnet, label: the two open slips; the settled one is not printed.
    const QList<QPair<int, int>> pagesByKind = {{0, 2}, {1, 1}, {5, 2}, {6, 1}, {3, 1}};
    // Each pair is an index of RG_TIP and the pages expected for it. The captured list is emptied
    // on every pass, so a size of 1 means exactly one document for that print.
    for (const auto &[kind, pages] : pagesByKind) {
        form.RG_TIP->SetItemIndex(kind);
        form.RG_TIPClick();
        m_previews.clear();
        form.B_IMPRIMIRClick();
        QCOMPARE(m_previews.size(), 1);
        QCOMPARE(m_previews[0].pageCount(), pages);
    }
    // The addressed label prints the union's lines and the folder's e-mail.
    form.RG_TIP->SetItemIndex(5);
    // RG_TIPClick is not called for this change: the print has to read the chosen index by itself.
    // The loop ended on kind 3, so a print that kept the former kind would not give the label.
    m_previews.clear();
    form.B_IMPRIMIRClick();
    QVERIFY(!m_previews[0].find("SINDICATO").isEmpty());
    QVERIFY(!m_previews[0].find("sede@sind.org").isEmpty());
    // The open list: its subtitle and the totals of the totals statement.
    form.RG_TIP->SetItemIndex(3);
    m_previews.clear();
    form.B_IMPRIMIRClick();
    QVERIFY(!m_previews[0].find("Cobrança Em Aberto de 01/04/2026 até 30/04/2026").isEmpty());
    // 150,00 + 200,50. Slip 000003 is dated within the period too, but it is settled and stays
    // out.
    QVERIFY(!m_previews[0].find("350,50").isEmpty());
    // The row names FBOL_ASS_P, while Tela below keeps the name of the configuration screen,
    // FBOL_ASS_C.
    QCOMPARE(TestDatabase::Rows("Select ID_SEG_FRM, ID_REG, HIS, ID_SEG_FAC From SEG_HIS").last(),
             QString("FBOL_ASS_P|QJX|Imprimindo Relatorio de Cobrança de Associado|3"));
    QCOMPARE(AppState().Tela, QString("FBOL_ASS_C"));
}

void tst_SlipPrintConfig::spreadsheetOfTheOpenList()
{
    QTemporaryDir dir;
    // The folder and the file opener are settings that outlive the form. Both are put back before
    // the first check, because a failing one leaves the function and later tests would inherit a
    // temporary folder already deleted.
    ReportConfigForm::SetSpreadsheetFolder(dir.path());
    // The replacement only reports success, so no spreadsheet program is started.
    const FileOpener previous = SetFileOpener([](const QString &) { return true; });
    ScriptedMessages messages;
    TFBOL_ASS_C form;
    form.show();
    SetPeriod(form);
    form.RG_TIP->SetItemIndex(3);
    form.RG_TIPClick();
    form.RG_ORD->SetItemIndex(1);
    form.CB_Excel->setChecked(true);
    form.B_IMPRIMIRClick();
    SetFileOpener(previous);
    ReportConfigForm::SetSpreadsheetFolder(QString());
    QVERIFY(m_previews.isEmpty());
    const QStringList files = QDir(dir.path()).entryList({"*.xlsx"}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString path = dir.filePath(files[0]);
    const QMap<QString, Cell> cells = readCells(path);
    const Styles styles = readStyles(path);
    QCOMPARE(cells.value("A1").value, QString("Listagem de Boleto de Cobrança - Associados"));
    QCOMPARE(styles.fontOf(cells.value("A1").style).size, 20.0);
    QCOMPARE(cells.value("A2").value, QString("Cobrança Em Aberto de 01/04/2026 até 30/04/2026"));
    QCOMPARE(styles.fontOf(cells.value("A2").style).size, 16.0);
    QCOMPARE(cells.value("A3").value, QString("Código"));
    QCOMPARE(cells.value("I3").value, QString("Saldo"));
    // Data from row 4, by due date: the code a text with its zeros, amounts numbers.
    QCOMPARE(cells.value("A4").value, QString("000001"));
    // In an xlsx sheet a cell without a type is a number, so an empty type is ruled out along with
    // "n". As a number, 000001 would lose its zeros.
    QVERIFY(cells.value("A4").type != "n" && !cells.value("A4").type.isEmpty());
    QCOMPARE(cells.value("C4").value, QString("MARIA / 12345678909"));
    QCOMPARE(cells.value("E4").value, SheetDateValue("10/04/2026")); // a date cell
    QCOMPARE(cells.value("F4").value, QString());
    QCOMPARE(cells.value("G5").value, QString("200.5"));
    QCOMPARE(cells.value("A5").value, QString("000002"));
    // Row 6 has the captions of the sums in G and I. An empty A6 shows that the data ended at row
    // 5, with the settled slip left out.
    QVERIFY(!cells.contains("A6") || cells.value("A6").value.isEmpty());
    QCOMPARE(cells.value("G6").value, QString("Valor Total"));
    QCOMPARE(cells.value("I6").value, QString("Saldo Total"));
    QCOMPARE(cells.value("G7").value, QString("350.5"));
    QCOMPARE(cells.value("I7").value, QString("350.5"));
}

// Slip 000004 (300,00) settled twice, 000003 (100,00) once: a line per
// settlement with that settlement's amount, each slip's value and balance
// counted once in the totals, the settlements summed.
void tst_SlipPrintConfig::receivedListCountsEachSettlementOnce()
{
    using TestDatabase::Exec;
    // The value of 300 less the settlements of 100 and 150 leaves the balance of 50.
    Exec("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, DOC, DAT_E, DAT_V, VLR, SLD, VLR_BX, "
         "ID_TIP_COB) Values ('000004', 'A', '101', '00002', '00001', 'D4', '2026-04-01', '2026-04-25', 300, 50, "
         "250, '101')");
    // The dates put the settlement of 000003 between the two of 000004, so the repeated slip is
    // not on adjacent lines. Totals that merely skipped a repeat of the line above would give 300
    // + 100 + 300 = 700 and not 400.
    Exec("Insert Into COB_CB_BX (ID_COB_CB_BX, ID_COB_CB, ID_POR, DAT_B, VLR_B, VLR_S) Values "
         "('000001', '000004', '00001', '2026-04-05', 100, 100), ('000002', '000003', '00001', '2026-04-16', 100, 100), "
         "('000003', '000004', '00001', '2026-04-20', 150, 150)");
    QTemporaryDir dir;
    ReportConfigForm::SetSpreadsheetFolder(dir.path());
    const FileOpener previous = SetFileOpener([](const QString &) { return true; });
    ScriptedMessages messages;
    TFBOL_ASS_C form;
    form.show();
    SetPeriod(form);
    form.RG_TIP->SetItemIndex(int(SlipPrintKind::Received));
    form.RG_TIPClick();
    form.RG_ORD->SetItemIndex(int(SlipPrintOrder::Settlement));
    form.RG_ORDClick();
    // The same choices are printed twice, first to the preview and then, with the box ticked, to
    // the sheet, so both outputs can be held against the same settlements.
    form.B_IMPRIMIRClick();
    form.CB_Excel->setChecked(true);
    form.B_IMPRIMIRClick();
    SetFileOpener(previous);
    ReportConfigForm::SetSpreadsheetFolder(QString());
    // The added rows go before the checks, since a failing one would leave them to the next tests.
    // The checks need only the captured document and the saved file.
    Exec("Delete From COB_CB_BX");
    Exec("Delete From COB_CB Where ID_COB_CB = '000004'");

    QCOMPARE(m_previews.size(), 1);
    QList<QStringList> rows;
    QStringList totals;
    const QList<QStringList> lines = PrintedLines(m_previews[0]);
    // A list line is known by a code starting with 00000, and mid(4) skips its first four texts.
    // The sums follow the line with "Valor Total"; if the record count is found there, they are
    // taken one line further down, when there is one. Only the first match is kept.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].first().startsWith("00000"))
            rows << lines[i].mid(4); // due, settled on, value, settlement, balance
        // The sums stand under their captions, below the count.
        if (totals.isEmpty() && i > 0 && lines[i - 1].contains("Valor Total"))
            totals = lines[i].contains("Quantidade de Registros Listados:") && i + 1 < lines.size() ? lines[i + 1]
                                                                                                    : lines[i];
    }
    QCOMPARE(rows, (QList<QStringList>{{"25/04/2026", "05/04/2026", "300,00", "100,00", "50,00"},
                                       {"15/04/2026", "16/04/2026", "100,00", "100,00", "0,00"},
                                       {"25/04/2026", "20/04/2026", "300,00", "150,00", "50,00"}}));
    // 300 + 100 = 400 in value, 100 + 100 + 150 = 350 settled and 50 + 0 = 50 in balance.
    QCOMPARE(totals, (QStringList{"400,00", "350,00", "50,00"}));

    const QStringList files = QDir(dir.path()).entryList({"*.xlsx"}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QMap<QString, Cell> cells = readCells(dir.filePath(files[0]));
    QStringList settlements;
    for (int row = 4; row <= 6; ++row)
        settlements << cells.value("A" + QString::number(row)).value + ":" + cells.value("H" + QString::number(row)).value;
    QCOMPARE(settlements, (QStringList{"000004:100", "000003:100", "000004:150"}));
    // Three data rows, 4 to 6, put the captions in row 7 and the sums in row 8, one lower than in
    // the open list.
    QCOMPARE(cells.value("H7").value, QString("Total Baixa"));
    QCOMPARE(cells.value("G8").value, QString("400"));
    QCOMPARE(cells.value("H8").value, QString("350"));
    QCOMPARE(cells.value("I8").value, QString("50"));
}

void tst_SlipPrintConfig::accountPickerCancelRestoresDefault()
{
    TFBOL_ASS_C form;
    form.show();
    QLineEdit *end = form.EndEdit("PLC");
    SetMaskedText(end, QString());
    // This must be arranged before RangeExit, which does not return while the picker is open.
    // Rejecting the dialog with an empty PickerResult is a cancelled choice.
    WhenModalShown([](QWidget *modal) {
        AppState().PickerResult.clear();
        static_cast<QDialog *>(modal)->reject();
    });
    form.RangeExit(end);
    // A cancelled choice does not leave the field blank: the upper end goes back to the highest
    // code.
    QCOMPARE(MaskedText(end), QString("99999999999"));
    // A short code is completed with zeros on the right: 0101 and seven zeros make the eleven
    // digits of the account inserted by initTestCase.
    SetMaskedText(form.StartEdit("PLC"), "0101");
    form.RangeExit(form.StartEdit("PLC"));
    QCOMPARE(MaskedText(form.StartEdit("PLC")), QString("01010000000"));
}

void tst_SlipPrintConfig::billingReportMemo()
{
    TFBOL_C form;
    form.show();
    SetPeriod(form);
    QCOMPARE(form.Folders->Codes(), QStringList{"101"});
    QVERIFY(form.Accounts->Codes().isEmpty());
    QVERIFY(!form.CB_Excel->isEnabled());
    form.RG_ORD->SetItemIndex(2); // "Nome" only with "Todos"
    form.RG_ORDClick();
    QCOMPARE(form.RG_ORD->ItemIndex(), 0);
    // Only the index is set, without RG_TIPClick, so RG_ORDClick has to look at the type itself
    // when it accepts order 2.
    form.RG_TIP->SetItemIndex(2);
    form.RG_ORD->SetItemIndex(2);
    form.RG_ORDClick();
    QCOMPARE(form.RG_ORD->ItemIndex(), 2);
    form.B_IMPRIMIRClick();
    const QStringList lines = form.Memo1->toPlainText().split('\n');
    // The second line closes its part with Union, and the order stands once, at the end of the
    // fourth, because it sorts the united result as a whole.
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[1].endsWith(" and (COB_CB.SLD > '0') Union "));
    QVERIFY(lines[3].endsWith("Order By NOM"));
    // Shown, not run: no preview, no log row.
    QVERIFY(m_previews.isEmpty());
    QCOMPARE(TestDatabase::Scalar("Select count(*) From SEG_HIS"), QString("0"));

    ScriptedMessages messages;
    // 00009 is above 00001, so the city range is refused with a message of the same form as those
    // of the slip screen.
    SetMaskedText(form.StartEdit("CID"), "00009");
    SetMaskedText(form.EndEdit("CID"), "00001");
    form.B_IMPRIMIRClick();
    QCOMPARE(messages.lastText(), QString("Cidade inicial maior que o final! Favor verificar."));
}

QTEST_MAIN(tst_SlipPrintConfig)
#include "tst_slip_print_config.moc"
