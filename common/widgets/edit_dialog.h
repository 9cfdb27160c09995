#pragma once
// The small modal dialogs in which one row is typed and saved: the buttons
// "&Salvar" (B_SALVAR, also Ctrl+G) and "&Cancelar" (B_CANCELAR, also
// Ctrl+R; Esc cancels as in every dialog), and Enter moving on to the next
// field instead of pressing a button.
#include <QDialog>
#include <QList>

#include <functional>

class QBoxLayout;
class QPushButton;

class EditDialog : public QDialog {
    Q_OBJECT
public:
    explicit EditDialog(QWidget *parent = nullptr);

    QPushButton *B_SALVAR = nullptr;
    QPushButton *B_CANCELAR = nullptr;

    virtual void B_SALVARClick() = 0;
    // Closes without saving.
    virtual void B_CANCELARClick();

    // The dialog closed because the row it was to alter is no longer stored:
    // another station deleted it after the list showed it. Nothing was
    // written; the opener tells the clerk and lists its rows again.
    bool RowGoneFound() const { return m_rowGone; }

protected:
    // An alteration's unit of work: the row of `table` that `condition`
    // finds is locked first (LockStoredRow), then `writes` run (the log row,
    // the update). When the row is gone the unit is undone with all it wrote,
    // the dialog closes (CloseAsRowGone) and false is returned: an update
    // that finds no row is never a save.
    bool WriteOntoStoredRow(const QString &table, const QString &condition, const std::function<void()> &writes);
    // The row an alteration reads on opening, or writes, is gone: the
    // dialog closes as soon as its opening is over, with RowGoneFound set.
    void CloseAsRowGone();

    // Adds the two buttons to `row` and wires them and their shortcuts.
    void AddSaveCancel(QBoxLayout *row);
    // Enter moves on from each of `fields` (its keys reach the dialog first).
    void MoveOnEnter(const QList<QWidget *> &fields);
    // Enter moves on from every field of the dialog but those of `except`
    // (a notes memo in which Enter makes a new line).
    void MoveOnEnterEverywhere(const QList<QWidget *> &except = {});
    // Typed apostrophes are dropped in the watched fields.
    bool DiscardApostrophe = false;

    bool eventFilter(QObject *watched, QEvent *event) override;
    // A new title widens the dialog until the title bar can show it whole
    // ("Manutenção de Bloqueio de Lançamentos / Portador" was cut).
    bool event(QEvent *event) override;

private:
    // The window's least size: its fields' and its title's.
    void keepLeastSize();
    int m_titleWidth = 0;
    bool m_rowGone = false;
};
