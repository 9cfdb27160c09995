/*
 * Sets up the billing report's configuration form and, on the print button, writes the composed
 * statement into a read-only memo. Describe hands the base form its texts, radio items and ranges;
 * the constructor then adds the folder and account lists, the situation group and the memo. A
 * print click runs CheckRanges first, and only when that passes does StatementLines turn a
 * Selection snapshot of the controls into text.
 */
#include "billing/billing_report_config.h"

#include "common/widgets/folder_list.h"
#include "common/widgets/radio_group.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

const QString kOrderName = QStringLiteral("Nome");

} // namespace

ReportConfigDescription TFBOL_C::Describe()
{
    ReportConfigDescription d;
    d.formName = QStringLiteral("FBOL_C");
    d.reportFormName = QStringLiteral("FBOL_ASS_I");
    d.caption = QStringLiteral("Configuração de Relatórios de Cobrança");
    d.reportCaption = QStringLiteral("Relatório de Boleto de Cobrança - Associados");
    d.logForm = QStringLiteral("FBOL_C");
    d.logText = QStringLiteral("Imprimindo Relatorio de Cobrança de Associado");
    d.kinds = {QStringLiteral("Associados"), QStringLiteral("Empresas"), QStringLiteral("Todos")};
    d.orders = {QStringLiteral("Vcto / Baixas"), QStringLiteral("Plano de Contas"), kOrderName};
    auto range = [](const char *name, const char *title, const char *picker, const char *column) {
        ReportRange r;
        r.name = QString::fromLatin1(name);
        // Titles carry accented letters, so they are decoded as UTF-8; the other arguments are
        // plain ASCII.
        r.title = QString::fromUtf8(title);
        r.pickerForm = QString::fromLatin1(picker);
        r.column = QString::fromLatin1(column);
        return r;
    };
    ReportRange accounts = range("PLC", "Seleção de Plano de Contas", "TFPLC_P", "PLC.CNT");
    // The width counts digits and not dots: the mask below has 2 + 2 + 2 + 2 + 3 = 11 places, so
    // the two have to change together.
    accounts.width = 11;
    accounts.padRight = true;
    accounts.mask = QStringLiteral("99.99.99.99.999;0;_");
    // ASS and EMP name the same column but open different pickers. Selection and CheckRanges look
    // the bounds up by these short names, so a renamed one has to change there too.
    d.ranges = {range("ASS", "Seleção de Associados", "TFASS_P", "COB_CB.ID_EMPASS"),
                range("EMP", "Seleção de Empresas", "TFEMP_P", "COB_CB.ID_EMPASS"),
                range("CID", "Seleção de Cidades", "TFCID_P", "CID.ID_CID"), accounts};
    d.period = true;
    d.periodTitle = QStringLiteral("Selecione o Período");
    return d;
}

TFBOL_C::TFBOL_C(QWidget *parent) : ReportConfigForm(Describe(), parent)
{
    Folders = AddFolderList();
    Accounts = AddFolderList(FolderListSpec::Accounts());
    RG_COB = new TRadioGroup(QStringLiteral(" Cobranças  "),
                             {QStringLiteral("Em Aberto"), QStringLiteral("Liquidadas"), QStringLiteral("Todas")}, 3,
                             this);
    RG_COB->setObjectName(QStringLiteral("RG_COB"));
    RG_COB->SetItemIndex(0);
    ExtraLayout()->addWidget(RG_COB);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMinimumHeight(90);
    ExtraLayout()->addWidget(Memo1);
    CB_Excel->setChecked(false);
    CB_Excel->setEnabled(false);
}

BillingReportSelection TFBOL_C::Selection() const
{
    BillingReportSelection s;
    // Radio positions become enum values by a plain cast, so the item order in Describe and in the
    // constructor has to match the enums. An item inserted in the middle would silently shift the
    // choices after it.
    s.payers = BillingReportPayers(RG_TIP->ItemIndex());
    s.situation = BillingReportSituation(RG_COB->ItemIndex());
    s.order = BillingReportOrder(RG_ORD->ItemIndex());
    s.folders = Folders->Codes();
    s.exceptFolders = Folders->Except();
    s.accounts = Accounts->Codes();
    s.exceptAccounts = Accounts->Except();
    s.memberLow = StartBound(QStringLiteral("ASS"));
    s.memberHigh = EndBound(QStringLiteral("ASS"));
    s.companyLow = StartBound(QStringLiteral("EMP"));
    s.companyHigh = EndBound(QStringLiteral("EMP"));
    s.cityLow = StartBound(QStringLiteral("CID"));
    s.cityHigh = EndBound(QStringLiteral("CID"));
    s.accountLow = StartBound(QStringLiteral("PLC"));
    s.accountHigh = EndBound(QStringLiteral("PLC"));
    s.start = EditDAT_I->date();
    s.end = EditDAT_F->date();
    return s;
}

void TFBOL_C::RG_ORDClick()
{
    // Order by name is kept for both payer kinds together. With members or companies alone the
    // choice drops back to DueOrSettlement before the base handler sees it.
    if (RG_ORD->ItemIndex() == int(BillingReportOrder::Name) && RG_TIP->ItemIndex() != int(BillingReportPayers::Both))
        RG_ORD->SetItemIndex(int(BillingReportOrder::DueOrSettlement));
    ReportConfigForm::RG_ORDClick();
}

bool TFBOL_C::CheckRanges()
{
    const QList<QPair<QString, QString>> checks = {
        {QStringLiteral("ASS"), QStringLiteral("Associado inicial maior que o final! Favor verificar.")},
        {QStringLiteral("EMP"), QStringLiteral("Empresa inicial maior que o final! Favor verificar.")},
        {QStringLiteral("CID"), QStringLiteral("Cidade inicial maior que o final! Favor verificar.")},
        {QStringLiteral("PLC"), QStringLiteral("Plano de Contas inicial maior que o final! Favor verificar.")}};
    for (const auto &[range, message] : checks) {
        // Equal bounds pass, so a range of a single code is allowed. The first range that fails
        // ends the check and its start field is handed to Refuse.
        if (StartBound(range) > EndBound(range)) {
            Refuse(message, StartEdit(range));
            return false;
        }
    }
    return ReportConfigForm::CheckRanges(); // the period
}

QStringList TFBOL_C::StatementLines() const
{
    return BillingReportStatement(Selection());
}

// The statement is shown, not run: no layout prints its columns, and the
// report has never produced more than the statement.
void TFBOL_C::B_IMPRIMIRClick()
{
    Guarded([this] {
        if (!CheckRanges())
            return;
        Memo1->setPlainText(StatementLines().join(QLatin1Char('\n')));
    });
}
