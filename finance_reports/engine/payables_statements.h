#pragma once
// The statements of the payables and receivables reports: the postings still
// open with their due dates in a period (payables, receivables) and the
// settlements made in a period (payments, receipts). Each report has a total
// statement and a rows statement over the same condition; the total is the
// sum of the amount column the report totals ("Saldo" for the open postings,
// the settled amount for the settlements).
//
// The pieces the other financial reports build the same way (the "Contábil"
// condition, the range pieces, the 'yyyy-mm-dd' dates) are public here.
#include <QDate>
#include <QString>
#include <QStringList>

enum class FinanceReport { Payables, Receivables, Payments, Receipts };

// Every text in which the four reports differ.
struct FinanceReportTexts {
    FinanceReport report = FinanceReport::Payables;
    QString configClass;   // "TFFIN_C1"
    QString formName;      // "FFIN_C1": the form key of the access log
    QString reportFormName; // "FFIN_I1"
    QString caption;       // "Configuração de Relatórios de Contas a Pagar"
    QString postingType;   // "D" or "C"
    QString sheetTitle;    // "Contas a Pagar": the spreadsheet title before "  -  De "
    QString logText;       // "Imprimindo Relatorio de Contas a Pagar"
    QString reportTitle;   // `TITULO`: "Contas à Pagar"
    QString counterpartyHeader; // the report's header over CADGERNOM
    QString amountHeader;  // the settled amount's header ("Débito"/"Crédito"); empty for the open postings
    QString totalLabel;    // "Total à Pagar   " (followed by FormatCurrencyBRL of the total)
    bool between = true;   // ranges and period as "between" (payables) or as ">=" and "<="

    static FinanceReportTexts For(FinanceReport report);
    bool settled() const { return report == FinanceReport::Payments || report == FinanceReport::Receipts; }
};

// What the configuration form chose.
struct FinanceSelection {
    FinanceReport report = FinanceReport::Payables;
    int order = 0;          // the item of `RG_ORD`
    QString cadgerStart = QStringLiteral("000000"), cadgerEnd = QStringLiteral("999999");
    QString plcStart = QStringLiteral("00000000000"), plcEnd = QStringLiteral("99999999999");
    QString porStart = QStringLiteral("00000"), porEnd = QStringLiteral("99999");
    QString ccxStart = QStringLiteral("000"), ccxEnd = QStringLiteral("999");
    QDate start;
    QDate end;
    QStringList folders;    // the folder list's codes; empty: every folder
    bool exceptFolders = false;
    QString exceptions = QStringLiteral("Todos"); // "Exceções:": "Não", "Sim" or "Todos"
};

struct FinanceStatements {
    QStringList total; // "Select Sum(...) as TOT ..." in its lines
    QStringList rows;
};

FinanceStatements FinanceReportStatements(const FinanceSelection &selection);

// 'yyyy-mm-dd' of `date`, quoted.
QString FinanceDate(const QDate &date);
// " and (LAN.CTB = 'Sim')" for "Não" or "Sim"; empty for "Todos".
QString ContabilCondition(const QString &exceptions);
// "(COL >= 'a') and (COL <= 'b')", or "(COL between 'a' and 'b')" with `between`.
QString RangePiece(const QString &column, const QString &start, const QString &end, bool between = false);
// The order columns of `RG_ORD`, by report.
QStringList FinanceOrderColumns(FinanceReport report);
