#pragma once
// The maintenance form: one modal window per register with a searchable list
// page and an edit page for one row. Every register of the program is an
// instance of this one class.
//
// How an instance describes its register
// --------------------------------------
// A simple register is a constructor that fills a RegisterDescription and
// hands it to the base class; nothing else. The description says:
//   - names: formName ("FCID_P": the window's name, shown in `Tela`), formKey
//     ("FCID": rights, PESQ row, SEG_FRM wording), logKey (the SEG_HIS form
//     column; the form key unless the register logs under another name), and
//     the caption;
//   - the table, its key column and key width ("00001" is the first key of a
//     width-5 register), and whether it has the full-range test;
//   - the list: grid columns (title, pixel width, query column, FieldFormat),
//     the search items of `CB_FIELD` (caption, column, search-box mask or
//     length, and whether the column holds dates), the plain select and the
//     filtered opening of the list query;
//   - the edit fields in the table's column order (name, column, label, kind,
//     length or original edit mask, combo items and how the combo is stored,
//     default for a new row, message when required and empty);
//   - duplicate checks (columns joined by "and" or "or", messages), delete
//     guards (dependent tables in order), the deletion question's opening and
//     end (what follows the quoted key), the four log texts, the four refusal
//     texts and the operation each refusal row carries (the refused one unless
//     the register says otherwise), and the list report (caption, title,
//     columns).
// Texts may hold placeholders, expanded when used: {TIP}, {DES_S}, {TIPS} and
// {DES} (the form's SEG_FRM wording, read once at creation), {NONE} ("Nenhum"
// or "Nenhuma", agreeing with {DES_S} through {TIP}), {FORM} (the form key)
// and {KEY} (the key of the row found by a duplicate check). {TIP} is the
// subject's article, "o" or "a": it ends a participle ("cadastrad{TIP}") and
// never follows a word that already has its own ending.
//
// The statements follow from the description: the list statement
// "<filtered opening>COLUMN LIKE 'text%')" (or the plain select when nothing
// is looked for) and "Order By COLUMN"; "Insert Into T Values ('k', 'v1',
// ...)" with the key and every field marked inTable in order, "Update T Set
// C1='v1', ... Where KEY='k'", "Delete From T Where KEY = 'k'". Every value
// goes through SqlQuote. The insert, its log row, the new key and the rows of
// SaveChildRows run in one RunUnitOfWork, so two stations saving at once get
// distinct keys; a deletion's log row and its statements likewise, after
// the row was locked and its delete guards asked again (a reference another
// station saved while the question stood refuses the deletion). The
// statement of the last search (LastListStatement) is the one a deletion
// lists again and Imprimir prints. A search or a deletion fills the list
// first and then shows its current row once, so a row whose showing opens a
// picker (an unknown city code) opens it once.
//
// A form that differs more subclasses MaintenanceForm and overrides the
// virtual handlers it needs (calling the base where the common steps still
// apply): ListStatement (a list statement spelt differently, or with filters
// of the form's own), SearchAllowed (a search refused with a message),
// LoadRow (a row read on QAUX, combos put on a stored index),
// NewRowDefaults, Validate (another order of required fields),
// DuplicateFound, NewKey (a key the row supplies, such as a typed date),
// InsertStatement/UpdateStatement (a statement spelt differently),
// SaveChildRows (child rows written with the row), Saved (what follows a
// committed save), DeletionStatements (rows
// deleted with the row, in the deletion's unit of work), WriteInsertion,
// WriteAlteration and WriteDeletion (a register whose rows an engine writes:
// the whole unit of work is the engine's call), DeleteRecordId and
// RefusalRecordId (the record id of a log row), UpdateListRow (cells after an
// alteration), RunControlAvailable (a run control of the description that
// the form offers only at times), ReportLogo, ConfigureReport, PrintList (a
// report of the form's own over LastListStatement, built from
// DescribedListReport and shown
// through PreviewListRows), PickedKey and PickAllowed (picker mode), and the
// published handlers themselves; a handler is overridden only for a step that
// no hook covers. Its constructor adds extra widgets to EditPageLayout() and
// gives each FieldKind::Custom field its widget with SetCustomField (the base
// class cannot call the subclass while it is being built). The behaviour
// switches at the end of the description cover forms whose keyboard, show and
// print differ only by a rule (the users form). Every handler catches
// database failures itself (Guarded), so none reaches the event loop.
//
// The edit page scrolls (PageScrollArea) and the form is fitted to its
// screen when shown, so a large register stays usable on a small screen with
// its buttons and search group in reach.
//
// Rows are numbered as the grid shows them: row 0 holds the titles, data rows
// are 1..RowCount()-1, and there is always at least one data row (an empty
// list is one row of empty cells). An empty CurrentKey() means no row is
// selected.
//
// The list's current row and the record the edit page shows are not always
// the same: a step may keep its record on the page after the search that
// followed it left the record out of the list (a document settled in full
// under "Em Aberto"). ShownKey() is that record, the one the page names, and
// every command of the form acts on it: its question, its write and its log
// row name it, whatever row the list holds. The list's highlight then never
// claims another row for it, and a click on the list's current row shows
// that row.
#include "app/access_control.h"
#include "common/db.h"
#include "common/unit_of_work.h"
#include "app/maintenance_services.h"
#include "app/maintenance_list_model.h"
#include "app/register_description.h"
#include "common/report/field_format.h"
#include "common/report/list_report.h"
#include "common/report/list_sums_pass.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDialog>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class DataQuery;
class RowSource;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSqlQuery;
class QSqlRecord;
class QStatusBar;
class QTabWidget;
class QTableView;
class QTableWidget;
class QVBoxLayout;
class TFloatEdit;

// ---------------------------------------------------------------------------
// The form
// ---------------------------------------------------------------------------

class MaintenanceForm : public QDialog {
    Q_OBJECT
public:
    explicit MaintenanceForm(RegisterDescription description, QWidget *parent = nullptr);
    ~MaintenanceForm() override;

    const RegisterDescription &Description() const { return m_d; }

    // Picker mode: 2 returns the chosen key through PickerResult (3 for the
    // accounts picker, which returns the key on a double click as well).
    int Tag = 0;
    bool InPickerMode() const { return Tag == 2 || Tag == 3; }

    // Components (names as the objects are named).
    QTabWidget *PC_CAD = nullptr;
    QWidget *TS_LIS = nullptr;
    QWidget *TS_CAD = nullptr;
    QTableView *G_LISTA = nullptr;
    QWidget *P_CAD = nullptr;
    QWidget *P_COD = nullptr;
    QLineEdit *EditCOD = nullptr;
    QPushButton *B_NOVO = nullptr;
    QPushButton *B_ALTERAR = nullptr;
    QPushButton *B_EXCLUIR = nullptr;
    QPushButton *B_IMPRIMIR = nullptr;
    QPushButton *B_GRAVAR = nullptr;
    QPushButton *B_CANCELAR = nullptr;
    QPushButton *B_PRIMEIRO = nullptr;
    QPushButton *B_ANTERIOR = nullptr;
    QPushButton *B_PROXIMO = nullptr;
    QPushButton *B_ULTIMO = nullptr;
    QGroupBox *GB_PESQ = nullptr;
    QCheckBox *CB_PESQ = nullptr;
    QRadioButton *RG_INI = nullptr;
    QRadioButton *RG_QLQ = nullptr;
    QComboBox *CB_FIELD = nullptr;
    QLineEdit *EditPESQ = nullptr;
    QPushButton *B_PESQ = nullptr;
    QPushButton *B_FECHAR = nullptr;
    QStatusBar *Status = nullptr;
    QLabel *Banner = nullptr;
    // The scrolled area holding the edit page.
    QScrollArea *EditScroll = nullptr;

    // The edit widget of field `name` ("EditNOM"), or null.
    QWidget *Field(const QString &name) const;
    QLineEdit *LineField(const QString &name) const;
    QComboBox *ComboField(const QString &name) const;
    TFloatEdit *AmountField(const QString &name) const;
    // A field's value as stored (combo per its ComboStore, masked edits
    // without literals when the mask says so, amounts as "1234.50", dates as
    // "yyyy-mm-dd"; empty when empty).
    QString FieldValue(const QString &name) const;
    // Puts a stored value into field `name` (the inverse of FieldValue).
    void SetFieldValue(const QString &name, const QVariant &value);
    // The SQL literal of the field's value: quoted, or Null for an empty date.
    QString FieldSql(const QString &name) const;
    const FieldSpec *Spec(const QString &name) const;

    // The list, in grid numbering.
    MaintenanceListModel *ListModel() const { return m_model; }
    int Row() const;
    int RowCount() const;
    void SetRow(int row);
    QString Cell(int column, int row) const;
    QString CurrentKey() const;
    // The record the page shows (the key LoadRow put into EditCOD; the
    // list's row while the page holds no key): what every command acts on,
    // asks about, writes and logs. Empty when neither holds one.
    QString ShownKey() const;
    // The list's row of record `key` (1-based); 0 when it is not listed.
    int ListedRowOf(const QString &key) const;
    // Record `key` shown on the page as stored, whatever row the list holds,
    // the list's highlight on its row or on none; false, with the page left
    // as it was, when it is no longer stored.
    bool ShowRecord(const QString &key);

    // State.
    bool InEditMode() const;           // GB_PESQ disabled
    int EditKind() const { return m_editKind; } // P_CAD's Tag: 0 insert, 1 alteration
    int FirstSearchGuard() const { return m_firstSearchGuard; }
    QString RememberedKey() const { return m_rememberedKey; }
    bool KeyPreview = true;

    // SEG_FRM wording, read at creation.
    QString TIP, DES_S, TIPS, DES;
    // The text with its placeholders replaced ({TIP}, {DES_S}, {TIPS}, {DES},
    // {NONE}, {FORM}, {KEY}).
    QString Expand(const QString &text, const QString &key = {}) const;
    // CB_FIELD's current item (the first when none is chosen; the key
    // column when the register has none).
    SearchItem CurrentSearchItem() const;
    // The SQL column searched for CB_FIELD's current item.
    QString SearchColumn() const;
    // The search text as typed (a masked search box without its literals).
    QString SearchText() const;
    // The list query of the current search, two lines (ListStatement of the
    // current item, the search text and RG_QLQ).
    QString ListQuery() const;
    // The list statement of the last search: what a deletion lists again and
    // Imprimir prints. Empty before the first search and after a refused or
    // failed one.
    QString LastListStatement() const { return m_listSql; }
    // A date typed in full as dd/mm/yyyy rearranged as the server writes it
    // ("25/12/2024" -> "2024-12-25"); empty for fewer than ten characters.
    static QString TypedDateAsStored(const QString &ddmmyyyy);
    // The LIKE pattern of a search, quoted: 'text%', or '%text%' anywhere
    // (a backslash typed matches itself).
    static QString SearchPattern(const QString &text, bool anywhere);
    // The navigation result of the last press (gridNavigation forms).
    QString NavigationResult() const { return m_navigationResult; }

public slots:
    // Published routines and handlers.
    virtual void FormShow();
    virtual void AtivarButoes();
    virtual void DesativarButoes();
    virtual void LimparLista();
    virtual void MontarLista();
    virtual void G_LISTAClick();
    virtual void G_LISTADblClick();
    virtual void B_PESQClick();
    // "Pesquisar" as the clerk gives it (the button, its shortcut): the list
    // read for what the search group shows now, a date still being typed
    // taken as typed, whatever a step before left the first-search guard at.
    void SearchAsShown();
    virtual void CB_FIELDChange();
    virtual void EditPESQChange();
    virtual void B_NOVOClick();
    virtual void B_ALTERARClick();
    virtual void B_EXCLUIRClick();
    virtual void B_IMPRIMIRClick();
    virtual void B_GRAVARClick();
    virtual void B_CANCELARClick();
    virtual void B_FECHARClick();
    virtual void B_PRIMEIROClick();
    virtual void B_ANTERIORClick();
    virtual void B_PROXIMOClick();
    virtual void B_ULTIMOClick();
    // Applies NavigationResult: moves the row and enables the four buttons.
    void MoverGrid();
    // The run controls on in browse state (where RunControlAvailable says
    // so) and off in edit state; another edit state of the form (a
    // settlement being entered) calls it once its search group is off.
    void UpdateRunControls();
    // Lists the last search again, on the same row when it is still listed,
    // with whatever MontarLista shows beside the list (totals). Nothing in
    // edit state or before the first search.
    void RefreshList();

public:
    // Whether the record the page shows (or, on a page that shows none, the
    // list's current row) is one another station deleted: its row shown as
    // gone, or its record no longer stored under its key (RecordStored). The
    // clerk is told so (kDeletedByAnotherStation) and a list that did not
    // know it reads its rows again (TellRowGone). A command on the record
    // (Alterar, Excluir, Baixar, an authorised one) asks first, before it
    // opens a page or asks a question, and goes no further then: there is
    // nothing left to alter, delete or settle. Likewise (TellRowChanged) for
    // a row chosen on the list that the list showed otherwise than stored.
    bool ShownRecordGoneRefused();
    // Whether the row stored under the key of the record the page shows is
    // no longer the row the page showed: another station changed it, or
    // deleted it and saved a new row that took its number. The clerk is told
    // so (kChangedElsewhere) and the page and the list show what is stored
    // (TellRowChanged). Alterar, Excluir and the authorised commands ask it
    // after ShownRecordGoneRefused; their writes ask again under the row's
    // lock (RequireSeenRow).
    bool ShownRecordChangedRefused();
    // A command or a write found the record `key` (the page's when empty)
    // changed or replaced by another station: the clerk is told so, an edit
    // state ends without writing what was typed, and the list's rows and the
    // page are read again as stored.
    void TellRowChanged(const QString &key = {});
    // --- one row's print and other engines' writes (maintenance_form_row_checks.cpp)
    // A print of the record the page shows (a receipt, a card), asked as
    // every command on it is: ShownRecordGoneRefused, then the row stored
    // under its key compared with the row seen, in one consistent snapshot
    // with `read`, which reads there what the print states. What is printed
    // is then the row the clerk chose, never one another station stored a
    // moment later. False, with nothing read, when no record is shown, when
    // it is gone or no longer the row seen (told, the list and the page read
    // again: the next print acts on what is shown then), or when a reading
    // failed (told): nothing is printed or logged then.
    bool ReadShownRecordAsSeen(const std::function<void(const QString &key)> &read);
    // Inside the unit of work of another engine's write on record `key` (a
    // settlement), once that write has locked the record's row: whether the
    // row stored is still the one the page showed, every column alike (the
    // list's row as listed, when the clerk chose it there). Throws DbError.
    bool ShownRowStandsLocked(const QString &key);
    // The listed set for a run over the whole list ("Baixar Lote", "Excluir
    // Lote"), as SetListedRows gives it; when it is not AsShown the clerk is
    // told (kListChangedElsewhere, the list read again; kListNotVouchedFor),
    // and nothing is returned: the run does not start. Throws DbError.
    std::optional<QList<ListedRow>> ListedSetAsShown();
    // Thrown inside a write's unit of work by RequireSeenRow: the unit is
    // undone with all it wrote, and the clerk is told (Guarded, RunSave).
    struct RowChanged {};
    // Record `key` read onto the page (LoadRow) and taken as the row the
    // clerk sees from now on: what a later command on it checks against. A
    // form that reads its page again after a write of its own (a settlement)
    // shows it through here.
    void ShowRowAsStored(const QString &key);
    // A command or a write found that another station deleted the record on
    // the page or the list (RowGone): the clerk is told so, an edit state
    // ends (there is no row left to save it onto), and the list reads its
    // rows again, so that it shows the row gone and the next command on it
    // is refused as well; the page shows the list's row. `key` is the record
    // found gone (the page's when empty, or the list's row on a page that
    // shows none). Guarded does this for a RowGone that reaches it.
    void TellRowGone(const QString &key = {});
    // Alterar and Excluir as the clerk gives them (button, shortcut, double
    // click): ShownRecordGoneRefused and ShownRecordChangedRefused, then the
    // form's handler.
    void AlterShownRecord();
    void DeleteShownRecord();
    // An alteration or a deletion another user authorises ("Autorizar
    // Alteração" with right "ALT", "Autorizar Exclusão" with "EXC") of the
    // record the page shows: asked first (ShownRecordGoneRefused), then the
    // prompt (RequestAuthorisation; its refusal row names `recordId`), then
    // the record asked again by its key, as a plain command asks before its
    // page: the prompt may stand while another station deletes it. The key
    // of the record to act on; empty when the command goes no further
    // (nothing shown, not authorised, or the record gone: told so, and
    // nothing logged for it).
    QString AuthorisedRecord(const QString &right, const QString &recordId, const QString &operation,
                             const QString &refusalText);
    // Alterar's edit state on record `key`, the one the page shows:
    // DesativarButoes reads it onto the edit page, and the record must still
    // be stored after that reading. One another station deleted meanwhile
    // (after any check a command made before) is told gone (TellRowGone):
    // no edit state is left open on an empty page, and an authorisation
    // noted for it is dropped. False then.
    bool BeginAlteration(const QString &key);

    // --- child lists (maintenance_form_child_rows.cpp) -----------------
    // Rows a form lists under its record and writes at once from buttons of
    // their own (a member's dependants and plans, an agreement's price
    // items). `relist` ends the child list's edit state and reads its rows
    // again, the row that took a gone one's place selected.
    struct ChildRow {
        QString table;     // empty for a row not stored yet (a new one)
        QString condition; // what finds it, from what the child list loaded
        // The digest of the row as the child list read it (ChildRowSeen):
        // a command and a write on it are refused when the row stored under
        // its number is no longer that row. Empty: not asked.
        QString seen = {};
    };
    // Once a child list has listed its rows into `grid`: each listed row
    // (its number in cell 0) keeps the digest of the row of `table` stored
    // under that number (`keyColumn`, among the rows `condition` finds), so
    // that a later command on it acts only on that row.
    static void KeepChildRowsSeen(QTableWidget *grid, const QString &table, const QString &keyColumn,
                                  const QString &condition);
    // What KeepChildRowsSeen kept for the row of `grid` listed under number
    // `key` (empty: none), for the ChildRow of a command on that row.
    static QString ChildRowSeen(const QTableWidget *grid, const QString &key);
    // A command on a listed child row (its Alterar, its Excluir) asks first,
    // before it shows the row or asks a question: true when the row, or the
    // record `recordKey` it hangs from, is no longer stored, or when the row
    // stored under its number is no longer the one listed (its `seen`). The
    // gone or changed row was told then (TellChildRowGone, kChangedElsewhere
    // with the list read again) and the command goes no further.
    bool ChildRowGoneRefused(const QString &recordKey, const ChildRow &child, const std::function<void()> &relist);
    // A child list's write as one unit of work: the record `recordKey`
    // locked (LockRow), then the child row it writes onto, checked under its
    // lock to be still the row listed (its `seen`), then `writes` (the log
    // row, the statements). When either is gone, or the child row changed or
    // replaced, the unit is undone with all it wrote, the clerk is told and
    // the list read again, and false is returned: a write that finds no row,
    // or another row, is never a save. Other failures propagate.
    bool WriteOntoChildRow(const QString &recordKey, const ChildRow &child, const std::function<void()> &writes,
                           const std::function<void()> &relist);
    // Another station deleted a listed child row or the record it hangs
    // from: the clerk is told so (kDeletedByAnotherStation), `relist` runs,
    // and a record gone as well is read again with the list (TellRowGone).
    void TellChildRowGone(bool recordGone, const std::function<void()> &relist);

protected:
    // Builds the window from the description; subclasses with extra widgets
    // add them to EditPageLayout() in their constructor.
    QVBoxLayout *EditPageLayout() const { return m_editPageLayout; }

    // --- variation points ---------------------------------------------
    // The list statement of a search for `typedText` in `item`, two lines:
    // the filtered opening, "COLUMN LIKE 'text%'" and ")", or the plain
    // select when there is nothing to look for (an empty box, a date not
    // typed in full); then "Order By COLUMN".
    virtual QString ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const;
    // Asked before every search; false abandons it after the form's own
    // message, leaving the list empty.
    virtual bool SearchAllowed() { return true; }
    // A unique column of the list statement that makes its order total, so
    // a long list reads in pages without losing or repeating a row: the
    // register's key ("CID.ID_CID"). Empty reads every list whole.
    virtual QString ListTiebreak() const;
    // Expressions over the list statement's columns the server sums with the
    // row count ("Sum(SLD)"), read back through ListModel()->Aggregates() in
    // ListTotalsRead: the totals under a list of any length.
    virtual QStringList ListAggregates() const;
    // The list's count and sums were read: by a search (after MontarLista
    // filled the list), or again over the same set when the kept rows are
    // read again after a save or before a print, or emptied (LimparLista:
    // a search refused or failed lists nothing). A form with totals beside
    // its list shows (and prints) them from here, so they are those of the
    // rows shown.
    virtual void ListTotalsRead() {}
    // The count and sums of a long list are being read again off the
    // clerk's path (after a save): the form's totals say so until
    // ListTotalsRead brings them.
    virtual void ListTotalsPending() {}
    // The kept rows and the count and sums of the listed set read again
    // (MaintenanceListModel::RereadRows), then ListTotalsRead; with
    // `sumsOffPath` the sums of a long set come later (ListTotalsPending
    // first, the status bar saying so meanwhile).
    void RereadListedRows(bool sumsOffPath);
    // Lists the rows of `sql` (MontarLista with it) and keeps it as the last
    // search's statement; a failed listing keeps none. Takes a copy: the
    // statement passed is often the last one, which this replaces.
    void ListRows(const QString sql);
    // The key of a new row, inside the insert's unit of work: the next number
    // of the key column; a register keyed by a value of the row returns it.
    virtual QString NewKey();
    // Shows the current row on the edit page (empty key: clears the fields).
    virtual void LoadRow(const QString &key);
    // Clears the fields and puts a new row's defaults.
    virtual void NewRowDefaults();
    // Novo starts from the record shown, read again, instead of an empty
    // page (a form that offers to keep the last record's data).
    virtual bool NewRowStartsFromShown() const { return false; }
    // Required fields in order; false after the message (the focus is set).
    virtual bool Validate();
    // True after a duplicate message (the focus is set). An override reads
    // through DuplicateKey, so that the save's unit of work reads the same
    // rows again under a lock (RecheckDuplicates).
    virtual bool DuplicateFound(bool inserting, const QString &key);
    // A duplicate question's reading: the `keyColumn` of the first row `sql`
    // finds, empty when none. Remembered for RecheckDuplicates until the next
    // save begins.
    QString DuplicateKey(const QString &sql, const QString &keyColumn);
    // Inside a save's unit of work: every reading of the duplicate question
    // that found no row runs again as a locking read. One that finds a row
    // now (another station saved the same values since the question) throws
    // DuplicateAppeared, which undoes the unit; the save then asks its
    // question again and refuses or asks as it would have before.
    void RecheckDuplicates();
    // A new save begins: the readings of the last one are forgotten.
    void ForgetDuplicateReads() { m_duplicateReads.clear(); }
    struct DuplicateAppeared {};
    virtual QString InsertStatement(const QString &key) const;
    virtual QString UpdateStatement(const QString &key) const;
    // Inside an insertion's unit of work, after its writes: the unit's
    // witness made to ask for row `key` as it is stored now (a digest of
    // every column), so that a row another station saved under the same key
    // once this unit was undone never passes for this one. The digest;
    // empty when the key finds no row of the register (the witness is left
    // as it was).
    QString NarrowWitnessToRow(const QString &key);
    // What the unit of work of a save came to.
    struct SaveOutcome {
        enum class Kind {
            Written,
            Refused,      // `message` shown as a warning; nothing written
            RegisterFull, // no key left; nothing written
            Failed,       // `message`: the server's error; nothing written
            Unconfirmed,  // `message`: the commit's answer was lost; `key` is looked up
            DuplicateAppeared, // another station saved the same values meanwhile; nothing written
            Gone,         // another station deleted the row (RowGone); nothing written
            Changed,      // another station changed or replaced the row (RowChanged); nothing written
        };
        Kind kind = Kind::Written;
        QString key; // the row written (or whose landing could not be told)
        QString message;
        // Unconfirmed: what the unit of work knew (its witness), for the look.
        std::optional<SaveUnconfirmed> unconfirmed;
    };
    // What a save came to: `save` runs its unit of work and fills in the
    // outcome's key; a full register, a duplicate saved meanwhile, a row
    // another station deleted or a commit's answer lost are told in the
    // outcome, any other failure propagates.
    SaveOutcome RunSave(const std::function<void(SaveOutcome &)> &save);
    // The insertion's unit of work: NewKey, the log row, InsertStatement and
    // SaveChildRows, retried whole when another station took the key.
    virtual SaveOutcome WriteInsertion();
    // The alteration's unit of work: the row locked (LockRow: a row another
    // station deleted is Gone, never a save), the log row, UpdateStatement
    // and SaveChildRows. A form whose alteration rests on amounts other stations
    // move (settlements) has its engine read the stored row under a lock and
    // refuse when the row changed since it was loaded.
    virtual SaveOutcome WriteAlteration(const QString &key);
    // The deletion's unit of work, after the question: the row locked (a row
    // another station deleted throws RowGone), its guards asked again under
    // locks, the log row (WriteDeletionLog) and DeletionStatements. False
    // when a reference appeared meanwhile: nothing is written then.
    virtual bool WriteDeletion(const QString &key);
    // The deletion's log row (the description's text), for WriteDeletion.
    void WriteDeletionLog(const QString &user, const QString &recordId);
    // The three writes of the edit page, for what is looked up after one of
    // them whose outcome could not be told.
    enum class SaveKind { Insertion, Alteration, Deletion };
    // Inside a unit of work that is undone at its end, after the answer to a
    // save's commit was lost: whether the save of `kind` on row `key` landed.
    // An insertion landed when the row under its key holds what it wrote
    // (another station takes the key of an insertion that did not land), a
    // deletion when the row is gone, an alteration when the stored row holds
    // what the page shows. Throws DbError when the server cannot be asked.
    virtual bool SaveLanded(SaveKind kind, const QString &key);
    virtual QString DeleteStatement(const QString &key) const;
    // The statements of a deletion in the order they run, in one unit of
    // work with its log row: DeleteStatement, and before or after it those
    // of the rows that go with the register's row. They run after the row
    // was locked and its guards passed again inside that unit of work.
    virtual QStringList DeletionStatements(const QString &key) const;
    // The description's delete guards (IsUnreferenced of each); false when a
    // row still references `key`. Run before the question, and again with
    // `lockingRead` inside the deletion's unit of work.
    bool DeletionGuardsPass(const QString &key, bool lockingRead);
    // Inside a unit of work: row `key` of the register locked until it ends;
    // RowGone when no such row is stored.
    void LockRow(const QString &key);
    // Inside a write's unit of work, once row `key` is locked: throws
    // RowChanged unless the stored row is still the one the page showed
    // (ShowRowAsStored), every column alike. A row the page never showed
    // (none was noted for `key`) is not asked about.
    void RequireSeenRow(const QString &key);
    // A digest of record `key` as stored now, what the page shows of it
    // (with `lock`, a locking read); empty when it is not stored. The
    // register's row; a form whose page shows and saves rows under the
    // record with it (SaveChildRows) adds theirs, so that a save never puts
    // back rows another station changed since the page read them.
    virtual QString SeenDigest(const QString &key, bool lock);
    // The condition that finds row `key` of the register's table
    // ("ID_CID = '00001'"); a register whose key is listed otherwise than it
    // is stored (a date) spells it as stored.
    virtual QString RowCondition(const QString &key) const;
    // Whether row `key` is stored now (a plain read by the key); true for a
    // register without a table of its own.
    bool RecordStored(const QString &key);
    // Record id of the deletion's log row for the deletion of row `key`:
    // the key itself, the value the deletion's statements use.
    virtual QString DeleteRecordId(const QString &key) const;
    // Excluir was allowed for row `key`, before its guards and question: a
    // row written here stands even when the deletion goes no further.
    virtual void DeletionStarting(const QString &key) { Q_UNUSED(key); }
    // Rows written with the register's row, inside the same unit of work.
    virtual void SaveChildRows(const QString &key, bool inserting);
    // The save's unit of work has committed, before the form changes state:
    // what follows a stored row (a dialog that records more about it).
    virtual void Saved(const QString &key, bool inserting);
    // The current list row after an alteration was saved.
    virtual void UpdateListRow(const QString &key);
    // Record id of a refusal row for `right` ("INS", "ALT", "EXC", "IMP").
    virtual QString RefusalRecordId(const QString &right) const;
    // Record id of the print row.
    virtual QString PrintRecordId() const { return {}; }
    // The text colour of list row `row` (1-based data row; read its values
    // with ListModel()->Value): red for a cancelled document, blue for a settled
    // one. The invalid colour (the default) keeps the grid's own.
    virtual QColor ListRowColour(int row) const;
    virtual std::optional<QImage> ReportLogo() const;
    // Last touches on the list report before its preview.
    virtual void ConfigureReport(ListReport &report) const;
    // The report of Imprimir, once the right was checked and the print row
    // written: the list report of the last search's rows, previewed with
    // the report form's name in `Tela`.
    virtual void PrintList();
    // Whether run control `control` (of the description's runControls) may
    // be used in browse state: its form is part of the build, no run of the
    // form goes on.
    virtual bool RunControlAvailable(QWidget *control) const;
    // The list report of the description with the parameters row's footer
    // and the report logo (before ConfigureReport).
    ListReport DescribedListReport() const;
    // Hands the last search's set to `preview` through the list's PrintSet
    // (its rows still stored, read forward by key in groups, the totals
    // beside the list read with them: ListTotalsRead runs before the report
    // lays out its summary), with `reportFormName` in `Tela` meanwhile.
    void PreviewListRows(const QString &reportFormName, const std::function<void(RowSource &rows)> &preview);
    // What picker mode hands back; `byDoubleClick` false for Enter in the search box.
    virtual QString PickedKey(bool byDoubleClick) const;
    // False keeps the picker open (after the form's own message).
    virtual bool PickAllowed(const QString &key);
    // Puts the subclass's widget in the place of FieldKind::Custom field
    // `name` (from the subclass's constructor: the base class is built before
    // the subclass exists, so it cannot ask for the widget itself).
    void SetCustomField(const QString &name, QWidget *widget);
    virtual QString CustomFieldValue(const FieldSpec &spec) const;
    virtual void SetCustomFieldValue(const FieldSpec &spec, const QVariant &value);

    // Runs `work`, showing a database or conversion failure in an error box
    // instead of letting it reach the event loop (a row another station
    // deleted: TellRowGone). False when it failed.
    bool Guarded(const std::function<void()> &work);
    // The rights check of `right` with its refusal row; true when allowed.
    bool Allowed(const QString &right);
    // Focus to field `name` (or the first field when empty).
    void FocusField(const QString &name = {});
    // Scrolls the edit page back to its top (the key strip and the first
    // fields in sight); every change of state does, so no new row or
    // alteration starts on a page left scrolled by the previous one.
    void ShowPageTop();
    // Chains the edit page's fields for Tab and Enter in the order the page
    // reads (see tabOrderFollowsPage); the template runs it on the first show.
    void OrderTabsByPage();
    void PickAndClose(bool byDoubleClick);
    // Lists the last search again after a deletion and selects `row` (0:
    // the row of the remembered key, as a search does).
    void refillAfterDelete(int row);
    // The list's row to select once record `key` is deleted: RowAfterDelete
    // of its row when it is listed, else the current row.
    int RowAfterDeleting(const QString &key) const;
    // A pass of the list's sums ended (MaintenanceListModel::SetSumsRead).
    void listSumsRead(bool ok);
    // The status bar says the list's totals are being read again, or no
    // longer (a search or a print read them since).
    void showTotalsPending(bool pending);

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

    // Key preview: runs before the focused control sees the key; true consumes it.
    virtual bool FormKeyPress(QKeyEvent *event);
    virtual bool EditPESQKeyDown(QKeyEvent *event);
    // FormClose: false keeps the window open.
    virtual bool FormClose();

    int m_editKind = 0;
    bool m_clearingForNew = false; // Novo: the edit page is cleared, no record read
    int m_firstSearchGuard = 0;
    QString m_rememberedKey;

private:
    void FormCreate();
    void buildWindow();
    QWidget *buildField(const FieldSpec &spec);
    void readWording();
    void setNavigationEnabled(bool enabled);
    void sizeListColumns();
    void moveTo(int row);
    void showListOfKey(const QString &key);
    // Shows what a save of `kind` came to; true when it was written and
    // what follows a save is the caller's to run.
    bool showSaveOutcome(const SaveOutcome &outcome, SaveKind kind);
    // The answer to the commit of a save of `kind` on row `key` was lost and
    // the unit of work could not tell whether it landed (`unconfirmed`): the
    // form reconnects and looks (lookUpSave) before another save can run, and
    // tells the clerk once what it found. Landed: as after a landed save, in
    // browse state. Not landed: nothing was saved, the edit state and what
    // was typed stay. The server still away: the unit's message, and browse
    // state with what was typed still shown, so that no save runs again
    // before the row was looked at.
    void settleUnconfirmed(SaveKind kind, const QString &key, const SaveUnconfirmed &unconfirmed);
    // The unit's own witness looked up again (LookUpUnconfirmedSave), or, for
    // a unit that noted none, SaveLanded on a reconnected server; empty when
    // it cannot be told.
    std::optional<bool> lookUpSave(SaveKind kind, const QString &key, const SaveUnconfirmed &unconfirmed);
    // What the clerk is told of listed row `key` found no longer stored: a
    // deletion of this station whose outcome was left untold
    // (m_untoldDeletion) is looked up again, and when it landed the record
    // is said deleted, not deleted by another station.
    QString goneMessage(const QString &key);
    // Inside the insertion's unit, after its writes: row `key` remembered as
    // written, and the unit's witness made to ask for it, so that a row
    // another station saved under the same key once this unit was undone is
    // never taken for this one.
    void noteInsertedRow(const QString &key);
    // A digest of every column of row `key` as stored (a locking read);
    // empty when there is no such row.
    QString storedRowDigest(const QString &key);
    QString rowDigestExpression();
    // Runs `next`, what follows a save that landed; the first database
    // failure in it, whoever catches it (FollowingSave), is shown after
    // `done`, and leaves the page in browse state.
    void FollowSave(const QString &done, const std::function<void()> &next);
    // What follows the alteration of row `key` that landed: browse state,
    // the list's row, and the page still on the record.
    void followAlteration(const QString &key);
    QString sqlOf(const FieldSpec &spec) const;
    void hookRunControls();

    RegisterDescription m_d;
    MaintenanceListModel *m_model = nullptr;
    QVBoxLayout *m_editPageLayout = nullptr;
    QGridLayout *m_fieldsLayout = nullptr;
    QHash<QString, QWidget *> m_fields;
    QHash<QString, QWidget *> m_customCells; // where each custom field's widget goes
    QList<QWidget *> m_runControls;
    QString m_navigationResult;
    // The last deletion whose answer was lost and could not be looked up:
    // its row stays listed, and the next command on it tells what became of it.
    struct UntoldDeletion {
        QString key;
        SaveUnconfirmed unconfirmed;
    };
    std::optional<UntoldDeletion> m_untoldDeletion;
    QString m_listSql;          // the list query of the last search
    QString m_fillSql;          // the statement MontarLista lists
    bool m_closing = false;
    bool m_settingRow = false;
    bool m_tabsOrdered = false;
    // While the list is being filled, a change of row does not show the
    // row: the fill's caller shows the current row once, at the end.
    bool m_rowLoadHeld = false;
    // The last reading of the record onto the edit page (DesativarButoes)
    // failed, and was told.
    bool m_pageReadFailed = false;
    // The duplicate question's readings of the save under way.
    struct DuplicateRead {
        QString sql;
        bool found = false;
    };
    QList<DuplicateRead> m_duplicateReads;
    // The row the template's own insertion wrote (empty while its unit has
    // not written it; no digest when the key does not find it); unset while
    // the insertions are a form's own, whose engine tells its row.
    std::optional<StoredRowSeen> m_insertedRow;
    // The row the page shows as it was stored when the page read it.
    std::optional<StoredRowSeen> m_seenRow;
    void noteSeenRow(const QString &key);
    // The list's current row onto the page (a click, a move by keys); the
    // row seen is the list's, which may not be the one stored under its key.
    void showListedRow();
    // m_seenRow is a list row another station changed before the page read
    // it: the next command is told so (ShownRecordGoneRefused) and stops.
    bool m_seenRowListedOtherwise = false;
    // ShownRecordChangedRefused for record `key`.
    bool changedRefused(const QString &key);
    // Whether the row stored under `key` is the one noted as seen (true when
    // none was noted for it, or the register has no table of its own).
    bool seenRowStands(const QString &key, bool lock);
};
