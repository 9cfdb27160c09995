/*
 * Sets up the maintenance form of table CCX by description alone: Describe() gathers the columns,
 * texts and rules, and the constructor hands them to MaintenanceForm without overriding anything.
 */
#include "registers/cash_composition_form.h"

RegisterDescription TFCCX_P::Describe()
{
    RegisterDescription d;
    d.formName = QStringLiteral("FCCX_P");
    d.formKey = QStringLiteral("FCCX");
    d.caption = QStringLiteral("Manutenção de Composição de Caixa");

    d.table = QStringLiteral("CCX");
    d.keyColumn = QStringLiteral("ID_CCX");
    // Three digits, as in the mask of the code search below; widening one calls for widening the
    // other.
    d.keyWidth = 3;

    d.gridColumns = {
        {QStringLiteral("Código"), 60, QStringLiteral("ID_CCX")},
        {QStringLiteral("Descrição"), 591, QStringLiteral("DES")},
    };
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_CCX"), QStringLiteral("999;0;_")},
        {QStringLiteral("Descrição"), QStringLiteral("DES"), {}, 50},
    };
    d.plainSelect = QStringLiteral("Select * From CCX");
    d.filteredOpening = QStringLiteral("Select * From CCX Where (");

    FieldSpec des;
    // The field is named EditNOM although it edits DES. Focus settings use the field name, while
    // the duplicate check, grid and report use the column name, so the two must not be swapped.
    des.name = QStringLiteral("EditNOM");
    des.column = QStringLiteral("DES");
    des.label = QStringLiteral("Descrição");
    des.maxLength = 50;
    des.requiredMessage = QStringLiteral("Nenhuma Composição de Caixa informada! Favor verificar.");
    d.fields = {des};

    // The check leaves both occasions at their defaults and compares DES alone, so it needs no
    // joiner.
    DuplicateCheck sameName;
    sameName.columns = {QStringLiteral("DES")};
    sameName.message = kAlreadyRegisteredMessage;
    sameName.focusField = QStringLiteral("EditNOM");
    d.duplicates = {sameName};

    // Settlements of postings, then of billing documents.
    d.deleteGuards = {{QStringLiteral("LAN_BX"), {}}, {QStringLiteral("COB_CB_BX"), {}}};
    // The text ends in a blank because the question is continued with the record being deleted.
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir a Composição de Caixa ");

    // These texts carry the form key FCCX, the same value as d.formKey; they are plain strings and
    // do not follow a change of it.
    d.insertLogText = QStringLiteral("FCCX - Inserir Dados");
    d.alterLogText = QStringLiteral("FCCX - Alterar Dados");
    d.deleteLogText = QStringLiteral("FCCX - Excluir Dados");
    d.printLogText = QStringLiteral("FCCX - Imprimir Dados");

    d.reportFormName = QStringLiteral("FCCX_I");
    d.reportCaption = QStringLiteral("Relatório de Composição de Caixa");
    d.reportTitle = QStringLiteral("Listagem de Composição de Caixa");
    d.reportColumns = {
        {QStringLiteral("ID_CCX"), QStringLiteral("Código"), 18},
        {QStringLiteral("DES"), QStringLiteral("Descrição"), 0},
    };
    return d;
}

TFCCX_P::TFCCX_P(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
}
