#pragma once
// The printed list of the service-call agenda: each call of the form's
// current search on a line, with its notes on a second line under it.
#include "common/report/list_report.h"

#include <QString>

class QWidget;

class TFCADGER_AGD_I {
public:
    // Opens QAUX with `listStatement` (the form's search) and sets the layout
    // up with the parameters row's footer and logo.
    explicit TFCADGER_AGD_I(const QString &listStatement);
    // Closes QAUX.
    ~TFCADGER_AGD_I();
    TFCADGER_AGD_I(const TFCADGER_AGD_I &) = delete;
    TFCADGER_AGD_I &operator=(const TFCADGER_AGD_I &) = delete;

    // The shown name of the report form, for `Tela` while it previews.
    static constexpr const char *Name = "FCADGER_AGD_I";
    static QList<ListColumn> Columns();

    ListReport Report;

    ReportDocument MOD_01();
    void Preview(QWidget *parent);
};
