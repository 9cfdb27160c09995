// The access-log report: which log rows its choices print, and its user
// range edits that open the users picker.
#include "app/access_log_report_form.h"
#include "app/data_module.h"
#include "app/form_registry.h"
#include "app/maintenance_form.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/report/report_preview.h"
#include "support/gui_helpers.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>
#include <memory>

// Each test opens the form on the same five log rows, and the preview interceptor collects the
// documents, so a test can look at what would be printed. The choice of rows is checked through
// the form's own statement, the page and its log row through the print button.
class TestAccessLogReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formsListedByDescription();
    void rows_data();
    void rows();
    void reportPageAndItsLogRow();
    void reversedRangeRefused();
    void leavingAUserEditOpensThePicker();

private:
    std::unique_ptr<TFRCA> openForm();
    // The log rows the report shows, as "user|form|operation|record".
    QStringList printed(TFRCA &form);
    // Filled by the interceptor and emptied in `init`, so its size is the number of previews in
    // the current test.
    QList<ReportDocument> m_documents;
};

void TestAccessLogReport::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    RegisterAllForms();
    Clock::Fix(QDateTime(QDate(2011, 5, 6), QTime(14, 0, 0)));
    // Only 001 and 002 become users. The log rows of QJX and 00000 have no user to join, and the
    // report must still print them, with the bare code in place of a name.
    TestDatabase::Exec(QStringLiteral("Insert Into USR_GRU Values ('01', 'ADMINISTRADORES')"));
    TestDatabase::Exec(QStringLiteral("Insert Into USR Values ('001', 'ANA', 'ANA', '2010-01-01', '', 'A', '01'), "
                                      "('002', 'BIA', 'BIA', '2010-01-01', '', 'A', '01')"));
}

void TestAccessLogReport::init()
{
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    // The rows lie one hour apart, so the order by date and time has a single right answer. They
    // cover a form name with the suffix _P, an empty record, users without a row in USR and an
    // operation, 9, that is expected to print as its bare code.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into SEG_HIS Values "
        "('QJX', 'FUSR_P', '001', '0', 'FUSR - Inserindo Dados', '2011-05-01', '08:00:00'), "
        "('001', 'FUSR', '', '4', 'Acessando formulário FUSR', '2011-05-01', '09:00:00'), "
        "('002', 'FUSR_GRU_P', '01', '0', 'FUSR_GRU - Incluir Dados', '2011-05-01', '10:00:00'), "
        "('00000', 'FEntrada', '0', '0', 'Tentativa de acesso', '2011-05-01', '11:00:00'), "
        "('002', 'FCID', '00001', '9', 'Operação desconhecida', '2011-05-01', '12:00:00')"));
    m_documents.clear();
    ReportPreview::SetInterceptor([this](const ReportDocument &doc) { m_documents << doc; });
}

void TestAccessLogReport::cleanup()
{
    // The interceptor holds references to the test object and, in one test, to local variables, so
    // it must not outlive the test.
    ReportPreview::SetInterceptor({});
}

std::unique_ptr<TFRCA> TestAccessLogReport::openForm()
{
    AppState().CurrentUserId = QStringLiteral("001");
    auto form = std::make_unique<TFRCA>();
    // Kept modeless so that `show` returns to the test and the picker is the only modal window to
    // wait for.
    form->setWindowModality(Qt::NonModal);
    form->show();
    return form;
}

QStringList TestAccessLogReport::printed(TFRCA &form)
{
    // The rows of the statement the report prints, in its order.
    const QString formId = TestDatabase::Scalar(QStringLiteral("Select ID_SEG_FRM From SEG_FRM Where DES = '%1'")
                                                    .arg(form.CB_FORMS->currentText()));
    QStringList rows;
    for (const QString &r : TestDatabase::Rows(form.ReportQuery(formId))) {
        // Positions 0 to 6 are the log's own columns. The first seeded row has QJX at 7, Inclusão
        // at 8, FUSR_P at 9 and record 001 at 2, which gives `QJX|FUSR_P|Inclusão|001`.
        const QStringList c = r.split(QLatin1Char('|'));
        // SEG_HIS.* (7 columns), USRNOM, SEGFACDES, SEGFRMDES
        rows << QStringList{c.value(7), c.value(9), c.value(8), c.value(2)}.join(QLatin1Char('|'));
    }
    return rows;
}

// The combo must hold one entry per SEG_FRM row, sorted by description. The start values matter to
// the other tests: a form is already chosen, the first order is set and the range is 000 to 999.
void TestAccessLogReport::formsListedByDescription()
{
    auto form = openForm();
    QCOMPARE(form->CB_FORMS->count(), TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_FRM")).toInt());
    QCOMPARE(form->CB_FORMS->currentIndex(), 0);
    QCOMPARE(form->CB_FORMS->currentText(),
             TestDatabase::Scalar(QStringLiteral("Select DES From SEG_FRM Order By DES Limit 1")));
    QVERIFY(form->RG_ORD[0]->isChecked());
    QCOMPARE(form->EditUSR_I->text(), QStringLiteral("000"));
    QCOMPARE(form->EditUSR_F->text(), QStringLiteral("999"));
}

void TestAccessLogReport::rows_data()
{
    QTest::addColumn<QString>("formDescription");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected");
    // As text, QJX sorts after 999, yet it is expected here: the full range has to mean all users,
    // not a plain comparison with its bounds.
    QTest::newRow("everything, by date and time")
        << "" << "000" << "999" << 3
        << QStringList{"QJX|FUSR_P|Inclusão|001", "ANA|Usuários|Consulta|", "BIA|FUSR_GRU_P|Inclusão|01",
                       "00000|FEntrada|Inclusão|0", "BIA|Cidades|9|00001"};
    // Usuários is the form FUSR. FUSR_P belongs to it, but FUSR_GRU_P does not, although it begins
    // with the same letters, so a bare prefix match would print too much.
    QTest::newRow("a form with its suffixed names")
        << "Usuários" << "000" << "999" << 3 << QStringList{"QJX|FUSR_P|Inclusão|001", "ANA|Usuários|Consulta|"};
    // Both bounds are included, so 002 to 002 keeps that user's two rows and drops the others, QJX
    // and 00000 among them.
    QTest::newRow("a narrower range of users")
        << "" << "002" << "002" << 3 << QStringList{"BIA|FUSR_GRU_P|Inclusão|01", "BIA|Cidades|9|00001"};
    QTest::newRow("by user") << "Grupo de Usuários" << "000" << "999" << 0 << QStringList{"BIA|FUSR_GRU_P|Inclusão|01"};
    // A text that matches no form must print nothing, unlike the empty text, which prints every
    // form.
    QTest::newRow("a description no form has") << "NADA" << "000" << "999" << 0 << QStringList{};
}

void TestAccessLogReport::rows()
{
    QFETCH(QString, formDescription);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, order);
    QFETCH(QStringList, expected);
    auto form = openForm();
    // Sets the text, not the index, because the empty text and NADA are not entries of the list.
    form->CB_FORMS->setEditText(formDescription);
    form->EditUSR_I->setText(from);
    form->EditUSR_F->setText(to);
    form->RG_ORD[order]->setChecked(true);
    QCOMPARE(printed(*form), expected);
}

void TestAccessLogReport::reportPageAndItsLogRow()
{
    ScriptedMessages messages;
    auto form = openForm();
    // The form opens with the first description chosen, which would narrow the report; clearing it
    // brings in all five rows.
    form->CB_FORMS->setEditText(QString());
    QString telaDuringPreview;
    // Replaces the interceptor from `init` for this test, because `Tela` has to be read while the
    // preview is running; afterwards it already holds the form's own name again.
    ReportPreview::SetInterceptor([&](const ReportDocument &doc) {
        m_documents << doc;
        telaDuringPreview = AppState().Tela;
    });
    form->B_IMPRIMIRClick();
    QVERIFY(messages.shown().isEmpty());
    QCOMPARE(m_documents.size(), 1);
    const ReportDocument &doc = m_documents.first();
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Controle de Atividades"));
    QVERIFY(!doc.find(QStringLiteral("Relatório de Controle de Acesso")).isEmpty());
    QVERIFY(!doc.find(QStringLiteral("De \"000\" até \"999\"")).isEmpty());
    QVERIFY(!doc.find(QStringLiteral("QJX")).isEmpty());
    QVERIFY(!doc.find(QStringLiteral("FUSR_P")).isEmpty());
    QVERIFY(!doc.find(QStringLiteral("00000")).isEmpty());
    QCOMPARE(telaDuringPreview, QStringLiteral("FRCA_I"));
    QCOMPARE(AppState().Tela, QStringLiteral("FRCA"));
    // Filtered by FRCA because the five seeded rows are in the same table. Exactly one row is
    // expected, so a print is logged once.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_USR, ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS From SEG_HIS Where "
                                               "ID_SEG_FRM = 'FRCA'")),
             QStringList{QStringLiteral("001|FRCA|QJX|3|Imprimindo Relatorio de Controle de Acesso")});
}

void TestAccessLogReport::reversedRangeRefused()
{
    ScriptedMessages messages;
    auto form = openForm();
    // 005 to 002 is reversed. The refusal has to come before both the preview and the log row,
    // which is why the test checks that neither happened.
    form->EditUSR_I->setText(QStringLiteral("005"));
    form->EditUSR_F->setText(QStringLiteral("002"));
    form->B_IMPRIMIRClick();
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.shown().first().caption, QStringLiteral("ATENÇÃO"));
    QCOMPARE(messages.shown().first().icon, MessageIcon::Error);
    QVERIFY(m_documents.isEmpty());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_HIS Where ID_SEG_FRM = 'FRCA'")),
             QStringLiteral("0"));
}

void TestAccessLogReport::leavingAUserEditOpensThePicker()
{
    auto form = openForm();
    form->activateWindow();
    // Qt delivers focus changes only in an active window; without the wait, leaving the edit might
    // not be noticed and no picker would open.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->EditUSR_I->setFocus();
    QString pickerName;
    int pickerTag = 0;
    // Must be set up before the focus moves: the picker is modal and holds up the `setFocus` below
    // until it is closed, so the choice has to be made from inside this callback.
    WhenModalShown([&](QWidget *w) {
        auto *picker = qobject_cast<MaintenanceForm *>(w);
        QVERIFY(picker);
        pickerName = picker->objectName();
        pickerTag = picker->Tag;
        // The search fills the list first. Row 0 is the header, so row 2 is the second user, 002,
        // and the double click takes it and closes the picker.
        picker->B_PESQClick();
        picker->SetRow(2);
        picker->G_LISTADblClick();
    });
    // Moving to the second edit is what leaves the first one; the checks below run once the picker
    // has closed.
    form->EditUSR_F->setFocus();
    QCOMPARE(pickerName, QStringLiteral("FUSR_P"));
    QCOMPARE(pickerTag, 2);
    QCOMPARE(form->EditUSR_I->text(), QStringLiteral("002"));
    QCOMPARE(AppState().Tela, QStringLiteral("FRCA"));

    // Closed without a choice: what was typed stays.
    form->EditUSR_F->setText(QStringLiteral("123"));
    // This time the focus goes back the other way, so it is EditUSR_F that is left. 123 is no
    // existing user, so the edit may neither be cleared nor put back to its former value when the
    // picker closes without a choice.
    WhenModalShown([](QWidget *w) { w->close(); });
    form->EditUSR_I->setFocus();
    QCOMPARE(form->EditUSR_F->text(), QStringLiteral("123"));
}

QTEST_MAIN(TestAccessLogReport)
#include "tst_access_log_report.moc"
