#include "app/dialog_browser.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "common/app_state.h"
#include "common/unit_of_work.h"
#include "common/widgets/message_service.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>

DialogBrowser::DialogBrowser(RegisterDescription description, QWidget *parent)
    : MaintenanceForm(std::move(description), parent)
{
    // No edit page and no edit state: the dialog does the typing.
    PC_CAD->setTabVisible(PC_CAD->indexOf(TS_CAD), false);
    for (QPushButton *b : {B_GRAVAR, B_CANCELAR, B_PRIMEIRO, B_ANTERIOR, B_PROXIMO, B_ULTIMO})
        b->hide();
}

QString DialogBrowser::RefusalRecordId(const QString &) const
{
    return kBuiltInUser;
}

QString DialogBrowser::PrintRecordId() const
{
    return kBuiltInUser;
}

void DialogBrowser::openEditDialog(int tag)
{
    const QString key = CurrentKey();
    const bool emptyList = key.isEmpty();
    m_rememberedKey = key;
    // The search run on showing again reads the preferences: they are the
    // ones on the screen now.
    SearchPreferences(QString::number(CB_FIELD->currentIndex()),
                      CB_PESQ->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), AppState().CurrentUserId,
                      Description().formKey);
    // QWidget's own setVisible: a modal dialog hidden as a dialog would end
    // the modal run of whoever opened it.
    if (HideWhileEditing)
        QWidget::setVisible(false);
    const DialogOutcome outcome = ExecEditDialog(tag, key);
    if (!outcome.saved.isEmpty()) {
        // The list searched again shows the row saved, even where it was
        // empty before.
        m_rememberedKey = outcome.saved;
        m_firstSearchGuard = 1;
    } else if (emptyList) {
        // An empty list stays empty: the search run on showing again only
        // arms the first-search guard.
        m_firstSearchGuard = 0;
    }
    if (HideWhileEditing && !isVisible())
        QWidget::setVisible(true); // runs FormShow
    else
        FormShow();
    if (outcome.rowGone)
        TellRowGone();
}

void DialogBrowser::B_NOVOClick()
{
    Guarded([this] {
        if (!Allowed(QStringLiteral("INS")))
            return;
        openEditDialog(0);
    });
}

void DialogBrowser::B_ALTERARClick()
{
    Guarded([this] {
        if (!Allowed(QStringLiteral("ALT")))
            return;
        if (CurrentKey().isEmpty())
            return;
        openEditDialog(1);
    });
}

bool DialogBrowser::ConfirmDeletion(const QString &question)
{
    return AskYesNo(question);
}

void DialogBrowser::B_EXCLUIRClick()
{
    Guarded([this] {
        if (!Allowed(QStringLiteral("EXC")))
            return;
        const QString key = CurrentKey();
        if (key.isEmpty())
            return;
        if (!ConfirmDeletion(Description().deleteQuestion + QStringLiteral("\"[ ") + key + QStringLiteral(" ]\"")
                             + Description().deleteQuestionEnd))
            return;
        const UnitOfWorkAction deleting(UnitAction::Deletion);
        // A row another station deleted while the question stood is no
        // deletion: RowGone, told by Guarded.
        RunUnitOfWork([&] {
            LockRow(key);
            FDados->QAUX.ExecSQL(DeleteStatement(key));
        });
        refillAfterDelete(RowAfterDelete(Row(), RowCount()));
    });
}

bool DialogBrowser::EditPESQKeyDown(QKeyEvent *event)
{
    // Enter in the search box alters the row, there being no edit page to move to.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !InPickerMode()) {
        AlterShownRecord();
        return true;
    }
    return MaintenanceForm::EditPESQKeyDown(event);
}
