#pragma once
// The monthly postings of contracts (income, "C") and fixed costs (expenses,
// "D"): each listed row of CONFIX becomes one posting of LAN for a chosen
// month, written all together or not at all.
#include "common/amount.h"
#include "common/db.h"
#include "ledger/engine/posting_writes.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The columns of a CONFIX row the generation needs.
struct ContractRow {
    QString key;            // ID_CONFIX
    QString type;           // TIP
    QString folderId;       // ID_PMV
    QString counterpartyId; // ID_CADGER
    QString accountId;      // ID_PLC
    QString documentTypeId; // ID_TIP_DOC
    QString document;       // DOC
    QString history;        // HIS
    QString accounting;     // CTB
    Amount amount;          // VLR
    QString billingTypeId;  // ID_TIP_COB
    QString dueDay;         // DIA_V, "01" .. "31"
    QString reference;      // REF: "0" previous, "1" current, "2" next month
};

// The row `key` of CONFIX; nothing when it is gone.
std::optional<ContractRow> ReadContractRow(const QString &key, const QSqlDatabase &db = MainDb());

// The posting of `row` for `month` (1..12) of `year`, issued on `issueDate`
// and still without its key: due on the row's due day cut to the month's last
// day, the history followed by the reference month (" - 12 / 2010" for
// "Anterior" in January 2011), amount and balance the row's amount, nothing
// settled, and REF the row's type and key ("D000012").
PostingRecord ContractPosting(const ContractRow &row, int year, int month, const QDate &issueDate);

// The year typed for a generation: exactly four digits; nothing otherwise.
std::optional<int> ContractRunYear(const QString &yearText);

// Thrown by a run, before anything is written, when more of its contracts
// already have postings due in the run's month than the caller accepted.
struct ContractMonthAlreadyPosted {
    int contracts; // how many of the run's contracts have postings of that month
};

// How many of the contracts `keys` have a posting generated from them (REF
// type and key) due in `month` of `year`.
int ContractsPostedInMonth(const QStringList &keys, int year, int month, const QSqlDatabase &db = MainDb());

// The question asked before a run that would post a month again.
QString ContractMonthRepeatQuestion(int year, int month, int contracts);

// Writes the postings of the rows `keys` (in that order) for `month` of
// `year` in one unit of work on `db`: all of them or none. Keys come from
// NextKey. Throws ContractMonthAlreadyPosted when more than
// `acceptedRepeats` of the contracts were already posted for that month
// (counted inside the unit, with the contracts locked, so a run made
// meanwhile by another station is seen); KeyRangeFull, before anything is
// written, when the last key would pass "999999"; DbError as it comes
// (nothing of the run remains). A key no longer in CONFIX is passed over.
QList<PostingRecord> GenerateContractPostings(const QStringList &keys, int year, int month,
                                              const QDate &issueDate, const QSqlDatabase &db = MainDb(),
                                              int acceptedRepeats = 0);
