/*
 * Describes the maintenance form of table CID and hands it to MaintenanceForm. The list joins
 * CID_TIP to show the kind of place by name, while the record itself stores a number taken from
 * the combo's position. That is why kPlaceKinds has to agree with CID_TIP, and why UpdateListRow()
 * fills in the name itself after the base has rewritten the row.
 */
#include "registers/city_form.h"

#include "common/widgets/edit_mask.h"

#include <QComboBox>

namespace {

// Eight digits, five before the hyphen and three after: 12345678 is shown as 12345-678.
const QString kPostalCodeMask = QStringLiteral("!99999-999;0;_");

// The abbreviation itself is saved, so changing an entry's text would part it from the rows
// already stored. Keep the order in step with CID_EST, whose position rowSelect fetches to place
// the combo.
const QStringList kStates = {
    QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"),
    QStringLiteral("BA"), QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"),
    QStringLiteral("GO"), QStringLiteral("MA"), QStringLiteral("MG"), QStringLiteral("MS"),
    QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PE"),
    QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
    QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"),
    QStringLiteral("SE"), QStringLiteral("SP"), QStringLiteral("TO"),
};

// Same order as CID_TIP, whose DES the list shows for the stored index.
const QStringList kPlaceKinds = {
    QStringLiteral("Distrito"), QStringLiteral("Município"), QStringLiteral("Povoado"),
    QStringLiteral("Região Administrativa"),
};

// The inner join lists a city only if its ID_CID_TIP exists in CID_TIP; a row with an unknown kind
// would not appear in the list at all.
const QString kListSelect = QStringLiteral(
    "Select CID.*, CID_TIP.DES From CID INNER JOIN CID_TIP ON CID.ID_CID_TIP = CID_TIP.ID_CID_TIP");

} // namespace

QString TFCID_P::PostalCodeCell(const QVariant &value)
{
    // A city saved without a postal code stores an empty text; showing it as
    // a lone "-" reads like a code, so the cell stays empty.
    const QString digits = value.toString().trimmed();
    if (digits.isEmpty())
        return {};
    return FormatWithMask(kPostalCodeMask, digits);
}

RegisterDescription TFCID_P::Describe()
{
    RegisterDescription d;
    d.formName = QStringLiteral("FCID_P");
    d.formKey = QStringLiteral("FCID");
    d.caption = QStringLiteral("Manutenção de Cidades");

    d.table = QStringLiteral("CID");
    d.keyColumn = QStringLiteral("ID_CID");
    d.keyWidth = 5;

    d.gridColumns = {
        {QStringLiteral("Código"), 60, QStringLiteral("ID_CID")},
        {QStringLiteral("Nome"), 300, QStringLiteral("NOM")},
        {QStringLiteral("Estado"), 60, QStringLiteral("EST")},
        {QStringLiteral("CEP Único"), 90, QStringLiteral("CEP"), FieldFormat::with(&TFCID_P::PostalCodeCell)},
        {QStringLiteral("Tipo de Localidade"), 150, QStringLiteral("DES")},
    };
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_CID"), QStringLiteral("99999;0;_")},
        {QStringLiteral("Nome"), QStringLiteral("NOM"), {}, 50},
        {QStringLiteral("Estado"), QStringLiteral("EST"), {}, 2},
        {QStringLiteral("CEP"), QStringLiteral("CEP"), kPostalCodeMask},
    };
    // Both selects start from the same text, so a filtered list has the same columns as the full
    // one, including the joined DES.
    d.plainSelect = kListSelect;
    // The condition 1=1 is true for every row and changes nothing; the open parenthesis keeps the
    // appended search condition together as one group.
    d.filteredOpening = kListSelect + QStringLiteral(" WHERE 1=1 and (");
    // The state combo is put on the stored state through its position in CID_EST.
    d.rowSelect = QStringLiteral(
        "Select CID.*, CID_EST.ID_CID_EST From CID, CID_EST where (CID.EST = CID_EST.EST) and (ID_CID = '{KEY}')");

    FieldSpec nom;
    nom.name = QStringLiteral("EditNOM");
    nom.column = QStringLiteral("NOM");
    nom.label = QStringLiteral("Nome");
    nom.maxLength = 60;
    nom.requiredMessage = QStringLiteral("Nenhuma Cidade informada! Favor verificar.");
    nom.columnSpan = 4;

    FieldSpec est;
    est.name = QStringLiteral("EditEST");
    est.column = QStringLiteral("EST");
    est.label = QStringLiteral("Estado");
    est.kind = FieldKind::Combo;
    est.items = kStates;
    est.store = ComboStore::Text;
    // With ComboStore::Text the default is also the value that gets stored.
    est.defaultValue = QStringLiteral("MG");
    est.requiredMessage = QStringLiteral("Estado não informado! Favor verificar.");
    est.gridRow = 1;
    est.gridColumn = 0;

    // No required message is set: many cities have no single postal code, and PostalCodeCell()
    // shows the empty value as an empty cell.
    FieldSpec cep;
    cep.name = QStringLiteral("EditCEP");
    cep.column = QStringLiteral("CEP");
    cep.label = QStringLiteral("CEP Único");
    cep.kind = FieldKind::Masked;
    cep.editMask = kPostalCodeMask;
    cep.gridRow = 1;
    cep.gridColumn = 1;

    FieldSpec tip;
    tip.name = QStringLiteral("EditTIP");
    tip.column = QStringLiteral("ID_CID_TIP");
    tip.label = QStringLiteral("Tipo de Localidade");
    tip.kind = FieldKind::Combo;
    tip.items = kPlaceKinds;
    // The stored value is the position in kPlaceKinds, so the order of that list is part of the
    // data. Inserting a kind in the middle would give existing cities another kind; the default is
    // nevertheless given by its text.
    tip.store = ComboStore::Index;
    tip.defaultValue = QStringLiteral("Município");
    tip.requiredMessage = QStringLiteral("Tipo de Localidade não informada! Favor verificar.");
    tip.gridRow = 1;
    tip.gridColumn = 2;

    d.fields = {nom, est, cep, tip};

    // Name and state are compared together, since two states may each have a city of the same
    // name. The joiner keeps its default here, unlike the "or" of the activity form.
    DuplicateCheck sameName;
    sameName.columns = {QStringLiteral("NOM"), QStringLiteral("EST")};
    sameName.message = QStringLiteral("Cidade já cadastrada com o Código [ '{KEY}' ]! Favor verificar.");
    sameName.focusField = QStringLiteral("EditNOM");
    d.duplicates = {sameName};

    // Tables whose rows can refer to a city; a new table that stores ID_CID belongs in this list,
    // or its rows would not hold back a deletion.
    d.deleteGuards = {
        {QStringLiteral("ASS"), {}}, {QStringLiteral("CLI"), {}}, {QStringLiteral("CTB"), {}},
        {QStringLiteral("EMP"), {}}, {QStringLiteral("PMV"), {}},
    };
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir a Cidade ");

    d.reportFormName = QStringLiteral("FCID_I");
    d.reportCaption = QStringLiteral("Relatório de Cidades");
    d.reportTitle = QStringLiteral("Listagem de Cidades");
    // DES is not a column of CID; it is available to the report through the join in kListSelect.
    d.reportColumns = {
        {QStringLiteral("ID_CID"), QStringLiteral("Código"), 18},
        {QStringLiteral("NOM"), QStringLiteral("Nome"), 0},
        {QStringLiteral("EST"), QStringLiteral("Estado"), 16},
        {QStringLiteral("CEP"), QStringLiteral("CEP Único"), 24,
         FieldFormat::with([](const QVariant &v) { return FormatWithMask(kPostalCodeMask, v.toString()); })},
        {QStringLiteral("DES"), QStringLiteral("Tipo de Localidade"), 42},
    };

    d.gridNavigation = true;
    return d;
}

TFCID_P::TFCID_P(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
    // The field is fetched by name and may be null, so the tooltip is set only if it was found.
    if (QWidget *tip = Field(QStringLiteral("EditTIP")))
        tip->setToolTip(QStringLiteral("Tipo de Localidade"));
}

void TFCID_P::UpdateListRow(const QString &key)
{
    // The base handles the row's own columns first; DES is then taken from the combo's text. It
    // matches what the next search reads from CID_TIP only while kPlaceKinds has the same wording.
    MaintenanceForm::UpdateListRow(key);
    // The list shows the kind of place by its name, which the row's own
    // columns do not hold.
    if (QComboBox *tip = ComboField(QStringLiteral("EditTIP")))
        ListModel()->SetValue(QStringLiteral("DES"), Row(), tip->currentText());
}
