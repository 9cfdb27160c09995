#include "app/search_period.h"

#include "common/clock.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

SearchPeriod AddSearchPeriod(QGroupBox *group, bool ticked)
{
    SearchPeriod p;
    p.CB_PER = new QCheckBox(QStringLiteral("Utilizar Período"), group);
    p.CB_PER->setObjectName(QStringLiteral("CB_PER"));
    p.CB_PER->setChecked(ticked);
    auto date = [group](const char *name) {
        auto *d = new QDateEdit(group);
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
    row->addWidget(new QLabel(QStringLiteral("De..."), group));
    row->addWidget(p.EditDAT_I);
    row->addWidget(new QLabel(QStringLiteral("Até.."), group));
    row->addWidget(p.EditDAT_F);
    row->addStretch(1);
    if (auto *grid = qobject_cast<QGridLayout *>(group->layout()))
        grid->addLayout(row, grid->rowCount(), 0, 1, grid->columnCount());
    return p;
}
