#pragma once
// What the two adjustment windows of the pre-billing templates share: the
// status bar, the show step, and the keyboard (Enter moves to the next
// control, Esc closes, the apostrophe never reaches a field). Memos named in
// `EnterTakers` keep Enter for their new lines.
#include <QDialog>
#include <QList>

class QKeyEvent;
class QStatusBar;

class PreBillingToolDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreBillingToolDialog(const QString &formName, QWidget *parent = nullptr);
    ~PreBillingToolDialog() override;

    QStatusBar *Status = nullptr;

    void FormShow();
    void B_FECHARClick();

protected:
    QList<QWidget *> EnterTakers;

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool FormKeyPress(QKeyEvent *event);
};
