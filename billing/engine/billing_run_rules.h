#pragma once
// The small rules of the monthly runs: the due date of a due day in a month,
// the reference-month text of a pre-billing template, the fine text re-dated
// to a new due date, and the price a health-plan charge line takes by its ward.
#include "common/amount.h"

#include <QDate>
#include <QString>
#include <optional>

// The due day `dueDay` of `month` (1..12) in `year`, cut to the month's last
// day (31 in April gives the 30th; 30 in February the 29th or the 28th). The
// monthly contract postings compute their dates with it too. An invalid year
// or month gives an invalid date.
QDate DueDateOfDay(int year, int month, int dueDay);

// The reference-month text added to a slip's payer message for template rule
// `ref` ("0" previous, "1" current, "2" next month) in a run for `month` of
// `year`: " - 12 / 2024" for "0" in January 2025, " - 03 / 2025" for "1" in
// March, " - 01 / 2026" for "2" in December 2025; empty for any other rule.
QString ReferenceMonthText(const QString &ref, int month, int year);

// `fineText` with its last 10 characters (the date it was built with) replaced
// by `dueDate` as dd/mm/yyyy; a text of 10 characters or fewer gives the date alone.
QString RedatedFineText(const QString &fineText, const QDate &dueDate);

// The price of a charge line by its ward: "Enfermaria" takes the ward price,
// "Apartamento" the room price; any other ward keeps the line's amount (nothing).
std::optional<Amount> PriceForWard(const QString &ward, const Amount &wardPrice, const Amount &roomPrice);

// The year typed for a run: four digits, 2000 or later; nothing otherwise.
std::optional<int> RunYear(const QString &yearText);
