#pragma once
// The exit question "Confirma Saída ?" asked when the main window closes
// after a login. The answer goes to ExitConfirmed.
#include <QDialog>

class QPushButton;

class TFSN : public QDialog {
    Q_OBJECT
public:
    explicit TFSN(QWidget *parent = nullptr);

    QPushButton *BSim;
    QPushButton *BNao;

    void BSimClick();
    void BNaoClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

extern TFSN *FSN;
