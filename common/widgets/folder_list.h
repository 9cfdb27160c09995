#pragma once
// The folder list of the report forms (`G_SEL` with "&Buscar", "&Todos",
// "&Remover" and the box "Exceto Pasta"): the movement folders a report
// includes, or with the box ticked excludes. An empty list means every
// folder. The same widget, over accounts, is the account list `G_PLC`.
//
// The widget only collects codes; the statement's condition is built by
// CodeListCondition / FolderCondition (common/code_list_condition.h). It
// lives below the application layer, so "&Buscar" reaches the register's
// picker through a function the form passes in (ReportConfigForm does it
// through the form registry: AddFolderList).
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QPushButton;
class QTableWidget;

struct FolderListSpec {
    QString table = QStringLiteral("PMV");
    QString keyColumn = QStringLiteral("ID_PMV");
    QString nameColumn = QStringLiteral("NOM");
    QString nameTitle = QStringLiteral("Pasta de Movimentação");
    QString pickerForm = QStringLiteral("TFPMV_P");
    int pickerTag = 2;
    // Names of the grid, the buttons and the box.
    QString gridName = QStringLiteral("G_SEL");
    QString searchName = QStringLiteral("B_BUSCAR");
    QString allName = QStringLiteral("B_TODOS");
    QString removeName = QStringLiteral("B_REMOVER");
    QString exceptName = QStringLiteral("CB_ECX");
    // The first row holds the parameters row's default folder when it has one.
    bool defaultFolder = true;

    // The movement folders (`G_SEL`).
    static FolderListSpec Folders() { return {}; }
    // The accounts (`G_PLC`): ID_PLC and DES, picked with `Tag` 3.
    static FolderListSpec Accounts();
};

class FolderList : public QWidget {
    Q_OBJECT
public:
    explicit FolderList(FolderListSpec spec = {}, QWidget *parent = nullptr);

    QTableWidget *G_SEL = nullptr;
    QPushButton *B_BUSCAR = nullptr;
    QPushButton *B_TODOS = nullptr;
    QPushButton *B_REMOVER = nullptr;
    QCheckBox *CB_ECX = nullptr;

    // Opens the register's picker; returns the chosen code, empty when none.
    void SetPicker(std::function<QString()> picker) { m_picker = std::move(picker); }

    // The codes in the list, in order (an empty list: every folder).
    QStringList Codes() const;
    bool Except() const;
    // CodeListCondition over `column` with this list's codes and box.
    QString Condition(const QString &column) const;
    // FolderCondition over table `prefix` ("LAN").
    QString Folders(const QString &prefix) const;

    // Adds the row of `code` (the first row when it is empty, else at the
    // end; the same code may come twice). False when the register has no
    // such row. Throws DbError.
    bool AddCode(const QString &code);
    // Puts the parameters row's default folder in the first row, when it has one.
    void LoadDefaultFolder();
    const FolderListSpec &Spec() const { return m_spec; }

public slots:
    void B_BUSCARClick();
    void B_TODOSClick();
    void B_REMOVERClick();

private:
    void setRow(int row, const QString &code, const QString &name);

    FolderListSpec m_spec;
    std::function<QString()> m_picker;
};
