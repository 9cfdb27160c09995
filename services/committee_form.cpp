/*
 * Maintains the committee terms: it lists them by search text and period, edits one term with its
 * company and its elected, and prints the committee report of a term. The base form drives the
 * work and calls the overrides here for whatever the field list cannot express, namely the
 * optional mandate dates, the company pair and the grid of elected. The grid is filled by LoadRow,
 * emptied for a new term and written by SaveChildRows next to the term's own row. The editor of
 * the elected opens with the edit mode and closes when the form returns to its list buttons.
 */
#include "services/committee_form.h"

#include "common/unit_of_work.h"

#include "app/data_module.h"
#include "app/register_pairs.h"
#include "app/search_period.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/report/report_preview.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"
#include "common/widgets/radio_group.h"
#include "common/widgets/ticked_date_time_edit.h"
#include "services/committee_elected_editor.h"
#include "services/committee_report.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kCommitteeFormName = QStringLiteral("FCIPA_P");
// "Where 1=1" lets each further condition be appended with a leading "and", whether or not another
// precedes it. The inner join supplies EMPNOM and leaves out a term whose company has no row in
// EMP.
const QString kSelect =
    QStringLiteral("Select CIPA.*, EMP.NOM as EMPNOM From CIPA INNER JOIN EMP ON CIPA.ID_EMP = EMP.ID_EMP Where 1=1 ");
const QString kElectedOfTerm = QStringLiteral("Delete From CIPA_ELEITOS Where ID_CIPA = ");
constexpr int kDateWidth = 110;

// The order of the RG_PER choices and of the column array in PeriodClause.
enum PeriodDate { Inscricao, Pleito, Mandato };

QDate FirstOfMonth()
{
    const QDate today = Clock::Today();
    return QDate(today.year(), today.month(), 1);
}

// The day count comes from the month itself, so a February gives 28 or 29.
QDate LastOfMonth()
{
    const QDate today = Clock::Today();
    return QDate(today.year(), today.month(), today.daysInMonth());
}

} // namespace

RegisterDescription TFCIPA_P::Describe()
{
    RegisterDescription d;
    d.formName = kCommitteeFormName;
    d.formKey = QStringLiteral("FCIPA");
    d.caption = QStringLiteral("Manutenção de CIPA");

    d.table = QStringLiteral("CIPA");
    d.keyColumn = QStringLiteral("ID_CIPA");
    d.keyWidth = 6;

    const FieldFormat date = FieldFormat::date();
    d.gridColumns = {
        {QStringLiteral("Código"), 58, QStringLiteral("ID_CIPA")},
        {QStringLiteral("Empresa"), 232, QStringLiteral("EMPNOM")},
        {QStringLiteral("Inscrição"), 91, QStringLiteral("DAT_I"), date},
        {QStringLiteral("Pleito"), 90, QStringLiteral("DAT_P"), date},
        {QStringLiteral("Inicio Mandato"), 87, QStringLiteral("DAT_IM"), date},
        {QStringLiteral("Fim Mandato"), 85, QStringLiteral("DAT_FM"), date},
    };
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("CIPA.ID_CIPA"), QStringLiteral("999999;0;_")},
        {QStringLiteral("Empresa"), QStringLiteral("EMP.NOM"), {}, 50},
    };
    // The form builds its own list statement (ListStatement) with the period.
    d.plainSelect = kSelect;
    d.filteredOpening = kSelect + QStringLiteral("and (");
    // Reads CIPA without the join, since the fields below need the term's own columns; LoadRow
    // fetches the company itself.
    d.rowSelect = QStringLiteral("Select * From CIPA where (ID_CIPA = '{KEY}')");

    // The first four dates are plain date fields and hold a date at all times. The mandate dates
    // are custom because they may be absent; their names must match those used in SetCustomField
    // and Mandate.
    d.fields = {
        MakeField("EditDAT_I", "DAT_I", QStringLiteral("Inicio"), FieldKind::Date, 0, 0).Wide(kDateWidth),
        MakeField("EditDAT_IF", "DAT_IF", QStringLiteral("Fim"), FieldKind::Date, 0, 1).Wide(kDateWidth),
        MakeField("EditDAT_P", "DAT_P", QStringLiteral("Inicio"), FieldKind::Date, 0, 2).Wide(kDateWidth),
        MakeField("EditDAT_PF", "DAT_PF", QStringLiteral("Fim"), FieldKind::Date, 0, 3).Wide(kDateWidth),
        MakeField("EditDAT_IM", "DAT_IM", QStringLiteral("Inicio Mandato"), FieldKind::Custom, 1, 0)
            .Wide(kDateWidth + 24),
        MakeField("EditDAT_FM", "DAT_FM", QStringLiteral("Fim Mandato"), FieldKind::Custom, 1, 1).Wide(kDateWidth + 24),
    };
    d.firstField = QStringLiteral("EditDAT_I");

    d.deleteGuards = {{QStringLiteral("CIPA_ELEITOS")}};
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir a CIPA ");

    d.insertLogText = QStringLiteral("FCIPA - Incluindo Dados");
    d.alterLogText = QStringLiteral("FCIPA - Alterando Dados");
    d.deleteLogText = QStringLiteral("FCIPA - Excluir Dados");
    d.printLogText = QStringLiteral("FCIPA - Imprimindo Dados");

    d.reportFormName = QString::fromLatin1(TFCIPA_I::Name);
    d.reportCaption = QStringLiteral("Relatório de CIPA");
    d.reportTitle = QStringLiteral("Listagem de CIPA");
    d.reportColumns = TFCIPA_I::Columns();
    return d;
}

TFCIPA_P::TFCIPA_P(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
    buildEditPage();
    buildPeriod();
    // The action becomes the context menu of the list through ActionsContextMenu, with no menu
    // object to build.
    auto *print = new QAction(QStringLiteral("Imprimir"), G_LISTA);
    print->setObjectName(QStringLiteral("Imprimir"));
    connect(print, &QAction::triggered, this, [this] { ImprimirClick(); });
    G_LISTA->addAction(print);
    G_LISTA->setContextMenuPolicy(Qt::ActionsContextMenu);
    resize(900, 680);
}

void TFCIPA_P::buildEditPage()
{
    EditDAT_IM = new TickedDateTimeEdit(TickedDateTimeEdit::Kind::Date, QStringLiteral("EditDAT_IM"), QString());
    EditDAT_FM = new TickedDateTimeEdit(TickedDateTimeEdit::Kind::Date, QStringLiteral("EditDAT_FM"), QString());
    // Hands the two widgets to the fields of the same name that Describe declared as custom.
    SetCustomField(QStringLiteral("EditDAT_IM"), EditDAT_IM);
    SetCustomField(QStringLiteral("EditDAT_FM"), EditDAT_FM);

    // The two periods' titles over their pairs of dates.
    auto *periods = new QHBoxLayout;
    for (const QString &title : {QStringLiteral(" Período de Inscrição "), QStringLiteral(" Período de Pleito ")}) {
        auto *label = new QLabel(title, P_CAD);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setFixedWidth(2 * kDateWidth + 10);
        periods->addWidget(label);
    }
    periods->addStretch(1);
    // The layout positions 0, 2 and 3 used in this method count what is already there, so the
    // order of these insertions matters.
    EditPageLayout()->insertLayout(0, periods);

    EMP = RegisterPairs::Company().Make(kCommitteeFormName, P_CAD);
    auto *company = new QVBoxLayout;
    company->setSpacing(1);
    company->addWidget(new QLabel(QStringLiteral("Dados da Empresa"), P_CAD));
    company->addWidget(EMP);
    EditPageLayout()->insertLayout(2, company);
    // The company pair is created after the fields, so it is linked into the tab order by hand:
    // mandate end, company code, company name.
    QWidget::setTabOrder(EditDAT_FM, EMP->CodeEdit);
    QWidget::setTabOrder(EMP->CodeEdit, EMP->NameEdit);

    Eleitos = new CommitteeElectedEditor(P_CAD);
    // The stretch of 1 gives the spare height of the page to the grid of elected.
    EditPageLayout()->insertWidget(3, Eleitos, 1);
}

void TFCIPA_P::buildPeriod()
{
    const SearchPeriod period = AddSearchPeriod(GB_PESQ, QStringLiteral("Utilizar Período"), QStringLiteral("De..."),
                                                QStringLiteral("Até.."), QStringLiteral("EditDAT"),
                                                QStringLiteral("EditDAT_F"));
    CB_PER = period.CB_PER;
    EditDAT = period.EditDAT_I;
    EditDAT_F = period.EditDAT_F;
    RG_PER = new TRadioGroup(QStringLiteral(" Utilizar Data "),
                             {QStringLiteral("Inscrição"), QStringLiteral("Pleito"), QStringLiteral("Mandato")}, 3,
                             GB_PESQ);
    RG_PER->setObjectName(QStringLiteral("RG_PER"));
    RG_PER->SetItemIndex(Inscricao);
    // Goes in before the last item of the row, so that item stays at the end.
    period.Row->insertWidget(period.Row->count() - 1, RG_PER);
}

void TFCIPA_P::FormShow()
{
    // The dates are set before the base form shows itself, so a list statement built there already
    // reads the current month.
    EditDAT->setDate(FirstOfMonth());
    EditDAT_F->setDate(LastOfMonth());
    MaintenanceForm::FormShow();
    Eleitos->DesativarTodosComponentesEleicao();
}

// --- the editor of the elected follows the term --------------------------------------

void TFCIPA_P::AtivarButoes()
{
    MaintenanceForm::AtivarButoes();
    // Covers a call made before buildEditPage has created the editor.
    if (Eleitos)
        Eleitos->DesativarTodosComponentesEleicao();
}

void TFCIPA_P::B_NOVOClick()
{
    MaintenanceForm::B_NOVOClick();
    // The base may decline to enter the edit mode, so the state is checked after its call; the
    // editor opens just when a new term is really being typed.
    if (InEditMode() && EditKind() == 0)
        Eleitos->AtivarTodosComponentesEleicao();
}

void TFCIPA_P::B_ALTERARClick()
{
    MaintenanceForm::B_ALTERARClick();
    // As for a new term, with kind 1 standing for an alteration; LoadRow fills the grid, and this
    // call opens the editor without touching its rows.
    if (InEditMode() && EditKind() == 1)
        Eleitos->AtivarTodosComponentesEleicao();
}

// --- search ---------------------------------------------------------------

QString TFCIPA_P::PeriodClause() const
{
    // An unticked period adds nothing, and the caller can append the result as it is.
    if (!CB_PER->isChecked())
        return {};
    static const QString columns[] = {QStringLiteral("CIPA.DAT_I"), QStringLiteral("CIPA.DAT_P"),
                                      QStringLiteral("CIPA.DAT_IM")};
    // The index is held to 0..2, so a group with no choice (-1) falls back to the registration
    // date.
    const QString column = columns[qBound(0, RG_PER->ItemIndex(), 2)];
    // Both ends count: with Pleito chosen and 1 to 31 May, a term starting its vote on either day
    // is listed. Just the start date of each period is compared, not its end.
    return QStringLiteral(" and ( ") + column + QStringLiteral(" >= ") + SqlDate(EditDAT->date())
           + QStringLiteral(") and ( ") + column + QStringLiteral(" <= ") + SqlDate(EditDAT_F->date())
           + QStringLiteral(")");
}

QString TFCIPA_P::ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const
{
    // The list is ordered by the same column that is searched, so a search by Empresa also sorts
    // by EMP.NOM.
    const QString order = QStringLiteral("\nOrder By ") + item.column;
    // Without typed text the LIKE is dropped, and the period alone, if ticked, limits the list.
    if (typedText.isEmpty())
        return kSelect + PeriodClause() + order;
    return kSelect + QStringLiteral("and (") + item.column + QStringLiteral(" LIKE ")
           + SearchPattern(typedText, anywhere) + QStringLiteral(") ") + PeriodClause() + order;
}

// --- the term on the edit page ------------------------------------------------------

TickedDateTimeEdit *TFCIPA_P::Mandate(const QString &name) const
{
    // Maps a custom field's name to its widget. Other names give nullptr, which both callers test
    // before use.
    if (name == QLatin1String("EditDAT_IM"))
        return EditDAT_IM;
    if (name == QLatin1String("EditDAT_FM"))
        return EditDAT_FM;
    return nullptr;
}

QString TFCIPA_P::CustomFieldValue(const FieldSpec &spec) const
{
    const TickedDateTimeEdit *edit = Mandate(spec.name);
    // An unticked date counts as no value, whatever day the widget still shows.
    if (!edit || !edit->Checked())
        return {};
    return edit->Date().toString(QStringLiteral("yyyy-MM-dd"));
}

void TFCIPA_P::SetCustomFieldValue(const FieldSpec &spec, const QVariant &value)
{
    TickedDateTimeEdit *edit = Mandate(spec.name);
    if (!edit)
        return;
    const QDate date = value.toDate();
    // A null or unreadable value unticks the date and leaves the day in the widget unchanged, so
    // the tick alone says whether the term has a mandate date.
    edit->SetChecked(date.isValid());
    if (date.isValid())
        edit->SetDate(date);
}

void TFCIPA_P::LoadRow(const QString &key)
{
    MaintenanceForm::LoadRow(key);
    // Comes before the test of the key, so that an empty key also leaves no elected from the term
    // shown before, and because MontarListaELEIT does not shrink the grid.
    Eleitos->LimparListaELEIT();
    if (key.isEmpty()) {
        EMP->Clear();
        return;
    }
    DataQuery &q = FDados->QTMP;
    // The company is not among the described fields, so its code is read here and shown through
    // the pair.
    q.Open(QStringLiteral("Select ID_EMP From CIPA where (ID_CIPA = ") + SqlQuote(key) + QStringLiteral(")"));
    const QString company = q.Text(QStringLiteral("ID_EMP"));
    q.Close();
    EMP->ShowCode(company);
    Eleitos->MontarListaELEIT(key);
}

void TFCIPA_P::NewRowDefaults()
{
    MaintenanceForm::NewRowDefaults();
    // These names must stay plain date fields: the cast result is used without a test, and another
    // widget type would give a null pointer.
    for (const char *name : {"EditDAT_I", "EditDAT_P"})
        qobject_cast<QDateEdit *>(Field(QString::fromLatin1(name)))->setDate(FirstOfMonth());
    for (const char *name : {"EditDAT_IF", "EditDAT_PF"})
        qobject_cast<QDateEdit *>(Field(QString::fromLatin1(name)))->setDate(LastOfMonth());
    // The mandate dates get a useful starting day but stay unticked, so they are saved as Null
    // unless the user ticks them.
    EditDAT_IM->SetDate(FirstOfMonth());
    EditDAT_IM->SetChecked(false);
    EditDAT_FM->SetDate(LastOfMonth());
    EditDAT_FM->SetChecked(false);
    EMP->Clear();
    Eleitos->LimparListaELEIT();
}

// --- saving and deleting ------------------------------------------------------------

bool TFCIPA_P::Validate()
{
    // The company is required because the list joins on it; a term without one would be stored but
    // not shown.
    if (EMP->Code().isEmpty()) {
        ShowWarning(QStringLiteral("Empresa não informada! Favor verificar."));
        // The page is brought to the front first, since an edit on a hidden page cannot show the
        // focus.
        PC_CAD->setCurrentWidget(TS_CAD);
        EMP->CodeEdit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

QString TFCIPA_P::MandateSql(const TickedDateTimeEdit *edit) const
{
    // Writes the unquoted word Null for an absent date; quoting the empty field value would send
    // an empty string to a date column instead.
    return edit->Checked() ? SqlDate(edit->Date()) : QStringLiteral("Null");
}

// Names no columns, so the eight values must follow the table's order: key, registration start and
// end, vote start and end, mandate start and end, company. A change to the columns of CIPA has to
// be matched here.
QString TFCIPA_P::InsertStatement(const QString &key) const
{
    const auto v = [this](const char *field) { return SqlQuote(FieldValue(QString::fromLatin1(field))); };
    const QStringList values = {SqlQuote(key),           v("EditDAT_I"),          v("EditDAT_IF"),
                                v("EditDAT_P"),          v("EditDAT_PF"),         MandateSql(EditDAT_IM),
                                MandateSql(EditDAT_FM),  SqlQuote(EMP->Code())};
    return QStringLiteral("Insert Into CIPA Values (") + values.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// Names each column, so unlike the insert it does not depend on the table's order. The same rules
// apply to the values: quoted fields, and Null for an unticked mandate date.
QString TFCIPA_P::UpdateStatement(const QString &key) const
{
    const auto v = [this](const char *field) { return SqlQuote(FieldValue(QString::fromLatin1(field))); };
    return QStringLiteral("Update CIPA Set DAT_I=") + v("EditDAT_I") + QStringLiteral(", DAT_IF=") + v("EditDAT_IF")
           + QStringLiteral(", DAT_P=") + v("EditDAT_P") + QStringLiteral(", DAT_PF=") + v("EditDAT_PF")
           + QStringLiteral(", DAT_IM=") + MandateSql(EditDAT_IM) + QStringLiteral(", DAT_FM=")
           + MandateSql(EditDAT_FM) + QStringLiteral(", ID_EMP=") + SqlQuote(EMP->Code())
           + QStringLiteral(" Where ID_CIPA=") + SqlQuote(key);
}

// A new term has no stored elected, so the deletion runs just for an alteration. It must come
// before the rows are written, or it would remove them again.
void TFCIPA_P::SaveChildRows(const QString &key, bool inserting)
{
    // The stored elected are replaced as a whole: a row removed from the grid
    // goes from the table too.
    if (!inserting)
        FDados->QAUX.ExecSQL(kElectedOfTerm + SqlQuote(key));
    const QString rows = Eleitos->ReplaceStatement(key);
    // An empty grid gives no statement; after an alteration the deletion above has then already
    // left the term without elected.
    if (!rows.isEmpty())
        FDados->QAUX.ExecSQL(rows);
}

QString TFCIPA_P::SeenDigest(const QString &key, bool lock)
{
    // The elected are saved with the term, as the grid shows them.
    const QString term = MaintenanceForm::SeenDigest(key, lock);
    // An empty digest is passed on as it is. Adding the slash and the elected would make it
    // non-empty and hide that the base had nothing to report.
    if (term.isEmpty())
        return term;
    return term + QLatin1Char('/')
           + StoredRowsDigest(QStringLiteral("CIPA_ELEITOS"), QStringLiteral("ID_CIPA = ") + SqlQuote(key),
                              QStringLiteral("ID_CIPA_ELEITOS"), lock);
}

QStringList TFCIPA_P::DeletionStatements(const QString &key) const
{
    // The elected are deleted by the same key as the term, so none are left pointing to a term
    // that is gone.
    return {DeleteStatement(key), kElectedOfTerm + SqlQuote(key)};
}

void TFCIPA_P::UpdateListRow(const QString &key)
{
    MaintenanceForm::UpdateListRow(key);
    MaintenanceListModel *model = ListModel();
    if (!model->HasRows())
        return;
    const int row = Row();
    // Copies what the form holds into the list row for the columns handled here: the company pair
    // and the mandate dates. An unticked date becomes an empty QVariant, so the cell does not keep
    // the earlier date.
    model->SetValue(QStringLiteral("ID_EMP"), row, EMP->Code());
    model->SetValue(QStringLiteral("EMPNOM"), row, EMP->Name());
    model->SetValue(QStringLiteral("DAT_IM"), row, EditDAT_IM->Checked() ? QVariant(EditDAT_IM->Date()) : QVariant());
    model->SetValue(QStringLiteral("DAT_FM"), row, EditDAT_FM->Checked() ? QVariant(EditDAT_FM->Date()) : QVariant());
}

// --- the committee report of one term ------------------------------------------------

void TFCIPA_P::ImprimirClick()
{
    // Stays empty until the read has built the document, which is what the test before the preview
    // relies on.
    std::optional<ReportDocument> doc;
    const auto read = [&] {
        DataQuery &q = FDados->QTMP;
        q.Close();
        q.Open(TFCIPA_I::TermStatement(EditCOD->text()));
        // Opening may leave the query on its first row; moving it before that row lets the row
        // source start from the beginning.
        q.Query().seek(QSql::BeforeFirstRow);
        try {
            QueryRowSource rows(q.Query());
            doc = TFCIPA_I::RSIPA(rows, TFCIPA_I::LogoFile());
        } catch (...) {
            // The query is closed on this path too before the exception goes on, so QTMP is not
            // left open for its next user.
            q.Close();
            throw;
        }
        q.Close();
    };
    // A term chosen on the list is printed as the list showed it: one
    // changed since is told and shown as stored first. The report is read in
    // the check's snapshot, so a term stored between the two is not printed.
    if (!EditCOD->text().trimmed().isEmpty()) {
        if (!ReadShownRecordAsSeen([&](const QString &) { read(); }))
            return;
    } else if (!Guarded(read)) {
        return;
    }
    if (!doc)
        return;
    // The document is complete and QTMP closed by now, so the preview does not hold the query
    // while it is open.
    Guarded([&] {
        // Tela names the report while the preview runs and is set back to this form on both ways
        // out; without the catch, a failed preview would leave the report's name there.
        AppState().Tela = QString::fromLatin1(TFCIPA_I::Name);
        try {
            ReportPreview::Exec(*doc, this);
        } catch (...) {
            AppState().Tela = kCommitteeFormName;
            throw;
        }
        AppState().Tela = kCommitteeFormName;
    });
}
