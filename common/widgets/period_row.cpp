/*
 * Lays out a period's optional check box and two dates as one widget, which a form places with
 * AppendTo and then reads through Used, From and To.
 */
#include "common/widgets/period_row.h"

#include "common/clock.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

PeriodRow::PeriodRow(const QString &checkCaption, const QString &fromCaption, const QString &toCaption,
                     QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PeriodRow"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    if (!checkCaption.isEmpty()) {
        CB_PER = new QCheckBox(checkCaption, this);
        CB_PER->setObjectName(QStringLiteral("CB_PER"));
        m_row->addWidget(CB_PER);
    }
    auto date = [this](const char *name, const QString &caption) {
        auto *d = new QDateEdit(this);
        d->setObjectName(QString::fromLatin1(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setDate(Clock::Today());
        auto *label = new QLabel(caption, this);
        // The buddy lets a caption's "&" shortcut move the focus to its date.
        label->setBuddy(d);
        m_row->addWidget(label);
        m_row->addWidget(d);
        return d;
    };
    EditDAT_I = date("EditDAT_I", fromCaption);
    EditDAT_F = date("EditDAT_F", toCaption);
}

// Says only whether the period applies; From and To return their dates even when this is false.
bool PeriodRow::Used() const
{
    return CB_PER && CB_PER->isChecked();
}

QDate PeriodRow::From() const
{
    return EditDAT_I->date();
}

QDate PeriodRow::To() const
{
    return EditDAT_F->date();
}

// Leaves the check box as it is, so setting the dates does not turn the period on.
void PeriodRow::SetPeriod(const QDate &from, const QDate &to)
{
    EditDAT_I->setDate(from);
    EditDAT_F->setDate(to);
}

void PeriodRow::AppendTo(QWidget *box)
{
    // A grid with rows 0 to 2 takes this widget as row 3. Without a grid layout in `box` nothing
    // is placed.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout()))
        grid->addWidget(this, grid->rowCount(), 0, 1, qMax(1, grid->columnCount()));
}
