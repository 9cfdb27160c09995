/*
 * Defines the maintenance of the TIP_DOC table purely as data: Describe() fills one
 * RegisterDescription with the table, list, searches, field, checks and report, and the
 * constructor passes it to MaintenanceForm, which does the work.
 */
#include "registers/document_type_form.h"

RegisterDescription TFTIP_DOC_P::Describe()
{
    RegisterDescription d;
    d.formName = QStringLiteral("FTIP_DOC_P");
    d.formKey = QStringLiteral("FTIP_DOC");
    d.caption = QStringLiteral("Manutenção de Tipos de Documentos");

    d.table = QStringLiteral("TIP_DOC");
    d.keyColumn = QStringLiteral("ID_TIP_DOC");
    // Three digits, the same length as the 999 mask of the search by code below; the two change
    // together.
    d.keyWidth = 3;

    d.gridColumns = {
        {QStringLiteral("Código"), 60, QStringLiteral("ID_TIP_DOC")},
        {QStringLiteral("Descrição"), 591, QStringLiteral("DES")},
    };
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_TIP_DOC"), QStringLiteral("999;0;_")},
        {QStringLiteral("Nome"), QStringLiteral("DES"), {}, 50},
    };
    d.plainSelect = QStringLiteral("Select * From TIP_DOC");
    // Ends inside an open parenthesis, so the text appended to it has to supply the condition and
    // close it.
    d.filteredOpening = QStringLiteral("Select * From TIP_DOC Where (");

    FieldSpec des;
    // The field is named EditNOM but edits the column DES. The duplicate check below sends the
    // focus to this name, so renaming one means renaming both.
    des.name = QStringLiteral("EditNOM");
    des.column = QStringLiteral("DES");
    des.label = QStringLiteral("Descrição");
    des.maxLength = 50;
    des.requiredMessage = QStringLiteral("Nenhum Tipo de Documentos informado! Favor verificar.");
    d.fields = {des};

    DuplicateCheck sameName;
    sameName.columns = {QStringLiteral("DES")};
    sameName.message = QStringLiteral("Tipo de Documento já cadastrado com o Código [ '{KEY}' ]! Favor verificar.");
    sameName.focusField = QStringLiteral("EditNOM");
    d.duplicates = {sameName};

    d.deleteGuards = {
        {QStringLiteral("COB_CB"), {}}, {QStringLiteral("COB_PRE"), {}}, {QStringLiteral("CONFIX"), {}},
        {QStringLiteral("LAN"), {}},
    };
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir o Tipo de Documento ");

    d.insertLogText = QStringLiteral("FTIP_DOC - Incluir Dados");
    d.alterLogText = QStringLiteral("FTIP_DOC - Alterar Dados");
    d.deleteLogText = QStringLiteral("FTIP_DOC - Excluir Dados");
    d.printLogText = QStringLiteral("FTIP_DOC - Imprimir Dados");

    d.reportFormName = QStringLiteral("FTIP_DOC_I");
    d.reportCaption = QStringLiteral("Relatório de Tipos de Documentos");
    d.reportTitle = QStringLiteral("Listagem de Tipos de Documentos");
    d.reportColumns = {
        {QStringLiteral("ID_TIP_DOC"), QStringLiteral("Código"), 18},
        {QStringLiteral("DES"), QStringLiteral("Descrição"), 0},
    };
    return d;
}

TFTIP_DOC_P::TFTIP_DOC_P(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
}
