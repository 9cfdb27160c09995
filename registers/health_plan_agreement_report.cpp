/*
 * Builds the two agreement reports from one set of columns. The plain list goes whole to
 * DecoratedList; the detailed report takes that list's page, column spans and titles, then draws
 * its own bands. For each row of the caller's source it opens a second query on the shared
 * FDados->QAUX1, prints the price lines and closes it, so the caller's rows must not be read
 * through QAUX1 themselves.
 */
#include "registers/health_plan_agreement_report.h"

#include "app/data_module.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/report/page_frame.h"

#include <QSqlQuery>

namespace {

// Heights that have to hold the text drawn in them: a title runs from 0.5 to 5.0 inside 6, and a
// price line from 0.3 to 4.3 inside 4.5.
constexpr double kColumnHeaderHeight = 6;
constexpr double kLineHeight = 4.5;
constexpr double kPadding = 0.8;

// The item columns: left edge and width in mm, under the agreement's line.
struct HealthPlanAgreementReportItemColumn {
    QString title;
    double left;
    double width;
    Qt::Alignment alignment;
};

// The order here must match the values built for each line in TFCNV_TBL_I::MOD_01, which are
// paired with these columns by index.
QList<HealthPlanAgreementReportItemColumn> itemColumns()
{
    return {
        {QStringLiteral("Plano"), 14, 30, Qt::AlignLeft},
        {QStringLiteral("Faixa Etária"), 46, 26, Qt::AlignLeft},
        {QStringLiteral("Enfermaria"), 74, 30, Qt::AlignRight},
        {QStringLiteral("Apartamento"), 106, 30, Qt::AlignRight},
        {QStringLiteral("Última Atualização"), 140, 34, Qt::AlignHCenter},
    };
}

} // namespace

// The detailed report looks up these field names in the caller's rows, so their statement has to
// yield PLCNOM as well as the agreement's own columns. A column added here appears in both
// reports.
QList<ListColumn> TFCNV_I::Columns()
{
    return {
        {QStringLiteral("ID_CNV"), QStringLiteral("Código"), 14},
        {QStringLiteral("DES"), QStringLiteral("Descrição"), 0},
        {QStringLiteral("PLCNOM"), QStringLiteral("Plano de Contas Relacionado"), 60},
        {QStringLiteral("DAT_C"), QStringLiteral("Cadastro"), 20, FieldFormat::date()},
        {QStringLiteral("SIT"), QStringLiteral("Situação"), 16},
    };
}

ListReport TFCNV_I::MOD_01(const ReportDecoration &d)
{
    return DecoratedList(d, QString(), Columns());
}

// ID_CNV_TBL comes last in the order to settle lines that share a plan kind and a starting age.
QString TFCNV_TBL_I::ItemsStatement(const QString &agreement)
{
    return QStringLiteral("Select * From CNV_TBL where ID_CNV = ") + SqlQuote(agreement)
           + QStringLiteral(" Order By PLANO, IDADE_I, ID_CNV_TBL");
}

ReportDocument TFCNV_TBL_I::MOD_01(RowSource &agreements, const ReportDecoration &d)
{
    // Used for its layout alone: the rows are drawn below, band by band, from `agreements`.
    ListReport list = TFCNV_I::MOD_01(d);
    const PageSetup page = list.Page;
    const double width = page.printableRect().width();
    const QList<QPair<double, double>> spans = list.columnSpans();
    BandReport report(page, d.caption);

    const TextStyle heading = TextStyle::Make(8, true);
    const TextStyle cell = TextStyle::Make(8);

    report.setPageHeader(DecoratedPageHeader(width, d, d.stretch));

    Band titles(kColumnHeaderHeight);
    for (qsizetype i = 0; i < list.Columns.size(); ++i)
        titles.text(QRectF(spans[i].first + kPadding, 0.5, spans[i].second - 2 * kPadding, 4.5),
                    list.Columns[i].title, heading);
    report.setColumnHeader(titles);

    report.setPageFooter(StampedPageFooter(width, d.rodape));

    const QList<HealthPlanAgreementReportItemColumn> items = itemColumns();
    const FieldFormat money = FieldFormat::moneyPlain();
    const FieldFormat date = FieldFormat::date();
    int itemLines = 0;
    DataQuery &detail = FDados->QAUX1;
    while (agreements.next()) {
        // The band is 5.5 high: the rule at 0.3, then the text from 1.2 to 5.2.
        Band agreement(kLineHeight + 1);
        agreement.line(QPointF(0, 0.3), QPointF(width, 0.3), 0.2);
        for (qsizetype i = 0; i < list.Columns.size(); ++i) {
            const ListColumn &c = list.Columns[i];
            agreement.text(QRectF(spans[i].first + kPadding, 1.2, spans[i].second - 2 * kPadding, 4),
                           c.format.apply(agreements.value(c.field)), cell);
        }
        detail.Open(ItemsStatement(agreements.value(QStringLiteral("ID_CNV")).toString()));
        // An agreement without prices gets its line but no heading, and the query is closed here
        // because `continue` skips the close at the end of the loop.
        if (detail.Eof()) {
            report.detail(agreement);
            detail.Close();
            continue;
        }
        // The agreement's line and the heading of its prices stay together.
        const double top = agreement.height();
        for (const HealthPlanAgreementReportItemColumn &c : items) {
            TextStyle s = heading;
            s.alignment = c.alignment | Qt::AlignTop;
            agreement.text(QRectF(c.left, top, c.width, 4), c.title, s);
        }
        // The band grows from 5.5 to 10 to take in the heading, drawn from 5.5 to 9.5, before it
        // is handed to the report.
        agreement.setHeight(top + kLineHeight);
        report.detail(agreement);
        for (; !detail.Eof(); detail.Next()) {
            Band line(kLineHeight);
            // One value for each item column, in the same order. Both ages are padded to two
            // digits, so a band from 0 to 18 prints as 00-18.
            const QStringList values = {
                detail.Text(QStringLiteral("PLANO")),
                PadZeros(2, detail.Text(QStringLiteral("IDADE_I"))) + QLatin1Char('-')
                    + PadZeros(2, detail.Text(QStringLiteral("IDADE_F"))),
                money.apply(detail.Value(QStringLiteral("PRE_E"))),
                money.apply(detail.Value(QStringLiteral("PRE_A"))),
                date.apply(detail.Value(QStringLiteral("DAT_UA"))),
            };
            for (qsizetype i = 0; i < items.size(); ++i) {
                TextStyle s = cell;
                s.alignment = items[i].alignment | Qt::AlignTop;
                line.text(QRectF(items[i].left, 0.3, items[i].width, 4), values[i], s);
            }
            report.detail(line);
            ++itemLines;
        }
        detail.Close();
    }

    // Agreements are not counted: three of them with 2, 0 and 5 price lines give 7.
    report.summary(CountSummary(width, itemLines, QString::fromUtf8(ListReport::CountCaption)));
    return report.finish();
}
