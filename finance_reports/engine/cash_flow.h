#pragma once
// The cash flow: day by day over a period, the credits and debits of the
// finance postings with a running balance, from an opening balance typed or
// computed from the holders. Two modes: what is still open, on its due date
// (`DAT_V`, the open balance `SLD`), or what was settled, on the settlement
// date (`DAT_B`, the settlement's `VLR_B`) on a range of holders. Two layouts:
// one row per posting or settlement (analytic), or one row per day and group
// (synthetic: folder, account, general register or holder, by name).
//
// The rows are written to the user's scratch rows (TMP_FIN) in one
// transaction and returned as read back: the blank row, for each day with
// movement a heading (the day, its weekday and the balance at its start, the
// day's credits, debits and closing balance) followed by its credit rows and
// its debit rows, then a blank row and the total row. `COD` skips one number
// before each heading.
#include "finance_reports/engine/scratch_table.h"

#include "common/amount.h"

#include <QDate>
#include <QStringList>

enum class CashFlowMode { Open, Settled };
enum class CashFlowGrouping { None, Folder, Account, GeneralRegister, Holder };

struct CashFlowOptions {
    QString userId;
    CashFlowMode mode = CashFlowMode::Settled;
    CashFlowGrouping grouping = CashFlowGrouping::None; // None: the analytic layout
    QDate start;
    QDate end;
    QStringList folders;        // the folder list's codes; empty: every folder
    bool exceptFolders = false; // "Exceto Pasta"
    QString exceptions = QStringLiteral("Todos"); // "Não", "Sim" or "Todos" against LAN.CTB
    QString porStart = QStringLiteral("00000");
    QString porEnd = QStringLiteral("99999");
    // "Calcular Saldo Inicial": the holders' balance on the day before the
    // start; otherwise `typedOpening`.
    bool computeOpening = false;
    Amount typedOpening;
    // FormatMoney's grouping: 1 ("1.234,50") for the preview, 0 ("1234,50") for the spreadsheet.
    int moneyGrouping = 1;

    bool synthetic() const { return grouping != CashFlowGrouping::None; }
};

// The four lists of a run, for the credits ('C') or the debits ('D').
struct CashFlowStatements {
    QString creditTotals;  // day totals: DAT_V / DAT_B, TOT_C
    QString creditDetails;
    QString debitTotals;   // TOT_D
    QString debitDetails;
};

CashFlowStatements BuildCashFlowStatements(const CashFlowOptions &options);
// "Select * From POR Where (ID_POR >= 'a') and (ID_POR <= 'b') and (SLD = 'Sim')".
QString CashFlowHoldersStatement(const CashFlowOptions &options);
// The opening balance of the options: the typed one, or the sum of the
// balances of the range's holders that keep one, at the day before the start.
Amount CashFlowOpening(const CashFlowOptions &options);

struct CashFlow {
    QList<ScratchRow> rows; // as read back, in COD order
    Amount opening;
    Amount credits;         // the period's sums of the day totals
    Amount debits;
};

// Computes the cash flow and replaces the user's scratch rows with it.
// Throws DbError (the previous rows stay then).
CashFlow BuildCashFlow(const CashFlowOptions &options);
