/*
 * Maintains the billing types of table TIP_COB: lists, edits, saves and deletes them and, in
 * picker mode, hands one back. Describe gives the base form its grid, fields, checks and report,
 * while the methods here handle what depends on the chosen layout. LoadRow brings a row onto the
 * page and calls applyLayout, the routine a click on the layout also runs; RowValues reads the
 * page back for both the insert and the update. Mask, size list and emission code hang on one
 * another, so applyLayout sets them in that order.
 */
#include "billing/billing_type_form.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "app/record_image_panel.h"
#include "app/picker_launchers.h"
#include "app/record_lookup.h"
#include "common/app_state.h"
#include "common/slip_codes.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/unit_of_work.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Layouts, as the items of EditTIPO and the values of TIP_COB.TIPO.
enum Layout { Nenhum = 0, SITCS = 1, SICOB = 2, SIGCB = 3, SICOOB = 4 };

// Modalities, as the items of EditID_COB_MOD (stored as index + 1).
enum Modality { Registrada = 0, SemRegistro = 1 };

const QString kFormName = QStringLiteral("FTIP_COB_P");

// These names tie Describe to the rest of the form: a field is created under its name there and
// fetched by the same name through LineField, ComboField, AmountField or Field.
const QString kTitulo = QStringLiteral("EditNOM");
const QString kTipo = QStringLiteral("EditTIPO");
const QString kSit = QStringLiteral("EditSIT");
const QString kIdSicob = QStringLiteral("EditID_SICOB");
const QString kIdSitcs = QStringLiteral("EditID_SITCS");
const QString kTipEnt = QStringLiteral("EditID_TIPENT");
const QString kTamNN = QStringLiteral("EditTAM_NN");
const QString kBan = QStringLiteral("EditBAN");
const QString kBanDig = QStringLiteral("EditBAN_DIG");
const QString kAge = QStringLiteral("EditAGE");
const QString kCodced = QStringLiteral("EditCODCED");
const QString kCodcedDig = QStringLiteral("EditCODCED_DIG");
const QString kMoeda = QStringLiteral("EditID_COB_MOE");
const QString kModalidade = QStringLiteral("EditID_COB_MOD");
const QString kEmissao = QStringLiteral("EditEMI_BOL");
const QString kMulta = QStringLiteral("EditMULTA");
const QString kJuros = QStringLiteral("EditJUROS");
const QString kEspecie = QStringLiteral("EditESPECIE");
const QString kAceite = QStringLiteral("EditACEITE");
const QString kCarteira = QStringLiteral("EditCARTEIRA");
const QString kLocPag = QStringLiteral("EditLOCPAG");
const QString kMsgCob = QStringLiteral("EditMSG_COB");
const QString kMsgSac = QStringLiteral("EditMSG_SAC");

// setEmissionMode compares the emission field's current mask with these two strings to tell
// whether it has to be swapped.
const QString kOneDigit = QStringLiteral("9;0;_");
const QString kTwoDigits = QStringLiteral("99;0;_");

const QString kPickGrcsu = QStringLiteral("Tipo de Cobrança informada invalida para essa Cobrança de GRCSU! Favor verificar.");

// Anything but "0" reads as Inativo, an empty value included. Index 0 of the situation combo is
// Ativo as well, so the grid and the edit page agree on what 0 means.
QString situationText(const QVariant &value)
{
    return value.toString().trimmed() == QLatin1String("0") ? QStringLiteral("Ativo") : QStringLiteral("Inativo");
}

bool isExitOf(QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    // Switching to another window or opening a popup also takes the focus away, but the user has
    // not left the field. Without this test, going to another program halfway through a code could
    // raise the agency warning.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

// Runs as the argument of the base constructor, before any widget of the form exists, so it may
// only build data and must not touch fields or members.
RegisterDescription TFTIP_COB_P::Describe()
{
    RegisterDescription d;
    d.formName = kFormName;
    d.formKey = QStringLiteral("FTIP_COB");
    d.caption = QStringLiteral("Manutenção de Tipos de Cobrança");

    d.table = QStringLiteral("TIP_COB");
    d.keyColumn = QStringLiteral("ID_TIP_COB");
    d.keyWidth = 3;

    // The third value of each entry names a column or alias of the selects below. PMVNOM and
    // PORNOM exist only as aliases there, and UpdateListRow and the report columns use them too,
    // so a new alias has to be carried to all of these.
    d.gridColumns = {
        {QStringLiteral("Código"), 50, QStringLiteral("ID_TIP_COB")},
        {QStringLiteral("Descrição"), 260, QStringLiteral("DES")},
        {QStringLiteral("Nome do Cedente"), 190, QStringLiteral("PMVNOM")},
        {QStringLiteral("Conta Crédito"), 150, QStringLiteral("PORNOM")},
        {QStringLiteral("Situação"), 60, QStringLiteral("SIT"), FieldFormat::with(&situationText)},
    };
    // A type whose folder or holder is gone is left out of the list: the
    // slips could not name their creditor.
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("TIP_COB.ID_TIP_COB"), QStringLiteral("999;0;_")},
        {QStringLiteral("Nome"), QStringLiteral("TIP_COB.DES"), {}, 50},
        {QStringLiteral("Cedente"), QStringLiteral("PMV.NOM"), {}, 50},
        {QStringLiteral("Conta Crédito"), QStringLiteral("POR.DES"), {}, 50},
    };
    // The creditor folder and the receiving holder are joined outer: a type
    // still without them (the seeded "000 RECIBO") is listed all the same.
    d.plainSelect = QStringLiteral(
        "Select TIP_COB.*, PMV.NOM as PMVNOM, POR.DES as PORNOM From TIP_COB Left Join PMV On (TIP_COB.ID_PMV = "
        "PMV.ID_PMV) Left Join POR On (TIP_COB.ID_POR = POR.ID_POR)\n"
        "Where 1=1");
    // The text stops after an open parenthesis, so it is not complete SQL until a condition and
    // the closing parenthesis follow. It selects the same columns and aliases as plainSelect,
    // which lets one grid show either result.
    d.filteredOpening = QStringLiteral(
        "Select TIP_COB.*, PMV.NOM as PMVNOM, POR.DES as PORNOM From TIP_COB Left Join PMV On (TIP_COB.ID_PMV = "
        "PMV.ID_PMV) Left Join POR On (TIP_COB.ID_POR = POR.ID_POR) Where (");

    // The statements are the form's own (RowValues).
    FieldSpec tipo = MakeField(kTipo, {}, QStringLiteral("Cobrança"), FieldKind::Combo, 0, 0)
                         .Outside()
                         .Items({QStringLiteral("Nenhum"), QStringLiteral("SITCS"), QStringLiteral("SICOB"),
                                 QStringLiteral("SIGCB / BB"), QStringLiteral("SICOOB")})
                         .Wide(110);
    FieldSpec nom =
        MakeField(kTitulo, {}, QStringLiteral("Titulo da Cobrança"), FieldKind::Text, 0, 1, 4).Outside().Limit(100);
    // The duplicate check reads the title through its column.
    nom.column = QStringLiteral("DES");
    FieldSpec sit = MakeField(kSit, {}, QStringLiteral("Situação"), FieldKind::Combo, 0, 5)
                        .Outside()
                        .Items({QStringLiteral("Ativo"), QStringLiteral("Inativo")});

    FieldSpec idSicob = MakeField(kIdSicob, {}, QStringLiteral("Identificador SICOB/SINCO"), FieldKind::Masked, 1, 0)
                            .Outside()
                            .Mask(kTwoDigits);
    FieldSpec idSitcs = MakeField(kIdSitcs, {}, QStringLiteral("Identificador Sistema SITCS"), FieldKind::Masked, 1, 1)
                            .Outside()
                            .Mask(kTwoDigits);
    // The digit at the start of each item is the number RowValues stores, index + 1: "3 -
    // Confederação" sits at index 2 and is saved as 3. Moving an item would change the meaning of
    // rows already stored.
    FieldSpec tipEnt = MakeField(kTipEnt, {}, QStringLiteral("Tipo da Entidade"), FieldKind::Combo, 1, 2)
                           .Outside()
                           .Items({QStringLiteral("1 - Sindicato"), QStringLiteral("2 - Federação"),
                                   QStringLiteral("3 - Confederação"), QStringLiteral("4 - MTE/CEES")})
                           .Wide(140);
    // No items are given here because the sizes depend on the layout; applyLayout fills the list.
    FieldSpec tamNN = MakeField(kTamNN, {}, QStringLiteral("Tamanho NN"), FieldKind::Combo, 1, 3).Outside().Wide(60);

    FieldSpec ban =
        MakeField(kBan, {}, QStringLiteral("Banco"), FieldKind::Masked, 2, 0).Outside().Mask(QStringLiteral("999;0;_"));
    FieldSpec banDig =
        MakeField(kBanDig, {}, QStringLiteral("Dígito"), FieldKind::Masked, 2, 1).Outside().Mask(kOneDigit);
    FieldSpec age = MakeField(kAge, {}, QStringLiteral("Agência"), FieldKind::Masked, 2, 2)
                        .Outside()
                        .Mask(QStringLiteral("9999;0;_"));
    // The mask is left out on purpose: its length and dots differ by layout, and setAgreementMask
    // applies the right one.
    FieldSpec codced =
        MakeField(kCodced, {}, QStringLiteral("Código e Dígito do Cedente"), FieldKind::Masked, 2, 3, 2).Outside();
    codced.width = 130;
    FieldSpec codcedDig =
        MakeField(kCodcedDig, {}, QStringLiteral("Dígito"), FieldKind::Masked, 2, 5).Outside().Mask(kOneDigit);

    FieldSpec moe = MakeField(kMoeda, {}, QStringLiteral("Moeda"), FieldKind::Masked, 3, 0).Outside().Mask(kOneDigit);
    FieldSpec mod = MakeField(kModalidade, {}, QStringLiteral("Modalidade de Cobrança"), FieldKind::Combo, 3, 1)
                        .Outside()
                        .Items({QStringLiteral("1 - Registrada"), QStringLiteral("2 - Sem Registro")})
                        .Wide(140);
    FieldSpec emi =
        MakeField(kEmissao, {}, QStringLiteral("Emissão"), FieldKind::Masked, 3, 2).Outside().Mask(kOneDigit);
    FieldSpec especie = MakeField(kEspecie, {}, QStringLiteral("Espécie"), FieldKind::Text, 3, 3).Outside().Limit(10);
    FieldSpec aceite = MakeField(kAceite, {}, QStringLiteral("Aceite"), FieldKind::Combo, 3, 4)
                           .Outside()
                           .Items({QStringLiteral("Não"), QStringLiteral("Sim")});
    FieldSpec carteira =
        MakeField(kCarteira, {}, QStringLiteral("Carteira"), FieldKind::Text, 3, 5).Outside().Limit(10);

    FieldSpec multa = MakeField(kMulta, {}, QStringLiteral("% de Multa"), FieldKind::Amount, 4, 0)
                          .Outside()
                          .Range(QStringLiteral("0"), QStringLiteral("100"))
                          .Wide(80);
    FieldSpec juros = MakeField(kJuros, {}, QStringLiteral("% de Juros de Mora"), FieldKind::Amount, 4, 1)
                          .Outside()
                          .Range(QStringLiteral("0"), QStringLiteral("100"))
                          .Wide(80);
    FieldSpec locpag =
        MakeField(kLocPag, {}, QStringLiteral("Local de Pagamento"), FieldKind::Text, 4, 2, 4).Outside().Limit(100);

    FieldSpec msgCob =
        MakeField(kMsgCob, {}, QStringLiteral("Instruções de Cobrança"), FieldKind::Memo, 5, 0, 3).Outside().Mixed();
    FieldSpec msgSac =
        MakeField(kMsgSac, {}, QStringLiteral("Mensagem ao Sacado"), FieldKind::Memo, 5, 3, 3).Outside().Mixed();

    d.fields = {tipo,   nom,     sit,    idSicob, idSitcs,  tipEnt, tamNN, ban,    banDig, age,    codced, codcedDig,
                moe,    mod,     emi,    especie, aceite,   carteira, multa, juros, locpag, msgCob, msgSac};
    d.firstField = kTitulo;

    DuplicateCheck sameTitle;
    sameTitle.columns = {QStringLiteral("DES")};
    sameTitle.message = kAlreadyRegisteredMessage;
    sameTitle.focusField = kTitulo;
    d.duplicates = {sameTitle};

    // Every table that names a billing type keeps it; of the parameters row
    // only the default billing type counts.
    d.deleteGuards = {
        {QStringLiteral("COB_CB"), {}}, {QStringLiteral("COB_PRE"), {}}, {QStringLiteral("CONFIX"), {}},
        {QStringLiteral("LAN"), {}},    {QStringLiteral("PAR"), QStringLiteral("ID_TIP_COB")},
    };
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir o Tipo de Cobrança ");

    d.insertRefusedText = QStringLiteral("Acesso negado FTIP_COB - Inserir Dado");
    d.alterRefusedText = QStringLiteral("Acesso negado FTIP_COB - Alterar Dados");
    d.deleteRefusedText = QStringLiteral("Acesso negado FTIP_COB - Excluir Dados");
    d.printRefusedText = QStringLiteral("Acesso negado FTIP_COB - Imprimir Dados");
    d.printLogText = QStringLiteral("Imprimido registro");

    d.reportFormName = QStringLiteral("FTIP_COB_I");
    d.reportCaption = QStringLiteral("Relatório de Tipos de Cobranças");
    d.reportTitle = QStringLiteral("Listagem de Tipos de Cobranças");
    d.reportColumns = {
        {QStringLiteral("ID_TIP_COB"), QStringLiteral("Código"), 15},
        {QStringLiteral("DES"), QStringLiteral("Descrição"), 0},
        {QStringLiteral("PMVNOM"), QStringLiteral("Cedente"), 45},
        {QStringLiteral("PORNOM"), QStringLiteral("Conta Crédito"), 40},
        {QStringLiteral("SIT"), QStringLiteral("Situação"), 16},
    };
    return d;
}

TFTIP_COB_P::TFTIP_COB_P(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
    // The form fills these fields itself, so they take no typing and the Tab key passes over them.
    // The emission code is the exception that setEmissionMode opens again when the user has to
    // type it.
    for (const QString &name : {kIdSicob, kIdSitcs, kBanDig, kCodcedDig, kEmissao}) {
        LineField(name)->setReadOnly(true);
        LineField(name)->setFocusPolicy(Qt::NoFocus);
    }

    const auto pair = [this](const QString &table, int width, const QString &nameColumn, PickerLauncher launcher,
                             const QString &formKey) {
        LookupPairSettings s;
        s.table = table;
        s.keyWidth = width;
        s.nameColumn = nameColumn;
        s.nameEditName = QStringLiteral("Edit") + table + QStringLiteral("NOM");
        s.launcher = std::move(launcher);
        // Passed as a function, so the saved search column is looked up when the pair calls it and
        // not fixed at construction. formKey is captured by value because the caller's string is a
        // temporary that is gone by then.
        s.savedColumn = [formKey] { return SavedSearchColumn(formKey); };
        s.telaName = kFormName;
        return new LookupPair(s, P_CAD);
    };
    PMV = pair(QStringLiteral("PMV"), 3, QStringLiteral("NOM"), &OpenFolderSearch, QStringLiteral("FPMV"));
    POR = pair(QStringLiteral("POR"), 5, QStringLiteral("DES"), &OpenHolderSearch, QStringLiteral("FPOR"));

    auto *bottom = new QHBoxLayout;
    auto *refs = new QVBoxLayout;
    refs->addWidget(new QLabel(QStringLiteral("Dados da Pasta de Movimentação (Código / Nome) - Cedente"), P_CAD));
    refs->addWidget(PMV);
    refs->addWidget(new QLabel(QStringLiteral("Dados do Portador (Código / Nome) - Conta Crédito"), P_CAD));
    refs->addWidget(POR);
    refs->addStretch(1);
    bottom->addLayout(refs, 1);

    auto *panel = new RecordImagePanel(QStringLiteral("Logo do Banco Cedente"), QSize(160, 60), P_CAD);
    // The panel owns its controls; the form keeps pointers to the same objects under its own
    // member names, so a change through either is seen by both.
    P_FOTO = panel;
    EditFOTO = panel->EditFOTO;
    EditSTRETCH = panel->EditSTRETCH;
    BUSCAR_IMAGEM = panel->BUSCAR_IMAGEM;
    LIMPAR_IMAGEM = panel->LIMPAR_IMAGEM;
    bottom->addWidget(P_FOTO, 0, Qt::AlignTop);
    // The index count() - 1 places this row just before the layout's last item instead of after
    // it.
    EditPageLayout()->insertLayout(EditPageLayout()->count() - 1, bottom);

    // QComboBox::activated comes only from a choice by the user. The setCurrentIndex calls in
    // LoadRow, resetFields and applyLayout therefore do not run these handlers; with
    // currentIndexChanged, loading a row would set them off halfway through.
    connect(ComboField(kTipo), &QComboBox::activated, this, [this] { EditTIPOClick(); });
    connect(ComboField(kModalidade), &QComboBox::activated, this, [this] { EditID_COB_MODClick(); });
    connect(ComboField(kTamNN), &QComboBox::activated, this, [this] { EditTAM_NNClick(); });

    // Gives the page its starting state, the masks that depend on the layout included, before any
    // row is loaded.
    resetFields();
    resize(900, 640);
}

// --- the edit page ------------------------------------------------------------

int TFTIP_COB_P::layoutIndex() const
{
    // The index is -1 when LoadRow met a stored layout outside 0 to 4; the switches on the layout
    // then take their default branch.
    return ComboField(kTipo)->currentIndex();
}

// Gives the agreement code the mask of the layout and carries the digits already typed over to it.
void TFTIP_COB_P::setAgreementMask(int layout)
{
    QLineEdit *edit = LineField(kCodced);
    QString mask;
    switch (layout) {
    case SITCS:
        // The masks fix the lengths EditCODCEDExit tests for: 3 + 3 + 5 = 11 digits here, 3 + 8 =
        // 11 for SICOB and 6 for SIGCB and SICOOB. The dots must not count as part of the value,
        // or a complete code would never match.
        mask = QStringLiteral("!999.999.99999;0;_");
        break;
    case SICOB:
        mask = QStringLiteral("!999.99999999;0;_");
        break;
    case SIGCB:
    case SICOOB:
        mask = QStringLiteral("999999;0;_");
        break;
    default:
        break;
    }
    // An unchanged mask is left alone, except the empty one: a field that has no mask yet also
    // compares equal to it, and returning here would skip the length limit set below.
    if (EditMaskOf(edit) == mask && !mask.isEmpty())
        return;
    // The digits are taken out while the old mask is still in force and put back once the new one
    // is applied.
    const QString digits = MaskedText(edit);
    ApplyEditMask(edit, mask);
    // Without a mask nothing else limits the length; 11 is that of the longest masked code.
    if (mask.isEmpty())
        edit->setMaxLength(11);
    SetMaskedText(edit, digits);
}

bool TFTIP_COB_P::twoDigitEmissionCase() const
{
    // The layout is not tested because applyLayout offers size 11 for SICOB alone. Another layout
    // given that size would fall into this case too.
    return ComboField(kModalidade)->currentIndex() == SemRegistro
           && ComboField(kTamNN)->currentText() == QLatin1String("11");
}

void TFTIP_COB_P::setEmissionMode()
{
    // Unregistered SICOB slips of size 11 take a two-digit emission code,
    // typed by the user; every other case has its one digit set by the form.
    QLineEdit *edit = LineField(kEmissao);
    const bool twoDigits = twoDigitEmissionCase();
    const QString mask = twoDigits ? kTwoDigits : kOneDigit;
    // The mask is swapped only when it differs, and the current code is carried across the change.
    if (EditMaskOf(edit) != mask) {
        const QString value = MaskedText(edit);
        ApplyEditMask(edit, mask);
        SetMaskedText(edit, value);
    }
    // Read-only and focus policy move together: a field the form fills is also skipped by Tab, and
    // one the user must fill can be reached.
    edit->setReadOnly(!twoDigits);
    edit->setFocusPolicy(twoDigits ? Qt::StrongFocus : Qt::NoFocus);
}

void TFTIP_COB_P::setEmission(const QString &code)
{
    // The code goes through whatever mask the field has at that moment, so setEmissionMode has to
    // run first; "82" needs the two-digit mask.
    SetMaskedText(LineField(kEmissao), code);
}

// Brings the page to an empty record: no layout, situation Ativo, unregistered modality and the
// default rates. The logo is not touched here; callers deal with it themselves.
void TFTIP_COB_P::resetFields()
{
    EditCOD->clear();
    LineField(kTitulo)->clear();
    PMV->Clear();
    POR->Clear();
    // The list itself is emptied, not just the choice. applyLayout fills it again, and until then
    // RowValues would store the size as 0.
    ComboField(kTamNN)->clear();
    for (const QString &name : {kCodced, kCodcedDig, kBan, kBanDig, kAge, kMoeda, kEmissao, kEspecie, kCarteira,
                                kLocPag, kIdSicob, kIdSitcs})
        SetMaskedText(LineField(name), QString());
    static_cast<QPlainTextEdit *>(Field(kMsgCob))->clear();
    static_cast<QPlainTextEdit *>(Field(kMsgSac))->clear();
    ComboField(kTipo)->setCurrentIndex(Nenhum);
    setAgreementMask(Nenhum);
    ComboField(kSit)->setCurrentIndex(0);
    ComboField(kModalidade)->setCurrentIndex(SemRegistro);
    ComboField(kAceite)->setCurrentIndex(0);
    // The rates are given in hundredths: 200 is 2.00 % and 300 is 3.00 %.
    AmountField(kMulta)->SetValue(Amount::fromCents(200));
    AmountField(kJuros)->SetValue(Amount::fromCents(300));
    ComboField(kTipEnt)->setCurrentIndex(-1);
    // Comes last because it reads the modality and the size set above. With the size list empty
    // the answer is the one-digit, read-only mode.
    setEmissionMode();
}

// Adjusts everything that depends on the layout. Some fields are set outright, others get a
// default only while blank, so the order of calls matters: a caller that wants stored values
// respected must fill the fields first.
void TFTIP_COB_P::applyLayout()
{
    const int layout = layoutIndex();
    setAgreementMask(layout);

    QComboBox *entity = ComboField(kTipEnt);
    // Only SITCS uses the entity type. For the other layouts the combo is disabled and left at -1,
    // which RowValues stores as an empty value.
    entity->setEnabled(layout == SITCS);
    entity->setCurrentIndex(layout == SITCS ? 0 : -1);
    SetMaskedText(LineField(kIdSicob), layout == SITCS ? QStringLiteral("97") : QString());
    SetMaskedText(LineField(kIdSitcs), layout == SITCS ? QStringLiteral("77") : QString());

    QComboBox *size = ComboField(kTamNN);
    // Without clearing first, each change of layout would add its sizes to those of the one
    // before.
    size->clear();
    switch (layout) {
    case SITCS:
        size->addItem(QStringLiteral("12"));
        break;
    case SICOB:
        size->addItems({QStringLiteral("11"), QStringLiteral("16")});
        break;
    case SIGCB:
        size->addItem(QStringLiteral("18"));
        break;
    case SICOOB:
        size->addItem(QStringLiteral("8"));
        break;
    default:
        size->addItem(QStringLiteral("0"));
        break;
    }
    // For SICOB a stored size of 11 selects index 0, and anything else selects index 1, which is
    // 16. The other layouts have a single entry, so index 0 is their only choice.
    size->setCurrentIndex(layout == SICOB && m_storedSize != 11 ? 1 : 0);
    // SICOB is the one layout with two sizes, hence the only one where the user has something to
    // choose.
    size->setEnabled(layout == SICOB);

    // Fills a default only into a blank field, so values typed by the user or loaded from the row
    // survive a pass through applyLayout.
    const auto whenEmpty = [this](const QString &name, const QString &value) {
        QLineEdit *edit = LineField(name);
        if (MaskedText(edit).trimmed().isEmpty())
            SetMaskedText(edit, value);
    };
    // Zero counts as not filled in, since an amount field has no separate mark for a missing rate
    // once LoadRow has turned an unreadable one into zero.
    const auto rateWhenZero = [this](const QString &name, qint64 cents) {
        TFloatEdit *edit = AmountField(name);
        if (edit->Value().isZero())
            edit->SetValue(Amount::fromCents(cents));
    };

    // Without a layout the slip settings are wiped or set back outright, not merely filled where
    // blank, and the method ends before the layout defaults. Bank, agency and agreement code are
    // left as they stand.
    if (layout == Nenhum) {
        SetMaskedText(LineField(kMoeda), QString());
        ComboField(kModalidade)->setCurrentIndex(SemRegistro);
        ComboField(kAceite)->setCurrentIndex(0);
        setEmissionMode();
        setEmission(QString());
        LineField(kEspecie)->clear();
        LineField(kCarteira)->clear();
        AmountField(kMulta)->SetValue(Amount::fromCents(200));
        AmountField(kJuros)->SetValue(Amount::fromCents(300));
        return;
    }

    whenEmpty(kMoeda, QStringLiteral("9"));
    if (ComboField(kModalidade)->currentIndex() < 0)
        ComboField(kModalidade)->setCurrentIndex(SemRegistro);
    // Needs the size list and the modality settled above, and has to come before the code is
    // written, because it may change the field's mask.
    setEmissionMode();
    // SICOB gets 8 for size 16 and 9 for size 11; the other layouts that reach this point get 4.
    if (layout == SICOB)
        setEmission(size->currentText() == QLatin1String("16") ? QStringLiteral("8") : QStringLiteral("9"));
    else
        setEmission(QStringLiteral("4"));
    whenEmpty(kEspecie, layout == SITCS ? QStringLiteral("GRCS") : QStringLiteral("DM"));
    if (ComboField(kAceite)->currentIndex() < 0)
        ComboField(kAceite)->setCurrentIndex(0);
    // A blank field becomes SIND for SITCS, 1 for SICOOB and 02 for the rest.
    whenEmpty(kCarteira, layout == SITCS     ? QStringLiteral("SIND")
                         : layout == SICOOB ? QStringLiteral("1")
                                            : QStringLiteral("02"));
    rateWhenZero(kMulta, 200);
    // The default interest is 1.00 % for SICOOB and 3.00 % for the others.
    rateWhenZero(kJuros, layout == SICOOB ? 100 : 300);
}

void TFTIP_COB_P::EditTIPOClick()
{
    applyLayout();
}

void TFTIP_COB_P::EditID_COB_MODClick()
{
    const int modality = ComboField(kModalidade)->currentIndex();
    const QString size = ComboField(kTamNN)->currentText();
    // The mask is settled before any code is written; otherwise the "82" below would meet the
    // one-digit mask.
    setEmissionMode();
    // Of the registered combinations only size 11 sets a code. With another size, such as 16, the
    // field keeps the code it has.
    if (modality == Registrada && size == QLatin1String("11")) {
        setEmission(QStringLiteral("9"));
    } else if (modality == SemRegistro) {
        // Unregistered slips get 8 for size 16, 4 for sizes 12 and 18, and 82 for size 11, where
        // it is a starting value in a field the user can edit. Sizes 8 and 0 have no branch, so
        // their code stays.
        if (size == QLatin1String("16"))
            setEmission(QStringLiteral("8"));
        else if (size == QLatin1String("12") || size == QLatin1String("18"))
            setEmission(QStringLiteral("4"));
        else if (size == QLatin1String("11"))
            setEmission(QStringLiteral("82"));
    }
}

void TFTIP_COB_P::EditTAM_NNClick()
{
    setEmissionMode();
    // The combo is enabled for SICOB alone, whose list is 11 then 16, so index 0 means size 11 and
    // code 9, and index 1 means size 16 and code 8. Reordering that list in applyLayout would swap
    // the codes.
    setEmission(ComboField(kTamNN)->currentIndex() == 0 ? QStringLiteral("9") : QStringLiteral("8"));
}

void TFTIP_COB_P::EditBANExit()
{
    const QString bank = MaskedText(LineField(kBan)).trimmed();
    // The check digit is worked out only from a complete three-digit bank code; with a shorter one
    // the digit already shown stays.
    if (bank.size() == 3)
        SetMaskedText(LineField(kBanDig), Mod11Digit(bank));
}

// Works out the check digit of the agreement code once the code has the full length for its
// layout. The result is false only when a SICOB code is complete but the agency it needs is not.
bool TFTIP_COB_P::EditCODCEDExit()
{
    const QString code = MaskedText(LineField(kCodced)).trimmed();
    const int layout = layoutIndex();
    QString digit;
    if (code.size() == 11 && layout == SITCS) {
        digit = Mod11Digit(code);
    } else if (code.size() == 11 && layout == SICOB) {
        const QString agency = MaskedText(LineField(kAge)).trimmed();
        // For SICOB the agency is part of the number the digit is computed from, so all 4 of its
        // digits must be there first.
        if (agency.size() != 4) {
            ShowWarning(QStringLiteral("Agência Inválida informada! Favor verificar."));
            FocusField(kAge);
            return false;
        }
        // The digit covers 4 agency digits followed by 11 code digits, 15 in all, in that order.
        // Changing the agency afterwards does not recompute it; leaving the code field again does.
        digit = Mod11Digit(agency + code);
    } else if (code.size() == 6 && (layout == SIGCB || layout == SICOOB)) {
        digit = Mod11Digit(code);
    } else {
        // An incomplete code, or one without a layout, is no error at this point: the digit shown
        // is kept.
        return true;
    }
    SetMaskedText(LineField(kCodcedDig), digit);
    return true;
}

RecordImagePanel *TFTIP_COB_P::photo() const
{
    // The constructor puts a RecordImagePanel into P_FOTO, which is what makes this static cast
    // valid; the cast itself checks nothing.
    return static_cast<RecordImagePanel *>(P_FOTO);
}

void TFTIP_COB_P::BUSCAR_IMAGEMClick()
{
    photo()->BUSCAR_IMAGEMClick();
}

void TFTIP_COB_P::LIMPAR_IMAGEMClick()
{
    photo()->LIMPAR_IMAGEMClick();
}

void TFTIP_COB_P::EditSTRETCHClick()
{
    photo()->EditSTRETCHClick();
}

// --- rows -----------------------------------------------------------------------

void TFTIP_COB_P::LoadRow(const QString &key)
{
    // No key means no row to show, so the page is emptied without a query.
    if (key.isEmpty()) {
        resetFields();
        EditFOTO->clear();
        return;
    }
    // A row shown discards a logo chosen for another one.
    AppState().ImportedImagePath.clear();
    EditCOD->setText(key);
    // QAUX belongs to the data module and stays open until the end of this method, with columns
    // read between calls to other helpers. A helper added here that reopened it would change the
    // row being read.
    DataQuery &q = FDados->QAUX;
    q.Open(QStringLiteral("Select * From TIP_COB Where (ID_TIP_COB = ") + SqlQuote(key) + QStringLiteral(")"));
    const auto col = [&q](const char *name) { return q.Text(QString::fromLatin1(name)); };

    LineField(kTitulo)->setText(col("DES"));
    // An empty or non-numeric value converts to 0, which is Nenhum. A number outside the list
    // leaves the combo without a choice.
    const int layout = col("TIPO").trimmed().toInt();
    ComboField(kTipo)->setCurrentIndex(layout >= 0 && layout <= SICOOB ? layout : -1);
    // The agreement code goes in through its layout's mask.
    setAgreementMask(layout);
    const int situation = col("SIT").trimmed().toInt();
    ComboField(kSit)->setCurrentIndex(situation >= 0 && situation < 2 ? situation : -1);
    // Both codes are copied now and shown near the end, after the last column has been read from
    // the query.
    const QString folder = col("ID_PMV").trimmed();
    const QString holder = col("ID_POR").trimmed();
    SetMaskedText(LineField(kCodced), col("CODCED"));
    SetMaskedText(LineField(kCodcedDig), col("CODCED_DIG"));
    // RowValues stores the bank and its check digit joined in BAN, so only the first three
    // characters belong in this field. The digit is blanked here and worked out again by
    // EditBANExit further down.
    SetMaskedText(LineField(kBan), col("BAN").left(3));
    SetMaskedText(LineField(kBanDig), QString());
    SetMaskedText(LineField(kAge), col("AGE"));
    SetMaskedText(LineField(kMoeda), col("ID_COB_MOE"));
    photo()->SetStretchText(col("STRETCH"));
    photo()->ShowImage(LoadRecordImage(QStringLiteral("TIP_COB"), key));
    const QString modality = col("ID_COB_MOD").trimmed();
    // A value other than 1 or 2 leaves no choice for the moment; applyLayout then turns that into
    // the unregistered modality.
    ComboField(kModalidade)->setCurrentIndex(modality == QLatin1String("1")   ? Registrada
                                             : modality == QLatin1String("2") ? SemRegistro
                                                                              : -1);
    // Kept in a local variable because applyLayout writes its own code over the field; the copy is
    // what can be put back afterwards.
    const QString emission = col("EMI_BOL").trimmed();
    // Has to be set before applyLayout, which rebuilds the size list and picks the SICOB entry by
    // it.
    m_storedSize = col("TAM_NN").trimmed().toInt();
    LineField(kEspecie)->setText(col("ESPECIE"));
    const QString acceptance = col("ACEITE");
    // Acceptance is stored as the item's text, so the match depends on accent and letter case.
    // Other text gives -1, which applyLayout changes to the first item, Não.
    ComboField(kAceite)->setCurrentIndex(acceptance == QStringLiteral("Não")   ? 0
                                         : acceptance == QStringLiteral("Sim") ? 1
                                                                               : -1);
    LineField(kCarteira)->setText(col("CARTEIRA"));
    // A decimal comma becomes a point first, so "2,50" is read as 2.50. Text that cannot be read
    // counts as zero, and applyLayout then replaces it with the default rate.
    AmountField(kMulta)->SetValue(Amount::tryFromSql(col("MULTA").replace(QLatin1Char(','), QLatin1Char('.')))
                                      .value_or(Amount()));
    AmountField(kJuros)->SetValue(Amount::tryFromSql(col("JUROS").replace(QLatin1Char(','), QLatin1Char('.')))
                                      .value_or(Amount()));
    LineField(kLocPag)->setText(col("LOCPAG"));
    static_cast<QPlainTextEdit *>(Field(kMsgCob))->setPlainText(col("MSG_COB"));
    static_cast<QPlainTextEdit *>(Field(kMsgSac))->setPlainText(col("MSG_SAC"));
    SetMaskedText(LineField(kIdSicob), col("ID_SICOB"));
    SetMaskedText(LineField(kIdSitcs), col("ID_SITCS"));
    const QString entity = col("ID_TIPENT").trimmed();
    ComboField(kTipEnt)->setCurrentIndex(entity.isEmpty() ? -1 : entity.toInt() - 1);
    setEmissionMode();
    setEmission(emission);

    // Runs once the stored values are on the page, so its defaults go only into the blanks. Called
    // earlier, it would fill fields that the row was about to supply.
    applyLayout();
    // The two-digit emission code of unregistered SICOB slips of size 11 is
    // the user's own: shown as stored, so an alteration keeps it.
    if (layout == SICOB && twoDigitEmissionCase() && !emission.isEmpty())
        setEmission(emission);

    if (folder.isEmpty())
        PMV->Clear();
    else
        PMV->ShowCode(folder);
    if (holder.isEmpty())
        POR->Clear();
    else
        POR->ShowCode(holder);
    // A blank bank is skipped; otherwise the digit blanked above is computed again from the bank
    // code, whatever digit the row had stored.
    if (!MaskedText(LineField(kBan)).trimmed().isEmpty())
        EditBANExit();
    q.Close();
}

void TFTIP_COB_P::NewRowDefaults()
{
    LIMPAR_IMAGEMClick();
    const bool stretch = EditSTRETCH->isChecked();
    resetFields();
    EditSTRETCH->setChecked(stretch);
    // resetFields leaves the size list empty and the layout at Nenhum; this call gives the list
    // its single "0" entry and the fields their state for that layout.
    applyLayout();
}

void TFTIP_COB_P::focusPair(LookupPair *pair)
{
    // The page has to be in front before the focus is set, because a widget on a hidden tab page
    // cannot take it.
    PC_CAD->setCurrentWidget(TS_CAD);
    pair->CodeEdit->setFocus(Qt::OtherFocusReason);
}

// Stops at the first problem, shows one message and puts the focus on the field concerned. Title,
// situation, folder and holder are required of each type; the rest is asked for only when there is
// an agreement code.
bool TFTIP_COB_P::Validate()
{
    const auto refuse = [this](const QString &message, const QString &focus) {
        ShowWarning(message);
        FocusField(focus);
        return false;
    };
    const auto blank = [this](const QString &name) { return MaskedText(LineField(name)).trimmed().isEmpty(); };

    if (LineField(kTitulo)->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Nenhum Tipo de Cobrança informado! Favor verificar."), kTitulo);
    if (ComboField(kSit)->currentIndex() < 0)
        return refuse(QStringLiteral("Resultado não informado! Favor verificar."), kSit);
    if (PMV->Code().isEmpty()) {
        ShowWarning(QStringLiteral("Nenhuma Pasta de Movimentação informada! Favor verificar."));
        focusPair(PMV);
        return false;
    }
    if (POR->Code().isEmpty()) {
        ShowWarning(QStringLiteral("Nenhum Portador informado! Favor verificar."));
        focusPair(POR);
        return false;
    }
    // A type without a bank agreement needs no slip parameters.
    if (blank(kCodced))
        return true;
    if (blank(kBan))
        return refuse(QStringLiteral("Nenhum Banco informado! Favor verificar."), kBan);
    if (blank(kAge))
        return refuse(QStringLiteral("Nenhuma Agência informada! Favor verificar."), kAge);
    if (ComboField(kModalidade)->currentIndex() < 0)
        return refuse(QStringLiteral("Nenhuma Modalidade de Cobrança informada! Favor verificar."), kModalidade);
    // Tests the text and not the value: an empty rate is refused, while a typed 0 passes.
    if (AmountField(kMulta)->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Nenhuma Multa informada! Favor verificar."), kMulta);
    if (AmountField(kJuros)->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Nenhum Juros informado! Favor verificar."), kJuros);
    if (blank(kEspecie))
        return refuse(QStringLiteral("Nenhuma Especie informada! Favor verificar."), kEspecie);
    if (ComboField(kAceite)->currentIndex() < 0)
        return refuse(QStringLiteral("Aceite não informado! Favor verificar."), kAceite);
    if (blank(kCarteira))
        return refuse(QStringLiteral("Nenhuma Carteira informada! Favor verificar."), kCarteira);
    if (blank(kLocPag))
        return refuse(QStringLiteral("Nenhum Local de Pagamento informado! Favor verificar."), kLocPag);
    return true;
}

// Gives the page as column and value pairs in the order of the TIP_COB columns after the key.
// InsertStatement depends on that order, so a pair must not be moved, added or dropped unless the
// table changes with it.
QList<QPair<QString, QString>> TFTIP_COB_P::RowValues() const
{
    const auto masked = [this](const QString &name) { return MaskedText(LineField(name)); };
    // Without a choice the index is -1 and the entity is stored empty; otherwise index + 1 is
    // stored, so index 0 gives 1.
    const int entity = ComboField(kTipEnt)->currentIndex();
    QString size = ComboField(kTamNN)->currentText().trimmed();
    // The size column is a number: a list left without a choice stores 0.
    if (size.isEmpty())
        size = QStringLiteral("0");
    return {
        {QStringLiteral("DES"), LineField(kTitulo)->text()},
        {QStringLiteral("TIPO"), QString::number(ComboField(kTipo)->currentIndex())},
        {QStringLiteral("SIT"), QString::number(ComboField(kSit)->currentIndex())},
        {QStringLiteral("ID_PMV"), PMV->Code()},
        {QStringLiteral("ID_POR"), POR->Code()},
        {QStringLiteral("CODCED"), masked(kCodced)},
        {QStringLiteral("CODCED_DIG"), masked(kCodcedDig)},
        {QStringLiteral("BAN"), masked(kBan) + masked(kBanDig)},
        {QStringLiteral("AGE"), masked(kAge)},
        {QStringLiteral("ID_COB_MOE"), masked(kMoeda)},
        {QStringLiteral("ID_COB_MOD"), QString::number(ComboField(kModalidade)->currentIndex() + 1)},
        {QStringLiteral("EMI_BOL"), masked(kEmissao)},
        {QStringLiteral("TAM_NN"), size},
        {QStringLiteral("ESPECIE"), LineField(kEspecie)->text()},
        {QStringLiteral("ACEITE"), ComboField(kAceite)->currentText()},
        {QStringLiteral("CARTEIRA"), LineField(kCarteira)->text()},
        {QStringLiteral("MULTA"), DecimalToSql(AmountField(kMulta)->text())},
        {QStringLiteral("JUROS"), DecimalToSql(AmountField(kJuros)->text())},
        {QStringLiteral("LOCPAG"), LineField(kLocPag)->text()},
        {QStringLiteral("MSG_COB"), static_cast<QPlainTextEdit *>(Field(kMsgCob))->toPlainText()},
        {QStringLiteral("MSG_SAC"), static_cast<QPlainTextEdit *>(Field(kMsgSac))->toPlainText()},
        {QStringLiteral("ID_SICOB"), masked(kIdSicob)},
        {QStringLiteral("ID_SITCS"), masked(kIdSitcs)},
        {QStringLiteral("ID_TIPENT"), entity < 0 ? QString() : QString::number(entity + 1)},
        {QStringLiteral("STRETCH"), photo()->StretchText()},
    };
}

QString TFTIP_COB_P::InsertStatement(const QString &key) const
{
    // The insert names no columns, so values are matched by position: the key first, then
    // RowValues in its own order. A different number of values would make the database reject the
    // statement, and two swapped ones could go in unnoticed.
    QStringList values{SqlQuote(key)};
    for (const auto &[column, value] : RowValues())
        values << SqlQuote(value);
    return QStringLiteral("Insert Into TIP_COB Values (") + values.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString TFTIP_COB_P::UpdateStatement(const QString &key) const
{
    QStringList pairs;
    // Here each value carries its column name, so order does not matter. Numbers are quoted like
    // text, which leaves their conversion to the database.
    for (const auto &[column, value] : RowValues())
        pairs << column + QStringLiteral("=") + SqlQuote(value);
    return QStringLiteral("Update TIP_COB Set ") + pairs.join(QStringLiteral(", ")) + QStringLiteral(" Where ID_TIP_COB=")
           + SqlQuote(key);
}

void TFTIP_COB_P::SaveChildRows(const QString &key, bool)
{
    // The path of a newly chosen logo lives in the application state, not in the form. LoadRow
    // clears it when it shows a row, so a picture picked for one type is not saved under another.
    SaveRecordImage(QStringLiteral("TIP_COB"), key, AppState().ImportedImagePath);
}

void TFTIP_COB_P::UpdateListRow(const QString &key)
{
    MaintenanceListModel *model = ListModel();
    // A list without rows has no current row to write into.
    if (!model->HasRows())
        return;
    const int row = Row();
    model->SetValue(QStringLiteral("ID_TIP_COB"), row, key);
    model->SetValue(QStringLiteral("DES"), row, LineField(kTitulo)->text());
    model->SetValue(QStringLiteral("PMVNOM"), row, PMV->Name());
    model->SetValue(QStringLiteral("PORNOM"), row, POR->Name());
    // The raw index goes into the list, since the grid column turns it into Ativo or Inativo
    // through situationText. Writing the word itself would be displayed as Inativo, because only
    // "0" reads as active.
    model->SetValue(QStringLiteral("SIT"), row, QString::number(ComboField(kSit)->currentIndex()));
}

// Extends the base form's statements instead of replacing them; the logo's delete is added after
// those.
QStringList TFTIP_COB_P::DeletionStatements(const QString &key) const
{
    // The type and its logo go together or not at all: a logo left behind
    // would turn up on the next type given this key.
    return MaintenanceForm::DeletionStatements(key)
           << QStringLiteral("Delete From IMG Where (TAB = 'TIP_COB') and (ID_TAB = ") + SqlQuote(key)
                  + QStringLiteral(")");
}

// --- picker mode ----------------------------------------------------------------

bool TFTIP_COB_P::PickAllowed(const QString &key)
{
    // With no row chosen there is no layout to judge, so the pick is let through.
    if (key.isEmpty())
        return true;
    // The layout judged is the one of the row handed back, shown first.
    G_LISTAClick();
    const QString kind = AppState().BillingKind;
    const int layout = layoutIndex();
    // Kinds A and E accept any layout but Nenhum, G accepts SITCS alone, and any other kind takes
    // whatever row was chosen.
    if ((kind == QLatin1String("A") || kind == QLatin1String("E")) && layout == Nenhum) {
        ShowWarning(kPickBancaria);
        return false;
    }
    if (kind == QLatin1String("G") && layout != SITCS) {
        ShowWarning(kPickGrcsu);
        return false;
    }
    return true;
}

bool TFTIP_COB_P::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving a field counts only while the form is visible and its edit panel enabled, so closing
    // the form or browsing rows does not recompute digits or raise warnings.
    if (isExitOf(event) && isVisible() && P_CAD->isEnabled()) {
        if (watched == Field(kBan)) {
            Guarded([this] { EditBANExit(); });
        } else if (watched == Field(kCodced) && !m_inCodcedExit) {
            // EditCODCEDExit may show a warning and move the focus, and that can bring another
            // focus-out of this field while the first is still being handled. The flag keeps the
            // check from starting inside itself.
            m_inCodcedExit = true;
            Guarded([this] { EditCODCEDExit(); });
            m_inCodcedExit = false;
        }
    }
    // The event goes on to the base form in every case; the digit work is done in addition to the
    // normal handling of the focus change.
    return MaintenanceForm::eventFilter(watched, event);
}
