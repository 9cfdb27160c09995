/*
 * Describes the REG register to the maintenance form: its list, a name and a notes edit, the
 * duplicate and delete checks, and its report. The constructor hands this over and nothing else is
 * overridden, so saving, including the insert of a new row, is left to the base class.
 */
#include "registers/regional_form.h"

RegisterDescription TFREG_P::Describe()
{
    RegisterDescription d;
    d.formName = QStringLiteral("FREG_P");
    d.formKey = QStringLiteral("FREG");
    d.caption = QStringLiteral("Manutenção de Regionais");

    d.table = QStringLiteral("REG");
    d.keyColumn = QStringLiteral("ID_REG");
    d.keyWidth = 3;
    d.fullRangeTest = true;

    d.gridColumns = {
        {QStringLiteral("Código"), 49, QStringLiteral("ID_REG")},
        {QStringLiteral("Nome"), 231, QStringLiteral("NOM")},
        {QStringLiteral("Observações"), 368, QStringLiteral("OBS")},
    };
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_REG"), QStringLiteral("999;0;_")},
        {QStringLiteral("Nome"), QStringLiteral("NOM"), {}, 50},
    };
    d.plainSelect = QStringLiteral("Select * From REG");
    // The search condition and the closing parenthesis are to be appended here.
    d.filteredOpening = QStringLiteral("Select * From REG Where (");

    FieldSpec nom;
    nom.name = QStringLiteral("EditNOM");
    nom.column = QStringLiteral("NOM");
    nom.label = QStringLiteral("Nome");
    nom.maxLength = 50;
    nom.requiredMessage = kNoSubjectMessage;

    FieldSpec obs;
    obs.name = QStringLiteral("EditOBS");
    obs.column = QStringLiteral("OBS");
    obs.label = QStringLiteral("Observações");
    obs.kind = FieldKind::Memo;
    // Notes keep the case in which they were typed. They also have no required message, unlike the
    // name, so a regional can be described by its name alone.
    obs.upperCase = false;
    d.fields = {nom, obs};

    // Only the name is compared; two regionals with different notes but one name still count as
    // duplicates.
    DuplicateCheck sameName;
    sameName.columns = {QStringLiteral("NOM")};
    sameName.message = kAlreadyRegisteredMessage;
    sameName.focusField = QStringLiteral("EditNOM");
    d.duplicates = {sameName};

    // Companies, then members: both keep the regional's code. The access log
    // is not a reference: its record ids hold the keys of every register, so
    // looking the code up there would block every regional ever logged.
    d.deleteGuards = {{QStringLiteral("EMP"), {}}, {QStringLiteral("ASS"), {}}};
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir {TIP} {DES_S} ");

    d.reportFormName = QStringLiteral("FREG_I");
    d.reportCaption = QStringLiteral("Relatório de {DES}");
    d.reportTitle = QStringLiteral("Listagem de {DES}");
    d.reportColumns = {
        {QStringLiteral("ID_REG"), QStringLiteral("Código"), 18},
        {QStringLiteral("NOM"), QStringLiteral("Regional"), 60},
        {QStringLiteral("OBS"), QStringLiteral("Observações"), 0, {}, Qt::AlignLeft, true},
    };
    return d;
}

// Describe() is static, so it can run as the base class's argument before this object has been
// constructed.
TFREG_P::TFREG_P(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
}
