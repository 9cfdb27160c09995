#pragma once
// The statements of the member slip prints and of the billing report, put
// together from what the configuration forms hold on screen. The texts are
// the ones the union's statements are known by; every typed code and bound
// goes through the escaping helper.
#include <QDate>
#include <QString>
#include <QStringList>

// `RG_TIP` of the slip print configuration.
enum class SlipPrintKind { Slip = 0, Carnet, Received, Open, All, Label, Labels30 };
// `RG_ORD` of the slip print configuration.
enum class SlipPrintOrder { Issue = 0, Due, Settlement, Account, Member };

inline const QString kDefaultMemberLow = QStringLiteral("00000");
inline const QString kDefaultMemberHigh = QStringLiteral("99999");
inline const QString kDefaultAccountLow = QStringLiteral("00000000000");
inline const QString kDefaultAccountHigh = QStringLiteral("99999999999");

struct SlipPrintSelection {
    SlipPrintKind kind = SlipPrintKind::Slip;
    SlipPrintOrder order = SlipPrintOrder::Issue;
    QStringList folders;        // empty: every folder
    bool exceptFolders = false; // "Exceto Pasta"
    QString memberLow = kDefaultMemberLow, memberHigh = kDefaultMemberHigh;
    QString accountLow = kDefaultAccountLow, accountHigh = kDefaultAccountHigh;
    QDate start, end;
    bool byDistrict = false; // "Ordenar por Bairro"
    bool byStreet = false;   // "Ordenar por Logradouro"
};

struct SlipPrintStatements {
    QStringList data;   // QTMP
    QStringList totals; // QAUX
    QString subtitle;
    // The column of a list row's "Valor Baixa": the slip's settled total, or,
    // in the received list (a line per settlement), that settlement's amount.
    QString settledColumn = QStringLiteral("VLR_BX");
};

bool IsSlipListKind(SlipPrintKind kind);

// What the member and the company print statements share.
// " and (col >= 'low') and (col <= 'high')".
QString PrintRangeCondition(const QString &column, const QString &low, const QString &high);
// " and (COB_CB.ID_PLC = PLC.ID_PLC)", with the account-number range when
// its bounds are not the defaults.
QString PrintAccountCondition(const QString &low, const QString &high);
// "NAME / document" of a list row of `table` (ASS, EMP); without a document,
// the name alone.
QString PrintNameAndDocument(const QString &table);
// The period on the order's own date (issue, due, settlement), or on the due
// date for the other orders.
QString PrintPeriodCondition(SlipPrintOrder order, const QString &orderColumn, const QDate &start, const QDate &end);
// The received list's totals over `tables` and `where` (the list's own
// tables and conditions, a row per settlement): "Valor Total" and "Saldo
// Total" count each slip once, "Total Baixa" sums the settlements listed.
QStringList ReceivedTotalsStatement(const QString &tables, const QString &where);
// "01/04/2026 até 30/04/2026", as the subtitles say it.
QString PrintPeriodText(const QDate &start, const QDate &end);
SlipPrintStatements SlipPrintStatementsFor(const SlipPrintSelection &s);

// The slip report data set's select list (three lines).
QStringList SlipDataSetSelect();

// --- the billing report ------------------------------------------------

enum class BillingReportPayers { Members = 0, Companies, Both };
enum class BillingReportSituation { Open = 0, Settled, All };
enum class BillingReportOrder { DueOrSettlement = 0, Account, Name };

struct BillingReportSelection {
    BillingReportPayers payers = BillingReportPayers::Members;
    BillingReportSituation situation = BillingReportSituation::Open;
    BillingReportOrder order = BillingReportOrder::DueOrSettlement;
    QStringList folders;
    bool exceptFolders = false;
    QStringList accounts;        // ID_PLC
    bool exceptAccounts = false;
    QString memberLow = kDefaultMemberLow, memberHigh = kDefaultMemberHigh;
    QString companyLow = kDefaultMemberLow, companyHigh = kDefaultMemberHigh;
    QString cityLow = kDefaultMemberLow, cityHigh = kDefaultMemberHigh;
    QString accountLow = kDefaultAccountLow, accountHigh = kDefaultAccountHigh;
    QDate start, end;
};

// The statement's lines: the member half and the company half joined by a
// UNION (or one of them alone, as " Tipo " asks), ordered.
QStringList BillingReportStatement(const BillingReportSelection &s);
