#pragma once
// The wait window: a borderless black panel with the status text, shown while
// a slow step runs. Whoever shows it frees it.
#include <QDialog>

class QLabel;

class TFAGUARDE : public QDialog {
    Q_OBJECT
public:
    explicit TFAGUARDE(QWidget *parent = nullptr);
    ~TFAGUARDE() override;

    QLabel *STATUS;

    // Sets the status text and paints it at once (the event loop may not run
    // until the slow step is over).
    void SetStatus(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_hourglass = false;
};

// Flashes the wait window: shows it, lets it paint and releases it.
void ShowWaitForm();

// Shows the wait window for the lifetime of this object.
class WaitWindowScope {
public:
    explicit WaitWindowScope(const QString &status = {});
    ~WaitWindowScope();
    WaitWindowScope(const WaitWindowScope &) = delete;
    WaitWindowScope &operator=(const WaitWindowScope &) = delete;

private:
    TFAGUARDE *m_form;
};
