/*
 * Lays out the printed reports on members: lists in three column sets, detailed blocks with or
 * without dependants, and address labels. MOD_01, MOD_01A and MOD_01B only describe a list and
 * take no rows, while MOD_02, MOD_02A and MOD_03 take a RowSource and return the document. Lists
 * and blocks share ListPage and the phone format, so a change to either shows in all of them.
 * MOD_02A is the one that queries the database itself, through FDados, for the dependants of each
 * member it prints.
 */
#include "members/member_report.h"

#include "app/data_module.h"
#include "app/report_config_form.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/widgets/edit_mask.h"
#include "registers/register_report_layouts.h"

#include <QSqlQuery>

namespace {

// The text box in dependantLine starts at 0.3 and is 4 high, so it ends at 4.3, just inside this
// height. A larger font needs both changed together.
constexpr double kDependantLine = 4.5;

const FieldFormat &phone()
{
    // Built on the first call and then reused, so it does not depend on the order in which static
    // objects of different sources are set up.
    static const FieldFormat f = FieldFormat::phone();
    return f;
}

const FieldFormat &postalCode()
{
    static const FieldFormat f = FieldFormat::with(&TFASS_I::PostalCodeText);
    return f;
}

// Each item gives a caption, a field of the member row, a width and, where needed, a format. The
// query behind the rows has to supply the fields named here, among them EMPNOM, PROFNOM and
// NATNOM. In the first line the fixed widths add up to 130, and the name, with 0, has no width of
// its own.
QList<BlockLine> detailedBlock()
{
    QList<BlockLine> lines = {
        {true,
         {{QStringLiteral("Código"), QStringLiteral("ID_ASS"), 14},
          {QStringLiteral("Cadastro:"), QStringLiteral("DAT_C"), 20},
          {QStringLiteral("Matricula:"), QStringLiteral("MAT"), 16},
          {QStringLiteral("Nome"), QStringLiteral("NOM"), 0},
          {QStringLiteral("Contato"), QStringLiteral("CON"), 30},
          {QStringLiteral("Telefone"), QStringLiteral("TEL"), 25, phone()},
          {QStringLiteral("Celular"), QStringLiteral("CEL"), 25, phone()}}},
        {false,
         {{QStringLiteral("e-mail :"), QStringLiteral("E_MAIL"), 52},
          {QStringLiteral("Apelido:"), QStringLiteral("FAN"), 36},
          {QStringLiteral("C.I :"), QStringLiteral("IE"), 30},
          {QStringLiteral("CPF:"), QStringLiteral("CNPJ"), 30},
          {QStringLiteral("Outro Doc. :"), QStringLiteral("IM"), 0}}},
        {false,
         {{QStringLiteral("Ultima Filiação :"), QStringLiteral("DAT_F"), 46},
          {QStringLiteral("Estado Civil :"), QStringLiteral("ECI"), 50},
          {QStringLiteral("Aposentado:"), QStringLiteral("ASS_APO"), 0}}},
        {false,
         {{QStringLiteral("Empresa:"), QStringLiteral("EMPNOM"), 76},
          {QStringLiteral("Admissão:"), QStringLiteral("DAT_A"), 32},
          {QStringLiteral("Demissão:"), QStringLiteral("DAT_D"), 32},
          {QStringLiteral("Profissional Desde:"), QStringLiteral("DAT_PROF"), 0}}},
        {false,
         {{QStringLiteral("Cart. de Trab. :"), QStringLiteral("CT"), 38},
          {QStringLiteral("Profissão:"), QStringLiteral("PROFNOM"), 46},
          {QStringLiteral("Sindicato:"), QStringLiteral("ASS_SIN"), 20},
          {QString(), QStringLiteral("DAT_F"), 17},
          {QStringLiteral("Clube:"), QStringLiteral("ASS_CLU"), 15},
          {QString(), QStringLiteral("DAT_CLU"), 17},
          {QStringLiteral("Autônomo:"), QStringLiteral("ASS_AUT"), 0}}},
        {false,
         {{QStringLiteral("Nome do Pai:"), QStringLiteral("PAI"), 92},
          {QStringLiteral("Nome da Mãe:"), QStringLiteral("MAE"), 0}}},
        {false,
         {{QStringLiteral("Nascimento:"), QStringLiteral("DAT_N"), 40},
          {QStringLiteral("Naturalidade:"), QStringLiteral("NATNOM"), 0}}},
    };
    QList<BlockLine> address = AddressBlockLines(QStringLiteral("LOGR"), postalCode());
    // Reaches the item by position, third in the second address line, so a change in what
    // AddressBlockLines returns has to be followed here. Only this local copy gets the caption.
    address[1].items[2].caption = QStringLiteral("Estado");
    lines << address << NotesBlockLine();
    return lines;
}

struct DependantColumn {
    const char *caption;
    const char *field;
    double width; // mm; 0: what is left
};

// "Código" is the member's code, as the band of a member's dependants shows it.
const DependantColumn kMemberReportDependantColumns[] = {
    {"Código", "ID_ASS", 14},       {"Nome do Dependente", "NOM", 0}, {"CPF", "CPF", 26},
    {"Cart. Identidade", "CI", 26}, {"Nascimento", "DAT_N", 20},      {"Parentesco", "GPAR", 24},
    {"Status", "STATUS", 16},
};

// Header and lines both take their spans from here, which keeps them aligned. The fixed columns
// add up to 126, so on a width of 184 the name column gets 58.
QList<QPair<double, double>> dependantSpans(double width)
{
    QList<double> widths;
    for (const DependantColumn &c : kMemberReportDependantColumns)
        widths << c.width;
    return ColumnSpans(widths, width);
}

Band dependantsHeader(double width)
{
    const QList<QPair<double, double>> spans = dependantSpans(width);
    Band band(5);
    int i = 0;
    for (const DependantColumn &c : kMemberReportDependantColumns) {
        // Text is set in by 0.8 on both sides, hence 1.6 off the width: a column of 14 leaves
        // 12.4. Captions hold accented letters and are read as UTF-8, while the field names are
        // plain ASCII.
        band.text(QRectF(spans[i].first + 0.8, 0.5, spans[i].second - 1.6, 4), QString::fromUtf8(c.caption),
                  TextStyle::Make(7, true));
        ++i;
    }
    band.line(QPointF(0, 4.8), QPointF(width, 4.8), 0.1);
    return band;
}

// One dependant's line; null `rows`: the empty line of a member without dependants.
Band dependantLine(double width, const RowSource *rows)
{
    const QList<QPair<double, double>> spans = dependantSpans(width);
    Band band(kDependantLine);
    if (!rows)
        return band;
    int i = 0;
    for (const DependantColumn &c : kMemberReportDependantColumns) {
        // Reads the row that `rows` stands on, so the caller must have moved to it with next().
        band.text(QRectF(spans[i].first + 0.8, 0.3, spans[i].second - 1.6, 4),
                  FieldFormat::asStored().apply(rows->value(QString::fromLatin1(c.field))), TextStyle::Make(7));
        ++i;
    }
    return band;
}

} // namespace

QString TFASS_I::PostalCodeText(const QVariant &value)
{
    return ReportPostalCodeText(value);
}

QList<ListColumn> TFASS_I::SummaryColumns()
{
    return {
        {QStringLiteral("ID_ASS"), QStringLiteral("Código"), 14},
        {QStringLiteral("NOM"), QStringLiteral("Nome"), 0},
        {QStringLiteral("CON"), QStringLiteral("Contato"), 32},
        {QStringLiteral("TEL"), QStringLiteral("Telefone"), 25, phone()},
        {QStringLiteral("E_MAIL"), QStringLiteral("e-mail"), 40},
        {QStringLiteral("MAT"), QStringLiteral("Matric."), 13},
    };
}

// MOD_02A also takes the width of its dependant bands from this page, so new margins carry over to
// them.
PageSetup TFASS_I::ListPage()
{
    PageSetup page;
    page.margins.left = 13;
    page.margins.right = 13;
    return page;
}

// Uses the decoration as given, title included, unlike the two variants below, which set their
// own.
ListReport TFASS_I::MOD_01(const ReportDecoration &decoration)
{
    ListReport report = DecoratedList(decoration, Caption, SummaryColumns());
    report.Page = ListPage();
    return report;
}

namespace {

// The summary list with other columns under its own title and subtitle.
ListReport summaryVariant(const ReportDecoration &decoration, const QString &subtitle, const QList<ListColumn> &columns)
{
    // Works on a copy: title and subtitle are replaced, and the rest of the caller's decoration is
    // kept.
    ReportDecoration d = decoration;
    d.title = QStringLiteral("Listagem de Associados");
    d.subtitle = subtitle;
    ListReport report = DecoratedList(d, TFASS_I::Caption, columns);
    report.Page = TFASS_I::ListPage();
    return report;
}

} // namespace

ListReport TFASS_I::MOD_01A(const ReportDecoration &decoration)
{
    // Here the name has a fixed width and the address takes the rest: 14, 58 and 25 make 97, which
    // on a width of 184 leaves 87.
    return summaryVariant(decoration, QStringLiteral("Relátorio Sintético com Endereço"),
                          {
                              {QStringLiteral("ID_ASS"), QStringLiteral("Código"), 14},
                              {QStringLiteral("NOM"), QStringLiteral("Nome"), 58},
                              {QStringLiteral("TEL"), QStringLiteral("Telefone"), 25, phone()},
                              {QStringLiteral("ENDER"), QStringLiteral("Endereço"), 0},
                          });
}

ListReport TFASS_I::MOD_01B(const ReportDecoration &decoration)
{
    return summaryVariant(decoration, QStringLiteral("Relátorio Sintético com Nascimento"),
                          {
                              {QStringLiteral("ID_ASS"), QStringLiteral("Código"), 14},
                              {QStringLiteral("NOM"), QStringLiteral("Nome"), 0},
                              {QStringLiteral("DAT_N"), QStringLiteral("Nascimento"), 20},
                              {QStringLiteral("TEL"), QStringLiteral("Telefone"), 25, phone()},
                              {QStringLiteral("CEL"), QStringLiteral("Celular"), 25, phone()},
                              {QStringLiteral("MAT"), QStringLiteral("Matricula"), 16},
                          });
}

ReportDocument TFASS_I::MOD_02(RowSource &rows, const ReportDecoration &decoration)
{
    ReportDecoration d = decoration;
    // The standard caption only fills a gap; one set by the caller is kept.
    if (d.caption.isEmpty())
        d.caption = Caption;
    return RecordBlocks(ListPage(), d, detailedBlock(), rows);
}

ReportDocument TFASS_I::MOD_02A(RowSource &rows, const ReportDecoration &decoration)
{
    ReportDecoration d = decoration;
    if (d.caption.isEmpty())
        d.caption = Caption;
    const double width = ListPage().printableRect().width();
    // This function receives the report and the member's row and adds the dependant bands. The
    // width is captured by value, so it does not rely on the local variable.
    return RecordBlocks(ListPage(), d, detailedBlock(), rows, [width](BandReport &report, const RowSource &member) {
        // QAUX1 is reopened for each member, so `rows` must not be read from it: the member list
        // would be lost at the first block.
        DataQuery &q = FDados->QAUX1;
        q.Close();
        q.ClearSql();
        q.AddSql(QStringLiteral("Select * From ASS_DEP Where (ID_ASS = ")
                 + SqlQuote(member.value(QStringLiteral("ID_ASS")).toString()) + QStringLiteral(") Order By NOM"));
        q.Open();
        report.band(dependantsHeader(width));
        QSqlQuery &query = q.Query();
        // Puts the query before its first row, wherever Open left it, so that the first next()
        // lands on the first dependant instead of passing over it.
        query.seek(QSql::BeforeFirstRow);
        QueryRowSource dependants(query);
        bool any = false;
        while (dependants.next()) {
            report.band(dependantLine(width, &dependants));
            any = true;
        }
        // A member without dependants still gets the header and one empty line.
        if (!any)
            report.band(dependantLine(width, nullptr));
    });
}

PageSetup TFASS_I::LabelPage()
{
    PageSetup page;
    page.margins = PageMargins{4, 9, 4, 12.5};
    return page;
}

// The lines share the left offset 2. The name box runs from 1.5 to 8.5, and address, district and
// postal code follow at 9, 13.5 and 18, that is 4.5 apart. A taller name box would run into the
// address.
ReportDocument TFASS_I::MOD_03(RowSource &rows)
{
    AddressLabelPlaces places;
    places.name = QPointF(2, 1.5);
    places.nameHeight = 7;
    places.address = QPointF(2, 9);
    places.district = QPointF(2, 13.5);
    places.postalCaption = QPointF(2, 18);
    places.boldPostalCode = true;
    return AddressLabels(rows, Caption, places, LabelPage());
}
