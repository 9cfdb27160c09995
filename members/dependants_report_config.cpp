/*
 * Configures the dependants report and produces it in two forms. StatementLines builds the member
 * query from the form's options, period and ranges. The preview hands those rows to the printed
 * report, while the spreadsheet pulls them one member at a time through memberBlock, which looks
 * up the dependants in QAUX1 as it goes.
 */
#include "members/dependants_report_config.h"

#include "app/data_module.h"
#include "common/report/report_preview.h"
#include "common/sql.h"
#include "members/dependants_report.h"
#include "members/member_report_pieces.h"
#include "common/report/page_frame.h"

#include <QDateEdit>
#include <QSqlQuery>


namespace {

// The values are the positions in d.orders, so the two have to keep the same sequence.
enum DependantsReportOrder { ByNumber, ByName };

// Fills consecutive columns from firstColumn: five texts from column 1 occupy columns 1 to 5.
SheetLine titles(int firstColumn, std::initializer_list<const char *> texts)
{
    SheetLine line;
    line.bold = true;
    int column = firstColumn;
    for (const char *t : texts)
        line.cells << SheetLineCell{column++, QString::fromUtf8(t)};
    return line;
}

// The data counterpart of titles: given the same first column and the fields in the same sequence,
// each value falls under its title.
SheetLine valueLine(int firstColumn, const RowSource &rows, std::initializer_list<const char *> fields)
{
    SheetLine line;
    int column = firstColumn;
    for (const char *f : fields) {
        const QString field = QString::fromLatin1(f);
        // The member's telephone as the printed list shows it; a date a date cell.
        if (field == QLatin1String("TEL"))
            line.cells << SheetLineCell{column++, FieldFormat::phone().apply(rows.value(field)), Qt::AlignLeft};
        else
            line.cells << SheetValueCell(column++, rows.value(field), Qt::AlignLeft);
    }
    return line;
}

// One member's rows: his titles and valueLine, then "Dependentes" with their
// titles and rows in name order, or one empty row.
bool memberBlock(RowSource *members, QList<SheetLine> &block)
{
    // False tells the caller that the members have run out; a null source ends the list at once.
    if (!members || !members->next())
        return false;
    const RowSource &m = *members;
    block << titles(0, {"Matricula", "Nome", "Identidade", "Telefone", "Sindicato", "Clube", "Autonomo"})
          << valueLine(0, m, {"MAT", "NOM", "IE", "TEL", "ASS_SIN", "ASS_CLU", "ASS_AUT"});
    // The member rows must not come from QAUX1, which is reused here for each member's dependants.
    DataQuery &q = FDados->QAUX1;
    q.Close();
    q.ClearSql();
    q.AddSql(QStringLiteral("Select * From ASS_DEP Where (ID_ASS = ")
             + SqlQuote(m.value(QStringLiteral("ID_ASS")).toString()) + QStringLiteral(") Order By NOM"));
    q.Open();
    QSqlQuery &query = q.Query();
    query.seek(QSql::BeforeFirstRow);
    QueryRowSource dependants(query);
    // Tells a member with dependants from one without. Two dependants give six rows: titles,
    // member, "Dependentes", titles and the two; none gives three, the last one empty.
    bool any = false;
    while (dependants.next()) {
        if (!any)
            block << SheetLine{{{1, QStringLiteral("Dependentes")}}, false}
                  << titles(1, {"Nome", "Identidade", "Data de Nascimento", "Grau de Parentesco", "Status"});
        any = true;
        block << valueLine(1, dependants, {"NOM", "CI", "DAT_N", "GPAR", "STATUS"});
    }
    q.Close();
    if (!any)
        block << SheetLine{};
    return true;
}

} // namespace

ReportConfigDescription TFASS_DEP_C::Describe()
{
    ReportConfigDescription d;
    d.formName = QStringLiteral("FASS_DEP_C");
    d.reportFormName = TFASS_DEP_I::Name;
    d.caption = QStringLiteral("Configuração de Relatórios de Dependentes de Associados");
    d.reportCaption = TFASS_DEP_I::Caption;
    d.logForm = QStringLiteral("FASS_P");
    d.logRecord = QStringLiteral("PRAVIA");
    d.logText = QStringLiteral("Imprimindo Relatorio de Associados-Dependentes");
    d.listTitle = QStringLiteral("Relatório de Dependente por Associado");
    d.printShortcut = false;
    d.cancelShortcut = true;
    d.copyStartShortcut = true;

    d.orders = {QStringLiteral("Matricula"), QStringLiteral("Nome")};
    d.orderColumns = 2;
    // Adds the member and company ranges whose conditions StatementLines asks for under "ASS" and
    // "EMP".
    SetMemberRanges(d);

    d.filters = MemberOptionFilters();
    d.period = true;
    d.periodTitle = QStringLiteral("Seleção por Data de Cadastro");
    return d;
}

TFASS_DEP_C::TFASS_DEP_C(QWidget *parent)
    : ReportConfigForm(Describe(), parent)
{
    // One report kind only.
    RG_TIP->hide();
}

// Under the name order, a value from the member picker is passed through MemberRangeValue for the
// NOM field. Under the number order, and for other pickers, the base form's value is returned
// unchanged.
QString TFASS_DEP_C::OpenRangePicker(const QString &formClass, int tag)
{
    const QString picked = ReportConfigForm::OpenRangePicker(formClass, tag);
    if (formClass == QLatin1String("TFASS_P") && RG_ORD->ItemIndex() == ByName)
        return MemberRangeValue(picked, QStringLiteral("NOM"));
    return picked;
}

// Returns the select, the conditions and the order as three pieces. The range conditions come
// without a leading "and", which is added only when they are not empty. ID_ASS has to stay among
// the columns, since both outputs find the dependants by it. A member whose ID_EMP matches no
// company is not listed.
QStringList TFASS_DEP_C::StatementLines() const
{
    const QString options = MemberOptionFilter(*this, false);
    const QString company = RangeCondition(QStringLiteral("EMP"));
    // Registration numbers sort, member codes bound the range.
    const QString member = RangeCondition(QStringLiteral("ASS"));
    return {QStringLiteral("Select ASS.ID_ASS, ASS.MAT, ASS.NOM, ASS.IE, ASS.DAT_F, ASS.TEL, EMP.NOM as EMPNOM, "
                           "ASS.ASS_SIN, ASS.ASS_CLU, ASS.ASS_AUT From ASS, EMP"),
            QStringLiteral("Where (ASS.ID_EMP = EMP.ID_EMP) ") + options
                + MemberAdmissionPeriod(EditDAT_I->date(), EditDAT_F->date())
                + (company.isEmpty() ? QString() : QStringLiteral(" and ") + company)
                + (member.isEmpty() ? QString() : QStringLiteral(" and ") + member),
            RG_ORD->ItemIndex() == ByName ? QStringLiteral("Order By ASS.NOM") : QStringLiteral("Order By ASS.MAT")};
}

// Seven widths for columns 0 to 6, which the member rows fill; the dependants share columns 1 to
// 5.
QList<SheetColumn> TFASS_DEP_C::SheetColumns() const
{
    return SheetWidths({12, 40, 16, 18, 18, 12, 12});
}

SheetShape TFASS_DEP_C::SpreadsheetShape(RowSource *rows) const
{
    SheetShape shape;
    shape.title = QStringLiteral("Relatório de Dependente por Associado");
    shape.titleSize = 18;
    shape.titleColumn = 1;
    SheetTable table;
    table.columns = SheetColumns();
    // Each member's block brings its own titles, so the table prints none.
    table.header = false;
    table.startRow = 5;
    // The callback keeps the bare `rows` pointer, so the source must live as long as lines are
    // still being pulled.
    table.lines = SheetLinesByBlock([rows](QList<SheetLine> &block) { return memberBlock(rows, block); });
    shape.tables = {table};
    return shape;
}

// The rows are taken from their start, because the report reads on from wherever its source
// stands.
void TFASS_DEP_C::PreviewReport()
{
    QueryRowSource rows = AuxRowsFromStart();
    ReportPreview::Exec(TFASS_DEP_I::MOD_01(rows, Subtitle(), Decoration(QString()).rodape), this);
}
