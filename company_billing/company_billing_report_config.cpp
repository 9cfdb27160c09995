/*
 * Turns the choices on a print configuration screen into a selection, its statements and a preview
 * job for company slips or GRCSU guides. One form class serves both: a twin made by one of the two
 * factories supplies the texts and kinds, and Describe lays them over the member form's
 * description. The base form reaches the company behaviour through the protected overrides. The
 * statements and the preview both depend on Kind(), so the item lists of the twins and the mapping
 * there have to change together.
 */
#include "company_billing/company_billing_report_config.h"

#include "company_billing/company_print_preview.h"
#include "common/widgets/message_service.h"
#include "app/report_config_form.h"
#include "common/report/page_frame.h"

#include <QCheckBox>
#include <QDateEdit>

namespace {

// Describe gives the range this name and StartBound and EndBound look it up by the same one.
const QString kCompanies = QStringLiteral("EMP");
// The account range is inherited from the member form's description, so this name has to match the
// one used there.
const QString kAccounts = QStringLiteral("PLC");

} // namespace

CompanyReportTwin CompanyReportTwin::CompanySlips()
{
    CompanyReportTwin t;
    t.formName = QStringLiteral("FBOL_EMP_C");
    t.caption = QStringLiteral("Configuração de Boletos de Cobrança - Empresas");
    // The order counts: Kind() casts the item index straight to CompanyPrintKind, so moving or
    // inserting a text here without the same change in the enum selects another layout.
    t.kinds = {QStringLiteral("Boleto de Cobrança"), QStringLiteral("Carnê de Cobrança"),
               QStringLiteral("Cobrança Recebida"),  QStringLiteral("Cobrança Em Aberto"),
               QStringLiteral("Todas as Cobranças"), QStringLiteral("Etiquetas 1 x 1"),
               QStringLiteral("Etiquetas 30 x 1"),   QStringLiteral("Listagem Empresas")};
    t.logForm = QStringLiteral("FBOL_EMP_P");
    t.logText = QStringLiteral("Imprimindo Relatorio de Cobrança de Empresa");
    return t;
}

CompanyReportTwin CompanyReportTwin::GrcsuGuides()
{
    CompanyReportTwin t;
    t.guide = true;
    t.formName = QStringLiteral("FBOL_GRCSU_C");
    t.caption = QStringLiteral("Configuração de Guias de Cobrança GRCSU - Empresas");
    // These four positions follow guideKinds in Kind(): index 2, "Cobrança Em Aberto", becomes
    // CompanyPrintKind::Open.
    t.kinds = {QStringLiteral("Guia de GRCSU"), QStringLiteral("Cobrança Recebida"), QStringLiteral("Cobrança Em Aberto"),
               QStringLiteral("Todas as Cobranças")};
    t.logForm = QStringLiteral("FBOL_GRCSU_P");
    t.logText = QStringLiteral("Imprimindo Relatorio de GRCSU - Cobrança de Empresa");
    return t;
}

ReportConfigDescription TFBOL_EMP_C::Describe(const CompanyReportTwin &twin)
{
    // Starts from the member form's description, so whatever is not assigned below is inherited,
    // and ranges must already hold its first entry to be replaced.
    ReportConfigDescription d = TFBOL_ASS_C::Describe();
    d.formName = twin.formName;
    d.reportFormName = twin.guide ? QStringLiteral("FBOL_GRCSU_I") : QStringLiteral("FBOL_EMP_I");
    d.caption = twin.caption;
    d.reportCaption = twin.guide ? QStringLiteral("Relatório de Guias de Cobrança GRCSU - Empresas")
                                 : QStringLiteral("Relatório de Boleto de Cobrança - Empresas");
    d.logForm = twin.logForm;
    d.logText = twin.logText;
    d.listTitle = kCompanyBillingListTitle;
    d.kinds = twin.kinds;
    // Positional as well: CompanySelection() casts the chosen index to SlipPrintOrder.
    d.orders = {QStringLiteral("Data de Emissão"), QStringLiteral("Data Vencimento"), QStringLiteral("Data de Baixa"),
                QStringLiteral("Plano de Contas"), QStringLiteral("Empresas")};
    ReportRange companies;
    companies.name = kCompanies;
    companies.title = QStringLiteral("Seleção de Empresas");
    companies.pickerForm = QStringLiteral("TFEMP_P");
    companies.column = QStringLiteral("COB_CB.ID_EMPASS");
    // The member range is replaced; the account range stays as it is.
    d.ranges[0] = companies;
    return d;
}

// Describe runs as an argument of the base constructor, before m_twin is initialised, so it has to
// stay static and read the twin from its parameter.
TFBOL_EMP_C::TFBOL_EMP_C(const CompanyReportTwin &twin, QWidget *parent)
    : TFBOL_ASS_C(Describe(twin), parent), m_twin(twin)
{
}

CompanyPrintKind TFBOL_EMP_C::Kind() const
{
    const int item = RG_TIP->ItemIndex();
    if (!m_twin.guide)
        return CompanyPrintKind(item);
    // The guide list has no carnet, label or company list items, so its indexes cannot be cast:
    // item 1 is Received here but "Carnê de Cobrança" on the slip form. An index outside the list,
    // such as -1, falls back to Guide.
    static const QList<CompanyPrintKind> guideKinds = {CompanyPrintKind::Guide, CompanyPrintKind::Received,
                                                       CompanyPrintKind::Open, CompanyPrintKind::All};
    return guideKinds.value(item, CompanyPrintKind::Guide);
}

CompanyPrintSelection TFBOL_EMP_C::CompanySelection() const
{
    CompanyPrintSelection s;
    s.guide = m_twin.guide;
    s.kind = Kind();
    s.order = SlipPrintOrder(RG_ORD->ItemIndex());
    s.folders = Folders->Codes();
    s.exceptFolders = Folders->Except();
    s.companyLow = StartBound(kCompanies);
    s.companyHigh = EndBound(kCompanies);
    s.accountLow = StartBound(kAccounts);
    s.accountHigh = EndBound(kAccounts);
    s.start = EditDAT_I->date();
    s.end = EditDAT_F->date();
    s.byDistrict = CB_BAI->isChecked();
    s.byStreet = CB_LOGR->isChecked();
    return s;
}

SlipPrintStatements TFBOL_EMP_C::PrintStatements() const
{
    return CompanyPrintStatementsFor(CompanySelection());
}

bool TFBOL_EMP_C::ListKind() const
{
    return IsCompanyListKind(Kind());
}

bool TFBOL_EMP_C::ReceivedKind() const
{
    return Kind() == CompanyPrintKind::Received;
}

QString TFBOL_EMP_C::PayerRange() const
{
    return kCompanies;
}

QString TFBOL_EMP_C::PayerGreaterMessage() const
{
    return QStringLiteral("Cadastro Geral inicial maior que o final! Favor verificar.");
}

SheetColumn TFBOL_EMP_C::PayerSheetColumn() const
{
    return SheetText("Empresa / CNPJ", "EMPNOM");
}

QString TFBOL_EMP_C::SheetListTitle() const
{
    return kCompanyBillingListTitle;
}

void TFBOL_EMP_C::PreviewReport()
{
    // The statements are built again for their subtitle, totals and settled column; the rows
    // themselves come from AuxRowsFromStart().
    const SlipPrintStatements st = PrintStatements();
    CompanyPrintJob job;
    job.guide = m_twin.guide;
    job.kind = Kind();
    job.subtitle = st.subtitle;
    job.totalsStatement = st.totals.join(QLatin1Char('\n'));
    job.settledColumn = st.settledColumn;
    job.decoration = Decoration(kCompanyBillingListTitle);
    QueryRowSource rows = AuxRowsFromStart();
    PreviewCompanyPrint(job, rows);
}
