#pragma once
// What the main window's menu and tool bar do. Nearly every command is one row
// of a table: the form it opens (by class name, through the form registry),
// the right it asks under which form key, the access-log key and texts, and
// whether the wait window shows while the form is created. One routine runs
// every row, so a command differs from another only by its data.
#include <QList>
#include <QString>

class QWidget;

struct MenuCommand {
    QString handler;      // the main window's handler ("Cidades1Click")
    QString formClass;    // the form opened, as registered ("TFCID_P")
    QString formKey;      // rights are asked under it ("FCID"); empty: no check
    QString right;        // "CON" or "IMP"
    QString logKey;       // form column of the log rows ("FCID_P"); empty: no row
    QString openingText;  // log row written before the form opens
    QString refusalText;  // log row of a refused right
    bool waitWindow = true;
    // The command puts "FPRI" back into `Tela` when its form closes; the
    // postal-code search and the two agendas leave it as their form left it.
    bool restoresTela = true;
};

// Every table-driven command of the menu and the tool bar.
const QList<MenuCommand> &MenuCommands();

// The command run by `handler`, or null (the main window's own handlers:
// user switch, help, exit, backups).
const MenuCommand *FindMenuCommand(const QString &handler);

// True when the command's form is registered: only then can it run, and only
// then is its menu entry enabled.
bool IsMenuCommandAvailable(const MenuCommand &command);

enum class CommandOutcome {
    Opened,       // the form was shown and has closed
    Refused,      // the user lacks the right: refusal row and message
    Unavailable,  // the form is not registered; nothing happened
    Failed,       // a database or creation error was shown; the command was abandoned
};

// Runs `command` for the current user: the right check (skipped for the
// built-in user and for rows without a right), the opening row, the wait
// window, the form created with `owner` as parent and shown modally, freed,
// and "FPRI" back into `Tela`. Errors are shown through the message service,
// never thrown.
CommandOutcome RunMenuCommand(const MenuCommand &command, QWidget *owner);

// The menu tree of the main window, top to bottom.
struct MenuEntry {
    enum Kind { Item, Submenu, Separator };
    Kind kind = Item;
    QString menu;        // top-level menu caption ("&Cadastros")
    QString submenu;     // caption of the submenu the entry lives in, or empty
    QString caption;     // entry caption with its accelerator ("C&idades")
    QString shortcut;    // portable key text ("Ctrl+G", "F2")
    QString hint;
    QString toolButton;  // tool button running the same handler, or empty
    QString handler;     // empty for submenus and separators
    bool enabled = true;
};

struct TopMenu {
    QString caption;
    QString hint;
};

const QList<TopMenu> &MainMenuBar();
const QList<MenuEntry> &MainMenuTree();

// The tool bar, left to right (`SB_SAI` last: the main window puts it at the
// right end). Buttons with an empty handler run nothing.
struct ToolButtonEntry {
    QString name;
    QString hint;
    QString handler;
};

const QList<ToolButtonEntry> &MainToolBar();
