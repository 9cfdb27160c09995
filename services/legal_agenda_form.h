#pragma once
// The legal agenda: the labour lawsuits the union follows for its members,
// each with a dated history of meetings and hearings. The history is edited
// in memory on the edit page (at most one line per date) and written with
// the case by the case's own Gravar, in the same unit of work; Cancelar
// forgets it.
#include "app/maintenance_form.h"

class QCheckBox;
class QDateEdit;
class QPlainTextEdit;
class QTableWidget;

class TFJUR_P : public MaintenanceForm {
    Q_OBJECT
public:
    explicit TFJUR_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();
    // "Em andamento", "Arquivado", "Desistência": stored by their index.
    static const QStringList &StatusItems();

    // The period of the search group.
    QCheckBox *CB_PER = nullptr;
    QDateEdit *EditDAT_I = nullptr;
    QDateEdit *EditDAT_F = nullptr;

    // The history of the case and its line editor.
    QTableWidget *G_LISTA_AGD = nullptr;
    QDateEdit *EditDAT_AGD = nullptr;
    QPlainTextEdit *EditHIS = nullptr;
    QPushButton *BitBtn1 = nullptr; // "Inserir / Alterar"
    QPushButton *BitBtn2 = nullptr; // "Excluir / Cancelar"

    // History grid in grid numbering (row 0 the titles, at least one data row).
    int HistoryRowCount() const;
    QString HistoryCell(int column, int row) const;
    void SetHistoryRow(int row);

    // The statement that writes the history lines of case `key`; empty when
    // the grid holds no line.
    QString HistoryStatement(const QString &key) const;

    void LimparLista_AGD();
    void MontarLista_AGD();
    void BitBtn1Click();
    void BitBtn2Click();
    void G_LISTA_AGDDblClick();

public slots:
    void FormShow() override;
    void B_EXCLUIRClick() override;

protected:
    QString ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const override;
    void LoadRow(const QString &key) override;
    void NewRowDefaults() override;
    bool Validate() override;
    QStringList DeletionStatements(const QString &key) const override;
    void SaveChildRows(const QString &key, bool inserting) override;
    QString SeenDigest(const QString &key, bool lock) override;
    void UpdateListRow(const QString &key) override;
    void ConfigureReport(ListReport &report) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPeriod();
    void buildHistory();
    void clearLineEditor();
    void setHistoryLine(int gridRow, const QString &date, const QString &text);
};
