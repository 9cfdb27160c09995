// The settlement page of the billing-document forms ("&Baixas"): the page
// written once in ledger/, told here what a billing document's page says and
// logs, over this form's list of settlements; and the receipts that follow.
#include "billing/billing_document_form.h"
#include "ledger/settlement_entry.h"

#include "app/access_control.h"
#include "app/picker_launchers.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/message_service.h"
#include "ledger/engine/receipts.h"
#include "registers/contact_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QScopedValueRollback>

// Connects the billing-document form to the shared settlement page and prints the receipts that
// follow a settlement. The description built here gives the page its wording and log texts;
// buildSettlementEntry creates the page, which then works through the form's small answering
// methods for rows, keys, widgets and relisting. MontarLista_BX fills the settlement list from the
// database for the document shown. Receipts start either from the offer after a settlement or from
// the list's menu, and the PAR record decides between a text receipt and a report.
SettlementPageDescription BillingDocumentKind::SettlementDescription(const QString &formName, const QString &formKey,
                                                              const QString &logKey) const
{
    SettlementPageDescription d;
    d.book = SettlementBook::Documents;
    d.entryName = QStringLiteral("P_COB_BX");
    d.telaName = formName;
    d.formKey = formKey;
    d.logKey = logKey;
    // Kind "G" takes the wording for a Guia; every other kind is worded as a Boleto.
    const bool guide = kind == QLatin1String("G");
    d.recordNoun = guide ? QStringLiteral("Guia") : QStringLiteral("Boleto");
    d.refusedText = settlementRefusedText;
    d.nothingToSettleText = guide ? QStringLiteral("Nenhuma Guia selecionada para baixar! Favor verificar.")
                                  : QStringLiteral("Nenhum Boleto selecionado para baixar! Favor verificar.");
    d.alreadySettledText = guide ? QStringLiteral("Guia já baixada!") : kDocumentAlreadySettledMessage;
    d.startLogText = settlementStartLogText;
    d.firstSettlementKeepsList = firstSettlementKeepsList;
    d.editShowsSettlementAtOnce = true;
    d.listNotice = QStringLiteral(
        "Quando é selecionada a opção [ Baixar Lote ], serão baixados todos os boletos da Listagem conforme estão "
        "lançados, porem com o mesmo Portador, Composição de Caixa, Nº Documento e Data da Baixa! Então verifique "
        "antes de Gravar Baixa.");
    d.listSettledText = guide ? QStringLiteral(" Guia(s) baixada(s).") : QStringLiteral(" Boleto(s) baixado(s).");
    d.listNoun = guide ? QStringLiteral("Guia(s)") : QStringLiteral("Boleto(s)");
    // Guia is feminine in Portuguese and Boleto masculine, so the page needs this to make its own
    // words agree with listNoun.
    d.listNounFeminine = guide;
    // A kind without this text leaves listLogRows as it was constructed, instead of adding a row
    // with an empty description.
    if (!settlementListLogText.isEmpty())
        d.listLogRows = {{LogOperation::Insert, settlementListLogText}};
    d.undoRefusedText = undoRefusedText;
    d.undoQuestion = guide ? QStringLiteral("Deseja realmente desfazer a baixa da Guia ")
                           : QStringLiteral("Deseja realmente desfazer a baixa do Boleto ");
    d.undoLogRows = {{LogOperation::Delete, undoLogText}};
    d.undoLogBeforeQuestion = undoLogBeforeQuestion;
    return d;
}

void BillingDocumentForm::buildSettlementEntry(QBoxLayout *page)
{
    LabelBX = new QLabel(QStringLiteral("  D A D O S     D A     B A I X A"), P_CAD_BX);
    LabelBX->setObjectName(QStringLiteral("LabelBX"));
    // The href is only there to make the label a link; the handler ignores its value and opens the
    // contact box.
    LabelVERCONTATO = new QLabel(QStringLiteral("<a href=\"contato\">Contato Cadastro</a>"), P_CAD_BX);
    LabelVERCONTATO->setObjectName(QStringLiteral("LabelVERCONTATO"));
    LabelVERCONTATO->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    Settlements = new SettlementPage(m_kind.SettlementDescription(Description().formName, Description().formKey,
                                                           Description().logKey),
                                     this, this);
    // Build receives the two labels, so they are created first, and the form's own pointers below
    // are copied from the page only after it has run.
    Settlements->Build(page, LabelBX, LabelVERCONTATO);
    P_COB_BX = Settlements->Entry;
    B_BAIXA_DES = Settlements->B_BAIXA_DES;
    B_GRAVAR_BX = Settlements->B_GRAVAR_BX;
    B_CANCELAR_BX = Settlements->B_CANCELAR_BX;
    connect(LabelVERCONTATO, &QLabel::linkActivated, this, [this] { LabelVERCONTATOClick(); });
}

// --- the list ---------------------------------------------------------------------

void BillingDocumentForm::LimparLista_BX()
{
    // Setting the row count to zero keeps the column headers, which clear() would remove as well.
    m_settlementModel->setRowCount(0);
}

void BillingDocumentForm::MontarLista_BX()
{
    LimparLista_BX();
    // A document without a code has no settlements to look for, so the list stays empty and no
    // statement runs.
    const QString key = EditCOD->text().trimmed();
    if (key.isEmpty())
        return;
    // POR and CCX are inner joins: a settlement whose holder or cash entry is not found there does
    // not appear in the list. The order by key keeps row positions stable between readings.
    QSqlQuery q = RunSql(QStringLiteral("Select COB_CB_BX.*, POR.DES as PORDES, CCX.DES as CCXDES From COB_CB_BX, POR, "
                                        "CCX Where (COB_CB_BX.ID_POR = POR.ID_POR) and (COB_CB_BX.ID_CCX = "
                                        "CCX.ID_CCX) and (COB_CB_BX.ID_COB_CB = ")
                         + SqlQuote(key) + QStringLiteral(") Order By COB_CB_BX.ID_COB_CB_BX"));
    int select = 0;
    const QString remembered = Settlements->RememberedSettlement();
    while (q.next()) {
        const Settlement s = SettlementFromQuery(q);
        // The key must stay in the first cell, since SettlementKeyAt reads column 0; the rest
        // follow the order of the list's columns.
        const QStringList cells = {s.key,
                                   q.value(QStringLiteral("PORDES")).toString(),
                                   q.value(QStringLiteral("CCXDES")).toString(),
                                   DateToText(s.date),
                                   s.documentNumber,
                                   s.principal.toText(),
                                   s.fee.toText(),
                                   s.net.toText()};
        QList<QStandardItem *> row;
        for (const QString &c : cells)
            row << new QStandardItem(c);
        // The row is not appended yet, so the current count is the index it will get: with two
        // rows in the list, the third settlement is remembered as index 2. If no key matches,
        // select stays 0 and the first row is chosen.
        if (s.key == remembered)
            select = m_settlementModel->rowCount();
        m_settlementModel->appendRow(row);
    }
    if (m_settlementModel->rowCount() > 0)
        G_LISTA_BX->setCurrentIndex(m_settlementModel->index(select, 0));
}

void BillingDocumentForm::RefreshSettlements()
{
    {
        // Filling the list moves the selection. With its signals held back, the page is not
        // refreshed on half-filled rows; the inner braces end the block, and the page is then told
        // once, with the final row.
        const QSignalBlocker block(G_LISTA_BX->selectionModel());
        MontarLista_BX();
    }
    Settlements->G_LISTA_BXClick();
}

void BillingDocumentForm::EditVLR_BExit()
{
    P_COB_BX->ComputeNet();
}

void BillingDocumentForm::EditID_CCXEnter()
{
    P_COB_BX->ShowHolderBalance();
}

// --- what the page asks ------------------------------------------------------------

bool BillingDocumentForm::SettlementGuarded(const std::function<void()> &work)
{
    return Guarded(work);
}

int BillingDocumentForm::CurrentSettlementRow() const
{
    // With nothing selected the index is invalid and its row is -1.
    return G_LISTA_BX->currentIndex().row();
}

int BillingDocumentForm::SettlementRowCount() const
{
    return m_settlementModel->rowCount();
}

QString BillingDocumentForm::SettlementKeyAt(int row) const
{
    // The row must lie between 0 and SettlementRowCount() - 1; the model has no item outside that
    // range.
    return m_settlementModel->item(row, 0)->text();
}

void BillingDocumentForm::ClearSettlementSelection()
{
    // Blocked so that clearing the selection is not taken for a choice by the clerk.
    const QSignalBlocker block(G_LISTA_BX->selectionModel());
    G_LISTA_BX->setCurrentIndex({});
}

QAbstractItemView *BillingDocumentForm::SettlementList() const
{
    return G_LISTA_BX;
}

QString BillingDocumentForm::ShownPayer() const
{
    return PAYER->Name();
}

std::optional<SeenRecord> BillingDocumentForm::ShownRecordAsRead() const
{
    // What was loaded counts only while it is still the document shown; with nothing loaded, or
    // another key on the page, there is no record to compare with.
    if (m_loaded.key.isEmpty() || m_loaded.key != ShownKey())
        return std::nullopt;
    // These are the figures as they were loaded, not read again, so a comparison with the database
    // can reveal a change made since.
    return SeenRecord{m_loaded.key,   m_loaded.kind,    m_loaded.payerId, m_loaded.dueDate,
                      m_loaded.value, m_loaded.balance, m_loaded.settled};
}

QList<QWidget *> BillingDocumentForm::WidgetsOffWhileSettling() const
{
    // CB_COB is named besides GB_PESQ because it belongs to the list's tab, not to the search
    // group, and disabling the group would not reach it.
    return {B_PRIMEIRO, B_ANTERIOR, B_PROXIMO, B_ULTIMO, B_NOVO,    B_ALTERAR, B_EXCLUIR, B_GRAVAR, B_CANCELAR,
            B_IMPRIMIR, B_BAIXAR,   GB_PESQ,   B_RETORNO, CB_COB, G_LISTA,   P_CAD,     B_BAIXA_DES};
}

QList<QWidget *> BillingDocumentForm::WidgetsOnWhileSettling() const
{
    return {G_LISTA_BX, P_CAD_BX};
}

void BillingDocumentForm::ShowSettlementTab()
{
    PC_CAD->setCurrentWidget(TS_CAD_BX);
}

bool BillingDocumentForm::WholeListAllowed() const
{
    return CB_COB->currentIndex() == 0;
}

void BillingDocumentForm::ArmFirstSearch()
{
    m_firstSearchGuard = 0;
}

void BillingDocumentForm::RearmFirstSearch()
{
    // Raises the guard to 1 only when it is at zero or below; a positive value is left as it is.
    if (m_firstSearchGuard <= 0)
        m_firstSearchGuard = 1;
}

void BillingDocumentForm::RememberRecord(const QString &key)
{
    m_rememberedKey = key;
}

void BillingDocumentForm::RelistAfterSettlement()
{
    // A first settlement's search only re-arms the guard: the list stays as
    // it was and the document shown is reloaded with its settlements.
    const bool listKept = m_firstSearchGuard <= 0;
    // The guard had to be read before this call, because the search itself changes it.
    B_PESQClick();
    if (listKept)
        ShowRowAsStored(ShownKey());
}

void BillingDocumentForm::RelistAfterUndo(int row)
{
    B_PESQClick();
    // The search has rebuilt the list, and the row before the given one is selected: for row 2
    // with two settlements left, that is index 1. For row 0, or a row beyond what is left, the
    // selection stays as the rebuild set it.
    if (row >= 1 && row <= m_settlementModel->rowCount())
        G_LISTA_BX->setCurrentIndex(m_settlementModel->index(row - 1, 0));
}

void BillingDocumentForm::SingleSettlementRecorded(const QString &documentKey, const QString &settlementKey)
{
    if (CB_REC->isChecked())
        OfferReceipt(documentKey, settlementKey);
}

// --- contact and receipts ---------------------------------------------------------------

void BillingDocumentForm::PayerContact(QString &contact, QString &mobile, QString &telephone) const
{
    // Members and companies keep their contact in the same three columns of
    // their own register.
    QSqlQuery q = RunSql(QStringLiteral("Select CON, CEL, TEL From ") + m_kind.payer.table + QStringLiteral(" Where (")
                         + m_kind.payer.keyColumn + QStringLiteral(" = ") + SqlQuote(PAYER->Code())
                         + QStringLiteral(")"));
    // When the payer is not found the three texts keep what the caller put in them;
    // LabelVERCONTATOClick passes them in empty.
    if (!q.next())
        return;
    contact = q.value(0).toString();
    mobile = q.value(1).toString();
    telephone = q.value(2).toString();
}

void BillingDocumentForm::LabelVERCONTATOClick()
{
    if (PAYER->Code().isEmpty())
        return;
    Guarded([this] {
        QString contact, mobile, telephone;
        PayerContact(contact, mobile, telephone);
        ShowContactBox(contact, mobile, telephone);
    });
}

std::optional<TextReceipt> BillingDocumentForm::ReadTextReceipt(const QString &documentKey,
                                                             const QString &settlementKey) const
{
    // Table and column names come from the kind, so the same reader serves members and companies;
    // the label is not among what is read and is added afterwards.
    std::optional<TextReceipt> receipt = ReadSettlementReceipt(
        documentKey, settlementKey, m_kind.payer.table, m_kind.payer.keyColumn, m_kind.payer.nameColumn);
    if (receipt)
        receipt->receiptLabel = m_kind.receiptLabel;
    return receipt;
}

bool BillingDocumentForm::WriteTextReceipt(const QString &documentKey, const QString &settlementKey)
{
    std::optional<TextReceipt> receipt;
    // The union's data is read in the same step as the figures, so ReadReceiptFigures covers both.
    // A false result here means the reading did not go through, and the method leaves without a
    // message of its own.
    if (!ReadReceiptFigures([&] {
            receipt = ReadTextReceipt(documentKey, settlementKey);
            if (receipt)
                receipt->union_ = ReadReceiptUnion();
        }))
        return false;
    // The reading went through but found no such settlement, which is a different case from the
    // one above and is told to the clerk.
    if (!receipt) {
        ShowWarning(kNoReceiptSettlementMessage);
        return false;
    }
    receipt->printedAt = Clock::Now();
    // Read at every print: the parameters may change while the form is open.
    QSqlQuery par = RunSql(QStringLiteral("Select IMPREC From PAR Where (PAR.COD = '000')"));
    // Without a PAR record the output is an empty text, and WriteReceiptOutput has to deal with
    // it.
    const QString output = par.next() ? par.value(0).toString().trimmed() : QString();
    const ReceiptOutputResult written = WriteReceiptOutput(output, TextReceiptBytes(*receipt));
    if (!written.ok) {
        ShowError(written.error);
        return false;
    }
    // A receipt printer prints; a file is found only when the clerk is told where.
    if (!written.file.isEmpty())
        ShowInformation(ReceiptFileWrittenText(written.file));
    return true;
}

bool BillingDocumentForm::ReceiptSettlementGiven(const QString &documentKey, const QString &settlementKey)
{
    if (ReadReceiptSettlement(documentKey, settlementKey))
        return true;
    ShowWarning(kNoReceiptSettlementMessage);
    return false;
}

void BillingDocumentForm::OfferReceipt(const QString &documentKey, const QString &settlementKey)
{
    if (!AskYesNo(QStringLiteral("Deseja imprimir Recibo Nº \"[ ") + documentKey + QStringLiteral(" ]\" Agora?")))
        return;
    QSqlQuery par = RunSql(QStringLiteral("Select TIP_REC, IMPREC From PAR Where (PAR.COD = '000')"));
    const bool text = par.next() && par.value(0).toString().trimmed() == u"1";
    // isValid() is false when next() found no record, so the device is then empty rather than read
    // from a missing row.
    const QString device = par.isValid() ? par.value(1).toString().trimmed() : QString();
    // Anything but "1" goes through PrintReceipt, which checks the permission and the settlement
    // itself.
    if (!text) {
        PrintReceipt(documentKey, settlementKey);
        return;
    }
    // Document and settlement must both still be readable; otherwise the offer ends without a
    // message.
    if (!ReadBillingDocument(documentKey) || !ReadSettlement(settlementKey))
        return;
    if (device.isEmpty()) {
        ShowError(QStringLiteral("Endereço da Impressora de Recibo não informado nos Parâmetros do Sistema!"));
        return;
    }
    WriteTextReceipt(documentKey, settlementKey);
}

void BillingDocumentForm::ReciboemAberto1Click()
{
    // The document the page shows and the settlement its "Baixas" page
    // shows, as the clerk sees them: never another row's figures.
    bool asShown = false;
    // asShown begins as false and is set only when the whole chain has run, so work that breaks
    // off inside Guarded counts as a refusal. The && also stops at the first check that fails.
    Guarded([&] {
        // The record's own row first: one replaced takes its settlements with it.
        asShown = Settlements->RecordAsShown(false) && Settlements->SettlementAsShown()
                  && Settlements->RecordAsShown(true);
    });
    // The row the clerk chose on the list, as the list showed it: one
    // changed or replaced since is told and read again before any receipt.
    if (asShown && !ShownKey().isEmpty())
        asShown = ReadShownRecordAsSeen([](const QString &) {});
    if (!asShown)
        return;
    // Checked once more as the receipt reads its figures.
    const QScopedValueRollback<bool> listed(m_receiptOfListedRow, !ShownKey().isEmpty());
    // While this runs, m_receiptOfListedRow makes ReadReceiptFigures compare the row again. The
    // rollback restores the former value on leaving, even by an exception, so a later receipt
    // offered after a settlement is not held to the listed row.
    PrintReceipt(ShownKey(), P_COB_BX->EditCOD_BX->text().trimmed());
}

bool BillingDocumentForm::ReadReceiptFigures(const std::function<void()> &read)
{
    // A receipt that does not come from the list's menu reads its figures directly; only the menu
    // sets the flag that demands the comparison.
    if (!m_receiptOfListedRow) {
        read();
        return true;
    }
    return ReadShownRecordAsSeen([&](const QString &) { read(); });
}

void BillingDocumentForm::PrintReceipt(const QString &slip, const QString &settlementKey)
{
    Guarded([&] {
        // The permission is asked for CurrentUserIdCopy when it is filled, while the log rows
        // below are written under CurrentUserId.
        const QString user = AppState().CurrentUserIdCopy.isEmpty() ? AppState().CurrentUserId
                                                                     : AppState().CurrentUserIdCopy;
        if (!HasFormPermission(user, Description().formKey, QStringLiteral("IMP"))) {
            WriteAccessLog(AppState().CurrentUserId, Description().logKey, QString(), LogOperation::Print,
                           m_kind.receiptRefusedText);
            ShowWarning(kUnauthorisedMessage);
            return;
        }
        // The order matters: an empty key ends quietly, and only a real document goes on to the
        // settlement check, which gives its own warning.
        if (slip.isEmpty() || !ReceiptSettlementGiven(slip, settlementKey))
            return;
        QSqlQuery par = RunSql(QStringLiteral("Select TIP_REC From PAR Where (PAR.COD = '000')"));
        // Only "1" selects the text receipt; a missing PAR record or another value prints the
        // report.
        if (par.next() && par.value(0).toString().trimmed() == u"1") {
            // Logged before writing, so the row records the request to print even if the output
            // then fails.
            WriteAccessLog(AppState().CurrentUserId, Description().logKey, QString(), LogOperation::Print,
                           m_kind.receiptPrintText);
            WriteTextReceipt(slip, settlementKey);
        } else {
            PrintReportReceipt(slip, settlementKey);
        }
        // Reached after either kind of receipt, but not when the permission or the settlement
        // check has ended the work earlier.
        AppState().Tela = Description().formName;
    });
}
