/*
 * Sets up the shared billing document form for members' slips and adds their list, batch and
 * receipt actions. Describe() supplies the register side (table, grid, searches, log texts) and
 * MemberKind() the payer side; both reach the base class through the constructor. The remaining
 * methods run on user actions, and those that open another window or preview put this form's name
 * back in AppState().Tela afterwards.
 */
#include "billing/member_slip_form.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "app/picker_launchers.h"
#include "app/record_lookup.h"
#include "billing/member_slip_batch_form.h"
#include "ledger/engine/receipts.h"
#include "billing/slip_report.h"
#include "common/report/row_source.h"
#include "common/app_state.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/widgets/message_service.h"

#include <QComboBox>
#include <QDateEdit>
#include <QSqlQuery>

namespace {

const QString kMemberSlipFormName = QStringLiteral("FBOL_ASS_P");
const QString kReportFormName = QStringLiteral("FBOL_ASS_I");
// "Where 1=1 " lets further conditions be appended with a plain "and"; the closing space is needed
// for that. The joins are all inner, so a slip whose payer, account, type or other joined code has
// no matching row is missing from the list. The aliases ASSNOM and CNPJ serve the member's
// columns.
const QString kListSelect = QStringLiteral(
    "Select COB_CB.*, PMV.NOM as PMVNOM, ASS.NOM as ASSNOM, ASS.CNPJ as CNPJ, PLC.DES as PLCNOM, TIP_DOC.DES as "
    "TIP_DOCNOM, TIP_COB.DES as TIP_COBNOM From COB_CB INNER JOIN PMV ON COB_CB.ID_PMV = PMV.ID_PMV INNER JOIN ASS ON "
    "COB_CB.ID_EMPASS = ASS.ID_ASS INNER JOIN PLC ON COB_CB.ID_PLC = PLC.ID_PLC INNER JOIN TIP_DOC ON "
    "COB_CB.ID_TIP_DOC = TIP_DOC.ID_TIP_DOC INNER JOIN TIP_COB ON COB_CB.ID_TIP_COB = TIP_COB.ID_TIP_COB Where 1=1 ");

} // namespace

RegisterDescription TFBOL_ASS_P::Describe()
{
    RegisterDescription d;
    d.formName = kMemberSlipFormName;
    d.formKey = QStringLiteral("FBOL_ASS");
    d.caption = QStringLiteral("Manutenção de Boletos de Cobrança - Associados");
    d.table = QStringLiteral("COB_CB");
    d.keyColumn = QStringLiteral("ID_COB_CB");
    d.keyWidth = 6;
    d.gridColumns = DocumentGridColumns(QStringLiteral("Associado"), QStringLiteral("ASSNOM"), QStringLiteral("Doc / CPF"));
    d.searchItems = DocumentSearchItems(QStringLiteral("Associados"), QStringLiteral("ASS"), QStringLiteral("CPF"));
    d.plainSelect = kListSelect;
    // Gives "... Where 1=1 and (" with the bracket left open; the search conditions and the
    // closing bracket have to follow.
    d.filteredOpening = kListSelect + QStringLiteral("and (");
    d.fields = DocumentFields();
    d.deleteGuards = DocumentDeleteGuards();
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir o Boleto de Cobrança - Associado Nº ");
    d.insertLogText = QStringLiteral("Incluido Dados");
    d.alterLogText = QStringLiteral("Alterado Dados");
    d.deleteLogText = QStringLiteral("FBOL_ASS - Excluir Dados");
    d.printLogText = QStringLiteral("FBOL_ASS - Imprimido Dados");
    d.reportFormName = kReportFormName;
    d.tabOrderFollowsPage = true;
    return d;
}

BillingDocumentKind TFBOL_ASS_P::MemberKind()
{
    BillingDocumentKind k;
    k.kind = QStringLiteral("A");
    k.caller = SlipCaller::MemberSlipForm;
    // "Tratar Retorno" logs the slip shown.
    k.returnFilesRecordIsKey = true;
    // The same constant as in Describe(), so the list and the document side read the same joined
    // columns. An alias changed there affects both.
    k.listSelect = kListSelect;
    k.payer.table = QStringLiteral("ASS");
    k.payer.keyColumn = QStringLiteral("ID_ASS");
    k.payer.nameColumn = QStringLiteral("NOM");
    k.payer.keyWidth = 5;
    k.payer.codeEditName = QStringLiteral("EditID_ASS");
    k.payer.nameEditName = QStringLiteral("EditASSNOM");
    k.payer.buttonName = QStringLiteral("SB_ASS");
    k.payer.launcher = &OpenMemberSearch;
    // Held as a function so that the saved column is looked up when the search is opened, not once
    // when the form is built.
    k.payer.savedColumn = [] { return SavedSearchColumn(QStringLiteral("FASS")); };
    k.payerCaption = QStringLiteral("Dados do Cadastro Associado (Código / Nome)");
    k.payerMissingMessage = QStringLiteral("Nenhum Associado informado! Favor verificar.");
    k.alterationAuthorisedLogText = QStringLiteral("FBOL_ASS - Alterando Dados");
    k.parameterPrefix = QStringLiteral("A");
    k.settlementRefusedText = QStringLiteral("Acesso negado FBOL_ASS - Inserir Dados - baixa");
    k.settlementListLogText = QStringLiteral("FBOL_ASS -Inserido Dados-Itens");
    k.undoLogText = QStringLiteral("FBOL_ASS - Excluido Dados - Itens");
    k.receiptPrintText = QStringLiteral("FBOL_ASS - Imprimindo Dados");
    k.receiptRefusedText = QStringLiteral("Acesso negado FBOL_ASS - Imprimido Dados");
    return k;
}

// Describe() and MemberKind() are evaluated before the base class is constructed, so neither may
// use widgets or members of the form.
TFBOL_ASS_P::TFBOL_ASS_P(QWidget *parent)
    : BillingDocumentForm(Describe(), MemberKind(), parent)
{
    resize(1000, 680);
}

bool TFBOL_ASS_P::ConfirmSecondDocumentOfMonth()
{
    // The month tested is that of the due date on screen, not today's. The field registered as
    // EditDAT_V must be a QDateEdit, since the cast result is used directly.
    const QDate due = qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT_V")))->date();
    if (!PayerHasDocumentInMonth(QStringLiteral("A"), PAYER->Code(), due))
        return true;
    // The question appears only when the member already has a document of kind "A" in that month;
    // answering no returns false.
    return AskYesNo(QStringLiteral("Cobrança já gerada este mês para este associado. Deseja continuar?"));
}

void TFBOL_ASS_P::PrintList()
{
    // Footer and logo come from the shared description, while titles and subtitle are set here for
    // the member list.
    const ListReport described = DescribedListReport();
    TFBOL_ASS_I report;
    report.Caption1 = QStringLiteral("Relatório de Boleto Associados");
    report.TITULO1 = QStringLiteral("Listagem de Boleto Associados");
    report.SUBTIT1 = PrintSubtitle();
    report.RODAPE1 = described.RODAPE;
    report.EditLOGO1 = described.EditLOGO;
    report.EditLOGO1Stretch = described.EditLOGOStretch;
    PreviewSlipList(kReportFormName, report);
}

void TFBOL_ASS_P::B_GLOTEClick()
{
    Guarded([this] {
        // The insert right is checked before the batch window is created, because the batch adds
        // slips just as a single insertion does.
        if (!Allowed(QStringLiteral("INS")))
            return;
        TFBOL_ASS_L batch(this);
        batch.exec();
        // exec() returns only when the batch window closes. That window may have put its own name
        // in Tela, so it is restored here.
        AppState().Tela = kMemberSlipFormName;
    });
}

void TFBOL_ASS_P::PrintReportReceipt(const QString &documentKey, const QString &settlementKey)
{
    TFBOL_ASS_I report(true);
    const ListReport described = DescribedListReport();
    report.EditLOGO3 = described.EditLOGO;
    report.EditLOGO3Stretch = described.EditLOGOStretch;
    // Stays empty until the lambda has built the receipt. When ReadReceiptFigures returns false
    // the method ends without a preview, so the optional is not read while empty.
    std::optional<ReportDocument> receipt;
    if (!ReadReceiptFigures([&] {
            QString member;
            // Must run before the query below: it fills `member`, the code the query searches for,
            // as well as the receipt's labels.
            report.Receipt = DocumentReceiptLabels(documentKey, settlementKey, &member);
            ReceiptLabels &l = report.Receipt;
            QSqlQuery payer = RunSql(QStringLiteral("Select ASS.NOM, ASS.CNPJ, EMP.NOM as EMPNOM From ASS, EMP Where "
                                                    "(ASS.ID_EMP = EMP.ID_EMP) and (ASS.ID_ASS = ")
                                     + SqlQuote(member) + QStringLiteral(")"));
            // With no row, which includes a member whose company is not found in EMP, the labels
            // stay as DocumentReceiptLabels returned them.
            if (payer.next()) {
                const QString cpf = FieldText(payer, QStringLiteral("CNPJ")).trimmed();
                l.payer = FieldText(payer, QStringLiteral("NOM"));
                // A blank number leaves payerDocument as it was, so the receipt does not print
                // "CPF Nº " with nothing after it.
                if (!cpf.isEmpty())
                    l.payerDocument = QStringLiteral("CPF Nº ") + FormatCpf(cpf);
                l.company = FieldText(payer, QStringLiteral("EMPNOM"));
            }
            // The receipt is driven by a source of one row holding this slip's key. The labels
            // have to be complete by now, since MOD_03 builds the document from the report object.
            TableRowSource rows({QStringLiteral("ID_COB_CB")}, {{documentKey}});
            receipt = report.MOD_03(rows);
        }))
        return;
    // Tela holds the report's name for the preview call and this form's name again after it; a
    // failed read returns earlier and leaves Tela alone.
    AppState().Tela = kReportFormName;
    TFBOL_ASS_I::Preview(*receipt);
    AppState().Tela = kMemberSlipFormName;
}
