/*
 * Sets up the maintenance form of table MTB purely by description. Describe() fills in the grid,
 * searches, single input field, duplicate check, delete guard and report, and the constructor
 * passes the result to MaintenanceForm, which does the work. The class overrides nothing, so its
 * rules are changed in Describe().
 */
#include "registers/cancellation_reason_form.h"

RegisterDescription TFMTB_P::Describe()
{
    RegisterDescription d;
    d.formName = QStringLiteral("FMTB_P");
    d.formKey = QStringLiteral("FMTB");
    d.caption = QStringLiteral("Manutenção de Motivos de Baixa");

    d.table = QStringLiteral("MTB");
    d.keyColumn = QStringLiteral("ID_MTB");
    // Keep this in step with the three-digit mask of the code search below.
    d.keyWidth = 3;
    d.fullRangeTest = true;

    d.gridColumns = {
        {QStringLiteral("Código"), 60, QStringLiteral("ID_MTB")},
        {QStringLiteral("Descrição"), 586, QStringLiteral("NOM")},
    };
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_MTB"), QStringLiteral("999;0;_")},
        {QStringLiteral("Nome"), QStringLiteral("NOM"), {}, 50},
    };
    d.plainSelect = QStringLiteral("Select * From MTB");
    d.filteredOpening = QStringLiteral("Select * From MTB Where (");

    FieldSpec nom;
    nom.name = QStringLiteral("EditNOM");
    nom.column = QStringLiteral("NOM");
    nom.label = QStringLiteral("Descrição");
    nom.maxLength = 30;
    nom.requiredMessage = kNothingInformedMessage;
    d.fields = {nom};

    // Neither occasion is switched off, so this one check stands for inserts and alterations
    // alike, unlike the split pair of the activity form.
    DuplicateCheck sameName;
    sameName.columns = {QStringLiteral("NOM")};
    sameName.message = kAlreadyRegisteredMessage;
    // Must repeat the name of a field in d.fields, not a column name.
    sameName.focusField = QStringLiteral("EditNOM");
    d.duplicates = {sameName};

    // A reason still used in ABX is meant to stay, as deleting it would leave those rows pointing
    // at nothing.
    d.deleteGuards = {{QStringLiteral("ABX"), {}}};
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir {TIP} {DES_S}");
    d.printLogText = QStringLiteral("Imprimido registro");

    d.reportFormName = QStringLiteral("FMTB_I");
    d.reportCaption = QStringLiteral("Relatório de{DES_S}");
    d.reportTitle = QStringLiteral("Listagem de{DES_S}");
    d.reportColumns = {
        {QStringLiteral("ID_MTB"), QStringLiteral("Código"), 18},
        {QStringLiteral("NOM"), QStringLiteral("Descrição"), 0},
    };
    return d;
}

TFMTB_P::TFMTB_P(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
}
