#pragma once
// The bank statement's lines: every settlement booked on a range of holders
// in a period (settlements of postings, credits and debits, and of the
// billing documents of members, companies and union-contribution guides,
// always credits), from an opening balance, with the running balance after
// each line and the period's debits, credits and final balance at the end.
// The lines are written to the user's scratch rows (TMP_FIN) in one
// transaction and returned as read back.
#include "finance_reports/engine/scratch_table.h"

#include "common/amount.h"

#include <QDate>
#include <QStringList>

enum class BankStatementOrder { SettlementDate, Type };

struct BankStatementOptions {
    QString userId;
    QString porStart = QStringLiteral("00000");
    QString porEnd = QStringLiteral("99999");
    QDate start;
    QDate end;
    QStringList folders;        // the folder list's codes; empty: every folder
    bool exceptFolders = false; // "Exceto Pasta"
    BankStatementOrder order = BankStatementOrder::SettlementDate;
    // "Calcular Saldo Inicial": the opening balance is the holders' balance on
    // the day before the start; otherwise `typedOpening`.
    bool computeOpening = false;
    Amount typedOpening;
    // FormatMoney's grouping of the amounts: 1 ("1.234,56") for the preview,
    // 0 ("1234,56") for the spreadsheet.
    int grouping = 1;
};

struct BankStatement {
    QList<ScratchRow> rows;
    Amount opening;
    Amount debits;
    Amount credits;
    Amount balance;
};

// The holders whose balance opens the statement: "Select * From POR Where
// (ID_POR >= 'a') and (ID_POR <= 'b') and (SLD = 'Sim')".
QString BankStatementHoldersStatement(const BankStatementOptions &options);
// The five lines of the movements' union: postings, then the billing
// documents of members ("A"), companies ("E") and guides ("G"), then the order.
QStringList BankStatementMovementStatement(const BankStatementOptions &options);
// "Update TMP_FIN Set SLD='0,00' Where (ID_USR='001') and (COD = 7)".
QString BankStatementZeroBalanceStatement(const QString &userId, int cod);

// Computes the statement and replaces the user's scratch rows with it.
// Throws DbError (nothing written then).
BankStatement BuildBankStatement(const BankStatementOptions &options);
