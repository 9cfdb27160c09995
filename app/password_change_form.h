#pragma once
// "Manutenção de Senhas": the logged-in user changes his own password.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QStatusBar;

class TFSEN : public QDialog {
    Q_OBJECT
public:
    explicit TFSEN(QWidget *parent = nullptr);

    QLineEdit *EditCOD;
    QLineEdit *EditAPE;
    QLineEdit *EditNOM;
    QLineEdit *EditSEN;
    QLineEdit *EditNOVA1;
    QLineEdit *EditNOVA2;
    QPushButton *B_CONFIRMA;
    QPushButton *B_CANCELA;
    QStatusBar *StatusBar1;

    // Reads the current user's row; without one (the built-in user) the form
    // closes as soon as it is up. Returns false then.
    bool FormShow();
    void B_CONFIRMAClick();
    void B_CANCELAClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool formKey(QKeyEvent *event);
    QString m_storedPassword;
};

extern TFSEN *FSEN;
