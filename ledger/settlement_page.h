#pragma once
// The settlement page ("&Baixas") of a settled record, written once for the
// billing documents (member slips, company slips, guides) and the postings:
// a new settlement, the whole list at once, the alteration and the undo, each
// one call of the settlement engine. What differs between the forms that
// embed it is data (a SettlementPageDescription, as a register is told by its
// RegisterDescription); what the page needs from its form (its list of
// settlements, its own buttons, the search after a save) it asks through
// SettlementHost.
#include "ledger/engine/settlements.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class MaintenanceForm;
class QAbstractItemView;
class QBoxLayout;
class QLabel;
class QPushButton;
class QWidget;
class SettlementEntry;

// Which settled records the page keeps: billing documents (COB_CB and
// COB_CB_BX) or postings (LAN and LAN_BX). It picks the engine's operations
// and their lock messages.
enum class SettlementBook { Documents, Postings };

// An access-log row written by a step of the page.
struct SettlementLogRow {
    QString operation; // LogOperation
    QString text;
};

struct SettlementPageDescription {
    SettlementBook book = SettlementBook::Documents;
    QString entryName;   // the entry panel's object name: "P_COB_BX", "P_LAN_BX"
    QString telaName;    // the form's name, put back into `Tela` after a picker
    QString formKey;     // whose rights the steps check: "FBOL_ASS", "FLAN"
    QString logKey;      // the access log's form column
    // What the page calls its record when it names it: "Boleto", "Guia",
    // "Lançamento".
    QString recordNoun;
    // The three buttons carry hints, are never the window's default button
    // and start disabled (the posting forms).
    bool buttonHints = false;

    // A new settlement.
    QString refusedText;      // "&Baixar" without the right
    QString startLogText;     // "&Baixar" accepted; empty: no row
    // "&Baixar" with no record on the page: "Nenhum Boleto selecionado para
    // baixar! Favor verificar.".
    QString nothingToSettleText;
    // "&Baixar" on a record settled in full: "Boleto já baixado!", "Guia já
    // baixada!", "Lançamento já baixado!".
    QString alreadySettledText;
    // The first settlement of a record leaves the list as it was searched
    // until the user searches again.
    bool firstSettlementKeepsList = false;
    // The settlement selected when "&Baixar" was pressed is selected again
    // after the save; otherwise the list's first.
    bool startKeepsSelectedSettlement = false;
    // The holder's lock is told before any question (the engine tests it
    // again under its locks).
    bool lockToldBeforeSave = false;
    // A principal above both the amount and the open balance raises the
    // amount after this question (No: back to the principal); empty: no
    // raise, the engine refuses a principal above the balance.
    QString raiseQuestion;
    // An alteration shows the settlement at once and unticks the list box.
    bool editShowsSettlementAtOnce = false;

    // The whole list ("Baixar Lote").
    QString listNotice;       // shown when the box is ticked
    QString listSettledText;  // after the count: " Boleto(s) baixado(s)."
    QString listNoun;         // the records in the run's summary: "Boleto(s)"
    bool listNounFeminine = false; // "Guia(s)": the summary's participles agree
    // Written with each row's settlement, in its unit of work.
    QList<SettlementLogRow> listLogRows;
    // Each row is shown in the entry while it is settled.
    bool listShowsEachRow = false;

    // The undo.
    QString undoRefusedText;  // its placeholders expanded by the form
    QString undoQuestion;     // followed by "\"[ key ]\"?"
    // Written before the question (so also on No), or once the user said
    // Yes with the undo itself, in its unit of work.
    QList<SettlementLogRow> undoLogRows;
    bool undoLogBeforeQuestion = false;
};

// What the page asks of the form that embeds it.
class SettlementHost {
public:
    virtual ~SettlementHost() = default;
    // Runs `work`, showing a database or conversion failure in an error box.
    virtual bool SettlementGuarded(const std::function<void()> &work) = 0;
    // The form's list of settlements: its current row (0-based, -1 none),
    // rows and key; emptying its selection.
    virtual int CurrentSettlementRow() const = 0;
    virtual int SettlementRowCount() const = 0;
    virtual QString SettlementKeyAt(int row) const = 0;
    virtual void ClearSettlementSelection() {}
    // The list of settlements itself: what the clerk clicks on.
    virtual QAbstractItemView *SettlementList() const = 0;
    // The name of the record's payer (or counterparty) as the form shows it.
    virtual QString ShownPayer() const = 0;
    // The record the page shows as it was read when it was shown: what the
    // clerk sees, whatever is stored under its key since. Nothing when the
    // page shows none.
    virtual std::optional<SeenRecord> ShownRecordAsRead() const = 0;
    // The widgets switched off while a settlement is typed, and on.
    virtual QList<QWidget *> WidgetsOffWhileSettling() const = 0;
    virtual QList<QWidget *> WidgetsOnWhileSettling() const = 0;
    virtual void ShowSettlementTab() = 0;
    // Once the page is switched on (a form that reloads the record it shows then).
    virtual void SettlementPageOpened() {}
    // The list's status filter shows open records only.
    virtual bool WholeListAllowed() const = 0;
    // The open balance on the page (postings: the stored record just reloaded).
    virtual Amount ShownOpenBalance() const { return {}; }
    // The template's first-search guard and remembered record.
    virtual void ArmFirstSearch() = 0;
    virtual void RearmFirstSearch() {}
    virtual void RememberRecord(const QString &key) = 0;
    // Record `key` of a whole-list settlement is being settled.
    virtual void ShowRecordSettling(const QString &key) { Q_UNUSED(key); }
    // The search again after a save, and after an undo with row `row`
    // (1-based) of the settlements to select.
    virtual void RelistAfterSettlement() = 0;
    virtual void RelistAfterUndo(int row) = 0;
    // A single new settlement was recorded (the receipt's offer).
    virtual void SingleSettlementRecorded(const QString &recordKey, const QString &settlementKey)
    {
        Q_UNUSED(recordKey);
        Q_UNUSED(settlementKey);
    }
};

class SettlementPage : public QObject {
    Q_OBJECT
public:
    SettlementPage(SettlementPageDescription description, MaintenanceForm *form, SettlementHost *host);

    const SettlementPageDescription &Description() const { return m_d; }

    // The entry (titled `title` when given) and the row of the three buttons
    // (after `leftOfButtons` when given) at the end of `panel`.
    void Build(QBoxLayout *panel, QWidget *title = nullptr, QWidget *leftOfButtons = nullptr);

    SettlementEntry *Entry = nullptr;
    // The record the page shows, named on the page: its key and its payer.
    QLabel *LabelREG_BX = nullptr;
    QPushButton *B_BAIXA_DES = nullptr;
    QPushButton *B_GRAVAR_BX = nullptr;
    QPushButton *B_CANCELAR_BX = nullptr;

    // 0 a new settlement (or the whole list), 1 an alteration (P_CAD_BX's Tag).
    int SettlementEditKind() const { return m_editKind; }
    QString CurrentSettlementKey() const;
    // The settlement the list selects when it is filled again.
    QString RememberedSettlement() const { return m_rememberedSettlement; }

    std::optional<Settlement> ReadOne(const QString &key) const;

    // A settlement or an alteration is being typed into the entry.
    bool Typing() const;

    // Before a command on the record the page shows (its settlements, a
    // receipt, an alteration): true when it is still stored as the clerk
    // sees it (the same row; with `figures`, also its open balance and
    // settled amount). Otherwise the clerk is told (deleted, or altered by
    // another station), the page is read again to show what is stored,
    // nothing is written, and false. Throws DbError.
    bool RecordAsShown(bool figures);
    // The same for the settlement the entry shows (none shown: true): one
    // undone or altered elsewhere is told and the page read again.
    bool SettlementAsShown();
    // After a step: record `record` shown again when the search that
    // followed left another row (or none) on the page, unless it is gone.
    void KeepShowing(const QString &record);

public slots:
    void B_BAIXARClick();
    void B_GRAVAR_BXClick();
    void B_CANCELAR_BXClick();
    void B_BAIXA_DESClick();
    void DesativarButoes_BX();
    void G_LISTA_BXClick();
    void G_LISTA_BXDblClick();
    void CB_LOTEClick();
    // "Desfazer Baixa" on while the list shows a settlement to undo and no
    // entry or edit is open.
    void UpdateUndoButton();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The record the form's page shows (MaintenanceForm::ShownKey).
    QString recordKey() const;
    // The list's set as the list read it: each row's key and the digest of
    // the row it showed. "Baixar Lote" pays only the rows still stored so.
    std::optional<QList<ListedRow>> listedSet();
    void settleWholeList(const Settlement &typed);
    // After an operation: true when it recorded, or when its commit went
    // unanswered and the look found it landed (`found` then told). Otherwise
    // its message shown and, with the outcome still unknown, the edit state
    // left when `editing`, so a second press cannot store it twice.
    bool settled(SettlementResult &r, const QString &found, bool editing = true);
    // A whole list whose unit's answer was lost, looked up again: true when
    // it landed (its rows added to `summary`); otherwise the one message
    // said.
    bool wholeListLanded(const SettlementResult &lost, ListRunSummary &summary, QString &last);
    // A write found no row to store on (the engine's NotFound): told as a
    // record another station deleted, the edit state left when `editing`.
    void recordGone(bool editing);
    void leaveEditState();
    // The caption naming the record the form shows.
    void nameRecord();
    // The record the page shows as stored, when it is the row the clerk
    // sees; otherwise told (gone, or another row) and the page read again.
    std::optional<SeenRecord> storedAsShown();
    // The settlement `key` as the clerk saw it on the entry (nothing when
    // the entry shows another or none), compared with what is stored; a
    // settlement gone or altered is told and the page read again: false.
    bool settlementAsShown(const QString &key, std::optional<Settlement> &seen);
    // A command refused because the page no longer shows what is stored:
    // the record `record` and its settlements read again, then `message`.
    void readAgain(const QString &record, const QString &message);
    // Before a command on the record, once a step's outcome could not be
    // told (`m_stale`): the record, the list and the settlements read again,
    // on the record the clerk was on. Throws DbError (one message, the
    // command goes no further) while the server cannot be asked. False, after
    // its message, when the page no longer shows that record: the command
    // has nothing to act on.
    bool readAgainIfStale();
    // After a step that was done: the edit state left and the record read
    // again (the search, its settlements), settlement `settlementKey`
    // selected.
    void afterSettlement(const QString &recordKey, const QString &settlementKey, const QString &done);
    // Runs `relist`, what follows a step that was done: a failure in it is
    // told once after `done` (the step's own sentence), and the page is read
    // again before the next command.
    void relistAfterStep(const QString &done, const std::function<void()> &relist);
    SettlementHook logRows(const QList<SettlementLogRow> &rows, const QString &record) const;

    SettlementPageDescription m_d;
    MaintenanceForm *m_form;
    SettlementHost *m_host;
    int m_editKind = 0;
    // Set once "Baixar" or an alteration opened the entry; the entry's own
    // enabled state tells whether it still is.
    bool m_entryOpen = false;
    QString m_rememberedSettlement;
    // A step whose outcome could not be told (the server away) left the page
    // showing the record and its settlements as they were before it.
    bool m_stale = false;
    // The settlement the entry shows, as read for it.
    std::optional<Settlement> m_shownSettlement;
    // What the open entry's save must still find stored: the record as the
    // clerk saw it when the entry opened, and the settlement altered.
    std::optional<SeenRecord> m_seenRecord;
    std::optional<Settlement> m_editedSettlement;
    // The list's set as it stood when the clerk ticked "Baixar Lote" under
    // its notice: what the run is to pay.
    std::optional<QList<ListedRow>> m_listedSet;
};
