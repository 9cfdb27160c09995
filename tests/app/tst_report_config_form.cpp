// The report-configuration form: ranges that pad and pick when left, the
// order that turns the main range into names, the checks that stop a run,
// name ranges that take in what their bounds say, the decorated preview and
// the access-log row of every run.
#include "app/data_module.h"
#include "app/form_registry.h"
#include "app/record_lookup.h"
#include "app/report_config_form.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/report/list_report.h"
#include "common/report/report_preview.h"
#include "common/report/row_source.h"
#include "common/widgets/edit_mask.h"
#include "support/gui_helpers.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A configuration over the companies with a code-or-name main range, a
// three-digit range and a period; its statement lists the companies' codes.
class ProbeConfig : public ReportConfigForm {
public:
    ProbeConfig() : ReportConfigForm(describe()) {}

    // Static because the constructor calls it to feed the base class, before any member of
    // ProbeConfig exists.
    static ReportConfigDescription describe()
    {
        ReportConfigDescription d;
        // This name is what Tela holds while the form is in front and the key that
        // IsOpenInNameOrder looks for; reportFormName takes its place in Tela during the preview.
        d.formName = QStringLiteral("FTST_C");
        d.reportFormName = QStringLiteral("FTST_I");
        d.caption = QStringLiteral("Configuração de Relatórios de Testes");
        d.reportCaption = QStringLiteral("Relatório de Testes");
        d.logForm = QStringLiteral("FEMP_P");
        d.logText = QStringLiteral("Imprimindo Relatorio de Testes");
        d.listTitle = QStringLiteral("Listagem de Testes");
        d.kinds = {QStringLiteral("Sintético")};
        d.orders = {QStringLiteral("Código"), QStringLiteral("Nome")};
        // EMP is the main range and switches to names in name order. A range's key forms the edit
        // names, such as EditEMP_I and EditEMP_F, its label opens the error messages, and its
        // digit count sets the padding and the default bounds: 5 gives 00000 to 99999, 3 gives 000
        // to 999.
        d.ranges = {
            {QStringLiteral("EMP"), QStringLiteral("Seleção de Empresas"), QStringLiteral("Empresa"), 5,
             QStringLiteral("TFTST_P"), QStringLiteral("EMP.ID_EMP")},
            {QStringLiteral("REG"), QStringLiteral("Seleção de Regionais"), QStringLiteral("Regional"), 3,
             QStringLiteral("TFTST_P"), QStringLiteral("EMP.ID_REG")},
        };
        NameRangeSpec names;
        names.column = QStringLiteral("EMP.NOM");
        names.table = QStringLiteral("EMP");
        names.nameColumn = QStringLiteral("NOM");
        // Text a picker returns for a company: row 00003 gives "ACME - ACME LTDA", which the form
        // has to trace back to the name ACME.
        names.pickedText = QStringLiteral("Concat(NOM, ' - ', FAN)");
        d.nameRange = names;
        d.period = true;
        return d;
    }

    // Copied inside PreviewReport, since Tela is back at the configuration form's name by the time
    // B_IMPRIMIRClick returns.
    QString telaDuringPreview;
    ReportDocument previewed;

protected:
    QStringList StatementLines() const override
    {
        // Starting with 1=1 lets each range be appended with " and " without asking whether it is
        // the first. A range left at its default bounds gives an empty condition and adds nothing.
        QString where = QStringLiteral("Where 1=1");
        for (const QString &range : {QStringLiteral("EMP"), QStringLiteral("REG")}) {
            const QString c = RangeCondition(range);
            if (!c.isEmpty())
                where += QStringLiteral(" and ") + c;
        }
        // The form joins these lines with line breaks to make LastStatement, and the order chosen
        // in RG_ORD decides the sort column.
        return {QStringLiteral("Select EMP.ID_EMP From EMP"), where,
                NameOrder() ? QStringLiteral("Order By EMP.NOM") : QStringLiteral("Order By EMP.ID_EMP")};
    }

    void PreviewReport() override
    {
        telaDuringPreview = AppState().Tela;
        ListReport report;
        const ReportDecoration d = Decoration(QStringLiteral("Listagem de Testes - Sintético"));
        report.Caption = d.caption;
        report.TITULO = d.title;
        report.SUBTITULO = d.subtitle;
        report.RODAPE = d.rodape;
        report.EditLOGO = d.logo;
        report.EditLOGOStretch = d.stretch;
        report.Columns = {{QStringLiteral("ID_EMP"), QStringLiteral("Código"), 20}};
        QSqlQuery &q = FDados->QAUX.Query();
        // The query has been run before the preview, so its cursor is put back before the first
        // row; otherwise rows already stepped over would be lost from the list.
        q.seek(QSql::BeforeFirstRow);
        QueryRowSource rows(q);
        report.Preview(rows, this);
    }
};

// Answers the next picker: a code, or a cancel (empty).
void AnswerPicker(const QString &answer, QString *tagSeen = nullptr)
{
    // Has to be set up before the step that opens the picker, because that step blocks until the
    // dialog closes. The tag is written through the pointer at that moment, so the caller's string
    // must still be alive.
    WhenModalShown([answer, tagSeen](QWidget *modal) {
        if (tagSeen)
            *tagSeen = modal->property("Tag").toString();
        // Leaves Tela on the picker, so that a test finding FTST_C afterwards knows the form put
        // its own name back.
        AppState().Tela = QStringLiteral("FTST_P");
        AppState().PickerResult = answer;
        // The answer travels in PickerResult, so the dialog is rejected even when a code was
        // picked.
        static_cast<QDialog *>(modal)->reject();
    });
}

QStringList Codes(const QString &statement)
{
    return TestDatabase::Rows(statement);
}

} // namespace

// Qt Test runs initTestCase once and the init and cleanup pair around each data row. The EMP rows
// stay the same for the whole class, while the log table, the preview interceptor and Tela are set
// anew each time.
class TestReportConfigForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void leavingARange_data();
    void leavingARange();
    void tabbingOutOfAnEmptyEditOpensThePicker_data();
    void tabbingOutOfAnEmptyEditOpensThePicker();
    void nameOrderSwitchesTheMainRange();
    void checksStopTheRun_data();
    void checksStopTheRun();
    void nameRanges_data();
    void nameRanges();
    void defaultBoundsGiveNoCondition();
    void previewIsDecoratedAndTheRunLogged();
    void openingSetsTheCurrentMonth();
    void keyboard();
    void openInNameOrder();

private:
    ReportPreview::Interceptor m_previous;
};

void TestReportConfigForm::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    AppState().CurrentUserId = QStringLiteral("001");
    RegisterForm(QStringLiteral("TFTST_P"), [](QWidget *parent) { return new QDialog(parent); });
    TestDatabase::Exec(QStringLiteral("Delete From EMP"));
    // The names are chosen for the range tests: two begin with ACME and one of these holds a dash,
    // three begin with digits, and 50% OFF stands beside 500 MILHAS to show whether a percent sign
    // acts as a wildcard.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into EMP (ID_EMP, NOM, FAN, ID_REG) Values "
        "('00001', 'MARIA', 'MA', '001'), ('00002', 'MARCOS', 'MC', '002'), ('00003', 'ACME', 'ACME LTDA', '003'), "
        "('00004', 'ACME - SUL', 'X', '004'), ('00005', '1 TECH', '', '005'), ('00006', 'ZULU', 'Z', '006'), "
        "('00007', '50% OFF', '', '007'), ('00008', '500 MILHAS', '', '008'), ('00009', 'BETA', '', '009')"));
    TestDatabase::Exec(QStringLiteral("Update PAR Set RODAPE = 'Rua do Sindicato, 100', STRETCH = 'Não'"));
}

void TestReportConfigForm::init()
{
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    m_previous = ReportPreview::SetInterceptor([](const ReportDocument &) {});
    // Starts from a foreign name, so a later FTST_C must have been set by the form.
    AppState().Tela = QStringLiteral("FPRI");
}

void TestReportConfigForm::cleanup()
{
    ReportPreview::SetInterceptor(m_previous);
}

void TestReportConfigForm::leavingARange_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("picks");
    QTest::addColumn<QString>("pickerAnswer");
    QTest::addColumn<QString>("result");

    // In code order a cancelled picker fills the start with zeros and the end with nines, which
    // are the widest bounds.
    QTest::newRow("start cancelled") << "EditEMP_I" << 0 << "" << true << "" << "00000";
    QTest::newRow("end cancelled") << "EditEMP_F" << 0 << "" << true << "" << "99999";
    QTest::newRow("three-digit start cancelled") << "EditREG_I" << 0 << "" << true << "" << "000";
    QTest::newRow("three-digit end cancelled") << "EditREG_F" << 0 << "" << true << "" << "999";
    QTest::newRow("picked code") << "EditEMP_I" << 0 << "" << true << "00042" << "00042";
    QTest::newRow("typed code padded") << "EditEMP_F" << 0 << "7" << false << "" << "00007";
    QTest::newRow("three digits padded") << "EditREG_I" << 0 << "7" << false << "" << "007";
    // Name order changes only the main range; this one still pads 12 to 012.
    QTest::newRow("other range pads under names") << "EditREG_F" << 1 << "12" << false << "" << "012";
    QTest::newRow("name order: cancelled stays empty") << "EditEMP_I" << 1 << "" << true << "" << "";
    QTest::newRow("name order: typed as typed") << "EditEMP_F" << 1 << "7" << false << "" << "7";
    QTest::newRow("name order: picked name") << "EditEMP_I" << 1 << "" << true << "ACME - ACME LTDA"
                                             << "ACME - ACME LTDA";
}

void TestReportConfigForm::leavingARange()
{
    QFETCH(QString, edit);
    QFETCH(int, order);
    QFETCH(QString, typed);
    QFETCH(bool, picks);
    QFETCH(QString, pickerAnswer);
    QFETCH(QString, result);

    ProbeConfig form;
    form.show();
    // The order is set before the text, because switching it refills the main range with its
    // default bounds.
    form.RG_ORD->SetItemIndex(order);
    auto *e = Child<QLineEdit>(&form, edit);
    QVERIFY(e);
    SetMaskedText(e, typed);
    QString tag;
    if (picks)
        AnswerPicker(pickerAnswer, &tag);
    form.RangeExit(e);
    QCOMPARE(MaskedText(e), result);
    if (picks) {
        QCOMPARE(tag, QStringLiteral("2"));
        QCOMPARE(AppState().Tela, QStringLiteral("FTST_C"));
    }
}

void TestReportConfigForm::tabbingOutOfAnEmptyEditOpensThePicker_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("result");
    QTest::newRow("code order") << 0 << "00000";
    QTest::newRow("name order") << 1 << "";
}

void TestReportConfigForm::tabbingOutOfAnEmptyEditOpensThePicker()
{
    QFETCH(int, order);
    QFETCH(QString, result);
    ProbeConfig form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.RG_ORD->SetItemIndex(order);
    QLineEdit *start = form.StartEdit(QStringLiteral("EMP"));
    start->setFocus();
    // The edit opens with a default bound, and only an empty edit asks for the picker.
    start->clear();
    int pickers = 0;
    // Takes the place of the plain picker from initTestCase and counts how often the form asks for
    // one.
    RegisterForm(QStringLiteral("TFTST_P"), [&pickers](QWidget *parent) {
        ++pickers;
        auto *d = new QDialog(parent);
        // The zero timer fires once the dialog's own event loop is running, which ends the modal
        // call without help from the test.
        QTimer::singleShot(0, d, &QDialog::reject);
        return d;
    });
    QTest::keyClick(start, Qt::Key_Tab);
    QTRY_COMPARE(pickers, 1);
    // Closing the dialog moves the focus again; the wait gives a wrong second picker time to
    // appear before the count is checked once more.
    QTest::qWait(50);
    QCOMPARE(pickers, 1);
    QCOMPARE(MaskedText(start), result);
    RegisterForm(QStringLiteral("TFTST_P"), [](QWidget *parent) { return new QDialog(parent); });
}

void TestReportConfigForm::nameOrderSwitchesTheMainRange()
{
    ProbeConfig form;
    QLineEdit *start = form.StartEdit(QStringLiteral("EMP"));
    QLineEdit *end = form.EndEdit(QStringLiteral("EMP"));
    form.RG_ORD->SetItemIndex(1);
    QVERIFY(start->inputMask().isEmpty());
    QCOMPARE(start->maxLength(), 60);
    QCOMPARE(start->text(), QStringLiteral("A"));
    QCOMPARE(end->text(), QStringLiteral("Z"));
    QCOMPARE(MaskedText(form.StartEdit(QStringLiteral("REG"))), QStringLiteral("000"));

    form.RG_ORD->SetItemIndex(0);
    // Going back restores the mask and the default codes; A and Z are not carried over.
    QCOMPARE(EditMaskOf(start), QStringLiteral("99999;0;_"));
    QCOMPARE(MaskedText(start), QStringLiteral("00000"));
    QCOMPARE(MaskedText(end), QStringLiteral("99999"));
}

void TestReportConfigForm::checksStopTheRun_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("message");

    const QDate d1(2024, 5, 1), d10(2024, 5, 10);
    QTest::newRow("codes") << 0 << "EMP" << "00010" << "00002" << d1 << d1
                           << "Empresa inicial maior que a final! Favor verificar.";
    QTest::newRow("second range") << 0 << "REG" << "009" << "001" << d1 << d1
                                  << "Regional inicial maior que a final! Favor verificar.";
    QTest::newRow("names") << 1 << "EMP" << "Z" << "A" << d1 << d1
                           << "Empresa inicial maior que a final! Favor verificar.";
    QTest::newRow("period") << 0 << "EMP" << "00000" << "99999" << d10 << d1
                            << "Data inicial maior que a final! Favor verificar.";
    // By code point Á (U+00C1) sorts after B (U+0042), so a plain comparison would stop this run;
    // the check has to place ÁGUA before BETA. An empty message means the run goes through.
    QTest::newRow("accented name before the end") << 1 << "EMP" << "ÁGUA" << "BETA" << d1 << d1 << "";
    QTest::newRow("equal dates") << 0 << "EMP" << "00001" << "00001" << d1 << d1 << "";
}

void TestReportConfigForm::checksStopTheRun()
{
    QFETCH(int, order);
    QFETCH(QString, range);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, message);

    ScriptedMessages msgs;
    ProbeConfig form;
    form.show();
    form.RG_ORD->SetItemIndex(order);
    SetMaskedText(form.StartEdit(range), start);
    SetMaskedText(form.EndEdit(range), end);
    // Set after show, since opening the form fills the period with the current month.
    form.EditDAT_I->setDate(from);
    form.EditDAT_F->setDate(to);
    form.B_IMPRIMIRClick();

    if (message.isEmpty()) {
        QVERIFY(msgs.shown().isEmpty());
        QVERIFY(!form.LastStatement().isEmpty());
        return;
    }
    QCOMPARE(msgs.shown().size(), 1);
    QCOMPARE(msgs.shown().first().text, message);
    QCOMPARE(msgs.shown().first().caption, QStringLiteral("ATENÇÃO"));
    QCOMPARE(msgs.shown().first().icon, MessageIcon::Error);
    // A stopped run leaves neither a statement nor a log row.
    QVERIFY(form.LastStatement().isEmpty());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_HIS")), QStringLiteral("0"));
}

void TestReportConfigForm::nameRanges_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("codes");

    // The default bounds A and Z stand for no limit, which is why names that begin with digits are
    // listed too.
    QTest::newRow("defaults list every name, digits too")
        << "A" << "Z"
        << QStringList{"00005", "00007", "00008", "00003", "00004", "00009", "00002", "00001", "00006"};
    // MARCOS and MARIA both sort after the bare M, so comparing with <= 'M' would drop them; the
    // end bound has to cover each name that starts with it.
    QTest::newRow("end bound takes in the names it begins")
        << "M" << "M" << QStringList{"00002", "00001"};
    QTest::newRow("a to m") << "A" << "M" << QStringList{"00003", "00004", "00009", "00002", "00001"};
    // The picked text comes down to the name ACME, and as an end bound that also takes in ACME -
    // SUL.
    QTest::newRow("company picked as both bounds")
        << "ACME - ACME LTDA" << "ACME - ACME LTDA" << QStringList{"00003", "00004"};
    // Here the name itself is ACME - SUL and only X is FAN. Cutting at the first dash would leave
    // ACME and list 00003 as well.
    QTest::newRow("picked name holding a dash")
        << "ACME - SUL - X" << "ACME - SUL - X" << QStringList{"00004"};
    QTest::newRow("typed name holding a dash") << "ACME - S" << "ACME - S" << QStringList{"00004"};
    // As a LIKE wildcard, 50% would also match 500 MILHAS.
    QTest::newRow("percent matches itself") << "50%" << "50%" << QStringList{"00007"};
    QTest::newRow("typed digits") << "0" << "9" << QStringList{"00005", "00007", "00008"};
}

void TestReportConfigForm::nameRanges()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QStringList, codes);

    ProbeConfig form;
    form.show();
    form.RG_ORD->SetItemIndex(1);
    form.StartEdit(QStringLiteral("EMP"))->setText(start);
    form.EndEdit(QStringLiteral("EMP"))->setText(end);
    form.B_IMPRIMIRClick();
    // Runs the form's own statement again and compares in sequence, so the name order is checked
    // along with the selection.
    QCOMPARE(Codes(form.LastStatement()), codes);
    // The bounds appear as the user gave them.
    QCOMPARE(form.Subtitle(), QStringLiteral("De \"%1\" até \"%2\"").arg(start, end));
    QCOMPARE(form.SheetTitle(), QStringLiteral("Listagem de Testes  -  De %1 até %2").arg(start, end));
}

void TestReportConfigForm::defaultBoundsGiveNoCondition()
{
    ProbeConfig form;
    form.show();
    form.B_IMPRIMIRClick();
    QCOMPARE(form.LastStatement(),
             QStringLiteral("Select EMP.ID_EMP From EMP\nWhere 1=1\nOrder By EMP.ID_EMP"));
    SetMaskedText(form.StartEdit(QStringLiteral("EMP")), QStringLiteral("00002"));
    SetMaskedText(form.EndEdit(QStringLiteral("EMP")), QStringLiteral("00003"));
    form.B_IMPRIMIRClick();
    QCOMPARE(form.LastStatement(),
             QStringLiteral("Select EMP.ID_EMP From EMP\n"
                            "Where 1=1 and (EMP.ID_EMP >= '00002') and (EMP.ID_EMP <= '00003')\n"
                            "Order By EMP.ID_EMP"));
    QCOMPARE(Codes(form.LastStatement()), (QStringList{"00002", "00003"}));
}

void TestReportConfigForm::previewIsDecoratedAndTheRunLogged()
{
    QTemporaryDir dir;
    const QString logo = dir.filePath(QStringLiteral("logo.jpg"));
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(logo, "JPG"));
    // The image is stored before the parameters are opened and the form runs, so the logo is there
    // when the decoration is made.
    SaveRecordImage(QStringLiteral("PAR"), QStringLiteral("000"), logo);
    FDados->OpenParameters();

    ReportDocument doc;
    ReportPreview::SetInterceptor([&doc](const ReportDocument &d) { doc = d; });
    ProbeConfig form;
    form.show();
    SetMaskedText(form.StartEdit(QStringLiteral("EMP")), QStringLiteral("00001"));
    SetMaskedText(form.EndEdit(QStringLiteral("EMP")), QStringLiteral("00002"));
    form.B_IMPRIMIRClick();

    QCOMPARE(form.telaDuringPreview, QStringLiteral("FTST_I"));
    QCOMPARE(AppState().Tela, QStringLiteral("FTST_C"));
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Testes"));
    QCOMPARE(doc.find(QStringLiteral("Listagem de Testes - Sintético")).size(), 1);
    QCOMPARE(doc.find(QStringLiteral("De \"00001\" até \"00002\"")).size(), 1);
    QCOMPARE(doc.find(QStringLiteral("Rua do Sindicato, 100")).size(), 1);
    bool logoShown = false;
    for (const ReportItem &item : doc.page(0).items)
        if (const auto *image = std::get_if<ImageItem>(&item))
            logoShown = !image->image.isNull() && !image->stretch;
    QVERIFY(logoShown);
    // User 001 comes from AppState and FEMP_P from logForm. ID_REG shows QJX although describe
    // sets no logRecord, so that is the default.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_USR, ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS From SEG_HIS")),
             QStringList{"001|FEMP_P|QJX|3|Imprimindo Relatorio de Testes"});
    SaveRecordImage(QStringLiteral("PAR"), QStringLiteral("000"), kDeleteImage);
}

void TestReportConfigForm::openingSetsTheCurrentMonth()
{
    // Fixed before the form is built. February 2024 has 29 days, so the last day must be worked
    // out from the calendar rather than assumed.
    Clock::Fix(QDateTime(QDate(2024, 2, 10), QTime(9, 0)));
    ProbeConfig form;
    form.show();
    QCOMPARE(form.EditDAT_I->date(), QDate(2024, 2, 1));
    QCOMPARE(form.EditDAT_F->date(), QDate(2024, 2, 29));
    QCOMPARE(AppState().Tela, QStringLiteral("FTST_C"));
    Clock::Fix(QDateTime());
}

void TestReportConfigForm::keyboard()
{
    ProbeConfig form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QLineEdit *start = form.StartEdit(QStringLiteral("EMP"));
    start->setFocus();
    QTRY_VERIFY(start->hasFocus());

    // Return moves on without a picker because the start edit still holds its default code.
    QTest::keyClick(start, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form.EndEdit(QStringLiteral("EMP")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier);
    QVERIFY(!form.LastStatement().isEmpty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!form.isVisible());
}

void TestReportConfigForm::openInNameOrder()
{
    ProbeConfig form;
    QVERIFY(!ReportConfigForm::IsOpenInNameOrder(QStringLiteral("FTST_C")));
    form.show();
    // Being open is not enough; the name order must be chosen as well, and hiding the form ends it
    // even though the object still exists.
    QVERIFY(!ReportConfigForm::IsOpenInNameOrder(QStringLiteral("FTST_C")));
    form.RG_ORD->SetItemIndex(1);
    QVERIFY(ReportConfigForm::IsOpenInNameOrder(QStringLiteral("FTST_C")));
    QVERIFY(!ReportConfigForm::IsOpenInNameOrder(QStringLiteral("FEMP_C")));
    form.hide();
    QVERIFY(!ReportConfigForm::IsOpenInNameOrder(QStringLiteral("FTST_C")));
}

QTEST_MAIN(TestReportConfigForm)
#include "tst_report_config_form.moc"
