#pragma once
// Typing a contact of the telephone book. As a new contact (Tag 0) the dialog
// saves contact after contact until it is closed; as an alteration (Tag 1) it
// changes the browser's current contact and closes. The owner of a contact is
// the user who created it and never changes.
#include "common/widgets/edit_dialog.h"

#include <QString>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class TickedDateTimeEdit;

class TFTEL : public EditDialog {
    Q_OBJECT
public:
    explicit TFTEL(QWidget *parent = nullptr);

    int Tag = 0; // 0 new contact, 1 alteration
    // The contact an alteration reads (the browser's selected code).
    QString ContactCode;
    // Shown when the codes run out ("Não é possivel cadastrar mais ...").
    QString FullMessage;
    // The code of the last contact saved; empty while none was.
    QString SavedCode;

    QLineEdit *EditCOD = nullptr;
    QDateEdit *EditDAT = nullptr;
    QLineEdit *EditNOM = nullptr;
    TickedDateTimeEdit *EditDAT_N = nullptr;
    QLineEdit *EditCEL = nullptr;
    QLineEdit *EditTEL = nullptr;
    QComboBox *EditTIP = nullptr;
    QPlainTextEdit *EditOBS = nullptr;
    QLineEdit *EditMAIL = nullptr;
    QStatusBar *StatusBar1 = nullptr;

    void FormShow();
    void B_SALVARClick() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void clearForNext();
    void save();
    QString birthDateSql() const;
};
