/*
 * Describes the PROF register to the maintenance form: its list, its two edits, the checks before
 * saving and deleting, and its report. The constructor passes the description to the base class,
 * and InsertStatement() supplies the SQL for a new row. The edit names tie these together, so a
 * renamed edit must be renamed in the first-field, duplicate and insert settings too.
 */
#include "registers/profession_form.h"

#include "common/sql.h"

RegisterDescription TFPROF_P::Describe()
{
    RegisterDescription d;
    d.formName = QStringLiteral("FPROF_P");
    d.formKey = QStringLiteral("FPROF");
    d.caption = QStringLiteral("Manutenção de Profissões");

    d.table = QStringLiteral("PROF");
    d.keyColumn = QStringLiteral("ID_PROF");
    d.keyWidth = 5;
    d.fullRangeTest = true;

    d.gridColumns = {
        {QStringLiteral("Código"), 54, QStringLiteral("ID_PROF")},
        {QStringLiteral("Nome"), 474, QStringLiteral("NOM")},
        {QStringLiteral("Salário Base"), 115, QStringLiteral("SAL_B"), FieldFormat::moneyPlain()},
    };
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_PROF"), QStringLiteral("99999;0;_")},
        {QStringLiteral("Nome"), QStringLiteral("NOM"), {}, 50},
        {QStringLiteral("Salario Base"), QStringLiteral("SAL_B"), {}, 0},
    };
    d.plainSelect = QStringLiteral("Select * From PROF");
    // Left open after the parenthesis for the search condition, which must also close it.
    d.filteredOpening = QStringLiteral("Select * From PROF Where (");

    FieldSpec nom;
    nom.name = QStringLiteral("EditNOM");
    nom.column = QStringLiteral("NOM");
    nom.label = QStringLiteral("Nome");
    nom.maxLength = 50;
    nom.requiredMessage = kNoSubjectMessage;

    // A new profession starts with an empty salary, so one must be typed
    // (zero included).
    FieldSpec sal;
    sal.name = QStringLiteral("EditSAL_B");
    sal.column = QStringLiteral("SAL_B");
    sal.label = QStringLiteral("Salario Base");
    sal.kind = FieldKind::Amount;
    sal.digits = 2;
    // The limits are text with a decimal comma, matching the two digits above: 0 and 1500,00 lie
    // within them, while -0,01 falls below the minimum.
    sal.minimum = QStringLiteral("0");
    sal.maximum = QStringLiteral("999999999999,99");
    sal.requiredMessage = QStringLiteral("Nenhum salário informado! Favor verificar.");
    d.fields = {nom, sal};
    d.firstField = QStringLiteral("EditNOM");

    // The name alone is compared, so two professions may not share a name even when their salaries
    // differ.
    DuplicateCheck sameName;
    sameName.columns = {QStringLiteral("NOM")};
    sameName.message = kAlreadyRegisteredMessage;
    sameName.focusField = QStringLiteral("EditNOM");
    d.duplicates = {sameName};

    // Members in ASS refer to a profession by its code; deleting one still in use would leave them
    // with a code that names nothing.
    d.deleteGuards = {{QStringLiteral("ASS"), {}}};
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir {TIP} {DES_S} ");
    d.printLogText = QStringLiteral("Imprimido registro");

    d.reportFormName = QStringLiteral("FPROF_I");
    d.reportCaption = QStringLiteral("Relatório de {DES}");
    d.reportTitle = QStringLiteral("Listagem de {DES}");
    d.reportColumns = {
        {QStringLiteral("ID_PROF"), QStringLiteral("Código"), 18},
        {QStringLiteral("NOM"), QStringLiteral("Profissões"), 0},
        {QStringLiteral("SAL_B"), QStringLiteral("Salario Base"), 36, FieldFormat::money(), Qt::AlignRight},
    };
    return d;
}

TFPROF_P::TFPROF_P(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
}

// The values go in by position, as key, name and salary, so their order must match the columns of
// PROF. A column added to the table needs a value here as well, because an insert without a column
// list must supply them all.
QString TFPROF_P::InsertStatement(const QString &key) const
{
    return QStringLiteral("Insert Into PROF Values (") + SqlQuote(key) + QStringLiteral(", ")
        + FieldSql(QStringLiteral("EditNOM")) + QStringLiteral(",") + FieldSql(QStringLiteral("EditSAL_B"))
        + QStringLiteral(")");
}
