#pragma once
// The withdrawal dialog: when a member's union or club membership was
// switched off, the member save opens it to record the end of each such
// membership (one ABX row per kind) with its reason, date and notes. The
// member row already holds "Não" by then; closing the dialog without saving
// records nothing and leaves it so.
#include <QDialog>
#include <QString>

class LookupPair;
class QDateEdit;
class QGroupBox;
class QKeyEvent;
class QPlainTextEdit;
class QPushButton;

// What the member save hands the dialog, one per opening; the dialog never
// changes it.
struct WithdrawalRequest {
    bool unionPending = false; // this save switched the union membership to "Não"
    bool clubPending = false;  // this save switched the club membership to "Não"
    QString companyKey;        // the member's company
    QString memberKey;
    QString admissionDate;     // yyyy-mm-dd, as the admission picker holds it, ticked or not
    QString dismissalDate;     // likewise for the dismissal picker
    QString unionDate;         // the union membership date shown when the user switched it off
    QString clubDate;          // the club date shown when the user switched it off
};

class TFABX : public QDialog {
    Q_OBJECT
public:
    explicit TFABX(WithdrawalRequest request, QWidget *parent = nullptr);
    ~TFABX() override;

    const WithdrawalRequest &Request() const { return m_request; }

    QGroupBox *GB_SIN = nullptr;
    LookupPair *MTB_SIN = nullptr;   // EditID_MTB_SIN / EditMTB_NOM_SIN / SB_MTB_SIN
    QDateEdit *EditDAT_ABX_SIN = nullptr;
    QPlainTextEdit *EditOBS_SIN = nullptr;
    QGroupBox *GB_CLU = nullptr;
    LookupPair *MTB_CLU = nullptr;   // EditID_MTB_CLU / EditMTB_NOM_CLU / SB_MTB_CLU
    QDateEdit *EditDAT_ABX_CLU = nullptr;
    QPlainTextEdit *EditOBS_CLU = nullptr;
    QPushButton *B_GRAVAR = nullptr;
    QPushButton *B_CANCELAR = nullptr;

    // The row of kind "S" or "C" under key `key`.
    QString InsertStatement(const QString &key, const QString &kind) const;

    void FormShow();
    // Writes the pending rows, union before club, together or not at all,
    // and closes; a refused statement leaves the dialog open.
    void B_GRAVARClick();
    void B_CANCELARClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QGroupBox *buildGroup(const QString &title, const QString &suffix, LookupPair *&reason, QDateEdit *&date,
                          QPlainTextEdit *&notes);
    bool FormKeyPress(QKeyEvent *event);

    WithdrawalRequest m_request;
};
