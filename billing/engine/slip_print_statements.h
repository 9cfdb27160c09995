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
};

bool IsSlipListKind(SlipPrintKind kind);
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
