#pragma once
// The appointment agenda: the appointments the current user may see, listed
// by day, period, search text, group, status or member answer; the selected
// one's details; Novo and Alterar through the modal dialog TFAGD (this
// window steps aside meanwhile and runs its opening steps again when it comes
// back); deletion, the printed list, the day's empty slots ("Gerar Agenda")
// and the counts of every user's appointments in a spreadsheet ("Resumo").
// The window has no edit state of its own, so it is not a maintenance form.
// Alterar and Excluir on an appointment another station deleted write
// nothing: the clerk is told so and the list is read again.
#include <QDialog>
#include <QString>
#include <functional>

class MaintenanceListModel;
class PeriodRow;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableView;

class TFAGD_P : public QDialog {
    Q_OBJECT
public:
    explicit TFAGD_P(QWidget *parent = nullptr);
    ~TFAGD_P() override;

    // The selected appointment's owner, owner's short name, visibility and permission.
    QLineEdit *EditUSR = nullptr;
    QLineEdit *EditAPE = nullptr;
    QLineEdit *EditTIP = nullptr;
    QLineEdit *EditPER = nullptr;
    QCalendarWidget *MC_DAT = nullptr;
    PeriodRow *Period = nullptr; // " Período Agenda ": EditDAT_I, EditDAT_F
    QDateEdit *EditDAT_I = nullptr;
    QDateEdit *EditDAT_F = nullptr;
    QPushButton *B_APLICAR = nullptr;
    QComboBox *CB_GRUPO = nullptr;
    QPushButton *B_GRUPO = nullptr;
    QComboBox *CB_STATUS = nullptr;
    QPushButton *B_STATUS = nullptr;
    QComboBox *CB_ASS = nullptr;
    QPushButton *B_ASS = nullptr;
    QPushButton *B_RESUMO = nullptr;
    QTableView *G_LISTA = nullptr;
    QPushButton *B_NOVO = nullptr;
    QPushButton *B_ALTERAR = nullptr;
    QPushButton *B_EXCLUIR = nullptr;
    QPushButton *B_IMPRIMIR = nullptr;
    QPushButton *B_AGD = nullptr;
    QPushButton *B_DETALHES = nullptr;
    QGroupBox *GB_PESQ = nullptr;
    QCheckBox *CB_PESQ = nullptr;
    QCheckBox *CB_PER = nullptr;
    QRadioButton *RG_INI = nullptr;
    QRadioButton *RG_QLQ = nullptr;
    QComboBox *CB_FIELD = nullptr;
    QLineEdit *EditPESQ = nullptr;
    QPushButton *B_PESQ = nullptr;
    QPushButton *B_FECHAR = nullptr;
    QFrame *P_DETALHES = nullptr;
    QLabel *Label_COD = nullptr;
    QLabel *Label_USR = nullptr;
    QLabel *Label_DH = nullptr;
    QLabel *Label_DAT = nullptr;
    QLabel *Label_HORA = nullptr;
    QLabel *Label_EMP = nullptr;
    QLabel *Label_CON = nullptr;
    QLabel *Label_CEL = nullptr;
    QLabel *Label_TEL = nullptr;
    QLabel *Label_MAIL = nullptr;
    QLabel *Label_DAT_A = nullptr;
    QLabel *Label_DEM = nullptr;
    QLabel *Label_FUNCAO = nullptr;
    QLabel *Label_SALARIO = nullptr;
    QLabel *Label_FUN = nullptr;
    QPlainTextEdit *Memo_OBS = nullptr;
    QStatusBar *Status = nullptr;

    // The list, in grid numbering: row 0 the titles, data rows 1..RowCount()-1,
    // always at least one (empty) data row.
    MaintenanceListModel *ListModel() const { return m_model; }
    int Row() const;
    int RowCount() const;
    void SetRow(int row);
    QString Cell(int column, int row) const;
    QString CurrentKey() const;
    // The user's group, read by the opening steps.
    QString UserGroup() const { return m_group; }
    // The list statement of this window's last fill: what a deletion lists
    // again and Imprimir prints. Empty before the first fill.
    QString LastListStatement() const { return m_listSql; }
    // The search column of CB_FIELD ("AGD.ID_AGD" .. "ASS.NOM").
    QString SearchColumn() const;

public slots:
    void FormShow();
    void LimparLista();
    void MontarLista();
    void G_LISTAClick();
    void G_LISTADblClick();
    void B_PESQClick();
    void MC_DATClick();
    void B_APLICARClick();
    void B_GRUPOClick();
    void B_STATUSClick();
    void B_ASSClick();
    void B_NOVOClick();
    void B_ALTERARClick();
    void B_EXCLUIRClick();
    void B_IMPRIMIRClick();
    void B_FECHARClick();
    void B_DETALHESClick();
    void B_AGDClick();
    void B_RESUMOClick();
    void CB_FIELDChange();
    void EditPESQChange();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The window's key preview; true consumes the key.
    bool FormKeyPress(QObject *watched, QKeyEvent *event);
    bool EditPESQKeyDown(QKeyEvent *event);

private:
    void buildWindow();
    QWidget *buildFilters();
    QWidget *buildSearch();
    void buildDetails();
    // Runs `work`, showing a database failure instead of letting it reach
    // the event loop; an appointment another station deleted (RowGone) is
    // told by TellRowGone.
    bool guarded(const std::function<void()> &work);
    // A command or a write found the selected appointment deleted by another
    // station: the clerk is told so (kDeletedByAnotherStation, as every
    // register tells it) and the list is read again without it.
    void TellRowGone();
    // The list read again after the selected appointment left the table,
    // the row that took its place selected.
    void relistWithoutSelectedRow();
    // Whether the appointment stored under `code` is no longer the one the
    // list read (another station changed it, or deleted it and booked a new
    // one under its number); with `lock`, a locking read inside a unit.
    bool changedElsewhere(const QString &code, bool lock);
    // Says so, and lists the rows again as stored, on the same row.
    void tellChanged();
    // The condition that finds appointment `code` in AGD.
    static QString RowCondition(const QString &code);
    bool allowed(const QString &right, const QString &operation, const QString &refusal);
    bool permitted(const QString &refusal);
    // Fills the list from the visibility condition, `condition` and `order`.
    void fill(const QString &condition, const QString &order);
    void openList(const QString &statement);
    QString periodText() const;
    void runDialog(int tag, const QString &code);

    MaintenanceListModel *m_model = nullptr;
    QString m_group;
    QString m_lastEditedCode;
    int m_rowToSelect = 0;
    QString m_listSql;
    // The digest of each listed appointment as the list read it, by its code.
    QHash<QString, QString> m_seenRows;
    bool m_closed = false;
};
