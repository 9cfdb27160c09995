#pragma once
// A reference to a row of another register on an edit page: a code edit, a
// name edit and a "..." button. Leaving the code pads it and shows the name;
// leaving the name with no code finds the code by the exact name; a code or
// name the register does not have opens that register's picker with the typed
// text, and the button opens it with an empty text on the user's saved search
// column. Nothing is written to the database.
//
// Showing a stored row never opens the picker: a code the register lacks is
// shown with an empty name, and the clerk decides. Only a field the clerk
// leaves, or the button, opens it.
//
// Forms differ in a few rules, which are settings here rather than copies of
// the handlers: whether emptying the code empties the name, whether the name
// is read-only while a code is present, which column holds the name, and a
// step of the form's own that runs before every look-up (the parameters form
// sets BillingKind there, so the billing-type picker checks the right kind).
//
// The widget lives below the application layer, so the picker is reached
// through a function the form passes in (the register's launcher).
#include <QString>
#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;
class QHBoxLayout;

// Opens a register's form in picker mode with `searchText` on search column
// `column` (0 the code, 1 the name) and returns the code chosen, empty when
// the user closed it without choosing.
using PickerLauncher = std::function<QString(const QString &searchText, int column)>;

struct LookupPairSettings {
    QString table;            // referenced register ("ATI")
    QString keyColumn;        // empty: "ID_" + table
    QString nameColumn = QStringLiteral("NOM");
    int keyWidth = 5;         // codes are padded with zeros to this width
    QString codeEditName;     // empty: "EditID_" + table
    QString nameEditName;     // empty: "Edit" + table + "_NOM"
    QString buttonName;       // empty: "SB_" + table
    int nameMaxLength = 60;

    PickerLauncher launcher;
    // The user's saved search column of the picker's form, for the button
    // (SavedSearchColumn("FATI")); unset: column 0.
    std::function<int()> savedColumn;
    // Runs first in every exit and button handler, and when a row's code is shown.
    std::function<void()> beforeLookup;
    // Runs once a handler or a shown row has settled the code (found, picked,
    // or left empty by a closed picker): a step of the form's own that follows
    // the look-up (the slip forms take over their billing type's texts there).
    std::function<void()> afterLookup;

    // Emptying the code empties the name (and the state of a city block).
    bool clearNameWithCode = true;
    // Leaving the name with both fields empty opens the picker with no text.
    bool emptyNameOpensPicker = true;
    // Entering the name makes it read-only while the code edit holds a code.
    bool nameReadOnlyWhileCoded = false;
    // A placeholder code whose name is typed by hand ("00000", a worker who
    // is not a member): leaving the code keeps the typed name and takes the
    // register's name only when none was typed.
    QString typedNameCode;
    // Written into `Tela` after every picker, since the picker wrote its own
    // name there; empty: the name of the window holding the pair.
    QString telaName;
};

// While a form clears, fills or saves its page the focus leaves fields as a
// side effect (a field emptied, the page disabled, the first field focused);
// the pairs on that window must not take it for the user leaving them, or an
// emptied pair would open its picker by itself. Held for the scope's life,
// on the window of `widget`; scopes nest.
class PairExitsHeld {
public:
    explicit PairExitsHeld(QWidget *widget);
    ~PairExitsHeld();
    PairExitsHeld(const PairExitsHeld &) = delete;
    PairExitsHeld &operator=(const PairExitsHeld &) = delete;
    // True while a scope holds the exits of `widget`'s window.
    static bool Held(const QWidget *widget);

private:
    QWidget *m_window;
};

// Marks a button that saves or cancels the page the pairs are on (the
// template's "Gravar" and "Cancelar"): the focus passing from an empty pair to
// it is the page closing, not the user leaving the pair, so no picker opens.
void MarkPageCloser(QWidget *button);

class LookupPair : public QWidget {
    Q_OBJECT
public:
    explicit LookupPair(LookupPairSettings settings, QWidget *parent = nullptr);

    const LookupPairSettings &Settings() const { return m_s; }
    QString KeyColumn() const;

    QLineEdit *CodeEdit = nullptr;
    QLineEdit *NameEdit = nullptr;
    QToolButton *Button = nullptr;

    // The code as stored (digits, trimmed) and the name shown.
    QString Code() const;
    QString Name() const;
    // Puts a code into the code edit as the program does (the code-change
    // rule applies).
    void SetCode(const QString &code);
    // Sets the code without the code-change rule (the name stays).
    void SetCodeQuietly(const QString &code);
    void SetName(const QString &name);

    // Shows the code of a stored row on the edit page: padded, with its name,
    // or with an empty name when the register does not have it (a row removed
    // outside the program); never a picker. A blank code empties the pair.
    void ShowCode(const QString &code);
    // Empties code and name.
    virtual void Clear();

    // The handlers, also callable by the form (a row shown, a default read).
    void CodeExit();
    void NameExit();
    void ButtonClick();
    void CodeChange();
    void NameEnter();

    // Column `valueColumn` of the row of `table` whose `keyColumn` equals
    // `key`, as shown on screen; empty when there is none. `extraCondition`
    // follows the key condition (its values already quoted).
    static QString Lookup(const QString &keyColumn, const QString &valueColumn, const QString &table,
                          const QString &key, const QString &extraCondition = {});

protected:
    // A handler has settled the code (found, chosen in the picker, or left
    // empty by a cancelled picker).
    virtual void CodeSettled();
    // The code edit became empty and the code-change rule applies.
    virtual void CodeEmptied();
    // Runs `work`, showing a database failure instead of letting it reach the
    // event loop.
    void Guarded(const std::function<void()> &work);
    QHBoxLayout *RowLayout() const { return m_layout; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openPicker(const QString &searchText, int column);
    void settled();
    void restoreTela();
    QString lookupName(const QString &code) const;

    LookupPairSettings m_s;
    QHBoxLayout *m_layout = nullptr;
    bool m_quiet = false;
    bool m_busy = false;
};
