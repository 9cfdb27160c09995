/*
 * Turns the choices of one screen into SQL statements and sends their rows to a preview or a
 * spreadsheet. Describe supplies the captions, ranges and period to the base form, buildChoices
 * adds the folder list and the two address orders, and Selection gathers the state for the
 * statement builder. The click handlers keep kind, order and spreadsheet choice consistent with
 * each other. Virtual methods for payer, kind and statements let a derived form reuse the flow.
 */
#include "billing/slip_print_config.h"

#include "billing/slip_report.h"
#include "common/db.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/folder_list.h"
#include "common/widgets/radio_group.h"
#include "common/report/page_frame.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

const QString kMemberGreater = QStringLiteral("Associado inicial maior que o final! Favor verificar.");
const QString kAccountGreater = QStringLiteral("Plano de Contas inicial maior que o final! Favor verificar.");

} // namespace

ReportConfigDescription TFBOL_ASS_C::Describe()
{
    ReportConfigDescription d;
    d.formName = QStringLiteral("FBOL_ASS_C");
    d.reportFormName = QStringLiteral("FBOL_ASS_I");
    d.caption = QStringLiteral("Configuração de Boletos de Cobrança - Associados");
    d.reportCaption = TFBOL_ASS_I::Caption;
    d.logForm = QStringLiteral("FBOL_ASS_P");
    d.logText = QStringLiteral("Imprimindo Relatorio de Cobrança de Associado");
    d.listTitle = TFBOL_ASS_I::ListTitle;
    // Selection casts the chosen position straight to SlipPrintKind, so the order of these
    // captions has to follow that enum.
    d.kinds = {QStringLiteral("Boleto de Cobrança"), QStringLiteral("Carnê de Cobrança"),
               QStringLiteral("Cobrança Recebida"),  QStringLiteral("Cobrança Em Aberto"),
               QStringLiteral("Todas as Cobranças"), QStringLiteral("Etiquetas 1 x 1"),
               QStringLiteral("Etiquetas 30 x 1")};
    // The same holds here for SlipPrintOrder; RG_ORDClick and RG_TIPClick also set positions from
    // it.
    d.orders = {QStringLiteral("Data de Emissão"), QStringLiteral("Data Vencimento"), QStringLiteral("Data de Baixa"),
                QStringLiteral("Plano de Contas"), QStringLiteral("Associados")};
    ReportRange members;
    members.name = QStringLiteral("ASS");
    members.title = QStringLiteral("Seleção de Associados");
    members.pickerForm = QStringLiteral("TFASS_P");
    members.column = QStringLiteral("COB_CB.ID_EMPASS");
    ReportRange accounts;
    accounts.name = QStringLiteral("PLC");
    accounts.title = QStringLiteral("Seleção de Plano de Contas");
    // Eleven digits, as many as the mask further down takes: 2 + 2 + 2 + 2 + 3.
    accounts.width = 11;
    accounts.pickerForm = QStringLiteral("TFPLC_P");
    accounts.column = QStringLiteral("PLC.CNT");
    accounts.padRight = true;
    accounts.mask = QStringLiteral("99.99.99.99.999;0;_");
    d.ranges = {members, accounts};
    d.period = true;
    d.periodTitle = QStringLiteral("Selecione o Período");
    return d;
}

TFBOL_ASS_C::TFBOL_ASS_C(QWidget *parent) : ReportConfigForm(Describe(), parent)
{
    buildChoices();
}

TFBOL_ASS_C::TFBOL_ASS_C(ReportConfigDescription description, QWidget *parent)
    : ReportConfigForm(std::move(description), parent)
{
    buildChoices();
}

void TFBOL_ASS_C::buildChoices()
{
    Folders = AddFolderList();
    auto *order = new QHBoxLayout;
    CB_BAI = new QCheckBox(QStringLiteral("Ordenar por Bairro"), this);
    CB_BAI->setObjectName(QStringLiteral("CB_BAI"));
    CB_LOGR = new QCheckBox(QStringLiteral("Ordenar por Logradouro"), this);
    CB_LOGR->setObjectName(QStringLiteral("CB_LOGR"));
    order->addWidget(CB_BAI);
    order->addWidget(CB_LOGR);
    order->addStretch();
    ExtraLayout()->addLayout(order);
    connect(CB_BAI, &QCheckBox::clicked, this, &TFBOL_ASS_C::CB_BAIClick);
    connect(CB_LOGR, &QCheckBox::clicked, this, &TFBOL_ASS_C::CB_LOGRClick);
    connect(RG_TIP, &TRadioGroup::Click, this, &TFBOL_ASS_C::RG_TIPClick);
    CB_Excel->setChecked(false);
    // Starts disabled; RG_TIPClick enables it when one of the list kinds is chosen.
    CB_Excel->setEnabled(false);
}

SlipPrintSelection TFBOL_ASS_C::Selection() const
{
    SlipPrintSelection s;
    s.kind = SlipPrintKind(RG_TIP->ItemIndex());
    s.order = SlipPrintOrder(RG_ORD->ItemIndex());
    s.folders = Folders->Codes();
    s.exceptFolders = Folders->Except();
    s.memberLow = StartBound(QStringLiteral("ASS"));
    s.memberHigh = EndBound(QStringLiteral("ASS"));
    s.accountLow = StartBound(QStringLiteral("PLC"));
    s.accountHigh = EndBound(QStringLiteral("PLC"));
    s.start = EditDAT_I->date();
    s.end = EditDAT_F->date();
    s.byDistrict = CB_BAI->isChecked();
    s.byStreet = CB_LOGR->isChecked();
    return s;
}

bool TFBOL_ASS_C::ListKind() const
{
    return IsSlipListKind(SlipPrintKind(RG_TIP->ItemIndex()));
}

bool TFBOL_ASS_C::ReceivedKind() const
{
    return RG_TIP->ItemIndex() == int(SlipPrintKind::Received);
}

QString TFBOL_ASS_C::PayerRange() const
{
    return QStringLiteral("ASS");
}

QString TFBOL_ASS_C::PayerGreaterMessage() const
{
    return kMemberGreater;
}

SheetColumn TFBOL_ASS_C::PayerSheetColumn() const
{
    return SheetText("Associado / CPF", "ASSNOM");
}

QString TFBOL_ASS_C::SheetListTitle() const
{
    return TFBOL_ASS_I::ListTitle;
}

SlipPrintStatements TFBOL_ASS_C::PrintStatements() const
{
    return SlipPrintStatementsFor(Selection());
}

void TFBOL_ASS_C::RG_ORDClick()
{
    // Ordering by settlement date is kept for received slips, so for another kind the order falls
    // back to the issue date before the base class acts on the click.
    if (RG_ORD->ItemIndex() == int(SlipPrintOrder::Settlement) && !ReceivedKind())
        RG_ORD->SetItemIndex(int(SlipPrintOrder::Issue));
    ReportConfigForm::RG_ORDClick();
}

void TFBOL_ASS_C::RG_TIPClick()
{
    const bool list = ListKind();
    // Disabling a box keeps its state, so a tick left from a list kind would otherwise survive
    // into a slip or label run.
    if (!list)
        CB_Excel->setChecked(false);
    CB_Excel->setEnabled(list);
    // The kind may change after the order was picked, so the rule of RG_ORDClick is applied from
    // this side too.
    if (!ReceivedKind() && RG_ORD->ItemIndex() == int(SlipPrintOrder::Settlement))
        RG_ORD->SetItemIndex(int(SlipPrintOrder::Issue));
}

void TFBOL_ASS_C::CB_BAIClick()
{
    // At most one of the two address orders is on, and both may be off. setChecked does not emit
    // clicked, so unticking the other box does not call its handler in turn.
    if (CB_BAI->isChecked())
        CB_LOGR->setChecked(false);
}

void TFBOL_ASS_C::CB_LOGRClick()
{
    if (CB_LOGR->isChecked())
        CB_BAI->setChecked(false);
}

bool TFBOL_ASS_C::CheckRanges()
{
    // The first reversed range ends the check, and Refuse gets its start field together with the
    // message. Equal bounds pass, as for a single payer.
    if (StartBound(PayerRange()) > EndBound(PayerRange())) {
        Refuse(PayerGreaterMessage(), StartEdit(PayerRange()));
        return false;
    }
    if (StartBound(QStringLiteral("PLC")) > EndBound(QStringLiteral("PLC"))) {
        Refuse(kAccountGreater, StartEdit(QStringLiteral("PLC")));
        return false;
    }
    return ReportConfigForm::CheckRanges(); // the period
}

QStringList TFBOL_ASS_C::StatementLines() const
{
    const SlipPrintStatements st = PrintStatements();
    // m_totals is mutable because this const method records the totals statement, its lines joined
    // into one text, for LastTotalsStatement.
    m_totals = st.totals.join(QLatin1Char('\n'));
    return st.data;
}

QList<SheetColumn> TFBOL_ASS_C::SheetColumns() const
{
    SheetColumn settlement = SheetDate("Baixa", "DAT_B");
    // Outside the received kind the column stays in place with empty cells, so the positions of
    // the columns after it do not shift.
    if (!ReceivedKind())
        settlement.compose = [](const RowSource &) { return QString(); };
    // Counted from 0, value, settled value and balance stand at 6, 7 and 8. The total cells in
    // SpreadsheetShape address those numbers, so a column added or moved here has to be matched
    // there.
    return {SheetText("Código", "ID_COB_CB"),
            SheetText("Tipo de Cobrança", "TC_DES"),
            PayerSheetColumn(),
            SheetText("Plano de Contas", "PLCNOM"),
            SheetDate("Vencimento", "DAT_V"),
            settlement,
            {QStringLiteral("Valor"), QStringLiteral("VLR"), SheetColumn::Kind::Amount, {}},
            {QStringLiteral("Valor Baixa"), PrintStatements().settledColumn, SheetColumn::Kind::Amount, {}},
            {QStringLiteral("Saldo"), QStringLiteral("SLD"), SheetColumn::Kind::Amount, {}}};
}

SheetShape TFBOL_ASS_C::SpreadsheetShape(RowSource *rows) const
{
    const SlipPrintStatements st = PrintStatements();
    SheetShape shape;
    shape.title = SheetListTitle();
    shape.titleSize = 20;
    shape.subtitle = st.subtitle;
    shape.subtitleSize = 16;
    SheetTable table;
    table.columns = SheetColumns();
    table.rows = rows;
    table.startRow = 3;
    TFBOL_ASS_I totals;
    // The report object serves here just to run and hold the totals query; no page is drawn from
    // it.
    totals.OpenTotals(st.totals.join(QLatin1Char('\n')), MainDb());
    auto amount = [](const QVariant &v) {
        // Text that cannot be read as an amount becomes a default Amount instead of stopping the
        // export.
        return Amount::tryFromSql(v.toString().trimmed()).value_or(Amount());
    };
    table.totals = {
        {{{6, SheetTotalCell::Kind::Text, QStringLiteral("Valor Total")},
          {7, SheetTotalCell::Kind::Text, QStringLiteral("Total Baixa")},
          {8, SheetTotalCell::Kind::Text, QStringLiteral("Saldo Total")}},
         true},
        {{{6, SheetTotalCell::Kind::Amount, {}, amount(totals.Totals().TOTVLR)},
          {7, SheetTotalCell::Kind::Amount, {}, amount(totals.Totals().TOTBX)},
          {8, SheetTotalCell::Kind::Amount, {}, amount(totals.Totals().TOT)}},
         false}};
    shape.tables = {table};
    return shape;
}

void TFBOL_ASS_C::PreviewReport()
{
    const SlipPrintStatements st = SlipPrintStatementsFor(Selection());
    TFBOL_ASS_I report;
    report.SUB_TITULO = st.subtitle;
    report.SettledField = st.settledColumn;
    QueryRowSource rows = AuxRowsFromStart();
    // Slips, carnets and the two label kinds have layouts of their own; the default branch serves
    // the list kinds, which share MOD_02 and differ in their statements and settled column.
    switch (SlipPrintKind(RG_TIP->ItemIndex())) {
    case SlipPrintKind::Slip:
        TFBOL_ASS_I::Preview(report.RBOL(rows));
        break;
    case SlipPrintKind::Carnet:
        TFBOL_ASS_I::Preview(report.RBOL_CARNE(rows));
        break;
    case SlipPrintKind::Label: {
        const ReportDecoration d = Decoration(TFBOL_ASS_I::ListTitle);
        report.EditLOGO_ETQ = d.logo;
        report.EditLOGO_ETQStretch = d.stretch;
        report.SenderLines = ReadSenderLines(MainDb());
        TFBOL_ASS_I::Preview(report.RBOL_ETQ(rows));
        break;
    }
    case SlipPrintKind::Labels30:
        TFBOL_ASS_I::Preview(report.MOD_05(rows));
        break;
    default: {
        const ReportDecoration d = Decoration(TFBOL_ASS_I::ListTitle);
        report.RODAPE = d.rodape;
        report.EditLOGO = d.logo;
        report.EditLOGOStretch = d.stretch;
        // MOD_02 copies the totals into its summary when called, so they have to be opened first.
        report.OpenTotals(st.totals.join(QLatin1Char('\n')), MainDb());
        TFBOL_ASS_I::Preview(report.MOD_02(rows));
        break;
    }
    }
}
