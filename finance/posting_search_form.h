#pragma once
// TFLAN_P "Manutenção de Lançamentos Financeiros": finds credit and debit
// postings over ranges of folders, document types, counterparties, accounts,
// dates and billing types (and, on request, the holders and cash compositions
// of their settlements), lists them with six totals and a chart, shows one
// posting's details and settlements, and prints the list. It changes nothing.
#include "finance/engine/posting_list.h"
#include "finance/engine/posting_search.h"

#include <QDialog>
#include <functional>

class MaintenanceListModel;
class PostingTotalsPanel;
class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;
class QTableView;
class QTableWidget;
class TFloatEdit;

class TFLAN_P : public QDialog {
    Q_OBJECT
public:
    explicit TFLAN_P(QWidget *parent = nullptr);

    static constexpr const char *Name = "FLAN_P";

    QTabWidget *PC_CAD = nullptr;
    QWidget *TS_CAD = nullptr;
    QWidget *TS_LIS = nullptr;
    QWidget *TS_INF = nullptr;
    QWidget *TS_GRA = nullptr;

    // Criteria.
    QLineEdit *EditPMV_I = nullptr, *EditPMV_F = nullptr;
    QLineEdit *EditTIP_DOC_I = nullptr, *EditTIP_DOC_F = nullptr;
    QLineEdit *EditCADGER_I = nullptr, *EditCADGER_F = nullptr;
    QLineEdit *EditPLC_I = nullptr, *EditPLC_F = nullptr;
    QDateEdit *EditDAT_E_I = nullptr, *EditDAT_E_F = nullptr;
    QDateEdit *EditDAT_V_I = nullptr, *EditDAT_V_F = nullptr;
    QLineEdit *EditTIP_COB_I = nullptr, *EditTIP_COB_F = nullptr;
    QLineEdit *EditPOR_I = nullptr, *EditPOR_F = nullptr;
    QLineEdit *EditCCX_I = nullptr, *EditCCX_F = nullptr;
    QComboBox *EditTIP = nullptr;
    QComboBox *EditCTB = nullptr;
    QComboBox *EditLAN = nullptr;
    QCheckBox *CB_BX = nullptr;

    // List and totals.
    QTableView *G_LISTA = nullptr;
    PostingTotalsPanel *P_SALDOS = nullptr;

    // Details.
    QDateEdit *EditDAT_E = nullptr;
    QComboBox *EditTIPC = nullptr;
    QLineEdit *EditDOC = nullptr;
    QLineEdit *EditREF = nullptr;
    QPlainTextEdit *EditHIS = nullptr;
    QLineEdit *EditNN = nullptr;
    QLineEdit *EditLOT = nullptr;
    QComboBox *EditCTBC = nullptr;
    QLineEdit *EditPMVNOM = nullptr;
    QLineEdit *EditTIP_DOCNOM = nullptr;
    QLineEdit *EditCADGERNOM = nullptr;
    QLineEdit *EditPLCNOM = nullptr;
    QLineEdit *EditTIP_COBNOM = nullptr;
    QDateEdit *EditDAT_V = nullptr;
    TFloatEdit *EditVLR = nullptr;
    TFloatEdit *EditMUL = nullptr;
    TFloatEdit *EditJUR = nullptr;
    TFloatEdit *EditDES = nullptr;
    TFloatEdit *EditTXC = nullptr;
    TFloatEdit *EditSLD = nullptr;
    TFloatEdit *EditVLR_BX = nullptr;
    QTableWidget *G_LISTA_BX = nullptr;
    QLineEdit *EditPORNOM = nullptr;
    QLineEdit *EditCCXNOM = nullptr;

    // Chart.
    QChartView *GRA_01View = nullptr;
    QChart *GRA_01 = nullptr;

    // Search group, navigation and code panel.
    QLineEdit *EditPESQ = nullptr;
    QCheckBox *CB_PESQ = nullptr;
    QRadioButton *RG_INI = nullptr;
    QRadioButton *RG_QLQ = nullptr;
    QComboBox *EditORD = nullptr;
    QPushButton *B_PESQ = nullptr;
    QPushButton *B_IMPRIMIR = nullptr;
    QPushButton *B_FECHAR = nullptr;
    QPushButton *B_PRIMEIRO = nullptr;
    QPushButton *B_ANTERIOR = nullptr;
    QPushButton *B_PROXIMO = nullptr;
    QPushButton *B_ULTIMO = nullptr;
    QLineEdit *EditCOD = nullptr;
    QStatusBar *Status = nullptr;

    // The criteria on the screen.
    PostingSearch Criteria() const;
    // The statement of the last search; empty before it and after a refused
    // or failed one.
    QString LastStatement() const { return m_statement; }
    const PostingTotals &Totals() const { return m_totals; }
    MaintenanceListModel *ListModel() const { return m_model; }
    // The selected list row (1-based; 0 none) and the code in it.
    int Row() const;
    QString CurrentKey() const;

public slots:
    void FormShow();
    void B_PESQClick();
    void B_IMPRIMIRClick();
    void EditPESQChange();
    void EditORDChange();
    void CB_BXClick();
    // Lists the rows of `statement` with their totals and chart.
    void MontarLista(const QString &statement);
    void LimparLista();
    void G_LISTAClick();
    void MontarLista_BX();
    void LimparLista_BX();
    void G_LISTA_BXClick();
    void B_PRIMEIROClick();
    void B_ANTERIORClick();
    void B_PROXIMOClick();
    void B_ULTIMOClick();
    // Leaving range edit `edit`: a filled one is padded, an empty one filled
    // by its register's picker or, without a choice, by its initial text.
    void RangeExit(QLineEdit *edit);

    // Every way out (Fechar, Esc, the window's close box) ends here.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void FormClose();

private:
    struct Range {
        QLineEdit *from;
        QLineEdit *to;
        int width;  // digits of the code; 0 for the accounts
        QString initialFrom, initialTo;
        std::function<QString()> pick;
    };
    void buildCriteriaPage();
    void buildListPage();
    void buildDetailsPage();
    void buildChartPage();
    void buildSearchGroup();
    QLineEdit *addRange(const QString &caption, const char *name, int width, const QString &mask,
                        const QString &initialFrom, const QString &initialTo, std::function<QString()> pick,
                        QWidget *parent, QGridLayout *grid, int row, int column);
    const Range *rangeOf(const QLineEdit *edit) const;
    void selectRow(int row);
    void clearDetails();
    // The list's totals were read (by the search, or with the rows a print
    // read): the panel and the chart show them.
    void totalsRead();
    void drawChart();
    bool guarded(const std::function<void()> &work);

    MaintenanceListModel *m_model = nullptr;
    QList<Range> m_ranges;
    PostingTotals m_totals;
    QString m_statement;
    bool m_inExit = false;
    // While the list is filled or a row chosen by the form, the grid's own
    // row changes do not load the details.
    bool m_holdSelection = false;
    bool m_shown = false;
};
