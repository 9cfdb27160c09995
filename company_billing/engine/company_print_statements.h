#pragma once
// The statements of the company slip and GRCSU guide prints, put together
// from what their configuration forms hold on screen: the document queries
// of the printed slips and guides, the three lists with their totals and the
// list of companies billed in a period. Every typed code and bound goes
// through the escaping helper.
#include "billing/engine/slip_print_statements.h"

enum class CompanyPrintKind { Slip = 0, Carnet, Received, Open, All, Label, Labels30, CompanyList, Guide };

struct CompanyPrintSelection {
    bool guide = false; // document type 'G' instead of 'E'
    CompanyPrintKind kind = CompanyPrintKind::Slip;
    SlipPrintOrder order = SlipPrintOrder::Issue; // the last item is "Empresas"
    QStringList folders;        // empty: every folder
    bool exceptFolders = false; // "Exceto Pasta"
    QString companyLow = kDefaultMemberLow, companyHigh = kDefaultMemberHigh;
    QString accountLow = kDefaultAccountLow, accountHigh = kDefaultAccountHigh;
    QDate start, end;
    bool byDistrict = false; // "Ordenar por Bairro"
    bool byStreet = false;   // "Ordenar por Logradouro"
};

bool IsCompanyListKind(CompanyPrintKind kind); // the three kinds a spreadsheet takes
// `data` goes to the detail query, `totals` to the second one (the
// parameters row for the printing kinds, the list itself for the company
// list). The address orders do not apply to the company list, whose rows
// carry no address.
SlipPrintStatements CompanyPrintStatementsFor(const CompanyPrintSelection &s);
