/*
 * Adapts the general maintenance template to the PMV table: Describe supplies the columns, fields,
 * searches and guards, and the constructor adds the widgets that the description does not hold.
 * The person kind in EditTIP governs the edit page, because EditTIPClick rewrites five captions
 * and swaps the mask of the document field. The city and activity codes live in CID and ATI,
 * outside the field list, so loading, clearing and both SQL statements treat them separately. The
 * document check runs when focus leaves the field and once more from Validate.
 */
#include "registers/movement_folder_form.h"

#include "app/data_module.h"
#include "app/form_registry.h"
#include "app/picker_launchers.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/cpf_cnpj.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/widgets/city_block.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"
#include "common/widgets/postal_code_fill.h"
#include "registers/movement_folder_report.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Shared by the description, the activity pair, the city block and the postal-code fill, so that
// all four carry the same form name.
const QString kMovementFolderFormName = QStringLiteral("FPMV_P");

// Adapter for the grid, which hands over a QVariant: a null value becomes an empty string, and
// surrounding blanks go before FormatPhone sees the text.
QString phoneCell(const QVariant &value)
{
    return FormatPhone(value.toString().trimmed());
}

} // namespace

// Static, because the constructor passes the result to MaintenanceForm before any member of this
// form exists. The field names set here are the strings that LineField, ComboField, Field and
// FieldSql are called with further down, so renaming a field means renaming it there too.
RegisterDescription TFPMV_P::Describe()
{
    RegisterDescription d;
    d.formName = kMovementFolderFormName;
    d.formKey = QStringLiteral("FPMV");
    d.caption = QStringLiteral("Manutenção de Pastas de Movimentação");

    d.table = QStringLiteral("PMV");
    d.keyColumn = QStringLiteral("ID_PMV");
    d.keyWidth = 3;
    // No full-range test: with "999" taken the key allocator refuses a new
    // folder with the register-full message, and alterations go on.
    d.fullRangeTest = false;

    d.gridColumns = {
        {QStringLiteral("Código"), 50, QStringLiteral("ID_PMV")},
        {QStringLiteral("Razão Social / Nome"), 330, QStringLiteral("NOM")},
        {QStringLiteral("Cadastro"), 75, QStringLiteral("DAT_C"), FieldFormat::date()},
        {QStringLiteral("Contato"), 150, QStringLiteral("CON")},
        {QStringLiteral("Celular"), 95, QStringLiteral("CEL"), FieldFormat::with(&phoneCell)},
        {QStringLiteral("Telefone"), 95, QStringLiteral("TEL"), FieldFormat::with(&phoneCell)},
    };
    // The statements are the form's own (ListStatement); the columns are
    // what each item searches and orders by.
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_PMV"), QStringLiteral("999;0;_")},
        {QStringLiteral("Nome"), QStringLiteral("NOM"), {}, 50},
        {QStringLiteral("Cadastro"), QStringLiteral("DAT_C"), QStringLiteral("!99/99/9999;1;_"), 0, true},
        {QStringLiteral("Contato"), QStringLiteral("CON"), {}, 30},
        {QStringLiteral("Telefone"), QStringLiteral("TEL"), PhoneEditMask},
    };
    d.plainSelect = QStringLiteral("Select * From PMV");
    d.filteredOpening = QStringLiteral("Select * FROM PMV Where (");

    // The order of the items matters: LoadRow selects index 0 for PersonKindFisica and index 1 for
    // PersonKindJuridica, and a blank page also takes index 1. The column keeps the item's text
    // rather than its index, which is why LoadRow compares TIP with the same two constants.
    FieldSpec tip = MakeField("EditTIP", "TIP", QStringLiteral("Tipo"), FieldKind::Text, 0, 1);
    tip.kind = FieldKind::Combo;
    tip.items = {PersonKindFisica, PersonKindJuridica};
    tip.store = ComboStore::Text;
    tip.defaultValue = PersonKindJuridica;
    FieldSpec nom =
        MakeField("EditNOM", "NOM", QStringLiteral("Razão Social / Nome"), FieldKind::Text, 0, 2, 3).Limit(100);
    nom.requiredMessage = QStringLiteral("Nenhuma Pasta de Movimentação informada! Favor verificar.");
    FieldSpec fan =
        MakeField("EditFAN", "FAN", QStringLiteral("Nome Fantasia / Apelido"), FieldKind::Text, 1, 1, 2).Limit(40);
    FieldSpec dat = MakeField("EditDAT", "DAT_C", QStringLiteral("Data Cadastro"), FieldKind::Text, 0, 0);
    dat.kind = FieldKind::Date;
    // Starts with the CNPJ mask to agree with the default kind, PersonKindJuridica. EditTIPClick
    // replaces it when the kind calls for another one.
    FieldSpec cnpj = MakeField("EditCNPJ", "CNPJ", QStringLiteral("CNPJ / CPF"), FieldKind::Masked, 1, 3)
                         .Mask(CnpjEditMask);
    FieldSpec ie = MakeField("EditIE", "IE", QStringLiteral("IE / CI"), FieldKind::Text, 2, 0).Limit(20);
    FieldSpec im = MakeField("EditIM", "IM", QStringLiteral("IM / CT"), FieldKind::Text, 2, 1).Limit(20);
    FieldSpec site = MakeField("EditSITE", "SITE", QStringLiteral("Site"), FieldKind::Text, 5, 2, 2).Limit(100).Mixed();
    FieldSpec email =
        MakeField("EditEMAIL", "EMAIL", QStringLiteral("e-mail (Geral)"), FieldKind::Text, 5, 0, 2).Limit(100).Mixed();
    FieldSpec con =
        MakeField("EditCON", "CON", QStringLiteral("Pessoa de Contato"), FieldKind::Text, 3, 0, 2).Limit(30);
    FieldSpec mail =
        MakeField("EditMAIL", "MAIL", QStringLiteral("e-mail"), FieldKind::Text, 3, 2, 2).Limit(100).Mixed();
    FieldSpec cel = MakeField("EditCEL", "CEL", QStringLiteral("Celular"), FieldKind::Masked, 4, 0).Mask(PhoneEditMask);
    FieldSpec tel = MakeField("EditTEL", "TEL", QStringLiteral("Telefone"), FieldKind::Masked, 4, 1).Mask(PhoneEditMask);
    FieldSpec fax = MakeField("EditFAX", "FAX", QStringLiteral("Fax"), FieldKind::Masked, 4, 2).Mask(PhoneEditMask);
    FieldSpec cep = MakeField("EditCEP", "CEP", QStringLiteral("CEP"), FieldKind::Masked, 6, 0)
                        .Mask(QStringLiteral("!99999-999;0;_"));
    FieldSpec lgr = MakeField("EditLGR", "LGR", QStringLiteral("Logradouro"), FieldKind::Text, 6, 1, 2).Limit(60);
    FieldSpec num = MakeField("EditNUM", "NUM", QStringLiteral("Número"), FieldKind::Text, 6, 3).Limit(20);
    FieldSpec cmp = MakeField("EditCMP", "CMP", QStringLiteral("Complemento"), FieldKind::Text, 7, 0).Limit(20);
    FieldSpec bai = MakeField("EditBAI", "BAI", QStringLiteral("Bairro"), FieldKind::Text, 7, 1, 2).Limit(40);
    FieldSpec obs = MakeField("EditOBS", "OBS", QStringLiteral("Observações"), FieldKind::Text, 8, 0, 5).Mixed();
    obs.kind = FieldKind::Memo;
    FieldSpec codsin = MakeField("EditCODSIN", "CODSIN", QStringLiteral("Código Sindical"), FieldKind::Masked, 1, 0)
                           .Mask(QStringLiteral("!999.999.99999-9;0;_"));
    // In the table's column order; the city and the activity are the
    // reference widgets' own.
    d.fields = {tip, nom, fan, dat, cnpj, ie, im, site, email, con, mail, cel, tel, fax, cep, bai, lgr, num, cmp,
                obs, codsin};
    d.firstField = QStringLiteral("EditTIP");

    // Names must be unique. The message has a {KEY} slot for the code of the folder that already
    // has the name, and the focus goes to the name field.
    DuplicateCheck same;
    same.columns = {QStringLiteral("NOM")};
    same.message = QStringLiteral("Pasta de Movimentação já cadastrada com o Código [ '{KEY}' ]! Favor verificar.");
    same.focusField = QStringLiteral("EditNOM");
    d.duplicates = {same};

    // A billing type prints its folder as the creditor of its slips, so a
    // folder named by one is kept as well.
    d.deleteGuards = {{QStringLiteral("COB_CB"), {}}, {QStringLiteral("COB_PRE"), {}}, {QStringLiteral("CONFIX"), {}},
                      {QStringLiteral("LAN"), {}},    {QStringLiteral("PAR"), {}},     {QStringLiteral("TIP_COB"), {}}};
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir a Pasta de Movimentação ");

    d.reportFormName = QStringLiteral("FPMV_I");
    d.reportCaption = QStringLiteral("Relatório de Pastas de Movimentação");
    d.reportTitle = QStringLiteral("Listagem de Pastas de Movimentação");
    d.reportColumns = TFPMV_I::SummaryColumns();
    return d;
}

// The base constructor comes first, since everything below looks up fields by the names in the
// description. The labels must be found before the closing EditTIPClick, and CID must be created
// before the postal-code fill that receives it.
TFPMV_P::TFPMV_P(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
    // These three were marked Mixed in Describe; here they are set to lower case as well. EditOBS
    // is also Mixed but is left out, so notes keep the case in which they are typed.
    for (const char *name : {"EditSITE", "EditEMAIL", "EditMAIL"})
        SetLowerCase(LineField(QString::fromLatin1(name)));
    // Finds a caption by its object name, "Label_" plus the field's name. EditTIPClick uses the
    // five pointers without testing them, so each field named here has to be in the description.
    const auto label = [this](const char *field) {
        return P_CAD->findChild<QLabel *>(QStringLiteral("Label_") + QString::fromLatin1(field));
    };
    LabelNOM = label("EditNOM");
    LabelFAN = label("EditFAN");
    LabelCNPJ = label("EditCNPJ");
    LabelIE = label("EditIE");
    LabelIM = label("EditIM");

    // The saved search column is given as a function, so it is looked up when the pair asks for it
    // and not fixed while the form is being built.
    LookupPairSettings activity;
    activity.table = QStringLiteral("ATI");
    activity.keyWidth = 5;
    activity.nameEditName = QStringLiteral("EditATINOM");
    activity.launcher = &OpenActivitySearch;
    activity.savedColumn = [] { return SavedSearchColumn(QStringLiteral("FATI")); };
    activity.clearNameWithCode = false;
    activity.telaName = kMovementFolderFormName;
    ATI = new LookupPair(activity, P_CAD);

    CityBlockSettings city = CityBlockSettings::Named(QString());
    city.launcher = &OpenCitySearch;
    city.savedColumn = [] { return SavedSearchColumn(QStringLiteral("FCID")); };
    city.clearNameWithCode = false;
    city.telaName = kMovementFolderFormName;
    CID = new CityBlock(city, P_CAD);

    SB_CEP = new QToolButton(P_CAD);
    SB_CEP->setObjectName(QStringLiteral("SB_CEP"));
    SB_CEP->setText(QStringLiteral("CEP..."));
    SB_CEP->setToolTip(QStringLiteral("Pesquisar CEP"));
    // A click on this button leaves the focus where it was. If it took the focus from EditCNPJ,
    // the click itself would set off the document check in eventFilter.
    SB_CEP->setFocusPolicy(Qt::NoFocus);
    CepFill = new PostalCodeFill(LineField(QStringLiteral("EditCEP")), CID, LineField(QStringLiteral("EditBAI")),
                                 LineField(QStringLiteral("EditLGR")), SB_CEP, this);
    CepFill->TelaName = kMovementFolderFormName;
    CepFill->PostalCodeSearch = [this] { return OpenPostalCodeSearch(this); };

    // Created without a parent; the page layout adopts it in insertLayout below. The labels and
    // reference widgets belong to P_CAD from the start.
    auto *refs = new QGridLayout;
    refs->setHorizontalSpacing(8);
    const auto addRow = [&](int row, const QString &caption, QWidget *w, QWidget *extra = nullptr) {
        auto *l = new QLabel(caption, P_CAD);
        l->setBuddy(w);
        refs->addWidget(l, row, 0);
        refs->addWidget(w, row, 1);
        if (extra)
            refs->addWidget(extra, row, 2);
    };
    addRow(0, QStringLiteral("Dados da Atividade (Código / Nome)"), ATI);
    addRow(1, QStringLiteral("Dados da Cidade (Código / Nome)"), CID, SB_CEP);
    refs->setColumnStretch(1, 1);
    // Goes in just before the last item of the page: with three items the index is 2, and the old
    // last item moves to 3. An empty layout would give -1, which Qt treats as an append.
    EditPageLayout()->insertLayout(EditPageLayout()->count() - 1, refs);

    // The signal fires only when the index really changes, so the direct call after it is needed
    // to set the captions and mask for the initial kind.
    connect(ComboField(QStringLiteral("EditTIP")), &QComboBox::currentIndexChanged, this, [this] { EditTIPClick(); });
    EditTIPClick();
}

// --- list -------------------------------------------------------------------

QString TFPMV_P::ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const
{
    // The column name comes from the search items in Describe. What the user types enters the
    // statement only through SearchPattern or as a date that has been parsed and written out
    // again.
    const QString column = item.column;
    // Blank text means no filter, for the date item as well: every folder is listed, ordered by
    // the chosen column.
    if (typedText.trimmed().isEmpty())
        return QStringLiteral("Select * From PMV\nOrder By ") + column;
    if (item.date) {
        const QString day = typedText.trimmed();
        // Only a whole date filters, and then by that day alone; a part of
        // one lists every folder in date order. A date that does not exist
        // ends the search with its message and an empty list.
        if (day.size() != 10)
            return QStringLiteral("Select * From PMV\nOrder By ") + column;
        // The typed date is turned into the stored order, so 05/03/2024 searches for
        // '2024-03-05%'. The trailing % also accepts a value that has a time after the day.
        const QDate date = DateFromText(day);
        return QStringLiteral("Select * From PMV Where (DAT_C LIKE '") + date.toString(QStringLiteral("yyyy-MM-dd"))
               + QStringLiteral("%')");
    }
    // SearchPattern supplies the whole right-hand side of LIKE, quotes included, and decides from
    // the anywhere flag where the text may match.
    return QStringLiteral("Select * FROM PMV Where PMV.") + column + QStringLiteral(" LIKE ")
           + SearchPattern(typedText, anywhere) + QStringLiteral("\nOrder By PMV.") + column;
}

QString TFPMV_P::FolderListQuery() const
{
    return ListQuery();
}

// --- the edit page ------------------------------------------------------------

void TFPMV_P::EditTIPClick()
{
    // Works from the text shown in the combo, not from its index, and can be repeated without
    // harm: the document is touched only if its mask has to change. LoadRow and NewRowDefaults
    // call it directly because setting an index that is already current emits no signal.
    const QString kind = ComboField(QStringLiteral("EditTIP"))->currentText();
    QLineEdit *cnpj = LineField(QStringLiteral("EditCNPJ"));
    QString mask;
    if (kind == PersonKindFisica) {
        LabelNOM->setText(QStringLiteral("Nome"));
        LabelFAN->setText(QStringLiteral("Apelido"));
        LabelCNPJ->setText(QStringLiteral("C.P.F."));
        LabelIE->setText(QStringLiteral("Cart. Identidade"));
        LabelIM->setText(QStringLiteral("Cart. Trabalho"));
        mask = CpfEditMask;
    } else if (kind == PersonKindJuridica) {
        LabelNOM->setText(QStringLiteral("Razão Social"));
        LabelFAN->setText(QStringLiteral("Nome Fantasia"));
        LabelCNPJ->setText(QStringLiteral("C.N.P.J."));
        LabelIE->setText(QStringLiteral("Insc. Estadual"));
        LabelIM->setText(QStringLiteral("Insc. Municipal"));
        mask = CnpjEditMask;
    } else {
        // Any other text, such as that of a combo with nothing selected, gets captions naming both
        // kinds and leaves the mask empty, so either document can be typed.
        LabelNOM->setText(QStringLiteral("Nome / Razão Social"));
        LabelFAN->setText(QStringLiteral("Apelido / Nome Fantasia"));
        LabelCNPJ->setText(QStringLiteral("CPF / CNPJ"));
        LabelIE->setText(QStringLiteral("CI / IE"));
        LabelIM->setText(QStringLiteral("CT / IM"));
    }
    // The document is read out through the old mask and put back through the new one, because its
    // separators belong to the mask and not to the number. With the same mask nothing is
    // rewritten.
    if (EditMaskOf(cnpj) != mask) {
        const QString digits = MaskedText(cnpj);
        ApplyEditMask(cnpj, mask);
        // With no mask to bound the input, the length has to be limited explicitly, and before the
        // text is put back.
        if (mask.isEmpty())
            cnpj->setMaxLength(20);
        SetMaskedText(cnpj, digits);
    }
    // Runs for every kind, even if the document mask did not change: these two fields hold free
    // text, so the mask is removed and the 20-character limit from Describe is set again.
    for (const char *name : {"EditIE", "EditIM"}) {
        QLineEdit *e = LineField(QString::fromLatin1(name));
        ApplyEditMask(e, QString());
        e->setMaxLength(20);
    }
}

// Returns true if the number is valid for its kind, if the kind is neither of the two, or if the
// user chooses to continue. False comes only after a refusal, with the focus already back on the
// document. An empty document gets no exemption here and goes through the same validity test.
bool TFPMV_P::EditCNPJExit()
{
    const QString kind = ComboField(QStringLiteral("EditTIP"))->currentText();
    const QString document = MaskedText(LineField(QStringLiteral("EditCNPJ"))).trimmed();
    QString question;
    if (kind == PersonKindFisica && !IsValidCPF(document))
        question = QStringLiteral("CPF inválido! Deseja continuar?");
    else if (kind == PersonKindJuridica && !IsValidCNPJ(document))
        question = QStringLiteral("CNPJ inválido! Deseja continuar?");
    // An empty question means there is nothing to object to, and the short circuit then keeps the
    // message from appearing.
    if (question.isEmpty() || AskYesNo(question))
        return true;
    FocusField(QStringLiteral("EditCNPJ"));
    return false;
}

// An empty key prepares a blank page; any other key reads the row, sets the kind, fills the fields
// and lastly shows the activity and city codes.
void TFPMV_P::LoadRow(const QString &key)
{
    if (key.isEmpty()) {
        MaintenanceForm::LoadRow(key);
        SetFieldValue(QStringLiteral("EditDAT"), Clock::Today());
        // Index 1 is PersonKindJuridica. If it was already selected no signal comes, hence the
        // explicit EditTIPClick below.
        ComboField(QStringLiteral("EditTIP"))->setCurrentIndex(1);
        ATI->Clear();
        CID->Clear();
        EditTIPClick();
        return;
    }
    EditCOD->setText(key);
    // QAUX is a query shared through the data module. The row is copied out and the query closed
    // before any widget is touched, so nothing that the widgets trigger can disturb the values
    // still to be shown.
    DataQuery &q = FDados->QAUX;
    q.Open(QStringLiteral("Select * From PMV where ID_PMV = ") + SqlQuote(key));
    QHash<QString, QVariant> row;
    for (const FieldSpec &spec : Description().fields)
        row.insert(spec.column, q.Value(spec.column));
    // Read apart from the loop because neither column has a FieldSpec; both must be fetched before
    // the close.
    const QString city = q.Text(QStringLiteral("ID_CID")).trimmed();
    const QString activity = q.Text(QStringLiteral("ID_ATI")).trimmed();
    q.Close();

    // The kind first: it sets the mask the document is shown through.
    QComboBox *tip = ComboField(QStringLiteral("EditTIP"));
    const QString kind = row.value(QStringLiteral("TIP")).toString();
    if (kind == PersonKindFisica)
        tip->setCurrentIndex(0);
    else if (kind == PersonKindJuridica)
        tip->setCurrentIndex(1);
    EditTIPClick();
    // The kind is skipped because it is already set. The document can now be written through its
    // final mask.
    for (const FieldSpec &spec : Description().fields)
        if (spec.name != QLatin1String("EditTIP"))
            SetFieldValue(spec.name, row.value(spec.column));
    ATI->ShowCode(activity);
    CID->ShowCode(city);
}

// The base fills in the defaults from the description, but it knows nothing of ATI and CID, which
// would otherwise keep the codes of the folder shown before.
void TFPMV_P::NewRowDefaults()
{
    MaintenanceForm::NewRowDefaults();
    ATI->Clear();
    CID->Clear();
    EditTIPClick();
}

// --- saving -----------------------------------------------------------------

bool TFPMV_P::Validate()
{
    // The template's own checks come first, so a folder that fails them is turned back without the
    // user being asked about its document.
    if (!MaintenanceForm::Validate())
        return false;
    // Asked once more before saving; the folder is saved whatever the answer.
    EditCNPJExit();
    return true;
}

// The statement names no columns, so the 24 values must stand in the exact column order of PMV:
// the key first, the city 17th, after CEP, and the activity 23rd, before CODSIN. A column added to
// the table needs its value at the same position here.
QString TFPMV_P::InsertStatement(const QString &key) const
{
    const auto v = [this](const char *field) { return FieldSql(QString::fromLatin1(field)); };
    // FieldSql already yields a finished SQL value; the key and the two reference codes are plain
    // strings and need SqlQuote.
    const QStringList values = {
        SqlQuote(key), v("EditTIP"),  v("EditNOM"),  v("EditFAN"), v("EditDAT"),     v("EditCNPJ"),
        v("EditIE"),   v("EditIM"),   v("EditSITE"), v("EditEMAIL"), v("EditCON"),   v("EditMAIL"),
        v("EditCEL"),  v("EditTEL"),  v("EditFAX"),  v("EditCEP"),   SqlQuote(CID->Code()), v("EditBAI"),
        v("EditLGR"),  v("EditNUM"),  v("EditCMP"),  v("EditOBS"),   SqlQuote(ATI->Code()), v("EditCODSIN"),
    };
    return QStringLiteral("Insert Into PMV Values (") + values.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// Sets 23 columns, those of the insert without the key. Each is named, so their order is free, but
// a field left out here would keep its old value after an alteration.
QString TFPMV_P::UpdateStatement(const QString &key) const
{
    const auto v = [this](const char *field) { return FieldSql(QString::fromLatin1(field)); };
    const QList<QPair<const char *, QString>> pairs = {
        {"NOM", v("EditNOM")},   {"TIP", v("EditTIP")},     {"FAN", v("EditFAN")},      {"DAT_C", v("EditDAT")},
        {"CNPJ", v("EditCNPJ")}, {"IE", v("EditIE")},       {"IM", v("EditIM")},        {"SITE", v("EditSITE")},
        {"EMAIL", v("EditEMAIL")}, {"CON", v("EditCON")},   {"MAIL", v("EditMAIL")},    {"CEL", v("EditCEL")},
        {"TEL", v("EditTEL")},   {"FAX", v("EditFAX")},     {"CEP", v("EditCEP")},      {"ID_CID", SqlQuote(CID->Code())},
        {"BAI", v("EditBAI")},   {"LGR", v("EditLGR")},     {"NUM", v("EditNUM")},      {"CMP", v("EditCMP")},
        {"OBS", v("EditOBS")},   {"ID_ATI", SqlQuote(ATI->Code())}, {"CODSIN", v("EditCODSIN")},
    };
    QStringList set;
    // Each pair becomes one assignment, for example CON='ANA', and the join below puts the commas
    // only between them.
    for (const auto &[column, value] : pairs)
        set << QString::fromLatin1(column) + QLatin1Char('=') + value;
    return QStringLiteral("Update PMV Set ") + set.join(QStringLiteral(", ")) + QStringLiteral(" Where ID_PMV=")
           + SqlQuote(key);
}

// --- events -----------------------------------------------------------------

bool TFPMV_P::eventFilter(QObject *watched, QEvent *event)
{
    // The type test comes first because the cast to QFocusEvent below is valid only for a focus
    // event. The flag stops a second question: the message and the return of focus can themselves
    // produce focus events while the first is being handled.
    if (event->type() == QEvent::FocusOut && !m_askingDocument && watched == Field(QStringLiteral("EditCNPJ"))) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // A message or picker coming up is not the user leaving the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible()
            && P_CAD->isEnabled()) {
            m_askingDocument = true;
            EditCNPJExit();
            m_askingDocument = false;
        }
    }
    // The event goes on to the base whatever the answer was; a refusal has already acted by moving
    // the focus back.
    return MaintenanceForm::eventFilter(watched, event);
}
