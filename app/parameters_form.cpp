/*
 * Edits the single system parameters row, the PAR record with COD 000, and its four images in a
 * modal tabbed dialog. The constructor builds the pages and hooks an application-wide key filter;
 * when the dialog is shown, FormShow reloads controls, images and reference names. Image choices
 * wait in path globals of AppState, one per slot, until a save stores them. The save checks the
 * right to alter and two mandatory defaults, turns ColumnValues into one Update, and writes row
 * and images in one unit of work. Loading also relies on the order of Pairs and the keys of
 * ImageRecordId.
 */
#include "app/parameters_form.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "app/image_chooser.h"
#include "app/picker_launchers.h"
#include "app/register_pairs.h"
#include "app/record_lookup.h"
#include "common/app_state.h"
#include "common/db.h"
#include "common/errors.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "common/widgets/dialog_keys.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/error_message.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"
#include "common/widgets/radio_group.h"
#include "common/widgets/screen_fit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Serves as the dialog's object name, the key its rights are asked under, the form name given to
// the lookup pairs and the value put into `Tela`, so changing it affects more than the window.
const QString kFormName = QStringLiteral("FPAR");
// The key of the only parameters row.
const QString kParametersKey = QStringLiteral("000");
// The 40-column receipt prints the union's name and abbreviation from the
// parameters; set up without them it prints blank lines in their place.
QString ReceiptWithoutUnionMessage(const QStringList &missing)
{
    // The missing captions are joined with " e ", so with both blank the text reads: sem "Nome do
    // Sindicato" e "Abreviação". The caller must pass at least one caption, or the sentence has a
    // gap.
    return QStringLiteral("Recibo 40 Colunas configurado sem %1 (aba \"Carteirinha Associado\")! "
                          "O recibo será impresso sem o nome do sindicato.")
        .arg(missing.join(QStringLiteral(" e ")));
}

// Shown by the save when its Select finds no row with the parameters key; loading stays silent in
// that case.
const QString kRowMissing = QStringLiteral("Registro de parâmetros não encontrado! Favor verificar.");

// The STRETCH columns hold these words, unlike the CG columns, which hold "1" or "0". On loading,
// a value other than "Sim" unticks the box.
const QString kSim = QStringLiteral("Sim");
const QString kNao = QStringLiteral("Não");

// The chooser's path global of each image slot.
QString &chosenPath(int slot)
{
    // Returns a reference into the shared state, so callers read, clear or overwrite the global
    // through it. An empty path means no change, a file path a new picture, and kDeleteImage a
    // removal. Slot 0, the logo, takes the default branch, as would a slot outside 1 to 3.
    ApplicationState &s = AppState();
    switch (slot) {
    case 1:
        return s.ImportedImagePath1;
    case 2:
        return s.ImportedImagePath2;
    case 3:
        return s.ImportedImagePath3;
    default:
        return s.ImportedImagePath;
    }
}

// Text form of the CG columns; FormShow compares them with "1" when it loads them back.
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The object name is read as Latin-1, so it must stay plain ASCII. The maximum length limits
// typing as well as setText: a longer stored value is cut when it is loaded, and a save would
// write the cut text.
QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength, bool upperCase = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    if (upperCase)
        SetUpperCase(e);
    return e;
}

// A label over its control.
QVBoxLayout *labelled(const QString &caption, QWidget *control)
{
    // The layout has no owner until the caller adds it to another one. Once it belongs to a page's
    // layout, Qt makes the label and the control children of that page, which is how a LookupPair
    // created on the dialog ends up on its tab.
    auto *box = new QVBoxLayout;
    box->setSpacing(1);
    auto *label = new QLabel(caption);
    label->setBuddy(control);
    box->addWidget(label);
    box->addWidget(control);
    return box;
}

// Object name and caption are separate because several buttons share a caption, such as the four
// "&Buscar Imagem" ones, while their names differ by slot.
QPushButton *parameterButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Enter moves between fields on this form; it never presses a button.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

TFPAR::TFPAR(QWidget *parent)
    : QDialog(parent)
{
    // The window must exist before the filter goes in, because the key handler reaches straight
    // for the controls. Filtering at the application, not at the dialog, lets the form see a key
    // before the focused child control handles it.
    buildWindow();
    qApp->installEventFilter(this);
    // FormCreate.
    Status->showMessage(AppState().StatusBarText);
    // The dialog opens on the general page, where FormShow later puts the focus on EditRODAPE.
    PC_PAR->setCurrentWidget(TS_GER);
}

// The filter is taken out first, while the controls its key handler works on still exist; the base
// class destructor deletes them afterwards.
TFPAR::~TFPAR()
{
    qApp->removeEventFilter(this);
}

// --- the window -----------------------------------------------------------------

LookupPair *TFPAR::pair(const RegisterPair &reference, const QString &codeEdit, const QString &nameEdit,
                        const QString &buttonName, const QString &billingKind, bool billingKindSet)
{
    // Starts from the shared description of the register and fills in this form's control names,
    // so pairs on the same register differ in names and, for billing types, in the kind set before
    // a lookup.
    LookupPairSettings s = reference.Named(kFormName, codeEdit, nameEdit, buttonName);
    // The billing-type picker refuses a type that does not suit the billing
    // the pair is for.
    if (billingKindSet)
        s.beforeLookup = [billingKind] { AppState().BillingKind = billingKind; };
    // The hook above captures billingKind by value because it runs long after this call has
    // returned. The separate billingKindSet tells "set the kind to blank", as the finance page
    // does, from "leave the kind alone", as the folder, document and account pairs do.
    return new LookupPair(s, this);
}

// Builds the pages, then the buttons and status bar, and connects the signals last: the loops at
// the end use pointers that the page builders fill in.
void TFPAR::buildWindow()
{
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("Manutenção de Parâmetros do Sistema"));
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 0);

    PC_PAR = new QTabWidget(this);
    PC_PAR->setObjectName(QStringLiteral("PC_PAR"));
    // These builders fill m_images, m_stretch, m_search, m_clear, the EditCG arrays and the lookup
    // pairs. Skipping one would leave pointers unset that the connections below, Pairs and
    // ColumnValues use without a test.
    TS_GER = buildGeneralPage();
    TS_CADGER = buildRegistrationPage();
    TS_FIN = buildFinancePage();
    TS_COB = buildBillingPage();
    TS_ASS = buildCardPage();
    PC_PAR->addTab(TS_GER, QStringLiteral("&Geral"));
    PC_PAR->addTab(TS_CADGER, QStringLiteral("&Cadastro Geral"));
    PC_PAR->addTab(TS_FIN, QStringLiteral("&Financeiro"));
    PC_PAR->addTab(TS_COB, QStringLiteral("C&obrança"));
    PC_PAR->addTab(TS_ASS, QStringLiteral("Car&teirinha Associado"));
    outer->addWidget(PC_PAR, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    B_SALVAR = parameterButton(this, QStringLiteral("B_SALVAR"), QStringLiteral("&Salvar"));
    B_CANCELAR = parameterButton(this, QStringLiteral("B_CANCELAR"), QStringLiteral("Cancela&r"));
    buttons->addWidget(B_SALVAR);
    buttons->addWidget(B_CANCELAR);
    outer->addLayout(buttons);

    Status = new QStatusBar(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setSizeGripEnabled(false);
    outer->addWidget(Status);

    connect(B_SALVAR, &QPushButton::clicked, this, [this] { B_SALVARClick(); });
    connect(B_CANCELAR, &QPushButton::clicked, this, [this] { B_CANCELARClick(); });
    // The lambdas copy the slot, so one handler serves the four image boxes. The check boxes use
    // clicked, which setChecked does not emit; code that ticks a box itself must call the handler
    // afterwards, as FormShow does.
    for (int slot = 0; slot < ImageCount; ++slot) {
        connect(m_search[slot], &QPushButton::clicked, this, [this, slot] { BUSCAR_IMAGEMClick(slot); });
        connect(m_clear[slot], &QPushButton::clicked, this, [this, slot] { LIMPAR_IMAGEMClick(slot); });
        connect(m_stretch[slot], &QCheckBox::clicked, this, [this, slot] { EditSTRETCHClick(slot); });
    }
    for (int group = 1; group <= 5; ++group)
        connect(EditCG[group - 1], &QCheckBox::clicked, this, [this, group] { EditCGClick(group); });

    resize(692, 406);
}

// Makes one image box and records its four controls under the slot number, the index used by the
// handlers, the load and the save. Slot 0 is on the general page and slots 1 to 3 are on the card
// page.
QWidget *TFPAR::imageBox(int slot, const QString &caption, const QString &searchCaption, const QString &clearCaption,
                         int width, int height)
{
    static const char *const imageNames[] = {"EditLOGO", "EditIMAGEM1", "EditIMAGEM2", "EditIMAGEM3"};
    // Slot 0 has no suffix, so its controls are EditSTRETCH, BUSCAR_IMAGEM and LIMPAR_IMAGEM,
    // while slot 2 gives EditSTRETCH2, BUSCAR_IMAGEM2 and LIMPAR_IMAGEM2.
    static const char *const suffix[] = {"", "1", "2", "3"};
    auto *box = new QGroupBox(caption);
    auto *layout = new QVBoxLayout(box);
    auto *image = new QLabel(box);
    image->setObjectName(QString::fromLatin1(imageNames[slot]));
    // The fixed size keeps a large picture from stretching the page. With scaled contents the
    // picture fills this area whatever its proportions; without them it is centred and cut at the
    // edges.
    image->setFixedSize(width, height);
    image->setAlignment(Qt::AlignCenter);
    image->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(image, 0, Qt::AlignCenter);
    auto *stretch = new QCheckBox(QStringLiteral("Stretch"), box);
    stretch->setObjectName(QStringLiteral("EditSTRETCH") + QString::fromLatin1(suffix[slot]));
    // Every image starts stretched until the row says otherwise.
    stretch->setChecked(true);
    // Set by hand to match the ticked box, since the clicked connection is made later and
    // setChecked would not trigger it anyway.
    image->setScaledContents(true);
    layout->addWidget(stretch);
    m_images[slot] = image;
    m_stretch[slot] = stretch;
    m_search[slot]
        = parameterButton(box, QStringLiteral("BUSCAR_IMAGEM") + QString::fromLatin1(suffix[slot]), searchCaption);
    m_clear[slot]
        = parameterButton(box, QStringLiteral("LIMPAR_IMAGEM") + QString::fromLatin1(suffix[slot]), clearCaption);
    layout->addWidget(m_search[slot]);
    layout->addWidget(m_clear[slot]);
    layout->addStretch(1);
    return box;
}

QWidget *TFPAR::buildGeneralPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TS_GER"));
    auto *row = new QHBoxLayout(page);
    row->addWidget(imageBox(0, QStringLiteral("Logomarca"), QStringLiteral("&Buscar Imagem"),
                            QStringLiteral("&Limpar Imagem"), 160, 100));

    auto *grid = new QGridLayout;
    EditCOD = lineEdit(page, "EditCOD", 3);
    // The key is shown but cannot be edited, and it takes no part in ColumnValues. FormShow also
    // uses the field as a sign that a row was loaded: while it is empty, no image is read.
    EditCOD->setReadOnly(true);
    EditCOD->setFocusPolicy(Qt::NoFocus);
    EditCOD->setFixedWidth(50);
    EditCOD->setStyleSheet(QStringLiteral("QLineEdit { background: #c0c0c0; }"));
    grid->addLayout(labelled(QStringLiteral("Código"), EditCOD), 0, 0);
    EditRODAPE = lineEdit(page, "EditRODAPE", 200);
    grid->addLayout(labelled(QStringLiteral("Rodapé dos Relatórios"), EditRODAPE), 0, 1, 1, 3);

    PMV = pair(RegisterPairs::Folder(), QStringLiteral("EditID_PMV"), QStringLiteral("EditPMVNOM"),
               QStringLiteral("SB_PMV"));
    // The name comes from the lookup, so the user changes the code and not the name.
    PMV->NameEdit->setReadOnly(true);
    grid->addLayout(labelled(QStringLiteral("Dados da Pasta de Movimentação Padrão"), PMV), 1, 0, 1, 4);

    EditLIMITE = new TFloatEdit(page);
    EditLIMITE->setObjectName(QStringLiteral("EditLIMITE"));
    EditLIMITE->SetDigits(0);
    EditLIMITE->SetMin(Amount());
    // Amounts are counted in cents, so 10000 stands for 100: the limit runs from 0 to 100 in whole
    // numbers.
    EditLIMITE->SetMax(Amount::fromCents(10000));
    EditLIMITE->SetValue(Amount());
    EditLIMITE->setFixedWidth(60);
    grid->addLayout(labelled(QStringLiteral("Máximo de Registros Listados na Pesquisa de Dados"), EditLIMITE), 2, 0,
                    1, 2);
    EditIMPREC = lineEdit(page, "EditIMPREC", 100);
    grid->addLayout(labelled(QStringLiteral("Endereço da Impressora de Recibo 40 Colunas"), EditIMPREC), 2, 2, 1, 2);

    EditTIP_REC = new TRadioGroup(QStringLiteral(" Tipo de Recibo "),
                                  {QStringLiteral("Folha A4"), QStringLiteral("40 Colunas")}, 2, page);
    EditTIP_REC->setObjectName(QStringLiteral("EditTIP_REC"));
    // The preset counts when the row is missing or its TIP_REC is not a valid index, because
    // loading then leaves the group untouched.
    EditTIP_REC->SetItemIndex(0);
    grid->addWidget(EditTIP_REC, 3, 0, 1, 2);
    EditTIP_CART = new TRadioGroup(QStringLiteral(" Tipo de Carteirinha "),
                                   {QStringLiteral("Mod 1"), QStringLiteral("Mod 2"), QStringLiteral("Mod 3"),
                                    QStringLiteral("Mod 4"), QStringLiteral("Mod 5")},
                                   5, page);
    EditTIP_CART->setObjectName(QStringLiteral("EditTIP_CART"));
    EditTIP_CART->SetItemIndex(0);
    grid->addWidget(EditTIP_CART, 3, 2, 1, 2);
    RG_DIA_UTIL = new TRadioGroup(QStringLiteral("Alterar datas quando finais de semana e feriados para:"),
                                  {QStringLiteral("Dia util anterior"), QStringLiteral("Manter"),
                                   QStringLiteral("Dia util posterior")},
                                  3, page);
    RG_DIA_UTIL->setObjectName(QStringLiteral("RG_DIA_UTIL"));
    // Index 1 is "Manter", which leaves dates as they are. ColumnValues falls back to the same
    // index when nothing is selected, so the two must change together.
    RG_DIA_UTIL->SetItemIndex(1);
    grid->addWidget(RG_DIA_UTIL, 4, 0, 1, 4);
    grid->setRowStretch(5, 1);
    row->addLayout(grid, 1);
    return page;
}

// One group for each of the five kinds; index i on the page stands for the columns CG(i+1),
// CG(i+1)_C and CG(i+1)_D, so the order of the captions decides which column a group edits.
QWidget *TFPAR::buildRegistrationPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TS_CADGER"));
    auto *grid = new QGridLayout(page);
    static const char *const kinds[] = {" Clientes ", " Fornecedores ", " Parceiros ", " Funcionários ", " Outros "};
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        auto *group = new QGroupBox(QString::fromUtf8(kinds[i]), page);
        auto *box = new QVBoxLayout(group);
        EditCG[i] = new QCheckBox(QStringLiteral("Permitir Cadastro"), group);
        EditCG[i]->setObjectName(QStringLiteral("EditCG") + n);
        EditCG_C[i] = new QCheckBox(QStringLiteral("Financeiro - Créditos"), group);
        EditCG_C[i]->setObjectName(QStringLiteral("EditCG") + n + QStringLiteral("_C"));
        EditCG_D[i] = new QCheckBox(QStringLiteral("Financeiro - Débitos"), group);
        // The third group's debit box has always been spelt this way.
        EditCG_D[i]->setObjectName(QStringLiteral("EditCG") + n + (i == 2 ? QStringLiteral("_d") : QStringLiteral("_D")));
        box->addWidget(EditCG[i]);
        box->addWidget(EditCG_C[i]);
        box->addWidget(EditCG_D[i]);
        // Three groups to a row: index 2 lands at row 0, column 2, and index 4 at row 1, column 1.
        grid->addWidget(group, i / 3, i % 3);
    }
    grid->setRowStretch(2, 1);
    return page;
}

QWidget *TFPAR::buildFinancePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TS_FIN"));
    auto *box = new QVBoxLayout(page);
    // Blank kind with the flag set: a lookup here first clears the BillingKind that a pair on the
    // billing page may have left behind, since the default billing type belongs to none of the
    // three groups there.
    TIP_COB = pair(RegisterPairs::BillingType(), QStringLiteral("EditID_TIP_COB"), QStringLiteral("EditTIP_COBNOM"),
                   QStringLiteral("SB_TIP_DOC"), QString(), true);
    TIP_COB->NameEdit->setReadOnly(true);
    box->addLayout(labelled(QStringLiteral("Dados do Tipo de Cobrança Padrão"), TIP_COB));
    box->addStretch(1);
    return page;
}

QWidget *TFPAR::buildBillingPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TS_COB"));
    auto *box = new QVBoxLayout(page);
    CCX = pair(RegisterPairs::CashComposition(), QStringLiteral("EditID_CCX"), QStringLiteral("EditCCXNOM"),
               QStringLiteral("SB_CCX"));
    box->addLayout(labelled(QStringLiteral("Dados da Composição de Caixa da Cobrança (Código / Descrição)"), CCX));

    // The double pointers let the loop below store each new pair in its own member, such as
    // GTIP_COB, so three groups share one block of code.
    struct Group {
        QString caption;
        QString prefix; // "G", "E", "A": the kind of billing and the controls' prefix
        LookupPair **billingType;
        LookupPair **documentType;
        LookupPair **account;
    };
    const Group groups[] = {
        {QStringLiteral("Cobrança de GRCSU - Empresas "), QStringLiteral("G"), &GTIP_COB, &GTIP_DOC, &GPLC},
        {QStringLiteral(" Cobrança Bancária Empresas "), QStringLiteral("E"), &ETIP_COB, &ETIP_DOC, &EPLC},
        {QStringLiteral(" Cobrança Bancária - Associados "), QStringLiteral("A"), &ATIP_COB, &ATIP_DOC, &APLC},
    };
    for (const Group &g : groups) {
        auto *group = new QGroupBox(g.caption, page);
        auto *grid = new QGridLayout(group);
        // The prefix builds the control names and is also the billing kind handed to the picker.
        // With "G" the first pair gets EditGID_TIP_COB, EditGTIP_COBNOM and SBG_TIP_COB. The
        // document and account pairs pass no kind.
        const QString p = g.prefix;
        *g.billingType = pair(RegisterPairs::BillingType(), QStringLiteral("Edit") + p + QStringLiteral("ID_TIP_COB"),
                              QStringLiteral("Edit") + p + QStringLiteral("TIP_COBNOM"),
                              QStringLiteral("SB") + p + QStringLiteral("_TIP_COB"), p, true);
        *g.documentType = pair(RegisterPairs::DocumentType(), QStringLiteral("Edit") + p + QStringLiteral("ID_TIP_DOC"),
                               QStringLiteral("Edit") + p + QStringLiteral("TIP_DOCNOM"),
                               QStringLiteral("SB") + p + QStringLiteral("_TIP_DOC"));
        *g.account = pair(RegisterPairs::Account(), QStringLiteral("Edit") + p + QStringLiteral("ID_PLC"),
                          QStringLiteral("Edit") + p + QStringLiteral("PLCNOM"),
                          QStringLiteral("SB") + p + QStringLiteral("_PLC"));
        grid->addWidget(new QLabel(QStringLiteral("Tipo de Cobrança"), group), 0, 0);
        grid->addWidget(*g.billingType, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Tipo de Documento"), group), 1, 0);
        grid->addWidget(*g.documentType, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("Conta"), group), 2, 0);
        grid->addWidget(*g.account, 2, 1);
        box->addWidget(group);
    }
    box->addStretch(1);
    return page;
}

QWidget *TFPAR::buildCardPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TS_ASS"));
    auto *row = new QHBoxLayout(page);
    const QString search = QStringLiteral("&Buscar Imagem");
    const QString clear = QStringLiteral("&Limpar Imagem");
    row->addWidget(imageBox(1, QStringLiteral("Imagem 1"), search, clear, 90, 90));
    row->addWidget(imageBox(2, QStringLiteral("Imagem 2"), search, clear, 90, 90));
    row->addWidget(imageBox(3, QStringLiteral("Imagem de Fundo"), search, clear, 120, 90));

    auto *texts = new QGridLayout;
    // The three name lines and the abbreviation are forced to upper case, unlike the address and
    // message lines. The save looks at EditSIN1 and EditSIN_ABREV again when it warns about
    // receipts.
    EditSIN1 = lineEdit(page, "EditSIN1", 40, true);
    EditSIN2 = lineEdit(page, "EditSIN2", 40, true);
    EditSIN3 = lineEdit(page, "EditSIN3", 40, true);
    // The trailing underscore is needed because union is a C++ keyword.
    auto *union_ = new QVBoxLayout;
    union_->setSpacing(1);
    union_->addWidget(new QLabel(QStringLiteral("Nome do Sindicato"), page));
    union_->addWidget(EditSIN1);
    union_->addWidget(EditSIN2);
    union_->addWidget(EditSIN3);
    texts->addLayout(union_, 0, 0);
    EditSIN_ABREV = lineEdit(page, "EditSIN_ABREV", 20, true);
    texts->addLayout(labelled(QStringLiteral("Abreviação"), EditSIN_ABREV), 1, 0);
    EditENDTEL1 = lineEdit(page, "EditENDTEL1", 60);
    EditENDTEL2 = lineEdit(page, "EditENDTEL2", 60);
    auto *address = new QVBoxLayout;
    address->setSpacing(1);
    address->addWidget(new QLabel(QStringLiteral("Endereço / Telefone"), page));
    address->addWidget(EditENDTEL1);
    address->addWidget(EditENDTEL2);
    texts->addLayout(address, 2, 0);
    EditMSG_TIT = lineEdit(page, "EditMSG_TIT", 60);
    texts->addLayout(labelled(QStringLiteral("Menssagem do Verso (Parte Superior)"), EditMSG_TIT), 0, 1);
    EditMSG1 = lineEdit(page, "EditMSG1", 60);
    EditMSG2 = lineEdit(page, "EditMSG2", 60);
    EditMSG3 = lineEdit(page, "EditMSG3", 60);
    auto *back = new QVBoxLayout;
    back->setSpacing(1);
    back->addWidget(new QLabel(QStringLiteral("Menssagem do Verso"), page));
    back->addWidget(EditMSG1);
    back->addWidget(EditMSG2);
    back->addWidget(EditMSG3);
    texts->addLayout(back, 1, 1, 2, 1);
    texts->setRowStretch(3, 1);
    row->addLayout(texts, 1);
    return page;
}

QList<LookupPair *> TFPAR::Pairs() const
{
    // The order is a contract with FormShow, which matches positions 1 to 11 with its list of
    // columns and loads PMV, at position 0, by itself. A pair added or moved here needs the same
    // change there.
    return {PMV, TIP_COB, GTIP_COB, GTIP_DOC, GPLC, ETIP_COB, ETIP_DOC, EPLC, ATIP_COB, ATIP_DOC, APLC, CCX};
}

// Key under which an image of the row is stored: the logo uses the plain code, the others add
// their slot. For code 000 that gives "000", "000-1", "000-2" and "000-3". Load and save both
// build their keys here, so they meet on the same records.
QString TFPAR::ImageRecordId(const QString &cod, int slot)
{
    return slot == 0 ? cod : cod + QStringLiteral("-") + QString::number(slot);
}

// Runs the work and shows its error instead of letting it escape into Qt's event loop. False means
// the work was cut short, so callers must not count on its results.
bool TFPAR::guarded(const std::function<void()> &work)
{
    return RunShowingErrors(work);
}

// --- loading ------------------------------------------------------------------

void TFPAR::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example when a minimised window is
    // restored. Reloading then would throw away what the user has typed.
    if (event->spontaneous())
        return;
    FitToScreen(this, size());
    FormShow();
}

// An absent image and one that could not be decoded both empty the label, so an earlier picture
// does not stay on screen.
void TFPAR::showImage(int slot, const std::optional<QImage> &image)
{
    if (image && !image->isNull())
        m_images[slot]->setPixmap(QPixmap::fromImage(*image));
    else
        m_images[slot]->clear();
}

// Fills the form in a fixed order: row, dependent states, images, then reference names. The parts
// have separate error guards, so a failed row read still lets the rest of the form be set up.
void TFPAR::FormShow()
{
    Status->showMessage(AppState().StatusBarText);
    // Override cursors form a stack and one restore removes just one level, so the loop runs until
    // a wait cursor left by the opening code is gone.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();

    guarded([this] {
        // QAUX is the data module's shared query, so it is closed before the images and reference
        // names are fetched below. The column reader defined here works only while it is open.
        DataQuery &q = FDados->QAUX;
        q.Open(QStringLiteral("Select * From PAR Where (COD = ") + SqlQuote(kParametersKey) + QStringLiteral(")"));
        // Without the row the controls keep their defaults; the save then
        // says the row is missing instead of writing nothing.
        if (!q.Eof()) {
            const auto col = [&q](const QString &name) { return q.Text(name); };
            EditCOD->setText(col(QStringLiteral("COD")));
            EditRODAPE->setText(col(QStringLiteral("RODAPE")));
            EditIMPREC->setText(col(QStringLiteral("IMPREC")));
            // Puts in the code alone; the ShowCode loop near the end of this method brings in the
            // name.
            PMV->SetCodeQuietly(col(QStringLiteral("ID_PMV")));
            m_stretch[0]->setChecked(col(QStringLiteral("STRETCH")) == kSim);
            // Whole units become cents: "50" gives 5000 and shows as 50. Blank or non-numeric text
            // gives 0. The widening to qint64 comes before the multiplication, so a large stored
            // number cannot overflow an int.
            EditLIMITE->SetValue(Amount::fromCents(qint64(col(QStringLiteral("LIMITE")).trimmed().toInt()) * 100));
            // The third debit column is CG3_D in upper case, although its check box is named
            // EditCG3_d; do not derive the column from the control's name.
            for (int i = 0; i < 5; ++i) {
                const QString n = QStringLiteral("CG") + QString::number(i + 1);
                EditCG[i]->setChecked(col(n) == QLatin1String("1"));
                EditCG_C[i]->setChecked(col(n + QStringLiteral("_C")) == QLatin1String("1"));
                EditCG_D[i]->setChecked(col(n + QStringLiteral("_D")) == QLatin1String("1"));
            }
            const QStringList codes = {QStringLiteral("ID_TIP_COB"), QStringLiteral("GID_TIP_COB"),
                                       QStringLiteral("GID_TIP_DOC"), QStringLiteral("GID_PLC"),
                                       QStringLiteral("EID_TIP_COB"), QStringLiteral("EID_TIP_DOC"),
                                       QStringLiteral("EID_PLC"),     QStringLiteral("AID_TIP_COB"),
                                       QStringLiteral("AID_TIP_DOC"), QStringLiteral("AID_PLC"),
                                       QStringLiteral("ID_CCX")};
            // Matched by position: codes[0], ID_TIP_COB, goes to pairs[1], TIP_COB, and codes[10],
            // ID_CCX, to pairs[11], CCX. The offset of one skips PMV, which was filled above.
            const QList<LookupPair *> pairs = Pairs();
            for (int i = 0; i < codes.size(); ++i)
                pairs.at(i + 1)->SetCodeQuietly(col(codes.at(i)));
            for (int slot = 1; slot < ImageCount; ++slot)
                m_stretch[slot]->setChecked(col(QStringLiteral("STRETCH") + QString::number(slot)) == kSim);
            EditSIN1->setText(col(QStringLiteral("SIN1")));
            EditSIN2->setText(col(QStringLiteral("SIN2")));
            EditSIN3->setText(col(QStringLiteral("SIN3")));
            EditSIN_ABREV->setText(col(QStringLiteral("SIN_ABREV")));
            EditENDTEL1->setText(col(QStringLiteral("ENDTEL1")));
            EditENDTEL2->setText(col(QStringLiteral("ENDTEL2")));
            EditMSG1->setText(col(QStringLiteral("MSG1")));
            EditMSG2->setText(col(QStringLiteral("MSG2")));
            EditMSG3->setText(col(QStringLiteral("MSG3")));
            EditMSG_TIT->setText(col(QStringLiteral("MSG_TIT")));
            // Accepts a stored index only if it is a number the group has. TIP_CART takes 0 to 4,
            // so "7" or a blank leaves the current selection alone.
            const auto choose = [&col](TRadioGroup *group, const QString &column) {
                bool ok = false;
                const int index = col(column).trimmed().toInt(&ok);
                if (ok && index >= 0 && index < group->Count())
                    group->SetItemIndex(index);
            };
            choose(EditTIP_REC, QStringLiteral("TIP_REC"));
            choose(EditTIP_CART, QStringLiteral("TIP_CART"));
            choose(RG_DIA_UTIL, QStringLiteral("DIA_UTIL"));
        }
        q.Close();
    });
    // The boxes were ticked by code, which emits no clicked signal, so the scaling is applied to
    // the labels here.
    for (int slot = 0; slot < ImageCount; ++slot)
        EditSTRETCHClick(slot);

    // Nothing chosen yet: a save keeps the stored images. A picture that
    // cannot be read is reported and left out; the others still show.
    for (int slot = 0; slot < ImageCount; ++slot) {
        // The globals are shared and may still hold a path or a delete mark from earlier use; left
        // in place, it would be applied to this row at the next save.
        chosenPath(slot).clear();
        m_images[slot]->clear();
        if (!EditCOD->text().isEmpty())
            guarded([&] {
                showImage(slot, LoadRecordImage(QStringLiteral("PAR"), ImageRecordId(EditCOD->text(), slot)));
            });
    }

    // The names of the references; a default whose record is gone shows no
    // name, and the clerk chooses another when he wants to.
    for (LookupPair *p : Pairs())
        p->ShowCode(p->Code());

    EditRODAPE->setFocus(Qt::OtherFocusReason);
    // Same reason as for the stretch boxes: the enabled state of the credit and debit boxes has to
    // follow the loaded ticks by an explicit call.
    for (int group = 1; group <= 5; ++group)
        EditCGClick(group);
    AppState().Tela = kFormName;
}

// --- handlers -------------------------------------------------------------------

void TFPAR::EditCGClick(int group)
{
    const int i = group - 1;
    if (i < 0 || i >= 5)
        return;
    // Disabling keeps the ticks, so allowing the kind again brings the earlier choice back on
    // screen. ColumnValues is what turns them into "0" while the kind is not allowed.
    EditCG_C[i]->setEnabled(EditCG[i]->isChecked());
    EditCG_D[i]->setEnabled(EditCG[i]->isChecked());
}

void TFPAR::EditSTRETCHClick(int slot)
{
    m_images[slot]->setScaledContents(m_stretch[slot]->isChecked());
}

void TFPAR::BUSCAR_IMAGEMClick(int slot)
{
    AppState().ImportImageMode = 1;
    {
        // The block ends the chooser's life before its result is used. The tag tells it which slot
        // it works for, and the answer comes back through that slot's path global, not through the
        // result of exec.
        TFIMPORT chooser(this);
        chooser.SetTag(slot);
        chooser.exec();
    }
    // The isFile test also skips the delete mark, so leaving the chooser without a file after
    // "Limpar Imagem" keeps the label empty. The picture shown is a preview; the save stores it.
    const QString path = chosenPath(slot);
    if (!path.isEmpty() && QFileInfo(path).isFile())
        showImage(slot, QImage(path));
}

void TFPAR::LIMPAR_IMAGEMClick(int slot)
{
    // Nothing is deleted yet: the mark waits in the slot's global, and cancelling the dialog
    // leaves the stored image as it was.
    m_images[slot]->clear();
    chosenPath(slot) = kDeleteImage;
}

// Collects column and value pairs in the order of the Update. The key COD is left out on purpose,
// so a save cannot change it. A new parameter needs a line here and a matching one in FormShow, or
// it will be saved but not loaded.
QList<QPair<QString, QString>> TFPAR::ColumnValues() const
{
    const auto yesNo = [](const QCheckBox *box) { return box->isChecked() ? kSim : kNao; };
    QList<QPair<QString, QString>> values;
    values << qMakePair(QStringLiteral("RODAPE"), EditRODAPE->text());
    values << qMakePair(QStringLiteral("STRETCH"), yesNo(m_stretch[0]));
    values << qMakePair(QStringLiteral("ID_PMV"), PMV->Code());
    const QString limit = EditLIMITE->text().trimmed();
    // An emptied limit is written as "0", which is also how loading reads a blank column.
    values << qMakePair(QStringLiteral("LIMITE"), limit.isEmpty() ? QStringLiteral("0") : limit);
    for (int i = 0; i < 5; ++i) {
        const QString n = QStringLiteral("CG") + QString::number(i + 1);
        // A kind that cannot be registered has no finance either.
        const bool allowed = EditCG[i]->isChecked();
        values << qMakePair(n, flag(allowed));
        // With kind 3 unticked but its credit box still ticked, CG3 and CG3_C are both written as
        // "0".
        values << qMakePair(n + QStringLiteral("_C"), flag(allowed && EditCG_C[i]->isChecked()));
        values << qMakePair(n + QStringLiteral("_D"), flag(allowed && EditCG_D[i]->isChecked()));
    }
    values << qMakePair(QStringLiteral("ID_TIP_COB"), TIP_COB->Code());
    values << qMakePair(QStringLiteral("GID_TIP_COB"), GTIP_COB->Code());
    values << qMakePair(QStringLiteral("GID_TIP_DOC"), GTIP_DOC->Code());
    values << qMakePair(QStringLiteral("GID_PLC"), GPLC->Code());
    values << qMakePair(QStringLiteral("EID_TIP_COB"), ETIP_COB->Code());
    values << qMakePair(QStringLiteral("EID_TIP_DOC"), ETIP_DOC->Code());
    values << qMakePair(QStringLiteral("EID_PLC"), EPLC->Code());
    values << qMakePair(QStringLiteral("AID_TIP_COB"), ATIP_COB->Code());
    values << qMakePair(QStringLiteral("AID_TIP_DOC"), ATIP_DOC->Code());
    values << qMakePair(QStringLiteral("AID_PLC"), APLC->Code());
    values << qMakePair(QStringLiteral("STRETCH1"), yesNo(m_stretch[1]));
    values << qMakePair(QStringLiteral("STRETCH2"), yesNo(m_stretch[2]));
    values << qMakePair(QStringLiteral("STRETCH3"), yesNo(m_stretch[3]));
    values << qMakePair(QStringLiteral("SIN1"), EditSIN1->text());
    values << qMakePair(QStringLiteral("SIN2"), EditSIN2->text());
    values << qMakePair(QStringLiteral("SIN3"), EditSIN3->text());
    values << qMakePair(QStringLiteral("SIN_ABREV"), EditSIN_ABREV->text());
    values << qMakePair(QStringLiteral("ENDTEL1"), EditENDTEL1->text());
    values << qMakePair(QStringLiteral("ENDTEL2"), EditENDTEL2->text());
    values << qMakePair(QStringLiteral("MSG1"), EditMSG1->text());
    values << qMakePair(QStringLiteral("MSG2"), EditMSG2->text());
    values << qMakePair(QStringLiteral("MSG3"), EditMSG3->text());
    values << qMakePair(QStringLiteral("MSG_TIT"), EditMSG_TIT->text());
    // An index of -1, nothing selected, is written as 0, the first option, so the column holds an
    // index that loading accepts.
    values << qMakePair(QStringLiteral("TIP_REC"), QString::number(qMax(0, EditTIP_REC->ItemIndex())));
    values << qMakePair(QStringLiteral("TIP_CART"), QString::number(qMax(0, EditTIP_CART->ItemIndex())));
    values << qMakePair(QStringLiteral("ID_CCX"), CCX->Code());
    values << qMakePair(QStringLiteral("IMPREC"), EditIMPREC->text());
    values << qMakePair(QStringLiteral("DIA_UTIL"),
                        QString::number(RG_DIA_UTIL->ItemIndex() < 0 ? 1 : RG_DIA_UTIL->ItemIndex()));
    return values;
}

// Builds one statement such as Update PAR Set RODAPE=..., STRETCH=... Where COD=..., with the
// separator placed before each column but the first. Values go through SqlQuote, numbers included,
// which is what lets a footer with an apostrophe be saved; column names are fixed text from
// ColumnValues.
QString TFPAR::UpdateStatement() const
{
    QString sql = QStringLiteral("Update PAR Set ");
    bool first = true;
    for (const auto &[column, value] : ColumnValues()) {
        if (!first)
            sql += QStringLiteral(", ");
        sql += column + QStringLiteral("=") + SqlQuote(value);
        first = false;
    }
    return sql + QStringLiteral(" Where COD=") + SqlQuote(kParametersKey);
}

void TFPAR::B_SALVARClick()
{
    // Opening the parameters takes the right to consult them; changing them
    // the right to alter.
    bool allowed = false;
    // Both outcomes stop the save: an error during the check, already shown by guarded, and a
    // plain refusal. Since allowed starts as false, a check that breaks off cannot pass as a
    // permission.
    if (!guarded([&] {
            allowed = CheckFormPermission(kFormName, QStringLiteral("ALT"), kFormName, kParametersKey,
                                          LogOperation::Alter, QStringLiteral("Acesso negado FPAR - Alterar Dados"));
        })
        || !allowed)
        return;
    // Comes before the values are collected, because UpdateStatement reads the text of EditLIMITE;
    // a false result leaves the dialog open.
    if (!AcceptAmountEntries(this))
        return;
    if (PMV->Code().isEmpty()) {
        ShowWarning(QStringLiteral("Nenhuma Pasta de Movimentação (Padrão) informada! Favor verificar."));
        // The page is brought forward before the focus is set, since a control on a hidden tab
        // would not show the cursor.
        PC_PAR->setCurrentWidget(TS_GER);
        PMV->CodeEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (TIP_COB->Code().isEmpty()) {
        ShowWarning(QStringLiteral("Nenhum Tipo de Cobrança (Padrão) informado! Favor verificar."));
        PC_PAR->setCurrentWidget(TS_FIN);
        TIP_COB->CodeEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Built before the unit of work starts, so the controls are read once and the transaction
    // holds database work alone.
    const QString statement = UpdateStatement();
    // Lives outside the lambdas so that, afterwards, a missing row can be told from an error:
    // guarded returns true for a missing row and false for an error.
    bool rowFound = false;
    const bool saved = guarded([&] {
        // The row and its images land together or not at all. The row is
        // looked for first: the server counts an update that changes nothing
        // as touching no row, which must still be a successful save.
        RunUnitOfWork([&] {
            DataQuery &q = FDados->QAUX;
            q.Open(QStringLiteral("Select COD From PAR Where (COD = ") + SqlQuote(kParametersKey)
                   + QStringLiteral(")"));
            rowFound = !q.Eof();
            q.Close();
            // Leaves only the inner lambda; the unit of work ends normally with nothing written,
            // and the warning is given after it.
            if (!rowFound)
                return;
            // Row first, then the images. An exception from either has to leave this lambda for
            // the unit of work to undo both, so do not catch errors in here.
            q.ExecSQL(statement);
            for (int slot = 0; slot < ImageCount; ++slot)
                SaveRecordImage(QStringLiteral("PAR"), ImageRecordId(kParametersKey, slot), chosenPath(slot));
        });
        if (!rowFound)
            return;
        // Called once the unit of work has ended, so it reads the stored row and not values that
        // might still be rolled back.
        FDados->ReadParameterDefaults();
    });
    if (!saved)
        return;
    if (!rowFound) {
        ShowWarning(kRowMissing);
        return;
    }
    // Saved all the same: the union's name may come later, but the clerk
    // learns now why receipts would print without it.
    if (!EditIMPREC->text().trimmed().isEmpty()) {
        // The test looks at the printer address, not at EditTIP_REC, and text made of spaces
        // counts as blank. Only the first of the three name lines is required; the second and
        // third may stay empty.
        QStringList missing;
        if (EditSIN1->text().trimmed().isEmpty())
            missing << QStringLiteral("\"Nome do Sindicato\"");
        if (EditSIN_ABREV->text().trimmed().isEmpty())
            missing << QStringLiteral("\"Abreviação\"");
        if (!missing.isEmpty())
            ShowWarning(ReceiptWithoutUnionMessage(missing));
    }
    // The chosen files are stored: closing must not leave them pending.
    for (int slot = 0; slot < ImageCount; ++slot)
        chosenPath(slot).clear();
    accept();
}

// Reached from the button, Ctrl+R and Esc. Nothing has been written before this point, so there is
// nothing to undo in the database.
void TFPAR::B_CANCELARClick()
{
    reject();
}

// --- keys -----------------------------------------------------------------------

bool TFPAR::FormKeyPress(QKeyEvent *event)
{
    // The keypad flag is dropped so that it does not spoil the exact comparison with Ctrl below.
    // Other modifiers still count: Ctrl+Shift+G is not a save.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    // Enter and Esc are handled first: Enter moves to the next field and Esc cancels. A true
    // result tells the event filter to consume the key.
    if (DialogEnterEscape(
            this, event, [this] { B_CANCELARClick(); }, DialogEnter::MovesOn))
        return true;
    if (mods == Qt::ControlModifier) {
        switch (key) {
        // Ctrl+B and Ctrl+L act on slot 0, the logo, whichever tab is open; the images of the card
        // page are reached through their own buttons.
        case Qt::Key_B:
            BUSCAR_IMAGEMClick(0);
            return true;
        case Qt::Key_L:
            LIMPAR_IMAGEMClick(0);
            return true;
        case Qt::Key_G:
            B_SALVARClick();
            return true;
        case Qt::Key_R:
            B_CANCELARClick();
            return true;
        default:
            break;
        }
    }
    // Every other key, the apostrophe included, reaches the control.
    return false;
}

bool TFPAR::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the events of the whole application, so the cheap type test comes first and
    // whatever is not a key press passes through untouched.
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    // isAncestorOf is true only within the same window, so keys typed in the image chooser or in a
    // message box opened over this form are not taken, although those windows may be its children.
    if (!w || (w != this && !isAncestorOf(w)))
        return false;
    // A key travels up to the parents when ignored; act once, for the focus widget.
    QWidget *focus = QApplication::focusWidget();
    // When no widget has the focus, the dialog itself stands in for it, so the shortcuts still
    // work.
    if (focus ? w != focus : w != this)
        return false;
    return FormKeyPress(static_cast<QKeyEvent *>(event));
}

// QDialog would answer Enter by pressing a default button and Esc by rejecting, which would act a
// second time on keys the filter has handled.
void TFPAR::keyPressEvent(QKeyEvent *event)
{
    // Enter and Esc were dealt with by the key preview.
    if (!SwallowEnterEscape(event))
        QDialog::keyPressEvent(event);
}
