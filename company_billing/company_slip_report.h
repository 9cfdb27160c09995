#pragma once
// The company billing report form: never shown itself, it prints company
// slips on the member slip's pages (`RBOL`, `RBOL_CARNE`, `RBOL_ETQ`,
// `MOD_05`) with the company as payer and the account name over the payer
// message, the billing lists `MOD_01` and `MOD_02`, the list of companies with
// active billing `MOD_04` and the receipt `MOD_03`. The rows come from the
// caller's statements through a RowSource.
#include "billing/slip_report.h"

// What both company holders change of the member holder: their captions
// and titles, the company's name under the payer's column of the lists, and
// a receipt without a line for a member's company.
class CompanyReportHolder : public TFBOL_ASS_I {
protected:
    CompanyReportHolder(bool receiptMode, const QString &caption, const QString &listTitle,
                        const QString &billingListTitle);
};

class TFBOL_EMP_I : public CompanyReportHolder {
public:
    static inline const QString Caption = QStringLiteral("Relatório de Boleto de Cobrança - Empresas");
    static inline const QString ListTitle = QStringLiteral("Listagem de Boleto de Cobrança - Empresas");

    // `receiptMode`: made by a receipt print, which reads no totals statement.
    explicit TFBOL_EMP_I(bool receiptMode = false);

    // The company columns of the slip pages: `EMPNOM`, `CPFCNPJ`, `ENDER`,
    // `CIDEST`, `EMPCEP`; the account name `PLCNOM` over the memo `MSG_SAC`
    // without extra charge lines; carnet leaves of 90 mm.
    static SlipPageFields CompanyFields();
    // The label sheet: A4, margins top 4, bottom 9, left 12.5, right 4 mm.
    static PageSetup LabelPage();
    // The carnet's agreement and our-number masks by the length of `AGECED`.
    static SlipAgreementMasks CarnetMasksFor(const QString &agencyAndCode);

    ReportDocument RBOL(RowSource &rows) { return TFBOL_ASS_I::RBOL(rows, CompanyFields()); }
    // Previews `RBOL` while it is laid out: the first slip shows at once.
    void PreviewRBOL(RowSource &rows) { TFBOL_ASS_I::PreviewRBOL(rows, CompanyFields()); }
    ReportDocument RBOL_CARNE(RowSource &rows) { return TFBOL_ASS_I::RBOL_CARNE(rows, CompanyFields()); }
    ReportDocument RBOL_ETQ(RowSource &rows) const { return TFBOL_ASS_I::RBOL_ETQ(rows, CompanyFields().payer); }
    ReportDocument MOD_05(RowSource &rows) const
    {
        return TFBOL_ASS_I::MOD_05(rows, CompanyFields().payer, LabelPage());
    }

    // `MOD_04`: companies with active billing, two lines each.
    QString TIT_04 = QStringLiteral("Listagem de Empresas com cobrança ativa");
    QString SUBTIT_04;
    QString RODAPE_04;
    QImage EditLOGO_04;
    bool EditLOGO_04Stretch = false;
    ReportDocument MOD_04(RowSource &rows) const;
};
