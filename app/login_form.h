#pragma once
// The login form and, through the same base, the authorisation prompt: a list
// of the active users' nicknames and a password box, with the master password
// "QJX" and a try counter that gives up after the fourth failed try.
#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;

class TLoginFormBase : public QDialog {
    Q_OBJECT
public:
    QListWidget *CB_USR;
    QLineEdit *EditSEN;
    QPushButton *B_Entrar;
    QPushButton *B_Cancelar;
    QLabel *Label_T1;
    QLabel *Label_T3;
    QStatusBar *Status;

    int Tries() const { return m_tries; }

    // Fills CB_USR with the active users, first one selected. Each item keeps
    // its user's key, so two users sharing a nickname stay two users.
    void FormShow();
    // One try; also Enter in the password box and a double click on the list.
    void B_EntrarClick();
    void B_CancelarClick();
    void CB_USRClick();
    // Home, End, Up, Down move the list's selection; Enter makes a try.
    // Returns true when the key was consumed.
    bool EditSENKeyDown(QKeyEvent *event);

protected:
    TLoginFormBase(const QString &title, QWidget *parent);

    // The form key of the log rows ("FEntrada", "FUSR_AUT").
    virtual QString LogForm() const = 0;
    virtual void MasterPasswordAccepted() = 0;
    virtual void UserAccepted(const QString &userId, const QString &nickname) = 0;
    virtual void TriesExhausted() = 0;
    virtual void Cancelled() = 0;

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void selectRow(int row);
    bool formKey(QKeyEvent *event);

    int m_tries = 0;
};

class TFEntrada : public TLoginFormBase {
    Q_OBJECT
public:
    explicit TFEntrada(QWidget *parent = nullptr);

protected:
    QString LogForm() const override;
    void MasterPasswordAccepted() override;
    void UserAccepted(const QString &userId, const QString &nickname) override;
    void TriesExhausted() override;
    void Cancelled() override;
};

extern TFEntrada *FEntrada;
