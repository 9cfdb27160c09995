/*
 * Maintains the pre-billing templates of members and generates the slips of a month from the
 * templates listed. Describe() gives the base form its table, fields, searches and texts; the
 * build methods add what the description cannot express, such as the lookup pairs and the run
 * panel. LoadRow carries a stored template to the screen and screenTemplate carries the screen
 * back for saving, with VerCobranca keeping the folder and the instruction texts in step with the
 * billing type. B_CobrancaClick drives the billing engine through callbacks, while m_running and
 * RunFlag guard against a second run and signal a cancel.
 */
#include "billing/pre_billing_form.h"

#include "app/data_module.h"
#include "app/form_registry.h"
#include "app/picker_launchers.h"
#include "app/register_pairs.h"
#include "billing/engine/billing_run.h"
#include "billing/engine/pre_billing_templates.h"
#include "billing/engine/slip_instructions.h"
#include "billing/slip_report.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"
#include "common/widgets/radio_group.h"
#include "common/widgets/wait_form.h"
#include "ledger/engine/billing_document.h"
#include "ledger/engine/billing_document_writes.h"
#include "ledger/engine/list_totals.h"
#include "registers/contact_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kPreBillingFormName = QStringLiteral("FBOL_PRE_P");
// The closing "Where 1=1" lets each filter be appended as " and (...)" without asking whether it
// is the first. The inner joins leave out a template whose folder, member, first account, document
// type or billing type has no record. Just the first account is joined; the other two charge lines
// bring no name.
const QString kSelect = QStringLiteral(
    "Select COB_PRE.*, PMV.NOM as PMVNOM, ASS.NOM as ASSNOM, PLC.DES as PLCNOM, TIP_DOC.DES as TIP_DOCNOM, "
    "TIP_COB.DES as TIP_COBNOM From COB_PRE INNER JOIN PMV ON COB_PRE.ID_PMV = PMV.ID_PMV INNER JOIN ASS ON "
    "COB_PRE.ID_EMPASS = ASS.ID_ASS INNER JOIN PLC ON COB_PRE.ID_PLC = PLC.ID_PLC INNER JOIN TIP_DOC ON "
    "COB_PRE.ID_TIP_DOC = TIP_DOC.ID_TIP_DOC INNER JOIN TIP_COB ON COB_PRE.ID_TIP_COB = TIP_COB.ID_TIP_COB Where 1=1 ");
// Templates have no our number nor bar code: searching them lists nothing.
const QString kNoColumnNN = QStringLiteral("COB_PRE.NN");
const QString kNoColumnBAR = QStringLiteral("COB_PRE.BAR");
const QString kDateColumn = QStringLiteral("COB_PRE.DAT_V");
// LoadRow turns these texts into combo positions 0 and 1, and Describe() fills the combos in the
// same order, so the two have to change together.
const QString kPlanItems[] = {QStringLiteral("Individual"), QStringLiteral("Familiar")};
const QString kWardItems[] = {QStringLiteral("Enfermaria"), QStringLiteral("Apartamento")};
// These three arrays run in parallel: index i names the fields of charge line i. The names are not
// regular, as plan and ward take a bare number (EditPLANO1) and the amount an underscore
// (EditVLR_1), so they are listed and not composed.
const char *const kPlanFields[3] = {"EditPLANO", "EditPLANO1", "EditPLANO2"};
const char *const kWardFields[3] = {"EditINTERN", "EditINTERN1", "EditINTERN2"};
const char *const kAmountFields[3] = {"EditVLR", "EditVLR_1", "EditVLR_2"};

// Gives "01" to "31". Day d stands at position d - 1, which LoadRow relies on when it selects the
// stored day.
QStringList DueDays()
{
    QStringList days;
    for (int d = 1; d <= 31; ++d)
        days << PadZeros(2, QString::number(d));
    return days;
}

// Tells an untouched date mask from a typed date: a mask holding nothing but separators and blanks
// gives an empty text, while "1_/__/____" gives "1".
QString DigitsOnly(const QString &text)
{
    QString digits;
    for (QChar c : text)
        if (c.isDigit())
            digits += c;
    return digits;
}

} // namespace

// The constructor passes this description to the base form before its own body runs, so the fields
// already exist when the build methods look them up by name. A name changed here has to be changed
// in those lookups as well.
RegisterDescription TFBOL_PRE_P::Describe()
{
    RegisterDescription d;
    d.formName = kPreBillingFormName;
    d.formKey = QStringLiteral("FBOL_PRE");
    d.caption = QStringLiteral("Manutenção de Pré-Cobranca");
    d.table = QStringLiteral("COB_PRE");
    d.keyColumn = QStringLiteral("ID_COB_PRE");
    d.keyWidth = 6;

    // The key has to stay the first column: B_CobrancaClick reads the templates to bill from
    // column 0 of the list.
    d.gridColumns = {
        {QStringLiteral("Código"), 50, QStringLiteral("ID_COB_PRE")},
        {QStringLiteral("Associado"), 200, QStringLiteral("ASSNOM")},
        {QStringLiteral("Tipo Cobrança"), 130, QStringLiteral("TIP_COBNOM")},
        {QStringLiteral("Documento"), 80, QStringLiteral("DOC")},
        {QStringLiteral("Dia Vcto"), 50, QStringLiteral("DIA_V"), FieldFormat::code(2)},
        {QStringLiteral("Saldo"), 80, QStringLiteral("SLD"), FieldFormat::moneyPlain()},
        {QStringLiteral("Status"), 60, QStringLiteral("STATUS")},
    };
    // Captions are UTF-8 because they carry accents; column names are plain Latin-1.
    const auto text = [](const char *caption, const char *column) {
        return SearchItem{QString::fromUtf8(caption), QString::fromLatin1(column), {}, 50};
    };
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("COB_PRE.ID_COB_PRE"), QStringLiteral("999999;0;_")},
        text("Pasta de Movimentação", "PMV.NOM"),
        text("Associados", "ASS.NOM"),
        text("Plano de Contas", "PLC.DES"),
        text("Tipo de Documentos", "TIP_DOC.DES"),
        text("Tipo de Cobrança", "TIP_COB.DES"),
        text("Nº Documento", "COB_PRE.DOC"),
        // Templates keep their history in the payer message.
        text("Histórico", "COB_PRE.MSG_SAC"),
        SearchItem{QStringLiteral("Nosso Número"), kNoColumnNN, {}, 50},
        SearchItem{QStringLiteral("Código de Barras"), kNoColumnBAR, {}, 50},
        text("Valor", "COB_PRE.VLR"),
        {QStringLiteral("Vencimento"), kDateColumn, QStringLiteral("!99/99/9999;1;_"), 0, true},
    };
    // The filtered form leaves a parenthesis open for the condition that is added after it.
    d.plainSelect = kSelect;
    d.filteredOpening = kSelect + QStringLiteral("and (");
    // These are the object names given in buildOuterControls; they have to match letter by letter.
    d.runControls = {QStringLiteral("B_Cobranca"), QStringLiteral("B_UTILIZ"), QStringLiteral("B_REAJUSTAR")};

    FieldSpec folder = MakeField("EditPMVNOM", "", QStringLiteral("Dados da Pasta de Movimentação"), FieldKind::Text, 0, 3, 2);
    // The folder name is not a column of COB_PRE. VerCobranca fills it from the billing type, and
    // the folder's code is kept apart in ID_PMV, which is what gets saved.
    folder.inTable = false;
    FieldSpec doc = MakeField("EditDOC", "DOC", QStringLiteral("Nº Documento"), FieldKind::Text, 1, 3);
    doc.maxLength = 20;
    FieldSpec datI = MakeField("EditDAT_I", "DAT_I", QStringLiteral("Data Inicio"), FieldKind::Date, 3, 0);
    FieldSpec datV = MakeField("EditDAT_V", "DAT_V", QStringLiteral("Data Vencimento"), FieldKind::Date, 3, 1);
    FieldSpec day = MakeField("EditDIA_V", "DIA_V", QStringLiteral("Dia Vcto"), FieldKind::Combo, 3, 2)
                        .Items(DueDays(), ComboStore::Text);
    FieldSpec status = MakeField("EditSTATUS", "STATUS", QStringLiteral("Status"), FieldKind::Combo, 3, 3)
                           .Items({QStringLiteral("Ativo"), QStringLiteral("Inativo")}, ComboStore::Text);
    FieldSpec total = MakeField("EditSLD", "SLD", QStringLiteral("Saldo"), FieldKind::Amount, 3, 4)
                          .Range(QStringLiteral("0"), QStringLiteral("999999999999,99"))
                          .Default(QStringLiteral("0,00"));
    const QStringList plans = {kPlanItems[0], kPlanItems[1]};
    const QStringList wards = {kWardItems[0], kWardItems[1]};
    d.fields = {
        MakeField("P_TIP_COB", "", QStringLiteral("Dados do Tipo de Cobrança (Código / Descrição)"), FieldKind::Custom,
                  0, 0, 3)
            .Outside(),
        folder,
        MakeField("P_TIP_DOC", "", QStringLiteral("Dados do Tipo de Documento (Código / Descrição)"), FieldKind::Custom,
                  1, 0, 3)
            .Outside(),
        doc,
        MakeField("P_ASS", "", QStringLiteral("Dados do Cadastro Associado (Código / Nome)"), FieldKind::Custom, 2, 0,
                  3)
            .Outside(),
        datI,
        datV,
        day,
        status,
        total,
        MakeField("P_REF", "", QString(), FieldKind::Custom, 4, 0, 3).Outside(),
        MakeField("P_PLC", "", QStringLiteral("Dados do Plano de Contas (Código / Descrição)"), FieldKind::Custom, 5, 0,
                  2)
            .Outside(),
        MakeField("EditPLANO", "PLANO", QStringLiteral("Plano"), FieldKind::Combo, 5, 2).Items(plans, ComboStore::Text),
        MakeField("EditINTERN", "INTERN", QStringLiteral("Internação"), FieldKind::Combo, 5, 3)
            .Items(wards, ComboStore::Text),
        MakeField("EditVLR", "VLR", QStringLiteral("Valor"), FieldKind::Amount, 5, 4)
            .Range(QStringLiteral("0"), QStringLiteral("999999999999,99"))
            .Default(QStringLiteral("0,00")),
        MakeField("P_PLC_1", "", QStringLiteral("Dados do Plano de Contas 1 (Código / Descrição)"), FieldKind::Custom,
                  6, 0, 2)
            .Outside(),
        MakeField("EditPLANO1", "PLANO1", QStringLiteral("Plano 1"), FieldKind::Combo, 6, 2)
            .Items(plans, ComboStore::Text),
        MakeField("EditINTERN1", "INTERN1", QStringLiteral("Internação 1"), FieldKind::Combo, 6, 3)
            .Items(wards, ComboStore::Text),
        MakeField("EditVLR_1", "VLR_1", QStringLiteral("Valor 1"), FieldKind::Amount, 6, 4)
            .Range(QStringLiteral("0"), QStringLiteral("99999999,99"))
            .Default(QStringLiteral("0,00")),
        MakeField("P_PLC_2", "", QStringLiteral("Dados do Plano de Contas 2 (Código / Descrição)"), FieldKind::Custom,
                  7, 0, 2)
            .Outside(),
        MakeField("EditPLANO2", "PLANO2", QStringLiteral("Plano 2"), FieldKind::Combo, 7, 2)
            .Items(plans, ComboStore::Text),
        MakeField("EditINTERN2", "INTERN2", QStringLiteral("Internação 2"), FieldKind::Combo, 7, 3)
            .Items(wards, ComboStore::Text),
        MakeField("EditVLR_2", "VLR_2", QStringLiteral("Valor 2"), FieldKind::Amount, 7, 4)
            .Range(QStringLiteral("0"), QStringLiteral("99999999,99"))
            .Default(QStringLiteral("0,00")),
        MakeField("EditMSG_COB", "MSG_COB", QStringLiteral("Instruções de Cobrança"), FieldKind::Memo, 8, 0, 2).Mixed(),
        MakeField("EditMSG_SAC", "MSG_SAC", QStringLiteral("Mensagem ao Sacado"), FieldKind::Memo, 8, 2, 3).Mixed(),
    };
    d.firstField = QStringLiteral("P_ASS");

    d.deleteQuestion = QStringLiteral("Deseja realmente excluir a Pré de Cobrança - Associado Nº ");
    d.insertLogText = QStringLiteral("TFBOL_PRE - Inserindo Dados");
    d.alterLogText = QStringLiteral("TFBOL_PRE - Alterando Dados");
    d.deleteLogText = QStringLiteral("TFBOL_PRE - Excluindo Dados");
    d.printLogText = QStringLiteral("TFBOL_PRE - Imprimindo Dados");
    d.printRefusedText = QStringLiteral("Acesso negado TFBOL_PRE_I - Imprimir Dados");

    d.reportFormName = QStringLiteral("FBOL_PRE_I");
    d.reportCaption = QStringLiteral("Relatório de Pré-Cobranca");
    d.reportTitle = QStringLiteral("Listagem de Pré-Cobrança Associados");
    d.reportColumns = SlipListColumns(QStringLiteral("ID_COB_PRE"));
    return d;
}

// Builds the page in steps on top of what the base form made from the description. The defaults
// are read once per form, so a change to them in the parameters shows up when the form is created
// again.
TFBOL_PRE_P::TFBOL_PRE_P(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
    // The billing-type picker offers the member kinds.
    AppState().BillingKind = QStringLiteral("A");
    buildEditPage();
    buildOuterControls();
    buildMessagePanel();
    buildRunPanel();
    readDefaults();
    resize(697 + 200, 581 + 160);
}

// Creates the widgets the description just reserved room for and puts each into its slot by name.
// The pairs have to exist before the rest of the form uses them, since loading, validation and
// saving go through TIP_COB, TIP_DOC, ASS and the three account pairs.
void TFBOL_PRE_P::buildEditPage()
{
    LookupPairSettings type = RegisterPairs::BillingType().Settings(kPreBillingFormName);
    // The picker checks the kind: the member kinds here, whatever another form set meanwhile.
    type.beforeLookup = [] { AppState().BillingKind = QStringLiteral("A"); };
    // A newly looked-up billing type can bring another folder, layout and instruction texts, so
    // they are worked out again at once.
    type.afterLookup = [this] { VerCobranca(); };
    TIP_COB = new LookupPair(type, P_CAD);
    TIP_DOC = new LookupPair(RegisterPairs::DocumentType().Settings(kPreBillingFormName), P_CAD);
    ASS = new LookupPair(RegisterPairs::Member().Settings(kPreBillingFormName), P_CAD);
    PLC = new LookupPair(RegisterPairs::Account().Settings(kPreBillingFormName), P_CAD);
    PLC_1
        = new LookupPair(RegisterPairs::Account().Settings(kPreBillingFormName, QStringLiteral("_1")), P_CAD);
    PLC_2
        = new LookupPair(RegisterPairs::Account().Settings(kPreBillingFormName, QStringLiteral("_2")), P_CAD);
    // The document type is not searched by its name: leaving the name looks the code up.
    // (The form's application-wide event filter sees its name edit leave.)
    TIP_DOC->NameEdit->removeEventFilter(TIP_DOC);
    SetCustomField(QStringLiteral("P_TIP_COB"), TIP_COB);
    SetCustomField(QStringLiteral("P_TIP_DOC"), TIP_DOC);
    SetCustomField(QStringLiteral("P_ASS"), ASS);
    SetCustomField(QStringLiteral("P_PLC"), PLC);
    SetCustomField(QStringLiteral("P_PLC_1"), PLC_1);
    SetCustomField(QStringLiteral("P_PLC_2"), PLC_2);

    // The position is what gets stored: screenTemplate writes 0, 1 or 2 as text and LoadRow reads
    // it back, so the order of the three captions must not change.
    EditREF = new TRadioGroup(QStringLiteral(" Referência Documento / Vencimento "),
                              {QStringLiteral("Anterior"), QStringLiteral("Atual"), QStringLiteral("Posterior")}, 3, P_CAD);
    EditREF->setObjectName(QStringLiteral("EditREF"));
    SetCustomField(QStringLiteral("P_REF"), EditREF);

    auto *folder = LineField(QStringLiteral("EditPMVNOM"));
    // Shown for information and kept out of the tab order; its text comes from VerCobranca.
    folder->setReadOnly(true);
    folder->setFocusPolicy(Qt::NoFocus);
    folder->setStyleSheet(QStringLiteral("background: #d4d0c8;"));
    auto *total = AmountField(QStringLiteral("EditSLD"));
    total->setReadOnly(true);
    total->setFocusPolicy(Qt::NoFocus);
    // Leaving one of the three amounts recomputes the read-only total from all three.
    for (const char *name : kAmountFields)
        connect(AmountField(QString::fromLatin1(name)), &TFloatEdit::Exit, this, [this] { EditVLRExit(); });
    // The apostrophe of the key strip belongs to the template; the page's own
    // memos take Enter for themselves (the template's rule for its memos).
}

void TFBOL_PRE_P::buildOuterControls()
{
    CB_STATUS = new QComboBox(GB_PESQ);
    // The item texts are compared in StatusFilter and ReportSubtitle, so a changed caption would
    // also change which rows are listed.
    CB_STATUS->setObjectName(QStringLiteral("CB_STATUS"));
    CB_STATUS->addItems({QStringLiteral("Ativo"), QStringLiteral("Inativo"), QStringLiteral("Todos")});
    // The row goes below whatever the search box already holds and spans its full width. With
    // another kind of layout the row is left out, while CB_STATUS still exists for the filter.
    if (auto *grid = qobject_cast<QGridLayout *>(GB_PESQ->layout())) {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Status Pré-Cobrança"), GB_PESQ));
        row->addWidget(CB_STATUS);
        row->addStretch(1);
        grid->addLayout(row, grid->rowCount(), 0, 1, grid->columnCount());
    }

    auto *totals = new QWidget(TS_LIS);
    totals->setObjectName(QStringLiteral("P_SALDOS"));
    auto *totalsRow = new QHBoxLayout(totals);
    totalsRow->setContentsMargins(0, 0, 0, 0);
    totalsRow->addStretch(1);
    totalsRow->addWidget(new QLabel(QStringLiteral("Total de Pré-Cobranças:"), totals));
    LabelREC = new QLabel(QStringLiteral("0,00"), totals);
    LabelREC->setObjectName(QStringLiteral("LabelREC"));
    LabelREC->setMinimumWidth(100);
    LabelREC->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalsRow->addWidget(LabelREC);
    if (TS_LIS->layout())
        TS_LIS->layout()->addWidget(totals);

    // Auto-default is switched off so that Enter in a field does not press one of these buttons.
    const auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    B_MSG_SAC = button("B_MSG_SAC", QStringLiteral("Mensagem ao Sacado"));
    B_UTILIZ = button("B_UTILIZ", QStringLiteral("Ajustar Contas"));
    B_REAJUSTAR = button("B_REAJUSTAR", QStringLiteral("Ajustar Valores"));
    B_UTILIZ->setEnabled(RunControlAvailable(B_UTILIZ));
    B_REAJUSTAR->setEnabled(RunControlAvailable(B_REAJUSTAR));
    LabelVERCONTATO = new QLabel(QStringLiteral("<u>Contato Cadastro</u>"), this);
    LabelVERCONTATO->setObjectName(QStringLiteral("LabelVERCONTATO"));
    LabelVERCONTATO->setCursor(Qt::PointingHandCursor);
    connect(B_MSG_SAC, &QPushButton::clicked, this, [this] { B_MSG_SACClick(); });
    connect(B_UTILIZ, &QPushButton::clicked, this, [this] { B_UTILIZClick(); });
    connect(B_REAJUSTAR, &QPushButton::clicked, this, [this] { B_REAJUSTARClick(); });

    auto *top = new QHBoxLayout;
    top->addWidget(B_MSG_SAC);
    top->addWidget(B_UTILIZ);
    top->addWidget(B_REAJUSTAR);
    top->addStretch(1);
    top->addWidget(LabelVERCONTATO);

    // The billing-run controls, at the bottom left.
    auto *run = new QGroupBox(this);
    run->setObjectName(QStringLiteral("GB_COBRANCA"));
    auto *runRow = new QHBoxLayout(run);
    CB_MES = new QComboBox(run);
    CB_MES->setObjectName(QStringLiteral("CB_MES"));
    // Kept in calendar order: the billing run takes the position plus one as the month, so "Março"
    // at position 2 becomes 3.
    CB_MES->addItems({QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                      QStringLiteral("Abril"), QStringLiteral("Maio"), QStringLiteral("Junho"), QStringLiteral("Julho"),
                      QStringLiteral("Agosto"), QStringLiteral("Setembro"), QStringLiteral("Outubro"),
                      QStringLiteral("Novembro"), QStringLiteral("Dezembro")});
    EditANO = new QLineEdit(run);
    EditANO->setObjectName(QStringLiteral("EditANO"));
    ApplyEditMask(EditANO, QStringLiteral("9999;1;_"));
    EditANO->setMaximumWidth(60);
    B_Cobranca = new QPushButton(QStringLiteral("&Gerar Cobrança"), run);
    B_Cobranca->setObjectName(QStringLiteral("B_Cobranca"));
    B_Cobranca->setAutoDefault(false);
    connect(B_Cobranca, &QPushButton::clicked, this, [this] { B_CobrancaClick(); });
    CB_VDB = new QCheckBox(QStringLiteral("Verificar Duplicidade de Boletos"), run);
    CB_VDB->setObjectName(QStringLiteral("CB_VDB"));
    CB_VDB->setChecked(true);
    CB_CNV_TBL = new QCheckBox(QStringLiteral("Gerar Baseado em Tabela de Preços de Convênios"), run);
    CB_CNV_TBL->setObjectName(QStringLiteral("CB_CNV_TBL"));
    EditDAT_REF = new QDateEdit(run);
    EditDAT_REF->setObjectName(QStringLiteral("EditDAT_REF"));
    EditDAT_REF->setCalendarPopup(true);
    EditDAT_REF->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    EditDAT_REF->setDate(Clock::Today());
    // The reference date belongs to repricing from the agreement price table; it stays disabled
    // until CB_CNV_TBL is ticked.
    EditDAT_REF->setEnabled(false);
    // The clicked signal comes from the user and not from setChecked(), so code that sets the box
    // has to call CB_CNV_TBLClick itself, as FormShow does.
    connect(CB_CNV_TBL, &QCheckBox::clicked, this, [this] { CB_CNV_TBLClick(); });
    connect(CB_VDB, &QCheckBox::clicked, this, [this] { CB_CNV_TBLClick(); });
    auto *period = new QVBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("Mês e Ano Vcto"), run));
    auto *monthYear = new QHBoxLayout;
    monthYear->addWidget(CB_MES);
    monthYear->addWidget(EditANO);
    period->addLayout(monthYear);
    runRow->addLayout(period);
    runRow->addWidget(B_Cobranca);
    auto *checks = new QVBoxLayout;
    checks->addWidget(CB_VDB);
    checks->addWidget(CB_CNV_TBL);
    runRow->addLayout(checks);
    auto *reference = new QVBoxLayout;
    reference->addWidget(new QLabel(QStringLiteral("Data de Referência para calcular idade"), run));
    reference->addWidget(EditDAT_REF);
    runRow->addLayout(reference);
    runRow->addStretch(1);

    // The buttons go above the form's own content and the billing-run box below it.
    if (auto *outer = qobject_cast<QBoxLayout *>(layout())) {
        outer->insertLayout(0, top);
        outer->addWidget(run);
    }
}

// The panel belongs to no layout: it floats over the page at its own size and stays hidden until
// B_MSG_SACClick shows it. The opaque background keeps the fields beneath from showing through.
void TFBOL_PRE_P::buildMessagePanel()
{
    GB_MSG_SAC = new QGroupBox(QStringLiteral("  Mensagem ao Sacado do Lote a ser gerado "), this);
    GB_MSG_SAC->setObjectName(QStringLiteral("GB_MSG_SAC"));
    auto *box = new QVBoxLayout(GB_MSG_SAC);
    MSG_SAC = new QPlainTextEdit(GB_MSG_SAC);
    MSG_SAC->setObjectName(QStringLiteral("MSG_SAC"));
    box->addWidget(MSG_SAC);
    auto *warning = new QLabel(QStringLiteral("<b>Atenção:</b> Todos os boletos gerados a partir do botão Gerar "
                                              "Cobrança serão gerados com a mensagem acima."),
                               GB_MSG_SAC);
    warning->setWordWrap(true);
    box->addWidget(warning);
    B_MSG_SAC_FECHAR = new QPushButton(QStringLiteral("Fechar Mensagem ao Sacado"), GB_MSG_SAC);
    B_MSG_SAC_FECHAR->setObjectName(QStringLiteral("B_MSG_SAC_FECHAR"));
    B_MSG_SAC_FECHAR->setAutoDefault(false);
    box->addWidget(B_MSG_SAC_FECHAR, 0, Qt::AlignRight);
    connect(B_MSG_SAC_FECHAR, &QPushButton::clicked, this, [this] { B_MSG_SAC_FECHARClick(); });
    GB_MSG_SAC->resize(480, 260);
    GB_MSG_SAC->setAutoFillBackground(true);
    GB_MSG_SAC->hide();
}

// Like the message panel, this one floats outside the layouts. It stays hidden until the engine
// reports that a run has started, so a run refused before that does not show it.
void TFBOL_PRE_P::buildRunPanel()
{
    auto *panel = new QGroupBox(this);
    P_LOTE = panel;
    P_LOTE->setObjectName(QStringLiteral("P_LOTE"));
    P_LOTE->setAutoFillBackground(true);
    auto *box = new QVBoxLayout(P_LOTE);
    auto *title = new QLabel(QStringLiteral("<b>Status de Geração de Boletos - Pré-Cobrança Associados</b>"), P_LOTE);
    box->addWidget(title);
    LabelSTATUS = new QLabel(QStringLiteral("Gerando Boletos de Pré-Cobrança - Associados"), P_LOTE);
    LabelSTATUS->setObjectName(QStringLiteral("LabelSTATUS"));
    box->addWidget(LabelSTATUS);
    PB_STATUS = new QProgressBar(P_LOTE);
    PB_STATUS->setObjectName(QStringLiteral("PB_STATUS"));
    box->addWidget(PB_STATUS);
    MemoSTATUS = new QPlainTextEdit(P_LOTE);
    MemoSTATUS->setObjectName(QStringLiteral("MemoSTATUS"));
    MemoSTATUS->setReadOnly(true);
    box->addWidget(MemoSTATUS);
    B_CANCELA = new QPushButton(QStringLiteral("Cancelar"), P_LOTE);
    B_CANCELA->setObjectName(QStringLiteral("B_CANCELA"));
    B_CANCELA->setAutoDefault(false);
    box->addWidget(B_CANCELA, 0, Qt::AlignRight);
    connect(B_CANCELA, &QPushButton::clicked, this, [this] { B_CANCELAClick(); });
    P_LOTE->resize(680, 190);
    P_LOTE->hide();
}

// Reads the default billing type, document type and account from the parameter row '000'.
// NewRowDefaults uses them for a new template; if the read fails, the codes stay empty and the
// clerk has to fill in those fields.
void TFBOL_PRE_P::readDefaults()
{
    Guarded([this] {
        DataQuery &q = FDados->QAUX4;
        q.Open(QStringLiteral("Select * From PAR Where (PAR.COD = '000')"));
        AID_TIP_COB = q.Text(QStringLiteral("AID_TIP_COB"));
        AID_TIP_DOC = q.Text(QStringLiteral("AID_TIP_DOC"));
        AID_PLC = q.Text(QStringLiteral("AID_PLC"));
        q.Close();
    });
}

// Gives null when the named field is not a LookupPair.
LookupPair *TFBOL_PRE_P::pairOf(const QString &name) const
{
    return qobject_cast<LookupPair *>(Field(name));
}

// Brings the edit page to the front before setting the focus, since a field on a hidden tab cannot
// show it. A null or disabled widget is passed over, and the page is then not switched either.
void TFBOL_PRE_P::focusOn(QWidget *w)
{
    if (w && w->isEnabled()) {
        PC_CAD->setCurrentWidget(TS_CAD);
        w->setFocus(Qt::OtherFocusReason);
    }
}

// --- showing and closing ------------------------------------------------------

void TFBOL_PRE_P::FormShow()
{
    AppState().BillingKind = QStringLiteral("A");
    // The status and the run controls are reset before the base FormShow, so a list read there is
    // already filtered by "Ativo".
    CB_STATUS->setCurrentIndex(0);
    const QDate today = Clock::Today();
    CB_MES->setCurrentIndex(today.month() - 1);
    SetMaskedText(EditANO, PadZeros(4, QString::number(today.year())));
    EditDAT_REF->setDate(today);
    CB_CNV_TBL->setChecked(false);
    // setChecked() does not emit clicked, so the reference date is disabled by hand.
    CB_CNV_TBLClick();
    m_rememberedKey.clear();
    MaintenanceForm::FormShow();
    // After the (empty) row was shown: the page offers the current month as the period.
    const QString todayText = DateToText(today);
    // emptyPage puts today into both dates, so a period set before the base call would be
    // overwritten.
    qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT_I")))
        ->setDate(DateFromText(MonthBoundaryDate(0, todayText)));
    qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT_V")))
        ->setDate(DateFromText(MonthBoundaryDate(1, todayText)));
}

bool TFBOL_PRE_P::FormClose()
{
    // Closes in any state, keeping no search preference: unsaved input is dropped.
    if (FDados)
        FDados->QAUX_P.Close();
    return true;
}

bool TFBOL_PRE_P::eventFilter(QObject *watched, QEvent *event)
{
    // The special cases come first and return without calling the base filter. Returning false
    // lets the widget still receive its event; returning true for the label ends the handling of
    // the click there.
    const QEvent::Type type = event->type();
    if (watched == MSG_SAC && (type == QEvent::FocusIn || type == QEvent::FocusOut)) {
        // Enter makes new lines in the batch message, as in the page's memos.
        KeyPreview = type == QEvent::FocusOut;
        return false;
    }
    // QLabel has no clicked signal, so the release of the mouse button over it stands in for one.
    if (watched == LabelVERCONTATO && type == QEvent::MouseButtonRelease) {
        LabelVERCONTATOClick();
        return true;
    }
    // The filter can run while the form is still being built, before buildEditPage has created the
    // pair, hence the null test.
    if (TIP_DOC && watched == TIP_DOC->NameEdit && type == QEvent::FocusOut) {
        if (!PairExitsHeld::Held(this))
            TIP_DOC->CodeExit();
        return false;
    }
    return MaintenanceForm::eventFilter(watched, event);
}

// --- search and list ----------------------------------------------------------

QString TFBOL_PRE_P::StatusFilter() const
{
    QString f = QStringLiteral(" and (COB_PRE.TIP = 'A')");
    const QString status = CB_STATUS ? CB_STATUS->currentText() : QStringLiteral("Ativo");
    if (status == QLatin1String("Ativo") || status == QLatin1String("Inativo"))
        f += QStringLiteral(" and (COB_PRE.STATUS = ") + SqlQuote(status) + QStringLiteral(")");
    return f;
}

// Builds the list statement from the fixed select, the search condition, the status filter and an
// order by the searched column. Typing a name under "Associados" gives "and (ASS.NOM LIKE ...)",
// followed by the kind and status conditions and "Order By ASS.NOM, COB_PRE.DAT_V". A search with
// nothing typed lists all templates that pass the filter.
QString TFBOL_PRE_P::ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const
{
    const QString f = StatusFilter();
    const QString c = item.column;
    // These two columns do not exist in the table, so they must not reach the statement. The
    // condition 1=0 still returns the usual columns, just without rows.
    if (c == kNoColumnNN || c == kNoColumnBAR)
        return kSelect + QStringLiteral("and (1=0)") + f + QStringLiteral("\nOrder By COB_PRE.ID_COB_PRE");
    // An untouched date mask is not an empty string because of its separators, so for a date the
    // digits decide.
    const bool empty = item.date ? DigitsOnly(typedText).isEmpty() : typedText.isEmpty();
    if (empty)
        return kSelect + f + QStringLiteral("\nOrder By ") + c + QStringLiteral(", DAT_V");
    if (item.date) {
        const QString stored = TypedDateAsStored(typedText);
        // A date that is incomplete or not in the calendar, such as 31/02/2024, drops the date
        // condition, and the list shows everything the filter allows.
        if (stored.isEmpty() || !QDate::fromString(stored, Qt::ISODate).isValid())
            return kSelect + f + QStringLiteral("\nOrder By ") + c;
        // Dates are compared for equality in their stored form; the pattern search further down is
        // for the other columns.
        return kSelect + QStringLiteral("and (") + c + QStringLiteral(" = ") + SqlQuote(stored) + QStringLiteral(")")
               + f + QStringLiteral("\nOrder By ") + c;
    }
    return kSelect + QStringLiteral("and (") + c + QStringLiteral(" LIKE ") + SearchPattern(typedText, anywhere)
           + QStringLiteral(")") + f + QStringLiteral("\nOrder By ") + c + QStringLiteral(", COB_PRE.DAT_V");
}

QStringList TFBOL_PRE_P::ListAggregates() const
{
    return ListTotals::Aggregates(false);
}

void TFBOL_PRE_P::ListTotalsRead()
{
    ListTotals totals;
    MaintenanceListModel *model = ListModel();
    // Totals already computed by the database are preferred. Without them the loaded rows are
    // added up one by one, counting from row 1 as in B_CobrancaClick. With neither, the totals
    // stay at their initial value.
    if (model->HasAggregates()) {
        totals = ListTotals::FromAggregates(model->Aggregates());
    } else if (model->HasRows()) {
        for (int r = 1; r < RowCount(); ++r)
            totals.add(model->Value(QStringLiteral("VLR"), r), model->Value(QStringLiteral("SLD"), r));
    }
    // Both sums are kept, but just the balance is shown in LabelREC.
    TotalSLD = totals.balances;
    TotalVLR = totals.values;
    LabelREC->setText(TotalSLD.toGroupedText());
}

void TFBOL_PRE_P::ListTotalsPending()
{
    // A placeholder stands here until ListTotalsRead writes the real figure, so the total of the
    // previous list is not taken for that of the new one.
    LabelREC->setText(kListTotalsPendingFigure);
}

// --- showing a template -------------------------------------------------------

void TFBOL_PRE_P::emptyPage()
{
    // Clears the page without touching the due day and the reference, because the two callers want
    // different ones: LoadRow sets "10" and position 0 for an empty key, NewRowDefaults sets "15"
    // and position 1.
    EditCOD->clear();
    for (LookupPair *p : {TIP_COB, TIP_DOC, ASS, PLC, PLC_1, PLC_2})
        p->Clear();
    LineField(QStringLiteral("EditPMVNOM"))->clear();
    LineField(QStringLiteral("EditDOC"))->clear();
    for (const char *name : {"EditDAT_I", "EditDAT_V"})
        qobject_cast<QDateEdit *>(Field(QString::fromLatin1(name)))->setDate(Clock::Today());
    for (const char *name : kAmountFields)
        AmountField(QString::fromLatin1(name))->SetValue(Amount());
    AmountField(QStringLiteral("EditSLD"))->SetValue(Amount());
    for (int i = 0; i < 3; ++i) {
        // Position -1 leaves the combo without a choice, so its text is empty and an unused line
        // saves no plan or ward.
        ComboField(QString::fromLatin1(kPlanFields[i]))->setCurrentIndex(-1);
        ComboField(QString::fromLatin1(kWardFields[i]))->setCurrentIndex(-1);
    }
    ComboField(QStringLiteral("EditSTATUS"))->setCurrentIndex(0);
    SetFieldValue(QStringLiteral("EditMSG_COB"), QVariant());
    SetFieldValue(QStringLiteral("EditMSG_SAC"), QVariant());
}

// Shows the stored template with the given key, or a blank page when the key is empty. The plain
// fields are set first and the codes last, because showing a code also looks up its name and, for
// the billing type, the texts that depend on the values already on the page.
void TFBOL_PRE_P::LoadRow(const QString &key)
{
    if (key.isEmpty()) {
        emptyPage();
        ComboField(QStringLiteral("EditDIA_V"))->setCurrentText(QStringLiteral("10"));
        EditREF->SetItemIndex(0);
        return;
    }
    EditCOD->setText(key);
    // The old names go first, so a code without a record cannot appear beside the name from the
    // previous template.
    for (LookupPair *p : {TIP_COB, TIP_DOC, ASS, PLC, PLC_1, PLC_2})
        p->NameEdit->clear();
    DataQuery &q = FDados->QTMP;
    q.Open(QStringLiteral("Select * From COB_PRE where ID_COB_PRE= ") + SqlQuote(key));
    // The row is copied into a PreBillingTemplate and the shared query closed at once, before the
    // lookups further down run queries of their own.
    const PreBillingTemplate t = PreBillingTemplateFromQuery(q.Query());
    q.Close();
    LineField(QStringLiteral("EditDOC"))->setText(t.documentNumber);
    // A missing or invalid date is shown as today, and saving the page would then store that date.
    qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT_I")))->setDate(t.startDate.isValid() ? t.startDate : Clock::Today());
    qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT_V")))->setDate(t.dueDate.isValid() ? t.dueDate : Clock::Today());
    // "05" selects position 4. An empty or unreadable day converts to 0 and gives -1, which leaves
    // the combo without a choice.
    ComboField(QStringLiteral("EditDIA_V"))->setCurrentIndex(t.dueDay.trimmed().toInt() - 1);
    AmountField(QStringLiteral("EditSLD"))->SetValue(t.total);
    // An empty reference converts to 0 and is shown as "Anterior".
    EditREF->SetItemIndex(t.reference.trimmed().toInt());
    // Anything other than "Ativo" is shown as "Inativo".
    ComboField(QStringLiteral("EditSTATUS"))->setCurrentIndex(t.status == QLatin1String("Ativo") ? 0 : 1);
    SetFieldValue(QStringLiteral("EditMSG_COB"), t.bankInstructions);
    SetFieldValue(QStringLiteral("EditMSG_SAC"), t.payerMessage);
    for (int i = 0; i < 3; ++i) {
        AmountField(QString::fromLatin1(kAmountFields[i]))->SetValue(t.lines[i].amount);
        const QString plan = t.lines[i].plan;
        const QString ward = t.lines[i].ward;
        ComboField(QString::fromLatin1(kPlanFields[i]))
            ->setCurrentIndex(plan == kPlanItems[0] ? 0 : plan == kPlanItems[1] ? 1 : -1);
        ComboField(QString::fromLatin1(kWardFields[i]))
            ->setCurrentIndex(ward == kWardItems[0] ? 0 : ward == kWardItems[1] ? 1 : -1);
    }
    // The code exits, in the register's order; the billing type last, with its texts.
    TIP_DOC->ShowCode(t.documentTypeId);
    ASS->ShowCode(t.memberId);
    PLC->ShowCode(t.lines[0].account);
    PLC_1->ShowCode(t.lines[1].account);
    PLC_2->ShowCode(t.lines[2].account);
    if (t.billingTypeId.trimmed().isEmpty())
        TIP_COB->Clear();
    else
        TIP_COB->ShowCode(t.billingTypeId);
}

// --- new, alteration, cancel --------------------------------------------------

void TFBOL_PRE_P::NewRowDefaults()
{
    // Starts from the cleared page, so nothing of the template shown before is carried into the
    // new one.
    emptyPage();
    ComboField(QStringLiteral("EditDIA_V"))->setCurrentText(QStringLiteral("15"));
    EditREF->SetItemIndex(1);
    // An earlier alteration of a template with a zero total may have left this field disabled.
    AmountField(QStringLiteral("EditVLR"))->setEnabled(true);
    // The defaults shown with their names and the billing type's texts; a
    // default whose record is gone shows no name and opens no picker.
    TIP_COB->ShowCode(AID_TIP_COB);
    // Run as soon as the default billing type is in place, because it sets ID_PMV; without a
    // folder code Validate refuses to save.
    VerCobranca();
    TIP_DOC->ShowCode(AID_TIP_DOC);
    PLC->ShowCode(AID_PLC);
    // Validate asks for an account on all three lines, so the two extra ones start with the code
    // "00000" and the clerk does not have to fill in lines that charge nothing.
    PLC_1->ShowCode(QStringLiteral("00000"));
    PLC_2->ShowCode(QStringLiteral("00000"));
}

void TFBOL_PRE_P::B_NOVOClick()
{
    MaintenanceForm::B_NOVOClick();
    // The base click may end without entering edit mode, so the focus moves just when a new row
    // (kind 0) is really open.
    if (InEditMode() && EditKind() == 0)
        focusOn(ASS->CodeEdit);
}

void TFBOL_PRE_P::B_ALTERARClick()
{
    MaintenanceForm::B_ALTERARClick();
    // Goes on just when the base opened an alteration (kind 1); after a refusal the fields and the
    // focus stay as they are.
    if (!InEditMode() || EditKind() != 1)
        return;
    // A template charging nothing keeps its first amount as it is.
    if (AmountField(QStringLiteral("EditSLD"))->TryValue().value_or(Amount()).isZero())
        AmountField(QStringLiteral("EditVLR"))->setEnabled(false);
    focusOn(ASS->CodeEdit);
}

void TFBOL_PRE_P::B_CANCELARClick()
{
    // The base click comes first, then the field that B_ALTERARClick may have disabled is enabled
    // again.
    MaintenanceForm::B_CANCELARClick();
    AmountField(QStringLiteral("EditVLR"))->setEnabled(true);
}

void TFBOL_PRE_P::EditVLRExit()
{
    // Passes the three amounts on with a difference: a blank field goes as no value, while a text
    // that cannot be read as an amount counts as zero. PreBillingBalance makes the total from
    // them.
    QList<std::optional<Amount>> amounts;
    for (const char *name : kAmountFields) {
        TFloatEdit *f = AmountField(QString::fromLatin1(name));
        amounts << (f->text().trimmed().isEmpty() ? std::nullopt
                                                  : std::optional<Amount>(f->TryValue().value_or(Amount())));
    }
    AmountField(QStringLiteral("EditSLD"))->SetValue(PreBillingBalance(amounts));
}

// Sends the billing type, first amount, due date and both memos to the engine function of the same
// name; the leading :: is needed, as without it the method would name itself. The answer sets the
// folder and the fine and interest texts that screenTemplate saves later.
void TFBOL_PRE_P::VerCobranca()
{
    Guarded([this] {
        SlipInstructionInput input;
        input.billingTypeCode = TIP_COB->Code();
        input.baseAmount = AmountField(QStringLiteral("EditVLR"))->TryValue().value_or(Amount());
        input.dueDate = qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT_V")))->date();
        input.bankInstructions = FieldValue(QStringLiteral("EditMSG_COB"));
        input.payerMessage = FieldValue(QStringLiteral("EditMSG_SAC"));
        const SlipInstructions out = ::VerCobranca(input);
        LineField(QStringLiteral("EditPMVNOM"))->setText(out.folderName);
        ID_PMV = out.folderId;
        MSG_MULTA = out.fineInstruction;
        MSG_JUROS = out.interestInstruction;
        // With no billing type the folder and the two texts have already been replaced above, but
        // the layout and the memos keep what they had.
        if (out.codeEmpty)
            return;
        // An empty layout does not erase the previous one, so TIPO holds the last layout that was
        // given.
        if (!out.layout.isEmpty())
            TIPO = out.layout;
        // The memos are written back just when the engine changed them, so a text it left alone
        // stays untouched in the editor.
        if (out.bankInstructions != input.bankInstructions)
            SetFieldValue(QStringLiteral("EditMSG_COB"), out.bankInstructions);
        if (out.payerMessage != input.payerMessage)
            SetFieldValue(QStringLiteral("EditMSG_SAC"), out.payerMessage);
    });
}

// --- saving -------------------------------------------------------------------

bool TFBOL_PRE_P::Validate()
{
    // One row per required entry: the failed test, its message and the field to go to.
    struct Check {
        bool failed;
        const char *message;
        QWidget *focus;
    };
    const Check checks[] = {
        {ID_PMV.isEmpty(), "Pasta de Movimentação não informada! Favor verificar.", TIP_COB->CodeEdit},
        {TIP_COB->Code().isEmpty(), "Nenhum Tipo de Cobrança informado! Favor verificar.", TIP_COB->CodeEdit},
        {TIP_DOC->Code().isEmpty(), "Nenhum Tipo de Documento informado! Favor verificar.", TIP_DOC->CodeEdit},
        {ASS->Code().isEmpty(), "Nenhum Associado informado! Favor verificar.", ASS->CodeEdit},
        {PLC->Code().isEmpty(), "Nenhum Centro de Custos informado! Favor verificar.", PLC->CodeEdit},
        {PLC_1->Code().isEmpty(), "Nenhum Centro de Custos informado para 1º Valor! Favor verificar.", PLC_1->CodeEdit},
        {PLC_2->Code().isEmpty(), "Nenhum Centro de Custos informado para 2º Valor! Favor verificar.", PLC_2->CodeEdit},
    };
    // The first failure ends the check, so the clerk sees one message at a time, in the order of
    // the table, with the focus on the field to fill in.
    for (const Check &c : checks) {
        if (c.failed) {
            ShowWarning(QString::fromUtf8(c.message));
            focusOn(c.focus);
            return false;
        }
    }
    // The amount or due date may have changed since the billing type was looked up, and the
    // instruction texts are worked out from both. Running it again brings the texts, and the
    // layout tested next, up to date before the statement is built.
    VerCobranca();
    if (TIPO == QLatin1String("1")) {
        ShowWarning(QStringLiteral("Tipo de Cobrança informada invalida para essa Cobrança Bancária! Favor verificar."));
        return false;
    }
    // Saving can be started while an amount still has the focus, so the total is computed once
    // more and does not depend on the field having been left.
    EditVLRExit();
    return true;
}

// Gathers the whole page into one template, used for both insert and update, so the two statements
// save the same fields. The folder code and the fine and interest texts are not on the page; they
// come from the last VerCobranca, which Validate runs.
PreBillingTemplate TFBOL_PRE_P::screenTemplate(const QString &key) const
{
    PreBillingTemplate t;
    t.key = key;
    t.kind = QStringLiteral("A");
    t.folderId = ID_PMV;
    t.memberId = ASS->Code();
    t.documentTypeId = TIP_DOC->Code();
    t.documentNumber = FieldValue(QStringLiteral("EditDOC"));
    t.startDate = qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT_I")))->date();
    t.dueDate = qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT_V")))->date();
    t.total = AmountField(QStringLiteral("EditSLD"))->Value();
    t.billingTypeId = TIP_COB->Code();
    t.dueDay = ComboField(QStringLiteral("EditDIA_V"))->currentText();
    // With no option chosen the reference is saved as an empty text; otherwise it is the position
    // 0, 1 or 2.
    t.reference = EditREF->ItemIndex() < 0 ? QString() : QString::number(EditREF->ItemIndex());
    t.status = ComboField(QStringLiteral("EditSTATUS"))->currentText();
    t.bankInstructions = FieldValue(QStringLiteral("EditMSG_COB"));
    t.payerMessage = FieldValue(QStringLiteral("EditMSG_SAC"));
    t.fineInstruction = MSG_MULTA;
    t.interestInstruction = MSG_JUROS;
    t.category = QStringLiteral("-1");
    // The order has to match LoadRow, where lines[0] belongs to PLC, lines[1] to PLC_1 and
    // lines[2] to PLC_2.
    const LookupPair *accounts[3] = {PLC, PLC_1, PLC_2};
    for (int i = 0; i < 3; ++i) {
        t.lines[i].account = accounts[i]->Code();
        t.lines[i].amount = AmountField(QString::fromLatin1(kAmountFields[i]))->Value();
        t.lines[i].plan = ComboField(QString::fromLatin1(kPlanFields[i]))->currentText();
        t.lines[i].ward = ComboField(QString::fromLatin1(kWardFields[i]))->currentText();
    }
    return t;
}

QString TFBOL_PRE_P::InsertStatement(const QString &key) const
{
    return PreBillingInsertStatement(screenTemplate(key));
}

QString TFBOL_PRE_P::UpdateStatement(const QString &key) const
{
    return PreBillingUpdateStatement(screenTemplate(key));
}

void TFBOL_PRE_P::UpdateListRow(const QString &key)
{
    // The list is searched again on the saved template, so the total follows.
    m_rememberedKey = key;
    // The key is stored before this search starts, so the search already finds the saved
    // template's key in m_rememberedKey.
    B_PESQClick();
}

// --- the other controls -------------------------------------------------------

void TFBOL_PRE_P::LabelVERCONTATOClick()
{
    Guarded([this] { ShowMemberContactBox(ASS->Code()); });
}

void TFBOL_PRE_P::B_MSG_SACClick()
{
    // The panel is raised above the page because it shares the form's area with it, and the focus
    // goes straight to the text.
    GB_MSG_SAC->move(5, 5);
    GB_MSG_SAC->show();
    GB_MSG_SAC->raise();
    MSG_SAC->setFocus(Qt::OtherFocusReason);
}

void TFBOL_PRE_P::B_MSG_SAC_FECHARClick()
{
    // Hiding keeps the text. B_CobrancaClick reads the memo whether or not the panel is open, so a
    // message typed earlier goes into the next run as well.
    GB_MSG_SAC->hide();
}

void TFBOL_PRE_P::openAdjustment(const QString &formClass)
{
    // An adjustment changes the templates it finds and cannot be undone: the
    // right to alter them, asked before its window opens.
    bool allowed = false;
    // The answer starts as false, so a check that fails with an error counts as a refusal.
    Guarded([&] { allowed = Allowed(QStringLiteral("ALT")); });
    if (!allowed)
        return;
    ShowWaitForm();
    std::unique_ptr<QDialog> form;
    // A form that is not registered leaves the pointer null and nothing opens. The window has no
    // parent, so the unique_ptr alone owns it and destroys it on return.
    if (const FormFactory factory = FindForm(formClass))
        form.reset(factory(nullptr));
    if (form)
        form->exec();
    // The adjustment forms work under screen names of their own, so the name of this one is set
    // again once they are closed.
    AppState().Tela = kPreBillingFormName;
}

void TFBOL_PRE_P::B_REAJUSTARClick()
{
    openAdjustment(QStringLiteral("TFBOL_PRE_A"));
}

void TFBOL_PRE_P::B_UTILIZClick()
{
    openAdjustment(QStringLiteral("TFBOL_PRE_C"));
}

void TFBOL_PRE_P::CB_CNV_TBLClick()
{
    EditDAT_REF->setEnabled(CB_CNV_TBL->isChecked());
}

// --- print --------------------------------------------------------------------

QString TFBOL_PRE_P::ReportSubtitle() const
{
    // Follows the same choice as StatusFilter, so the printed subtitle agrees with the status
    // selected on screen.
    const QString status = CB_STATUS->currentText();
    if (status == QLatin1String("Ativo"))
        return QStringLiteral("Registros Ativos");
    if (status == QLatin1String("Inativo"))
        return QStringLiteral("Registros Inativos");
    return QStringLiteral("Todos os registros");
}

void TFBOL_PRE_P::ConfigureReport(ListReport &report) const
{
    report.SUBTITULO = ReportSubtitle();
    AddSlipListTotals(report);
}

// --- the billing run ----------------------------------------------------------

bool TFBOL_PRE_P::RunControlAvailable(QWidget *control) const
{
    // While a run goes on, each control asked about is reported as unavailable, the adjustments
    // included, since they would change templates the run is still reading.
    if (m_running)
        return false;
    // Each adjustment comes with its own form; until it is part of the build its button stays off.
    if (control == B_UTILIZ)
        return IsFormRegistered(QStringLiteral("TFBOL_PRE_C"));
    if (control == B_REAJUSTAR)
        return IsFormRegistered(QStringLiteral("TFBOL_PRE_A"));
    return true;
}

// UpdateRunControls relies on m_running, so the flag has to be set before this is called, as
// B_CobrancaClick does on both sides of the run. The reference date is handled apart: after the
// run it comes back just when repricing is ticked.
void TFBOL_PRE_P::setRunControlsEnabled(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(CB_MES), static_cast<QWidget *>(EditANO),
                       static_cast<QWidget *>(CB_VDB), static_cast<QWidget *>(CB_CNV_TBL)})
        w->setEnabled(enabled);
    EditDAT_REF->setEnabled(enabled && CB_CNV_TBL->isChecked());
    UpdateRunControls();
}

// Takes the settings and the listed keys from the screen, runs the engine with callbacks into the
// run panel, and then reports how it ended. The engine works inside this call, and the window
// stays alive through the event processing done in the callbacks.
void TFBOL_PRE_P::B_CobrancaClick()
{
    // A second press while a run goes on does nothing: runs never share their state.
    if (m_running)
        return;
    // The run writes a slip for every template listed: the right to insert.
    bool allowed = false;
    Guarded([&] { allowed = Allowed(QStringLiteral("INS")); });
    if (!allowed)
        return;
    BillingRunSettings settings;
    // The combo counts from 0: "Janeiro" is 0 and becomes month 1, "Dezembro" is 11 and becomes
    // 12.
    settings.month = CB_MES->currentIndex() + 1;
    settings.yearText = MaskedText(EditANO);
    settings.duplicateCheck = CB_VDB->isChecked();
    settings.reprice = CB_CNV_TBL->isChecked();
    settings.ageReference = EditDAT_REF->date();
    settings.batchMessage = MSG_SAC->toPlainText();
    // The keys are copied before the run, so later changes to the list do not alter what is
    // billed. Reading starts at row 1 and ends at the first empty key. The list as searched and
    // filtered decides which templates are handed over.
    for (int r = 1; r < RowCount() && !Cell(0, r).isEmpty(); ++r)
        settings.templateKeys << Cell(0, r);

    BillingRunHooks hooks;
    // Unlike the adjustment forms, this one lets user input through, because the click on
    // "Cancelar" has to arrive during the run. That is also why the controls are disabled and
    // m_running is tested.
    const auto pump = [] { QApplication::processEvents(); };
    bool started = false;
    // settings and started are captured by reference, which holds because RunPreBilling is called,
    // and returns, while both still exist.
    hooks.started = [this, &settings, &started, pump] {
        started = true;
        PB_STATUS->setMaximum(qMax(1, int(settings.templateKeys.size())));
        PB_STATUS->setValue(0);
        // Set here and not before the call, so RunFlag says "running" just for a run that really
        // began.
        RunFlag = 1;
        MemoSTATUS->clear();
        LabelSTATUS->setText(QStringLiteral("Gerando Boletos de Pré-Cobrança - Associados"));
        B_CANCELA->setText(QStringLiteral("Cancelar"));
        P_LOTE->move(5, 385);
        P_LOTE->show();
        P_LOTE->raise();
        pump();
    };
    hooks.status = [this, pump](const QString &text, int position) {
        LabelSTATUS->setText(text);
        PB_STATUS->setValue(position);
        pump();
    };
    hooks.memo = [this, pump](const QString &line) {
        MemoSTATUS->appendPlainText(line);
        pump();
    };
    // The engine asks this to learn whether to continue; B_CANCELAClick stops the run by setting
    // RunFlag to 0.
    hooks.goOn = [this] { return RunFlag == 1; };
    hooks.beforeSlip = BeforeSlip;

    m_running = true;
    setRunControlsEnabled(false);
    BillingRunResult result;
    // Guarded tells whether the run came through without an error. The flag and the controls are
    // restored after it in both cases, so a failed run does not leave the form locked.
    const bool ran = Guarded([&] { result = RunPreBilling(settings, hooks); });
    m_running = false;
    setRunControlsEnabled(true);
    // Has to be read before RunFlag is set to 0 below; afterwards a finished run and a cancelled
    // one would look the same.
    const bool cancelled = RunFlag == 0;
    if (started) {
        // The run is over, however it ended: the panel's button now only
        // closes the panel, and says so before any message is read.
        RunFlag = 0;
        B_CANCELA->setText(QStringLiteral("Fechar"));
    }
    if (!ran)
        return;

    switch (result.outcome) {
    case BillingRunResult::Outcome::Refused:
        ShowWarning(result.message);
        return;
    // A stopped run may already have written slips, so besides the warning the memo gets a closing
    // line with the batch, the number written and the time.
    case BillingRunResult::Outcome::Stopped:
        if (result.registerFull)
            ShowWarning(RegisterFullMessage(QStringLiteral("Boletos")));
        else
            ShowWarning(result.message);
        MemoSTATUS->appendPlainText(BatchInterruptedLine(result.batch, result.written, Clock::Now()));
        return;
    case BillingRunResult::Outcome::Finished:
        break;
    }
    MemoSTATUS->appendPlainText(BatchFinishedLine(result.batch, Clock::Now()));
    pump();
    // A run that wrote nothing is told apart by its cause: cancelled before the first slip, or no
    // template to bill. With at least one slip written the success message is shown, even after a
    // cancel that ended in this outcome.
    if (result.written == 0)
        ShowWarning(cancelled ? kCancelledBeforeAnySlipMessage : kNothingBilledMessage);
    else
        ShowInformation(QStringLiteral("Registros transferidos com sucesso...")
                        + (result.deletedSince.isEmpty()
                               ? QString()
                               : QStringLiteral("\n\n") + DocumentsDeletedSinceText(result.deletedSince)));
}

void TFBOL_PRE_P::B_CANCELAClick()
{
    // The button has two roles, told apart by its caption and RunFlag. The first click during a
    // run just asks the engine to stop and leaves the panel open with "Fechar"; the next click
    // puts "Cancelar" back for the following run and hides the panel.
    if (B_CANCELA->text() == QLatin1String("Cancelar") && RunFlag == 1) {
        RunFlag = 0;
        B_CANCELA->setText(QStringLiteral("Fechar"));
        return;
    }
    B_CANCELA->setText(QStringLiteral("Cancelar"));
    P_LOTE->hide();
}
