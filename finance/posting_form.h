#pragma once
// The credit and debit postings: one form built twice, "TFLAN_C" for what the
// union is to receive and "TFLAN_D" for what it is to pay. Each lists only its
// own type, by a due-date period and an open or settled filter, draws the
// rows in the type's colour, sums six totals under the list, charts what is
// open against what was settled, shows a posting with its settlements, the
// counterparty's contact, and prints the list with its totals.
#include "app/maintenance_form.h"
#include "ledger/engine/posting_writes.h"
#include "finance/engine/posting_list.h"
#include "ledger/settlement_page.h"

class LookupPair;
class QChart;
class QChartView;
class QGraphicsSimpleTextItem;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QRadioButton;
class QAction;
class QGroupBox;
class QBoxLayout;
class QTableWidget;
class SettlementEntry;

// What tells the two forms apart.
struct PostingFormTexts {
    QString className;   // "TFLAN_C"
    QString formName;    // "FLAN_C": shown in `Tela`
    QString caption;     // "Manutenção de Créditos"
    QString type;        // "C": listed and written
    QString logKey;      // "FLAN_C": the access log's form column
    QString chartTab;    // object name of the chart's tab
    QString initialChartTitle;
    QString chartTitle;  // set at every listing
    QString openBar;     // first bar (red): what is open
    QString settledBar;  // second bar (blue): what was settled
    bool debit = false;
    // Access-log texts that differ.
    QString insertLog;          // before each installment's insert
    QString alterLog;           // before an alteration's update
    QString deleteLog;          // before a deletion's deletes
    // The settlement page's log texts.
    QString settlementRefused;       // "B_BAIXAR" refused
    QString batchInsertLog;          // each batch settlement, before its row
    QString batchAlterLog;           // each batch settlement, before the posting's update
    QString undoRefused;
    QString undoAlterLog;            // before the undo's update of the posting
    QString undoDeleteLog;           // before the settlement's deletion
    QString settlementNotice;        // "Baixar Lote" ticked
    // The receipt's rows: the credit form logs the posting, the debit form none.
    QString receiptLog;
    QString receiptRefused;
    bool receiptLogsPosting = false;
    QString insertRefused;
    QString alterRefused;
    QString authorisedAlterRefused;
    // Before the settlements' delete and before the posting's of an
    // authorised deletion; an empty second text: the first row stands for both.
    QString authorisedDeleteSettlementsLog;
    QString authorisedDeletePostingLog;

    static PostingFormTexts Credit();
    static PostingFormTexts Debit();
};

class TFLAN : public MaintenanceForm, public SettlementHost {
    Q_OBJECT
public:
    explicit TFLAN(const PostingFormTexts &texts, QWidget *parent = nullptr);

    static RegisterDescription Describe(const PostingFormTexts &texts);
    const PostingFormTexts &Texts() const { return m_texts; }

    // The five references of a posting.
    LookupPair *PMV = nullptr;
    LookupPair *TIP_DOC = nullptr;
    LookupPair *CADGER = nullptr;
    LookupPair *PLC = nullptr;
    LookupPair *TIP_COB = nullptr;

    // Left of and in the search group.
    QLabel *LabelVERCONTATO = nullptr;
    QComboBox *CB_LAN = nullptr;
    QCheckBox *CB_PER = nullptr;
    QDateEdit *EditDAT_I = nullptr;
    QDateEdit *EditDAT_F = nullptr;

    // Totals panel under the list.
    QWidget *P_SALDOS = nullptr;
    QLabel *LabelPAG = nullptr;
    QLabel *LabelREC = nullptr;
    QLabel *LabelSLD = nullptr;
    QLabel *LabelPAG_L = nullptr;
    QLabel *LabelREC_L = nullptr;
    QLabel *LabelSLD_L = nullptr;
    const PostingTotals &Totals() const { return m_totals; }

    // Settlements tab: the settlement page, its entry and buttons by their names.
    SettlementPage *Settlements = nullptr;
    QWidget *TS_CAD_BX = nullptr;
    QWidget *P_CAD_BX = nullptr;
    SettlementEntry *P_LAN_BX = nullptr; // the shared settlement entry
    QTableWidget *G_LISTA_BX = nullptr;
    QLabel *LabelSLD_BX = nullptr;
    QPushButton *B_BAIXAR = nullptr;
    QPushButton *B_BAIXA_DES = nullptr;
    QPushButton *B_GRAVAR_BX = nullptr;
    QPushButton *B_CANCELAR_BX = nullptr;

    // Chart tab.
    QWidget *TS_GRA = nullptr;
    QChartView *GRA_01View = nullptr;
    QChart *GRA_01 = nullptr;
    // The value marks over the two bars, written as every figure of the
    // program is ("4.390,46"): the series' own labels print a bare number.
    QList<QGraphicsSimpleTextItem *> GRA_01Marks;

    // Installments of a new posting.
    QGroupBox *RG_LOT = nullptr;
    QRadioButton *RB_DIA_FIXO = nullptr;
    QRadioButton *RB_INTERVALO = nullptr;

    // Pop-up menu of the list.
    QMenu *PopupMenu1 = nullptr;
    QAction *ReciboemAberto1 = nullptr;
    QAction *AutorizarAlterao1 = nullptr;
    QAction *AutorizarExcluso1 = nullptr;

    // Whose rights the form and its settlements check.
    static inline const QString FormKey = QStringLiteral("FLAN");
    static inline const QString kSaldoEmAberto = QStringLiteral("Saldo em Aberto:  R$ ");
    static inline const QString kRegistroBloqueado = QStringLiteral("Registro Bloqueado!Não é possível altera-lo!");

    // The code of the last posting an insertion wrote; "Cancela&r" selects it.
    QString LastInsertedKey() const { return m_lastInsertedKey; }
    // The posting as the edit page holds it (amounts as accepted; throws
    // ConversionError for an amount that is no number).
    PostingRecord PostingFromPage() const;

public slots:
    void FormShow() override;
    void B_NOVOClick() override;
    void B_ALTERARClick() override;
    void B_CANCELARClick() override;
    void AutorizarAlterao1Click();
    void AutorizarExcluso1Click();
    void EditTIPClick();
    void EditVLRExit();
    void RG_LOTClick();
    void ListTotalsRead() override;
    void ListTotalsPending() override;
    QStringList ListAggregates() const override;
    void B_PESQClick() override;
    void LabelVERCONTATOClick();
    void LimparLista_BX();
    void MontarLista_BX();
    // The settlement page's states (posting_settlements.cpp).
    void AtivarButoes() override;
    void DesativarButoes() override;
    // "Imprimir Recebimento / Pagamento".
    void ReciboemAberto1Click();

public:
    // 0 a new settlement (or the list's batch), 1 an alteration (P_CAD_BX's Tag).
    int SettlementEditKind() const { return Settlements->SettlementEditKind(); }
    QString CurrentSettlementKey() const { return Settlements->CurrentSettlementKey(); }

protected:
    QString ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const override;
    bool SearchAllowed() override;
    void LoadRow(const QString &key) override;
    QColor ListRowColour(int row) const override;
    void PrintList() override;
    bool FormKeyPress(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void NewRowDefaults() override;
    // The required pairs and history, the first due date's questions, the
    // balance worked out from the amounts.
    bool Validate() override;
    // The document question of a new posting (either type, same document,
    // folder and counterparty); an alteration asks none.
    bool DuplicateFound(bool inserting, const QString &key) override;
    // The series of installments in one unit of work, a log row before each
    // (the first is the unit's witness); the outcome's key is the series'
    // last posting.
    SaveOutcome WriteInsertion() override;
    // The alteration checked against the posting as loaded (UpdatePosting).
    SaveOutcome WriteAlteration(const QString &key) override;
    void Saved(const QString &key, bool inserting) override;
    void UpdateListRow(const QString &key) override;
    bool WriteDeletion(const QString &key) override;

    // The screen's search as the engine reads it.
    PostingListQuery ListQueryOf(const SearchItem &item, const QString &typedText, bool anywhere) const;
    void ShowTotals();
    void DrawChart();
    void ClearChart();
    void PlaceChartMarks();
    void ClearPage();

    PostingFormTexts m_texts;
    PostingTotals m_totals;
    QString m_lastInsertedKey;
    // The posting's amounts as shown when its row was loaded: what an
    // alteration expects to find stored when it saves.
    PostingRecord m_loadedPosting;

private:
    void buildEditPage();
    void buildSearchFilters();
    void buildTotals();
    void buildSettlementTab();
    void buildChartTab();
    void buildPopupMenu();
    void buildInstallmentControls();
    // Alteration of `key`, the posting the page shows (the lock already
    // tested or skipped); false when it was gone by the time the page read it.
    bool StartAlteration(const QString &key);
    void SetEntryControlsEnabled(bool installments, bool amounts);
    void FocusOn(QWidget *w);
    void buildSettlementEntry(QBoxLayout *panel);

    // The settlement page's questions to its form.
    bool SettlementGuarded(const std::function<void()> &work) override;
    int CurrentSettlementRow() const override;
    int SettlementRowCount() const override;
    QString SettlementKeyAt(int row) const override;
    QAbstractItemView *SettlementList() const override;
    QString ShownPayer() const override;
    std::optional<SeenRecord> ShownRecordAsRead() const override;
    QList<QWidget *> WidgetsOffWhileSettling() const override;
    QList<QWidget *> WidgetsOnWhileSettling() const override;
    void ShowSettlementTab() override;
    void SettlementPageOpened() override;
    bool WholeListAllowed() const override;
    Amount ShownOpenBalance() const override;
    void ArmFirstSearch() override;
    void RearmFirstSearch() override;
    void RememberRecord(const QString &key) override;
    void ShowRecordSettling(const QString &key) override;
    void RelistAfterSettlement() override;
    void RelistAfterUndo(int row) override;
};
