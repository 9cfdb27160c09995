#pragma once
// The small registers of the test's own that the maintenance-form template's
// suites drive (search, saving, deletion and rights, keyboard, picker and
// print), their tables, and what every one of those suites does first.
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

namespace maintenance_fixture {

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
inline std::unique_ptr<Form> shown(const QString &user, std::unique_ptr<Form> form)
{
    AppState().CurrentUserId = user;
    AppState().CurrentUserIdCopy = user;
    form->setWindowModality(Qt::NonModal);
    form->show();
    form->activateWindow();
    [&] { QVERIFY(QTest::qWaitForWindowActive(form.get())); }();
    return form;
}

inline QStringList keys(const MaintenanceForm &form)
{
    QStringList k;
    for (int r = 1; r < form.RowCount(); ++r)
        k << form.Cell(0, r);
    return k;
}

// The tables of the test registers, their rights and users, on the suite's
// own database (already created and opened), and TFTST_P registered for the
// pickers. The clock stands at 03/02/2010 09:05:07.
inline void CreateTables()
{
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

// The rows every test starts from.
inline void ResetRows()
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

inline std::unique_ptr<TFTST_P> OpenTestForm(const QString &user, bool fullRangeTest = false)
{
    return shown(user, std::make_unique<TFTST_P>(fullRangeTest));
}

inline QStringList LogRows()
{
    return TestDatabase::Rows(QStringLiteral("Select ID_USR, ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS, DAT, HOR From SEG_HIS"));
}

inline void SearchAll(MaintenanceForm &form)
{
    form.EditPESQ->clear();
    form.B_PESQClick();
    form.B_PESQClick();
}

} // namespace maintenance_fixture
