#pragma once
// The printed list of the general register: the rows of the form's current
// search, in its order, with the phones shown through the phone mask.
#include "common/report/list_report.h"

#include <QString>

class QWidget;

class TFCADGER_I {
public:
    // Opens QAUX with `listStatement` (the form's search) and sets the layout
    // up with the parameters row's footer and logo.
    explicit TFCADGER_I(const QString &listStatement);
    // Closes QAUX.
    ~TFCADGER_I();
    TFCADGER_I(const TFCADGER_I &) = delete;
    TFCADGER_I &operator=(const TFCADGER_I &) = delete;

    // The shown name of the report form, for `Tela` while it previews.
    static constexpr const char *Name = "FCADGER_I";
    static QList<ListColumn> Columns();

    ListReport Report;

    // Lays out the list of the rows of QAUX.
    ReportDocument MOD_01();
    // Lays out and previews modally.
    void Preview(QWidget *parent);
};
