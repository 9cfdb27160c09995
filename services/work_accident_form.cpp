/*
 * Keeps the work-accident records (CAT): Describe hands the base form the table, grid, searches
 * and plain fields, and this class adds what that description does not hold. The company and
 * worker pairs and the period boxes are built by hand, so loading, clearing, checking and saving
 * each treat them apart from the described fields. A search passes SearchAllowed and then
 * ListStatement, which joins the typed text and the period into one statement. The placeholder
 * member code ties the worker parts together: under it the name lives in the CAT itself.
 */
#include "services/work_accident_form.h"

#include "app/data_module.h"
#include "app/register_pairs.h"
#include "app/search_period.h"
#include "app/picker_launchers.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/report/report_preview.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"
#include "services/work_accident_report.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kWorkAccidentFormName = QStringLiteral("FCAT_P");
// The same code is written out inside both selects below, so a change has to be made in all three
// places. The selects join ASS with an inner join, so ASS must hold a row with this code or the
// CATs of non-members drop out of the list.
const QString kNonMember = QStringLiteral("00000");
// Ends in "Where ", so a condition has to follow. ASSNOM is the hand-typed name for the
// placeholder code and the member's name otherwise.
const QString kWorkAccidentSelect = QStringLiteral(
    "Select CAT.*, CAT.DAT_E as CATDAT_E, EMP.NOM as EMPNOM, IF(CAT.ID_ASS = '00000', CAT.NAOASS, ASS.NOM) as "
    "ASSNOM From CAT INNER JOIN EMP ON CAT.ID_EMP = EMP.ID_EMP INNER JOIN ASS ON CAT.ID_ASS = ASS.ID_ASS Where ");
// The condition 1=1 is there so that the period clause, which begins with " and", can be appended
// directly.
const QString kPlainSelect = QStringLiteral(
    "Select CAT.*, CAT.DAT_E as CATDAT_E, EMP.NOM as EMPNOM, IF(CAT.ID_ASS = '00000',CAT.NAOASS,ASS.NOM) as ASSNOM "
    "From CAT INNER JOIN EMP ON CAT.ID_EMP = EMP.ID_EMP INNER JOIN ASS ON CAT.ID_ASS = ASS.ID_ASS Where 1=1");

} // namespace

RegisterDescription TFCAT_P::Describe()
{
    RegisterDescription d;
    d.formName = kWorkAccidentFormName;
    d.formKey = QStringLiteral("FCAT");
    d.caption = QStringLiteral("Manutenção de CAT (Saude do Trabalhador)");

    d.table = QStringLiteral("CAT");
    d.keyColumn = QStringLiteral("ID_CAT");
    d.keyWidth = 6;

    d.gridColumns = {
        {QStringLiteral("Código"), 58, QStringLiteral("ID_CAT")},
        {QStringLiteral("Nº do CAT"), 77, QStringLiteral("NUM_CAT")},
        {QStringLiteral("Empresa"), 204, QStringLiteral("EMPNOM")},
        {QStringLiteral("Associado"), 210, QStringLiteral("ASSNOM")},
        {QStringLiteral("Emissão"), 97, QStringLiteral("CATDAT_E"), FieldFormat::date()},
    };
    // The column text goes into Like and Order By as it stands. EMP.NOM needs its table name
    // because ASS has a NOM too, and ASSNOM is a computed column that ListStatement handles on its
    // own.
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_CAT"), QStringLiteral("999999;0;_")},
        {QStringLiteral("Empresa"), QStringLiteral("EMP.NOM"), {}, 50},
        {QStringLiteral("Associado"), QStringLiteral("ASSNOM"), {}, 50},
        {QStringLiteral("Numero"), QStringLiteral("NUM_CAT"), {}, 20},
    };
    // The form builds its own list statement (ListStatement); these keep the
    // template's a valid one.
    d.plainSelect = kPlainSelect;
    d.filteredOpening = kWorkAccidentSelect + QStringLiteral("(");
    d.rowSelect = QStringLiteral("Select * From CAT where (ID_CAT = '{KEY}')");

    FieldSpec num = MakeField("EditNUM", "NUM_CAT", QStringLiteral("Nº da CAT"), FieldKind::Text, 0, 0).Limit(20);
    FieldSpec datE = MakeField("EditDAT_E", "DAT_E", QStringLiteral("Data Emissão"), FieldKind::Date, 0, 1);
    FieldSpec issuer = MakeField("EditEMIT", "EMIT", QStringLiteral("Emissor"), FieldKind::Combo, 0, 2)
                           .Items({QStringLiteral("Empresa"), QStringLiteral("Sindicato")}, ComboStore::Text)
                           .Default(QStringLiteral("Empresa"));
    FieldSpec datA = MakeField("EditDAT_A", "DAT_A", QStringLiteral("Ocorrência"), FieldKind::Date, 1, 0);
    FieldSpec afast = MakeField("EditAFAST", "AFAST", QStringLiteral("Afastado"), FieldKind::Combo, 1, 1)
                          .Items({QStringLiteral("Sim"), QStringLiteral("Não")}, ComboStore::Text)
                          .Default(QStringLiteral("Sim"));
    FieldSpec tip = MakeField("EditTIP", "ACID_TIP", QStringLiteral("Tipo"), FieldKind::Combo, 1, 2)
                        .Items({QStringLiteral("Acidente"), QStringLiteral("Doença")}, ComboStore::Text)
                        .Default(QStringLiteral("Acidente"));
    FieldSpec pca =
        MakeField("EditPCA", "ACID_PCA", QStringLiteral("Parte do Corpo Atingida"), FieldKind::Text, 2, 0, 3).Limit(60);
    FieldSpec func = MakeField("EditFUNC", "ASS_FUN", QStringLiteral("Função"), FieldKind::Text, 3, 0).Limit(60);
    FieldSpec car = MakeField("EditCAR", "ASS_CAR", QStringLiteral("Cargo"), FieldKind::Text, 3, 1).Limit(60);
    FieldSpec set = MakeField("EditSET", "ASS_SET", QStringLiteral("Setor"), FieldKind::Text, 3, 2).Limit(60);
    FieldSpec obs = MakeField("EditOBS", "OBS", QStringLiteral("Observações"), FieldKind::Memo, 4, 0, 3);
    d.fields = {num, datE, issuer, datA, afast, tip, pca, func, car, set, obs};
    d.firstField = QStringLiteral("EditNUM");

    // The official number is unique; an alteration is not held to it.
    DuplicateCheck number;
    number.columns = {QStringLiteral("NUM_CAT")};
    number.onAlter = false;
    number.message = QStringLiteral("CAT já cadastrada com o Código [ '{KEY}' ]! Favor verificar.");
    number.focusField = QStringLiteral("EditNUM");
    d.duplicates = {number};

    // Nothing refers to a CAT.
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir a CAT ");

    d.insertLogText = QStringLiteral("FCAT - Incluido Dados");
    d.alterLogText = QStringLiteral("FCAT - Alterado Dados");
    d.deleteLogText = QStringLiteral("FCAT - Excluindo Dados");
    d.printLogText = QStringLiteral("FCAT - Imprimindo Dados");

    d.reportFormName = QString::fromLatin1(TFCAT_I::Name);
    d.reportCaption = TFCAT_I::Caption();
    d.logoFromFile = true;
    return d;
}

TFCAT_P::TFCAT_P(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
    // The base constructor has already received the description, so buildEditPage can look up its
    // fields by name to place the pairs between them.
    buildEditPage();
    buildPeriod();
    resize(900, 620);
}

void TFCAT_P::buildEditPage()
{
    EMP = RegisterPairs::Company().Make(kWorkAccidentFormName, P_CAD);

    LookupPairSettings ass = RegisterPairs::Member().Named(kWorkAccidentFormName, QStringLiteral("EditID_ASS"),
                                                           QStringLiteral("EditASS_NOM"), QStringLiteral("SB_ASS"));
    // Under this code the worker's name is typed by hand instead of coming from the member table;
    // NonMemberName and LoadRow rely on the same code.
    ass.typedNameCode = kNonMember;
    ASS = new LookupPair(ass, P_CAD);

    auto *pairs = new QVBoxLayout;
    pairs->setSpacing(1);
    pairs->addWidget(new QLabel(QStringLiteral("Dados da Empresa"), P_CAD));
    pairs->addWidget(EMP);
    pairs->addWidget(new QLabel(QStringLiteral("Dados do Associado"), P_CAD));
    pairs->addWidget(ASS);
    EditPageLayout()->insertLayout(1, pairs);

    // Qt orders tabbing by creation, and the pairs are made after the described fields, so without
    // this chain they would come last. Each call places its second widget right after its first,
    // so the calls must stay in this order: issuer, company, worker, date of occurrence.
    QWidget *issuer = Field(QStringLiteral("EditEMIT"));
    QWidget::setTabOrder(issuer, EMP->CodeEdit);
    QWidget::setTabOrder(EMP->CodeEdit, EMP->NameEdit);
    QWidget::setTabOrder(EMP->NameEdit, ASS->CodeEdit);
    QWidget::setTabOrder(ASS->CodeEdit, ASS->NameEdit);
    QWidget::setTabOrder(ASS->NameEdit, Field(QStringLiteral("EditDAT_A")));
}

void TFCAT_P::buildPeriod()
{
    const SearchPeriod period = AddSearchPeriod(GB_PESQ, QStringLiteral("Utilizar Período"), QStringLiteral("De..."),
                                                QStringLiteral("Até.."));
    // FormShow, PeriodClause and SearchAllowed read these pointers, so they must be set before the
    // form is shown or searched.
    CB_PER = period.CB_PER;
    EditDAT_I = period.EditDAT_I;
    EditDAT_F = period.EditDAT_F;
}

void TFCAT_P::FocusOn(QWidget *w)
{
    // The edit tab comes to the front first, because a field on a hidden tab cannot take the
    // keyboard. A null or disabled widget leaves both the tab and the focus as they were.
    if (w && w->isEnabled()) {
        PC_CAD->setCurrentWidget(TS_CAD);
        w->setFocus(Qt::OtherFocusReason);
    }
}

void TFCAT_P::FormShow()
{
    // The period is filled in before the base class shows the form, so a list statement built from
    // there on already reads these dates.
    ShowCurrentMonth({CB_PER, EditDAT_I, EditDAT_F});
    MaintenanceForm::FormShow();
}

// --- search ---------------------------------------------------------------

QString TFCAT_P::PeriodClause() const
{
    // Yields an empty text when the box is not ticked, so callers append the result without a
    // test. Otherwise it begins with " and" and needs a condition before it. Both ends are
    // included: 1 to 31 March takes in CATs issued on either day.
    if (!CB_PER->isChecked())
        return {};
    return QStringLiteral(" and (CAT.DAT_E >= ") + SqlDate(EditDAT_I->date()) + QStringLiteral(") and (CAT.DAT_E <= ")
           + SqlDate(EditDAT_F->date()) + QStringLiteral(")");
}

QString TFCAT_P::ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const
{
    // Builds one of three statements: everything in the period when nothing was typed, a union for
    // the worker's name, or a simple Like on the chosen column. The result is sorted by the
    // searched column in each case.
    const QString period = PeriodClause();
    if (typedText.isEmpty())
        return kPlainSelect + period + QStringLiteral("\nOrder By ") + item.column;
    // The pattern is joined in below without quotes being added, so SearchPattern has to return a
    // complete SQL literal.
    const QString pattern = SearchPattern(typedText, anywhere);
    // A Where clause cannot name the computed ASSNOM, so each source of the name gets its own
    // select. The period is repeated because a Where covers only its own half, while the closing
    // Order By sorts the whole union. A member's CAT is saved with an empty NAOASS, so typed text
    // finds it through ASS.NOM.
    if (item.column == QLatin1String("ASSNOM")) {
        // A worker is found by the typed name of a non-member or by a member's name.
        const QString unionAll = anywhere ? QStringLiteral("Union All") : QStringLiteral(" Union All");
        return kWorkAccidentSelect + QStringLiteral("(CAT.NAOASS LIKE ") + pattern + QStringLiteral(")") + period
               + unionAll + QLatin1Char('\n') + kWorkAccidentSelect + QStringLiteral("(ASS.NOM LIKE ") + pattern
               + QStringLiteral(")") + period + QStringLiteral("\nOrder By ASSNOM");
    }
    return kWorkAccidentSelect + QStringLiteral("(") + item.column + QStringLiteral(" LIKE ") + pattern
           + QStringLiteral(")") + period + QStringLiteral("\nOrder By ") + item.column;
}

bool TFCAT_P::SearchAllowed()
{
    // Equal dates pass and give a one-day period. With the box not ticked the dates play no part,
    // so their order is not checked.
    if (CB_PER->isChecked() && EditDAT_F->date() < EditDAT_I->date()) {
        ShowWarning(QStringLiteral("Data Inicial Maior que Final! Favor Verificar."));
        return false;
    }
    return true;
}

// --- showing a CAT ----------------------------------------------------------

void TFCAT_P::LoadRow(const QString &key)
{
    // The base class fills the described fields; the two pairs are not among them and are read
    // here with a query of their own.
    MaintenanceForm::LoadRow(key);
    // An empty key means there is no CAT to show, so the pairs are emptied and no query is run.
    if (key.isEmpty()) {
        EMP->Clear();
        ASS->Clear();
        return;
    }
    DataQuery &q = FDados->QTMP;
    q.Open(QStringLiteral("Select ID_EMP, ID_ASS, NAOASS From CAT where (ID_CAT = ") + SqlQuote(key)
           + QStringLiteral(")"));
    // The record is a copy, so its values can still be read after the query is closed. The query
    // object belongs to the data module, not to this form, and is released before the pairs are
    // filled.
    const QSqlRecord r = q.Query().record();
    q.Close();
    EMP->ShowCode(r.value(QStringLiteral("ID_EMP")).toString());
    const QString member = r.value(QStringLiteral("ID_ASS")).toString().trimmed();
    // A non-member's name comes from the CAT and not from the member table, so code and name are
    // set separately instead of through ShowCode.
    if (member == kNonMember) {
        ASS->SetCodeQuietly(member);
        ASS->SetName(r.value(QStringLiteral("NAOASS")).toString());
    } else {
        ASS->ShowCode(member);
    }
}

void TFCAT_P::NewRowDefaults()
{
    MaintenanceForm::NewRowDefaults();
    // The pairs are outside the described fields; without this a new CAT would start with the
    // company and worker of the one shown before.
    EMP->Clear();
    ASS->Clear();
}

// --- saving -------------------------------------------------------------------

QString TFCAT_P::NonMemberName() const
{
    // Being empty for a member, this also wipes the old typed name when a CAT is altered from a
    // non-member to a member.
    return ASS->Code() == kNonMember ? ASS->Name() : QString();
}

bool TFCAT_P::Validate()
{
    // The checks stop at the first missing entry, warn and put the cursor there. A number of
    // blanks alone counts as missing. A non-member passes the worker check because the placeholder
    // is itself a code.
    if (FieldValue(QStringLiteral("EditNUM")).trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("Numero não informado! Favor verificar."));
        FocusOn(Field(QStringLiteral("EditNUM")));
        return false;
    }
    if (EMP->Code().isEmpty()) {
        ShowWarning(QStringLiteral("Empresa não informada! Favor verificar."));
        FocusOn(EMP->CodeEdit);
        return false;
    }
    if (ASS->Code().isEmpty()) {
        ShowWarning(QStringLiteral("Associado não informado! Favor verificar."));
        FocusOn(ASS->CodeEdit);
        return false;
    }
    return true;
}

QString TFCAT_P::InsertStatement(const QString &key) const
{
    const auto v = [this](const char *field) { return SqlQuote(FieldValue(QString::fromLatin1(field))); };
    // The Insert names no columns, so these fifteen values must follow the column order of the CAT
    // table exactly. A column added to or moved in the table has to be matched here.
    const QStringList values = {
        SqlQuote(key), v("EditNUM"),  v("EditDAT_E"), v("EditEMIT"), SqlQuote(EMP->Code()),
        SqlQuote(ASS->Code()), SqlQuote(NonMemberName()), v("EditDAT_A"), v("EditAFAST"), v("EditTIP"),
        v("EditPCA"), v("EditFUNC"), v("EditCAR"), v("EditSET"), v("EditOBS"),
    };
    return QStringLiteral("Insert Into CAT Values (") + values.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString TFCAT_P::UpdateStatement(const QString &key) const
{
    const auto v = [this](const char *field) { return SqlQuote(FieldValue(QString::fromLatin1(field))); };
    // Columns are named here, so their order is free, unlike in InsertStatement. The key stands
    // only in the Where, so an alteration never changes the code of a CAT.
    return QStringLiteral("Update CAT Set NUM_CAT=") + v("EditNUM") + QStringLiteral(", DAT_E=") + v("EditDAT_E")
           + QStringLiteral(", EMIT=") + v("EditEMIT") + QStringLiteral(", ID_EMP=") + SqlQuote(EMP->Code())
           + QStringLiteral(", ID_ASS=") + SqlQuote(ASS->Code()) + QStringLiteral(", NAOASS=")
           + SqlQuote(NonMemberName()) + QStringLiteral(", DAT_A=") + v("EditDAT_A") + QStringLiteral(", AFAST=")
           + v("EditAFAST") + QStringLiteral(", ACID_TIP=") + v("EditTIP") + QStringLiteral(", ACID_PCA=")
           + v("EditPCA") + QStringLiteral(", ASS_FUN=") + v("EditFUNC") + QStringLiteral(", ASS_CAR=")
           + v("EditCAR") + QStringLiteral(", ASS_SET=") + v("EditSET") + QStringLiteral(", OBS=") + v("EditOBS")
           + QStringLiteral(" Where ID_CAT=") + SqlQuote(key);
}

void TFCAT_P::UpdateListRow(const QString &key)
{
    MaintenanceListModel *model = ListModel();
    // An empty list has no current row to write into.
    if (!model->HasRows())
        return;
    const int row = Row();
    // The shown row is patched from the form without running the search again, so it keeps its
    // place even if the new values would sort elsewhere. The worker's name box serves members and
    // non-members alike, as ASSNOM does in the select.
    model->SetValue(QStringLiteral("ID_CAT"), row, key);
    model->SetValue(QStringLiteral("NUM_CAT"), row, FieldValue(QStringLiteral("EditNUM")));
    model->SetValue(QStringLiteral("EMPNOM"), row, EMP->Name());
    model->SetValue(QStringLiteral("ASSNOM"), row, ASS->Name());
    // The grid column has a date format, so it gets a date and not the field's text. The cast
    // relies on a field of kind Date being a QDateEdit.
    model->SetValue(QStringLiteral("CATDAT_E"), row,
                    qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT_E")))->date());
}

void TFCAT_P::PrintList()
{
    // The layout's range captions keep their fixed texts on this path.
    PreviewListRows(QString::fromLatin1(TFCAT_I::Name), [this](RowSource &rows) {
        ReportPreview::Exec(TFCAT_I::RCAT1(rows, CatRangeCaptions(), TFCAT_I::LogoFile()), this);
    });
}
