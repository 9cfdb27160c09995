#pragma once
// The description of a register: what a maintenance form is made from (see
// app/maintenance_form.h for how an instance describes its register).
#include "app/access_control.h"
#include "common/report/field_format.h"
#include "common/report/list_report.h"

#include <QList>
#include <QString>
#include <QStringList>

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
