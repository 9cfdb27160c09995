/*
 * Supplies two ready-made pieces for register forms: a row with a check box and two dates, added
 * to a group box, and the settings of a company lookup pair. The first creates its widgets at
 * once; the second creates none and only fills in names and callbacks.
 */
#include "app/register_form_pieces.h"

#include "app/picker_launchers.h"
#include "common/clock.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

SearchPeriod AddSearchPeriod(QGroupBox *group, const QString &caption, const QString &startName,
                             const QString &startLabel, const QString &endName, const QString &endLabel)
{
    SearchPeriod p;
    p.check = new QCheckBox(caption, group);
    p.check->setObjectName(QStringLiteral("CB_PER"));
    auto date = [group](const QString &name) {
        auto *d = new QDateEdit(group);
        d->setObjectName(name);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setDate(Clock::Today());
        return d;
    };
    p.start = date(startName);
    p.end = date(endName);
    p.row = new QHBoxLayout;
    p.row->addWidget(p.check);
    p.row->addWidget(new QLabel(startLabel, group));
    p.row->addWidget(p.start);
    p.row->addWidget(new QLabel(endLabel, group));
    p.row->addWidget(p.end);
    p.row->addStretch(1);
    // rowCount() is the first free row index: a grid of 2 rows and 4 columns gets the period on
    // row 2, across all 4. Under any other kind of layout the row is not placed, only returned.
    if (auto *grid = qobject_cast<QGridLayout *>(group->layout()))
        grid->addLayout(p.row, grid->rowCount(), 0, 1, grid->columnCount());
    return p;
}

LookupPairSettings CompanyPairSettings(const QString &telaName)
{
    LookupPairSettings emp;
    emp.table = QStringLiteral("EMP");
    emp.codeEditName = QStringLiteral("EditID_EMP");
    emp.nameEditName = QStringLiteral("EditEMP_NOM");
    emp.buttonName = QStringLiteral("SB_EMP");
    emp.launcher = [](const QString &text, int column) { return OpenCompanySearch(text, column); };
    // The column is read when this callback runs, not when the settings are built, so a DbError
    // surfaces at that later call.
    emp.savedColumn = [] { return SavedSearchColumn(QStringLiteral("FEMP")); };
    emp.telaName = telaName;
    return emp;
}
