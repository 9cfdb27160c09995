#pragma once
// The postal-code search: resolves a typed postal code into city, state,
// district and street, or lists the postal codes of a city, district or street
// from the optional postal-code database. The chosen code (8 digits) comes back
// in PickerResult and, with "Copiar", on the clipboard.
#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableWidget;
class QToolButton;
class DataQuery;

class TFCEP : public QDialog {
    Q_OBJECT
public:
    explicit TFCEP(QWidget *parent = nullptr);

    QLineEdit *EditCEP;
    QLineEdit *EditLOC;
    QComboBox *EditUF;
    QLineEdit *EditBAI;
    QLineEdit *EditLOG;
    QGroupBox *RG_TIP;
    QRadioButton *RG_TIP_INICIO;
    QRadioButton *RG_TIP_QUALQUER;
    QLineEdit *EditID_CID;
    QToolButton *SB_CID;
    QPushButton *B_PESQ;
    QPushButton *B_COPIAR;
    QPushButton *B_FECHAR;
    QTableWidget *G_LISTA;
    QLabel *LabelSemBase;
    QStatusBar *Status;

    // The postal code typed in EditCEP, digits only ("" when none).
    QString TypedCep() const;

    void B_PESQClick();
    void B_COPIARClick();
    void B_FECHARClick();
    void G_LISTADblClick(int row);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    // True when the key was the dialog's (the control never sees it).
    bool FormKeyPress(QKeyEvent *key);
    void LimparLista();
    // Lists the rows of the open QCEP after those already in the grid;
    // `streets` tells a LOGR result from a LOC one. Returns the rows added.
    int MontarLista(bool streets);
    void SearchByCode(const QString &code);
    void SearchByFields();
    void SelectState(const QString &uf);
    QString Pattern(const QString &text) const;
    QString SelectedRowCode() const;
    void Choose(const QString &code);
};
