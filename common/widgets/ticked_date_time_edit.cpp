/*
 * Pairs a check box with a date or time editor and enables the editor only while the box is
 * ticked. Both editor kinds are held through their common base QDateTimeEdit, so the accessors
 * need no case for the kind.
 */
#include "ticked_date_time_edit.h"

#include "common/clock.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QTimeEdit>

TickedDateTimeEdit::TickedDateTimeEdit(Kind kind, const QString &name, const QString &caption, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    Check = new QCheckBox(caption, this);
    Check->setObjectName(name + QStringLiteral("_CHECK"));
    if (kind == Kind::Date) {
        auto *d = new QDateEdit(this);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setDate(Clock::Today());
        Edit = d;
    } else {
        auto *t = new QTimeEdit(this);
        t->setDisplayFormat(QStringLiteral("HH:mm"));
        t->setTime(WholeMinute(Clock::Time()));
        Edit = t;
    }
    Edit->setObjectName(name + QStringLiteral("_EDIT"));
    // The box starts unticked and toggled fires only on a change, so the first disabled state has
    // to be set by hand.
    Edit->setEnabled(false);
    layout->addWidget(Check);
    layout->addWidget(Edit);
    // Focus given to the whole widget goes to the tick box, since the editor may be disabled.
    setFocusProxy(Check);
    connect(Check, &QCheckBox::toggled, Edit, &QWidget::setEnabled);
}

bool TickedDateTimeEdit::Checked() const
{
    return Check->isChecked();
}

void TickedDateTimeEdit::SetChecked(bool checked)
{
    Check->setChecked(checked);
}

// Returns the editor's date whether ticked or not; callers must ask Checked first.
QDate TickedDateTimeEdit::Date() const
{
    return Edit->date();
}

void TickedDateTimeEdit::SetDate(const QDate &date)
{
    Edit->setDate(date);
}

QTime TickedDateTimeEdit::Time() const
{
    // The display format hides seconds but does not remove them from the value.
    return WholeMinute(Edit->time());
}

void TickedDateTimeEdit::SetTime(const QTime &time)
{
    Edit->setTime(WholeMinute(time));
}
