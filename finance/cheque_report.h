#pragma once
// The printed list of cheques (layout MOD_01, on Letter paper): code,
// holder, type, due date, amount and origin of every listed cheque, and under
// the count the credits, debits and their balance as the form summed them.
#include "common/report/list_report.h"

#include <QImage>
#include <QString>

class QWidget;

class TFCHQ_I {
public:
    static constexpr const char *Name = "FCHQ_I";

    QString Caption;   // "Relatório de Cheques"
    QString TITULO;    // "Listagem de Cheques"
    QString RODAPE;
    QImage EditLOGO;
    bool EditLOGOStretch = false;
    // The sums as shown ("1234,56").
    QString QR_CRE; // Créditos
    QString QR_DEB; // Débitos
    QString QR_SLD; // Saldo

    static QList<ListColumn> Columns();
    ReportDocument MOD_01(RowSource &rows) const;
    void PreviewMOD_01(RowSource &rows, QWidget *parent = nullptr) const;
};
