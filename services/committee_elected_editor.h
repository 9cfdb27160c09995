#pragma once
// The elected of a committee term, edited in memory on the term's edit page:
// a grid of numbered rows (function, the company's and the union's full and
// alternate representatives) and an editor for one row. Nothing is written
// here; the term's save writes the grid back (ReplaceStatement) in the same
// unit of work as the term.
//
// The editor is closed while the form lists terms, ready (its Novo, Alterar
// and Excluir enabled) while a term is edited, and editing while one row is
// typed. Rows keep their numbers: a new row takes the number after the last
// filled row, so rows 01 and 03 are followed by 04.
#include <QString>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableWidget;

class CommitteeElectedEditor : public QWidget {
    Q_OBJECT
public:
    explicit CommitteeElectedEditor(QWidget *parent = nullptr);

    enum class State { Closed, Ready, Editing };
    enum Column { Number, Function, CompanyFull, CompanyAlternate, UnionFull, UnionAlternate };
    // A term holds at most this many elected (two-digit numbers).
    static constexpr int MaxRows = 99;

    QTableWidget *G_LISTA_CIPA = nullptr;
    QWidget *P_CAD_ELEIT = nullptr;
    QLineEdit *EditFUN = nullptr;
    QLineEdit *EditEMP_EFET = nullptr;
    QLineEdit *EditEMP_SUPL = nullptr;
    QLineEdit *EditSIN_EFET = nullptr;
    QLineEdit *EditSIN_SUPL = nullptr;
    QPushButton *B_NOVOELE = nullptr;
    QPushButton *B_ALTERARELE = nullptr;
    QPushButton *B_EXCLUIRELE = nullptr;
    QPushButton *B_GRAVARELE = nullptr;
    QPushButton *B_CANCELARELE = nullptr;

    State CurrentState() const { return m_state; }

    // Grid in data rows 1..RowCount() (there is always at least one row).
    int RowCount() const;
    QString Cell(int column, int row) const;
    void SetRow(int row);
    // Every row, cells joined by "|" (an emptied only row is "|||||").
    QStringList Rows() const;

    // The number a new row takes after `numbers` (the grid's number cells
    // from the first): the last filled one before the first empty one, plus
    // one; "01" for none.
    static QString NextNumber(const QStringList &numbers);
    // The statement that writes the numbered rows of term `term`; empty when
    // the first row has no number.
    QString ReplaceStatement(const QString &term) const;
    // The statement that reads the elected of `term`, in number order.
    static QString ElectedStatement(const QString &term);

    // One row, the headers kept; MontarListaELEIT fills it with the term's rows.
    void LimparListaELEIT();
    void MontarListaELEIT(const QString &term);
    // Ready with empty edits / closed.
    void AtivarTodosComponentesEleicao();
    void DesativarTodosComponentesEleicao();

    void B_NOVOELEClick();
    void B_ALTERARELEClick();
    void B_GRAVARELEClick();
    void B_EXCLUIRELEClick();
    void B_CANCELARELEClick();

private:
    void setState(State state);
    void clearEdits();
    QStringList numbers() const;
    void setRowCells(int row, const QStringList &cells);
    QList<QLineEdit *> edits() const;

    State m_state = State::Closed;
    QString m_alteredNumber; // the number of the row being altered, empty for a new row
};
