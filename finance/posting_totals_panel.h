#pragma once
// The six totals under a list of postings: what is to be paid and received,
// what is open, and what was paid, received and settled, each caption in its
// colour and dotted out to its bold amount. The posting forms and the posting
// search show the same panel and hand its texts to the printed list.
#include "app/maintenance_form.h"
#include "finance/engine/posting_list.h"

#include <QWidget>

class QLabel;
class TFLAN_I;

// The eight columns of a list of postings.
QList<GridColumn> PostingListGridColumns();
// The six totals of a list of postings as it last read them: the server's
// sums of its set or, where the server could not sum it, the sums of its rows.
PostingTotals PostingListTotals(const MaintenanceListModel &model);

class PostingTotalsPanel : public QWidget {
    Q_OBJECT
public:
    explicit PostingTotalsPanel(QWidget *parent = nullptr);

    QLabel *LabelPAG = nullptr;   // A Pagar
    QLabel *LabelREC = nullptr;   // A Receber
    QLabel *LabelSLD = nullptr;   // Em Aberto
    QLabel *LabelPAG_L = nullptr; // Pagamentos
    QLabel *LabelREC_L = nullptr; // Recebimentos
    QLabel *LabelSLD_L = nullptr; // Liquidados

    // On screen the sums read like the list beside them: two decimals, no
    // dots between thousands.
    void Show(const PostingTotals &totals);
    // The totals are being read again: each figure says so until Show.
    void ShowPending();
    // The list's totals, into the printed list's summary, grouped in
    // thousands like the printed rows above them.
    static void CopyTo(const PostingTotals &totals, TFLAN_I &report);
};
