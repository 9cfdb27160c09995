/*
 * Describes the clinic register to the generic person form and overrides the few points where
 * clinics differ. Describe and clinicSearch are passed to the base constructor, which works from
 * them; the overrides then settle duplicates, the key handed back by a pick and the page of the
 * list print. Columns and page layout come from TFCLI_I, so the print made here and the clinic
 * report share them.
 */
#include "services/clinic_form.h"

#include "services/clinic_report.h"

#include <QHash>

RegisterDescription TFCLI_P::Describe()
{
    RegisterDescription d;
    d.formName = QStringLiteral("FCLI_P");
    d.formKey = QStringLiteral("FCLI");
    d.caption = QStringLiteral("Manutenção de Clinicas");

    d.table = QStringLiteral("CLI");
    d.keyColumn = QStringLiteral("ID_CLI");
    d.keyWidth = 5;
    d.fullRangeTest = true;

    d.gridColumns = PersonGridColumns(QStringLiteral("ID_CLI"), {45, 222, 94, 102, 89, 85});
    d.searchItems = PersonSearchItems(QStringLiteral("ID_CLI"));
    d.plainSelect = QStringLiteral("Select * From CLI");
    d.filteredOpening = QStringLiteral("Select * From CLI Where (");

    // The person fields, captioned as this form has always captioned them.
    const QHash<QString, QString> captions = {
        {QStringLiteral("EditTIP"), QStringLiteral("Tipo")},
        {QStringLiteral("EditNOM"), QStringLiteral("Nome")},
        {QStringLiteral("EditDAT_C"), QStringLiteral("Data de Cadastro")},
        {QStringLiteral("EditE_MAIL"), QStringLiteral("E-Mail (Geral)")},
        {QStringLiteral("EditCON"), QStringLiteral("Pessoa de Contato")},
        {QStringLiteral("EditMAIL"), QStringLiteral("E-Mail")},
        {QStringLiteral("EditNUM"), QStringLiteral("Número")},
    };
    d.fields = PlainPersonFields(QStringLiteral("Jurídica"));
    // Looks each field up by name and falls back to the label it already has, so a field missing
    // from the table keeps its general caption. EditNOM, for example, becomes "Nome".
    for (FieldSpec &f : d.fields)
        f.label = captions.value(f.name, f.label);
    d.firstField = QStringLiteral("EditNOM");

    d.deleteGuards = {{QStringLiteral("CONS"), {}}};
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir {TIP} {DES_S} ");

    d.alterLogText = QStringLiteral("Alterando registro");
    d.printLogText = QStringLiteral("Imprimido registro");
    d.reportFormName = QStringLiteral("FCLI_I");
    d.reportCaption = QStringLiteral("Relatório de {DES_S}");
    d.reportTitle = QStringLiteral("Listagem de {DES_S}");
    d.reportColumns = TFCLI_I::SummaryColumns();
    return d;
}

namespace {
PersonSearch clinicSearch()
{
    PersonSearch s;
    s.reportConfigForm = QStringLiteral("FCLI_C");
    s.dateItem = 3;
    s.dateAlwaysOrdered = true;
    s.cityItem = 6;
    s.cityPrefix = QString();
    return s;
}
} // namespace

// Both arguments are built before this object exists, which is why Describe is static and
// clinicSearch a free function.
TFCLI_P::TFCLI_P(QWidget *parent)
    : PersonRegisterForm(Describe(), clinicSearch(), parent)
{
}

bool TFCLI_P::DuplicateFound(bool inserting, const QString &key)
{
    // An alteration may not take another clinic's typed document either.
    return DuplicateOfNameOrDocument(inserting, key, true);
}

QString TFCLI_P::PickedKey(bool byDoubleClick) const
{
    // Enter in the search box hands back the code whatever the report
    // configuration's order; only a double click may hand back the name.
    return byDoubleClick ? PersonRegisterForm::PickedKey(true) : CurrentKey();
}

// Takes just the page from MOD_01, built with an empty decoration: margins of 13, 10, 13 and 10.
// The report's own titles and columns stay as they were set from the description.
void TFCLI_P::ConfigureReport(ListReport &report) const
{
    report.Page = TFCLI_I::MOD_01({}).Page;
}
