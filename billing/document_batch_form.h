#pragma once
// The batch window shared by the member batch and the company slip and guide
// batches: billing type, document type and account, how many documents per
// payer, issue and first due date, "Dia Fixo" or "Intervalo", value, memos,
// the slip fields of the document being written and the progress panel with
// "Cancelar". The run itself is the engine's (RunDocumentBatch); this window
// runs the checks in their order, hands the engine what it needs, shows where
// the run is and lets the user stop it. A subclass brings its payer selection
// (its widgets, checks, count and list) and what its documents add.
#include "billing/engine/document_batch.h"

#include <QDialog>
#include <QRect>
#include <optional>

class LookupPair;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QToolButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TFloatEdit;
struct DocumentBatchResult;

// What differs between the batch windows, as data.
struct DocumentBatchTraits {
    QString formName;         // "FBOL_ASS_L": shown in `Tela`
    QString kind;             // COB_CB.TIP, also the billing kind the type picker judges
    QString parametersPrefix; // PAR.<prefix>ID_TIP_COB, ID_TIP_DOC, ID_PLC
    SlipCaller caller = SlipCaller::MemberBatch;
    QString caption;
    QString runCaption;       // B_GRAVAR
    QString panelTitle;       // P_LOTE
    QString statusCaption;    // LabelSTATUS before the first document
    QString quantityLabel;
    QString payerStatus;      // "Gerando Boleto para o Associado \""
    QString registerName;     // the full-register message's subject
    // Check 8: the guides take only SITCS types (layout "1"); the slips every
    // other layout.
    bool sitcsOnly = false;
    // "Dias" follows "Intervalo"; false keeps it disabled at a week.
    bool intervalDaysEditable = false;
    QString referenceCaption = QStringLiteral("Referência");
    QString referenceMask;    // empty: read-only and always empty
    // The member batch keeps the apostrophe out of its one-line edits; the
    // company batches keep it as typed (every value is quoted anyway).
    bool dropApostrophe = false;
    // How the interruption message names the payers.
    BatchPayerWords payerWords;
};

class DocumentBatchForm : public QDialog {
    Q_OBJECT
public:
    const DocumentBatchTraits &Traits() const { return m_traits; }

    LookupPair *TIP_COB = nullptr;
    LookupPair *TIP_DOC = nullptr;
    LookupPair *PLC = nullptr;
    QLineEdit *EditPMVNOM = nullptr;
    TFloatEdit *EditQTDE = nullptr;
    QRadioButton *RG_LOT_FIXO = nullptr;      // "Dia Fixo"
    QRadioButton *RG_LOT_INTERVALO = nullptr; // "Intervalo"
    TFloatEdit *EditDIAS = nullptr;
    QDateEdit *EditDAT_E = nullptr;
    QDateEdit *EditDAT_V = nullptr;
    QLineEdit *EditDOC = nullptr;
    TFloatEdit *EditVLR = nullptr;
    QPlainTextEdit *EditMSG_COB = nullptr;
    QPlainTextEdit *EditMSG_SAC = nullptr;
    QLineEdit *EditNN = nullptr;
    QLineEdit *EditCB = nullptr;
    QLineEdit *EditREF = nullptr;
    QLineEdit *EditLOT = nullptr;
    QLineEdit *EditBAR = nullptr;
    QPushButton *B_GRAVAR = nullptr;
    QPushButton *B_CANCELAR = nullptr;
    QWidget *P_LOTE = nullptr;
    QLabel *LabelSTATUS = nullptr;
    QProgressBar *PB_STATUS = nullptr;
    QPushButton *B_CANCELA = nullptr;

    // The folder and layout the billing type gave (VerCobranca).
    QString FolderId() const { return m_folderId; }
    QString Layout() const { return m_layout; }
    bool Running() const { return m_run; }
    // Shows or hides the run's panel: the window grows downwards by its
    // height, inside the screen, and takes back its size and place after.
    void ShowRunPanel(bool shown);

public slots:
    void FormShow();
    void B_GRAVARClick();
    void B_CANCELARClick();
    void B_CANCELAClick();
    void RG_LOTClick();
    void VerCobranca();

protected:
    DocumentBatchTraits m_traits;

    // Reads the parameters row's proposals for the batch. Throws DbError
    // when it cannot: a batch window never opens on a server that is away
    // (its opener's guard tells why, once).
    DocumentBatchForm(DocumentBatchTraits traits, QWidget *parent);
    // Builds the window; the subclass calls it at the end of its constructor,
    // once its hooks can be called.
    void BuildWindow();

    // --- what a subclass gives ---------------------------------------------
    // The payer selection frame (row under the accounts).
    virtual QWidget *PayerSelection() = 0;
    // Fields beside the value and below it (extra items); returns the next
    // free row of `grid`.
    virtual int AddAmountFields(QGridLayout *grid, int row) { Q_UNUSED(grid); return row + 1; }
    // Fields beside the reference and the batch text (the guide's category).
    virtual void AddDocumentFields(QGridLayout *grid, int row) { Q_UNUSED(grid); Q_UNUSED(row); }
    // The subclass's defaults when the window is shown.
    virtual void ShowDefaults() {}
    // Checks of the payer range (after the document type); false after the
    // refusal.
    virtual bool CheckPayerRange() = 0;
    // Checks after the billing type's (the guide's year and category).
    virtual bool CheckDocumentFields() { return true; }
    // How many payers the selection holds, and their keys in order. Throw DbError.
    virtual int CountPayers() = 0;
    virtual QStringList SelectedPayers() = 0;
    virtual QString NoPayerMessage() const = 0;
    virtual QWidget *PayerFocus() const = 0;
    // What the documents carry beyond the shared columns (extra items,
    // reference, category); `doc.balance` is the value until then.
    virtual void FillDocument(BillingDocument &doc) const { Q_UNUSED(doc); }
    // The amount the fine and interest lines are computed on.
    virtual Amount InstructionBase() const;
    // Focus left one of the subclass's own edits (a payer bound).
    virtual void FieldLeft(QObject *watched) { Q_UNUSED(watched); }

    // A captioned field in a cell of the window's grid.
    void Place(QGridLayout *grid, QWidget *field, const QString &caption, int row, int column, int span = 1);
    // An amount edit with its digits and limits ("0", "99999999,99").
    TFloatEdit *AmountEdit(const char *name, int digits, const QString &min, const QString &max);
    bool Refuse(const QString &message, QWidget *focus);
    // The payer range frame: "Inicio" [start][...] "Fim" [end][...] over a
    // five-digit code ("EditID_EMP_I"/"SB_EMP_I", "EditID_EMP_F"/"SB_EMP_F"
    // for `payer` "EMP"); the subclass adds its own choices to `row`.
    struct PayerRange {
        QGroupBox *box = nullptr;
        QHBoxLayout *row = nullptr;
        QLineEdit *start = nullptr, *end = nullptr;
        QToolButton *startButton = nullptr, *endButton = nullptr;
    };
    PayerRange MakePayerRange(const QString &title, const QString &payer);
    // The range's checks in order: start empty, end empty, start after end
    // (as text), each refused with its message and the focus on its edit.
    bool CheckPayerBounds(const PayerRange &range, const QString &startEmpty, const QString &endEmpty,
                          const QString &startAfterEnd);
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void run();
    void report(const DocumentBatchResult &result);
    // The range's first edit: a run cut short by a lost server leaves it on
    // the first payer still to bill.
    QLineEdit *m_payerStart = nullptr;
    // What that run left for its payer, for the next run of the same series.
    std::optional<DocumentBatchResume> m_resume;
    QString m_folderId;
    QString m_layout;
    QString m_defaultType, m_defaultDocumentType, m_defaultAccount;
    bool m_run = false;
    bool m_shown = false;
    QRect m_geometryWithoutPanel; // before the run's panel was shown
};
