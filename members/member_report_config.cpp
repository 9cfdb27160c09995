/*
 * Turns the choices on the member report form into SQL and sends the rows to a printed preview, a
 * spreadsheet or a membership-card sheet. Describe gives the base form its kinds, orders, ranges
 * and filters, and the constructor adds the check boxes special to members. StatementLines joins
 * one of the selects to condition pieces read from the widgets; PreviewReport and SheetColumns
 * then expect the fields of that select. These three branch on RG_TIP and have to agree on each
 * kind. The card sheet goes its own way: OwnOutput calls exportCards, which runs CardStatement on
 * QAUX4.
 */
#include "members/member_report_config.h"

#include "app/data_module.h"
#include "common/report/report_preview.h"
#include "common/placeholder_rows.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/widgets/named_widgets.h"
#include "members/member_card_sheet.h"
#include "members/member_report_pieces.h"
#include "members/member_report.h"
#include "registers/register_report_layouts.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QSqlQuery>
#include <QVBoxLayout>


namespace {

// The values are the positions of the texts in Describe's kinds list, because RG_TIP's item index
// is compared with them. Reordering one without the other would run the wrong list. Sintetico, 0,
// is served by the default branches.
enum MemberReportKind { Sintetico, Analitico, Etiquetas };
// Paired in the same way with Describe's orders: 0 Código, 1 Nome, 2 Matricula. ByCode is covered
// by the default branches.
enum MemberReportOrder { ByCode, ByName, ByNumber };

// The inner join on EMP drops members whose company row is missing. It is needed even though no
// EMP column is selected, because the activity range tests EMP.ID_ATI. The left join keeps members
// without a city.
const QString kAddressSelect =
    QStringLiteral("Select ASS.*, ")
    + JoinedPartsSql({{{}, QStringLiteral("ASS.LOGR")},
                      {QStringLiteral(", "), QStringLiteral("ASS.NUM")},
                      {QStringLiteral(" - "), QStringLiteral("ASS.CMP")},
                      {QStringLiteral(" - "), QStringLiteral("ASS.BAI")},
                      {QStringLiteral(" - "), QStringLiteral("CID.NOM")},
                      {QStringLiteral("/"), QStringLiteral("CID.EST")}})
    + QStringLiteral(" as ENDER, CID.NOM as CIDNOM, CID.EST as CIDEST From ASS inner join EMP on (ASS.ID_EMP = "
                     "EMP.ID_EMP) left join cid on (ASS.ID_cid = cid.ID_cid)");
const QString kSimpleSelect = QStringLiteral(
    "Select ASS.*, CID.NOM as CIDNOM From ASS inner join EMP on (ASS.ID_EMP = EMP.ID_EMP) left join cid on "
    "(ASS.ID_cid = cid.ID_cid)");
const QString kDetailedSelect = QStringLiteral(
    "Select ASS.*, CID.NOM as CIDNOM, CID.EST as CIDEST, EMP.NOM as EMPNOM, PROF.NOM as PROFNOM From ASS inner join "
    "EMP on (ASS.ID_EMP = EMP.ID_EMP) left join cid on (ASS.ID_cid = cid.ID_cid) left join prof on (ASS.ID_PROF = "
    "PROF.ID_PROF)");
// CIDEST holds city and state together here, such as "Santos / SP", whereas in kAddressSelect and
// kDetailedSelect the same alias is the state alone.
const QString kLabelSelect = QStringLiteral("Select ASS.ID_ASS, ASS.NOM, ") + StreetLineSql(QStringLiteral("ASS"))
                             + QStringLiteral(" as ENDER, ASS.BAI, ASS.CEP, Concat(CID.NOM, ' / ', CID.EST) as CIDEST "
                                              "From ASS inner join EMP on (ASS.ID_EMP = EMP.ID_EMP) left join cid on "
                                              "(ASS.ID_cid = cid.ID_cid)");
// Gives one row per dependant; a member without dependants still gives one row, with the ASS_DEP
// columns NULL. The text ends in a blank because CardStatement appends its WHERE directly.
const QString kCardSelect = QStringLiteral(
    "SELECT ASS.ID_ASS, ASS.NOM, ASS.IM, EMP.NOM as EMPNOM, ASS_DEP.ID_DEP, ASS_DEP.NOM as DEPNOM, ASS_DEP.DAT_N, "
    "ASS_DEP.GPAR, ASS_DEP.ODOC FROM ASS LEFT JOIN ASS_DEP ON ASS.ID_ASS = ASS_DEP.ID_ASS LEFT JOIN EMP ON "
    "ASS.ID_EMP = EMP.ID_EMP ");

SheetColumn sized(SheetColumn c, double width, Qt::Alignment alignment)
{
    c.width = width;
    c.alignment = alignment;
    return c;
}

// The summary and label sheets leave width and alignment at these defaults; the detailed sheet
// sets both for each column.
SheetColumn configColumn(const char *title, const char *field, double width = 0, Qt::Alignment alignment = {})
{
    return sized(SheetText(title, field), width, alignment);
}

SheetColumn configPhone(const char *title, const char *field, double width = 0, Qt::Alignment alignment = {})
{
    return sized(SheetPhone(title, field), width, alignment);
}

constexpr Qt::Alignment kConfigLeft = Qt::AlignLeft;
constexpr Qt::Alignment kConfigCentre = Qt::AlignHCenter;

} // namespace

// Static, because the constructor passes the result to the base class before this object is built.
// The range keys ASS, ATI and EMP are the ones the piece methods below ask for, so a renamed key
// must change there too.
ReportConfigDescription TFASS_C::Describe()
{
    ReportConfigDescription d;
    d.formName = QStringLiteral("FASS_C");
    d.reportFormName = TFASS_I::Name;
    d.caption = QStringLiteral("Configuração de Relatórios de Associados");
    d.reportCaption = TFASS_I::Caption;
    d.logForm = QStringLiteral("FASS_P");
    d.logRecord = QStringLiteral("PRAVIA");
    d.logText = QStringLiteral("Imprimindo Relatorio de Associados");
    d.listTitle = QStringLiteral("Listagem de Associados");
    d.copyStartShortcut = true;

    d.kinds = {QStringLiteral("Sintético"), QStringLiteral("Analítico"), QStringLiteral("Etiquetas")};
    d.kindColumns = 3;
    d.orders = {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Matricula")};

    // Checked in this order: member, activity, company.
    ReportRange members{QStringLiteral("ASS"), QStringLiteral("Seleção de Associados"), QStringLiteral("Associado"), 5,
                        QStringLiteral("TFASS_P"), QStringLiteral("ASS.ID_ASS")};
    // The activity is the company's, not the member's: the range tests EMP.ID_ATI, so a statement
    // using it has to join EMP.
    ReportRange activities{QStringLiteral("ATI"), QStringLiteral("Seleção de Atividades"), QStringLiteral("Atividade"),
                           5, QStringLiteral("TFATI_P"), QStringLiteral("EMP.ID_ATI")};
    activities.keepEmptyAfterCancel = true;
    ReportRange companies{QStringLiteral("EMP"), QStringLiteral("Seleção de Empresa"), QStringLiteral("Empresa"), 5,
                          QStringLiteral("TFEMP_P"), QStringLiteral("ASS.ID_EMP")};
    companies.keepEmptyAfterCancel = true;
    d.ranges = {members, activities, companies};
    d.nameRange = RegisterNameRange(QStringLiteral("ASS"));

    d.filters = MemberOptionFilters();
    d.period = true;
    d.periodTitle = QStringLiteral("Seleção por Data de Cadastro / Nascimento");
    return d;
}

// RG_TIP and CB_Excel belong to the base form and must exist once its constructor returns, since
// the connections below use them at once.
TFASS_C::TFASS_C(QWidget *parent)
    : ReportConfigForm(Describe(), parent)
{
    auto *box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("GB_OPCOES"));
    auto *grid = new QGridLayout(box);
    CB_END = NamedCheckBox("CB_END", QStringLiteral("Sintético com endereço"), box);
    CB_NASC = NamedCheckBox("CB_NASC", QStringLiteral("Sintético com Nascimento"), box);
    CB_DNASC = NamedCheckBox("CB_DNASC", QStringLiteral("Selecionar Aniversariantes"), box);
    CB_DEP = NamedCheckBox("CB_DEP", QStringLiteral("Analítico com Dependentes"), box);
    CB_EXPCART = NamedCheckBox("CB_EXPCART", QStringLiteral("Exportar Carteirinhas EXCEL"), box);
    CB_ODOC = NamedCheckBox("CB_ODOC", QStringLiteral("Utilizar Outro Documento"), box);
    grid->addWidget(CB_END, 0, 0);
    grid->addWidget(CB_NASC, 0, 1);
    grid->addWidget(CB_DNASC, 1, 0);
    grid->addWidget(CB_DEP, 1, 1);
    grid->addWidget(CB_EXPCART, 2, 0);
    grid->addWidget(CB_ODOC, 2, 1);
    ExtraLayout()->addWidget(box);
    // CB_DEP waits for a click on Analítico and CB_ODOC for a tick in CB_EXPCART.
    CB_DEP->setEnabled(false);
    CB_ODOC->setEnabled(false);

    connect(RG_TIP, &TRadioGroup::Click, this, [this] { RG_TIPClick(); });
    // The two summary variants exclude each other, and so do the two sheets.
    connect(CB_END, &QCheckBox::toggled, this, [this](bool on) {
        // Unticking the partner fires its toggled signal with false, which this test ignores, so
        // the two handlers cannot keep calling each other.
        if (on)
            CB_NASC->setChecked(false);
    });
    connect(CB_NASC, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            CB_END->setChecked(false);
    });
    connect(CB_EXPCART, &QCheckBox::toggled, this, [this](bool on) {
        // Turning the card export off disables CB_ODOC but leaves its tick. OwnOutput reaches
        // CardStatement only while CB_EXPCART is ticked, so a leftover tick does not affect the
        // lists.
        CB_ODOC->setEnabled(on);
        if (on)
            CB_Excel->setChecked(false);
    });
    connect(CB_Excel, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            CB_EXPCART->setChecked(false);
    });
}

void TFASS_C::RG_TIPClick()
{
    // A tick on CB_DEP survives a change of kind, but PreviewReport reads it only in the Analitico
    // branch.
    CB_DEP->setEnabled(RG_TIP->ItemIndex() == Analitico);
}

// Company and activity picks pass through unchanged. A member pick is translated into the value
// the chosen order compares: with member 12 registered under MAT 345, ordering by number returns
// 345, by code 12.
QString TFASS_C::OpenRangePicker(const QString &formClass, int tag)
{
    const QString picked = ReportConfigForm::OpenRangePicker(formClass, tag);
    if (formClass != QLatin1String("TFASS_P"))
        return picked;
    switch (RG_ORD->ItemIndex()) {
    case ByName:
        return MemberRangeValue(picked, QStringLiteral("NOM"));
    case ByNumber:
        return MemberRangeValue(picked, QStringLiteral("MAT"));
    default:
        return picked;
    }
}

// The names are qualified because NOM alone would be ambiguous: the joined EMP and CID tables have
// a NOM as well.
QString TFASS_C::OrderColumn() const
{
    switch (RG_ORD->ItemIndex()) {
    case ByName:
        return QStringLiteral("ASS.NOM");
    case ByNumber:
        return QStringLiteral("ASS.MAT");
    default:
        return QStringLiteral("ASS.ID_ASS");
    }
}

// --- the pieces of the statements -------------------------------------------

QString TFASS_C::flagPiece() const
{
    return MemberOptionFilter(*this);
}

QString TFASS_C::admissionPiece() const
{
    // Reads the same two date fields as birthdayPiece, so one period serves either as admission
    // dates or as birthdays.
    return MemberAdmissionPeriod(EditDAT_I->date(), EditDAT_F->date());
}

// Gives an empty text when the range sets no condition, and otherwise starts with " and ", so it
// can be chained after "Where 1=1" whether or not other pieces are present.
QString TFASS_C::companyPiece() const
{
    const QString range = RangeCondition(QStringLiteral("EMP"));
    return range.isEmpty() ? QString() : QStringLiteral(" and ") + range;
}

QString TFASS_C::activityPiece() const
{
    const QString range = RangeCondition(QStringLiteral("ATI"));
    return range.isEmpty() ? QString() : QStringLiteral(" and ") + range;
}

// A range left at its defaults adds no condition at all, so a member with no MAT still appears
// when ordering by number.
QString TFASS_C::memberPiece() const
{
    const QString range = QStringLiteral("ASS");
    if (AtDefaults(range))
        return {};
    // Registration numbers are compared on their own column; codes and names
    // the template's range compares.
    if (RG_ORD->ItemIndex() == ByNumber)
        return QStringLiteral(" and (ASS.MAT >= ") + SqlQuote(StartBound(range)) + QStringLiteral(") and (ASS.MAT <= ")
               + SqlQuote(EndBound(range)) + QStringLiteral(")");
    return QStringLiteral(" and ") + RangeCondition(range);
}

// Has to be the last piece, since it closes the statement with its own Order by. From 5 to 20
// March it asks for month '03' and days '05' to '20' of any birth year, sorted by day and then by
// the chosen order. DAT_N is unqualified, so this piece does not fit kCardSelect, where ASS_DEP
// has a DAT_N too.
QString TFASS_C::birthdayPiece() const
{
    if (!CB_DNASC->isChecked())
        return {};
    const QDate start = EditDAT_I->date();
    const QDate end = EditDAT_F->date();
    const auto two = [](int n) { return SqlQuote(PadZeros(2, QString::number(n))); };
    return QStringLiteral(" and (Extract(Month From DAT_N) = ") + two(start.month())
           + QStringLiteral(") and (Extract(Day From DAT_N) >= ") + two(start.day())
           + QStringLiteral(") and (Extract(Day From DAT_N) <= ") + two(end.day())
           + QStringLiteral(") Order by Extract(Day From DAT_N), ") + OrderColumn();
}

// Returns the select, the conditions and, except with birthdayPiece, the sort line. Adding orderBy
// to a birthday branch would give the statement two Order by clauses.
QStringList TFASS_C::StatementLines() const
{
    // The condition 1=1 is true for every row; it lets the pieces start with "and" even when the
    // ones before them are empty.
    const QString where = QStringLiteral("Where 1=1 ");
    const QString orderBy = QStringLiteral("Order By ") + OrderColumn();
    switch (RG_TIP->ItemIndex()) {
    case Analitico:
        // With the birthday box ticked the dates apply to DAT_N, so admissionPiece is left out;
        // keeping it would also demand that the member joined within those days.
        if (CB_DNASC->isChecked())
            return {kDetailedSelect, where + flagPiece() + companyPiece() + activityPiece() + memberPiece()
                                         + birthdayPiece()};
        return {kDetailedSelect,
                where + flagPiece() + admissionPiece() + companyPiece() + activityPiece() + memberPiece(), orderBy};
    case Etiquetas:
        if (CB_DNASC->isChecked())
            return {kLabelSelect, QStringLiteral("Where 1=1") + flagPiece() + activityPiece() + companyPiece()
                                      + memberPiece() + birthdayPiece()};
        return {kLabelSelect, QStringLiteral("Where 1=1") + flagPiece() + activityPiece() + admissionPiece()
                                  + companyPiece() + memberPiece(),
                orderBy};
    default:
        // The address list keeps the admission period even with the birthday selection.
        if (CB_END->isChecked())
            return {kAddressSelect,
                    where + flagPiece() + admissionPiece() + activityPiece() + companyPiece() + memberPiece(), orderBy};
        // kAddressSelect returns every column of kSimpleSelect plus ENDER and CIDEST, so the
        // layouts without the address find their fields here too.
        if (CB_DNASC->isChecked())
            return {kAddressSelect,
                    where + flagPiece() + activityPiece() + companyPiece() + memberPiece() + birthdayPiece()};
        return {kSimpleSelect,
                where + flagPiece() + admissionPiece() + activityPiece() + companyPiece() + memberPiece(), orderBy};
    }
}

// The birthday box is not consulted: the dates limit DAT_C here. The chosen order still decides
// which column memberPiece compares, but the sort is fixed by member and dependant, which keeps
// each member's rows together.
QString TFASS_C::CardStatement() const
{
    // With CB_ODOC ticked, members without dependants drop out as well, because their ODOC is NULL
    // and NULL <> '' is not true.
    const QString head = CB_ODOC->isChecked() ? QStringLiteral("WHERE (ASS.IM <> '') and (ASS_DEP.ODOC <> '')")
                                              : QStringLiteral("WHERE 1=1 ");
    // The placeholder member is never carded.
    return kCardSelect + head + QStringLiteral(" and ") + NotPlaceholder(QStringLiteral("ASS.ID_ASS")) + flagPiece()
           + admissionPiece() + activityPiece() + companyPiece() + memberPiece()
           + QStringLiteral(" ORDER BY ID_ASS, ID_DEP");
}

// --- the spreadsheets -------------------------------------------------------

QString TFASS_C::SheetTitle() const
{
    const QString head = RG_TIP->ItemIndex() == Analitico ? QStringLiteral("Listagem de Associados Analítico")
                                                          : QStringLiteral("Listagem de Associados");
    return head + QStringLiteral("  -  De ") + DateToText(EditDAT_I->date()) + QStringLiteral(" até ")
           + DateToText(EditDAT_F->date());
}

// Each field must be a column of the select StatementLines uses for the same kind, so a new column
// here may need a change there.
QList<SheetColumn> TFASS_C::SheetColumns() const
{
    switch (RG_TIP->ItemIndex()) {
    case Analitico:
        return {
            configColumn("Controle", "ID_ASS", 8, kConfigCentre),
            configColumn("Matrícula", "MAT", 8, kConfigCentre),
            configColumn("Associado", "NOM", 40, kConfigLeft),
            configColumn("Cadastro", "DAT_C", 12, kConfigCentre),
            configColumn("CPF", "CNPJ", 13, kConfigCentre),
            configColumn("RG", "IE", 13, kConfigCentre),
            configColumn("e-mail", "E_MAIL", 25, kConfigLeft),
            configColumn("Nascimento", "DAT_N", 12, kConfigCentre),
            configPhone("Celular", "CEL", 14, kConfigCentre),
            configPhone("Telefone", "TEL", 14, kConfigCentre),
            configColumn("CEP", "CEP", 9, kConfigCentre),
            configColumn("ID_CID", "ID_CID", 8, kConfigCentre),
            configColumn("Cidade", "CIDNOM", 30, kConfigLeft),
            configColumn("UF", "CIDEST", 4, kConfigCentre),
            configColumn("Bairro", "BAI", 20, kConfigLeft),
            configColumn("Logradouro", "LOGR", 40, kConfigLeft),
            configColumn("Número", "NUM", 8, kConfigLeft),
            configColumn("Complemento", "CMP", 8, kConfigLeft),
            configColumn("Sindicato", "ASS_SIN", 10, kConfigCentre),
            configColumn("Clube", "ASS_CLU", 10, kConfigCentre),
            configColumn("Autônomo", "ASS_AUT", 10, kConfigCentre),
            configColumn("Aposentado", "ASS_APO", 10, kConfigCentre),
            configColumn("Sexo", "SEX", 8, kConfigCentre),
        };
    case Etiquetas:
        // CIDEST already joins city and state in kLabelSelect, so one column covers both.
        return {configColumn("Código", "ID_ASS"),  configColumn("Associado", "NOM"),
                configColumn("Endereço", "ENDER"), configColumn("Bairro", "BAI"),
                configColumn("CEP", "CEP"),        configColumn("Cidade / UF", "CIDEST")};
    default:
        // These fields all come from ASS.*, so the same columns fit kSimpleSelect and
        // kAddressSelect.
        return {configColumn("Código", "ID_ASS"),       configColumn("Associado", "NOM"),
                configColumn("Nascimento", "DAT_N"),    configColumn("Contato", "CON"),
                configPhone("Celular", "CEL"),         configPhone("Telefone", "TEL"),
                configColumn("e-mail", "E_MAIL"),       configColumn("Associado", "ASS_SIN"),
                configColumn("Clube", "ASS_CLU"),       configColumn("Autonomo", "ASS_AUT"),
                configColumn("Aposentados", "ASS_APO"), configColumn("Matricula", "MAT")};
    }
}

SheetShape TFASS_C::SpreadsheetShape(RowSource *rows) const
{
    SheetShape shape = DefaultSheetShape(SheetTitle(), SheetColumns(), rows);
    // The label sheet's title is the summary sheet's.
    if (RG_TIP->ItemIndex() == Etiquetas)
        shape.title = QStringLiteral("Listagem de Associados  -  De ") + DateToText(EditDAT_I->date())
                      + QStringLiteral(" até ") + DateToText(EditDAT_F->date());
    return shape;
}

// An empty optional means there is no card export and leaves the output to the base form. A value
// means the export ran, and tells whether the sheet was written.
std::optional<bool> TFASS_C::OwnOutput()
{
    if (!CB_EXPCART->isChecked())
        return std::nullopt;
    return exportCards();
}

bool TFASS_C::exportCards()
{
    // Stored before the query runs, so LastCardStatement returns the attempted text even if
    // opening fails.
    m_lastCardStatement = CardStatement();
    DataQuery &q = FDados->QAUX4;
    q.Close();
    q.ClearSql();
    q.AddSql(m_lastCardStatement);
    q.Open();
    QSqlQuery &query = q.Query();
    // Puts the query before its first row, so that reading starts with the first card row wherever
    // Open left the position.
    query.seek(QSql::BeforeFirstRow);
    QueryRowSource rows(query);

    const SheetShape shape = MemberCardSheet(rows);
    bool written = false;
    // QAUX4 is shared through FDados, so it is closed after a failed write as well as a finished
    // one; the exception then goes on to the caller.
    try {
        written = WriteSheet(shape);
    } catch (...) {
        q.Close();
        throw;
    }
    q.Close();
    return written;
}

// --- the preview -------------------------------------------------------------

void TFASS_C::PreviewReport()
{
    // The reports take rows by reference, and it lives only until this method returns.
    QueryRowSource rows = AuxRowsFromStart();
    switch (RG_TIP->ItemIndex()) {
    case Analitico: {
        const ReportDecoration d = Decoration(QStringLiteral("Listagem de Associados - Analítico"));
        ReportPreview::Exec(CB_DEP->isChecked() ? TFASS_I::MOD_02A(rows, d) : TFASS_I::MOD_02(rows, d), this);
        break;
    }
    case Etiquetas:
        ReportPreview::Exec(TFASS_I::MOD_03(rows), this);
        break;
    default: {
        const ReportDecoration d = Decoration(QStringLiteral("Listagem de Associados - Sintético"));
        // Follows the choice in StatementLines: ENDER is certain to be in the rows only when
        // CB_END is ticked, while the birth date and mobile come with ASS.* in either select.
        if (CB_END->isChecked())
            TFASS_I::MOD_01A(d).Preview(rows, this);
        else if (CB_NASC->isChecked())
            TFASS_I::MOD_01B(d).Preview(rows, this);
        else
            TFASS_I::MOD_01(d).Preview(rows, this);
        break;
    }
    }
}
