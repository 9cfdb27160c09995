#pragma once
// A date or time that may be left out: a tick box beside the editor, whose
// value counts only while the box is ticked (a counterparty's birth date, a
// service call's appointment).
#include <QDate>
#include <QString>
#include <QTime>
#include <QWidget>

class QCheckBox;
class QDateTimeEdit;

class TickedDateTimeEdit : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Date, Time };
    TickedDateTimeEdit(Kind kind, const QString &name, const QString &caption, QWidget *parent = nullptr);

    QCheckBox *Check = nullptr;
    QDateTimeEdit *Edit = nullptr;

    bool Checked() const;
    void SetChecked(bool checked);
    QDate Date() const;
    void SetDate(const QDate &date);
    // The time as the box shows it, hh:mm: seconds of the clock the box was
    // filled from are never stored.
    QTime Time() const;
    void SetTime(const QTime &time);
};
