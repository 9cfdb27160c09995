#include "main_window.h"

TFPRI *FPRI = nullptr;

TFPRI::TFPRI(QWidget *parent)
    : QMainWindow(parent)
{
    FPRI = this;
    setObjectName(QStringLiteral("FPRI"));
    setWindowTitle(QStringLiteral("ORBEX - 2.0"));
}
