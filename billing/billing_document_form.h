#pragma once
// The billing-document form: what every slip and guide form of the program
// shares over one COB_CB kind. The list with its period, status filter and
// the two sums under it; the billing-type, document-type and account pairs
// with the two extra items; the folder and instruction texts the billing type
// gives (VerCobranca); the bank codes built by the engine from the key
// actually written (GerarCodigoBarras); the due-date questions
// (VerificarDataUtil); the alteration refused while a settlement of the
// document is locked; the authorised alteration and deletion; the batch
// delete; the settlement page's place and its buttons. The member slip form
// and the company slip and guide forms are subclasses: each describes its
// register, its payer pair and the texts that name its kind.
#include "app/maintenance_form.h"
#include "app/register_pairs.h"
#include "ledger/engine/billing_document_writes.h"
#include "billing/engine/document_batch.h"
#include "ledger/engine/list_totals.h"
#include "ledger/engine/receipts.h"
#include "ledger/engine/settlements.h"
#include "ledger/settlement_page.h"
#include "common/widgets/lookup_pair.h"

#include <functional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QStandardItemModel;
class QTableView;
class SettlementEntry;
class TFloatEdit;

// A lookup pair that tells its form when its code was settled (found or
// picked): the billing-type pair runs VerCobranca then.
class SettledLookupPair : public LookupPair {
    Q_OBJECT
public:
    SettledLookupPair(LookupPairSettings settings, std::function<void()> settled, QWidget *parent = nullptr);

protected:
    void CodeSettled() override;

private:
    std::function<void()> m_settled;
};

// The pairs of a billing document, built alike on the slip forms and the
// batches. `kind` is the billing kind the billing-type picker checks ("A",
// "E", "G"): set before every look-up of that pair, since another form may
// have set its own kind meanwhile.
LookupPair *MakeBillingTypePair(const QString &kind, const QString &telaName, std::function<void()> settled,
                                QWidget *parent);

// What a subclass says about its kind of document.
struct BillingDocumentKind {
    QString kind;                      // COB_CB.TIP: "A", "E", "G"
    SlipCaller caller = SlipCaller::MemberSlipForm;
    // The list query up to its conditions: "Select COB_CB.*, ... From COB_CB
    // INNER JOIN ... Where 1=1 " (the payer's name as PAYERNOM-like column).
    QString listSelect;
    LookupPairSettings payer;          // member or company pair
    QString payerCaption;              // "Dados do Cadastro Associado (Código / Nome)"
    // False: a SICOOB type leaves the our-number mask as it was (guides).
    bool sicoobMask = true;
    // The "Liquidados" condition of the list.
    QString settledFilter = kSettledDocumentsFilter;
    QString payerMissingMessage;       // "Nenhum Associado informado! Favor verificar."
    QString accountMissingMessage = QStringLiteral("Nenhum Plano de Contas informado! Favor verificar.");
    // Access-log rows of the kind beside the description's (empty: none).
    // "FBOL_ASS - Alterando Dados": the authorised alteration, written with its save.
    QString alterationAuthorisedLogText;
    QString alterationStartLogText;      // "&Alterar" allowed and unlocked, before the edit state
    // Written alone once a plain deletion is allowed, before its checks and
    // question: it stands whatever follows. The authorised deletion writes
    // it with the deletion, in its unit of work.
    QString deletionStartLogText;
    // The authorised deletion's row, with the deletion; empty: the
    // description's deleteLogText (none when the deletion start wrote one).
    QString authorisedDeletionLogText;
    // "Tratar Retorno": its log row, and its refusal's text after "Acesso negado ".
    QString returnFilesLogText = QStringLiteral("FBOL_ASS - Arquivos de Retorno");
    bool returnFilesRecordIsKey = false; // the rows' record: the shown key, or none
    AlteredColumns alteredColumns = AlteredColumns::MemberSlip;
    // The kind's documents carry member rows (COB_CB_ASS), which the
    // authorised deletion removes first.
    bool members = false;
    BatchDeletionScope batchScope;
    // Prefix of the parameters row's three defaults ("A": AID_TIP_COB,
    // AID_TIP_DOC, AID_PLC; "E" and "G" for the company forms).
    QString parameterPrefix = QStringLiteral("A");

    // The settlement page's texts; an empty log text writes no row.
    QString settlementRefusedText;   // "Acesso negado FBOL_ASS - Inserir Dados - baixa"
    QString settlementStartLogText;  // written when a new settlement starts
    QString settlementListLogText;   // "FBOL_ASS -Inserido Dados-Itens", one per document of the whole list
    QString undoRefusedText = QStringLiteral("Acesso negado {FORM} - Excluir Dados");
    QString undoLogText;             // "FBOL_ASS - Excluido Dados - Itens"
    // The undo's row is written before the question (so also on No), or
    // with the undo itself, in its unit of work, once the user said Yes.
    bool undoLogBeforeQuestion = true;
    // The first settlement of a document leaves the list as it was searched
    // (the document shown is reloaded) until the user searches again.
    bool firstSettlementKeepsList = false;
    // Receipts: line 7's opening of the text receipt.
    QString receiptLabel = QStringLiteral("    Recibo Associado Nº:  ");
    QString receiptPrintText;        // "FBOL_ASS - Imprimindo Dados"
    QString receiptRefusedText;      // "Acesso negado FBOL_ASS - Imprimido Dados"
    // The settlement page these texts and switches describe.
    SettlementPageDescription SettlementDescription(const QString &formName, const QString &formKey,
                                             const QString &logKey) const;
};

class TFBOL_ASS_I;

class BillingDocumentForm : public MaintenanceForm, public SettlementHost {
    Q_OBJECT
public:
    BillingDocumentForm(RegisterDescription description, BillingDocumentKind kind, QWidget *parent = nullptr);

    const BillingDocumentKind &Kind() const { return m_kind; }

    // The edit fields every billing document has, for the subclass's
    // description: dates, number, codes, amounts, memos, typeable line.
    static QList<FieldSpec> DocumentFields();
    // The list's eight columns and the thirteen search columns; the payer's
    // caption and name column, the document/registry-number caption and the
    // payer's register prefix ("ASS", "EMP") are the kind's.
    static QList<GridColumn> DocumentGridColumns(const QString &payerCaption, const QString &payerField,
                                                 const QString &documentCaption);
    // The guards of an ordinary deletion: the rows that reference a document.
    static QList<DeleteGuard> DocumentDeleteGuards();
    static QList<SearchItem> DocumentSearchItems(const QString &payerCaption, const QString &payerTable,
                                                 const QString &numberCaption);

    // Pairs of the edit page.
    LookupPair *TIP_COB = nullptr;
    LookupPair *TIP_DOC = nullptr;
    LookupPair *PLC = nullptr;
    LookupPair *PAYER = nullptr;
    LookupPair *PLC_1 = nullptr;
    LookupPair *PLC_2 = nullptr;
    QLineEdit *EditPMVNOM = nullptr;
    QLineEdit *EditBAR = nullptr; // never shown

    // Search group and list.
    QCheckBox *CB_PER = nullptr;
    QDateEdit *EditDAT_I = nullptr;
    QDateEdit *EditDAT_F = nullptr;
    QComboBox *CB_COB = nullptr;
    QFrame *P_SALDOS = nullptr;
    QLabel *LabelREC = nullptr;
    QLabel *LabelREC_L = nullptr;
    QMenu *PopupLista = nullptr;
    QAction *AutorizarAlterao1 = nullptr;
    QAction *AutorizarExcluso1 = nullptr;

    // The settlement page and the commands beside the template's.
    QWidget *TS_CAD_BX = nullptr;
    QLabel *LabelSLD_BX = nullptr;
    QWidget *P_CAD_BX = nullptr;
    QTableView *G_LISTA_BX = nullptr;
    QPushButton *B_BAIXAR = nullptr;
    QPushButton *B_GRAVAR_BX = nullptr;
    QPushButton *B_CANCELAR_BX = nullptr;
    QPushButton *B_GLOTE = nullptr;
    QPushButton *B_EXC = nullptr;
    QPushButton *B_RETORNO = nullptr;
    QCheckBox *CB_REC = nullptr;

    // The settlement page ("&Baixas"), its entry and undo button by their names.
    SettlementPage *Settlements = nullptr;
    QLabel *LabelBX = nullptr;
    SettlementEntry *P_COB_BX = nullptr; // the shared settlement entry
    QPushButton *B_BAIXA_DES = nullptr;
    QLabel *LabelVERCONTATO = nullptr;
    QAction *ImprimirRecebimento1 = nullptr;
    int SettlementEditKind() const { return Settlements->SettlementEditKind(); }
    QString CurrentSettlementKey() const { return Settlements->CurrentSettlementKey(); }
    QStandardItemModel *SettlementModel() const { return m_settlementModel; }

    // Sums of the list's balances, values and settled amounts.
    Amount ListBalances() const { return m_totals.balances; }
    Amount ListValues() const { return m_totals.values; }
    Amount ListSettled() const { return m_totals.settled; }

    // The printed list's subtitle: the period the search used, if any, and
    // the search column.
    QString PrintSubtitle() const;
    // Previews the list (`MOD_01` of `report`) with the totals as the list
    // read them, those the form shows beside it.
    void PreviewSlipList(const QString &reportFormName, TFBOL_ASS_I &report);

    // The document on the screen (key, payer, codes and amounts as shown).
    BillingDocument ScreenDocument() const;

    // The billing type's folder, layout and instruction lines as the screen
    // holds them (VerCobranca sets them).
    QString FolderId() const { return m_folderId; }
    QString BillingLayout() const { return m_layout; }

public slots:
    void FormShow() override;
    void AtivarButoes() override;
    void DesativarButoes() override;
    void ListTotalsRead() override;
    void ListTotalsPending() override;
    void B_ALTERARClick() override;
    void B_CANCELARClick() override;
    void B_NOVOClick() override;
    // Takes over the billing type's folder, instruction lines and proposed
    // memos, for the value and due date on the screen.
    virtual void VerCobranca();
    // The balance by the kind's rule, on leaving an amount.
    virtual void EditVLRExit();
    void AutorizarAlterao1Click();
    void AutorizarExcluso1Click();
    // "Excluir Lote": the documents of the chosen row's batch the list
    // showed, each deleted while stored as listed (billing_document_lots.cpp).
    void B_EXCClick();
    virtual void B_GLOTEClick();
    // The return files' screen, by class name, after the right "ALT".
    void B_RETORNOClick();
    // The settlement page's list and entry.
    void MontarLista_BX();
    void LimparLista_BX();
    void EditVLR_BExit();
    void EditID_CCXEnter();
    void LabelVERCONTATOClick();
    // The pop-up item "Imprimir Recebimento": the receipt of the document
    // selected in the list (the row the clerk right-clicked) and of the
    // settlement its "&Baixas" page shows.
    void ReciboemAberto1Click();

protected:
    QString ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const override;
    bool SearchAllowed() override;
    void LoadRow(const QString &key) override;
    SaveOutcome WriteInsertion() override;
    SaveOutcome WriteAlteration(const QString &key) override;
    bool WriteDeletion(const QString &key) override;
    // What the template shows for an engine's write.
    static SaveOutcome OutcomeOf(const BillingDocumentWrite &w);
    void DeletionStarting(const QString &key) override;
    void UpdateListRow(const QString &key) override;
    bool FormKeyPress(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool RunControlAvailable(QWidget *control) const override;
    void NewRowDefaults() override;
    // The save's checks in order; the questions may stop it too.
    bool Validate() override;
    // Pieces of a save's checks, for kinds that order them otherwise:
    // a refusal (message, then the focus on `focus` when given; false);
    // the folder and the four codes present; the billing type read and the
    // engine's refusal (inactive type, incomplete parameters, a date or an
    // amount the bar code cannot carry).
    bool RefuseSave(const QString &message, QWidget *focus);
    bool RequiredCodesGiven();
    bool EngineAcceptsCodes();
    // The layout refusal of the kind (member and company slips refuse SITCS).
    virtual QString LayoutRefusal(const QString &layout) const;
    // A second document of the payer in the due month: the subclass asks.
    virtual bool ConfirmSecondDocumentOfMonth() { return true; }
    // Codes of a new document: the parameters row's defaults, or the
    // receipt's when "Gerar Recibo" is ticked.
    virtual void ProposedCodes(QString &billingType, QString &documentType, QString &account) const;

    // The filter pieces of a search: period, kind and status.
    QString SearchFilter() const;
    // The codes the engine builds for `doc` (a stand-in key when it has
    // none): a refusal stops a save with its message.
    SlipCodes GerarCodigoBarras(const BillingDocument &doc) const;
    // The due-date questions; false when the user stopped the save.
    bool VerificarDataUtil();
    // The billing type's code context, read by the save's checks and used by
    // the statements inside its unit of work.
    bool ReadTypeContext();
    // Puts the alteration's edit state on `key` (rights and locks checked);
    // `authorised`: another user authorised it, and its save logs so. False
    // when the record was gone by the time the page read it.
    bool StartAlteration(const QString &key, bool authorised = false);
    // The settlement list of the document shown, refilled, and its selected row loaded.
    void RefreshSettlements();
    // The contact of the document's payer: contact name, mobile, telephone.
    virtual void PayerContact(QString &contact, QString &mobile, QString &telephone) const;
    // The receipt offered after a single new settlement: that settlement's,
    // by its keys. The list has been searched again by then and may no
    // longer hold the document.
    void OfferReceipt(const QString &documentKey, const QString &settlementKey);
    // The receipt command proper (rights, log rows, the kind read at every
    // print) for document `documentKey` and its settlement `settlementKey`:
    // the pop-up item's and the A4 receipt the offer prints.
    virtual void PrintReceipt(const QString &documentKey, const QString &settlementKey);
    // Whether `settlementKey` is a settlement of document `documentKey`, the
    // one a receipt states; else the warning saying there is none.
    bool ReceiptSettlementGiven(const QString &documentKey, const QString &settlementKey);
    // The report receipt (MOD_03) of settlement `settlementKey` of document
    // `documentKey`; the kind's own.
    virtual void PrintReportReceipt(const QString &documentKey, const QString &settlementKey)
    {
        Q_UNUSED(documentKey);
        Q_UNUSED(settlementKey);
    }
    // Runs `read`, the reading of what a receipt states. For a receipt of
    // the row the clerk chose on the list ("Imprimir Recebimento"), in one
    // snapshot with the check that the row is still as the list showed it:
    // false, and told, when it is not; a station storing the row between the
    // check and the reading cannot slip its figures in.
    bool ReadReceiptFigures(const std::function<void()> &read);
    // What the text receipt of settlement `settlementKey` of document
    // `documentKey` prints, read as stored, with this kind's label; nothing
    // when the document is gone.
    std::optional<TextReceipt> ReadTextReceipt(const QString &documentKey, const QString &settlementKey) const;
    // Writes the text receipt of settlement `settlementKey` of document
    // `documentKey` to the receipt printer of the parameters (`PAR.IMPREC`):
    // after a failure the message naming the output, after a file written
    // the message naming the file and its folder. False when it failed.
    bool WriteTextReceipt(const QString &documentKey, const QString &settlementKey);
    // The amount edits a settled document keeps disabled in an alteration.
    QList<QWidget *> ChargeEdits() const;
    void SetChargeEditsEnabled(bool enabled);
    // The balance rule of the kind over the screen's amounts.
    virtual Amount ScreenBalance(const BillingDocument &doc) const;
    // The payer's code was found or picked.
    virtual void PayerSettled() {}
    // What a subclass shows of a loaded document beyond the common fields
    // (`doc` empty when none is selected); runs before the settlement list.
    virtual void ShowDocumentExtras(const std::optional<BillingDocument> &doc) { Q_UNUSED(doc); }
    // What a subclass adds to the document on the screen (a guide's category).
    virtual void CompleteScreenDocument(BillingDocument &doc) const { Q_UNUSED(doc); }
    // The slip page cleared: codes, names, texts, memos, dates today, amounts 0.
    void ClearDocumentFields();
    // The row's computed cells ("Doc / CPF" as DOC_CPF, "Status" as STATUS),
    // worked out when shown; `row` 1-based.
    QVariant ComputedCell(const QString &field, int row) const;
    QStringList ListAggregates() const override;
    void ShowBalanceHint(const Amount &balance, const QString &kind);
    // Adds `widget` under the template's command buttons.
    void AddCommandButton(QWidget *widget);

    BillingDocumentKind m_kind;
    std::optional<SlipTypeContext> m_typeContext;
    QString m_folderId;
    QString m_layout;
    QString m_fineInstruction;
    QString m_interestInstruction;
    QString m_reference;
    QString m_lot;
    // The document as shown when the current row was loaded: what an
    // alteration expects to find stored when it saves.
    BillingDocument m_loaded;
    // The alteration under way is one another user authorised.
    bool m_authorisedAlteration = false;
    // A receipt of the listed row is being printed (ReadReceiptFigures).
    bool m_receiptOfListedRow = false;
    ListTotals m_totals;
    QString m_defaultType, m_defaultDocumentType, m_defaultAccount;
    // The period of the last search ("Período de ... até ..."; empty: none),
    // what the list it printed was read with, whatever the boxes say now.
    std::optional<QString> m_searchedPeriod;

private:
    // The rows of the listed set (ListedSetAsShown), each told whether the
    // list showed it in batch `batch` as far as the list holds its values.
    QList<ListedBatchRow> ListedBatchRows(const QList<ListedRow> &listed, const QString &batch) const;
    // "Período de ... até ..." as the boxes stand; empty when unticked.
    QString searchPeriod() const;
    void buildPairs();
    void buildSearchPieces();
    void buildSettlementPage();
    void buildCommands();
    void buildSettlementEntry(QBoxLayout *page);

    // The settlement page's questions to its form.
    bool SettlementGuarded(const std::function<void()> &work) override;
    int CurrentSettlementRow() const override;
    int SettlementRowCount() const override;
    QString SettlementKeyAt(int row) const override;
    void ClearSettlementSelection() override;
    QAbstractItemView *SettlementList() const override;
    QString ShownPayer() const override;
    std::optional<SeenRecord> ShownRecordAsRead() const override;
    QList<QWidget *> WidgetsOffWhileSettling() const override;
    QList<QWidget *> WidgetsOnWhileSettling() const override;
    void ShowSettlementTab() override;
    bool WholeListAllowed() const override;
    void ArmFirstSearch() override;
    void RearmFirstSearch() override;
    void RememberRecord(const QString &key) override;
    void RelistAfterSettlement() override;
    void RelistAfterUndo(int row) override;
    void SingleSettlementRecorded(const QString &documentKey, const QString &settlementKey) override;

    QStandardItemModel *m_settlementModel = nullptr;
};
