/*
 * Lays out the printed agenda as bands, from a row source that is read once, front to back.
 * Decoration gathers the titles, footer and logo, and MOD_01 combines them with the rows into a
 * finished document. The column header and the detail bands are drawn from the same list of
 * places, so a caption and its values stay aligned when a place is moved.
 */
#include "services/appointment_report.h"

#include "app/data_module.h"
#include "common/app_state.h"
#include "common/report/band_report.h"
#include "common/report/field_format.h"
#include "common/report/page_frame.h"

#include <QFileInfo>

namespace {

constexpr double kHeaderHeight = 14.6;
// Shared by the column header and each appointment. The third line starts at 7.9 and its text ends
// at 7.9 + 0.2 + 3.8 = 11.9, which leaves room for the rule at 12.5.
constexpr double kRowsHeight = 12.7;
constexpr double kLine = 4.0;
constexpr double kSecondLine = 4.0;
constexpr double kThirdLine = 7.9;

// One place of the three-line layout: its caption and the field printed under it.
struct Place {
    double y;
    double x;
    double width;
    QString caption;
    QString field;
    FieldFormat format = {};
    Qt::Alignment alignment = Qt::AlignLeft;
    bool bold = false;
};

// The field names must match the columns of the row source given to MOD_01. On each line x plus
// width must stay short of the next x, and the rightmost places end at 190.0 (177.3 + 12.7), so
// wider margins would call for new positions.
QList<Place> Places()
{
    const Qt::Alignment centred = Qt::AlignHCenter;
    return {
        {0, 0, 17, QStringLiteral("Data"), QStringLiteral("DAT"), FieldFormat::date(), Qt::AlignLeft, true},
        {0, 17.2, 11.8, QStringLiteral("Hora"), QStringLiteral("HORA"), {}, Qt::AlignLeft, true},
        {0, 29.1, 67.3, QStringLiteral("Empresa"), QStringLiteral("EMPNOM")},
        {0, 96.6, 35.5, QStringLiteral("Contato"), QStringLiteral("CON")},
        {0, 132.3, 22.3, QStringLiteral("Telefone"), QStringLiteral("TEL"), FieldFormat::phone()},
        {0, 154.8, 22.3, QStringLiteral("Celular"), QStringLiteral("AGDCEL"), FieldFormat::phone()},
        {0, 177.3, 12.7, QStringLiteral("Assoc."), QStringLiteral("ASSDES"), {}, centred},
        {kSecondLine, 29.1, 75.2, QStringLiteral("Funcionário"), QStringLiteral("ASSNOM")},
        {kSecondLine, 104.5, 17, QStringLiteral("Data Aviso"), QStringLiteral("AGDDAT_A"), FieldFormat::date()},
        {kSecondLine, 121.7, 46.1, QStringLiteral("Função"), QStringLiteral("AGDFUNCAO")},
        {kSecondLine, 168.0, 22, QStringLiteral("Salário"), QStringLiteral("AGDSALARIO"), FieldFormat::moneyPlain()},
        {kThirdLine, 29.1, 142.9, QStringLiteral("Observações"), QStringLiteral("AGDOBS")},
        {kThirdLine, 173.3, 15.9, QStringLiteral("Status"), QStringLiteral("STATUSDES"), {}, centred},
    };
}

Band PageHeader(double width, const ReportDecoration &d)
{
    Band header(kHeaderHeight);
    header.line(QPointF(0, 0), QPointF(width, 0), 0.2);
    header.image(QRectF(0, 0.5, 23.8, 13.5), d.logo, d.stretch);
    header.text(QRectF(26.5, 0.5, 150, 7), d.title, TextStyle::Make(16, true));
    header.text(QRectF(26.5, 7.9, 150, 6), d.subtitle, TextStyle::Make(12, true));
    const TextStyle page = TextStyle::Make(8, true, Qt::AlignHCenter | Qt::AlignTop);
    header.text(QRectF(178.6, 1, 11.4, 3.5), QStringLiteral("Página"), page);
    // The page number takes the place of %1 when the pages are made.
    header.pageNumber(QRectF(178.6, 4.5, 11.4, 3.5), QStringLiteral("%1"), page);
    // Drawn 0.2 above the band's lower edge, at 14.4, clear of the logo, which ends at 14.0.
    header.line(QPointF(0, kHeaderHeight - 0.2), QPointF(width, kHeaderHeight - 0.2), 0.2);
    return header;
}

} // namespace

ReportDocument TFAGD_I::MOD_01(RowSource &rows, const ReportDecoration &decoration)
{
    PageSetup page;
    page.paper = Paper::Letter;
    page.orientation = QPageLayout::Portrait;
    page.margins = PageMargins{13, 10, 13, 10};
    const double width = page.printableRect().width();
    BandReport report(page, decoration.caption);
    report.setPageHeader(PageHeader(width, decoration));
    report.setPageFooter(StampedPageFooter(width, decoration.rodape));

    const QList<Place> places = Places();
    Band columns(kRowsHeight);
    for (const Place &p : places)
        columns.text(QRectF(p.x, p.y + 0.2, p.width, kLine - 0.2), p.caption,
                     TextStyle::Make(8, true, p.alignment | Qt::AlignTop));
    columns.line(QPointF(0, kRowsHeight - 0.2), QPointF(width, kRowsHeight - 0.2), 0.2);
    report.setColumnHeader(columns);

    int count = 0;
    // next() moves before each read, the first included. A source without rows prints no detail
    // band and hands the summary a count of 0.
    while (rows.next()) {
        Band detail(kRowsHeight);
        for (const Place &p : places)
            detail.text(QRectF(p.x, p.y + 0.2, p.width, kLine - 0.2), p.format.apply(rows.value(p.field)),
                        TextStyle::Make(8, p.bold, p.alignment | Qt::AlignTop));
        detail.line(QPointF(0, kRowsHeight - 0.2), QPointF(width, kRowsHeight - 0.2), 0.1);
        report.detail(detail);
        ++count;
    }
    // Comes after the loop because the count is complete only then.
    report.summary(CountSummary(width, count, QString::fromLatin1(ListReport::CountCaption)));
    return report.finish();
}

ReportDecoration TFAGD_I::Decoration(const QString &nick)
{
    // The footer and the stretch flag come from QPAR, so it is opened here unless it already is.
    if (!FDados->QPAR.Active())
        FDados->OpenParameters();
    ReportDecoration d;
    d.caption = Caption();
    d.title = Title();
    d.subtitle = QStringLiteral("Usuário:  ") + nick;
    d.rodape = FDados->QPAR.Text(QStringLiteral("RODAPE"));
    d.stretch = FDados->QPAR.Text(QStringLiteral("STRETCH")) == QLatin1String("Sim");
    // With no path set, or no file there, the logo keeps its default and the rest of the heading
    // is unchanged.
    const QString logo = AppState().ReportLogoPath;
    if (!logo.isEmpty() && QFileInfo::exists(logo))
        d.logo = ReportImageFromFile(logo);
    return d;
}
