// Navigation, picker mode, keyboard and closing of the maintenance forms.
#include "maintenance_form.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "app/record_lookup.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/errors.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "common/widgets/dialog_keys.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"
#include "common/widgets/screen_fit.h"
#include "common/widgets/tab_chain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "common/report/report_preview.h"
#include "common/report/row_source.h"

namespace {

// FormClose shows this when the search group is disabled, the same test InEditMode uses for a
// record being inserted or altered.
const QString kRegistroEmEdicao = QStringLiteral("Registro em edição! Não é possível fechar janela.");

} // namespace

// --- navigation ---------------------------------------------------------

void MaintenanceForm::moveTo(int row)
{
    // SetRow keeps the number within the listed rows and loads the record only when the row really
    // changes.
    SetRow(row);
}

// The four navigation buttons share one scheme. With gridNavigation set, GridNavigation gets the
// button's code (1 first, 2 previous, 3 next, 4 last) with the current row and count, and
// MoverGrid carries out its answer. Otherwise the button moves the list itself, and does nothing
// at the edge.
void MaintenanceForm::B_PRIMEIROClick()
{
    if (m_d.gridNavigation) {
        m_navigationResult = GridNavigation(1, Row(), RowCount());
        MoverGrid();
    } else if (Row() >= 2) {
        moveTo(1);
    }
}

void MaintenanceForm::B_ANTERIORClick()
{
    if (m_d.gridNavigation) {
        m_navigationResult = GridNavigation(2, Row(), RowCount());
        MoverGrid();
    } else if (Row() >= 2) {
        moveTo(Row() - 1);
    }
}

void MaintenanceForm::B_PROXIMOClick()
{
    if (m_d.gridNavigation) {
        m_navigationResult = GridNavigation(3, Row(), RowCount());
        MoverGrid();
    } else if (Row() < RowCount() - 1) {
        // Rows count from 1 and RowCount() is one more than the rows listed: with 5 rows it gives
        // 6, so row 4 may still move on and row 5 may not.
        moveTo(Row() + 1);
    }
}

void MaintenanceForm::B_ULTIMOClick()
{
    if (m_d.gridNavigation) {
        m_navigationResult = GridNavigation(4, Row(), RowCount());
        MoverGrid();
    } else if (Row() < RowCount() - 1) {
        moveTo(RowCount() - 1);
    }
}

void MaintenanceForm::MoverGrid()
{
    // An empty answer leaves both the row and the buttons as they were.
    if (m_navigationResult.isEmpty())
        return;
    // The answer is one state character followed by the row number: "212" moves to row 12 with
    // state 2, which leaves only the first and previous buttons enabled. State 1 enables only next
    // and last, 3 enables all four, and another character disables all four.
    moveTo(m_navigationResult.mid(1).toInt());
    const QChar state = m_navigationResult.at(0);
    const bool backwards = state == QLatin1Char('2') || state == QLatin1Char('3');
    const bool forwards = state == QLatin1Char('1') || state == QLatin1Char('3');
    B_PRIMEIRO->setEnabled(backwards);
    B_ANTERIOR->setEnabled(backwards);
    B_PROXIMO->setEnabled(forwards);
    B_ULTIMO->setEnabled(forwards);
}

// --- picker mode ----------------------------------------------------------

QString MaintenanceForm::PickedKey(bool) const
{
    // The key comes from the list's current row, not from the key box of the page.
    return CurrentKey();
}

bool MaintenanceForm::PickAllowed(const QString &)
{
    return true;
}

void MaintenanceForm::PickAndClose(bool byDoubleClick)
{
    const QString key = PickedKey(byDoubleClick);
    // A refused key leaves the form open and PickerResult untouched.
    if (!PickAllowed(key))
        return;
    AppState().PickerResult = key;
    close();
}

void MaintenanceForm::G_LISTADblClick()
{
    // Outside picker mode a double click goes through AlterShownRecord, so a row gone or changed
    // elsewhere is told before the alteration opens.
    if (InPickerMode())
        PickAndClose(true);
    else
        AlterShownRecord();
}

// --- keyboard -----------------------------------------------------------

bool MaintenanceForm::EditPESQKeyDown(QKeyEvent *event)
{
    // True means the key is used up here; false passes it on to FormKeyPress and, if that declines
    // it too, to the search box.
    const int row = Row();
    const int last = RowCount() - 1;
    switch (event->key()) {
    case Qt::Key_Home:
        // Home and End move the list first. Once the list is at that end, the key goes on to the
        // box and moves its text cursor.
        if (row > 1) {
            SetRow(1);
            return true;
        }
        return false;
    case Qt::Key_Up:
        if (row > 1)
            SetRow(row - 1);
        // Used up even at the first row, so Up and Down never act on the search box itself.
        return true;
    case Qt::Key_Down:
        if (row < last)
            SetRow(row + 1);
        return true;
    case Qt::Key_End:
        if (row < last) {
            SetRow(last);
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (InPickerMode())
            PickAndClose(false);
        // Enter stays here in both modes, so in the search box it does not move the focus on as it
        // does in other fields.
        return true;
    default:
        return false;
    }
}

bool MaintenanceForm::FormKeyPress(QKeyEvent *event)
{
    // Keypad keys carry an extra modifier; left in, it would make the exact comparison with Ctrl
    // below fail.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();

    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        if (isVisible())
            focusNextPrevChild(true);
        return true;
    }

    if (mods == Qt::ControlModifier) {
        // Unless shortcutsFollowButtons is set, a shortcut runs even while its button is disabled.
        const bool always = !m_d.shortcutsFollowButtons;
        auto shortcut = [&](QWidget *condition, void (MaintenanceForm::*handler)()) {
            if (always || condition->isEnabled()) {
                (this->*handler)();
                return true;
            }
            return false;
        };
        switch (key) {
        case Qt::Key_N:
            if (shortcut(B_NOVO, &MaintenanceForm::B_NOVOClick))
                return true;
            break;
        case Qt::Key_A:
            // In a box being typed into the key selects its text: a clerk
            // selecting a search text must not start an alteration.
            if (TakesSelectAll(QApplication::focusWidget()))
                return false;
            if (shortcut(B_ALTERAR, &MaintenanceForm::AlterShownRecord))
                return true;
            break;
        case Qt::Key_E:
            if (shortcut(B_EXCLUIR, &MaintenanceForm::DeleteShownRecord))
                return true;
            break;
        case Qt::Key_I:
            if (shortcut(B_IMPRIMIR, &MaintenanceForm::B_IMPRIMIRClick))
                return true;
            break;
        case Qt::Key_G:
            if (shortcut(B_GRAVAR, &MaintenanceForm::B_GRAVARClick))
                return true;
            break;
        case Qt::Key_R:
            // Unlike the other shortcuts, this one needs its button enabled whatever
            // shortcutsFollowButtons says, and cancelShortcut as well.
            if (m_d.cancelShortcut && B_CANCELAR->isEnabled()) {
                B_CANCELARClick();
                return true;
            }
            break;
        case Qt::Key_P:
            if (shortcut(GB_PESQ, &MaintenanceForm::SearchAsShown))
                return true;
            break;
        default:
            break;
        }
    }

    if (key == Qt::Key_Escape) {
        // An enabled search group means no record is in edit, so Esc closes the form. The key is
        // then passed on, and keyPressEvent swallows it.
        if (GB_PESQ->isEnabled()) {
            B_FECHARClick();
            return false;
        }
        // A row being inserted or altered: Esc gives it up as Cancelar does.
        if (B_CANCELAR->isEnabled()) {
            B_CANCELARClick();
            return true;
        }
        return false;
    }

    // Only a single printable character without Ctrl or Alt goes further; Tab (code 9) or an arrow
    // key, which has no text, is left to the focused widget.
    const QString text = event->text();
    if (text.size() != 1 || text.at(0).unicode() < 32 || (mods & (Qt::ControlModifier | Qt::AltModifier)))
        return false;

    if (G_LISTA->hasFocus()) {
        // A character typed on the list starts the search text.
        EditPESQ->setFocus(Qt::OtherFocusReason);
        SetMaskedText(EditPESQ, text.toUpper());
        // The cursor goes to the end with nothing selected, so the next character is added: "s"
        // then "i" gives "SI".
        EditPESQ->end(false);
        return true;
    }
    // Apostrophes never reach a field.
    return text.at(0) == QLatin1Char('\'');
}

bool MaintenanceForm::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        // The notes field takes Enter for itself: key preview is off while it has the focus.
        if (auto *memo = qobject_cast<QPlainTextEdit *>(watched); memo && m_fields.key(memo).size() > 0)
            KeyPreview = type == QEvent::FocusOut;
        return false;
    }
    if (type != QEvent::KeyPress)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || (w != this && !isAncestorOf(w)))
        return false;
    // A key event travels up to the parents when ignored; act once, for the focus widget.
    QWidget *focus = QApplication::focusWidget();
    // With no focus widget, the form itself stands in for it.
    if (focus ? w != focus : w != this)
        return false;
    if (!KeyPreview)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // The search box's own keys are tried first, as FormKeyPress would take Enter to move the
    // focus.
    if (w == EditPESQ && EditPESQKeyDown(key))
        return true;
    return FormKeyPress(key);
}

void MaintenanceForm::keyPressEvent(QKeyEvent *event)
{
    // Esc and Enter were dealt with by the key preview; a dialog's own
    // reading of them (close, press the default button) does not apply.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// --- closing --------------------------------------------------------------

bool MaintenanceForm::FormClose()
{
    if (!GB_PESQ->isEnabled()) {
        ShowWarning(kRegistroEmEdicao);
        return false;
    }
    // The result is ignored on purpose: a failure to store the search preferences is shown, but
    // does not keep the form open.
    Guarded([this] {
        SearchPreferences(QString::number(CB_FIELD->currentIndex()),
                          CB_PESQ->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), AppState().CurrentUserId,
                          m_d.formKey);
    });
    if (FDados)
        FDados->QAUX_P.Close();
    return true;
}

void MaintenanceForm::closeEvent(QCloseEvent *event)
{
    // FormClose has already passed, so its check and its storing of preferences are not repeated.
    if (m_closing) {
        QDialog::closeEvent(event);
        return;
    }
    if (!FormClose()) {
        event->ignore();
        return;
    }
    // Set before the base call, because QDialog::closeEvent calls reject(), which would otherwise
    // call close() again.
    m_closing = true;
    QDialog::closeEvent(event);
}

void MaintenanceForm::reject()
{
    // A visible form is sent through close(), so that a rejection also meets FormClose and cannot
    // drop a record in edit.
    if (m_closing || !isVisible())
        QDialog::reject();
    else
        close();
}
