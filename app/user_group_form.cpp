/*
 * Describes the user group register as data: the table and its two-character key, one editable
 * field, the search and grid columns, the checks before saving and deleting, the log texts and the
 * printed list. The constructor hands that description to MaintenanceForm, and the class overrides
 * nothing, so a change to this register's behaviour starts with a value set here.
 */
#include "user_group_form.h"

RegisterDescription TFUSR_GRU_P::Describe()
{
    RegisterDescription d;
    d.formName = QStringLiteral("FUSR_GRU_P");
    d.formKey = QStringLiteral("FUSR_GRU");
    d.logKey = QStringLiteral("FUSR_GRU_P");
    d.caption = QStringLiteral("Manutenção de Grupo de Usuários");

    d.table = QStringLiteral("USR_GRU");
    d.keyColumn = QStringLiteral("ID_USR_GRU");
    // Goes with the two-digit search mask "99;0;_" below; widening the key means changing both.
    d.keyWidth = 2;

    d.gridColumns = {
        {QStringLiteral("Código"), 60, QStringLiteral("ID_USR_GRU")},
        {QStringLiteral("Descrição"), 560, QStringLiteral("DES")},
    };
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_USR_GRU"), QStringLiteral("99;0;_")},
        {QStringLiteral("Descrição"), QStringLiteral("DES"), QString(), 50},
    };
    d.plainSelect = QStringLiteral("Select * From USR_GRU");
    // The parenthesis is left open on purpose: the text is valid SQL only once a condition and the
    // closing ")" follow it.
    d.filteredOpening = QStringLiteral("Select * From USR_GRU Where (");

    // The field is named EditNOM but is bound to the column DES; its limit of 50 matches the
    // length given to the description's search item.
    FieldSpec nom;
    nom.name = QStringLiteral("EditNOM");
    nom.column = QStringLiteral("DES");
    nom.label = QStringLiteral("Descrição");
    nom.maxLength = 50;
    nom.requiredMessage = QStringLiteral("Nenhum Grupo de Usuário informado! Favor verificar.");
    d.fields = {nom};

    DuplicateCheck same;
    same.columns = {QStringLiteral("DES")};
    same.message = QStringLiteral("Grupo de Usuário já cadastrado com o Código [ '{KEY}' ]! Favor verificar.");
    d.duplicates = {same};
    // Users refer to their group through USR.ID_USR_GRU, so this pair names where a group can
    // still be in use.
    d.deleteGuards = {{QStringLiteral("USR"), QStringLiteral("ID_USR_GRU")}};
    // Ends in a space and without a question mark, as the opening of a longer sentence.
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir o Grupo de Usuários ");

    d.insertLogText = QStringLiteral("FUSR_GRU - Incluir Dados");
    d.alterLogText = QStringLiteral("FUSR_GRU - Alterar Dados");
    d.deleteLogText = QStringLiteral("FUSR_GRU - Excluir Dados");
    d.printLogText = QStringLiteral("FUSR_GRU - Imprimindo Dados");

    d.reportFormName = QStringLiteral("FUSR_GRU_I");
    d.reportCaption = QStringLiteral("Relatório de Grupo de Usuários");
    d.reportTitle = QStringLiteral("Listagem de Grupo de Usuários");
    d.reportColumns = {
        {QStringLiteral("ID_USR_GRU"), QStringLiteral("Código"), 20},
        {QStringLiteral("DES"), QStringLiteral("Descrição"), 0},
    };

    // The two forms of users and groups keep their shortcuts live in every
    // state, have no Ctrl+R, leave PickerResult to their openers and print
    // the logo file even for an empty list.
    d.shortcutsFollowButtons = false;
    d.cancelShortcut = false;
    d.showClearsPickerResult = false;
    d.printNeedsRow = false;
    d.logoFromFile = true;
    return d;
}

// Describe() has to stay static: it runs here before the base class is constructed, when no member
// of the object may be used yet.
TFUSR_GRU_P::TFUSR_GRU_P(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
}
