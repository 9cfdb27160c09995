/*
 * Runs the grouped members reports for three variants: by company, by regional, and by company
 * with regional counts. A subclass supplies the setup and the query for the groups; this class
 * adds the member order, the voting list options and the SQL for members and counts. run() reads
 * the members once, files them by group key and returns callbacks that the preview or spreadsheet
 * calls for each group. The callbacks use this form and its stored members, so they must not
 * outlive it.
 */
#include "members/grouped_members_config.h"

#include "app/data_module.h"
#include "common/report/report_preview.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "members/member_report_pieces.h"
#include "common/report/page_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>


namespace {

using Variant = GroupedMembersSetup::Variant;

QString text(const RowSource &row, const QString &field)
{
    return FieldFormat::asStored().apply(row.value(field));
}

QString text(const GroupMember &m, const char *field)
{
    return FieldFormat::asStored().apply(m.value(QString::fromLatin1(field)));
}

// The final true marks the cell as a caption, so one row can mix captions with plain values.
SheetLineCell captionCell(int column, const char *caption)
{
    return SheetLineCell{column, QString::fromUtf8(caption), {}, true};
}

SheetLineCell value(int column, const QString &text)
{
    return SheetLineCell{column, text, Qt::AlignLeft};
}

// One group's rows, as each variant lays them out.
bool groupBlock(RowSource *groups, Variant variant, bool voting,
                const std::function<QList<GroupMember>(const RowSource &)> &membersOf, QList<SheetLine> &block)
{
    // Advances to the next group; false, also for a null source, ends the sheet.
    if (!groups || !groups->next())
        return false;
    const RowSource &g = *groups;
    const QList<GroupMember> members = membersOf(g);
    const auto push = [&block](QList<SheetLineCell> cells) { block << SheetLine{cells, false}; };
    // This variant lays out an address row, a signature column and a closing blank row. Three
    // members give eight rows: company, address, captions, "Associados", the three and the blank.
    if (variant == Variant::CompanyRegional) {
        push({captionCell(0, "Controle:"), value(1, text(g, QStringLiteral("ID_EMP"))), captionCell(2, "Empresa:"),
              value(3, text(g, QStringLiteral("NOM")))});
        // The address caption and its value move one column to the left on the voting list:
        // columns 1 and 2 instead of 2 and 3.
        const int at = voting ? 1 : 2;
        push({captionCell(at, "Endereço:"), value(at + 1, text(g, QStringLiteral("EMPE")))});
        push({captionCell(1, "Matrícula"), captionCell(2, "Nome"), captionCell(3, "Assinatura")});
        // The voting list gets an empty row in place of "Associados", so the members start at the
        // same depth in both forms.
        push(voting ? QList<SheetLineCell>{} : QList<SheetLineCell>{captionCell(1, "Associados")});
        // Nothing is written under "Assinatura", which leaves column 3 free.
        for (const GroupMember &m : members)
            push({value(1, text(m, "MAT")), value(2, text(m, "NOM"))});
        push({});
        return true;
    }
    if (variant == Variant::Company)
        push({captionCell(0, "Codigo:"), value(1, text(g, QStringLiteral("ID_EMP"))), captionCell(2, "Empresa:"),
              value(3, text(g, QStringLiteral("NOM"))), captionCell(4, "Endereço:"),
              value(5, text(g, QStringLiteral("ENDERECO")))});
    else
        push({captionCell(0, "Codigo:"), value(1, text(g, QStringLiteral("ID_REG"))), captionCell(2, "Regional:"),
              value(3, text(g, QStringLiteral("NOM")))});
    push({captionCell(1, "Nome"), captionCell(2, "Matrícula"), captionCell(3, "CNPJ/CPF"),
          captionCell(4, "Data do Cadastro"), captionCell(5, "Ass. Sindicato"), captionCell(6, "Ass. Clube")});
    push({captionCell(1, "Associados")});
    // The registration date goes in through SheetValueCell as a raw value, not as formatted text
    // like its neighbours.
    for (const GroupMember &m : members)
        push({value(1, text(m, "NOM")), value(2, text(m, "MAT")), value(3, text(m, "CNPJ")), SheetValueCell(4, m.value(QStringLiteral("DAT_C")), Qt::AlignLeft),
              value(5, text(m, "ASS_SIN")), value(6, text(m, "ASS_CLU"))});
    return true;
}

} // namespace

// Base classes are initialised first, so the description is read before `setup` is moved into
// m_setup.
GroupedMembersConfig::GroupedMembersConfig(GroupedMembersSetup setup, QWidget *parent)
    : ReportConfigForm(setup.description, parent)
    , m_setup(std::move(setup))
{
    RG_TIP->hide();
    // The base form's order group under a second name, not a new control: a change to either
    // pointer affects both.
    RG_ORDEMP = RG_ORD;
    RG_ORDEMP->setObjectName(QStringLiteral("RG_ORDEMP"));
    RG_ORDEMP->setTitle(m_setup.variant == Variant::Regional ? QStringLiteral(" Ordenar Regionais ")
                                                             : QStringLiteral(" Ordenar Empresas "));
    RG_ORDASS = new TRadioGroup(QStringLiteral(" Ordenar Associados "),
                                {QStringLiteral("Nome"), QStringLiteral("Matrícula")}, 1, this);
    RG_ORDASS->setObjectName(QStringLiteral("RG_ORDASS"));
    RG_ORDASS->SetItemIndex(0);
    ExtraLayout()->addWidget(RG_ORDASS);

    auto *voting = new QGroupBox(QStringLiteral("Cabeçalho Lista de Votação"), this);
    auto *row = new QHBoxLayout(voting);
    CB_LV = new QCheckBox(QStringLiteral("Lista de Votação"), voting);
    CB_LV->setObjectName(QStringLiteral("CB_LV"));
    CB_LV->setStyleSheet(QStringLiteral("QCheckBox { color: red; }"));
    EditCABLIS = new QLineEdit(voting);
    EditCABLIS->setObjectName(QStringLiteral("EditCABLIS"));
    // Set before the text, because a shorter limit would cut a heading already in place.
    EditCABLIS->setMaxLength(m_setup.headingLength);
    EditCABLIS->setEnabled(false);
    if (!m_setup.heading.isEmpty())
        EditCABLIS->setText(m_setup.heading);
    row->addWidget(CB_LV);
    row->addWidget(EditCABLIS, 1);
    ExtraLayout()->addWidget(voting);
    connect(CB_LV, &QCheckBox::toggled, this, [this] { CB_LVClick(); });
}

// The base runs first, so the year comes from the start date it leaves in the edit. Without a
// fixed heading, every call replaces whatever was typed there.
void GroupedMembersConfig::FormShow()
{
    ReportConfigForm::FormShow();
    if (m_setup.heading.isEmpty())
        EditCABLIS->setText(QStringLiteral("Eleições ") + QString::number(EditDAT_I->date().year()));
}

// Ticking the voting list presets the three membership filters. Unticking only disables the
// heading edit; the filters keep the values set here. All three filters must exist in the
// description, as the results are used without a check.
void GroupedMembersConfig::CB_LVClick()
{
    if (CB_LV->isChecked()) {
        Filter(QStringLiteral("EditSIN"))->setCurrentText(QStringLiteral("Sim"));
        Filter(QStringLiteral("EditCLU"))->setCurrentText(QStringLiteral("Todos"));
        Filter(QStringLiteral("EditAUT"))->setCurrentText(QStringLiteral("Não"));
    }
    EditCABLIS->setEnabled(CB_LV->isChecked());
}

QString GroupedMembersConfig::OpenRangePicker(const QString &formClass, int tag)
{
    const QString picked = ReportConfigForm::OpenRangePicker(formClass, tag);
    // Under the other orders the range is compared with the key, so the picked value is already
    // right. An empty pick is returned as it is, without a lookup.
    if (picked.isEmpty() || !NameOrder())
        return picked;
    // A picked key stands for its name under the name order; a picker that
    // hands back its list's name text already gives the name.
    DataQuery &q = FDados->QAUX1;
    // With EMP as the group table and 12 picked, this reads NOM from EMP where ID_EMP is 12.
    q.Open(QStringLiteral("Select NOM From ") + m_setup.groupTable + QStringLiteral(" Where (") + m_setup.groupKey
           + QStringLiteral(" = ") + SqlQuote(picked) + QStringLiteral(")"));
    const QString name = q.Eof() ? picked : q.Text(QStringLiteral("NOM"));
    q.Close();
    return name;
}

QString GroupedMembersConfig::OrderColumn() const
{
    // With nothing selected the index is -1 and the first column is used. An index past the end
    // would give an empty name and a broken Order By, so orderColumns needs one entry for each
    // order offered.
    return m_setup.orderColumns.value(qMax(0, RG_ORDEMP->ItemIndex()));
}

QString GroupedMembersConfig::MemberOrder() const
{
    // Position 1 is "Matrícula"; anything else, including no selection, sorts by name.
    return RG_ORDASS->ItemIndex() == 1 ? QStringLiteral("ASS.MAT") : QStringLiteral("ASS.NOM");
}

// Opens the Where itself, with both end dates included, so it must come before any other
// condition. PeriodPiece is the form to add to a Where already begun.
QString GroupedMembersConfig::MemberReportPeriod() const
{
    return QStringLiteral("Where  (ASS.DAT_C >= ") + SqlDate(EditDAT_I->date()) + QStringLiteral(") and (ASS.DAT_C <= ")
           + SqlDate(EditDAT_F->date()) + QStringLiteral(")");
}

QString GroupedMembersConfig::MemberReportFilter() const
{
    return MemberOptionFilter(*this, false);
}

QString GroupedMembersConfig::PeriodPiece() const
{
    return MemberAdmissionPeriod(EditDAT_I->date(), EditDAT_F->date());
}

// The result has a different shape by variant. Company gets a leading "and", or nothing, to follow
// an existing condition. The other two get a bare condition, or "1=1", to stand directly after
// Where.
QString GroupedMembersConfig::GroupRange() const
{
    const QString main = MainRange();
    // Streets, districts and postal codes are orders only: no range.
    const bool ranged = RG_ORDEMP->ItemIndex() <= 1;
    const QString range = ranged ? RangeCondition(main) : QString();
    if (m_setup.variant == Variant::Company)
        return range.isEmpty() ? QString() : QStringLiteral(" and ") + range;
    return range.isEmpty() ? QStringLiteral("1=1") : range;
}

// The order column is the one that also leads the member query, so groups and members are sorted
// alike.
QStringList GroupedMembersConfig::StatementLines() const
{
    return {MasterStatement(), (m_setup.variant == Variant::Regional ? QStringLiteral(" Order By ")
                                                                     : QStringLiteral("Order By "))
                                   + OrderColumn()};
}

// Reads the members of all groups in one query, sorted by group and then by the member order; that
// second key decides the sequence inside each group. The joined names are given aliases because
// run() stores fields by name, and a second NOM would replace the member's own.
QString GroupedMembersConfig::MemberStatement() const
{
    const QString order = QStringLiteral(" Order by ") + OrderColumn() + QStringLiteral(",") + MemberOrder();
    switch (m_setup.variant) {
    case Variant::Company:
        // The group range is not applied here. Members of companies outside it are read too, but
        // are not used, since members are fetched only for the companies listed.
        return QStringLiteral("Select ASS.*, EMP.NOM AS EMPNOM From ASS INNER JOIN EMP ON ASS.ID_EMP = EMP.ID_EMP ")
               + QStringLiteral(" ") + MemberReportPeriod() + QStringLiteral(" ") + MemberReportFilter() + order;
    case Variant::Regional:
        return QStringLiteral("Select ASS.*, REG.NOM as REGNOM From ASS LEFT JOIN REG ON ASS.ID_REG = REG.ID_REG Where ")
               + GroupRange() + PeriodPiece() + MemberReportFilter() + order;
    case Variant::CompanyRegional:
        return QStringLiteral("Select ASS.*, EMP.ID_REG as REGEMP, REG.NOM as REGNOM From ASS INNER JOIN EMP ON "
                              "ASS.ID_EMP = EMP.ID_EMP LEFT JOIN REG ON EMP.ID_REG = REG.ID_REG Where ")
               + GroupRange() + PeriodPiece() + MemberReportFilter() + order;
    }
    return {};
}

// Builds one row of nine counts for a group: "Sim" and "Não" for each of four columns, plus the
// total. Each count is a subselect over the same derived table, limited to the group, the period
// and the options. The group range plays no part.
QString GroupedMembersConfig::CountsStatement(const QString &key) const
{
    QString derived;
    switch (m_setup.variant) {
    case Variant::Company:
        derived = QStringLiteral("(Select ASS.*, EMP.NOM AS EMPNOM From ASS INNER JOIN EMP ON ASS.ID_EMP = EMP.ID_EMP ")
                  + MemberReportPeriod() + MemberReportFilter() + QStringLiteral(" and (ASS.ID_EMP = ");
        break;
    case Variant::Regional:
        derived = QStringLiteral("(Select ASS.*, REG.NOM AS REGNOM From ASS LEFT JOIN REG ON REG.ID_REG = ASS.ID_REG ")
                  + MemberReportPeriod() + MemberReportFilter() + QStringLiteral(" and (ASS.ID_REG = ");
        break;
    case Variant::CompanyRegional:
        // The key is the company's regional, so companies of the same regional show the same
        // counts, which take in that regional's companies outside the chosen range as well.
        derived = QStringLiteral("(Select ASS.*, REG.NOM AS REGNOM From ASS INNER JOIN EMP ON ASS.ID_EMP = EMP.ID_EMP "
                                 "LEFT JOIN REG ON EMP.ID_REG = REG.ID_REG ")
                  + MemberReportPeriod() + MemberReportFilter() + QStringLiteral(" and (EMP.ID_REG = ");
        break;
    }
    derived += SqlQuote(key) + QStringLiteral(")) AS AC");
    QStringList parts;
    for (const char *column : {"ASS_SIN", "ASS_CLU", "ASS_AUT", "ASS_APO"}) {
        for (const char *flag : {"Sim", "Não"}) {
            // Gives names such as ASS_SIN_S and ASS_SIN_N. run() reads the counts by these names,
            // so both places have to change together.
            const QString alias = QString::fromLatin1(column) + (qstrcmp(flag, "Sim") == 0 ? QStringLiteral("_S")
                                                                                           : QStringLiteral("_N"));
            parts << QStringLiteral("(Select Count(ASS_SIN) as ") + alias + QStringLiteral(" From ") + derived
                         + QStringLiteral(" Where (AC.") + QString::fromLatin1(column) + QStringLiteral(" = ")
                         + SqlQuote(QString::fromUtf8(flag)) + QStringLiteral(")) as ") + alias;
        }
    }
    parts << QStringLiteral("(Select Count(*) as TOTAL From ") + derived + QStringLiteral(") as TOTAL");
    return QStringLiteral("Select ") + parts.join(QStringLiteral(", "));
}

// Counts the voters of one group. For CompanyRegional the key is the company, not the regional
// that CountsStatement expects.
QString GroupedMembersConfig::VotingCountStatement(const QString &key) const
{
    // The retired option does not narrow the voting list's count.
    QString options;
    for (const auto &[combo, column] : {std::pair{"EditCLU", "ASS_CLU"}, {"EditSIN", "ASS_SIN"}, {"EditAUT", "ASS_AUT"}}) {
        const QString t = FilterText(QString::fromLatin1(combo));
        if (t != QLatin1String("Todos"))
            options += QStringLiteral(" and ( ") + QString::fromLatin1(column) + QStringLiteral(" = ") + SqlQuote(t)
                       + QStringLiteral(" ) ");
    }
    const QString w = QStringLiteral(" ") + MemberReportPeriod() + QStringLiteral(" ");
    switch (m_setup.variant) {
    case Variant::Company:
        return QStringLiteral(" Select Count(*) as TOT From ASS ") + w + QStringLiteral(" and (ID_EMP = ")
               + SqlQuote(key) + QStringLiteral(") ") + options;
    case Variant::Regional:
        return QStringLiteral(" Select Count(*) as TOT From ASS LEFT JOIN REG ON ASS.ID_REG = REG.ID_REG ") + w
               + QStringLiteral(" and (ASS.ID_REG = ") + SqlQuote(key) + QStringLiteral(") ") + options;
    case Variant::CompanyRegional:
        return QStringLiteral(" Select Count(*) as TOT From ASS INNER JOIN EMP ON ASS.ID_EMP = EMP.ID_EMP ") + w
               + options + QStringLiteral(" and ASS.ID_EMP = ") + SqlQuote(key);
    }
    return {};
}

// The CNPJ is cut into 2, 3, 3, 4 and 2 digits, so 11222333444455 becomes 11.222.333/4444-55. The
// join with CID is an inner one: without a matching city no row comes back and the heading stays
// unset.
QString GroupedMembersConfig::UnionHeadingStatement() const
{
    // The parameters may not have been opened yet, and ID_PMV is read from them below.
    if (!FDados->QPAR.Active())
        FDados->OpenParameters();
    // The parameters row names the union's own folder.
    return QStringLiteral(
               "Select Concat(PMV.NOM, ' - ', SubString(PMV.CNPJ From 1 for 2),'.', SubString(PMV.CNPJ from 3 for "
               "3),'.', SubString(PMV.CNPJ from 6 for 3),'/', SubString(PMV.CNPJ from 9 for 4),'-', "
               "SubString(PMV.CNPJ from 13 for 2)) as PMVNC, ")
           + HeadingAddressSql(QStringLiteral("PMV"), QStringLiteral("LGR"))
           + QStringLiteral(" as PMVE From PMV, CID Where(PMV.ID_CID = CID.ID_CID)")
           + QStringLiteral(" and (PMV.ID_PMV = ") + SqlQuote(FDados->QPAR.Text(QStringLiteral("ID_PMV")))
           + QStringLiteral(")");
}

// Valid only after run() has filled m_members. A key without members gives an empty list, so such
// a group still prints.
QList<GroupMember> GroupedMembersConfig::membersOf(const QString &key) const
{
    return m_members.value(key);
}

// Prepares everything the layouts need. It closes and reuses QAUX1, so the group rows must come
// from another query. Each call replaces m_members, and callbacks from an earlier run then see the
// new members.
GroupedMembersRun GroupedMembersConfig::run() const
{
    // The members of every group, read once and handed out group by group.
    m_lastMemberStatement = MemberStatement();
    m_members.clear();
    DataQuery &q = FDados->QAUX1;
    q.Close();
    q.ClearSql();
    q.AddSql(m_lastMemberStatement);
    q.Open();
    QSqlQuery &query = q.Query();
    // Back before the first row, so the loop below does not skip it.
    query.seek(QSql::BeforeFirstRow);
    const QSqlRecord record = query.record();
    while (query.next()) {
        GroupMember m;
        for (int i = 0; i < record.count(); ++i)
            m.insert(record.fieldName(i), query.value(i));
        // Appending keeps the query's sequence, so each group's list is already in member order.
        m_members[m.value(m_setup.linkField).toString()].append(m);
    }
    q.Close();

    GroupedMembersRun r;
    const ReportDecoration d = Decoration(QString());
    r.rodape = d.rodape;
    r.logo = d.logo;
    r.stretch = d.stretch;
    r.heading = EditCABLIS->text();
    const QString link = m_setup.linkField;
    const QString countKey = m_setup.layout.codeField;
    r.members = [this, link](const RowSource &group) { return membersOf(group.value(link).toString()); };
    // Runs when a layout asks for a group's counts, with QAUX2 opened and closed inside the call.
    r.counts = [this, countKey](const RowSource &group) {
        DataQuery &c = FDados->QAUX2;
        c.Close();
        c.ClearSql();
        c.AddSql(CountsStatement(group.value(countKey).toString()));
        c.Open();
        // The values are read without next(), relying on Open to leave the query on its row; a
        // select made only of counts returns exactly one.
        const auto n = [&c](const char *alias) { return c.Query().value(QString::fromLatin1(alias)).toLongLong(); };
        GroupCounts counts{n("ASS_SIN_S"), n("ASS_SIN_N"), n("ASS_CLU_S"), n("ASS_CLU_N"), n("ASS_AUT_S"),
                           n("ASS_AUT_N"), n("ASS_APO_S"), n("ASS_APO_N"), n("TOTAL")};
        c.Close();
        return counts;
    };
    // On the CompanyRegional list each page is a company, so its voters are counted by ID_EMP,
    // while the other counts go by the layout's code field.
    const QString votingKey = m_setup.variant == Variant::CompanyRegional ? QStringLiteral("ID_EMP") : countKey;
    r.votingCount = [this, votingKey](const RowSource &group) {
        DataQuery &c = FDados->QAUX2;
        c.Close();
        c.ClearSql();
        c.AddSql(VotingCountStatement(group.value(votingKey).toString()));
        c.Open();
        const qlonglong n = c.Query().value(0).toLongLong();
        c.Close();
        return n;
    };
    // Only the voting list of this variant carries the union's name and address, so the query is
    // spared otherwise.
    if (m_setup.variant == Variant::CompanyRegional && CB_LV->isChecked()) {
        DataQuery &u = FDados->QAUX5;
        u.Close();
        u.ClearSql();
        u.AddSql(UnionHeadingStatement());
        u.Open();
        if (!u.Eof()) {
            r.unionName = u.Text(QStringLiteral("PMVNC"));
            r.unionAddress = u.Text(QStringLiteral("PMVE"));
        }
        u.Close();
    }
    return r;
}

QString GroupedMembersConfig::SheetTitle() const
{
    return m_setup.sheetTitle;
}

QList<SheetColumn> GroupedMembersConfig::SheetColumns() const
{
    // Seven widths for columns 0 to 6, the last one groupBlock fills.
    return SheetWidths({14, 40, 14, 40, 16, 30, 12});
}

// Builds the sheet from the group rows passed in and a fresh run(). The voting list by company and
// regional starts one row lower than the others, at 6, with its title in column 0.
SheetShape GroupedMembersConfig::SpreadsheetShape(RowSource *rows) const
{
    SheetShape shape;
    shape.title = SheetTitle();
    shape.titleSize = 18;
    const bool voting = CB_LV->isChecked();
    const bool companyRegional = m_setup.variant == Variant::CompanyRegional;
    shape.titleColumn = companyRegional && voting ? 0 : 1;
    SheetTable table;
    table.columns = SheetColumns();
    table.header = false;
    table.startRow = companyRegional && voting ? 6 : 5;
    const GroupedMembersRun r = run();
    // The callback holds copies of the variant, the flag and the member lookup, since `r` ends
    // with this method. `rows` is only a pointer and has to stay valid while lines are pulled.
    table.lines = SheetLinesByBlock([rows, variant = m_setup.variant, voting, members = r.members](QList<SheetLine> &block) {
        return groupBlock(rows, variant, voting, members, block);
    });
    shape.tables = {table};
    return shape;
}

// The same rows and run serve both layouts, and the check box alone chooses between them.
void GroupedMembersConfig::PreviewReport()
{
    QueryRowSource rows = AuxRowsFromStart();
    const GroupedMembersRun r = run();
    if (CB_LV->isChecked())
        ReportPreview::Exec(GroupedMembersVotingList(rows, m_setup.layout, r), this);
    else
        ReportPreview::Exec(GroupedMembersList(rows, m_setup.layout, r), this);
}
