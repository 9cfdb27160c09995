#pragma once
// The printed layouts of the credit and debit postings. MOD_01 is the list
// with its column of settled amounts and, under the count, the six totals
// the caller hands in once the rows are read (RowsRead): the list's totals
// as read with the rows printed, those the screen then shows beside it.
#include "common/report/list_report.h"
#include "finance/engine/posting_receipt.h"

#include <QImage>
#include <QString>

class QWidget;

class TFLAN_I {
public:
    static constexpr const char *Name = "FLAN_I";

    // `receiptMode`: made by a receipt, which brings its own texts; a list
    // print makes its own without it, so it always reads its rows.
    explicit TFLAN_I(bool receiptMode = false) : m_receiptMode(receiptMode) {}
    bool ReceiptMode() const { return m_receiptMode; }

    QString Caption;   // "Relatório de Lançamentos Financeiros"
    QString TITULO;    // "Listagem de Lançamentos Financeiros"
    QString RODAPE;
    QImage EditLOGO;
    bool EditLOGOStretch = false;
    // The six totals as shown ("1234,56").
    // Runs once every row is read, before the totals are printed: a list
    // summed as it is read fills them here.
    std::function<void()> RowsRead;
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

    // MOD_03: the receipt or payment voucher of one posting, two copies on
    // one A4 page (the open balance above, the amount below).
    PostingReceiptTexts Receipt;
    QImage EditLOGO3;
    bool EditLOGO3Stretch = false;
    ReportDocument MOD_03() const;
    void PreviewMOD_03(QWidget *parent = nullptr) const;

private:
    bool m_receiptMode = false;
};
