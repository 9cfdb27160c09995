/*
 * Builds the field, grid and search descriptions of person registers and implements the form that
 * edits one such register. A search goes from the typed text through PersonSearch::Statement, with
 * the base form's statement as fallback, and MontarLista then fills the combined name cell of the
 * rows. A record is read by ReadRow, checked by Validate and written with InsertStatement or
 * UpdateStatement. The city code lives in the CID block and not in a FieldSpec, so reading,
 * checking and both statements treat it apart from the other fields. The person kind must be set
 * before the document is shown, because EditTIPChange picks the mask from it.
 */
#include "app/person_register_form.h"

#include "app/data_module.h"
#include "app/picker_launchers.h"
#include "app/report_config_form.h"
#include "common/cpf_cnpj.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/widgets/city_block.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/message_service.h"
#include "common/widgets/postal_code_fill.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The CPF mask has 11 digit places (3+3+3+2), the CNPJ mask 14 (2+3+3+4+2). EditTIPChange compares
// the field's current mask with these strings to see whether it has to change.
const QString kCpfMask = QStringLiteral("999.999.999-99;0;_");
const QString kCnpjMask = QStringLiteral("99.999.999/9999-99;0;_");

QList<FieldSpec> allPersonFields()
{
    // The trailing numbers are grid row, column and span on a page four columns wide: EditNOM with
    // 0, 1, 3 fills the first row beside EditTIP. The order of the EditTIP items matters, since
    // ReadRow selects index 0 for "Física" and 1 for "Jurídica", and IsNaturalPerson compares the
    // item's text.
    return {
        MakeField("EditTIP", "TIP", QStringLiteral("Pessoa"), FieldKind::Combo, 0, 0)
            .Items({QStringLiteral("Física"), QStringLiteral("Jurídica")}, ComboStore::Text),
        MakeField("EditNOM", "NOM", QStringLiteral("Nome / Razão Social"), FieldKind::Text, 0, 1, 3).Limit(60),
        MakeField("EditFAN", "FAN", QStringLiteral("Nome Fantasia"), FieldKind::Text, 1, 0, 2).Limit(40),
        MakeField("EditDAT_C", "DAT_C", QStringLiteral("Cadastro"), FieldKind::Date, 1, 2),
        MakeField("EditCNPJ", "CNPJ", QStringLiteral("CNPJ"), FieldKind::Masked, 1, 3).Mask(kCnpjMask),
        MakeField("EditIE", "IE", QStringLiteral("Insc. Estadual"), FieldKind::Text, 2, 0).Limit(20),
        MakeField("EditIM", "IM", QStringLiteral("Insc. Municipal"), FieldKind::Text, 2, 1).Limit(20),
        MakeField("EditSTATUS", "STATUS", QStringLiteral("Status"), FieldKind::Combo, 2, 2)
            .Items({QStringLiteral("Ativo"), QStringLiteral("Inativo")}, ComboStore::Text),
        MakeField("EditSITE", "SITE", QStringLiteral("Site"), FieldKind::Text, 3, 0, 2).Limit(50).Mixed(),
        MakeField("EditE_MAIL", "E_MAIL", QStringLiteral("e-mail (Geral)"), FieldKind::Text, 3, 2, 2)
            .Limit(100)
            .Mixed(),
        MakeField("EditCON", "CON", QStringLiteral("Contato"), FieldKind::Text, 4, 0, 2).Limit(30),
        MakeField("EditMAIL", "MAIL", QStringLiteral("e-mail"), FieldKind::Text, 4, 2, 2).Limit(100).Mixed(),
        MakeField("EditCEL", "CEL", QStringLiteral("Celular"), FieldKind::Masked, 5, 0).Mask(PhoneEditMask),
        MakeField("EditTEL", "TEL", QStringLiteral("Telefone"), FieldKind::Masked, 5, 1).Mask(PhoneEditMask),
        MakeField("EditFAX", "FAX", QStringLiteral("Fax"), FieldKind::Masked, 5, 2).Mask(PhoneEditMask),
        MakeField("EditCEP", "CEP", QStringLiteral("CEP"), FieldKind::Masked, 5, 3)
            .Mask(QStringLiteral("99999-999;0;_")),
        MakeField("EditBAI", "BAI", QStringLiteral("Bairro"), FieldKind::Text, 6, 0, 2).Limit(40),
        MakeField("EditLOGR", "LOGR", QStringLiteral("Logradouro"), FieldKind::Text, 6, 2, 2).Limit(60),
        MakeField("EditNUM", "NUM", QStringLiteral("Nº"), FieldKind::Text, 7, 0).Limit(6),
        MakeField("EditCMP", "CMP", QStringLiteral("Complemento"), FieldKind::Text, 7, 1).Limit(25),
        MakeField("EditDAT_U", "DAT_U", QStringLiteral("Última Alteração"), FieldKind::Date, 7, 2),
        MakeField("EditUSR", "USR", QStringLiteral("Alterado por"), FieldKind::Text, 7, 3).Limit(60),
        MakeField("EditOBS", "OBS", QStringLiteral("Observações"), FieldKind::Memo, 8, 0, 4).Mixed(),
    };
}

} // namespace

FieldSpec PersonField(const QString &name)
{
    // The table is built anew for the call and searched by field name; an unknown name gives a
    // default-constructed FieldSpec, not an error.
    for (const FieldSpec &f : allPersonFields())
        if (f.name == name)
            return f;
    return {};
}

// This order is what InsertStatement writes as positional values, so it has to follow the table's
// columns; moving a name here moves its value to another column. EditSTATUS, EditDAT_U and EditUSR
// are left out.
QList<FieldSpec> PlainPersonFields(const QString &kind)
{
    QList<FieldSpec> fields;
    for (const char *name : {"EditTIP",  "EditNOM",    "EditFAN",  "EditDAT_C", "EditCNPJ", "EditIE",  "EditIM",
                             "EditSITE", "EditE_MAIL", "EditCON",  "EditMAIL",  "EditCEL",  "EditTEL", "EditFAX",
                             "EditCEP",  "EditBAI",    "EditLOGR", "EditNUM",   "EditCMP",  "EditOBS"})
        fields << PersonField(QString::fromLatin1(name));
    // EditTIP must stay first in the list above, because the default kind is put on whatever field
    // comes first.
    fields.first().defaultValue = kind;
    return fields;
}

// The widths are taken in column order, from the code to the mobile number. The "Nome" column
// reads a cell that MontarLista composes from NOM and FAN, and PickedKey relies on that column
// being at index 1.
QList<GridColumn> PersonGridColumns(const QString &keyColumn, const std::array<int, 6> &widths)
{
    return {
        {QStringLiteral("Código"), widths[0], keyColumn},
        {QStringLiteral("Nome"), widths[1], kPersonNameCell},
        {QStringLiteral("CNPJ / CPF"), widths[2], QStringLiteral("CNPJ")},
        {QStringLiteral("Contato"), widths[3], QStringLiteral("CON")},
        {QStringLiteral("Telefone"), widths[4], QStringLiteral("TEL"), FieldFormat::phone()},
        {QStringLiteral("Celular"), widths[5], QStringLiteral("CEL"), FieldFormat::phone()},
    };
}

// The dateItem and cityItem of a PersonSearch are positions in the search list, so for this one
// they are 3 and 6. Inserting or reordering items means changing those indexes with them.
QList<SearchItem> PersonSearchItems(const QString &keyColumn)
{
    return {
        {QStringLiteral("Código"), keyColumn, QStringLiteral("99999;0;_")},
        {QStringLiteral("Pessoa Física/Jurídica"), QStringLiteral("TIP"), {}, 50},
        {QStringLiteral("Nome"), QStringLiteral("NOM")},
        {QStringLiteral("Data de Cadastro"), QStringLiteral("DAT_C"), QStringLiteral("99/99/9999;1;_"), 0, true},
        {QStringLiteral("CNPJ/CPF"), QStringLiteral("CNPJ")},
        {QStringLiteral("Telefone"), QStringLiteral("TEL"), {}, 15},
        {QStringLiteral("Cidade"), QStringLiteral("ID_CID")},
    };
}

// ---------------------------------------------------------------------------
// What the company and accounting-firm forms share
// ---------------------------------------------------------------------------

PersonRegisterForm::PersonRegisterForm(RegisterDescription description, PersonSearch search, QWidget *parent)
    : MaintenanceForm(std::move(description), parent)
    , m_search(std::move(search))
{
    // The null checks let a register omit some of these fields.
    for (const char *name : {"EditSITE", "EditE_MAIL", "EditMAIL"})
        if (QLineEdit *e = LineField(QString::fromLatin1(name)))
            SetLowerCase(e);
    // These are shown but not typed by the user. PlainPersonFields holds only EditDAT_C of the
    // three, hence the check before each is disabled.
    for (const char *name : {"EditDAT_C", "EditDAT_U", "EditUSR"})
        if (QWidget *w = Field(QString::fromLatin1(name)))
            w->setEnabled(false);

    m_refs = new QGridLayout;
    m_refs->setHorizontalSpacing(8);
    m_refs->setColumnStretch(1, 1);
    // Inserting before the layout's last item keeps that item below the reference rows, however
    // many are added later.
    EditPageLayout()->insertLayout(EditPageLayout()->count() - 1, m_refs);

    const QString formName = Description().formName;
    CityBlockSettings city = CityBlockSettings::Named(m_search.cityPrefix);
    city.launcher = &OpenCitySearch;
    // Being a callable, this looks the preference up when it is invoked, not while the form is
    // being built.
    city.savedColumn = [] { return SavedSearchColumn(QStringLiteral("FCID")); };
    city.telaName = formName;
    CID = new CityBlock(city, P_CAD);

    SB_C_CEP = new QToolButton(P_CAD);
    SB_C_CEP->setObjectName(QStringLiteral("SB_C_CEP"));
    SB_C_CEP->setText(QStringLiteral("CEP..."));
    SB_C_CEP->setToolTip(QStringLiteral("Pesquisar CEP"));
    // A click on the button leaves the focus where it was, so the click alone does not set off the
    // document check in eventFilter.
    SB_C_CEP->setFocusPolicy(Qt::NoFocus);
    // The fill works on the city block as well as on the address fields, so CID has to be created
    // first.
    CepFill = new PostalCodeFill(LineField(QStringLiteral("EditCEP")), CID, LineField(QStringLiteral("EditBAI")),
                                 LineField(QStringLiteral("EditLOGR")), SB_C_CEP, this);
    CepFill->TelaName = formName;
    CepFill->PostalCodeSearch = [this] { return OpenPostalCodeSearch(this); };
    AddReferenceRow(QStringLiteral("Cidade"), CID, SB_C_CEP);

    connect(ComboField(QStringLiteral("EditTIP")), &QComboBox::currentIndexChanged, this, [this] { EditTIPChange(); });
    // The signal reports later changes only; this call gives the labels and the mask their state
    // for the kind the combo starts with.
    EditTIPChange();
}

void PersonRegisterForm::AddReferenceRow(const QString &caption, QWidget *widget, QWidget *extra)
{
    // Taken before anything is added, since the first addWidget raises rowCount() and the
    // remaining cells would land on another row.
    const int row = m_refs->rowCount();
    auto *label = new QLabel(caption, P_CAD);
    label->setBuddy(widget);
    m_refs->addWidget(label, row, 0);
    m_refs->addWidget(widget, row, 1);
    if (extra)
        m_refs->addWidget(extra, row, 2);
}

bool PersonRegisterForm::IsNaturalPerson() const
{
    // Any other text counts as a legal person, including the empty text of a combo with nothing
    // selected.
    return ComboField(QStringLiteral("EditTIP"))->currentText() == QStringLiteral("Física");
}

// The name and document tests share one pair of parentheses so that the exclusion of the row's own
// key applies to both. Altering key 12 with name ANA and document 123 asks for (NOM = ANA OR CNPJ
// = 123) and (key <> 12). Without the parentheses AND would bind first, and the row being altered
// would match itself by name.
bool PersonRegisterForm::DuplicateOfNameOrDocument(bool inserting, const QString &key, bool documentOnAlteration)
{
    const RegisterDescription &d = Description();
    const QString document = FieldValue(QStringLiteral("EditCNPJ")).trimmed();
    QString sql = QStringLiteral("Select * From ") + d.table
                  + (inserting ? QStringLiteral(" Where (NOM = ") : QStringLiteral(" where (NOM = "))
                  + SqlQuote(FieldValue(QStringLiteral("EditNOM")));
    if (!document.isEmpty() && (inserting || documentOnAlteration))
        sql += QStringLiteral(" OR CNPJ=") + SqlQuote(document);
    sql += QStringLiteral(")");
    if (!inserting)
        sql += QStringLiteral(" and (") + d.keyColumn + QStringLiteral(" <> ") + SqlQuote(key) + QStringLiteral(")");
    const QString found = DuplicateKey(sql, d.keyColumn);
    if (found.isEmpty())
        return false;
    ShowWarning(Expand(kAlreadyRegisteredMessage, found));
    FocusField(QStringLiteral("EditNOM"));
    return true;
}

// --- the list -----------------------------------------------------------------

namespace {
// An item is recognised by having the caption found at the configured position, so captions must
// be unique within a register. An index left at -1 matches nothing.
bool isItem(const RegisterDescription &d, const SearchItem &item, int index)
{
    return index >= 0 && index < d.searchItems.size() && d.searchItems.at(index).caption == item.caption;
}
} // namespace

QString PersonSearch::Statement(const RegisterDescription &d, const SearchItem &item, const QString &typedText,
                                bool anywhere) const
{
    const QString table = d.table;
    const QString plain = QStringLiteral("Select * From ") + table;
    // Blank text is settled before the special columns are looked at, so it lists the whole
    // register for each of them, ordered by the item's own column.
    if (typedText.trimmed().isEmpty())
        return plain + QStringLiteral("\nOrder By ") + item.column;

    if (isItem(d, item, dateItem)) {
        // Only a whole date filters; a part of one lists the whole register.
        QString day = MaintenanceForm::TypedDateAsStored(typedText);
        // With dateRead the text is converted as a date when it has ten characters, or at any
        // length when searching anywhere: 05/03/2024 becomes 2024-03-05. A shorter text in a
        // search from the start keeps the result of TypedDateAsStored.
        if (dateRead && (anywhere || typedText.trimmed().size() == 10))
            day = DateFromText(typedText).toString(QStringLiteral("yyyy-MM-dd"));
        if (day.isEmpty())
            return plain + QStringLiteral("\nOrder By DAT_C");
        const QString filtered = plain + QStringLiteral(" Where (DAT_C LIKE ")
                                 + MaintenanceForm::SearchPattern(day, anywhere) + QStringLiteral(")");
        // The condition groups as (anywhere || dateAlwaysOrdered): a search from the start without
        // that flag returns its rows with no order line.
        return anywhere || dateAlwaysOrdered ? filtered + QStringLiteral("\nOrder By DAT_C") : filtered;
    }
    // Builds the search by the name in a related table, such as EMP joined to CID on ID_CID.
    // Selecting only the register's own columns keeps the other table's NOM from mixing with the
    // person's. The condition on the joined name also drops rows whose code has no match there,
    // although the join is a left join.
    const auto byNameOf = [&](const QString &other, const QString &key) {
        return QStringLiteral("Select ") + table + QStringLiteral(".* From ") + table + QStringLiteral(" left join ")
               + other + QStringLiteral(" on ") + table + QLatin1Char('.') + key + QStringLiteral(" = ") + other
               + QLatin1Char('.') + key + QStringLiteral(" Where (") + other + QStringLiteral(".NOM LIKE ")
               + MaintenanceForm::SearchPattern(typedText, anywhere) + QStringLiteral(")\nOrder By ") + key;
    };
    if (isItem(d, item, cityItem))
        return byNameOf(QStringLiteral("CID"), QStringLiteral("ID_CID"));
    if (isItem(d, item, regionalItem))
        return byNameOf(QStringLiteral("REG"), QStringLiteral("ID_REG"));
    return {};
}

// Choosing the date column both unchecks and disables automatic search. Leaving it enables the box
// again but does not restore the check mark.
void PersonSearch::ColumnChosen(MaintenanceForm *form) const
{
    const bool date = form->CB_FIELD->currentIndex() == dateItem;
    if (date)
        form->CB_PESQ->setChecked(false);
    form->CB_PESQ->setEnabled(!date);
}

QString PersonRegisterForm::ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const
{
    const QString statement = m_search.Statement(Description(), item, typedText, anywhere);
    return statement.isEmpty() ? MaintenanceForm::ListStatement(item, typedText, anywhere) : statement;
}

void PersonRegisterForm::CB_FIELDChange()
{
    // The base handler runs first, so the length set below is the one that remains.
    MaintenanceForm::CB_FIELDChange();
    const int item = CB_FIELD->currentIndex();
    if (item >= 0 && item < Description().searchItems.size()) {
        // A column without a limit of its own keeps the last one set.
        const SearchItem &s = Description().searchItems.at(item);
        // With the items of PersonSearchItems, choosing the person kind stores 50 and the name
        // then accepts 50 characters; after the telephone it accepts 15. Columns with an edit mask
        // leave the length alone.
        if (s.maxLength > 0)
            m_lastSearchLength = s.maxLength;
        else if (s.editMask.isEmpty() && m_lastSearchLength > 0)
            EditPESQ->setMaxLength(m_lastSearchLength);
    }
    m_search.ColumnChosen(this);
}

void PersonRegisterForm::MontarLista()
{
    // The rows must be loaded before their name cells can be composed. Data rows are numbered from
    // 1, so the loop includes DataRows() itself.
    MaintenanceForm::MontarLista();
    MaintenanceListModel *model = ListModel();
    for (int row = 1; row <= model->DataRows(); ++row)
        model->SetValue(kPersonNameCell, row,
                        JoinParts({{{}, model->Value(QStringLiteral("NOM"), row).toString()},
                                   {QStringLiteral(" - "), model->Value(QStringLiteral("FAN"), row).toString()}}));
}

void PersonRegisterForm::UpdateListRow(const QString &key)
{
    // An empty list has no current row to write to. Otherwise only the code and name cells change,
    // and the others keep what the last search loaded.
    if (!ListModel()->HasRows())
        return;
    // Until the next search the row shows the plain name.
    ListModel()->SetValue(Description().keyColumn, Row(), key);
    ListModel()->SetValue(kPersonNameCell, Row(), FieldValue(QStringLiteral("EditNOM")));
}

// Either configuration test is skipped while its setting is empty, so a register with neither
// hands back the code.
QString PersonRegisterForm::PickedKey(bool) const
{
    // A range of the register's report configuration ordered by name takes
    // the name as the list shows it.
    if ((!m_search.reportConfigForm.isEmpty() && ReportConfigForm::IsOpenInNameOrder(m_search.reportConfigForm))
        || (!m_search.reportConfigTable.isEmpty() && ReportConfigForm::IsNameRangeOpenOn(m_search.reportConfigTable)))
        return Cell(1, Row());
    return CurrentKey();
}

// --- the edit page ------------------------------------------------------------

void PersonRegisterForm::EditTIPChange()
{
    const bool fisica = IsNaturalPerson();
    // Labels are found by object name, "Label_" plus the field's name; a register without the
    // field has no such label and is passed over.
    const auto label = [this](const char *field, const QString &caption) {
        if (auto *l = findChild<QLabel *>(QStringLiteral("Label_") + QString::fromLatin1(field)))
            l->setText(caption);
    };
    label("EditFAN", fisica ? QStringLiteral("Apelido") : QStringLiteral("Nome Fantasia"));
    label("EditCNPJ", fisica ? QStringLiteral("CPF") : QStringLiteral("CNPJ"));
    label("EditIE", fisica ? QStringLiteral("Cart. Identidade") : QStringLiteral("Insc. Estadual"));
    label("EditIM", fisica ? QStringLiteral("Outro documento") : QStringLiteral("Insc. Municipal"));
    QLineEdit *cnpj = LineField(QStringLiteral("EditCNPJ"));
    const QString mask = fisica ? kCpfMask : kCnpjMask;
    // The text is taken out under the old mask and put back under the new one, since the two place
    // their separators differently. When the mask is already right the field is not touched, so
    // repeated calls are harmless to the typed text.
    if (EditMaskOf(cnpj) != mask) {
        const QString digits = MaskedText(cnpj);
        ApplyEditMask(cnpj, mask);
        SetMaskedText(cnpj, digits);
    }
}

bool PersonRegisterForm::EditCNPJExit()
{
    const QString digits = MaskedText(LineField(QStringLiteral("EditCNPJ"))).trimmed();
    const bool fisica = IsNaturalPerson();
    // A blank document gets no exemption here and goes through the same check. An invalid number
    // is only questioned: the user may keep it, and Validate does not test it again.
    if (fisica ? IsValidCPF(digits) : IsValidCNPJ(digits))
        return true;
    if (AskYesNo(fisica ? QStringLiteral("CPF inválido! Deseja continuar?")
                        : QStringLiteral("CNPJ inválido! Deseja continuar?")))
        return true;
    LineField(QStringLiteral("EditCNPJ"))->setFocus(Qt::OtherFocusReason);
    return false;
}

QHash<QString, QVariant> PersonRegisterForm::ReadRow(const QString &key, const QStringList &extraColumns)
{
    const RegisterDescription &d = Description();
    EditCOD->setText(key);
    // The query belongs to the data module and is not private to this form, so the values are
    // copied into `row` and the query is closed before any field is filled.
    DataQuery &q = FDados->QAUX;
    q.Open(QStringLiteral("Select * From ") + d.table + QStringLiteral(" Where (") + d.keyColumn + QStringLiteral(" = ")
           + SqlQuote(key) + QStringLiteral(")"));
    QHash<QString, QVariant> row;
    for (const QString &column : extraColumns)
        row.insert(column, q.Text(column));
    row.insert(QStringLiteral("ID_CID"), q.Text(QStringLiteral("ID_CID")));
    for (const FieldSpec &spec : d.fields)
        row.insert(spec.column, q.Value(spec.column));
    q.Close();

    // The kind first: it sets the mask the document is shown through.
    ComboField(QStringLiteral("EditTIP"))
        ->setCurrentIndex(row.value(QStringLiteral("TIP")).toString() == QStringLiteral("Jurídica") ? 1 : 0);
    // Called directly because setCurrentIndex emits no change signal when the index stays the
    // same. A TIP other than "Jurídica", even an empty one, has selected "Física".
    EditTIPChange();
    for (const FieldSpec &spec : d.fields)
        if (spec.name != QLatin1String("EditTIP") && spec.kind != FieldKind::Combo)
            SetFieldValue(spec.name, row.value(spec.column));
    CID->ShowCode(row.value(QStringLiteral("ID_CID")).toString());
    return row;
}

void PersonRegisterForm::LoadRow(const QString &key)
{
    if (key.isEmpty())
        NewRowDefaults();
    else
        ReadRow(key, {});
}

void PersonRegisterForm::NewRowDefaults()
{
    // The base form knows nothing of the city block, so it is cleared separately, and the labels
    // and mask are then matched to the default kind.
    MaintenanceForm::NewRowDefaults();
    CID->Clear();
    EditTIPChange();
}

bool PersonRegisterForm::Validate()
{
    // Brings the edit tab forward before setting the focus, so the field to correct is visible. It
    // returns false so that each check can refuse and leave in one statement.
    const auto refuse = [this](const QString &message, QWidget *focus) {
        ShowWarning(message);
        PC_CAD->setCurrentWidget(TS_CAD);
        focus->setFocus(Qt::OtherFocusReason);
        return false;
    };
    if (FieldValue(QStringLiteral("EditNOM")).trimmed().isEmpty())
        return refuse(Expand(kNoSubjectMessage), Field(QStringLiteral("EditNOM")));
    if (ComboField(QStringLiteral("EditTIP"))->currentIndex() < 0)
        return refuse(QStringLiteral("Campo \"Tipo(Física/Juridica)\" em branco! Favor verificar."),
                      Field(QStringLiteral("EditTIP")));
    if (CID->Code().isEmpty())
        return refuse(QStringLiteral("Nenhuma CIDADE informada! Favor verificar."), CID->CodeEdit);
    return true;
}

// The statement names no columns, so the values must match the table's order exactly: key, then
// the described fields, with the city code right after CEP. For CEP followed by BAI the values run
// CEP, ID_CID, BAI. A description without CEP would leave the city out.
QString PersonRegisterForm::InsertStatement(const QString &key) const
{
    QStringList values = {SqlQuote(key)};
    for (const FieldSpec &spec : Description().fields) {
        values << FieldSql(spec.name);
        if (spec.column == QLatin1String("CEP"))
            values << SqlQuote(CID->Code());
    }
    return QStringLiteral("Insert Into ") + Description().table + QStringLiteral(" Values (")
           + values.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString PersonRegisterForm::UpdateStatement(const QString &key) const
{
    const RegisterDescription &d = Description();
    // Starting with NOM lets every later assignment begin with a comma; the loop then skips NOM so
    // that it is not set twice.
    QString sql =
        QStringLiteral("Update ") + d.table + QStringLiteral(" Set NOM=") + FieldSql(QStringLiteral("EditNOM"));
    for (const FieldSpec &spec : d.fields) {
        if (spec.column == QLatin1String("NOM") || spec.column == QLatin1String("DAT_C"))
            continue;
        sql += QStringLiteral(", ") + spec.column + QLatin1Char('=') + FieldSql(spec.name);
        if (spec.column == QLatin1String("CEP"))
            sql += QStringLiteral(", ID_CID=") + SqlQuote(CID->Code());
    }
    return sql + QStringLiteral(" Where ") + d.keyColumn + QLatin1Char('=') + SqlQuote(key);
}

bool PersonRegisterForm::eventFilter(QObject *watched, QEvent *event)
{
    // The flag stops the check from starting again when its own question or the returned focus
    // moves the focus once more. Switching windows or opening a popup does not count as leaving
    // the field, nor does losing focus while the form is hidden or the edit panel disabled.
    if (event->type() == QEvent::FocusOut && !m_askingDocument && watched == Field(QStringLiteral("EditCNPJ"))) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible()
            && P_CAD->isEnabled()) {
            m_askingDocument = true;
            // The answer is not needed here, as EditCNPJExit puts the focus back itself; the event
            // still goes on to the base filter.
            EditCNPJExit();
            m_askingDocument = false;
        }
    }
    return MaintenanceForm::eventFilter(watched, event);
}
