// Every print shows its title whole: the default title of each list (the
// maintenance forms' "Imprimir", the report holders' lists, the titles the
// configuration forms give their layouts), laid out at the size and in the
// header its layout gives it, with a subtitle where it has one, prints every
// word on the first page, none cut short with "…", and keeps out of the
// texts beside and under it.
#include "app/maintenance_form.h"
#include "app/user_form.h"
#include "app/user_group_form.h"
#include "billing/billing_type_form.h"
#include "billing/pre_billing_form.h"
#include "billing/slip_report.h"
#include "common/report/page_frame.h"
#include "company_billing/company_billing_form.h"
#include "company_billing/company_billing_report_config.h"
#include "company_billing/company_slip_report.h"
#include "company_billing/grcsu_guide_report.h"
#include "finance/cheque_form.h"
#include "finance/contract_form.h"
#include "finance/posting_form.h"
#include "finance/posting_report.h"
#include "finance_reports/cash_flow_report.h"
#include "finance_reports/engine/payables_statements.h"
#include "finance_reports/finance_report_layouts.h"
#include "members/dependants_report.h"
#include "members/member_form.h"
#include "members/member_report.h"
#include "members/withdrawal_list.h"
#include "members/withdrawal_report.h"
#include "registers/accounting_firm_form.h"
#include "registers/accounting_firm_report.h"
#include "registers/activity_form.h"
#include "registers/cancellation_reason_form.h"
#include "registers/cash_composition_form.h"
#include "registers/chart_of_accounts_form.h"
#include "registers/city_form.h"
#include "registers/company_form.h"
#include "registers/company_report.h"
#include "registers/document_type_form.h"
#include "registers/general_register_form.h"
#include "registers/health_plan_agreement_form.h"
#include "registers/holder_form.h"
#include "registers/holiday_form.h"
#include "registers/movement_folder_form.h"
#include "registers/movement_folder_report.h"
#include "registers/posting_lock_browser.h"
#include "registers/profession_form.h"
#include "registers/regional_form.h"
#include "registers/service_call_agenda_form.h"
#include "services/appointment_report.h"
#include "services/clinic_form.h"
#include "services/clinic_report.h"
#include "services/committee_form.h"
#include "services/consultation_form.h"
#include "services/consultation_report.h"
#include "services/legal_agenda_form.h"
#include "services/phone_book_browser.h"
#include "services/work_accident_report.h"
#include "support/report_items.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <functional>

namespace {

const QString kPeriod = QStringLiteral("Período de 01/01/2026 até 31/12/2026  -  \"Código\"");

// The wording the program ships for each form key (SEG_FRM's DES, DES_S and
// TIP), which the maintenance forms' titles are written with.
struct Wording {
    QString des, desS, tip;
};

const QHash<QString, Wording> &shippedWording()
{
    // Reads the seed file once, on the first call. A file that can't be opened gives an empty
    // table, and the titles then lose their wording; initTestCase catches that before the prints
    // run.
    static const QHash<QString, Wording> wording = [] {
        QHash<QString, Wording> w;
        QFile seed(QStringLiteral(ORBEX_SOURCE_DIR "/db/seed/01_security.sql"));
        if (!seed.open(QIODevice::ReadOnly))
            return w;
        // Matches the first five values of a row, all in single quotes: the form key as capture 1,
        // a number that is matched but not kept, then DES, DES_S and TIP as captures 2 to 4. A
        // text with a quote inside it breaks the pattern, so such a row would be passed over.
        static const QRegularExpression row(
            QStringLiteral(R"(\(\s*'(\w+)',\s*'\d+',\s*'([^']*)',\s*'([^']*)',\s*'(\w*)')"));
        for (auto m = row.globalMatch(QString::fromUtf8(seed.readAll())); m.hasNext();) {
            const QRegularExpressionMatch r = m.next();
            w.insert(r.captured(1), {r.captured(2), r.captured(3), r.captured(4)});
        }
        return w;
    }();
    return wording;
}

// A maintenance form's title as its "Imprimir" prints it.
QString ListTitle(const RegisterDescription &d)
{
    const Wording w = shippedWording().value(d.formKey);
    // {DES} is filled here, after Worded has had the other two texts. A placeholder that neither
    // step fills stays in the title, and titlePrintsWhole turns down a title with a brace. An
    // unknown form key gives empty texts, not an error.
    return Worded(d.reportTitle, w.desS, w.tip).replace(QStringLiteral("{DES}"), w.des);
}

// Keeps the title apart from the layout, so the test can hand the title over and then look for the
// same text in what was printed.
struct Print {
    QString title;
    // Lays the print out under `title`, its rows none.
    std::function<ReportDocument(RowSource &rows, const QString &title)> layout;
};

// The list a maintenance form prints, on `page`.
Print Register(const RegisterDescription &d, const PageSetup &page = {})
{
    // Takes copies of the description and the page. The lambda runs long after this call, when the
    // temporary that Describe() returned is gone, so capturing by reference would leave it reading
    // a dead object.
    return {ListTitle(d), [d, page](RowSource &rows, const QString &title) {
                ListReport r;
                r.TITULO = title;
                r.Columns = d.reportColumns;
                r.Page = page;
                return r.MOD_01(rows);
            }};
}

ReportDecoration Decorated(const QString &title, const QString &subtitle = kPeriod)
{
    ReportDecoration d;
    d.caption = title;
    d.title = title;
    d.subtitle = subtitle;
    return d;
}

// A list of the decorated layouts (the configuration forms' summaries).
Print DecoratedListOf(const QString &title, const std::function<ListReport(const ReportDecoration &)> &layout)
{
    // The decoration is built when the print is made, from the title the test passes in; `layout`
    // then gives a list report, whose own MOD_01 takes the rows.
    return {title, [layout](RowSource &rows, const QString &t) { return layout(Decorated(t)).MOD_01(rows); }};
}

Print Blocks(const QString &title, const std::function<ReportDocument(RowSource &, const ReportDecoration &)> &layout)
{
    return {title, [layout](RowSource &rows, const QString &t) { return layout(rows, Decorated(t)); }};
}

template <typename Holder>
Print HolderList(const QString &title, ReportDocument (Holder::*layout)(RowSource &) const,
                 const std::function<void(Holder &, const QString &)> &entitle)
{
    return {title, [layout, entitle](RowSource &rows, const QString &t) {
                Holder holder(true);
                // The holders keep their titles in different members, TITULO1, TITULO or TIT_04,
                // depending on the layout. `entitle` writes the title to the one that goes with
                // the given layout.
                entitle(holder, t);
                // Both subtitle members are filled, so the helper need not know which one a layout
                // reads.
                holder.SUB_TITULO = kPeriod;
                holder.SUBTIT1 = kPeriod;
                return (holder.*layout)(rows);
            }};
}

const QMap<QString, Print> &prints()
{
    // Built once and used by both the data method and the test. The keys are the names of the test
    // rows; insert() replaces an entry whose key is already there, so a repeated name would
    // silently drop a print.
    static const QMap<QString, Print> all = [] {
        // The registers below print on a default PageSetup, except TFCTB_P, TFASS_P and TFCLI_P,
        // which take the page from their report's class: a title has to fit the width it is really
        // printed on.
        QMap<QString, Print> p;
        // The maintenance forms' lists.
        const QList<std::pair<const char *, Print>> registers = {
            {"TFCID_P", Register(TFCID_P::Describe())},
            {"TFCADGER_P", Register(TFCADGER_P::Describe())},
            {"TFREG_P", Register(TFREG_P::Describe())},
            {"TFPROF_P", Register(TFPROF_P::Describe())},
            {"TFEMP_P", Register(TFEMP_P::Describe())},
            {"TFATI_P", Register(TFATI_P::Describe())},
            {"TFFRD_P", Register(TFFRD_P::Describe())},
            {"TFTIP_DOC_P", Register(TFTIP_DOC_P::Describe())},
            {"TFCTB_P", Register(TFCTB_P::Describe(), TFCTB_I::MOD_01({}).Page)},
            {"TFCCX_P", Register(TFCCX_P::Describe())},
            {"TFMTB_P", Register(TFMTB_P::Describe())},
            {"TFCNV_P", Register(TFCNV_P::Describe())},
            {"TFPOR_P", Register(TFPOR_P::Describe())},
            {"TFPOR_PER_P", Register(TFPOR_PER_P::Describe())},
            {"TFPMV_P", Register(TFPMV_P::Describe())},
            {"TFCADGER_AGD_P", Register(TFCADGER_AGD_P::Describe())},
            {"TFPLC_P", Register(TFPLC_P::Describe())},
            {"TFBOL_PRE_P", Register(TFBOL_PRE_P::Describe())},
            {"TFTIP_COB_P", Register(TFTIP_COB_P::Describe())},
            {"TFASS_P", Register(TFASS_P::Describe(), TFASS_I::ListPage())},
            {"TFTEL_P", Register(TFTEL_P::Describe())},
            {"TFJUR_P", Register(TFJUR_P::Describe())},
            {"TFCIPA_P", Register(TFCIPA_P::Describe())},
            {"TFCLI_P", Register(TFCLI_P::Describe(), TFCLI_I::MOD_01({}).Page)},
            {"TFUSR_GRU_P", Register(TFUSR_GRU_P::Describe())},
            {"TFUSR_P", Register(TFUSR_P::Describe())},
            {"TFCONFIX_P", Register(TFCONFIX_P::Describe())},
            {"TFCHQ_P", Register(TFCHQ_P::Describe())},
            {"TFLAN, credits", Register(TFLAN::Describe(PostingFormTexts::Credit()))},
            {"TFLAN, debits", Register(TFLAN::Describe(PostingFormTexts::Debit()))},
        };
        for (const auto &[name, print] : registers)
            p.insert(QString::fromLatin1(name), print);
        const Print agreements = Register(TFCNV_P::Describe());
        // Puts " / Tabela de Preços" after the agreements' title, which makes a longer one to fit;
        // AnalyticRecords lays the records out and gets the decoration's title as an argument of
        // its own besides.
        p.insert(QStringLiteral("TFCNV_P, price tables"),
                 Blocks(agreements.title + QStringLiteral(" / Tabela de Preços"),
                        [](RowSource &rows, const ReportDecoration &d) {
                            return AnalyticRecords(rows, d, d.title, {});
                        }));
        // This form and the next print through the layout of a report class, not through the
        // general list, so Register doesn't serve them; their titles still come from the shipped
        // wording.
        p.insert(QStringLiteral("TFCONS_P"), Blocks(ListTitle(TFCONS_P::Describe()), &TFCONS_I::MOD_01));
        p.insert(QStringLiteral("TFABX_L"), Blocks(ListTitle(TFABX_L::Describe()), &TFABX_I::MOD_01));

        // The billing documents' lists through their report holders; the
        // guides' slip list at 14 points.
        const auto slipList = [](TFBOL_ASS_I &h, const QString &t) { h.TITULO1 = t; };
        // Written for TFBOL_ASS_I but used for TFBOL_EMP_I and TFBOL_GRCSU_I as well: both derive
        // from it, so a reference to either converts. The two lambdas differ in the member they
        // set, TITULO1 for MOD_01 and TITULO for MOD_02.
        const auto billingList = [](TFBOL_ASS_I &h, const QString &t) { h.TITULO = t; };
        p.insert(QStringLiteral("member slips"),
                 HolderList<TFBOL_ASS_I>(QStringLiteral("Listagem de Boleto Associados"), &TFBOL_ASS_I::MOD_01,
                                         slipList));
        p.insert(QStringLiteral("member billing"),
                 HolderList<TFBOL_ASS_I>(TFBOL_ASS_I::ListTitle, &TFBOL_ASS_I::MOD_02, billingList));
        // Holder is given in the angle brackets, so the pointer to a member of TFBOL_ASS_I can
        // convert to one of the derived holder. Deduction would not make that conversion.
        p.insert(QStringLiteral("company slips"),
                 HolderList<TFBOL_EMP_I>(CompanyBillingTwin::CompanySlips().reportTitle,
                                         &TFBOL_ASS_I::MOD_01, slipList));
        p.insert(QStringLiteral("company billing"),
                 HolderList<TFBOL_EMP_I>(TFBOL_EMP_I::ListTitle, &TFBOL_ASS_I::MOD_02, billingList));
        p.insert(QStringLiteral("company billing, configuration"),
                 HolderList<TFBOL_EMP_I>(kCompanyBillingListTitle, &TFBOL_ASS_I::MOD_02, billingList));
        // The title is read from a fresh holder, so what gets tested is the default of TIT_04; the
        // lambda then writes the same text back.
        p.insert(QStringLiteral("companies with active billing"),
                 HolderList<TFBOL_EMP_I>(TFBOL_EMP_I().TIT_04, &TFBOL_EMP_I::MOD_04,
                                         [](TFBOL_EMP_I &h, const QString &t) { h.TIT_04 = t; }));
        p.insert(QStringLiteral("guides, default"),
                 HolderList<TFBOL_GRCSU_I>(TFBOL_GRCSU_I::Caption, &TFBOL_ASS_I::MOD_01, slipList));
        p.insert(QStringLiteral("guides, maintenance"),
                 HolderList<TFBOL_GRCSU_I>(CompanyBillingTwin::GrcsuGuides().reportTitle,
                                           &TFBOL_ASS_I::MOD_01, slipList));
        p.insert(QStringLiteral("guides billing"),
                 HolderList<TFBOL_GRCSU_I>(TFBOL_GRCSU_I::ListTitle, &TFBOL_ASS_I::MOD_02, billingList));

        // The finance reports, at 16 points.
        for (const FinanceReport r : {FinanceReport::Payables, FinanceReport::Receivables}) {
            const FinanceReportTexts texts = FinanceReportTexts::For(r);
            // The report's title is the key too, so the titles of the four finance reports have to
            // differ from each other and from the names used here. `texts` is copied into the
            // lambda, as it ends with this turn of the loop.
            p.insert(texts.reportTitle, {texts.reportTitle, [texts](RowSource &rows, const QString &t) {
                                             return TFFIN_I1(texts, Decorated(t), Amount()).MOD_01(rows);
                                         }});
        }
        for (const FinanceReport r : {FinanceReport::Payments, FinanceReport::Receipts}) {
            const FinanceReportTexts texts = FinanceReportTexts::For(r);
            p.insert(texts.reportTitle, {texts.reportTitle, [texts](RowSource &rows, const QString &t) {
                                             return TFFIN_I2(texts, Decorated(t), Amount()).MOD_01(rows);
                                         }});
        }
        p.insert(QStringLiteral("bank statement"),
                 {QStringLiteral("Relatório de Boletim Bancário"),
                  [](RowSource &rows, const QString &t) { return TFFIN_I5(Decorated(t)).MOD_01(rows); }});
        p.insert(QStringLiteral("cash flow"),
                 {QStringLiteral("Fluxo de Caixa - Sintético - Em Aberto"),
                  [](RowSource &rows, const QString &t) { return TFFIN_I7(Decorated(t)).MOD_01(rows); }});
        // The title is the credit form's, but the layout is that of TFLAN_I and not the general
        // list, which "TFLAN, credits" above already covers.
        p.insert(QStringLiteral("postings"), {ListTitle(TFLAN::Describe(PostingFormTexts::Credit())),
                                              [](RowSource &rows, const QString &t) {
                                                  TFLAN_I report;
                                                  report.TITULO = t;
                                                  return report.MOD_01(rows);
                                              }});

        // The configuration forms' layouts under the titles they give them.
        p.insert(QStringLiteral("companies, summary"),
                 DecoratedListOf(QStringLiteral("Listagem de Empresas - Sintético"), &TFEMP_I::MOD_01));
        // MOD_01 of TFEMP_I takes a decoration and gives a list report still to be laid out, while
        // MOD_02 and REMP take the rows as well and return the finished document. That decides
        // between DecoratedListOf and Blocks.
        p.insert(QStringLiteral("companies, analytic"),
                 Blocks(QStringLiteral("Listagem de Empresas - Analítico"), &TFEMP_I::MOD_02));
        p.insert(QStringLiteral("companies, résumé"),
                 Blocks(QStringLiteral("Listagem de Empresas - Resumo"), &TFEMP_I::REMP));
        p.insert(QStringLiteral("accounting firms, summary"),
                 DecoratedListOf(QStringLiteral("Listagem de Contabilidade - Sintético"), &TFCTB_I::MOD_01));
        p.insert(QStringLiteral("accounting firms, analytic"),
                 Blocks(QStringLiteral("Listagem de Contabilidade - Analítico"), &TFCTB_I::MOD_02));
        p.insert(QStringLiteral("movement folders, summary"),
                 DecoratedListOf(QStringLiteral("Listagem de Pastas de Movimentação"), &TFPMV_I::MOD_01));
        p.insert(QStringLiteral("movement folders, analytic"),
                 Blocks(QStringLiteral("Listagem de Pasta de Movimentação"), &TFPMV_I::MOD_02));
        p.insert(QStringLiteral("clinics, summary"),
                 DecoratedListOf(QStringLiteral("Listagem de Clinicas - Sintético"), &TFCLI_I::MOD_01));
        p.insert(QStringLiteral("clinics, analytic"),
                 Blocks(QStringLiteral("Listagem de Clinicas - Analítico"), &TFCLI_I::MOD_02));
        p.insert(QStringLiteral("members, summary"),
                 DecoratedListOf(QStringLiteral("Listagem de Associados - Sintético"), &TFASS_I::MOD_01));
        p.insert(QStringLiteral("members, analytic"),
                 Blocks(QStringLiteral("Listagem de Associados - Analítico"), &TFASS_I::MOD_02));
        // The same layout as "TFCONS_P" above, now under the title its own class gives instead of
        // the form's wording; "withdrawals" does the same for "TFABX_L".
        p.insert(QStringLiteral("consultations"), Blocks(TFCONS_I::ListTitle(), &TFCONS_I::MOD_01));
        p.insert(QStringLiteral("appointments"), Blocks(TFAGD_I::Title(), &TFAGD_I::MOD_01));
        p.insert(QStringLiteral("withdrawals"), Blocks(TFABX_I::Title, &TFABX_I::MOD_01));

        // Layouts with a title of their own.
        p.insert(QStringLiteral("members and dependants"),
                 {QStringLiteral("Listagem de Associados e Dependentes"),
                  [](RowSource &rows, const QString &) { return TFASS_DEP_I::MOD_01(rows, kPeriod, QString()); }});
        // RCAT1 is given no title, so the text here must be what the layout prints, letter for
        // letter. The same holds for the other entries of this group: a change of title in a
        // layout has to be made here too.
        p.insert(QStringLiteral("work accidents"),
                 {QStringLiteral("Relatório de CAT (Saude do Tabalho)"), [](RowSource &rows, const QString &) {
                      return TFCAT_I::RCAT1(rows, CatRangeCaptions(), QImage());
                  }});
        // Shared by the three lists below, whose lambdas hold copies of it, since this variable is
        // gone by the time they run. The image is a null one.
        const ClosingHeader closing{QStringLiteral("01/01/2026 até 31/12/2026"), QStringLiteral("00001 até 99999"),
                                    QStringLiteral("00001 até 99999"), QImage()};
        p.insert(QStringLiteral("withdrawals by period"),
                 {QStringLiteral("Baixas por Período"),
                  [closing](RowSource &rows, const QString &) { return TFASS_I::RABX(rows, closing); }});
        p.insert(QStringLiteral("members by period"),
                 {QStringLiteral("Associados por Período"),
                  [closing](RowSource &rows, const QString &) { return TFASS_I::RASSP(rows, closing); }});
        p.insert(QStringLiteral("union, club, self-employed"),
                 {QStringLiteral("Associados - Sindicato / Clube / Autonomo"),
                  [closing](RowSource &rows, const QString &) { return TFASS_I::RCLU_ASS_AUT(rows, closing, {}); }});
        return p;
    }();
    return all;
}

} // namespace

class TestPrintedTitles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void titlePrintsWhole_data();
    void titlePrintsWhole();
};

// Qt Test runs this before the other slots and skips them if it fails. A seed file that is missing
// or no longer fits the pattern thus shows up once, here, and not as a failure of print after
// print.
void TestPrintedTitles::initTestCase()
{
    // The titles written with a form's wording find it.
    QCOMPARE(ListTitle(TFEMP_P::Describe()), QStringLiteral("Listagem de Empresa"));
}

void TestPrintedTitles::titlePrintsWhole_data()
{
    QTest::addColumn<QString>("print");
    for (const QString &name : prints().keys())
        QTest::newRow(qPrintable(name)) << name;
}

void TestPrintedTitles::titlePrintsWhole()
{
    QFETCH(QString, print);
    const Print p = prints().value(print);
    // Guards the comparison below: an empty title, or one with an unfilled {DES}, could be printed
    // faithfully and still be wrong.
    QVERIFY(!p.title.isEmpty() && !p.title.contains(QLatin1Char('{')));
    // No fields and no rows: the title and the fixed texts around it are what is tested, and a
    // layout has to cope with a source that gives it nothing.
    TableRowSource none({}, {});
    // Layouts with a title of their own ignore the second argument; for them p.title just says
    // what to expect.
    const ReportDocument doc = p.layout(none, p.title);
    const PrintedHeading printed = FindHeading(doc, p.title);
    // An exact comparison, so a title that lost a word or ends in "…" fails, and the message shows
    // both texts.
    QCOMPARE(printed.text, p.title);
    // The title can be whole and still run into the subtitle or a text beside it, which the
    // comparison above doesn't see.
    const QString outOfPlace = TextOutOfPlace(doc);
    QVERIFY2(outOfPlace.isEmpty(), qPrintable(outOfPlace));
}

QTEST_MAIN(TestPrintedTitles)
#include "tst_printed_titles.moc"
