#pragma once
// The club's turnstile list: every member of both the union and the club,
// with his active dependants, each with his card number and whether the
// turnstile lets him in. A member with a slip overdue a week or more (still
// open, or unpaid) is blocked, and so are his dependants. "&Salvar" writes
// the list as "arquivo_catraca.csv" in the output folder, where the club's
// turnstile system reads it.
#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QPushButton;
class QTableWidget;

class TFEXPORT_CLU : public QDialog {
    Q_OBJECT
public:
    explicit TFEXPORT_CLU(QWidget *parent = nullptr);

    static inline const QString FileName = QStringLiteral("arquivo_catraca.csv");

    QLabel *LabelBX = nullptr;
    QLabel *Label_STATUS = nullptr;
    QTableWidget *G_LISTA = nullptr;
    QPushButton *B_Gerar = nullptr;
    QPushButton *B_Salvar = nullptr;
    QPushButton *B_Fechar = nullptr;

    // The card number: the member key in 8 digits and "00" for the member,
    // or the dependant's number.
    static QString CardNumber(const QString &memberKey, const QString &dependant = QStringLiteral("00"));
    // The file's bytes: the title line and one line per row of the first
    // four columns, joined by ";", in Windows-1252 with CR LF. A ";" inside a
    // value becomes a blank, so a name never shifts the release column.
    static QByteArray TurnstileFile(const QList<QStringList> &rows);
    // The grid's rows, columns 0 to 3.
    QList<QStringList> Rows() const;

    void FormShow();
    void LimparLista();
    void MontarLista();
    void B_GerarClick();
    void B_SalvarClick();
    void B_FecharClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Adds a grid row with columns 0 to 3; returns its index.
    int addLine(const QString &name, const QString &card, const QString &category, const QString &released);
    void status(const QString &text);
};
