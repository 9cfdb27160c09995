// The maintenance-form template, driven through small registers of the
// test's own: search, preferences, insert, alteration, deletion, rights,
// closing, picker mode, keyboard and print, and the hooks of the forms that
// differ (their own list statement, a key from the row, refusal operations).
#include "app/data_module.h"
#include "app/form_registry.h"
#include "app/maintenance_form.h"
#include "app/picker_launchers.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/report/report_preview.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/message_service.h"
#include "support/gui_helpers.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QThread>
#include <QtTest>
#include <memory>

namespace {

const QString kUnauthorised = QStringLiteral("Usuário não autorizado!");

// A register of five columns: a name unique within its state, a state kept as
// text, an amount, a kind kept as its index and a postal code kept without
// its hyphen; rows of TST_REF keep a row from being deleted.
class TFTST_P : public MaintenanceForm {
public:
    explicit TFTST_P(bool fullRangeTest = false, QWidget *parent = nullptr)
        : MaintenanceForm(Describe(fullRangeTest), parent)
    {
    }

    using MaintenanceForm::InsertStatement;
    using MaintenanceForm::UpdateStatement;

    static RegisterDescription Describe(bool fullRangeTest)
    {
        RegisterDescription d;
        d.formName = QStringLiteral("FTST_P");
        d.formKey = QStringLiteral("FTST");
        d.caption = QStringLiteral("Manutenção de Testes");
        d.table = QStringLiteral("TST");
        d.keyColumn = QStringLiteral("ID_TST");
        d.keyWidth = 5;
        d.fullRangeTest = fullRangeTest;
        d.gridColumns = {
            {QStringLiteral("Código"), 60, QStringLiteral("ID_TST")},
            {QStringLiteral("Nome"), 300, QStringLiteral("NOM")},
            {QStringLiteral("Estado"), 50, QStringLiteral("EST")},
            {QStringLiteral("Valor"), 90, QStringLiteral("VLR"), FieldFormat::moneyPlain()},
        };
        d.searchItems = {
            {QStringLiteral("Código"), QStringLiteral("ID_TST"), QStringLiteral("99999;0;_")},
            {QStringLiteral("Nome"), QStringLiteral("NOM"), QString(), 50},
        };
        d.plainSelect = QStringLiteral("Select * From TST");
        d.filteredOpening = QStringLiteral("Select * From TST Where (");

        FieldSpec nom;
        nom.name = QStringLiteral("EditNOM");
        nom.column = QStringLiteral("NOM");
        nom.label = QStringLiteral("Nome");
        nom.maxLength = 60;
        nom.requiredMessage = QStringLiteral("Nenhum {DES_S} informad{TIP}! Favor verificar.");
        FieldSpec est;
        est.name = QStringLiteral("EditEST");
        est.column = QStringLiteral("EST");
        est.label = QStringLiteral("Estado");
        est.kind = FieldKind::Combo;
        est.items = {QStringLiteral("MG"), QStringLiteral("SP"), QStringLiteral("RJ")};
        est.store = ComboStore::Text;
        est.defaultValue = QStringLiteral("MG");
        FieldSpec vlr;
        vlr.name = QStringLiteral("EditVLR");
        vlr.column = QStringLiteral("VLR");
        vlr.label = QStringLiteral("Valor");
        vlr.kind = FieldKind::Amount;
        vlr.defaultValue = QStringLiteral("0,00");
        FieldSpec tip;
        tip.name = QStringLiteral("EditTIP");
        tip.column = QStringLiteral("TIP");
        tip.label = QStringLiteral("Tipo");
        tip.kind = FieldKind::Combo;
        tip.items = {QStringLiteral("Zero"), QStringLiteral("Um")};
        tip.defaultValue = QStringLiteral("Um");
        FieldSpec cep;
        cep.name = QStringLiteral("EditCEP");
        cep.column = QStringLiteral("CEP");
        cep.label = QStringLiteral("CEP");
        cep.kind = FieldKind::Masked;
        cep.editMask = QStringLiteral("!99999-999;0;_");
        d.fields = {nom, est, vlr, tip, cep};

        DuplicateCheck same;
        same.columns = {QStringLiteral("NOM"), QStringLiteral("EST")};
        same.message = QStringLiteral("{DES_S} já cadastrad{TIP} com o Código [ '{KEY}' ]! Favor verificar.");
        d.duplicates = {same};
        d.deleteGuards = {{QStringLiteral("TST_REF")}};
        d.deleteQuestion = QStringLiteral("Deseja realmente excluir {TIP} {DES_S} ");

        d.reportFormName = QStringLiteral("FTST_I");
        d.reportCaption = QStringLiteral("Relatório de {DES}");
        d.reportTitle = QStringLiteral("Listagem de {DES}");
        d.reportColumns = {
            {QStringLiteral("ID_TST"), QStringLiteral("Código"), 20},
            {QStringLiteral("NOM"), QStringLiteral("Nome"), 0},
        };
        return d;
    }
};

// The test register listed within one state of the form's own choosing; a
// search without a state is refused.
class TFTST_UF_P : public TFTST_P {
public:
    QString state = QStringLiteral("MG");

protected:
    QString ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const override
    {
        QString sql = QStringLiteral("Select * From TST Where (EST = ") + SqlQuote(state) + QStringLiteral(")");
        if (!typedText.isEmpty())
            sql += QStringLiteral(" and (") + item.column + QStringLiteral(" LIKE ") + SearchPattern(typedText, anywhere)
                   + QStringLiteral(")");
        return sql + QStringLiteral("\nOrder By ") + item.column;
    }
    bool SearchAllowed() override
    {
        if (!state.isEmpty())
            return true;
        ShowWarning(QStringLiteral("Nenhum Estado informado!"));
        return false;
    }
};

// A register keyed by the code typed on its row, with a date among its
// search columns.
class TFTST_SIG_P : public MaintenanceForm {
public:
    TFTST_SIG_P()
        : MaintenanceForm(Describe())
    {
    }

    static RegisterDescription Describe()
    {
        RegisterDescription d;
        d.formName = QStringLiteral("FTST_SIG_P");
        d.formKey = QStringLiteral("FTST");
        d.caption = QStringLiteral("Manutenção de Siglas");
        d.table = QStringLiteral("TST_SIG");
        d.keyColumn = QStringLiteral("SIG");
        d.keyWidth = 2;
        d.gridColumns = {
            {QStringLiteral("Sigla"), 50, QStringLiteral("SIG")},
            {QStringLiteral("Nome"), 200, QStringLiteral("NOM")},
            {QStringLiteral("Data"), 80, QStringLiteral("DAT"), FieldFormat::date()},
        };
        d.searchItems = {
            {QStringLiteral("Sigla"), QStringLiteral("SIG"), {}, 2},
            {QStringLiteral("Data"), QStringLiteral("DAT"), QStringLiteral("!99/99/9999;1;_"), 0, true},
        };
        d.plainSelect = QStringLiteral("Select * From TST_SIG");
        d.filteredOpening = QStringLiteral("Select * From TST_SIG Where (");
        FieldSpec sig;
        sig.name = QStringLiteral("EditSIG");
        sig.column = QStringLiteral("SIG");
        sig.label = QStringLiteral("Sigla");
        sig.maxLength = 2;
        sig.inTable = false; // the key, written first by the insert
        FieldSpec nom;
        nom.name = QStringLiteral("EditNOM");
        nom.column = QStringLiteral("NOM");
        nom.label = QStringLiteral("Nome");
        nom.maxLength = 30;
        FieldSpec dat;
        dat.name = QStringLiteral("EditDAT");
        dat.column = QStringLiteral("DAT");
        dat.label = QStringLiteral("Data");
        dat.kind = FieldKind::Date;
        d.fields = {sig, nom, dat};
        return d;
    }

protected:
    QString NewKey() override { return FieldValue(QStringLiteral("EditSIG")); }
};

// The test register with the rows of "SP" in red and an amount of zero in blue.
class TFTST_COR_P : public TFTST_P {
public:
    QColor ListRowColour(int row) const override
    {
        if (ListModel()->Value(QStringLiteral("EST"), row).toString() == QLatin1String("SP"))
            return QColor(Qt::red);
        if (ListModel()->Value(QStringLiteral("VLR"), row).toString().toDouble() == 0)
            return QColor(Qt::blue);
        return {};
    }
};

// The test register with a run beside its edit page: "&Somar" adds one to
// every row's amount, as a billing run or an adjustment writes rows the
// edit page may hold.
class TFTST_RUN_P : public MaintenanceForm {
public:
    TFTST_RUN_P()
        : MaintenanceForm(Describe())
    {
        B_SOMAR = new QPushButton(QStringLiteral("&Somar"), this);
        B_SOMAR->setObjectName(QStringLiteral("B_SOMAR"));
        B_SOMAR->setAutoDefault(false);
        layout()->addWidget(B_SOMAR); // beside the pages, as a form's run buttons are
        connect(B_SOMAR, &QPushButton::clicked, this, [this] {
            ++runs;
            TestDatabase::Exec(QStringLiteral("Update TST Set VLR = VLR + 1"));
        });
    }

    static RegisterDescription Describe()
    {
        RegisterDescription d = TFTST_P::Describe(false);
        d.runControls = {QStringLiteral("B_SOMAR")};
        return d;
    }

    QPushButton *B_SOMAR = nullptr;
    int runs = 0;
    bool available = true;

protected:
    bool RunControlAvailable(QWidget *) const override { return available; }
};

// Shows `form` for `user` modeless, so the only modal window is the one a test waits for.
template <class Form>
std::unique_ptr<Form> shown(const QString &user, std::unique_ptr<Form> form)
{
    AppState().CurrentUserId = user;
    AppState().CurrentUserIdCopy = user;
    form->setWindowModality(Qt::NonModal);
    form->show();
    form->activateWindow();
    [&] { QVERIFY(QTest::qWaitForWindowActive(form.get())); }();
    return form;
}

QStringList keys(const MaintenanceForm &form)
{
    QStringList k;
    for (int r = 1; r < form.RowCount(); ++r)
        k << form.Cell(0, r);
    return k;
}

} // namespace

class TestMaintenanceForm : public QObject {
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
    void insertWritesLogRowAndRow();
    void alterationUpdatesRowAndList();
    void amountStoredIsTheOneShown_data();
    void amountStoredIsTheOneShown();
    void duplicates_data();
    void duplicates();
    void requiredField();
    void deletion();
    void referenceSavedWhileTheQuestionStood();
    void refusals_data();
    void refusals();
    void deleteWithoutSelectedRowDoesNothing();
    void closingInEditState();
    void pickerMode();
    void concurrentInsertsGetDistinctKeys();
    void fullRegister_data();
    void fullRegister();
    void keyTypedOnListGoesToSearchBox();
    void enterAndApostrophe();
    void shortcutsFollowTheButtons();
    void print();
    void rowAfterDelete_data();
    void rowAfterDelete();
    void gridNavigation_data();
    void gridNavigation();
    void cityStyleNavigationButtons();
    void dateSearch_data();
    void dateSearch();
    void keyFromTheRow();
    void refusalOperationPerRight_data();
    void refusalOperationPerRight();
    void listStatementOfTheForm();
    void runsWaitForTheEditToEnd_data();
    void runsWaitForTheEditToEnd();
    void runListsAgain();
    void escapeCancelsTheEdit_data();
    void escapeCancelsTheEdit();
    void controlASelectsTextInTextBoxes_data();
    void controlASelectsTextInTextBoxes();

private:
    std::unique_ptr<TFTST_P> open(const QString &user, bool fullRangeTest = false);
    QStringList log() const
    {
        return TestDatabase::Rows(QStringLiteral("Select ID_USR, ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS, DAT, HOR From SEG_HIS"));
    }
    void searchAll(MaintenanceForm &form)
    {
        form.EditPESQ->clear();
        form.B_PESQClick();
        form.B_PESQClick();
    }
    QString m_db;
};

void TestMaintenanceForm::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    m_db = TestDatabase::SuiteName();
    QVERIFY(TestDatabase::CreateAndOpen(m_db));
    TestDatabase::Exec(QStringLiteral(
        "Create Table TST (ID_TST CHAR(5) NOT NULL, NOM VARCHAR(60) NOT NULL DEFAULT '', EST CHAR(2) NOT NULL "
        "DEFAULT '', VLR DECIMAL(14,2) NOT NULL DEFAULT 0, TIP CHAR(1) NOT NULL DEFAULT '', CEP VARCHAR(8) NOT NULL "
        "DEFAULT '', PRIMARY KEY (ID_TST)) ENGINE=InnoDB"));
    TestDatabase::Exec(QStringLiteral("Create Table TST_REF (ID_TST CHAR(5) NOT NULL) ENGINE=InnoDB"));
    TestDatabase::Exec(QStringLiteral("Create Table TST_SIG (SIG CHAR(2) NOT NULL, NOM VARCHAR(30) NOT NULL DEFAULT '', "
                                      "DAT DATE NULL, PRIMARY KEY (SIG)) ENGINE=InnoDB"));
    TestDatabase::Exec(QStringLiteral(
        "Insert Into SEG_FRM (ID_SEG_FRM, ID_SEG_MDL, DES, DES_S, TIP, TIPS) Values ('FTST', '01', 'Testes', 'Teste', 'o', 'os')"));
    TestDatabase::Exec(QStringLiteral("Insert Into USR_GRU Values ('01', 'ADMINISTRADORES')"));
    TestDatabase::Exec(QStringLiteral("Insert Into USR Values ('001', 'ANA ADMIN', 'ANA', '2010-01-01', '', 'A', '01'), "
                                      "('002', 'BETO SEM DIREITOS', 'BETO', '2010-01-01', '', 'A', '01')"));
    TestDatabase::Exec(QStringLiteral("Insert Into SEG_USR Values ('001', 'FTST', 'S', 'S', 'S', 'S', 'S')"));
    Clock::Fix(QDateTime(QDate(2010, 2, 3), QTime(9, 5, 7)));
    RegisterForm(QStringLiteral("TFTST_P"), [](QWidget *parent) { return new TFTST_P(false, parent); });
}

void TestMaintenanceForm::init()
{
    for (const char *table : {"TST", "TST_REF", "TST_SIG", "SEG_HIS", "PESQ"})
        TestDatabase::Exec(QStringLiteral("Delete From %1").arg(QLatin1String(table)));
    TestDatabase::Exec(QStringLiteral("Insert Into TST Values ('00001', 'ANA', 'MG', 10.00, '1', '30130000'), "
                                      "('00002', 'MARIANA', 'SP', 20.50, '0', ''), "
                                      "('00003', 'ANTONIO', 'MG', 0, '1', ''), ('00004', 'JOANA', 'RJ', 5, '0', '')"));
    TestDatabase::Exec(QStringLiteral("Insert Into TST_SIG Values ('AB', 'ALFA', '2024-03-05'), "
                                      "('CD', 'CHARLIE', '2024-03-06'), ('EF', 'ECO', '2023-12-31')"));
    AppState().PickerResult.clear();
}

void TestMaintenanceForm::cleanup()
{
    ReportPreview::SetInterceptor({});
}

std::unique_ptr<TFTST_P> TestMaintenanceForm::open(const QString &user, bool fullRangeTest)
{
    return shown(user, std::make_unique<TFTST_P>(fullRangeTest));
}

void TestMaintenanceForm::opensWithEmptyListUntilSearched()
{
    ScriptedMessages messages;
    auto form = open(QStringLiteral("001"));
    QCOMPARE(form->RowCount(), 2);
    QCOMPARE(form->CurrentKey(), QString());
    QCOMPARE(AppState().Tela, QStringLiteral("FTST_P"));
    // A user who never opened the form: first column, automatic search on.
    QCOMPARE(form->CB_FIELD->currentIndex(), 0);
    QVERIFY(form->CB_PESQ->isChecked());
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From PESQ")), QStringList{QStringLiteral("001|FTST|0|1")});
    QVERIFY(form->EditPESQ->hasFocus());

    Click(form.get(), QStringLiteral("B_PESQ"));
    QCOMPARE(keys(*form), (QStringList{"00001", "00002", "00003", "00004"}));
    QCOMPARE(form->Cell(3, 2), QStringLiteral("20,50"));
    QCOMPARE(form->CurrentKey(), QStringLiteral("00001"));
    QCOMPARE(form->LineField(QStringLiteral("EditNOM"))->text(), QStringLiteral("ANA"));
    QVERIFY(messages.shown().isEmpty());
}

void TestMaintenanceForm::search_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("anywhere");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("sql");
    QTest::newRow("Inicio") << 1 << false << "AN" << QStringList{"00001", "00003"}
                            << "Select * From TST Where (NOM LIKE 'AN%')\nOrder By NOM";
    QTest::newRow("Qualquer") << 1 << true << "AN" << QStringList{"00001", "00003", "00004", "00002"}
                              << "Select * From TST Where (NOM LIKE '%AN%')\nOrder By NOM";
    QTest::newRow("empty text lists all in the column's order")
        << 1 << false << "" << QStringList{"00001", "00003", "00004", "00002"} << "Select * From TST\nOrder By NOM";
    QTest::newRow("masked key column") << 0 << false << "0000" << QStringList{"00001", "00002", "00003", "00004"}
                                       << "Select * From TST Where (ID_TST LIKE '0000%')\nOrder By ID_TST";
    QTest::newRow("nothing found") << 1 << false << "XYZ" << QStringList{""}
                                   << "Select * From TST Where (NOM LIKE 'XYZ%')\nOrder By NOM";
}

void TestMaintenanceForm::search()
{
    QFETCH(int, column);
    QFETCH(bool, anywhere);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QFETCH(QString, sql);
    auto form = open(QStringLiteral("001"));
    form->CB_PESQ->setChecked(false);
    form->CB_FIELD->setCurrentIndex(column);
    form->CB_FIELDChange();
    (anywhere ? form->RG_QLQ : form->RG_INI)->setChecked(true);
    form->EditPESQ->setFocus();
    QTest::keyClicks(form->EditPESQ, text);
    Click(form.get(), QStringLiteral("B_PESQ"));
    QCOMPARE(form->ListQuery(), sql);
    QCOMPARE(keys(*form), expected);
}

void TestMaintenanceForm::listRowColours()
{
    auto form = shown(QStringLiteral("001"), std::make_unique<TFTST_COR_P>());
    Click(form.get(), QStringLiteral("B_PESQ"));
    QCOMPARE(keys(*form), (QStringList{"00001", "00002", "00003", "00004"}));
    const QAbstractItemModel *model = form->ListModel();
    QCOMPARE(model->index(0, 1).data(Qt::ForegroundRole), QVariant());
    for (int column = 0; column < model->columnCount(); ++column)
        QCOMPARE(model->index(1, column).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(model->index(2, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    QCOMPARE(model->index(3, 0).data(Qt::ForegroundRole), QVariant());

    // The template's own forms keep the grid's colour; so does an empty list.
    auto plain = open(QStringLiteral("001"));
    Click(plain.get(), QStringLiteral("B_PESQ"));
    QCOMPARE(plain->ListModel()->index(1, 0).data(Qt::ForegroundRole), QVariant());
    TestDatabase::Exec(QStringLiteral("Delete From TST"));
    Click(form.get(), QStringLiteral("B_PESQ"));
    QCOMPARE(model->index(0, 0).data(Qt::ForegroundRole), QVariant());
}

void TestMaintenanceForm::searchBackslashAndWildcards_data()
{
    QTest::addColumn<bool>("anywhere");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("backslashes") << false << "A\\B\\" << QStringList{"00011"};
    QTest::newRow("backslash and apostrophe") << false << "X\\'Y" << QStringList{"00012"};
    QTest::newRow("a backslash anywhere") << true << "\\" << QStringList{"00011", "00012"};
    QTest::newRow("percent stays a wildcard") << false << "A%B" << QStringList{"00011", "00013", "00014"};
    QTest::newRow("underscore stays a wildcard") << false << "A_B" << QStringList{"00011", "00013", "00014"};
}

void TestMaintenanceForm::searchBackslashAndWildcards()
{
    QFETCH(bool, anywhere);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    TestDatabase::Exec(QStringLiteral("Delete From TST"));
    TestDatabase::Exec(QStringLiteral("Insert Into TST (ID_TST, NOM) Values ('00011', ") + SqlQuote(QStringLiteral("A\\B\\"))
                       + QStringLiteral("), ('00012', ") + SqlQuote(QStringLiteral("X\\'Y"))
                       + QStringLiteral("), ('00013', 'A%B'), ('00014', 'AXB'), ('00015', 'BA')"));
    auto form = open(QStringLiteral("001"));
    form->CB_PESQ->setChecked(false);
    form->CB_FIELD->setCurrentIndex(1);
    form->CB_FIELDChange();
    (anywhere ? form->RG_QLQ : form->RG_INI)->setChecked(true);
    // Pasted: an apostrophe typed in the search box is discarded.
    form->EditPESQ->setText(text);
    form->B_PESQClick();
    form->B_PESQClick();
    QStringList found = keys(*form);
    found.sort();
    QCOMPARE(found, expected);
}

void TestMaintenanceForm::searchPreferencesPerUser()
{
    {
        auto form = open(QStringLiteral("001"));
        form->CB_FIELD->setCurrentIndex(1);
        emit form->CB_FIELD->activated(1);
        form->CB_PESQ->setChecked(false);
        Click(form.get(), QStringLiteral("B_FECHAR"));
        QVERIFY(!form->isVisible());
    }
    {
        auto form = open(QStringLiteral("002"));
        QCOMPARE(form->CB_FIELD->currentIndex(), 0);
        QVERIFY(form->CB_PESQ->isChecked());
        form->close();
    }
    auto form = open(QStringLiteral("001"));
    QCOMPARE(form->CB_FIELD->currentIndex(), 1);
    QVERIFY(!form->CB_PESQ->isChecked());
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From PESQ Order By ID_USR")),
             (QStringList{"001|FTST|1|0", "002|FTST|0|1"}));
}

void TestMaintenanceForm::insertWritesLogRowAndRow()
{
    ScriptedMessages messages;
    auto form = open(QStringLiteral("001"));
    searchAll(*form);
    Click(form.get(), QStringLiteral("B_NOVO"));
    QVERIFY(form->InEditMode());
    QCOMPARE(form->EditKind(), 0);
    QCOMPARE(form->ComboField(QStringLiteral("EditEST"))->currentText(), QStringLiteral("MG"));
    QCOMPARE(form->ComboField(QStringLiteral("EditTIP"))->currentText(), QStringLiteral("Um"));
    QVERIFY(form->LineField(QStringLiteral("EditNOM"))->hasFocus());

    QTest::keyClicks(form->LineField(QStringLiteral("EditNOM")), QStringLiteral("paulo"));
    form->ComboField(QStringLiteral("EditEST"))->setCurrentIndex(1);
    form->AmountField(QStringLiteral("EditVLR"))->setText(QStringLiteral("12,5"));
    form->LineField(QStringLiteral("EditCEP"))->setText(QStringLiteral("01310100"));
    QCOMPARE(form->InsertStatement(QStringLiteral("00005")),
             QStringLiteral("Insert Into TST Values ('00005', 'PAULO', 'SP', '12.50', '1', '01310100')"));
    Click(form.get(), QStringLiteral("B_GRAVAR"));

    QVERIFY(messages.shown().isEmpty());
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From TST Where ID_TST = '00005'")),
             QStringList{QStringLiteral("00005|PAULO|SP|12,50|1|01310100")});
    QCOMPARE(log(), QStringList{QStringLiteral("001|FTST|00005|0|Incluido registro|03/02/2010|09:05:07")});
    // Ready for the next row; the list is searched again only by Cancelar.
    QVERIFY(form->InEditMode());
    QCOMPARE(form->EditKind(), 0);
    QCOMPARE(form->LineField(QStringLiteral("EditNOM"))->text(), QString());
    QCOMPARE(form->EditCOD->text(), QString());
    QCOMPARE(form->RowCount(), 5);
    Click(form.get(), QStringLiteral("B_CANCELAR"));
    QVERIFY(!form->InEditMode());
    QCOMPARE(form->RowCount(), 6);
}

void TestMaintenanceForm::alterationUpdatesRowAndList()
{
    ScriptedMessages messages;
    auto form = open(QStringLiteral("001"));
    searchAll(*form);
    form->SetRow(2);
    Click(form.get(), QStringLiteral("B_ALTERAR"));
    QCOMPARE(form->EditKind(), 1);
    QCOMPARE(form->EditCOD->text(), QStringLiteral("00002"));
    QCOMPARE(form->AmountField(QStringLiteral("EditVLR"))->text(), QStringLiteral("20,50"));
    QCOMPARE(form->ComboField(QStringLiteral("EditTIP"))->currentIndex(), 0);
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("MARIA"));
    QCOMPARE(form->UpdateStatement(QStringLiteral("00002")),
             QStringLiteral("Update TST Set NOM='MARIA', EST='SP', VLR='20.50', TIP='0', CEP='' Where ID_TST='00002'"));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QVERIFY(messages.shown().isEmpty());
    QVERIFY(!form->InEditMode());
    QCOMPARE(form->Cell(1, 2), QStringLiteral("MARIA"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select NOM From TST Where ID_TST = '00002'")),
             QStringLiteral("MARIA"));
    QCOMPARE(log(), QStringList{QStringLiteral("001|FTST|00002|1|Alterado registro|03/02/2010|09:05:07")});
}

void TestMaintenanceForm::amountStoredIsTheOneShown_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<bool>("byShortcut");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored"); // empty: nothing saved, the form still editing
    const QString bounds = QStringLiteral("Valor deve estar entre 0,00 e 100,00!");
    const QString decimals = QStringLiteral("Valor deve ter no máximo 2 casas decimais!");
    for (const bool shortcut : {false, true}) {
        const char *how = shortcut ? "Ctrl+G" : "Gravar";
        auto row = [&](const char *name, const char *entry, bool pasted, const QString &message, const char *stored) {
            QTest::addRow("%s, %s", name, how) << entry << pasted << shortcut << message << stored;
        };
        row("typed within the bounds", "55,5", false, QString(), "55,50");
        row("typed above the maximum", "1234,56", false, bounds, "");
        row("typed far above", "99999999999999,99", false, bounds, "");
        row("typed a third decimal", "12,345", false, decimals, "12,34");
        row("pasted within the bounds", "42,10", true, QString(), "42,10");
        row("pasted above the maximum", "1234,56", true, bounds, "");
        row("pasted letters", "abc", true, bounds, "10,00");
        row("pasted with a decimal point", "1,234.56", true, bounds, "10,00");
        row("pasted negative", "-0,005", true, bounds, "10,00");
        row("pasted a third decimal", "12,345", true, decimals, "10,00");
    }
}

void TestMaintenanceForm::amountStoredIsTheOneShown()
{
    QFETCH(QString, entry);
    QFETCH(bool, pasted);
    QFETCH(bool, byShortcut);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    ScriptedMessages messages;
    auto form = open(QStringLiteral("001"));
    searchAll(*form);
    form->SetRow(1);
    Click(form.get(), QStringLiteral("B_ALTERAR"));
    TFloatEdit *vlr = form->AmountField(QStringLiteral("EditVLR"));
    vlr->SetMax(Amount::fromCents(10000)); // a rate of 0 to 100, as "% de ISS"
    vlr->setFocus();
    QVERIFY(vlr->hasFocus());
    vlr->selectAll();
    if (pasted) {
        QGuiApplication::clipboard()->setText(entry);
        QTest::keySequence(vlr, QKeySequence::Paste);
    } else {
        QTest::keyClicks(vlr, entry);
    }
    if (byShortcut)
        QTest::keyClick(vlr, Qt::Key_G, Qt::ControlModifier);
    else
        QTest::mouseClick(form->B_GRAVAR, Qt::LeftButton);

    QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    const QString inTable = TestDatabase::Scalar(QStringLiteral("Select VLR From TST Where ID_TST = '00001'"));
    if (stored.isEmpty()) {
        // Refused: the value on entry back, the focus on the edit, nothing written.
        QVERIFY(form->InEditMode());
        QCOMPARE(vlr->text(), QStringLiteral("10,00"));
        QVERIFY(vlr->hasFocus());
        QCOMPARE(inTable, QStringLiteral("10,00"));
        QVERIFY(log().isEmpty());
    } else {
        QVERIFY(!form->InEditMode());
        QCOMPARE(inTable, stored);
        QCOMPARE(form->Cell(3, 1), stored);
    }
}

void TestMaintenanceForm::duplicates_data()
{
    QTest::addColumn<int>("alterRow"); // 0: a new row
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("message");
    QTest::newRow("new row, same name and state")
        << 0 << "ANA" << 0 << "Teste já cadastrado com o Código [ '00001' ]! Favor verificar.";
    QTest::newRow("new row, same name in another state") << 0 << "ANA" << 1 << "";
    QTest::newRow("alteration to another row's name")
        << 3 << "ANA" << 0 << "Teste já cadastrado com o Código [ '00001' ]! Favor verificar.";
    QTest::newRow("alteration keeping its own name") << 1 << "ANA" << 0 << "";
}

void TestMaintenanceForm::duplicates()
{
    QFETCH(int, alterRow);
    QFETCH(QString, name);
    QFETCH(int, state);
    QFETCH(QString, message);
    ScriptedMessages messages;
    auto form = open(QStringLiteral("001"));
    searchAll(*form);
    if (alterRow > 0) {
        form->SetRow(alterRow);
        Click(form.get(), QStringLiteral("B_ALTERAR"));
    } else {
        Click(form.get(), QStringLiteral("B_NOVO"));
    }
    form->LineField(QStringLiteral("EditNOM"))->setText(name);
    form->ComboField(QStringLiteral("EditEST"))->setCurrentIndex(state);
    const QStringList before = TestDatabase::Rows(QStringLiteral("Select * From TST Order By ID_TST"));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    if (message.isEmpty()) {
        QVERIFY(messages.shown().isEmpty());
        QCOMPARE(log().size(), 1);
        return;
    }
    QCOMPARE(messages.texts(), QStringList{message});
    QCOMPARE(messages.shown().first().caption, QStringLiteral("ATENÇÃO"));
    QVERIFY(form->InEditMode());
    QVERIFY(form->LineField(QStringLiteral("EditNOM"))->hasFocus());
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From TST Order By ID_TST")), before);
    QVERIFY(log().isEmpty());
}

void TestMaintenanceForm::requiredField()
{
    ScriptedMessages messages;
    auto form = open(QStringLiteral("001"));
    Click(form.get(), QStringLiteral("B_NOVO"));
    form->ComboField(QStringLiteral("EditEST"))->setFocus();
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Nenhum Teste informado! Favor verificar.")});
    QVERIFY(form->LineField(QStringLiteral("EditNOM"))->hasFocus());
    QVERIFY(log().isEmpty());
}

void TestMaintenanceForm::deletion()
{
    ScriptedMessages messages;
    TestDatabase::Exec(QStringLiteral("Insert Into TST_REF Values ('00001')"));
    auto form = open(QStringLiteral("001"));
    searchAll(*form);

    // A referenced row: refused before any question.
    Click(form.get(), QStringLiteral("B_EXCLUIR"));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Não é possível excluir registro!")});
    QCOMPARE(messages.unansweredQuestions(), 0);
    messages.clear();

    // The question answered No.
    form->SetRow(3);
    messages.answer(false);
    Click(form.get(), QStringLiteral("B_EXCLUIR"));
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.shown().first().text, QStringLiteral("Deseja realmente excluir o Teste \"[ 00003 ]\"?"));
    QCOMPARE(messages.shown().first().icon, MessageIcon::Question);
    QVERIFY(messages.shown().first().question);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TST")), QStringLiteral("4"));
    QVERIFY(log().isEmpty());
    messages.clear();

    // Answered Yes: the row that takes its place is selected.
    messages.answer(true);
    Click(form.get(), QStringLiteral("B_EXCLUIR"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TST Where ID_TST = '00003'")),
             QStringLiteral("0"));
    QCOMPARE(log(), QStringList{QStringLiteral("001|FTST|00003|2|Excluido registro|03/02/2010|09:05:07")});
    QCOMPARE(keys(*form), (QStringList{"00001", "00002", "00004"}));
    QCOMPARE(form->Row(), 3);
    QCOMPARE(form->EditCOD->text(), QStringLiteral("00004"));

    // The last row: the row above is selected.
    messages.answer(true);
    Click(form.get(), QStringLiteral("B_EXCLUIR"));
    QCOMPARE(form->Row(), 2);
    QCOMPARE(form->CurrentKey(), QStringLiteral("00002"));
}

void TestMaintenanceForm::referenceSavedWhileTheQuestionStood()
{
    ScriptedMessages messages;
    auto form = open(QStringLiteral("001"));
    searchAll(*form);
    form->SetRow(3);
    // Unreferenced when asked; another station references it before the answer.
    messages.answer(true, [&] {
        QSqlDatabase other = OpenConnection(QStringLiteral("STATION_B"), TestDatabase::Settings(m_db));
        RunSql(QStringLiteral("Insert Into TST_REF Values ('00003')"), other);
    });
    Click(form.get(), QStringLiteral("B_EXCLUIR"));
    CloseConnection(QStringLiteral("STATION_B"));
    QSqlDatabase::removeDatabase(QStringLiteral("STATION_B"));
    QCOMPARE(messages.texts(), (QStringList{QStringLiteral("Deseja realmente excluir o Teste \"[ 00003 ]\"?"),
                                            QStringLiteral("Não é possível excluir registro!")}));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TST Where ID_TST = '00003'")),
             QStringLiteral("1"));
    QVERIFY(log().isEmpty());
    QCOMPARE(form->CurrentKey(), QStringLiteral("00003"));
}

void TestMaintenanceForm::refusals_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("row");
    QTest::newRow("Novo") << "B_NOVO" << "002|FTST||0|Acesso negado FTST - Inserir Dados|03/02/2010|09:05:07";
    QTest::newRow("Alterar") << "B_ALTERAR" << "002|FTST|00001|1|Acesso negado FTST - Alterar Dados|03/02/2010|09:05:07";
    QTest::newRow("Excluir") << "B_EXCLUIR" << "002|FTST|00001|2|Acesso negado FTST - Excluir Dados|03/02/2010|09:05:07";
    QTest::newRow("Imprimir") << "B_IMPRIMIR" << "002|FTST||3|Acesso negado FTST - Imprimir Dados|03/02/2010|09:05:07";
}

void TestMaintenanceForm::refusals()
{
    QFETCH(QString, button);
    QFETCH(QString, row);
    ScriptedMessages messages;
    bool previewed = false;
    ReportPreview::SetInterceptor([&](const ReportDocument &) { previewed = true; });
    auto form = open(QStringLiteral("002"));
    searchAll(*form);
    Click(form.get(), button);
    QCOMPARE(messages.texts(), QStringList{kUnauthorised});
    QCOMPARE(messages.shown().first().caption, QStringLiteral("ATENÇÃO"));
    QCOMPARE(messages.shown().first().icon, MessageIcon::Warning);
    QCOMPARE(log(), QStringList{row});
    QVERIFY(!form->InEditMode());
    QVERIFY(!previewed);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TST")), QStringLiteral("4"));
}

void TestMaintenanceForm::deleteWithoutSelectedRowDoesNothing()
{
    ScriptedMessages messages;
    auto form = open(QStringLiteral("001"));
    QCOMPARE(form->CurrentKey(), QString());
    Click(form.get(), QStringLiteral("B_EXCLUIR"));
    QVERIFY(messages.shown().isEmpty());
    QVERIFY(log().isEmpty());
    // Alterar likewise; Imprimir says so.
    Click(form.get(), QStringLiteral("B_ALTERAR"));
    QVERIFY(!form->InEditMode());
    Click(form.get(), QStringLiteral("B_IMPRIMIR"));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Não é Possivel Imprimir!")});
    QVERIFY(log().isEmpty());
}

void TestMaintenanceForm::closingInEditState()
{
    ScriptedMessages messages;
    auto form = open(QStringLiteral("001"));
    Click(form.get(), QStringLiteral("B_NOVO"));
    // Esc gives the new row up, as Cancelar does; it never closes the form from the edit.
    QTest::keyClick(form->LineField(QStringLiteral("EditNOM")), Qt::Key_Escape);
    QVERIFY(form->isVisible());
    QVERIFY(!form->InEditMode());
    QVERIFY(messages.shown().isEmpty());

    Click(form.get(), QStringLiteral("B_NOVO"));
    form->close();
    QVERIFY(form->isVisible());
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Registro em edição! Não é possível fechar janela.")});

    Click(form.get(), QStringLiteral("B_CANCELAR"));
    form->CB_FIELD->setCurrentIndex(1);
    emit form->CB_FIELD->activated(1);
    QTest::keyClick(form->EditPESQ, Qt::Key_Escape);
    QVERIFY(!form->isVisible());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select ORD From PESQ Where ID_USR = '001'")), QStringLiteral("1"));
}

void TestMaintenanceForm::pickerMode()
{
    ScriptedMessages messages;
    AppState().CurrentUserId = QStringLiteral("001");
    // The saved column (Nome) wins over the one the caller asks for.
    TestDatabase::Exec(QStringLiteral("Insert Into PESQ Values ('001', 'FTST', '1', '1')"));

    QStringList listed;
    WhenModalShown([&](QWidget *w) {
        auto *form = qobject_cast<MaintenanceForm *>(w);
        QVERIFY(form);
        QCOMPARE(form->Tag, 2);
        listed = keys(*form);
        form->G_LISTADblClick();
    });
    QCOMPARE(OpenPicker(QStringLiteral("TFTST_P"), QStringLiteral("JO"), 0), QStringLiteral("00004"));
    QCOMPARE(listed, QStringList{"00004"});

    WhenModalShown([&](QWidget *w) {
        auto *form = qobject_cast<MaintenanceForm *>(w);
        form->SetRow(2);
        QTest::keyClick(form->EditPESQ, Qt::Key_Return);
    });
    QCOMPARE(OpenPicker(QStringLiteral("TFTST_P"), QStringLiteral("AN"), 1), QStringLiteral("00003"));

    // Closed without a choice: nothing, whatever was there before.
    AppState().PickerResult = QStringLiteral("99999");
    WhenModalShown([&](QWidget *w) {
        auto *form = qobject_cast<MaintenanceForm *>(w);
        listed = keys(*form);
        QTest::keyClick(form->EditPESQ, Qt::Key_Escape);
    });
    QCOMPARE(OpenPicker(QStringLiteral("TFTST_P"), QString(), 1), QString());
    QCOMPARE(listed, QStringList{""}); // no text: the list starts empty
    QVERIFY(messages.shown().isEmpty());
}

void TestMaintenanceForm::concurrentInsertsGetDistinctKeys()
{
    constexpr int rows = 25;
    TestDatabase::Exec(QStringLiteral("Delete From TST"));
    // A second station saving rows of the same register at the same time.
    QString failure;
    QThread *station = QThread::create([&] {
        try {
            QSqlDatabase db = OpenConnection(QStringLiteral("STATION_B"), TestDatabase::Settings(m_db));
            for (int i = 0; i < rows; ++i) {
                RunUnitOfWork(
                    [&] {
                        const QString key = NextKey(QStringLiteral("TST"), QStringLiteral("ID_TST"), 5, {}, db);
                        RunSql(QStringLiteral("Insert Into TST Values ('%1', 'B%2', 'MG', 0, '1', '')").arg(key).arg(i), db);
                    },
                    db, 50);
            }
        } catch (const DbError &e) {
            failure = e.message();
        }
    });
    ScriptedMessages messages;
    auto form = open(QStringLiteral("001"));
    Click(form.get(), QStringLiteral("B_NOVO"));
    station->start();
    for (int i = 0; i < rows; ++i) {
        form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("A%1").arg(i));
        form->B_GRAVARClick();
    }
    station->wait();
    delete station;
    QSqlDatabase::removeDatabase(QStringLiteral("STATION_B"));
    QCOMPARE(failure, QString());
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TST")), QString::number(2 * rows));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Max(ID_TST) From TST")),
             QString::number(2 * rows).rightJustified(5, QLatin1Char('0')));
    // Every saved row has its log row, under its own key.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral(
                 "Select Count(*) From SEG_HIS H Join TST T On T.ID_TST = H.ID_REG And T.NOM Like 'A%'")),
             QString::number(rows));
}

void TestMaintenanceForm::fullRegister_data()
{
    QTest::addColumn<bool>("fullRangeTest");
    QTest::addColumn<bool>("alteration");
    QTest::addColumn<bool>("refused");
    QTest::newRow("new row without the test") << false << false << true;
    QTest::newRow("alteration without the test") << false << true << false;
    QTest::newRow("new row with the test") << true << false << true;
    QTest::newRow("alteration with the test") << true << true << true;
}

void TestMaintenanceForm::fullRegister()
{
    QFETCH(bool, fullRangeTest);
    QFETCH(bool, alteration);
    QFETCH(bool, refused);
    TestDatabase::Exec(QStringLiteral("Insert Into TST Values ('99999', 'ZULU', 'MG', 0, '1', '')"));
    ScriptedMessages messages;
    auto form = open(QStringLiteral("001"), fullRangeTest);
    searchAll(*form);
    if (alteration) {
        Click(form.get(), QStringLiteral("B_ALTERAR"));
        form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("ANABELA"));
    } else {
        Click(form.get(), QStringLiteral("B_NOVO"));
        form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("NOVA"));
    }
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    if (!refused) {
        QVERIFY(messages.shown().isEmpty());
        QCOMPARE(log().size(), 1);
        return;
    }
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Não é possivel cadastrar mais Testes.Favor entrar em contato com o suporte do software!")});
    QVERIFY(form->InEditMode());
    QVERIFY(log().isEmpty());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TST")), QStringLiteral("5"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select NOM From TST Where ID_TST = '00001'")), QStringLiteral("ANA"));
}

void TestMaintenanceForm::keyTypedOnListGoesToSearchBox()
{
    QApplication::clipboard()->setText(QStringLiteral("do usuário"));
    auto form = open(QStringLiteral("001"));
    form->CB_FIELD->setCurrentIndex(1);
    emit form->CB_FIELD->activated(1);
    searchAll(*form);
    form->G_LISTA->setFocus();
    QTest::keyClicks(form->G_LISTA, QStringLiteral("j"));
    QCOMPARE(form->EditPESQ->text(), QStringLiteral("J"));
    QVERIFY(form->EditPESQ->hasFocus());
    QCOMPARE(form->EditPESQ->cursorPosition(), 1);
    QCOMPARE(keys(*form), QStringList{"00004"}); // automatic search
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("do usuário"));

    // An apostrophe typed on the list searches for itself, safely.
    form->G_LISTA->setFocus();
    QTest::keyClicks(form->G_LISTA, QStringLiteral("'"));
    QCOMPARE(form->EditPESQ->text(), QStringLiteral("'"));
    QCOMPARE(keys(*form), QStringList{""});
}

void TestMaintenanceForm::enterAndApostrophe()
{
    auto form = open(QStringLiteral("001"));
    Click(form.get(), QStringLiteral("B_NOVO"));
    QLineEdit *nom = form->LineField(QStringLiteral("EditNOM"));
    QVERIFY(nom->hasFocus());
    QTest::keyClicks(nom, QStringLiteral("d'avila"));
    QCOMPARE(nom->text(), QStringLiteral("DAVILA"));
    QTest::keyClick(nom, Qt::Key_Return);
    QVERIFY(form->ComboField(QStringLiteral("EditEST"))->hasFocus());
    QVERIFY(form->isVisible());
    QVERIFY(form->InEditMode());
}

void TestMaintenanceForm::shortcutsFollowTheButtons()
{
    ScriptedMessages messages;
    auto form = open(QStringLiteral("001"));
    searchAll(*form);
    form->G_LISTA->setFocus();
    QTest::keyClick(form->G_LISTA, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(form->InEditMode());
    QCOMPARE(form->EditKind(), 1);
    // Novo is disabled while editing: Ctrl+N does nothing.
    QTest::keyClick(form->LineField(QStringLiteral("EditNOM")), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(form->EditKind(), 1);
    QTest::keyClick(form->LineField(QStringLiteral("EditNOM")), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(!form->InEditMode());
    QTest::keyClick(form->EditPESQ, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(form->EditKind(), 0);
    QVERIFY(form->InEditMode());
    QVERIFY(messages.shown().isEmpty());
}

void TestMaintenanceForm::print()
{
    ScriptedMessages messages;
    QList<ReportDocument> documents;
    QString telaDuringPreview;
    ReportPreview::SetInterceptor([&](const ReportDocument &doc) {
        documents << doc;
        telaDuringPreview = AppState().Tela;
    });
    TestDatabase::Exec(QStringLiteral("Update PAR Set RODAPE = 'SINDICATO DOS TESTES'"));
    FDados->OpenParameters();
    auto form = open(QStringLiteral("001"));
    form->CB_FIELD->setCurrentIndex(1);
    emit form->CB_FIELD->activated(1);
    form->CB_PESQ->setChecked(false);
    form->EditPESQ->setText(QStringLiteral("AN"));
    form->B_PESQClick();
    Click(form.get(), QStringLiteral("B_IMPRIMIR"));
    QVERIFY(messages.shown().isEmpty());
    QCOMPARE(documents.size(), 1);
    const ReportDocument &doc = documents.first();
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Testes"));
    QVERIFY(!doc.find(QStringLiteral("Listagem de Testes")).isEmpty());
    QVERIFY(!doc.find(QStringLiteral("ANTONIO")).isEmpty());
    QVERIFY(doc.find(QStringLiteral("MARIANA")).isEmpty());
    QVERIFY(!doc.find(QStringLiteral("SINDICATO DOS TESTES")).isEmpty());
    QCOMPARE(telaDuringPreview, QStringLiteral("FTST_I"));
    QCOMPARE(AppState().Tela, QStringLiteral("FTST_P"));
    QCOMPARE(log(), QStringList{QStringLiteral("001|FTST||3|Imprimindo registro|03/02/2010|09:05:07")});
}

void TestMaintenanceForm::rowAfterDelete_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("expected");
    QTest::newRow("only row") << 1 << 2 << 1;
    QTest::newRow("last of several") << 3 << 4 << 2;
    QTest::newRow("middle") << 2 << 5 << 2;
    QTest::newRow("first of several") << 1 << 5 << 1;
}

void TestMaintenanceForm::rowAfterDelete()
{
    QFETCH(int, row);
    QFETCH(int, rowCount);
    QFETCH(int, expected);
    QCOMPARE(RowAfterDelete(row, rowCount), expected);
}

void TestMaintenanceForm::gridNavigation_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first from the middle") << 1 << 3 << 5 << "11";
    QTest::newRow("first at the first") << 1 << 1 << 5 << "11";
    QTest::newRow("previous into the middle") << 2 << 3 << 5 << "32";
    QTest::newRow("previous to the first") << 2 << 2 << 5 << "11";
    QTest::newRow("next into the middle") << 3 << 1 << 5 << "32";
    QTest::newRow("next to the last") << 3 << 3 << 5 << "24";
    QTest::newRow("next at the last") << 3 << 4 << 5 << "24";
    QTest::newRow("last") << 4 << 1 << 5 << "24";
    QTest::newRow("single row") << 3 << 1 << 2 << "01";
    QTest::newRow("two rows, next") << 3 << 1 << 3 << "22";
}

void TestMaintenanceForm::gridNavigation()
{
    QFETCH(int, button);
    QFETCH(int, row);
    QFETCH(int, rowCount);
    QFETCH(QString, expected);
    QCOMPARE(GridNavigation(button, row, rowCount), expected);
}

void TestMaintenanceForm::cityStyleNavigationButtons()
{
    AppState().CurrentUserId = QStringLiteral("001");
    RegisterDescription d = TFTST_P::Describe(false);
    d.gridNavigation = true;
    MaintenanceForm form(d);
    form.show();
    searchAll(form);
    form.B_ULTIMOClick();
    QCOMPARE(form.Row(), 4);
    QCOMPARE(form.NavigationResult(), QStringLiteral("24"));
    QVERIFY(form.B_PRIMEIRO->isEnabled());
    QVERIFY(!form.B_PROXIMO->isEnabled());
    form.B_ANTERIORClick();
    QCOMPARE(form.Row(), 3);
    QVERIFY(form.B_PROXIMO->isEnabled() && form.B_ANTERIOR->isEnabled());
}

void TestMaintenanceForm::dateSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("anywhere");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("date typed in full") << "05/03/2024" << false
                                        << "Select * From TST_SIG Where (DAT LIKE '2024-03-05%')\nOrder By DAT"
                                        << QStringList{"AB"};
    QTest::newRow("anywhere") << "06/03/2024" << true
                              << "Select * From TST_SIG Where (DAT LIKE '%2024-03-06%')\nOrder By DAT"
                              << QStringList{"CD"};
    QTest::newRow("no row that day") << "07/03/2024" << false
                                     << "Select * From TST_SIG Where (DAT LIKE '2024-03-07%')\nOrder By DAT"
                                     << QStringList{""};
    QTest::newRow("date not typed in full lists all by date")
        << "05/03/" << false << "Select * From TST_SIG\nOrder By DAT" << QStringList{"EF", "AB", "CD"};
}

void TestMaintenanceForm::dateSearch()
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
    QCOMPARE(form->LastListStatement(), sql);
    QCOMPARE(keys(*form), expected);
    // The box keeps the date as typed.
    QCOMPARE(form->SearchText(), typed);
}

void TestMaintenanceForm::keyFromTheRow()
{
    ScriptedMessages messages;
    auto form = shown(QStringLiteral("001"), std::make_unique<TFTST_SIG_P>());
    Click(form.get(), QStringLiteral("B_NOVO"));
    form->LineField(QStringLiteral("EditSIG"))->setText(QStringLiteral("GH"));
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("GOLF"));
    qobject_cast<QDateEdit *>(form->Field(QStringLiteral("EditDAT")))->setDate(QDate(2024, 3, 7));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QVERIFY2(messages.shown().isEmpty(), qPrintable(messages.texts().join('\n')));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From TST_SIG Where SIG = 'GH'")),
             QStringList{QStringLiteral("GH|GOLF|07/03/2024")});
    QCOMPARE(log(), QStringList{QStringLiteral("001|FTST|GH|0|Incluido registro|03/02/2010|09:05:07")});
    // Ready for the next row, as after any insert.
    QVERIFY(form->InEditMode());
    QCOMPARE(form->EditKind(), 0);
    QVERIFY(form->LineField(QStringLiteral("EditSIG"))->text().isEmpty());
}

void TestMaintenanceForm::refusalOperationPerRight_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("row");
    QTest::newRow("Novo") << "B_NOVO" << "002|FTST||3|Acesso negado FTST - Inserir Dados|03/02/2010|09:05:07";
    QTest::newRow("Alterar") << "B_ALTERAR" << "002|FTST|00001|2|Acesso negado FTST - Alterar Dados|03/02/2010|09:05:07";
    QTest::newRow("Excluir") << "B_EXCLUIR" << "002|FTST|00001|1|Acesso negado FTST - Excluir Dados|03/02/2010|09:05:07";
    QTest::newRow("Imprimir") << "B_IMPRIMIR" << "002|FTST||4|Acesso negado FTST - Imprimir Dados|03/02/2010|09:05:07";
}

void TestMaintenanceForm::refusalOperationPerRight()
{
    QFETCH(QString, button);
    QFETCH(QString, row);
    // Each right's refusal row carries the operation the description gives it.
    RegisterDescription d = TFTST_P::Describe(false);
    d.insertRefusedOperation = QStringLiteral("3");
    d.alterRefusedOperation = QStringLiteral("2");
    d.deleteRefusedOperation = QStringLiteral("1");
    d.printRefusedOperation = QStringLiteral("4");
    ScriptedMessages messages;
    auto form = shown(QStringLiteral("002"), std::make_unique<MaintenanceForm>(d));
    searchAll(*form);
    Click(form.get(), button);
    QCOMPARE(messages.texts(), QStringList{kUnauthorised});
    QCOMPARE(log(), QStringList{row});
    QVERIFY(!form->InEditMode());
}

void TestMaintenanceForm::listStatementOfTheForm()
{
    ScriptedMessages messages;
    QList<ReportDocument> documents;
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
    QVERIFY(form->LastListStatement().isEmpty());
    messages.clear();
    Click(form.get(), QStringLiteral("B_IMPRIMIR"));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Não é Possivel Imprimir!")});
    QCOMPARE(documents.size(), 1);
}

void TestMaintenanceForm::runsWaitForTheEditToEnd_data()
{
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<QString>("ending"); // the button or key that ends the edit
    QTest::addColumn<QString>("storedVLR"); // row 00002 afterwards
    QTest::newRow("alteration saved") << false << "B_GRAVAR" << "33,00";
    QTest::newRow("alteration cancelled") << false << "B_CANCELAR" << "20,50";
    QTest::newRow("alteration left with Esc") << false << "Esc" << "20,50";
    QTest::newRow("insert cancelled") << true << "B_CANCELAR" << "20,50";
}

void TestMaintenanceForm::runsWaitForTheEditToEnd()
{
    QFETCH(bool, inserting);
    QFETCH(QString, ending);
    QFETCH(QString, storedVLR);
    ScriptedMessages messages;
    auto form = shown(QStringLiteral("001"), std::make_unique<TFTST_RUN_P>());
    searchAll(*form);
    form->SetRow(2);
    QVERIFY(form->B_SOMAR->isEnabled());
    Click(form.get(), inserting ? QStringLiteral("B_NOVO") : QStringLiteral("B_ALTERAR"));
    QVERIFY(form->InEditMode());
    QVERIFY(!form->B_SOMAR->isEnabled());
    QLineEdit *vlr = form->AmountField(QStringLiteral("EditVLR"));
    vlr->setFocus();
    vlr->selectAll();
    QTest::keyClicks(vlr, QStringLiteral("33,00"));
    // The button does not run under the open edit.
    form->B_SOMAR->click();
    QCOMPARE(form->runs, 0);
    if (ending == QLatin1String("Esc"))
        QTest::keyClick(vlr, Qt::Key_Escape);
    else
        Click(form.get(), ending);
    QVERIFY(!form->InEditMode());
    QVERIFY(form->isVisible());
    QVERIFY2(messages.shown().isEmpty(), qPrintable(messages.lastText()));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select VLR From TST Where ID_TST = '00002'")), storedVLR);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TST")), QStringLiteral("4"));
    QVERIFY(form->B_SOMAR->isEnabled());
    form->B_SOMAR->click();
    QCOMPARE(form->runs, 1);

    // A run its form does not offer stays off in browse state too.
    form->available = false;
    Click(form.get(), QStringLiteral("B_ALTERAR"));
    Click(form.get(), QStringLiteral("B_CANCELAR"));
    QVERIFY(!form->B_SOMAR->isEnabled());
}

void TestMaintenanceForm::runListsAgain()
{
    ScriptedMessages messages;
    auto form = shown(QStringLiteral("001"), std::make_unique<TFTST_RUN_P>());
    // Before any search there is no list to read again.
    Click(form.get(), QStringLiteral("B_SOMAR"));
    QCOMPARE(keys(*form), QStringList{""});
    form->CB_FIELD->setCurrentIndex(1);
    emit form->CB_FIELD->activated(1);
    form->CB_PESQ->setChecked(false);
    form->EditPESQ->setText(QStringLiteral("A"));
    form->B_PESQClick();
    QCOMPARE(keys(*form), (QStringList{"00001", "00003"}));
    form->SetRow(2);
    // A search typed and not yet run is not what the list shows.
    form->EditPESQ->setText(QStringLiteral("J"));
    Click(form.get(), QStringLiteral("B_SOMAR"));
    QCOMPARE(keys(*form), (QStringList{"00001", "00003"}));
    QCOMPARE(form->Cell(3, 1), QStringLiteral("12,00"));
    QCOMPARE(form->Cell(3, 2), QStringLiteral("2,00"));
    QCOMPARE(form->Row(), 2);
    // The page shows the row as stored now: an alteration saves what the run wrote.
    QCOMPARE(form->AmountField(QStringLiteral("EditVLR"))->text(), QStringLiteral("2,00"));
    Click(form.get(), QStringLiteral("B_ALTERAR"));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select VLR From TST Where ID_TST = '00003'")), QStringLiteral("2,00"));
    QVERIFY(messages.shown().isEmpty());
}

void TestMaintenanceForm::escapeCancelsTheEdit_data()
{
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<bool>("fromCombo"); // Esc pressed with the focus on a combo of the page
    QTest::newRow("insert") << true << false;
    QTest::newRow("alteration") << false << false;
    QTest::newRow("alteration, focus on a combo") << false << true;
}

void TestMaintenanceForm::escapeCancelsTheEdit()
{
    QFETCH(bool, inserting);
    QFETCH(bool, fromCombo);
    ScriptedMessages messages;
    auto form = open(QStringLiteral("001"));
    searchAll(*form);
    form->SetRow(3);
    Click(form.get(), inserting ? QStringLiteral("B_NOVO") : QStringLiteral("B_ALTERAR"));
    QLineEdit *nom = form->LineField(QStringLiteral("EditNOM"));
    nom->selectAll();
    QTest::keyClicks(nom, QStringLiteral("OUTRO NOME"));
    QWidget *focus = nom;
    if (fromCombo) {
        focus = form->ComboField(QStringLiteral("EditEST"));
        focus->setFocus();
    }
    QTest::keyClick(focus, Qt::Key_Escape);
    QVERIFY(!form->InEditMode());
    QVERIFY(form->isVisible());
    QCOMPARE(form->CurrentKey(), QStringLiteral("00003"));
    QCOMPARE(nom->text(), QStringLiteral("ANTONIO"));
    QCOMPARE(keys(*form), (QStringList{"00001", "00002", "00003", "00004"}));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Group_Concat(NOM Order By ID_TST) From TST")),
             QStringLiteral("ANA,MARIANA,ANTONIO,JOANA"));
    QVERIFY(log().isEmpty());
    QVERIFY(messages.shown().isEmpty());
}

void TestMaintenanceForm::controlASelectsTextInTextBoxes_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("alters");
    QTest::newRow("search box") << "EditPESQ" << false;
    QTest::newRow("list") << "G_LISTA" << true;
    QTest::newRow("search column (not typed into)") << "CB_FIELD" << true;
}

void TestMaintenanceForm::controlASelectsTextInTextBoxes()
{
    QFETCH(QString, focus);
    QFETCH(bool, alters);
    ScriptedMessages messages;
    auto form = open(QStringLiteral("001"));
    form->CB_FIELD->setCurrentIndex(1);
    emit form->CB_FIELD->activated(1);
    form->CB_PESQ->setChecked(false);
    form->EditPESQ->setText(QStringLiteral("MAR"));
    form->B_PESQClick();
    QCOMPARE(keys(*form), QStringList{"00002"});
    auto *target = form->findChild<QWidget *>(focus);
    QVERIFY(target);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(form->InEditMode(), alters);
    if (alters) {
        QCOMPARE(form->EditKind(), 1);
        QCOMPARE(form->LineField(QStringLiteral("EditNOM"))->text(), QStringLiteral("MARIANA"));
    } else {
        QCOMPARE(form->EditPESQ->selectedText(), QStringLiteral("MAR"));
        // Typing over the selection replaces the search text, not a field of the row.
        QTest::keyClicks(form->EditPESQ, QStringLiteral("jo"));
        QCOMPARE(form->EditPESQ->text(), QStringLiteral("JO"));
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select NOM From TST Where ID_TST = '00002'")),
                 QStringLiteral("MARIANA"));
    }
    QVERIFY(messages.shown().isEmpty());
}

QTEST_MAIN(TestMaintenanceForm)
#include "tst_maintenance_form.moc"
