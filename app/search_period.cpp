/*
 * Adds a check box and two date boxes as one row of a search group, and sets the dates to the
 * current month. A form keeps the returned pointers to read the period, and may pass them on to
 * ShowCurrentMonth.
 */
#include "app/search_period.h"

#include "common/clock.h"
#include "common/widgets/period_row.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

SearchPeriod AddSearchPeriod(QGroupBox *GB_PESQ, const QString &checkCaption, const QString &startCaption,
                             const QString &endCaption, const QString &startName, const QString &endName)
{
    auto *row = new PeriodRow(checkCaption, startCaption, endCaption, GB_PESQ);
    row->EditDAT_I->setObjectName(startName);
    row->EditDAT_F->setObjectName(endName);
    row->Row()->addStretch(1);
    row->AppendTo(GB_PESQ);
    return {row->CB_PER, row->EditDAT_I, row->EditDAT_F, row->Row()};
}

void ShowCurrentMonth(const SearchPeriod &period)
{
    const QDate today = Clock::Today();
    period.EditDAT_I->setDate(QDate(today.year(), today.month(), 1));
    // daysInMonth() is also the last day's number: on 10 February 2024 the dates become 1 and 29
    // February.
    period.EditDAT_F->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
}
