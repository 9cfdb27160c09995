/*
 * Prints members with their dependants as one banded document. MOD_01 walks the member rows,
 * prints a line for each, and queries ASS_DEP by the member's ID_ASS for the lines beneath it.
 * Both kinds of line, and their captions, come from the same helper, driven by two column tables.
 */
#include "members/dependants_report.h"

#include "app/data_module.h"
#include "common/report/band_report.h"
#include "common/report/list_report.h"
#include "common/sql.h"
#include "registers/register_report_layouts.h"

#include <QSqlQuery>

namespace {

// One printed column: its caption, the query field behind it and its width. The phone flag selects
// the telephone format instead of the stored text.
struct DependantsColumn {
    const char *caption;
    const char *field;
    double width; // mm
    bool phone = false;
};

// A4 with 10 mm margins: 190 mm. The dependants stand under the member's name.
const DependantsColumn kMemberColumns[] = {
    {"Matrícula", "MAT", 18},     {"Nome", "NOM", 70},      {"Identidade", "IE", 28},    {"Telefone", "TEL", 26, true},
    {"Sindicato", "ASS_SIN", 16}, {"Clube", "ASS_CLU", 16}, {"Autônomo", "ASS_AUT", 16},
};
const DependantsColumn kDependantColumns[] = {
    {"Nome", "NOM", 66},
    {"Identidade", "CI", 28},
    {"Dt. Nascimento", "DAT_N", 24},
    {"Grau de Parentesco", "GPAR", 30},
    {"Status", "STATUS", 24},
};
// The dependant columns add up to 172 mm, so with this indent they end at 190 mm, level with the
// member columns. Widening a column means taking the space from another.
constexpr double kIndent = 18;

// Lays the columns side by side from `left`. With null `rows` it prints the captions, otherwise
// the current row's values, so captions and values cannot drift apart.
template <size_t N>
Band line(const DependantsColumn (&columns)[N], double left, const RowSource *rows, bool bold, double height = 4.5)
{
    Band band(height);
    double x = left;
    for (const DependantsColumn &c : columns) {
        QString text = QString::fromUtf8(c.caption);
        if (rows) {
            const QVariant value = rows->value(QString::fromLatin1(c.field));
            text = c.phone ? FieldFormat::phone().apply(value) : FieldFormat::asStored().apply(value);
        }
        // Half a millimetre is kept free on each side: "Nome" starts at 18 mm and is 70 wide, so
        // its text runs from 18.5 to 87.5.
        band.text(QRectF(x + 0.5, 0.3, c.width - 1, 4), text, TextStyle::Make(8, bold));
        x += c.width;
    }
    return band;
}

} // namespace

ReportDocument TFASS_DEP_I::MOD_01(RowSource &members, const QString &subtitle, const QString &rodape)
{
    PageSetup page;
    const double width = page.printableRect().width();
    BandReport report(page, Caption);

    Band header(18);
    header.text(QRectF(0, 1, width - 30, 8), QStringLiteral("Listagem de Associados e Dependentes"),
                TextStyle::Make(16, true));
    header.text(QRectF(0, 10, width - 30, 5), subtitle, TextStyle::Make(10, true));
    const TextStyle small = TextStyle::Make(8, true, Qt::AlignRight | Qt::AlignTop);
    header.text(QRectF(width - 30, 1, 18, 4), QStringLiteral("Página"), small);
    header.pageNumber(QRectF(width - 12, 1, 12, 4), QStringLiteral("%1"), small);
    header.line(QPointF(0, 17), QPointF(width, 17), 0.3);
    report.setPageHeader(header);

    Band columns = line(kMemberColumns, 0, nullptr, true, 6);
    columns.line(QPointF(0, 5.5), QPointF(width, 5.5), 0.2);
    report.setColumnHeader(columns);
    report.setPageFooter(StampedPageFooter(width, rodape));

    int dependants = 0;
    while (members.next()) {
        report.detail(line(kMemberColumns, 0, &members, false));
        // QAUX1 is closed and reopened for each member, so `members` has to read from another
        // query.
        DataQuery &q = FDados->QAUX1;
        q.Close();
        q.ClearSql();
        q.AddSql(QStringLiteral("Select * From ASS_DEP Where (ID_ASS = ")
                 + SqlQuote(members.value(QStringLiteral("ID_ASS")).toString()) + QStringLiteral(")"));
        q.Open();
        QSqlQuery &query = q.Query();
        // Steps back before the first row so that the first next() lands on it; from a query
        // already standing on that row, the first dependant would be skipped.
        query.seek(QSql::BeforeFirstRow);
        QueryRowSource rows(query);
        bool first = true;
        while (rows.next()) {
            // The captions wait for the first dependant, so a member without any prints his own
            // line alone.
            if (first)
                report.band(line(kDependantColumns, kIndent, nullptr, true));
            first = false;
            report.band(line(kDependantColumns, kIndent, &rows, false));
            ++dependants;
        }
        q.Close();
    }
    report.summary(CountSummary(width, dependants, QString::fromUtf8(ListReport::CountCaption)));
    return report.finish();
}
