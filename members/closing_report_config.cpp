/*
 * Produces the closing lists and summaries of members, each as a preview or a spreadsheet. The
 * index of RG_TIP drives everything: it selects the statement, the columns, the titles, the
 * filters that stay open and the report printed. Three kinds are plain lists whose rows come
 * straight from StatementLines(). For the two summaries the statement yields only companies, and
 * the figures come from ClosingSummary(), called by summaryBlock() for the sheet and through a
 * callback for the preview. The first list also prints totals, which Totals() counts with a second
 * statement under the same conditions.
 */
#include "members/closing_report_config.h"

#include "app/data_module.h"
#include "common/app_state.h"
#include "common/report/report_preview.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "members/closing_summary.h"
#include "members/member_report_pieces.h"
#include "common/report/page_frame.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QSqlQuery>

#include <memory>

namespace {

// Positions in RG_TIP: the order must match `kinds` in Describe() and the entries of
// kPeriodTitles.
enum Kind { UnionClubSelf, Withdrawals, Joined, Summary, GeneralSummary };

// One title for each Kind, read with fromLatin1, so the texts here have to stay free of UTF-8
// accents.
const char *const kPeriodTitles[] = {"Selecione o Periodo", "Baixas por Periodo", "Associados por Periodo",
                                     "Selecione Periodo", "Selecione Periodo"};

// Opens with " and ", so it can only follow an existing condition. Both days are included, and
// `column` goes into the statement unquoted, which is why callers pass literals.
QString dates(const QDate &start, const QDate &end, const char *column)
{
    const QString c = QString::fromLatin1(column);
    return QStringLiteral(" and (") + c + QStringLiteral(" >= ") + SqlDate(start) + QStringLiteral(") and (") + c
           + QStringLiteral(" <= ") + SqlDate(end) + QStringLiteral(")");
}

// The company line and the 33 counts of a company, or the counts of the
// whole union once.
bool summaryBlock(RowSource *companies, const QDate &start, const QDate &end, bool perCompany, bool first,
                  QList<SheetLine> &block)
{
    // Each call uses up one company row and adds one block; false, with nothing added, ends the
    // sheet when the rows run out.
    if (!companies || !companies->next())
        return false;
    const QString code = companies->value(QStringLiteral("CODEMP")).toString();
    if (perCompany) {
        // The empty line separates companies, so the first block goes without it.
        if (!first)
            block << SheetLine{};
        block << SheetLine{{{0, QStringLiteral("Código:")},
                            {1, code},
                            {2, QStringLiteral("Empresa:")},
                            {3, companies->value(QStringLiteral("EMPNOM")).toString()}},
                           true};
    }
    // The empty company code is what asks for the counts of the whole union; the code read from
    // the row is then ignored.
    for (const ClosingCount &c : ClosingSummary(start, end, perCompany ? code : QString()))
        block << SheetLine{{{0, c.label}, {1, QString::number(c.count), Qt::AlignRight}}, false};
    return true;
}

} // namespace

ReportConfigDescription TFASS_C2::Describe()
{
    ReportConfigDescription d;
    d.formName = QStringLiteral("FASS_C2");
    d.reportFormName = TFASS_I::Name;
    d.caption = QStringLiteral("Configuração de Relatórios de Associados - Fechamento");
    d.reportCaption = TFASS_I::Caption;
    d.logForm = QStringLiteral("FASS_P");
    d.logRecord = QStringLiteral("PRAVIA");
    d.logText = QStringLiteral("Imprimindo Relatorio de Associados-Fechamento");
    d.listTitle = QStringLiteral("Associados - Fechamento");
    d.copyStartShortcut = true;

    d.kinds = {QStringLiteral("Clube / Sind. / Auto."), QStringLiteral("Baixas (Periodo)"),
               QStringLiteral("Associados (Periodo)"), QStringLiteral("Resumo"), QStringLiteral("Resumo Geral")};
    d.kindColumns = 2;
    d.orders = {QStringLiteral("Código"), QStringLiteral("Nome")};
    SetMemberRanges(d);
    d.filters = MemberOptionFilters();
    d.period = true;
    // Only a starting title: RG_TIPClick() replaces it with the one of the selected kind.
    d.periodTitle = QString::fromLatin1(kPeriodTitles[0]);
    return d;
}

TFASS_C2::TFASS_C2(QWidget *parent)
    : ReportConfigForm(Describe(), parent)
{
    connect(RG_TIP, &TRadioGroup::Click, this, [this] { RG_TIPClick(); });
}

void TFASS_C2::FormShow()
{
    ReportConfigForm::FormShow();
    // No click has happened when the form appears, so title and filters are matched to the
    // selected kind here, after the base has done its own showing.
    RG_TIPClick();
}

void TFASS_C2::RG_TIPClick()
{
    // With nothing selected the index is -1, which would read before the start of kPeriodTitles;
    // it is treated as the first kind, as the default branches of the other methods do.
    const int kind = qMax(0, RG_TIP->ItemIndex());
    if (auto *box = findChild<QGroupBox *>(QStringLiteral("GB_DAT")))
        box->setTitle(QString::fromLatin1(kPeriodTitles[kind]));
    // The closing lists but the first count every membership: only the
    // retired option filters them.
    for (const char *name : {"EditCLU", "EditSIN", "EditAUT"}) {
        QComboBox *combo = Filter(QString::fromLatin1(name));
        combo->setEnabled(kind == UnionClubSelf);
        // A disabled combo keeps its value and would go on filtering, so it is also put back on
        // its first entry. On the first kind only EditCLU keeps its choice; the other two restart
        // there as well.
        if (kind != UnionClubSelf || qstrcmp(name, "EditCLU") != 0)
            combo->setCurrentIndex(0);
    }
}

// Under the name order (index 1, "Nome") the member bounds are names, so a member picked by key is
// turned into its name; other pickers' results pass unchanged.
QString TFASS_C2::OpenRangePicker(const QString &formClass, int tag)
{
    const QString picked = ReportConfigForm::OpenRangePicker(formClass, tag);
    if (formClass == QLatin1String("TFASS_P") && RG_ORD->ItemIndex() == 1)
        return MemberRangeValue(picked, QStringLiteral("NOM"));
    return picked;
}

QString TFASS_C2::OrderColumn() const
{
    return RG_ORD->ItemIndex() == 1 ? QStringLiteral("ASS.NOM") : QStringLiteral("ASS.ID_ASS");
}

QString TFASS_C2::optionPiece() const
{
    return MemberOptionFilter(*this, false);
}

// Brings its own " and " and is empty without a range, so the pieces can be joined in a row
// without checks; memberPiece() works the same way.
QString TFASS_C2::companyPiece() const
{
    const QString range = RangeCondition(QStringLiteral("EMP"));
    return range.isEmpty() ? QString() : QStringLiteral(" and ") + range;
}

QString TFASS_C2::memberPiece() const
{
    const QString range = RangeCondition(QStringLiteral("ASS"));
    return range.isEmpty() ? QString() : QStringLiteral(" and ") + range;
}

QStringList TFASS_C2::StatementLines() const
{
    const QDate s = EditDAT_I->date();
    const QDate t = EditDAT_F->date();
    const QString fea = optionPiece() + companyPiece() + memberPiece();
    const QString orderBy = QStringLiteral("Order By ") + OrderColumn();
    switch (RG_TIP->ItemIndex()) {
    case Withdrawals: {
        const QString joins = QStringLiteral(
            "From ABX, ASS, EMP, MTB Where (ABX.ID_EMP = EMP.ID_EMP) and (ABX.ID_MTB = MTB.ID_MTB) and (ABX.ID_ASS = "
            "ASS.ID_ASS) ");
        // Starts with "and" because `joins` already holds the Where. The same joins and conditions
        // serve the inner count and the outer list, so TOTAL, repeated on each row, equals the
        // number of rows listed; a condition added to one alone would break that.
        const QString where = optionPiece() + companyPiece() + dates(s, t, "ABX.DAT_B") + memberPiece();
        return {QStringLiteral("Select ID_ABX, EMP.NOM as NOMEMP, MTB.NOM as NOMMTB, ASS.NOM as NOMASS, ABX.DAT_B as "
                               "ABXDAT, ABX.OBS as OBSABX, ABX.TIP ABXTIP,(Select Count(*) ")
                    + joins + where + QStringLiteral(") as TOTAL ") + joins + where,
                orderBy};
    }
    case Joined: {
        // Written without a leading "and", unlike dates(), because the join condition in front of
        // it already ends with one. Here too one `where` feeds both the count and the list.
        const QString period = QStringLiteral(" (ASS.DAT_F >= ") + SqlDate(s) + QStringLiteral(") and (ASS.DAT_F <= ")
                               + SqlDate(t) + QStringLiteral(")");
        const QString where = QStringLiteral("Where (ASS.ID_CADGER = CADGER.ID_CADGER) and ") + period + fea;
        return {QStringLiteral("Select ID_ASS, ASS.NOM, CEL, TEL, CON, DAT_F, CADGER.NOM as CADGERNOM, (Select Count(*) "
                               "From ASS, CADGER ")
                    + where + QStringLiteral(") as TOTAL From ASS, CADGER ") + where,
                orderBy};
    }
    // Gives one row for each company with a member registered in the period, and no figures. The
    // member range and the option filters are not applied.
    case Summary:
        return {QStringLiteral("Select ASS.ID_EMP as CODEMP, EMP.NOM as EMPNOM From ASS, EMP Where (ASS.ID_EMP = "
                               "EMP.ID_EMP) ")
                + companyPiece() + dates(s, t, "ASS.DAT_C") + QStringLiteral(" Group By ASS.ID_EMP Order By ASS.ID_EMP")};
    // Not even the company range applies. The sheet uses these rows only to learn whether there is
    // anything to count: no row means no block, and one or more give a single block.
    case GeneralSummary:
        return {QStringLiteral("Select ASS.ID_EMP as CODEMP, EMP.NOM as EMPNOM From ASS, EMP Where (ASS.ID_EMP = "
                               "EMP.ID_EMP) ")
                + dates(s, t, "ASS.DAT_C") + QStringLiteral(" Group By ASS.ID_EMP Order By ASS.ID_EMP")};
    // The first kind, and also the case of no selection. TotalsStatement() repeats these
    // conditions, so a change here has to be made there too for the totals to match the list.
    default:
        return {QStringLiteral("Select ASS.MAT, ASS.NOM, ASS.DAT_F, ASS.ASS_SIN, ASS.ASS_CLU, ASS.ASS_AUT, EMP.NOM as "
                               "EMPNOM From ASS, EMP Where (ASS.ID_EMP = EMP.ID_EMP) and (DAT_F >= ")
                    + SqlDate(s) + QStringLiteral(") and (DAT_F <= ") + SqlDate(t) + QStringLiteral(") ") + fea,
                orderBy};
    }
}

QString TFASS_C2::TotalsStatement() const
{
    // Leaves the bracket of its subselect open for each part to close. A flag part ends in two
    // brackets, one for its own condition and one for the subselect; the overall total needs just
    // one.
    const QString head = QStringLiteral("(Select count(*) From ASS, EMP Where (ASS.ID_EMP = EMP.ID_EMP) and (DAT_F >= ")
                         + SqlDate(EditDAT_I->date()) + QStringLiteral(") and (DAT_F <= ")
                         + SqlDate(EditDAT_F->date()) + QStringLiteral(")") + optionPiece() + companyPiece()
                         + memberPiece();
    QStringList parts;
    // The aliases are the names Totals() reads back. The values go through fromUtf8 because "Não"
    // has an accent, while columns and aliases are plain ASCII.
    const struct {
        const char *column;
        const char *value;
        const char *alias;
    } flags[] = {{"ASS_SIN", "Sim", "SIN_S"}, {"ASS_SIN", "Não", "SIN_N"}, {"ASS_CLU", "Sim", "CLU_S"},
                 {"ASS_CLU", "Não", "CLU_N"}, {"ASS_AUT", "Sim", "AUT_S"}, {"ASS_AUT", "Não", "AUT_N"}};
    for (const auto &f : flags)
        parts << head + QStringLiteral(" and (ASS.") + QString::fromLatin1(f.column) + QStringLiteral(" = ")
                     + SqlQuote(QString::fromUtf8(f.value)) + QStringLiteral(")) as ") + QString::fromLatin1(f.alias);
    parts << head + QStringLiteral(") as TOT");
    // Seven subselects side by side without an outer From, so the answer is a single row holding
    // all the totals.
    return QStringLiteral("Select ") + parts.join(QStringLiteral(", "));
}

ClosingTotals TFASS_C2::Totals() const
{
    DataQuery &q = FDados->QAUX2;
    q.Close();
    q.ClearSql();
    q.AddSql(TotalsStatement());
    q.Open();
    // Whole numbers as the server counted them.
    const auto n = [&q](const char *alias) { return q.Query().value(QString::fromLatin1(alias)).toLongLong(); };
    // The values are placed by position, so their order must follow the fields of ClosingTotals.
    // They are read before Close(), while the query still stands on its row.
    ClosingTotals t{n("SIN_S"), n("SIN_N"), n("CLU_S"), n("CLU_N"), n("AUT_S"), n("AUT_N"), n("TOT")};
    q.Close();
    q.ClearSql();
    return t;
}

ClosingHeader TFASS_C2::HeaderTexts() const
{
    ClosingHeader h;
    h.period = QStringLiteral("De ") + DateToText(EditDAT_I->date()) + QStringLiteral(" Até ")
               + DateToText(EditDAT_F->date());
    // The bounds appear as they stand on the form, so under the name order the heading shows names
    // instead of codes. The logo is not set here; PreviewReport() adds it.
    h.members = QStringLiteral("De ") + StartBound(QStringLiteral("ASS")) + QStringLiteral(" Até ")
                + EndBound(QStringLiteral("ASS"));
    h.companies = QStringLiteral("De ") + StartBound(QStringLiteral("EMP")) + QStringLiteral(" Até ")
                  + EndBound(QStringLiteral("EMP"));
    return h;
}

QString TFASS_C2::kindTitle() const
{
    switch (RG_TIP->ItemIndex()) {
    case Withdrawals:
        return QStringLiteral("Baixas por Período");
    case Joined:
        return QStringLiteral("Associados por Período");
    case Summary:
        return QStringLiteral("Associados por Empresa");
    case GeneralSummary:
        return QStringLiteral("Resumo Geral");
    default:
        return QStringLiteral("Associados - Sindicato / Clube / Autonomo");
    }
}

QString TFASS_C2::SheetTitle() const
{
    return kindTitle() + QStringLiteral("  -  De ") + DateToText(EditDAT_I->date()) + QStringLiteral(" até ")
           + DateToText(EditDAT_F->date());
}

// The second argument of each column is a name or alias selected by StatementLines() for the same
// kind; renaming one there means renaming it here.
QList<SheetColumn> TFASS_C2::SheetColumns() const
{
    switch (RG_TIP->ItemIndex()) {
    case Withdrawals:
        return {SheetText("Código", "ID_ABX"),          SheetText("Empresa", "NOMEMP"),
                SheetText("Associado", "NOMASS"),       SheetText("Motivo de Baixa", "NOMMTB"),
                SheetText("Tipo", "ABXTIP"),            SheetDate("Data da Baixa", "ABXDAT"),
                SheetText("Obs.", "OBSABX")};
    case Joined:
        return {SheetText("Código", "ID_ASS"),  SheetText("Nome", "NOM"),
                SheetPhone("Celular", "CEL"),    SheetPhone("Telefone", "TEL"),
                SheetText("Contato", "CON"),    SheetDate("Data de Filiação", "DAT_F"),
                SheetText("Filiação", "CADGERNOM")};
    case Summary:
    case GeneralSummary: {
        // DES and TOT are not columns of the summary statement: summaryBlock() places its cells by
        // index, the label in 0 and the count in 1.
        SheetColumn label = SheetText("Descrição", "DES");
        label.width = 45;
        return {label, SheetText("Quantidade", "TOT")};
    }
    default:
        return {SheetText("Matrícula", "MAT"),           SheetText("Nome", "NOM"),
                SheetDate("Filiação", "DAT_F"),          SheetText("Ass. Sindicato", "ASS_SIN"),
                SheetText("Ass.Clube", "ASS_CLU"),       SheetText("Ass. Autonomo", "ASS_AUT"),
                SheetText("Empresa", "EMPNOM")};
    }
}

SheetShape TFASS_C2::SpreadsheetShape(RowSource *rows) const
{
    SheetShape shape = ReportConfigForm::SpreadsheetShape(rows);
    const int kind = RG_TIP->ItemIndex();
    if (kind == Summary || kind == GeneralSummary) {
        // Only the table's content is replaced; everything else stays as the base shaped it. The
        // header row goes because each company's block opens with its own heading line.
        SheetTable &table = shape.tables[0];
        table.header = false;
        const bool perCompany = kind == Summary;
        // Held by shared pointer so that copies of the callback go on with one count, and because
        // a lambda that is not mutable could not change an int it captured by value.
        auto blocks = std::make_shared<int>(0);
        // For three companies the counter passes 0, 1 and 2, so the second and third blocks start
        // with an empty line; the general summary stops at its second call. The dates are copied,
        // but `rows` is only a pointer and must live until the lines have been read.
        table.lines = SheetLinesByBlock(
            [rows, start = EditDAT_I->date(), end = EditDAT_F->date(), perCompany, blocks](QList<SheetLine> &block) {
                // The whole union's counts once, however many companies registered.
                if (!perCompany && *blocks > 0)
                    return false;
                return summaryBlock(rows, start, end, perCompany, (*blocks)++ == 0, block);
            });
    }
    return shape;
}

void TFASS_C2::PreviewReport()
{
    QueryRowSource rows = AuxRowsFromStart();
    const ReportDecoration d = Decoration(QString());
    const QDate s = EditDAT_I->date();
    const QDate t = EditDAT_F->date();
    // Captures the dates by value, so the figures belong to the same period as the rows, and lets
    // the report ask for one company at a time.
    const ClosingCounts counts = [s, t](const QString &company) { return ClosingSummary(s, t, company); };
    ClosingHeader header = HeaderTexts();
    header.logo = d.logo;
    switch (RG_TIP->ItemIndex()) {
    case Withdrawals:
        ReportPreview::Exec(TFASS_I::RABX(rows, header), this);
        break;
    case Joined:
        ReportPreview::Exec(TFASS_I::RASSP(rows, header), this);
        break;
    case Summary:
        ReportPreview::Exec(TFASS_I::R_RES(rows, s, t, d.logo, counts), this);
        break;
    case GeneralSummary:
        ReportPreview::Exec(TFASS_I::R_RES_G(rows, s, t, d.logo, counts), this);
        break;
    default: {
        // Counted for this kind only, as the other reports take no ClosingTotals.
        const ClosingTotals totals = Totals();
        // The logo file beside the program stands before the stored one on this list only.
        const QImage file = ReportImageFromFile(AppState().ReportLogoPath);
        // An image that could not be loaded is null, and the logo from the decoration then stays
        // in the header.
        if (!file.isNull())
            header.logo = file;
        ReportPreview::Exec(TFASS_I::RCLU_ASS_AUT(rows, header, totals), this);
        break;
    }
    }
}
