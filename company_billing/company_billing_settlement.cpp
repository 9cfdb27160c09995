#include "company_billing/company_billing_settlement.h"

#include "company_billing/company_billing_form.h"

namespace {

// One twin's texts, spelled as the logs and the receipts have always had
// them (the two blanks and the missing "F" of the company slip's undo rows
// included: reports of the access log search for them).
struct SettlementTexts {
    QString kind;
    QString refused;      // "&Baixar" without right or document
    QString started;      // "&Baixar" accepted; empty: no row
    QString undoRefused;  // "Desfazer Baixa" without right
    QString undone;       // the undo's row
    bool undoneBeforeQuestion = false;
    QString receiptLabel; // line 7 of the text receipt
};

const QList<SettlementTexts> &AllTexts()
{
    static const QList<SettlementTexts> texts = {
        {QStringLiteral("E"), QStringLiteral("Acesso negado FBOL_EMP - Inserir Dados"), QString(),
         QStringLiteral("Acesso negado  BOL_EMP - Excluido Dados - Baixa"),
         QStringLiteral("BOL_EMP - Excluido Dados - Baixa"), false, QStringLiteral("    Recibo Empresa Nº:  ")},
        {QStringLiteral("G"), QStringLiteral("Acesso negado FBOL_GRCSU - Inserir Dados- Baixa"),
         QStringLiteral("FBOL_GRCSU - Inserino Dados - Baixa"),
         QStringLiteral("Acesso negado FBOL_GRCSU - Excluir Dados - Baixa"),
         QStringLiteral("FBOL_GRCSU - Excluido Dados - Baixa"), true, QStringLiteral("    Recibo GRCSU Nº:  ")},
    };
    return texts;
}

} // namespace

void SetCompanySettlementTexts(BillingDocumentKind &kind, const CompanyBillingTwin &twin)
{
    for (const SettlementTexts &t : AllTexts()) {
        if (t.kind != twin.kind)
            continue;
        kind.settlementRefusedText = t.refused;
        kind.settlementStartLogText = t.started;
        // No settlement save of these forms writes a log row, the whole
        // list's included.
        kind.settlementListLogText.clear();
        kind.undoRefusedText = t.undoRefused;
        kind.undoLogText = t.undone;
        kind.undoLogBeforeQuestion = t.undoneBeforeQuestion;
        kind.receiptLabel = t.receiptLabel;
    }
    kind.firstSettlementKeepsList = true;
}
