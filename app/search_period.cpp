#include "app/search_period.h"

#include "common/clock.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

SearchPeriod AddSearchPeriod(QGroupBox *GB_PESQ, const QString &checkCaption, const QString &startCaption,
                             const QString &endCaption)
{
    SearchPeriod p;
    p.CB_PER = new QCheckBox(checkCaption, GB_PESQ);
    p.CB_PER->setObjectName(QStringLiteral("CB_PER"));
    auto date = [GB_PESQ](const char *name) {
        auto *d = new QDateEdit(GB_PESQ);
        d->setObjectName(QString::fromLatin1(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setDate(Clock::Today());
        return d;
    };
    p.EditDAT_I = date("EditDAT_I");
    p.EditDAT_F = date("EditDAT_F");
    auto *row = new QHBoxLayout;
    row->addWidget(p.CB_PER);
    row->addWidget(new QLabel(startCaption, GB_PESQ));
    row->addWidget(p.EditDAT_I);
    row->addWidget(new QLabel(endCaption, GB_PESQ));
    row->addWidget(p.EditDAT_F);
    row->addStretch(1);
    if (auto *grid = qobject_cast<QGridLayout *>(GB_PESQ->layout()))
        grid->addLayout(row, grid->rowCount(), 0, 1, grid->columnCount());
    return p;
}

void ShowCurrentMonth(const SearchPeriod &period)
{
    const QDate today = Clock::Today();
    period.EditDAT_I->setDate(QDate(today.year(), today.month(), 1));
    period.EditDAT_F->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
}
