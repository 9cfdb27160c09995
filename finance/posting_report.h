#pragma once
// The printed layouts of the credit and debit postings. MOD_01 is the list
// with its column of settled amounts and, under the count, the six totals
// the caller hands in (they are the totals of the list on the screen, not
// sums of the printed columns).
#include "common/report/list_report.h"

#include <QImage>
#include <QString>

class QWidget;

class TFLAN_I {
public:
    static constexpr const char *Name = "FLAN_I";

    QString Caption;   // "Relatório de Lançamentos Financeiros"
    QString TITULO;    // "Listagem de Lançamentos Financeiros"
    QString RODAPE;
    QImage EditLOGO;
    bool EditLOGOStretch = false;
    // The six totals as shown ("1234,56").
    QString QR_PAG;  // A Pagar
    QString QR_REC;  // A Receber
    QString QR_SLD;  // Em Aberto
    QString QRPAG_L; // Pagamentos
    QString QRREC_L; // Recebimentos
    QString QRSLD_L; // Liquidados

    static QList<ListColumn> Columns();
    // The list of `rows` (postings with CADGERNOM) with the totals.
    ReportDocument MOD_01(RowSource &rows) const;
    void PreviewMOD_01(RowSource &rows, QWidget *parent = nullptr) const;
};
