/*
 * Builds the check box, captions and date pickers of a period as children of the group, lines them
 * up in one row and hands the pointers back to the form, which reads them itself.
 */
#include "period_filter.h"

#include "common/clock.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

QDateEdit *MakeDatePicker(const QString &name, QWidget *parent)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setDate(Clock::Today());
    return d;
}

PeriodFilter AddPeriodFilter(QGroupBox *group, const QString &checkCaption, const QString &fromCaption,
                             const QString &toCaption)
{
    PeriodFilter f;
    f.CB_PER = new QCheckBox(checkCaption, group);
    f.CB_PER->setObjectName(QStringLiteral("CB_PER"));
    f.EditDAT_I = MakeDatePicker(QStringLiteral("EditDAT_I"), group);
    f.EditDAT_F = MakeDatePicker(QStringLiteral("EditDAT_F"), group);
    f.Row = new QHBoxLayout;
    f.Row->addWidget(f.CB_PER);
    f.Row->addWidget(new QLabel(fromCaption, group));
    f.Row->addWidget(f.EditDAT_I);
    f.Row->addWidget(new QLabel(toCaption, group));
    f.Row->addWidget(f.EditDAT_F);
    f.Row->addStretch(1);
    // rowCount() is one past the last row index, so a grid with rows 0 and 1 takes the period as
    // row 2, across its columns. With any other layout the row is not placed here.
    if (auto *grid = qobject_cast<QGridLayout *>(group->layout()))
        grid->addLayout(f.Row, grid->rowCount(), 0, 1, grid->columnCount());
    return f;
}
