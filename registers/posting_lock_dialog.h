#pragma once
// Typing a posting lock: the holder (code, name and its picker) and the lock
// date. As a new lock (Tag 0) it adds the holder's lock, as an alteration
// (Tag 1) it changes the date of one holder's lock; either closes once saved,
// for the list behind it to show the lock.
#include <QDate>
#include "common/widgets/edit_dialog.h"

class LookupPair;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFPOR_PER : public EditDialog {
    Q_OBJECT
public:
    explicit TFPOR_PER(QWidget *parent = nullptr);

    int Tag = 0; // 0 new lock, 1 alteration
    // The holder whose lock was saved; empty while nothing was.
    QString SavedHolder;

    LookupPair *Holder = nullptr;
    QLineEdit *EditID_POR = nullptr;
    QLineEdit *EditPORNOM = nullptr;
    QToolButton *SB_POR = nullptr;
    QDateEdit *EditDAT = nullptr;

    // The lock an alteration starts from (the browser's current row).
    void SetLock(const QString &holderId, const QString &holderName, const QDate &date);

    void FormShow();
    void B_SALVARClick() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_holderId;
    QString m_holderName;
    QDate m_date;
};
