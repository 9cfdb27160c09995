#pragma once
// The about box: one picture and an OK button.
#include <QDialog>

class QFrame;
class QPushButton;

class TFSobre : public QDialog {
    Q_OBJECT
public:
    explicit TFSobre(QWidget *parent = nullptr);

    QFrame *P_FUNDO;
    QPushButton *B_OK;

    void B_OKClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

extern TFSobre *FSobre;
