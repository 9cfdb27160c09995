/*
 * Lays out the normal list and the voting list of grouped members for all three layouts through
 * one template. The caller supplies a source of groups and a run whose callbacks fetch members and
 * counts for the row that source stands on, so no data is queried here. For each group the
 * template builds a header band, then a line per member, then closes the group. The two entry
 * points differ only in the header and line functions they pass and in the left margin.
 */
#include "members/grouped_members_report.h"

#include "common/report/band_report.h"
#include "common/report/field_format.h"
#include "common/report/list_report.h"
#include "common/report/page_frame.h"

namespace {

constexpr double kDocumentRow = 4;

// Only the left margin varies, 25 or 5. The printable width changes with it, so the bands are
// sized from that width and not from a constant.
PageSetup groupPage(bool wideLeft)
{
    PageSetup page;
    page.margins = PageMargins{wideLeft ? 25.0 : 5.0, 10, 5, 10};
    return page;
}

QString valueText(const QVariant &value)
{
    return FieldFormat::asStored().apply(value);
}

struct GroupedColumn {
    const char *caption;
    const char *field;
    double width;
};

// The header captions and the member lines both walk this table, so a column added or moved here
// changes in both. Nome alone has width 0; the other seven add up to 116 (16+24+18+15+13+15+15).
const GroupedColumn kGroupedMemberColumns[] = {
    {"Nome", "NOM", 0},           {"Matricula", "MAT", 16}, {"CPF", "CNPJ", 24},         {"Cadastro", "DAT_C", 18},
    {"Sindicato", "ASS_SIN", 15}, {"Clube", "ASS_CLU", 13}, {"Autonomo", "ASS_AUT", 15}, {"Aposent.", "ASS_APO", 15},
};

// Header and line call this with the same width, which keeps captions over their values. Both
// index the result by column position, so it must hold one pair per table entry.
QList<QPair<double, double>> memberSpans(double width)
{
    QList<double> widths;
    for (const GroupedColumn &c : kGroupedMemberColumns)
        widths << c.width;
    return ColumnSpans(widths, width);
}

// The box ends at 38, the caption frame runs from 39.5 to 45 and the band is 46 high. These
// numbers are fixed, so an added row has to fit them or move them together.
Band groupHeader(double width, const GroupedMembersLayout &layout, const GroupedMembersRun &run,
                 const RowSource &group)
{
    // Without a counts callback the nine figures print as 0.
    const GroupCounts c = run.counts ? run.counts(group) : GroupCounts{};
    const TextStyle caption = TextStyle::Make(7, true);
    const TextStyle value = TextStyle::Make(8);
    const TextStyle right = TextStyle::Make(8, true, Qt::AlignRight | Qt::AlignTop);
    Band band(46);
    band.frame(QRectF(0, 0, width, 38), 0.3);
    band.image(QRectF(1.5, 1.5, 21, 11), run.logo, run.stretch);
    band.text(QRectF(25, 1.5, 20, 3.5), QStringLiteral("Código"), caption);
    band.text(QRectF(25, 5, 20, 4), valueText(group.value(layout.codeField)), value);
    band.text(QRectF(47, 1.5, 80, 3.5), layout.groupCaption, caption);
    band.text(QRectF(47, 5, 90, 4), valueText(group.value(QStringLiteral("NOM"))), TextStyle::Make(8, true));
    // Only ENDERECO prints here; a layout with another address field, such as EMPE, shows it in
    // the voting list alone.
    if (!layout.addressField.isEmpty() && layout.addressField == QLatin1String("ENDERECO")) {
        band.text(QRectF(25, 10, 16, 4), QStringLiteral("Endereço:"), caption);
        band.text(QRectF(41, 10, width - 43, 4), valueText(group.value(layout.addressField)), value);
    }
    const QPair<const char *, qlonglong> left[] = {{"Associados..............................", c.unionYes},
                                                   {"Clube..............................", c.clubYes},
                                                   {"Autonomo..............................", c.selfYes},
                                                   {"Aposentado..............................", c.retiredYes},
                                                   {"Total...........................................", c.total}};
    const QPair<const char *, qlonglong> rightColumn[] = {
        {"Não Associados....................", c.unionNo},
        {"Não Clube.......................................", c.clubNo},
        {"Não Autonomo....................", c.selfNo},
        {"Não Aposentado.......................................", c.retiredNo}};
    // Five rows at a step of 4.3 put the last one at 32.2, ending at 36.2, inside the box that
    // closes at 38.
    double y = 15;
    for (const auto &l : left) {
        band.text(QRectF(4, y, 50, 4), QString::fromUtf8(l.first), caption);
        band.text(QRectF(54, y, 16, 4), QString::number(l.second), right);
        y += 4.3;
    }
    y = 15;
    for (const auto &r : rightColumn) {
        band.text(QRectF(80, y, 56, 4), QString::fromUtf8(r.first), caption);
        band.text(QRectF(136, y, 16, 4), QString::number(r.second), right);
        y += 4.3;
    }
    const QList<QPair<double, double>> spans = memberSpans(width);
    band.frame(QRectF(0, 39.5, width, 5.5), 0.2);
    int i = 0;
    for (const GroupedColumn &col : kGroupedMemberColumns) {
        band.text(QRectF(spans[i].first + 0.8, 40.2, spans[i].second - 1.6, 4), QString::fromUtf8(col.caption),
                  caption);
        ++i;
    }
    return band;
}

Band memberLine(double width, const GroupMember &m)
{
    const QList<QPair<double, double>> spans = memberSpans(width);
    Band band(kDocumentRow);
    int i = 0;
    for (const GroupedColumn &col : kGroupedMemberColumns) {
        band.text(QRectF(spans[i].first + 0.8, 0.2, spans[i].second - 1.6, 3.8),
                  valueText(m.value(QString::fromLatin1(col.field))), TextStyle::Make(7, true));
        ++i;
    }
    return band;
}

// The union lines and the address are optional, so y accumulates the position. With both it goes
// 9.5, 16.5, 24.5, 29.5 and the height becomes 36.5; with neither it goes 0, 12, 20 and the height
// becomes 27.
Band votingHeader(double width, const GroupedMembersLayout &layout, const GroupedMembersRun &run,
                  const RowSource &group)
{
    const TextStyle caption = TextStyle::Make(7, true);
    const TextStyle value = TextStyle::Make(8, true);
    const bool union_ = layout.companyRegionalVoting;
    Band band(union_ ? 44 : 36);
    double y = 0;
    band.image(QRectF(0, 0, 21, 11), run.logo, run.stretch);
    if (union_) {
        band.text(QRectF(24, 0.5, width - 24, 4.5), run.unionName, TextStyle::Make(9, true));
        band.text(QRectF(24, 5, width - 24, 4), run.unionAddress, TextStyle::Make(7));
        y = 9.5;
    }
    band.text(QRectF(24, y + 1, width - 24, 5), run.heading, TextStyle::Make(10, true));
    // The floor of 12 keeps the code row below the logo, which ends at 11; without the union lines
    // y + 7 would be only 7.
    y = std::max(y + 7, 12.0);
    band.text(QRectF(0, y, 22, 3.5), union_ ? QStringLiteral("Controle") : QStringLiteral("Código"), caption);
    band.text(QRectF(24, y, 80, 3.5), union_ ? QStringLiteral("Empresa") : layout.groupCaption, caption);
    // The company regional layout has ID_REG as its codeField, but its voting list prints the
    // company's code, so the group row must carry ID_EMP too.
    band.text(QRectF(0, y + 3.5, 22, 4), valueText(group.value(union_ ? QStringLiteral("ID_EMP") : layout.codeField)),
              value);
    band.text(QRectF(24, y + 3.5, width - 70, 4), valueText(group.value(QStringLiteral("NOM"))), value);
    band.text(QRectF(width - 44, y, 30, 3.5), QStringLiteral("Associados Listados"), caption);
    band.text(QRectF(width - 14, y, 14, 3.5),
              QString::number(run.votingCount ? run.votingCount(group) : 0),
              TextStyle::Make(8, true, Qt::AlignRight | Qt::AlignTop));
    y += 8;
    if (!layout.addressField.isEmpty()) {
        band.text(QRectF(0, y, 16, 4), QStringLiteral("Endereço:"), caption);
        band.text(QRectF(16, y, width - 16, 4), valueText(group.value(layout.addressField)), TextStyle::Make(7));
        y += 5;
    }
    band.frame(QRectF(0, y, width, 6), 0.3);
    band.text(QRectF(1, y + 1, 24, 4), QStringLiteral("Nº Matricula"), value);
    band.text(QRectF(27, y + 1, 100, 4), QStringLiteral("Associado"), value);
    band.text(QRectF(width - 60, y + 1, 58, 4), QStringLiteral("Assinatura"), value);
    // Replaces the height given at construction with the one used: the caption frame of 6 plus 1
    // of space.
    band.setHeight(y + 7);
    return band;
}

// The rules at 25 and width - 62 must match the caption positions in votingHeader. The name stops
// at width - 64, and the last cell stays blank for the signature.
Band votingLine(double width, const GroupMember &m)
{
    Band band(7);
    band.frame(QRectF(0, 0, width, 7), 0.2);
    band.line(QPointF(25, 0), QPointF(25, 7), 0.2);
    band.line(QPointF(width - 62, 0), QPointF(width - 62, 7), 0.2);
    band.text(QRectF(0, 1.5, 25, 5), valueText(m.value(QStringLiteral("MAT"))),
              TextStyle::Make(10, true, Qt::AlignHCenter | Qt::AlignTop));
    band.text(QRectF(27, 1.5, width - 91, 5), valueText(m.value(QStringLiteral("NOM"))), TextStyle::Make(10, true));
    return band;
}

// This loop alone advances the source; the header and the callbacks receive it as const and read
// the current group, so they must run before the next call to next().
template <typename Header, typename Line>
ReportDocument grouped(RowSource &groups, const GroupedMembersLayout &layout, const GroupedMembersRun &run,
                       bool wideLeft, Header header, Line line)
{
    const PageSetup page = groupPage(wideLeft);
    const double width = page.printableRect().width();
    BandReport report(page, QStringLiteral("Associados por Empresa"));
    report.setPageFooter(StampedPageFooter(width, run.rodape));
    while (groups.next()) {
        // One group per page; its header comes back on the pages it runs onto.
        report.groupHeader(header(width, layout, run, groups), GroupOptions{true, true});
        // Without a members callback, or with an empty list, the group still gets its header.
        if (run.members)
            for (const GroupMember &m : run.members(groups))
                report.detail(line(width, m));
        // Nothing prints under a group, but the zero-height footer closes it before the next
        // header.
        report.groupFooter(Band(0));
    }
    ReportDocument doc = report.finish();
    doc.setTitle(layout.caption);
    return doc;
}

} // namespace

ReportDocument GroupedMembersList(RowSource &groups, const GroupedMembersLayout &layout, const GroupedMembersRun &run)
{
    return grouped(groups, layout, run, false, groupHeader, memberLine);
}

// The wider left margin belongs to the company regional voting list only; the normal list of that
// layout keeps the narrow one.
ReportDocument GroupedMembersVotingList(RowSource &groups, const GroupedMembersLayout &layout,
                                        const GroupedMembersRun &run)
{
    return grouped(groups, layout, run, layout.companyRegionalVoting, votingHeader, votingLine);
}

// The values are positional, and the first four are all QString, so a swapped pair would compile
// unnoticed.
GroupedMembersLayout TFEMPASS_I::Layout()
{
    return {Caption, QStringLiteral("ID_EMP"), QStringLiteral("Empresa"), QStringLiteral("ENDERECO"), false};
}

GroupedMembersLayout TFASSREG_I::Layout()
{
    return {Caption, QStringLiteral("ID_REG"), QStringLiteral("Regional"), QString(), false};
}

// The flag acts on the voting list only; the normal list still prints ID_REG and, as the field is
// EMPE, no address.
GroupedMembersLayout TFASSREG_E_I::Layout()
{
    return {Caption, QStringLiteral("ID_REG"), QStringLiteral("Regional Empresa"), QStringLiteral("EMPE"), true};
}
