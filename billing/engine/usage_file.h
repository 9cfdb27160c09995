#pragma once
// The health-plan operators' usage files: fixed-column text lines, each
// naming a member and the amount he used, in six layouts (three operators,
// each with a plain and a "Utilização" file read alike). Lines are checked
// before anything is written: a code that is not digits or an amount that is
// not digits with an optional point and one or two decimals is refused.
#include "common/amount.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The layouts' names, in the order of the "Tipo Arquivo" box.
QStringList UsageFileLayouts();
// Layouts 4 and 5 open with a header line that is read and ignored.
bool UsageFileHasHeader(int layout);

struct UsageLine {
    enum class State { Valid, InvalidCode, InvalidAmount };
    State state = State::Valid;
    QString memberCode; // padded to 5 digits ("00123")
    QString amountText; // as cut from the line ("125.50", "123.45")
    Amount amount;
};

// Cuts line `line` by `layout` (0..5); a line shorter than a field reads it
// as empty, and an empty code or amount is invalid.
UsageLine ReadUsageLine(const QString &line, int layout);

// The log suffix of an invalid line: " - Código inválido", " - Valor inválido".
QString UsageLineRefusal(UsageLine::State state);

// The data lines of a usage file's bytes (Windows-1252, CRLF or LF ends), its
// header line left out for layouts 4 and 5.
QStringList UsageDataLines(const QByteArray &bytes, int layout);

// The total as the import reports it: the shortest decimal form with a comma
// ("123,45", "100", "0,5").
QString ShortAmountText(const Amount &amount);

// The import log's name for usage file `fileName` (without its folder):
// the name less its last four characters + " - LOG yyyymmdd-hhmmss.TXT".
QString UsageLogFileName(const QString &fileName, const QDateTime &now);
