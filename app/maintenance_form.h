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
// The description of a register
// ---------------------------------------------------------------------------

// One column of the list grid.
struct GridColumn {
    QString title = {}; // "Código"
    int width = 80;     // pixels
    QString field = {}; // column of the list query ("ID_CID", "DES")
    FieldFormat format = {}; // how the cell shows the value
};

// One item of the search-column box `CB_FIELD`.
struct SearchItem {
    QString caption = {};  // "Nome"
    QString column = {};   // SQL column searched and ordered by ("NOM", "USR_GRU.DES")
    QString editMask = {}; // search-box mask in the original notation ("99999;0;_"), or
    int maxLength = 0;  // a maximum length (50), or neither
    // The column holds dates: a date typed in full as dd/mm/yyyy is looked
    // for as the server writes it (yyyy-mm-dd); anything less lists every
    // row in the column's order.
    bool date = false;
};

enum class FieldKind {
    Text,    // one-line edit; maxLength, upper case
    Masked,  // one-line edit with an original edit mask ("!99999-999;0;_")
    Combo,   // drop-down list of `items`
    Amount,  // TFloatEdit: digits, minimum, maximum
    Memo,    // multi-line notes; Enter makes a new line there
    Date,    // date picker, stored as 'yyyy-mm-dd'
    Custom,  // a widget of the subclass's (SetCustomField), read and written by
             // CustomFieldValue and SetCustomFieldValue
};

// How a combo box's choice is stored in its column.
enum class ComboStore {
    Index,       // the item's index in decimal ("0".."3")
    Text,        // the item's text ("MG")
    FirstLetter, // the first letter of the item ("A" for "Ativo")
};

// One edit field of the edit page.
struct FieldSpec {
    QString name;            // "EditNOM"
    QString column;          // column of the table and of the list query ("NOM")
    QString label;           // "Nome"
    FieldKind kind = FieldKind::Text;
    int maxLength = 0;       // Text, Memo
    bool upperCase = true;   // Text, Masked, Memo
    QString editMask;        // Masked
    QStringList items;       // Combo
    ComboStore store = ComboStore::Index;
    int digits = 2;          // Amount
    QString minimum = QStringLiteral("0");               // Amount, as typed ("0", "-99999999,99")
    QString maximum = QStringLiteral("999999999999,99"); // Amount
    QString defaultValue;    // a new row's value: text, combo item text, amount text;
                             // for Date "today" (the default) or empty
    QString requiredMessage; // non-empty: the field must not be empty ("Nenhuma Cidade informada! Favor verificar.")
    bool inTable = true;     // written by the insert and update statements
    int width = 0;           // pixels; 0 lets the template choose
    // Place on the edit page: each field is its label over its edit, in a
    // grid; row -1 puts it on the row after the previous field.
    int gridRow = -1;
    int gridColumn = 0;
    int columnSpan = 1;

    // What a field needs beyond its kind and place, chained after MakeField:
    // MakeField("EditNOM", "NOM", QStringLiteral("Nome"), FieldKind::Text, 0, 1).Limit(60).
    FieldSpec Limit(int length) const { return With(&FieldSpec::maxLength, length); }
    FieldSpec Mask(const QString &mask) const { return With(&FieldSpec::editMask, mask); }
    FieldSpec Items(const QStringList &list, ComboStore how = ComboStore::Index) const
    {
        return With(&FieldSpec::items, list).With(&FieldSpec::store, how);
    }
    FieldSpec Default(const QString &value) const { return With(&FieldSpec::defaultValue, value); }
    FieldSpec Range(const QString &low, const QString &high) const
    {
        return With(&FieldSpec::minimum, low).With(&FieldSpec::maximum, high);
    }
    FieldSpec Wide(int pixels) const { return With(&FieldSpec::width, pixels); }
    FieldSpec Required(const QString &message) const { return With(&FieldSpec::requiredMessage, message); }
    // Keeps the case the user types.
    FieldSpec Mixed() const { return With(&FieldSpec::upperCase, false); }
    // Not written by the insert and update statements.
    FieldSpec Outside() const { return With(&FieldSpec::inTable, false); }

private:
    template <typename T>
    FieldSpec With(T FieldSpec::*member, T value) const
    {
        FieldSpec f = *this;
        f.*member = std::move(value);
        return f;
    }
};

// A field of `kind` placed at grid row `row`, column `col` over `span` columns.
FieldSpec MakeField(const QString &name, const QString &column, const QString &label, FieldKind kind, int row, int col,
                    int span = 1);

// Rows with the same value(s) refuse a save.
struct DuplicateCheck {
    QStringList columns;       // checked columns, each the column of a field
    QString joiner = QStringLiteral("and"); // "or": any one of them equal
    bool onInsert = true;
    bool onAlter = true;
    QString message;           // "Cidade já cadastrada com o Código [ '{KEY}' ]! Favor verificar."
    QString alterMessage;      // when the alteration's message differs; else `message`
    QString focusField;        // field focused after the message; else the first field
};

// The wording every register named by SEG_FRM uses for a row stored already
// (insert and alteration alike) and for its empty subject: "Associado já
// cadastrado", "Empresa já cadastrada", "Nenhum Associado", "Nenhuma Empresa".
inline const QString kAlreadyRegisteredMessage =
    QStringLiteral("{DES_S} já cadastrad{TIP} com o Código [ '{KEY}' ]! Favor verificar.");
inline const QString kNoSubjectMessage = QStringLiteral("{NONE} {DES_S}! Favor verificar.");
// A required subject left empty: "Nenhum Portador informado! Favor verificar.".
inline const QString kNothingInformedMessage = QStringLiteral("{NONE} {DES_S} informad{TIP}! Favor verificar.");

// `text` with {NONE}, {TIP} and {DES_S} agreeing with `subject`, whose article
// is `article` ("o" or "a"). The registers word their own subject so; a form
// that names one of its fields instead ("Vara", "Observação") words it here,
// so the article and participle never contradict the noun.
QString Worded(const QString &text, const QString &subject, const QString &article);

// The status bar, and the figures beside a long list, while its totals are
// read again after a save.
// A run over the whole list found that the rows it was to act on are no
// longer those the list showed.
inline const QString kListChangedElsewhere =
    QStringLiteral("A listagem foi alterada por outra estação desde a pesquisa! Ela foi lida novamente; confira-a "
                   "antes de repetir o comando.");

inline const QString kListTotalsPendingText = QStringLiteral("Recalculando os totais da lista...");
inline const QString kListTotalsPendingFigure = QStringLiteral("Recalculando...");

// A dependent table that blocks a deletion (IsUnreferenced).
struct DeleteGuard {
    QString table = {};        // "ASS"
    QString column = {};       // referencing column; empty: the register's key column
};

struct RegisterDescription {
    // Names and wording.
    QString formName;          // "FCID_P"
    QString formKey;           // "FCID"
    QString logKey;            // SEG_HIS form column; empty: formKey
    QString caption;           // "Manutenção de Cidades"

    // Table and key.
    QString table;             // "CID"
    QString keyColumn;         // "ID_CID"
    int keyWidth = 5;          // 2, 3, 5 or 6
    bool fullRangeTest = false; // refuse every save while the greatest key is all nines

    // List.
    QList<GridColumn> gridColumns;
    QList<SearchItem> searchItems;
    QString plainSelect;       // "Select * From ATI"
    QString filteredOpening;   // "Select * From ATI Where (" (ends with an open parenthesis)
    QString rowSelect;         // optional: the row read on QAUX to fill the edit page,
                               // with {KEY} ("Select * From USR Where (ID_USR = '{KEY}')");
                               // empty: the fields take the list row's values

    // Edit page.
    QList<FieldSpec> fields;
    QString firstField;        // focused by Novo and Alterar and after messages; else fields[0]

    // Saving and deleting.
    QList<DuplicateCheck> duplicates;
    QList<DeleteGuard> deleteGuards;
    QString deleteQuestion;    // opening: "Deseja realmente excluir a Cidade "
    QString deleteQuestionEnd = QStringLiteral("?"); // after the quoted key

    // Access-log texts (operation "0".."3"); an empty text writes no row.
    QString insertLogText = QStringLiteral("Incluido registro");
    QString alterLogText = QStringLiteral("Alterado registro");
    QString deleteLogText = QStringLiteral("Excluido registro");
    QString printLogText = QStringLiteral("Imprimindo registro");
    QString insertRefusedText = QStringLiteral("Acesso negado {FORM} - Inserir Dados");
    QString alterRefusedText = QStringLiteral("Acesso negado {FORM} - Alterar Dados");
    QString deleteRefusedText = QStringLiteral("Acesso negado {FORM} - Excluir Dados");
    QString printRefusedText = QStringLiteral("Acesso negado {FORM} - Imprimir Dados");
    // Operation of each refusal row; a register may log its refusals under
    // another operation than the refused one.
    QString insertRefusedOperation = LogOperation::Insert;
    QString alterRefusedOperation = LogOperation::Alter;
    QString deleteRefusedOperation = LogOperation::Delete;
    QString printRefusedOperation = LogOperation::Print;

    // List report (layout MOD_01).
    QString reportFormName;    // "FCID_I": shown in `Tela` during the preview
    QString reportCaption;     // "Relatório de Cidades"
    QString reportTitle;       // "Listagem de Cidades"
    QList<ListColumn> reportColumns;

    // Object names of the controls beside the edit page that run or adjust
    // ("B_Cobranca", "B_GLOTE"): they write rows that a save of the edit
    // page would put back, so they are off, their shortcut keys with them,
    // whenever a row is being inserted or altered; and after each press the
    // last search is listed again, its totals with it.
    QStringList runControls;

    // Rules in which some forms differ from the rest.
    bool gridNavigation = false;        // navigation buttons through GridNavigation (city form)
    bool shortcutsFollowButtons = true; // false: Ctrl shortcuts run whatever the buttons' state
    bool cancelShortcut = true;         // Ctrl+R cancels
    bool showClearsPickerResult = true; // FormShow empties PickerResult
    bool printNeedsRow = true;          // Imprimir refuses an empty list ("Não é Possivel Imprimir!")
    bool logoFromFile = false;          // report logo from ReportLogoPath instead of IMG ("PAR", "000")
    // Tab and Enter walk the edit page as it reads: the grids of its layouts
    // row by row, left to right, boxes of fields as one block each. A form
    // whose fields are walked in another order sets its own and turns this off.
    bool tabOrderFollowsPage = true;
};

// ---------------------------------------------------------------------------
// The list grid's rows
// ---------------------------------------------------------------------------

// The list query's rows as the grid shows them. Values are kept as the server
// gave them and formatted only when painted. A list read from its statement
// (FillFromStatement) that is longer than one page is never held whole: the
// search reads its keys in the list's order, with their count and sums, once
// and in one consistent snapshot; the rows are read by those keys a page at a
// time as the grid shows them, a few pages kept, so a list of a million rows
// costs the memory of its keys and a few thousand rows. The keys are the
// list's set until the next search: a row another station deletes meanwhile
// shows as gone (IsGone: its key alone, greyed, no computed cell or colour of
// the form's asked for it), one it changes shows what is stored, one it
// inserts appears at the next search; the count and sums stay those of the set.
// Every row comes with the digest of the register's row (SetRowDigest), read
// by the statement that reads its cells: what a command on it checks against.
class MaintenanceListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPageRows = 500; // rows of a page; a list up to this long is read whole
    static constexpr int kPagesKept = 8;
    static constexpr int kPagesReadAgain = 2; // the pages shown last, read again by RereadRows

    explicit MaintenanceListModel(QList<GridColumn> columns, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Empties the list: one data row of empty cells.
    void Clear();
    // Reads `query` from its current row to its end (a DataQuery positioned
    // on its first row). Returns the 1-based row whose cell 0 equals
    // `rememberedKey`, or 1.
    int Fill(QSqlQuery &query, bool positionedOnFirst, const QString &rememberedKey);
    // Lists the rows of `statement`. In one consistent snapshot the server
    // counts them, with `aggregates` (expressions over the statement's
    // columns, see Aggregates), and gives their keys (`tiebreak`, a unique
    // column such as "LAN.ID_LAN", in the statement's order made total by
    // it); up to kPageRows rows are read whole by the statement itself in the
    // same snapshot, a longer list by its keys a page at a time. A statement
    // the server cannot count, or that cannot be read by key, is read whole.
    // Returns the row of `rememberedKey` as Fill does.
    int FillFromStatement(const QString &statement, const QString &tiebreak, const QString &rememberedKey,
                          const QStringList &aggregates = {});
    // Whether the list reads its rows by key, in pages: a long list since
    // its search, a short one since RereadRows.
    bool Paged() const { return m_paged; }
    // The keys of the listed set in the list's order: the search's keys of a
    // list read by key, the key column of each row of a list read whole (the
    // first grid column when the rows lack the key column). What a run over
    // the whole list ("Baixar Lote") works on.
    QStringList SetKeys() const;
    // The expression (RowDigestExpression of the register's table) read
    // with every row by the statement that reads its cells, from the next
    // FillFromStatement on: what the list showed of each row. Empty: none.
    void SetRowDigest(const QString &expression) { m_digestExpression = expression; }
    // The digest read with data row `row` (empty when the list read none,
    // or the row is gone).
    QString RowDigest(int row) const;
    // Each key of SetKeys() with the digest of its row as the list read it
    // (empty for a gone row). A long list's rows never shown were seen only
    // through the count and sums: their digests are read now with them, in one
    // snapshot. `state`: Moved when those moved, NotVouchedFor when the list
    // read no digests or has no sums; those rows then lack one. Throws DbError.
    QList<ListedRow> SetListedRows(ListedSetState *state = nullptr) const;
    // The listed set's rows, in the list's order, for a report or an export:
    // read forward by key in groups, once (a key whose row is gone gives its
    // key alone), or the rows held for a list read whole. Null when the list
    // was not filled from a statement.
    std::unique_ptr<RowSource> SetRows() const;
    // The statement the list was last filled from (empty after Fill).
    QString Statement() const { return m_statement; }
    // Whether data row `row` was deleted since the search read the list's keys.
    bool IsGone(int row) const;
    // Whether data row `row` has its values: false for a gone row and for one
    // whose page the server could not give. Computed cells and row colours
    // are asked only for a row that has them; the others show empty cells.
    bool HasValues(int row) const;
    // The aggregates of the last FillFromStatement as the server summed them
    // over every listed row; empty when it could not (Fill, or a statement
    // the server cannot count): the caller sums the rows then.
    const QVariantList &Aggregates() const { return m_aggregates; }
    bool HasAggregates() const { return m_hasAggregates; }
    // Statements run for pages since the last fill (the first one included).
    int PagesRead() const { return m_pagesRead; }
    // Reads again, in one consistent snapshot, the pages kept and the count
    // and sums of the set, as now stored (a row settled or altered by a save
    // shows its new values, a row gone counts nothing); a page not kept is
    // read when shown. The set stays the search's: a row inserted meanwhile
    // waits for the next search. A list read whole is from then on read by
    // the keys of its rows, as a long one (unless its rows have no key of
    // their own: it then keeps its rows and sums). With `sumsOffPath`, the
    // count and sums of a set longer than SumsOffPathFrom() are read by a
    // pass of their own, with the pages kept, while the form goes on
    // (SumsPending until it ends and the sums-read callback runs). Throws
    // DbError; nothing changes then. False when nothing was read again (a
    // list not filled from a statement, or whose rows have no key).
    bool RereadRows(bool sumsOffPath = false);
    // The set's rows as now stored for a print, read forward by key and
    // summed as they are read (the aggregates of the search), with the rows
    // of the pages shown last kept as they go by (not for rows that carry
    // digests, which the print does not read: their pages are read again
    // when shown): one reading of the set for the print, its totals and the
    // list. Null when the set cannot be
    // read so (no aggregates, no key, or a sum the rows cannot make): the
    // caller reads it again with RereadRows first.
    std::unique_ptr<KeyedRowSource> SummedSetRows();
    // Takes the count, sums and kept pages of `rows` (from SummedSetRows)
    // once it has read every row, as RereadRows takes its reading. False,
    // with nothing taken, when it has not.
    bool TakeReading(const KeyedRowSource &rows);
    // The one way a list's set reaches a print or an export: every list's
    // "Imprimir" hands its rows over through here. When the list holds the
    // set of `searched` (the last search's statement), `print` gets that
    // set's rows in the list's order as now stored, read once and summed as
    // they are read (SummedSetRows; else read again first with RereadRows;
    // a list whose rows cannot be read by key has its statement read again):
    // a row another station deleted since the search is passed over (not
    // laid out, counted or summed), and the count and sums the list then
    // holds are those of the rows printed. `totalsRead` runs whenever they
    // were taken, before the report lays out its summary: the form shows
    // them beside the list and hands them to the print. A list whose rows
    // are all gone since is not printed: the clerk is told there is nothing
    // to print, as for an empty list, and the list shows its rows gone.
    // A list not of `searched` (none searched yet, or filled otherwise)
    // prints `otherwise` read as now stored. Throws DbError.
    void PrintSet(const QString &searched, const QString &otherwise, const std::function<void()> &totalsRead,
                  const std::function<void(RowSource &rows)> &print);
    // Whether a pass started by RereadRows is still reading the set's sums.
    bool SumsPending() const { return bool(m_sumsPass); }
    // Runs once a pass of RereadRows has ended: true when the sums and the
    // pages it read were taken, false when it failed (nothing was taken).
    void SetSumsRead(std::function<void(bool ok)> done) { m_sumsRead = std::move(done); }
    // Sets longer than this have their sums read off the clerk's path: one
    // statement of the sums' reading covers as many keys.
    static constexpr qsizetype kSumsOffPathFrom = 10000;
    qsizetype SumsOffPathFrom() const { return m_sumsOffPathFrom; }
    void SetSumsOffPathFrom(qsizetype rows) { m_sumsOffPathFrom = rows; }
    // The rows the last reading of the sums counted (the search's, or
    // RereadRows'): the set's rows still stored.
    qint64 AggregatedRows() const { return m_aggregatedRows; }

    bool HasRows() const { return m_count > 0; }
    int DataRows() const { return m_count; }
    // Grid numbering: row 0 the titles, 1.. data.
    QString Cell(int column, int row) const;
    // The value of query column `field` in data row `row` (invalid when unknown).
    QVariant Value(const QString &field, int row) const;
    // Sets query column `field` of data row `row` (a column the query lacks
    // is added). Kept when the row's page is read again.
    void SetValue(const QString &field, int row, const QVariant &value);
    const QList<GridColumn> &Columns() const { return m_columns; }
    // The text colour of data row `row` (1-based); an invalid colour keeps
    // the grid's own. Shown through the foreground role.
    void SetRowColour(std::function<QColor(int row)> colour) { m_rowColour = std::move(colour); }
    // Cells the form works out from a row's other values (read with Value),
    // asked for when shown or read: query columns `fields` (upper case, added
    // when the query lacks them) then answer `cell` unless SetValue set them.
    void SetComputedCells(const QStringList &fields,
                          std::function<QVariant(const QString &field, int row)> cell);

private:
    struct Page {
        QList<QVariantList> rows;
        quint64 used = 0;
    };
    int fieldIndex(const QString &field) const;
    void takeLayout(const QSqlRecord &record);
    int rowOfKey(const QString &rememberedKey) const;
    // The values of data row `row` (1-based), its page read when not kept;
    // nullptr outside the list or when the page cannot be read.
    const QVariantList *rowValues(int row) const;
    QVariant valueAt(int row, int field) const;
    void resetRows();
    // Reads the rows of page `number` of a list read by key, in the keys'
    // order (a gone row is an empty list of values); `layout` takes the
    // columns from it (the first page of a search).
    QList<QVariantList> readPage(int number, bool layout) const;
    // The rows of `keys` from what was read of them, in the keys' order.
    QList<QVariantList> rowsInKeyOrder(RowsOfKeys &found, const QStringList &keys) const;
    // A list read whole becomes a list read by the keys of its rows; false
    // when its rows have no unique key of their own.
    bool readWholeListByKey();
    void startSumsPass();
    QList<int> shownPages() const; // the kPagesReadAgain pages shown last
    void takeSums();
    std::function<QColor(int row)> m_rowColour;

    QList<GridColumn> m_columns;
    QList<int> m_columnField;           // grid column -> index in the row values
    QHash<QString, int> m_fieldIndex;   // upper-case query column -> index
    // The rows held: the whole list as page 0, or the pages of a paged list
    // last shown (page number -> rows).
    mutable QHash<int, Page> m_pages;
    mutable quint64 m_useClock = 0;
    mutable int m_pagesRead = 0;
    QHash<int, QHash<int, QVariant>> m_edits; // row -> value index -> value set by SetValue
    int m_count = 0;
    bool m_paged = false;
    QStringList m_keys;    // the set of a list read by key, in its order
    int m_keyField = -1;   // value index of the key column
    QString m_statement;
    // The statement read for the rows: m_statement with the digest column.
    QString m_rowStatement;
    QString m_digestExpression;
    QString m_tiebreak;
    QVariantList m_aggregates;
    bool m_hasAggregates = false;
    QStringList m_aggregateExpressions; // what the search summed, summed again by RereadRows
    qint64 m_aggregatedRows = 0;
    int m_rowWidth = 0; // a list read whole then by key: the values of its statement's columns alone
    qsizetype m_sumsOffPathFrom = kSumsOffPathFrom;
    std::unique_ptr<ListSumsPass> m_sumsPass;
    quint64 m_sumsPasses = 0;
    std::function<void(bool ok)> m_sumsRead;
    QStringList m_computedFields;
    std::function<QVariant(const QString &field, int row)> m_computedCell;
};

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
