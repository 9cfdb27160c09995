#pragma once
// The main window.
#include <QMainWindow>

class TFPRI : public QMainWindow {
    Q_OBJECT
public:
    explicit TFPRI(QWidget *parent = nullptr);
};

extern TFPRI *FPRI;
