/*
 * Creates the issue date, month and year edits shared by the card forms, proposes their values and
 * joins month and year into the printed validity.
 */
#include "members/card_validity_edits.h"

#include "common/clock.h"
#include "members/membership_card_report.h"

#include <QComboBox>
#include <QDateEdit>

CardValidityEdits CardValidityEdits::Make(QWidget *parent)
{
    CardValidityEdits e;
    e.EditDAT_E = new QDateEdit(parent);
    e.EditDAT_E->setObjectName(QStringLiteral("EditDAT_E"));
    e.EditDAT_E->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e.EditDAT_E->setCalendarPopup(true);
    e.EditMES = new QComboBox(parent);
    e.EditMES->setObjectName(QStringLiteral("EditMES"));
    e.EditMES->addItems(CardMonthNames());
    e.EditANO = new QComboBox(parent);
    e.EditANO->setObjectName(QStringLiteral("EditANO"));
    return e;
}

void CardValidityEdits::ShowDefaults() const
{
    const QDate today = Clock::Today();
    // On 10 April 2026 the month becomes March and the years run from 2026 to 2076 with 2027
    // selected, so Validity() gives "Março / 2027". Clearing first keeps repeated showings from
    // doubling the years.
    EditDAT_E->setDate(today);
    EditMES->setCurrentText(DefaultValidityMonth(today));
    EditANO->clear();
    for (int i = 0; i <= 50; ++i)
        EditANO->addItem(QString::number(today.year() + i));
    EditANO->setCurrentIndex(1);
}

QString CardValidityEdits::Validity() const
{
    return EditMES->currentText() + QStringLiteral(" / ") + EditANO->currentText();
}
