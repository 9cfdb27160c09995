#pragma once
// Balances of a holder (a cash box or bank account of POR): what its
// settlements add up to on a day, and what is settled after that day. The
// register shows both per holder; the settlement screens compare the balance,
// with the holder's credit limit, against a payment out of the holder.
//
// The sums are made by the server on the DECIMAL columns and read back as
// exact text, so a balance is never a binary fraction and needs no rounding
// window around zero.
#include "common/amount.h"
#include "common/db.h"

#include <QDate>
#include <QString>

// Balance of holder `holderId` on `date` ('yyyy-mm-dd'): the credits settled on
// or before that day (credit postings and billing documents) less the debit
// postings settled on or before it. Zero for a holder that does not keep a
// balance (SLD other than "Sim") or does not exist. Throws DbError. `db` is
// the connection whose transaction holds the holder's lock when a
// settlement tests its limit.
Amount HolderBalanceAt(const QString &holderId, const QString &date, const QSqlDatabase &db = MainDb());
Amount HolderBalanceAt(const QString &holderId, const QDate &date, const QSqlDatabase &db = MainDb());

// The same balance for a holder known to keep one, summed by one statement
// over both settlement tables (their (ID_POR, DAT_B) indexes): what a
// settlement's limit test asks once it holds the holder row. Throws DbError.
Amount HolderNetSettledAt(const QString &holderId, const QDate &date, const QSqlDatabase &db = MainDb());

// Net movement of the holder after `date`: the same sum over the settlements
// dated later than that day (postings dated in the future included).
Amount HolderFutureMovement(const QString &holderId, const QString &date);
Amount HolderFutureMovement(const QString &holderId, const QDate &date);

// What the holder list shows of one holder on `date`: its balance and future
// movement (both 0 for a holder that keeps no balance) and its real balance,
// what it can still pay out: its limit plus its balance.
struct HolderListBalances {
    Amount balance;
    Amount real;
    Amount future;
};
HolderListBalances HolderListRow(const QString &holderId, bool keepsBalance, const Amount &limit,
                                 const QDate &date);
