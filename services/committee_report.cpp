/*
 * Builds the printed committee report and supplies the statement, list columns and logo that go
 * with it. RSIPA walks the rows of terms, opens a group for each with the band from termHeader,
 * adds one detail band per elected row and closes the group with a rule. The list from
 * electedColumns drives both the headings and the cells under them. The field names read here are
 * the aliases that the term statements produce, so a renamed alias must be changed on both sides.
 */
#include "services/committee_report.h"

#include "app/data_module.h"
#include "common/text_utils.h"
#include "common/app_state.h"
#include "common/report/band_report.h"
#include "common/report/field_format.h"
#include "common/sql.h"
#include "common/widgets/edit_mask.h"
#include "common/report/page_frame.h"
#include "services/committee_elected_editor.h"

#include <QFont>

namespace {

// Height of one text line. The captioned rows of the header start at 3, 8.5, 14 and 20.5, so a
// line of 4.5 leaves at least 1 free before the next.
constexpr double kCommitteeReportLine = 4.5;
const QString kCnpjMask = QStringLiteral("!99.999.999/9999-99;0");

// `field` is the column read from the elected query, and `width` is both the room of the cell and
// the step to the next one.
struct ElectedColumn {
    QString title;
    QString field;
    double width;
};

QList<ElectedColumn> electedColumns()
{
    // The widths add up to 14 + 32 + 4 × 36 = 190. Widening one column pushes the later ones to
    // the right, so the sum has to stay within the printable width.
    return {{QStringLiteral("Código"), QStringLiteral("ID_CIPA_ELEITOS"), 14},
            {QStringLiteral("Função"), QStringLiteral("FUNCAO"), 32},
            {QStringLiteral("Empresa Efetivo"), QStringLiteral("EMP_EFET"), 36},
            {QStringLiteral("Empresa Suplente"), QStringLiteral("EMP_SUPL"), 36},
            {QStringLiteral("Sidicato Efetivo"), QStringLiteral("SIN_EFET"), 36},
            {QStringLiteral("Sindicato Suplente"), QStringLiteral("SIN_SUPL"), 36}};
}

// Uses the same date format as Columns, so a term's dates read alike in the report and in the
// list.
QString dateText(const QVariant &value)
{
    return FieldFormat::date().apply(value);
}

// A bold caption and its value beside it; returns where the value ends.
double captioned(Band &band, double x, double y, const QString &caption, const QString &value, double valueWidth)
{
    const TextStyle label = TextStyle::Make(8, true);
    // The value starts after the measured caption plus a gap of 1.5. The caption must be measured
    // in the style it is drawn with, or the two would overlap or drift apart.
    const double w = Band::TextWidth(caption, label) + 1.5;
    band.text(QRectF(x, y, w, kCommitteeReportLine), caption, label);
    band.text(QRectF(x + w, y, valueWidth, kCommitteeReportLine), value, TextStyle::Make(8));
    return x + w + valueWidth;
}

// The term's company and dates in a frame, then the heading of its elected.
Band termHeader(double width, const RowSource &term, const QImage &logo, const QList<ElectedColumn> &columns)
{
    // The band holds the frame down to 30, the title at 33, the column headings at 40 and the line
    // at 45.5, which leaves 2.5 before the first elected row.
    Band head(48);
    head.frame(QRectF(0, 0, width, 30));
    head.image(QRectF(2, 2, 34, 26), logo, true);
    const double x = 40;
    // Room from the text's left edge to 2 short of the frame. The long values take 16 less, so
    // caption and value together stay inside as long as the caption with its gap needs no more
    // than 16.
    const double right = width - x - 2;
    captioned(head, x, 3, QStringLiteral("Empresa:"), term.value(QStringLiteral("EMPNOM")).toString(), right - 16);
    const double after = captioned(head, x, 8.5, QStringLiteral("CNPJ:"),
                                   FormatWithMask(kCnpjMask, term.value(QStringLiteral("EMPCNPJ")).toString()), 40);
    captioned(head, after + 4, 8.5, QStringLiteral("Telefone:"),
              FormatPhone(term.value(QStringLiteral("EMPTEL")).toString().trimmed()), 30);
    captioned(head, x, 14, QStringLiteral("Endereço:"), term.value(QStringLiteral("ENDERECO")).toString(), right - 16);
    // Each date starts 2 after the end of the one before it, so a longer caption moves the rest of
    // the row along.
    double at = x;
    at = captioned(head, at, 20.5, QStringLiteral("Incrição:"), dateText(term.value(QStringLiteral("DAT_I"))), 18);
    at = captioned(head, at + 2, 20.5, QStringLiteral("Pleito:"), dateText(term.value(QStringLiteral("DAT_P"))), 18);
    at = captioned(head, at + 2, 20.5, QStringLiteral("Inicio Mandato:"),
                   dateText(term.value(QStringLiteral("DAT_IM"))), 18);
    captioned(head, at + 2, 20.5, QStringLiteral("Fim Mandato:"), dateText(term.value(QStringLiteral("DAT_FM"))), 18);

    TextStyle title = TextStyle::Make(9, true);
    title.font.setUnderline(true);
    head.text(QRectF(0, 33, 80, 5), QStringLiteral(">> Relação de Eleitos"), title);
    const TextStyle heading = TextStyle::Make(8, true);
    double left = 0;
    for (const ElectedColumn &c : columns) {
        head.text(QRectF(left + 0.5, 40, c.width - 1, kCommitteeReportLine), c.title, heading);
        left += c.width;
    }
    head.line(QPointF(0, 45.5), QPointF(width, 45.5), 0.3);
    return head;
}

} // namespace

QList<ListColumn> TFCIPA_I::Columns()
{
    // The rows handed to this list must also carry DAT_IF and DAT_PF, which the statement of
    // TFCIPA_C does not select.
    const FieldFormat date = FieldFormat::date();
    return {
        {QStringLiteral("ID_CIPA"), QStringLiteral("Código"), 14},
        {QStringLiteral("EMPNOM"), QStringLiteral("Empresa"), 0},
        {QStringLiteral("DAT_I"), QStringLiteral("Inscrição"), 18, date},
        {QStringLiteral("DAT_IF"), QStringLiteral("F. Inscrição"), 18, date},
        {QStringLiteral("DAT_P"), QStringLiteral("Pleito"), 18, date},
        {QStringLiteral("DAT_PF"), QStringLiteral("Fim Pleito"), 18, date},
        {QStringLiteral("DAT_IM"), QStringLiteral("Inicio Mandato"), 21, date},
        {QStringLiteral("DAT_FM"), QStringLiteral("Fim Mandato"), 19, date},
    };
}

QString TFCIPA_I::TermStatement(const QString &term)
{
    // The left join keeps a term whose company has no city, while the condition on ID_EMP drops a
    // term without a company row.
    return QStringLiteral("Select CIPA.*, EMP.NOM as EMPNOM, EMP.CNPJ as EMPCNPJ, EMP.TEL as EMPTEL, ")
           + AddressLineSql(QStringLiteral("EMP"), QStringLiteral("-"))
           + QStringLiteral(" as ENDERECO "
                          "From CIPA, EMP Left Join CID on (EMP.ID_CID = CID.ID_CID) Where (CIPA.ID_EMP = "
                          "EMP.ID_EMP) and (ID_CIPA = ")
           + SqlQuote(term) + QStringLiteral(")\nOrder By ID_CIPA");
}

ReportDocument TFCIPA_I::RSIPA(RowSource &terms, const QImage &logo)
{
    const PageSetup page; // A4 portrait
    const double width = page.printableRect().width();
    BandReport report(page, Caption());
    report.setPageFooter(StampedPageFooter(width, QString()));
    const QList<ElectedColumn> columns = electedColumns();
    const TextStyle cell = TextStyle::Make(8);
    // A shared query that is reopened for each term: `terms` must not be reading from it, or its
    // own rows would be replaced in the middle of the walk.
    DataQuery &elected = FDados->QAUX1;
    while (terms.next()) {
        // Each term starts a page; its heading comes back on the pages its elected run onto.
        report.groupHeader(termHeader(width, terms, logo, columns), GroupOptions{true, true});
        elected.Open(CommitteeElectedEditor::ElectedStatement(terms.value(QStringLiteral("ID_CIPA")).toString()));
        for (; !elected.Eof(); elected.Next()) {
            Band line(kCommitteeReportLine);
            double left = 0;
            for (const ElectedColumn &c : columns) {
                // The same inset of 0.5 and width less 1 as the headings in termHeader, so cells
                // and titles line up.
                line.text(QRectF(left + 0.5, 0.3, c.width - 1, kCommitteeReportLine - 0.3), elected.Text(c.field),
                          cell);
                left += c.width;
            }
            report.detail(line);
        }
        elected.Close();
        // A term without elected still gets its heading and this closing rule, with no detail
        // between them.
        Band rule(2);
        rule.line(QPointF(0, 1), QPointF(width, 1), 0.3);
        report.groupFooter(rule);
    }
    return report.finish();
}

QImage TFCIPA_I::LogoFile()
{
    return ReportImageFromFile(AppState().ReportLogoPath);
}
