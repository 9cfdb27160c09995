/*
 * Describes the maintenance form of table ATI as data: grid, searches, input fields, duplicate
 * checks, delete guards and report. The constructor hands that description to MaintenanceForm, and
 * only the insert statement and the rewriting of a list row are coded here. One CNAE mask serves
 * the grid, the report and the edit field, so the code looks the same in all three.
 */
#include "registers/activity_form.h"

#include "common/sql.h"
#include "common/widgets/edit_mask.h"

#include <QLineEdit>

namespace {
// Seven digits in groups of 2, 2, 1 and 2: 0111301 is shown as 01.11-3-01.
const QString kCnaeMask = QStringLiteral("99.99-9-99;0;_");

QString CnaeText(const QVariant &value)
{
    return FormatWithMask(kCnaeMask, value.toString());
}
} // namespace

RegisterDescription TFATI_P::Describe()
{
    RegisterDescription d;
    d.formName = QStringLiteral("FATI_P");
    d.formKey = QStringLiteral("FATI");
    d.caption = QStringLiteral("Manutenção de Atividades");

    d.table = QStringLiteral("ATI");
    d.keyColumn = QStringLiteral("ID_ATI");
    // Matches the five digits that the code search mask below accepts.
    d.keyWidth = 5;
    d.fullRangeTest = true;

    d.gridColumns = {
        {QStringLiteral("Código"), 60, QStringLiteral("ID_ATI")},
        {QStringLiteral("Nome"), 503, QStringLiteral("NOM")},
        {QStringLiteral("CNAE"), 84, QStringLiteral("CNAE"), FieldFormat::with(&CnaeText)},
    };
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_ATI"), QStringLiteral("99999;0;_")},
        {QStringLiteral("Nome"), QStringLiteral("NOM"), {}, 50},
    };
    d.plainSelect = QStringLiteral("Select * From ATI");
    // The parenthesis stays open on purpose: the search condition is appended to this text and has
    // to close it.
    d.filteredOpening = QStringLiteral("Select * From ATI Where (");

    FieldSpec nom;
    // Fields are found by this name, not by their column: firstField, focusField,
    // InsertStatement() and UpdateListRow() repeat the string, and a renaming has to reach them
    // all.
    nom.name = QStringLiteral("EditNOM");
    nom.column = QStringLiteral("NOM");
    nom.label = QStringLiteral("Descrição");
    nom.maxLength = 100;
    nom.requiredMessage = kNoSubjectMessage;
    nom.columnSpan = 3;

    FieldSpec cnae;
    cnae.name = QStringLiteral("EditCNAE");
    cnae.column = QStringLiteral("CNAE");
    cnae.label = QStringLiteral("CNAE");
    cnae.kind = FieldKind::Masked;
    cnae.editMask = kCnaeMask;
    cnae.requiredMessage = QStringLiteral("Nenhum CNAE informado! Favor verificar.");
    d.fields = {nom, cnae};
    d.firstField = QStringLiteral("EditNOM");

    // A new activity may share neither its name nor its CNAE; an alteration
    // is checked on the name only.
    DuplicateCheck onInsert;
    onInsert.columns = {QStringLiteral("NOM"), QStringLiteral("CNAE")};
    // With "or" one match is enough: a new row with an unused name is still refused if its CNAE is
    // already registered.
    onInsert.joiner = QStringLiteral("or");
    onInsert.onAlter = false;
    onInsert.message = kAlreadyRegisteredMessage;
    onInsert.focusField = QStringLiteral("EditNOM");
    DuplicateCheck onAlter;
    onAlter.columns = {QStringLiteral("NOM")};
    // Each of the two checks switches off the other's occasion, so an insert and an alteration
    // meet one check each.
    onAlter.onInsert = false;
    onAlter.message = kAlreadyRegisteredMessage;
    onAlter.focusField = QStringLiteral("EditNOM");
    d.duplicates = {onInsert, onAlter};

    // Tables whose rows can refer to an activity. The second part can name the referring column,
    // as the chart of accounts does; here it is left empty.
    d.deleteGuards = {{QStringLiteral("EMP"), {}}, {QStringLiteral("PMV"), {}}};
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir {TIP} {DES_S} ");

    // The refusal rows name the form as "FATI_P" in their text while the
    // log's form column holds "FATI".
    d.insertRefusedText = QStringLiteral("Acesso negado FATI_P - Inserir Dados");
    d.alterRefusedText = QStringLiteral("Acesso negado FATI_P - Alterar Dados");
    d.deleteRefusedText = QStringLiteral("Acesso negado FATI_P - Excluir Dados");
    d.printRefusedText = QStringLiteral("Acesso negado FATI_P - Imprimir Dados");

    d.reportFormName = QStringLiteral("FATI_I");
    d.reportCaption = QStringLiteral("Relatório de {DES}");
    d.reportTitle = QStringLiteral("Listagem de {DES}");
    d.reportColumns = {
        {QStringLiteral("ID_ATI"), QStringLiteral("Código"), 18},
        {QStringLiteral("NOM"), QStringLiteral("Atividades"), 0},
        {QStringLiteral("CNAE"), QStringLiteral("CNAE"), 26, FieldFormat::with(&CnaeText)},
    };
    return d;
}

// Describe() is static because it runs before the MaintenanceForm base has been constructed.
TFATI_P::TFATI_P(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
}

QString TFATI_P::InsertStatement(const QString &key) const
{
    // The statement names no columns, so the values must follow the column order of ATI: key,
    // name, CNAE. A column added to the table needs a value here too, or the insert fails.
    return QStringLiteral("Insert Into ATI Values (") + SqlQuote(key) + QStringLiteral(", ")
        + FieldSql(QStringLiteral("EditNOM")) + QStringLiteral(",") + FieldSql(QStringLiteral("EditCNAE"))
        + QStringLiteral(")");
}

void TFATI_P::UpdateListRow(const QString &)
{
    // Only the key and the name are rewritten; a new CNAE shows at the next search.
    ListModel()->SetValue(QStringLiteral("ID_ATI"), Row(), EditCOD->text());
    // The column name goes to the list model and the field name to FieldValue(); the two are
    // different name spaces.
    ListModel()->SetValue(QStringLiteral("NOM"), Row(), FieldValue(QStringLiteral("EditNOM")));
}
