#pragma once
// The small rules of the monthly runs (the due date of a due day and the
// reference-month text are the ledger's, shared with the contract postings):
// the fine text re-dated to a new due date, and the price a health-plan
// charge line takes by its ward.
#include "common/amount.h"
#include "ledger/engine/due_date_stepping.h"

#include <QDate>
#include <QString>
#include <optional>

// `fineText` with its last 10 characters (the date it was built with) replaced
// by `dueDate` as dd/mm/yyyy; a text of 10 characters or fewer gives the date alone.
QString RedatedFineText(const QString &fineText, const QDate &dueDate);

// The price of a charge line by its ward: "Enfermaria" takes the ward price,
// "Apartamento" the room price; any other ward keeps the line's amount (nothing).
std::optional<Amount> PriceForWard(const QString &ward, const Amount &wardPrice, const Amount &roomPrice);

// The year typed for a run: four digits, 2000 or later; nothing otherwise.
std::optional<int> RunYear(const QString &yearText);
