#pragma once
// The log screens of the bank return files and of the bar-code adjustment:
// a heading, a read-only grid of log rows, a status line, "&Salvar LOG" and
// "&Fechar". The rows live in a model that repaints at most every 100 ms, so
// a long file is read at full speed and the screen still follows it.
#include <QAbstractTableModel>
#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QStringList>

class QLabel;
class QPushButton;
class QTableView;

class ReturnLogModel : public QAbstractTableModel {
public:
    explicit ReturnLogModel(QStringList headings, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const QStringList &Headings() const { return m_headings; }
    const QList<QStringList> &Rows() const { return m_rows; }
    void Clear();
    // Appends; the view hears of it at most every 100 ms, or on Flush.
    void Append(const QList<QStringList> &rows);
    void Flush();

private:
    QStringList m_headings;
    QList<QStringList> m_rows;
    int m_shown = 0;
    QElapsedTimer m_sinceShown;
};

class ReturnLogForm : public QDialog {
    Q_OBJECT
public:
    ReturnLogForm(const QString &heading, const QStringList &headings, const QList<int> &widths,
                  QWidget *parent = nullptr);

    QLabel *LabelBX;
    QTableView *G_LISTA;
    QLabel *Label_STATUS;
    QPushButton *B_Salvar;
    QPushButton *B_Fechar;
    ReturnLogModel *Log;

    void LimparLista();
    // Writes the log file in the output folder; the full path, or empty
    // after the error box on a failure.
    QString SaveLog();
    void B_SalvarClick();
    void B_FecharClick() { accept(); }

    // The form's reading step (chooser, then the files). It runs once, when
    // the form is first shown: a modal chooser on every resize would never
    // let the user size the window.
    virtual void FormResize() {}

protected:
    void showEvent(QShowEvent *event) override;
    void SetStatus(const QString &text);

private:
    bool m_shown = false;
};
