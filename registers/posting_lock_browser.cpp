#include "registers/posting_lock_browser.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "common/app_state.h"
#include "common/sql.h"
#include "common/widgets/message_service.h"
#include "registers/posting_lock_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>

namespace {
const QString kListSelect =
    QStringLiteral("Select * From POR_PER INNER JOIN POR ON POR_PER.ID_POR = POR.ID_POR");
}

RegisterDescription TFPOR_PER_P::Describe()
{
    RegisterDescription d;
    d.formName = QStringLiteral("FPOR_PER_P");
    d.formKey = QStringLiteral("FPOR_PER");
    d.caption = QStringLiteral("Manutenção de Bloqueio de Lançamentos / Portador");

    d.table = QStringLiteral("POR_PER");
    d.keyColumn = QStringLiteral("ID_POR");
    d.keyWidth = 5;

    d.gridColumns = {
        {QStringLiteral("Código"), 52, QStringLiteral("ID_POR")},
        {QStringLiteral("Descrição"), 219, QStringLiteral("DES")},
        {QStringLiteral("Data Bloqueio"), 77, QStringLiteral("DAT"), FieldFormat::date()},
    };
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("POR_PER.ID_POR"), QStringLiteral("999;0;_")},
        {QStringLiteral("Descrição"), QStringLiteral("POR.DES"), {}, 50},
    };
    d.plainSelect = kListSelect;
    d.filteredOpening = kListSelect + QStringLiteral(" Where (");

    d.deleteQuestion = QStringLiteral("Deseja realmente excluir a Bloqueio de Lançamento / Portador Nº ");
    d.printLogText = QStringLiteral("FPOR_PER - Imprimindo Dados");

    d.reportFormName = QStringLiteral("FPOR_PER_I");
    d.reportCaption = QStringLiteral("Relatório de Bloqueio de Lançamentos / Portador");
    d.reportTitle = QStringLiteral("Listagem de Bloqueio de Lançamentos / Portador");
    d.reportColumns = {
        {QStringLiteral("ID_POR"), QStringLiteral("Dados do Portador"), 18},
        {QStringLiteral("DES"), QString(), 0},
        {QStringLiteral("DAT"), QStringLiteral("Data"), 25, FieldFormat::date()},
    };
    d.printNeedsRow = false;
    d.logoFromFile = true;
    return d;
}

TFPOR_PER_P::TFPOR_PER_P(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
    // No edit page and no edit state: the dialog does the typing.
    PC_CAD->setTabVisible(PC_CAD->indexOf(TS_CAD), false);
    for (QPushButton *b : {B_GRAVAR, B_CANCELAR, B_PRIMEIRO, B_ANTERIOR, B_PROXIMO, B_ULTIMO})
        b->hide();
    // Closed through "&Fechar" or Esc only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

QString TFPOR_PER_P::RefusalRecordId(const QString &) const
{
    return kBuiltInUser;
}

QString TFPOR_PER_P::PrintRecordId() const
{
    return kBuiltInUser;
}

void TFPOR_PER_P::openLockDialog(int tag)
{
    const QString key = CurrentKey();
    const bool emptyList = key.isEmpty();
    m_rememberedKey = key;
    SearchPreferences(QString::number(CB_FIELD->currentIndex()),
                      CB_PESQ->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), AppState().CurrentUserId,
                      Description().formKey);
    {
        TFPOR_PER dialog(this);
        dialog.Tag = tag;
        if (tag == 1)
            dialog.SetLock(key, Cell(1, Row()), ListModel()->Value(QStringLiteral("DAT"), Row()).toDate());
        dialog.exec();
    }
    // An empty list stays empty: the search run on showing again only arms
    // the first-search guard.
    if (emptyList)
        m_firstSearchGuard = 0;
    FormShow();
}

void TFPOR_PER_P::B_NOVOClick()
{
    Guarded([this] {
        if (!Allowed(QStringLiteral("INS")))
            return;
        openLockDialog(0);
    });
}

void TFPOR_PER_P::B_ALTERARClick()
{
    Guarded([this] {
        if (!Allowed(QStringLiteral("ALT")))
            return;
        if (CurrentKey().isEmpty())
            return;
        openLockDialog(1);
    });
}

void TFPOR_PER_P::B_EXCLUIRClick()
{
    Guarded([this] {
        if (!Allowed(QStringLiteral("EXC")))
            return;
        const QString key = CurrentKey();
        if (key.isEmpty())
            return;
        if (!AskYesNo(Description().deleteQuestion + QStringLiteral("\"[ ") + key + QStringLiteral(" ]\"!")))
            return;
        FDados->QAUX.ExecSQL(DeleteStatement(key));
        const int row = RowAfterDelete(Row(), RowCount());
        FDados->QAUX_P.Close();
        LimparLista();
        FDados->QAUX_P.Open(ListQuery());
        MontarLista();
        SetRow(row);
        G_LISTAClick();
    });
}

bool TFPOR_PER_P::EditPESQKeyDown(QKeyEvent *event)
{
    // Enter in the search box alters the lock, having no edit page to move to.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !InPickerMode()) {
        B_ALTERARClick();
        return true;
    }
    return MaintenanceForm::EditPESQKeyDown(event);
}
