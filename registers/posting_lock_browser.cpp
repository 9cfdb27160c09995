/*
 * Lists the posting locks by joining POR_PER to POR, and hands new and altered locks to a separate
 * dialog. The description built here drives the grid, the searches, the delete question and the
 * printed list. The current row travels to the dialog before it opens, and the saved holder's code
 * travels back.
 */
#include "registers/posting_lock_browser.h"

#include "registers/posting_lock_dialog.h"

namespace {
// An inner join: a lock whose holder has no POR row does not appear in the list.
const QString kPostingLockBrowserListSelect
    = QStringLiteral("Select * From POR_PER INNER JOIN POR ON POR_PER.ID_POR = POR.ID_POR");
}

RegisterDescription TFPOR_PER_P::Describe()
{
    RegisterDescription d;
    d.formName = QStringLiteral("FPOR_PER_P");
    d.formKey = QStringLiteral("FPOR_PER");
    d.caption = QStringLiteral("Manutenção de Bloqueio de Lançamentos / Portador");

    d.table = QStringLiteral("POR_PER");
    d.keyColumn = QStringLiteral("ID_POR");
    d.keyWidth = 5;

    d.gridColumns = {
        {QStringLiteral("Código"), 52, QStringLiteral("ID_POR")},
        {QStringLiteral("Descrição"), 219, QStringLiteral("DES")},
        {QStringLiteral("Data Bloqueio"), 77, QStringLiteral("DAT"), FieldFormat::date()},
    };
    // The code is qualified because both joined tables have an ID_POR; the bare name would be
    // ambiguous in a Where.
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("POR_PER.ID_POR"), QStringLiteral("999;0;_")},
        {QStringLiteral("Descrição"), QStringLiteral("POR.DES"), {}, 50},
    };
    d.plainSelect = kPostingLockBrowserListSelect;
    // Ends inside an open parenthesis, so a condition and its closing parenthesis must follow.
    d.filteredOpening = kPostingLockBrowserListSelect + QStringLiteral(" Where (");

    d.deleteQuestion = QStringLiteral("Deseja realmente excluir a Bloqueio de Lançamento / Portador Nº ");
    d.deleteQuestionEnd = QStringLiteral("!");
    d.printLogText = QStringLiteral("FPOR_PER - Imprimindo Dados");

    d.reportFormName = QStringLiteral("FPOR_PER_I");
    d.reportCaption = QStringLiteral("Relatório de Bloqueio de Lançamentos / Portador");
    d.reportTitle = QStringLiteral("Listagem de Bloqueio de Lançamentos / Portador");
    d.reportColumns = {
        {QStringLiteral("ID_POR"), QStringLiteral("Dados do Portador"), 18},
        {QStringLiteral("DES"), QString(), 0},
        {QStringLiteral("DAT"), QStringLiteral("Data"), 25, FieldFormat::date()},
    };
    d.printNeedsRow = false;
    d.logoFromFile = true;
    return d;
}

TFPOR_PER_P::TFPOR_PER_P(QWidget *parent)
    : DialogBrowser(Describe(), parent)
{
    // Closed through "&Fechar" or Esc only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

// Tag and the lock must be set before exec(), since showing the dialog is what reads them. The
// name is taken by column position and the date by column name, so moving the grid's columns
// affects the name.
DialogBrowser::DialogOutcome TFPOR_PER_P::ExecEditDialog(int tag, const QString &key)
{
    TFPOR_PER dialog(this);
    dialog.Tag = tag;
    if (tag == 1)
        dialog.SetLock(key, Cell(1, Row()), ListModel()->Value(QStringLiteral("DAT"), Row()).toDate());
    dialog.exec();
    return {dialog.SavedHolder, dialog.RowGoneFound()};
}
