/*
 * Lays out the two printed CAT lists: RCAT1 prints a line for each CAT and RCAT2 a line for each
 * company with its quantity. Both only choose columns and a function that turns a row into cell
 * texts; Layout then builds the header, walks the row source once to its end and returns the
 * finished document. Header and Layout step through the same column list, which keeps titles and
 * values aligned.
 */
#include "services/work_accident_report.h"

#include "common/app_state.h"
#include "common/report/band_report.h"
#include "common/report/field_format.h"
#include "common/widgets/edit_mask.h"
#include "common/report/page_frame.h"

#include <QFileInfo>
#include <QFont>

namespace {

// Holds the frame down to 24, the column titles from 25.5 to 29.5 and the rule at 30; moving any
// of these means checking this height.
constexpr double kWorkAccidentReportHeaderHeight = 31;
constexpr double kWorkAccidentReportLine = 4;
const QString kTitle = QStringLiteral("Relatório de CAT (Saude do Tabalho)");
// Takes the bare digits and adds the punctuation: 11222333000144 prints as 11.222.333/0001-44.
const QString kWorkAccidentReportCnpjMask = QStringLiteral("!99.999.999/9999-99;0");

PageSetup CatPage()
{
    PageSetup page;
    page.margins = PageMargins{5, 10, 5, 10};
    return page;
}

struct Column {
    QString title;
    double width;
};

// Frame, logo, title and the two ranges; the column titles under a rule.
Band Header(double width, const CatRangeCaptions &captions, const QImage &logo, const QList<Column> &columns,
            const QString &subheading)
{
    Band head(kWorkAccidentReportHeaderHeight);
    head.frame(QRectF(0, 0, width, 24));
    head.image(QRectF(2, 2, 34, 20), logo, true);
    head.text(QRectF(40, 4, width - 95, 8), kTitle, TextStyle::Make(14, true));
    if (!subheading.isEmpty()) {
        TextStyle under = TextStyle::Make(8, true);
        under.font.setUnderline(true);
        head.text(QRectF(40, 15, 60, 5), subheading, under);
    }
    const TextStyle range = TextStyle::Make(6, true, Qt::AlignHCenter | Qt::AlignTop);
    // The range block is 50 wide and ends 2 short of the frame. The title ends at width - 55, so 3
    // remain between them: at a width of 200 the title runs from 40 to 145 and the block from 148
    // to 198.
    const double x = width - 52;
    head.text(QRectF(x, 3, 50, 3.5), captions.dateKind, range);
    head.text(QRectF(x, 6.5, 50, 3.5), captions.dates, range);
    head.text(QRectF(x, 12, 50, 3.5), QStringLiteral("Empreasas"), range);
    head.text(QRectF(x, 15.5, 50, 3.5), captions.companies, range);

    const TextStyle heading = TextStyle::Make(7, true);
    // Left edge of the current column. Texts are inset by 0.5 on each side, here and in Layout
    // alike: after a first column of 62, a second one of 64 has its text from 62.5 to 125.5.
    double at = 0;
    for (const Column &c : columns) {
        head.text(QRectF(at + 0.5, 25.5, c.width - 1, kWorkAccidentReportLine), c.title, heading);
        at += c.width;
    }
    head.line(QPointF(0, 30), QPointF(width, 30), 0.3);
    return head;
}

QString DateText(const QVariant &value)
{
    return FieldFormat::date().apply(value);
}

ReportDocument Layout(RowSource &rows, const CatRangeCaptions &captions, const QImage &logo,
                      const QList<Column> &columns, const QString &subheading, const TextStyle &style,
                      const std::function<QStringList(const RowSource &)> &cells)
{
    const PageSetup page = CatPage();
    const double width = page.printableRect().width();
    BandReport report(page, TFCAT_I::Caption());
    report.setPageHeader(Header(width, captions, logo, columns, subheading));
    report.setPageFooter(StampedPageFooter(width, QString()));
    while (rows.next()) {
        // The cells must come in the order of the columns. If the list is shorter, value(i) gives
        // an empty text and the column stays blank.
        const QStringList values = cells(rows);
        Band detail(kWorkAccidentReportLine);
        double at = 0;
        for (int i = 0; i < columns.size(); ++i) {
            // Long names wrap inside their column; the line grows with them.
            detail.growingText(QRectF(at + 0.5, 0.3, columns.at(i).width - 1, kWorkAccidentReportLine - 0.3),
                               values.value(i), style);
            at += columns.at(i).width;
        }
        report.detail(detail);
    }
    return report.finish();
}

} // namespace

ReportDocument TFCAT_I::RCAT1(RowSource &rows, const CatRangeCaptions &captions, const QImage &logo)
{
    // The widths add up to 200, as they do in RCAT2, and both lists share one page setup; widening
    // a column means taking the same amount from another.
    const QList<Column> columns = {{QStringLiteral("Empresa"), 62},   {QStringLiteral("Associado"), 64},
                                   {QStringLiteral("Emissão"), 18},   {QStringLiteral("Ocorrência"), 18},
                                   {QStringLiteral("Afastado"), 16},  {QStringLiteral("Tipo"), 22}};
    // The occurrence date may come under either name. The maintenance form's list selects CAT.*
    // and renames only the issue date, so there it is DAT_A. The lambda may hold this name by
    // reference because Layout has finished with it before returning.
    const QString event = rows.hasField(QStringLiteral("CATDAT_A")) ? QStringLiteral("CATDAT_A") : QStringLiteral("DAT_A");
    return Layout(rows, captions, logo, columns, QString(), TextStyle::Make(7, true), [&event](const RowSource &r) {
        return QStringList{r.value(QStringLiteral("EMPNOM")).toString(), r.value(QStringLiteral("ASSNOM")).toString(),
                           DateText(r.value(QStringLiteral("CATDAT_E"))), DateText(r.value(event)),
                           r.value(QStringLiteral("AFAST")).toString(), r.value(QStringLiteral("ACID_TIP")).toString()};
    });
}

ReportDocument TFCAT_I::RCAT2(RowSource &rows, const CatRangeCaptions &captions, const QImage &logo)
{
    const QList<Column> columns = {{QStringLiteral("Código"), 18},
                                   {QStringLiteral("Empresa"), 110},
                                   {QStringLiteral("CNPJ"), 42},
                                   {QStringLiteral("Quantidade"), 30}};
    // The rows must bring CATID_EMP, EMPNOM, EMPCNPJ and QNTDE; the quantity is printed as it
    // arrives and not counted here.
    return Layout(rows, captions, logo, columns, QStringLiteral(">> Dados das Empresas"), TextStyle::Make(7),
                  [](const RowSource &r) {
                      return QStringList{
                          r.value(QStringLiteral("CATID_EMP")).toString(), r.value(QStringLiteral("EMPNOM")).toString(),
                          FormatWithMask(kWorkAccidentReportCnpjMask, r.value(QStringLiteral("EMPCNPJ")).toString()),
                          r.value(QStringLiteral("QNTDE")).toString()};
                  });
}

QImage TFCAT_I::LogoFile()
{
    // The path is read at each call, so a changed setting shows in the next print. No path, or a
    // file that does not exist, gives a null image.
    const QString path = AppState().ReportLogoPath;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    return ReportImageFromFile(path);
}
