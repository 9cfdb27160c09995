#pragma once
// The company slip and GRCSU guide print configurations: documents of a
// company range, an account range, a period and the movement folders chosen
// (or excluded), printed as slips, carnets, labels or guides, listed, or
// exported to a spreadsheet. One class for both twins, built on the member
// slip print configuration; the twin differences are data.
#include "billing/slip_print_config.h"
#include "company_billing/engine/company_print_statements.h"

struct CompanyReportTwin {
    bool guide = false;
    QString formName;  // "FBOL_EMP_C"
    QString caption;
    QStringList kinds; // the items of RG_TIP
    QString logForm;   // "FBOL_EMP_P"
    QString logText;

    static CompanyReportTwin CompanySlips();
    static CompanyReportTwin GrcsuGuides();
};

inline const QString kCompanyBillingListTitle = QStringLiteral("Listagem de Boleto de Cobrança - Empresas");

class TFBOL_EMP_C : public TFBOL_ASS_C {
    Q_OBJECT
public:
    explicit TFBOL_EMP_C(const CompanyReportTwin &twin, QWidget *parent = nullptr);

    static ReportConfigDescription Describe(const CompanyReportTwin &twin);
    const CompanyReportTwin &Twin() const { return m_twin; }

    // The kind the chosen item stands for, and the whole screen as the
    // statements read it.
    CompanyPrintKind Kind() const;
    CompanyPrintSelection CompanySelection() const;

protected:
    SlipPrintStatements PrintStatements() const override;
    bool ListKind() const override;
    bool ReceivedKind() const override;
    QString PayerRange() const override;
    QString PayerGreaterMessage() const override;
    SheetColumn PayerSheetColumn() const override;
    QString SheetListTitle() const override;
    void PreviewReport() override;

private:
    CompanyReportTwin m_twin;
};
