#pragma once
// A second, separate reading of a slip's codes for tests: it shares no code
// with the routines that build them, so a fault there cannot hide itself
// here. Every suite that writes slips runs it on what it wrote.
#include "common/amount.h"

#include <QDate>
#include <QString>

// The due date a 4-digit factor stands for, in the cycle nearest to
// `reference` (the factor restarts at 1000 every 9000 days from 03/07/2000).
QDate DecodeDueFactor(int factor, const QDate &reference);

// Empty when `barCode` and `line` are a valid pair for a slip due on `due`
// for `amount`: 44 and 47 digits, the general check digit, the three field
// digits of the line, the line reassembled into the bar code, the factor read
// back into `due` (decoded around `due`'s own cycle) and the amount field.
// Otherwise the first problem found, for the test's failure message.
QString ValidateSlipCodes(const QString &barCode, const QString &line, const QDate &due, const Amount &amount);
