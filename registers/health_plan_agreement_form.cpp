/*
 * Maintains health-plan agreements (table CNV) together with their price table by age band
 * (CNV_TBL). Describe supplies the list, the fields and the report to MaintenanceForm, while the
 * overrides add the situation filter, the linked account and the price editor. The price grid
 * mirrors the stored items, and the editor fields are filled from the grid's cells, so a write to
 * CNV_TBL is followed by a relisting. The editor moves between three states (all off, browsing,
 * editing an item), and the agreement's own save and cancel buttons are blocked while an item is
 * being edited.
 */
#include "registers/health_plan_agreement_form.h"

#include "app/access_control.h"
#include "app/register_pairs.h"
#include "app/data_module.h"
#include "app/picker_launchers.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/unit_of_work.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/grid_fit.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"
#include "common/report/report_preview.h"
#include "common/report/row_source.h"
#include "registers/age_bands.h"
#include "registers/health_plan_agreement_report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kHealthPlanAgreementFormName = QStringLiteral("FCNV_P");
const QString kFormKey = QStringLiteral("FCNV");
const QString kIndividual = QStringLiteral("Individual");
const QString kFamiliar = QStringLiteral("Familiar");
const QString kAtivo = QStringLiteral("Ativo");
const QString kInativo = QStringLiteral("Inativo");
// The join drops an agreement whose ID_PLC has no match in PLC. The account's description is
// renamed PLCNOM because CNV has a DES of its own. The text ends in a complete Where clause, so
// further conditions can be appended as " and (...)".
const QString kHealthPlanAgreementListSelect
    = QStringLiteral("Select CNV.*, PLC.DES as PLCNOM From CNV, PLC Where (CNV.ID_PLC = PLC.ID_PLC)");

// Grid columns of the price table, in the order of the headers in buildPriceEditor and of the
// cells built in MontarListaCNV_TBL. The three must change together, because showItemOfRow reads
// the values back by these positions.
enum ItemColumn { ItemKey, ItemPlan, ItemFirstAge, ItemLastAge, ItemWard, ItemRoom, ItemUpdated };

QPushButton *itemButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // In a dialog a push button is auto-default, so Enter in a price field could press it. Both
    // flags are cleared to keep Enter from starting an item command.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// Item `item` of agreement `agreement`'s price table, as `grid` listed it.
TFCNV_P::ChildRow itemRow(const QString &agreement, const QString &item, const QTableWidget *grid)
{
    // Both keys are needed in the condition, since item numbers are counted within one agreement
    // and the same ID_CNV_TBL can occur under several. The last part is the row as the grid last
    // listed it, against which the write helpers can compare.
    return {QStringLiteral("CNV_TBL"),
            QStringLiteral("ID_CNV = ") + SqlQuote(agreement) + QStringLiteral(" and ID_CNV_TBL = ") + SqlQuote(item),
            TFCNV_P::ChildRowSeen(grid, item)};
}

} // namespace

RegisterDescription TFCNV_P::Describe()
{
    RegisterDescription d;
    d.formName = kHealthPlanAgreementFormName;
    d.formKey = kFormKey;
    d.caption = QStringLiteral("Manutenção de Convênios");

    d.table = QStringLiteral("CNV");
    d.keyColumn = QStringLiteral("ID_CNV");
    d.keyWidth = 3;
    d.fullRangeTest = true;

    // PLCNOM exists only as an alias in the list's select, so renaming it there empties or breaks
    // this column.
    d.gridColumns = {
        {QStringLiteral("Código"), 50, QStringLiteral("ID_CNV")},
        {QStringLiteral("Descrição"), 285, QStringLiteral("DES")},
        {QStringLiteral("Plano de Contas"), 194, QStringLiteral("PLCNOM")},
        {QStringLiteral("Data Cadastro"), 75, QStringLiteral("DAT_C"), FieldFormat::date()},
        {QStringLiteral("Situação"), 46, QStringLiteral("SIT")},
    };
    // The statements are the form's own (ListStatement); the columns are
    // what each item orders by.
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_CNV"), QStringLiteral("999;0;_")},
        {QStringLiteral("Nome"), QStringLiteral("DES"), {}, 50},
        {QStringLiteral("Data Cadastro"), QStringLiteral("DAT_C"), QStringLiteral("!99/99/9999;1;_"), 0, true},
    };
    d.plainSelect = kHealthPlanAgreementListSelect;
    // Left with an open parenthesis for the condition that is to follow.
    d.filteredOpening = kHealthPlanAgreementListSelect + QStringLiteral(" and (");

    FieldSpec des;
    des.name = QStringLiteral("EditNOM");
    des.column = QStringLiteral("DES");
    des.label = QStringLiteral("Descrição");
    des.maxLength = 60;
    des.gridRow = 0;
    des.columnSpan = 3;
    FieldSpec dat;
    dat.name = QStringLiteral("EditDAT_C");
    dat.column = QStringLiteral("DAT_C");
    dat.label = QStringLiteral("Data Cadastro");
    dat.kind = FieldKind::Date;
    dat.gridRow = 0;
    dat.gridColumn = 3;
    FieldSpec sit;
    sit.name = QStringLiteral("EditSIT");
    sit.column = QStringLiteral("SIT");
    sit.label = QStringLiteral("Situação");
    sit.kind = FieldKind::Combo;
    sit.items = {kAtivo, kInativo};
    // The situation is stored as its text. ListStatement and LoadRow compare SIT with these same
    // words, so changing a caption here would separate the form from the rows already stored.
    sit.store = ComboStore::Text;
    sit.defaultValue = kAtivo;
    sit.gridRow = 0;
    sit.gridColumn = 4;
    d.fields = {des, dat, sit};
    d.firstField = QStringLiteral("EditNOM");

    d.deleteQuestion = QStringLiteral("Deseja realmente excluir {TIP} {DES_S}");
    // The question announces the loss of the price items because DeleteStatements removes them
    // along with the agreement.
    d.deleteQuestionEnd = QStringLiteral(" e todos os itens da tabela?");

    d.printLogText = QStringLiteral("Imprimido registro");
    d.reportFormName = QStringLiteral("FCNV_I");
    d.reportCaption = QStringLiteral("Relatório de {DES_S}");
    d.reportTitle = QStringLiteral("Listagem de {DES_S}");
    d.reportColumns = TFCNV_I::Columns();
    return d;
}

TFCNV_P::TFCNV_P(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
    // Search group: the situation filter and the choice of report.
    CB_STATUS = new QComboBox(GB_PESQ);
    CB_STATUS->setObjectName(QStringLiteral("CB_STATUS"));
    // The order matters: ListStatement filters by the text of positions 0 and 1 and treats the
    // third entry as no filter.
    CB_STATUS->addItems({kAtivo, kInativo, QStringLiteral("Todos")});
    CB_STATUS->setCurrentIndex(0);
    CB_ITP = new QCheckBox(QStringLiteral("Imprimir Tabela de Preços"), GB_PESQ);
    CB_ITP->setObjectName(QStringLiteral("CB_ITP"));
    if (auto *search = qobject_cast<QGridLayout *>(GB_PESQ->layout())) {
        // Read once before anything is added, because adding the first widget raises the count.
        // With four columns present, the filter goes into column 4 and the check box into column
        // 5.
        const int column = search->columnCount();
        search->addWidget(new QLabel(QStringLiteral("Situação"), GB_PESQ), 0, column);
        search->addWidget(CB_STATUS, 1, column);
        search->addWidget(CB_ITP, 0, column + 1);
    }
    // The activated signal comes from the user's choice alone, so setting the index in code does
    // not reset the search.
    connect(CB_STATUS, &QComboBox::activated, this, [this] { CB_STATUSChange(); });

    PLC = RegisterPairs::Account().Make(kHealthPlanAgreementFormName, P_CAD);
    auto *accountRow = new QVBoxLayout;
    accountRow->setSpacing(1);
    auto *accountLabel = new QLabel(QStringLiteral("Dados do Plano de Contas Relacionado (Código / Descrição)"), P_CAD);
    accountLabel->setBuddy(PLC->CodeEdit);
    accountRow->addWidget(accountLabel);
    accountRow->addWidget(PLC);
    // Inserted before the last item of the edit page. The price box is later inserted the same way
    // and therefore lands below this row.
    EditPageLayout()->insertLayout(EditPageLayout()->count() - 1, accountRow);

    buildPriceEditor();

    setTabOrder(Field(QStringLiteral("EditNOM")), Field(QStringLiteral("EditDAT_C")));
    setTabOrder(Field(QStringLiteral("EditDAT_C")), Field(QStringLiteral("EditSIT")));
    setTabOrder(Field(QStringLiteral("EditSIT")), PLC->CodeEdit);

    // Unlike activated, this signal also follows changes made in code, so LoadRow recolours the
    // combo just by setting its index. The direct call below covers the state the combo already
    // has.
    connect(ComboField(QStringLiteral("EditSIT")), &QComboBox::currentIndexChanged, this, [this] { EditSITClick(); });
    EditSITClick();
    LimparListaCNV_TBL();
    // The price editor starts switched off and is opened by B_ALTERARClick, once a saved agreement
    // is being altered.
    DesativarTudoCNV_TBL();
}

// Builds the price grid, the field row under it and the item buttons, then connects them. The
// fields and buttons live in P_CNV_TBL, the widget whose amount entries are accepted before an
// item is saved.
void TFCNV_P::buildPriceEditor()
{
    auto *box = new QGroupBox(QStringLiteral("Tabela de Preços Convênio"), P_CAD);
    box->setObjectName(QStringLiteral("GB_CNV_TBL"));
    auto *outer = new QVBoxLayout(box);

    G_LISTACNV_TBL = new QTableWidget(0, 7, box);
    G_LISTACNV_TBL->setObjectName(QStringLiteral("G_LISTACNV_TBL"));
    G_LISTACNV_TBL->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Plano"),
                                               QStringLiteral("Idade Inicial"), QStringLiteral("Idade Final"),
                                               QStringLiteral("Valor Enfermaria"), QStringLiteral("Valor Apartamento"),
                                               QStringLiteral("Última Alteração")});
    FitColumnsToContent(G_LISTACNV_TBL, {41, 95, 63, 58, 118, 119, 132});
    G_LISTACNV_TBL->setSelectionBehavior(QAbstractItemView::SelectRows);
    G_LISTACNV_TBL->setSelectionMode(QAbstractItemView::SingleSelection);
    G_LISTACNV_TBL->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control instead of walking through its cells.
    G_LISTACNV_TBL->setTabKeyNavigation(false);
    G_LISTACNV_TBL->verticalHeader()->hide();
    G_LISTACNV_TBL->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    G_LISTACNV_TBL->verticalHeader()->setDefaultSectionSize(G_LISTACNV_TBL->fontMetrics().height() + 6);
    G_LISTACNV_TBL->setMinimumHeight(170);
    outer->addWidget(G_LISTACNV_TBL, 1);

    P_CNV_TBL = new QWidget(box);
    P_CNV_TBL->setObjectName(QStringLiteral("P_CNV_TBL"));
    auto *fields = new QGridLayout(P_CNV_TBL);
    fields->setContentsMargins(0, 0, 0, 0);
    // Puts a caption in row 0 and its control in row 1 of the same column, and ties the two as
    // buddies.
    const auto place = [&](int column, const QString &caption, QWidget *w) {
        auto *l = new QLabel(caption, P_CNV_TBL);
        l->setBuddy(w);
        fields->addWidget(l, 0, column);
        fields->addWidget(w, 1, column);
    };
    EditCODCNV_TBL = new QLineEdit(P_CNV_TBL);
    EditCODCNV_TBL->setObjectName(QStringLiteral("EditCODCNV_TBL"));
    // The item number is not typed: NextKey assigns it when the item is saved. The field therefore
    // takes neither input nor focus.
    EditCODCNV_TBL->setReadOnly(true);
    EditCODCNV_TBL->setFocusPolicy(Qt::NoFocus);
    EditCODCNV_TBL->setMaximumWidth(50);
    place(0, QStringLiteral("Controle"), EditCODCNV_TBL);
    EditPLANO = new QComboBox(P_CNV_TBL);
    EditPLANO->setObjectName(QStringLiteral("EditPLANO"));
    // The order is relied on by showItemOfRow, which selects 0 for Individual and 1 for every
    // other text.
    EditPLANO->addItems({kIndividual, kFamiliar});
    place(1, QStringLiteral("Plano"), EditPLANO);
    EditIDADE_I = new QSpinBox(P_CNV_TBL);
    EditIDADE_I->setObjectName(QStringLiteral("EditIDADE_I"));
    EditIDADE_I->setRange(0, 99);
    EditIDADE_F = new QSpinBox(P_CNV_TBL);
    EditIDADE_F->setObjectName(QStringLiteral("EditIDADE_F"));
    // The last age reaches beyond the first age's limit of 99, so an open-ended band can be
    // entered, for example 59 to 999. A spin box clamps what it is given, so a stored value
    // outside its range would be shown as the nearest limit.
    EditIDADE_F->setRange(0, 999);
    auto *ages = new QWidget(P_CNV_TBL);
    auto *agesRow = new QHBoxLayout(ages);
    agesRow->setContentsMargins(0, 0, 0, 0);
    agesRow->addWidget(new QLabel(QStringLiteral("De"), ages));
    agesRow->addWidget(EditIDADE_I);
    agesRow->addWidget(new QLabel(QStringLiteral("à"), ages));
    agesRow->addWidget(EditIDADE_F);
    place(2, QStringLiteral("Faixa Etária"), ages);
    const auto amount = [this](const char *name) {
        auto *f = new TFloatEdit(P_CNV_TBL);
        f->setObjectName(QString::fromLatin1(name));
        f->SetDigits(2);
        // The limit is given in cents, two digits more than the amount shown.
        f->SetMax(Amount::fromCents(99999999999999)); // 999999999999,99
        f->SetMin(Amount());
        f->setMinimumWidth(110);
        return f;
    };
    EditPRE_E = amount("EditPRE_E");
    place(3, QStringLiteral("Valor Enfermaria"), EditPRE_E);
    EditPRE_A = amount("EditPRE_A");
    place(4, QStringLiteral("Valor Apartamento"), EditPRE_A);
    EditDAT_UA = new QDateEdit(P_CNV_TBL);
    EditDAT_UA->setObjectName(QStringLiteral("EditDAT_UA"));
    EditDAT_UA->setCalendarPopup(true);
    EditDAT_UA->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    EditDAT_UA->setDate(Clock::Today());
    place(5, QStringLiteral("Última Atualização"), EditDAT_UA);

    auto *buttons = new QHBoxLayout;
    B_NOVOCNV_TBL = itemButton(P_CNV_TBL, "B_NOVOCNV_TBL", QStringLiteral("&Novo"));
    B_ALTERARCNV_TBL = itemButton(P_CNV_TBL, "B_ALTERARCNV_TBL", QStringLiteral("&Alterar"));
    B_EXCLUIRCNV_TBL = itemButton(P_CNV_TBL, "B_EXCLUIRCNV_TBL", QStringLiteral("&Excluir"));
    B_GRAVARCNV_TBL = itemButton(P_CNV_TBL, "B_GRAVARCNV_TBL", QStringLiteral("&Gravar"));
    B_CANCELARCNV_TBL = itemButton(P_CNV_TBL, "B_CANCELARCNV_TBL", QStringLiteral("&Cancelar"));
    for (QPushButton *b : {B_NOVOCNV_TBL, B_ALTERARCNV_TBL, B_EXCLUIRCNV_TBL, B_GRAVARCNV_TBL, B_CANCELARCNV_TBL})
        buttons->addWidget(b);
    buttons->addStretch(1);
    fields->addLayout(buttons, 2, 0, 1, 7);
    fields->setColumnStretch(6, 1);
    outer->addWidget(P_CNV_TBL);
    EditPageLayout()->insertWidget(EditPageLayout()->count() - 1, box, 1);

    // Follows the keyboard as well as the mouse. Moves within one row are ignored, and
    // m_fillingItems silences the signal while the grid is being rebuilt, when its cells may be
    // incomplete.
    connect(G_LISTACNV_TBL, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previous, int) {
                if (!m_fillingItems && row != previous)
                    G_LISTACNV_TBLClick();
            });
    // A click on the row that is already current raises no cell change, so this connection is what
    // reloads the editor in that case.
    connect(G_LISTACNV_TBL, &QTableWidget::cellClicked, this, [this] { G_LISTACNV_TBLClick(); });
    connect(G_LISTACNV_TBL, &QTableWidget::cellDoubleClicked, this, [this] {
        if (B_ALTERARCNV_TBL->isEnabled())
            B_ALTERARCNV_TBLClick();
    });
    connect(B_NOVOCNV_TBL, &QPushButton::clicked, this, [this] { B_NOVOCNV_TBLClick(); });
    connect(B_ALTERARCNV_TBL, &QPushButton::clicked, this, [this] { B_ALTERARCNV_TBLClick(); });
    connect(B_EXCLUIRCNV_TBL, &QPushButton::clicked, this, [this] { B_EXCLUIRCNV_TBLClick(); });
    connect(B_GRAVARCNV_TBL, &QPushButton::clicked, this, [this] { B_GRAVARCNV_TBLClick(); });
    connect(B_CANCELARCNV_TBL, &QPushButton::clicked, this, [this] { B_CANCELARCNV_TBLClick(); });
}

// --- list -------------------------------------------------------------------

QString TFCNV_P::ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const
{
    QString status;
    if (CB_STATUS->currentIndex() == 0 || CB_STATUS->currentIndex() == 1)
        status = QStringLiteral(" and (CNV.SIT = ") + SqlQuote(CB_STATUS->currentText()) + QStringLiteral(")");
    const QString column = item.column;
    // Nothing typed lists every agreement the situation filter lets through, ordered by the chosen
    // column.
    if (typedText.trimmed().isEmpty())
        return kHealthPlanAgreementListSelect + status + QStringLiteral("\nOrder By ") + column;
    if (item.date) {
        const QString day = TypedDateAsStored(typedText);
        // An incomplete date gives an empty statement, which SearchAllowed takes as the sign to
        // refuse the search.
        if (day.isEmpty())
            return {};
        // No ordering is added here, since the rows found all share the searched date.
        return kHealthPlanAgreementListSelect + QStringLiteral(" and (DAT_C = ") + SqlQuote(day) + QStringLiteral(")")
               + status;
    }
    // A search by name with the filter on Ativo becomes the base select, then " and (CNV.DES LIKE
    // <pattern>)", then " and (CNV.SIT = 'Ativo')", then the ordering by DES. The CNV prefix is
    // required because PLC has a DES too.
    return kHealthPlanAgreementListSelect + QStringLiteral(" and (CNV.") + column + QStringLiteral(" LIKE ")
           + SearchPattern(typedText, anywhere) + QStringLiteral(")") + status + QStringLiteral("\nOrder By ") + column;
}

bool TFCNV_P::SearchAllowed()
{
    // Half a date searches nothing.
    return !ListQuery().isEmpty();
}

QString TFCNV_P::AgreementListQuery() const
{
    return ListQuery();
}

void TFCNV_P::CB_STATUSChange()
{
    // As a change of column: the search box starts over, the list waits for the next search.
    MaintenanceForm::CB_FIELDChange();
}

// --- the agreement ------------------------------------------------------------

void TFCNV_P::EditSITClick()
{
    QComboBox *sit = ComboField(QStringLiteral("EditSIT"));
    const QString text = sit->currentText();
    QString colour;
    // With no entry selected, as after LoadRow with an empty key, the colour stays empty and the
    // style sheet is removed. Otherwise Ativo is green and the other situation red.
    if (sit->currentIndex() >= 0)
        colour = text == kAtivo ? QStringLiteral("#008000") : QStringLiteral("red");
    sit->setStyleSheet(colour.isEmpty() ? QString()
                                        : QStringLiteral("QComboBox { color: %1; font-weight: bold; }").arg(colour));
}

// Shows the agreement with this key and its price items, or blanks the page when the key is empty.
// The price grid is emptied in that case too, so items of the row shown before do not remain.
void TFCNV_P::LoadRow(const QString &key)
{
    if (key.isEmpty()) {
        MaintenanceForm::LoadRow(key);
        SetFieldValue(QStringLiteral("EditDAT_C"), Clock::Today());
        // No situation is selected when there is no row; the index change also clears the colour
        // through EditSITClick.
        ComboField(QStringLiteral("EditSIT"))->setCurrentIndex(-1);
        PLC->Clear();
        LimparListaCNV_TBL();
        showItemDefaults();
        return;
    }
    EditCOD->setText(key);
    DataQuery &q = FDados->QTMP;
    q.Open(QStringLiteral("Select * From CNV where ID_CNV = ") + SqlQuote(key));
    // The values are taken out of the query before it is closed, and the controls are filled only
    // afterwards.
    const QVariant des = q.Value(QStringLiteral("DES"));
    const QVariant dat = q.Value(QStringLiteral("DAT_C"));
    const QString account = q.Text(QStringLiteral("ID_PLC")).trimmed();
    const QString situation = q.Text(QStringLiteral("SIT"));
    q.Close();
    SetFieldValue(QStringLiteral("EditNOM"), des);
    SetFieldValue(QStringLiteral("EditDAT_C"), dat);
    // Only the exact text Ativo selects the first entry. Any other stored value, an empty one
    // included, is shown as Inativo.
    ComboField(QStringLiteral("EditSIT"))->setCurrentIndex(situation == kAtivo ? 0 : 1);
    if (account.isEmpty())
        PLC->Clear();
    else
        PLC->ShowCode(account);
    // Passing the last saved item lets the grid return to it after the agreement is reloaded. If
    // this agreement has no item with that key, the first row is selected.
    MontarListaCNV_TBL(key, m_lastItemKey);
}

// The base sets the described fields. The account and the price table are not among them, so they
// are cleared here, or the new agreement would open with those of the row shown before.
void TFCNV_P::NewRowDefaults()
{
    MaintenanceForm::NewRowDefaults();
    PLC->Clear();
    LimparListaCNV_TBL();
    showItemDefaults();
}

void TFCNV_P::B_NOVOClick()
{
    // The base call decides whether the form really enters edit mode, so the mode is tested only
    // afterwards. Edit kind 0 is a new row and 1 an alteration.
    MaintenanceForm::B_NOVOClick();
    // A new agreement gets its prices once it is saved and altered.
    if (InEditMode() && EditKind() == 0)
        DesativarTudoCNV_TBL();
}

void TFCNV_P::B_ALTERARClick()
{
    MaintenanceForm::B_ALTERARClick();
    // Items are written under the agreement's key, which a saved agreement already has, so its
    // editor is opened here in the browsing state.
    if (InEditMode() && EditKind() == 1)
        AtivarButoesCNV_TBL();
}

bool TFCNV_P::Validate()
{
    if (FieldValue(QStringLiteral("EditNOM")).trimmed().isEmpty()) {
        ShowWarning(Expand(kNothingInformedMessage));
        FocusField(QStringLiteral("EditNOM"));
        return false;
    }
    if (PLC->Code().isEmpty()) {
        ShowWarning(QStringLiteral("Nenhum Plano de Contas informado! Favor verificar."));
        // The page has to be in front first, because a control on a hidden tab cannot receive the
        // focus.
        PC_CAD->setCurrentWidget(TS_CAD);
        PLC->CodeEdit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// Neither the description nor the account may be used by two agreements, so a match on one of them
// is enough to refuse the save. The warning names the agreement found.
bool TFCNV_P::DuplicateFound(bool inserting, const QString &key)
{
    const QString condition = QStringLiteral("(DES = ") + SqlQuote(FieldValue(QStringLiteral("EditNOM")))
                              + QStringLiteral(") or (ID_PLC = ") + SqlQuote(PLC->Code()) + QStringLiteral(")");
    // An alteration must leave out its own row. The parentheses around the condition are
    // essential: "and" binds tighter than "or", so without them the exclusion would apply to
    // ID_PLC alone and an agreement saved with its name unchanged would find itself.
    const QString sql = inserting ? QStringLiteral("Select * From CNV Where ") + condition
                                  : QStringLiteral("Select * From CNV where (") + condition
                                        + QStringLiteral(") and (ID_CNV <> ") + SqlQuote(key) + QStringLiteral(")");
    const QString found = DuplicateKey(sql, QStringLiteral("ID_CNV"));
    if (found.isEmpty())
        return false;
    ShowWarning(Expand(kAlreadyRegisteredMessage, found));
    FocusField(QStringLiteral("EditNOM"));
    return true;
}

QString TFCNV_P::InsertStatement(const QString &key) const
{
    // The insert names no columns, so the values must follow the table's order: ID_CNV, DES,
    // DAT_C, ID_PLC, SIT. A column added to CNV needs its value here as well.
    return QStringLiteral("Insert Into CNV Values (") + SqlQuote(key) + QStringLiteral(", ")
           + FieldSql(QStringLiteral("EditNOM")) + QStringLiteral(", ") + FieldSql(QStringLiteral("EditDAT_C"))
           + QStringLiteral(", ") + SqlQuote(PLC->Code()) + QStringLiteral(", ") + FieldSql(QStringLiteral("EditSIT"))
           + QStringLiteral(")");
}

QString TFCNV_P::UpdateStatement(const QString &key) const
{
    return QStringLiteral("Update CNV Set DES=") + FieldSql(QStringLiteral("EditNOM")) + QStringLiteral(", DAT_C=")
           + FieldSql(QStringLiteral("EditDAT_C")) + QStringLiteral(", ID_PLC=") + SqlQuote(PLC->Code())
           + QStringLiteral(", SIT=") + FieldSql(QStringLiteral("EditSIT")) + QStringLiteral(" Where ID_CNV=")
           + SqlQuote(key);
}

void TFCNV_P::B_GRAVARClick()
{
    // Noted before the base call, because a successful save leaves edit mode and the edit kind can
    // no longer be asked. If the save is refused the form stays in edit mode and the search below
    // is skipped.
    const bool altering = InEditMode() && EditKind() == 1;
    MaintenanceForm::B_GRAVARClick();
    // After an alteration the list is searched again and the row shown anew.
    if (altering && !InEditMode())
        B_PESQClick();
}

QStringList TFCNV_P::DeleteStatements(const QString &key)
{
    // The items first: no price line may outlive its agreement.
    return {QStringLiteral("Delete From CNV_TBL Where ID_CNV = ") + SqlQuote(key),
            QStringLiteral("Delete From CNV Where ID_CNV = ") + SqlQuote(key)};
}

QStringList TFCNV_P::DeletionStatements(const QString &key) const
{
    return DeleteStatements(key);
}

// With the box unticked the ordinary list is printed. Otherwise the same rows go to the report
// that puts the prices under each agreement, with the list report's titles, footer and logo
// carried over.
void TFCNV_P::PrintList()
{
    if (!CB_ITP->isChecked()) {
        MaintenanceForm::PrintList();
        return;
    }
    // Each agreement of the list with its price table under it.
    const ListReport list = DescribedListReport();
    // Appended to both the caption and the title, so "Listagem de ..." becomes "Listagem de ... /
    // Tabela de Preços".
    const QString priceTable = QStringLiteral(" / Tabela de Preços");
    ReportDecoration d;
    d.caption = list.Caption + priceTable;
    d.title = list.TITULO + priceTable;
    d.rodape = list.RODAPE;
    d.logo = list.EditLOGO;
    d.stretch = list.EditLOGOStretch;
    PreviewListRows(QStringLiteral("FCNV_TBL_I"),
                    [&](RowSource &rows) { ReportPreview::Exec(TFCNV_TBL_I::MOD_01(rows, d), this); });
}

// --- the price grid -------------------------------------------------------------

int TFCNV_P::ItemRow() const
{
    // Item rows are counted from 1 in these helpers, while the widget counts from 0: widget row 2
    // is item row 3. Without a current row the first one is assumed.
    const int row = G_LISTACNV_TBL->currentRow();
    return row >= 0 ? row + 1 : 1;
}

int TFCNV_P::ItemRowCount() const
{
    // One more than the rows in the widget, so with three items it returns 4 and the valid item
    // rows run from 1 to ItemRowCount() - 1.
    return G_LISTACNV_TBL->rowCount() + 1;
}

// Text of a grid cell by one-based row. A cell that does not exist reads as empty, which callers
// treat like the blank row.
QString TFCNV_P::ItemCell(int column, int row) const
{
    const QTableWidgetItem *item = G_LISTACNV_TBL->item(row - 1, column);
    return item ? item->text() : QString();
}

// Empty when the table holds just its blank row. The alter and delete commands use that to do
// nothing.
QString TFCNV_P::CurrentItemKey() const
{
    return ItemCell(ItemKey, ItemRow());
}

// Moves the selection without raising the grid's row-change handling. The editor is therefore not
// refreshed here, and callers follow up with G_LISTACNV_TBLClick.
void TFCNV_P::SetItemRow(int row)
{
    // Keeps the row inside the table: with three items, a request for row 5 selects row 3. The
    // grid keeps at least one row, so the upper bound does not fall below 1.
    row = qBound(1, row, ItemRowCount() - 1);
    m_fillingItems = true;
    G_LISTACNV_TBL->setCurrentCell(row - 1, 0);
    m_fillingItems = false;
}

void TFCNV_P::LimparListaCNV_TBL()
{
    m_fillingItems = true;
    G_LISTACNV_TBL->clearContents();
    // An empty table is one row of empty cells, as on the list.
    G_LISTACNV_TBL->setRowCount(1);
    // The blank row gets real, empty cells. Its empty key marks it as no item.
    for (int c = 0; c < G_LISTACNV_TBL->columnCount(); ++c)
        G_LISTACNV_TBL->setItem(0, c, new QTableWidgetItem);
    G_LISTACNV_TBL->setCurrentCell(0, 0);
    m_fillingItems = false;
}

// Rebuilds the grid from the stored items, selects `itemKey` if it is listed and otherwise the
// first row, then loads the selected row into the editor. An empty agreement key leaves the blank
// row.
void TFCNV_P::MontarListaCNV_TBL(const QString &agreement, const QString &itemKey)
{
    LimparListaCNV_TBL();
    if (agreement.isEmpty())
        return;
    DataQuery &q = FDados->QAUX5;
    q.Open(TFCNV_TBL_I::ItemsStatement(agreement));
    const FieldFormat money = FieldFormat::moneyPlain();
    const FieldFormat date = FieldFormat::date();
    int row = 0;
    int selected = 0;
    // LimparListaCNV_TBL has switched the flag off again, so it is set anew for the filling loop.
    m_fillingItems = true;
    for (; !q.Eof(); q.Next(), ++row) {
        // Row 0 is already there from the clearing. The table grows from the second item on, and
        // an agreement without items keeps its blank row.
        if (row > 0)
            G_LISTACNV_TBL->setRowCount(row + 1);
        const QString key = q.Text(QStringLiteral("ID_CNV_TBL"));
        // In the order of ItemColumn. Ages are padded for display, 5 as "05", and showItemOfRow
        // turns them back into numbers with toInt.
        const QStringList cells = {
            key,
            q.Text(QStringLiteral("PLANO")),
            PadZeros(2, q.Text(QStringLiteral("IDADE_I"))),
            PadZeros(2, q.Text(QStringLiteral("IDADE_F"))),
            money.apply(q.Value(QStringLiteral("PRE_E"))),
            money.apply(q.Value(QStringLiteral("PRE_A"))),
            date.apply(q.Value(QStringLiteral("DAT_UA"))),
        };
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            if (c == ItemWard || c == ItemRoom)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            G_LISTACNV_TBL->setItem(row, c, item);
        }
        if (!itemKey.isEmpty() && key == itemKey)
            selected = row;
    }
    q.Close();
    // Records the rows as just listed. itemRow later passes that record to the write helpers, so
    // this must run again after each filling of the grid.
    KeepChildRowsSeen(G_LISTACNV_TBL, QStringLiteral("CNV_TBL"), QStringLiteral("ID_CNV_TBL"),
                      QStringLiteral("ID_CNV = ") + SqlQuote(agreement));
    m_fillingItems = false;
    // `selected` counts from 0 and SetItemRow from 1. As SetItemRow raises no row handling, the
    // editor is loaded by the explicit call after it.
    SetItemRow(selected + 1);
    G_LISTACNV_TBLClick();
}

void TFCNV_P::G_LISTACNV_TBLClick()
{
    showItemOfRow(ItemRow());
}

void TFCNV_P::showItemDefaults()
{
    EditCODCNV_TBL->clear();
    EditPLANO->setCurrentIndex(0);
    EditIDADE_I->setValue(0);
    EditIDADE_F->setValue(0);
    EditPRE_E->SetValue(Amount());
    EditPRE_A->SetValue(Amount());
    EditDAT_UA->setDate(Clock::Today());
}

// Fills the editor from the grid's text and does not query the database, so it shows the item as
// last listed. The formats written by MontarListaCNV_TBL must stay readable here.
void TFCNV_P::showItemOfRow(int row)
{
    const QString key = ItemCell(ItemKey, row);
    if (key.isEmpty()) {
        showItemDefaults();
        return;
    }
    EditCODCNV_TBL->setText(key);
    EditPLANO->setCurrentIndex(ItemCell(ItemPlan, row) == kIndividual ? 0 : 1);
    EditIDADE_I->setValue(ItemCell(ItemFirstAge, row).toInt());
    EditIDADE_F->setValue(ItemCell(ItemLastAge, row).toInt());
    // An amount whose cell text cannot be read becomes zero.
    EditPRE_E->SetValue(Amount::tryFromText(ItemCell(ItemWard, row)).value_or(Amount()));
    EditPRE_A->SetValue(Amount::tryFromText(ItemCell(ItemRoom, row)).value_or(Amount()));
    // This pattern must match what FieldFormat::date writes into the grid. An empty or unreadable
    // date falls back to today.
    const QDate updated = QDate::fromString(ItemCell(ItemUpdated, row), QStringLiteral("dd/MM/yyyy"));
    EditDAT_UA->setDate(updated.isValid() ? updated : Clock::Today());
}

// --- the price-table editor's states ------------------------------------------------

bool TFCNV_P::InItemEdit() const
{
    // The save button's enabled state is itself the record that an item is being edited; there is
    // no separate flag. Code that switches this button for another reason would change the answer.
    return B_GRAVARCNV_TBL->isEnabled();
}

void TFCNV_P::setItemFieldsEnabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{EditCODCNV_TBL, EditPLANO, EditIDADE_I, EditIDADE_F,
                                                       EditPRE_E, EditPRE_A, EditDAT_UA})
        w->setEnabled(enabled);
}

// Browsing state: the grid and the new, alter and delete commands are open, the fields are locked,
// and the agreement can be saved or cancelled.
void TFCNV_P::AtivarButoesCNV_TBL()
{
    G_LISTACNV_TBL->setEnabled(true);
    B_NOVOCNV_TBL->setEnabled(true);
    B_ALTERARCNV_TBL->setEnabled(true);
    B_EXCLUIRCNV_TBL->setEnabled(true);
    B_GRAVARCNV_TBL->setEnabled(false);
    B_CANCELARCNV_TBL->setEnabled(false);
    setItemFieldsEnabled(false);
    B_GRAVAR->setEnabled(true);
    B_CANCELAR->setEnabled(true);
}

// Editing state, the reverse of AtivarButoesCNV_TBL. The grid is locked so that the current row
// stays the one being edited, or the one to return to on cancelling.
void TFCNV_P::DesativarButoesCNV_TBL()
{
    G_LISTACNV_TBL->setEnabled(false);
    B_NOVOCNV_TBL->setEnabled(false);
    B_ALTERARCNV_TBL->setEnabled(false);
    B_EXCLUIRCNV_TBL->setEnabled(false);
    B_GRAVARCNV_TBL->setEnabled(true);
    B_CANCELARCNV_TBL->setEnabled(true);
    setItemFieldsEnabled(true);
    // An item is saved or cancelled before the agreement itself.
    B_GRAVAR->setEnabled(false);
    B_CANCELAR->setEnabled(false);
}

// Switches the whole price editor off but leaves the agreement's own save and cancel buttons
// alone, so a new agreement can still be saved in this state.
void TFCNV_P::DesativarTudoCNV_TBL()
{
    G_LISTACNV_TBL->setEnabled(false);
    for (QPushButton *b : {B_NOVOCNV_TBL, B_ALTERARCNV_TBL, B_EXCLUIRCNV_TBL, B_GRAVARCNV_TBL, B_CANCELARCNV_TBL})
        b->setEnabled(false);
    setItemFieldsEnabled(false);
}

// --- the price-table editor's commands ------------------------------------------------

void TFCNV_P::B_NOVOCNV_TBLClick()
{
    // Kind 0 makes the save insert an item, kind 1 makes it update the one shown.
    m_itemKind = 0;
    DesativarButoesCNV_TBL();
    showItemDefaults();
    EditPLANO->setFocus(Qt::OtherFocusReason);
}

void TFCNV_P::relistItemsWithoutCurrent()
{
    // Worked out before the relisting, which moves the selection to the first row and may change
    // the row count. SetItemRow then limits the result to the new table.
    const int row = RowAfterDelete(ItemRow(), ItemRowCount());
    MontarListaCNV_TBL(EditCOD->text());
    SetItemRow(row);
    G_LISTACNV_TBLClick();
}

void TFCNV_P::B_ALTERARCNV_TBLClick()
{
    const QString item = CurrentItemKey();
    if (item.isEmpty())
        return;
    // Another station may have deleted the item since it was listed. In that case the editor does
    // not open and the list is rebuilt without it.
    if (ChildRowGoneRefused(EditCOD->text(), itemRow(EditCOD->text(), item, G_LISTACNV_TBL), [this] { relistItemsWithoutCurrent(); }))
        return;
    m_itemKind = 1;
    DesativarButoesCNV_TBL();
    showItemOfRow(ItemRow());
    EditPLANO->setFocus(Qt::OtherFocusReason);
}

void TFCNV_P::B_CANCELARCNV_TBLClick()
{
    // Reloading the current row discards what was typed. After a cancelled new item this brings
    // back the item that was selected before.
    G_LISTACNV_TBLClick();
    AtivarButoesCNV_TBL();
}

// Saves the item in the editor as a new one or onto its row, according to m_itemKind. The checks
// run first and leave the editor open with the typed values; the grid is relisted after a
// successful write.
void TFCNV_P::B_GRAVARCNV_TBLClick()
{
    Guarded([this] {
        // An amount still being typed has to be taken over before the values are read below; an
        // entry that is not accepted stops the save.
        if (!AcceptAmountEntries(P_CNV_TBL))
            return;
        const QString agreement = EditCOD->text();
        const bool altering = m_itemKind == 1;
        // A new item has no key yet, so its band carries an empty one.
        const QString itemKey = altering ? EditCODCNV_TBL->text() : QString();
        const AgeBand band{itemKey, EditIDADE_I->value(), EditIDADE_F->value()};
        if (IsInverted(band)) {
            ShowWarning(QStringLiteral("Idade Inicial maior que Idade Final da faixa etária! Favor verificar."));
            EditIDADE_F->setFocus(Qt::OtherFocusReason);
            return;
        }

        DataQuery &q = FDados->QAUX;
        // A band deleted keeps its number: the table is full once 999 was handed out.
        if (GreatestKeyTaken(QStringLiteral("CNV_TBL"), QStringLiteral("ID_CNV_TBL"), 3,
                             KeyScope{QStringLiteral("ID_CNV"), agreement})
            >= 999) {
            ShowWarning(RegisterFullMessage(DES));
            return;
        }

        // The other bands of this agreement and plan kind: a band may share no
        // age with any of them, whether by an end or by lying around or inside it.
        const QString plan = EditPLANO->currentText();
        QString others = QStringLiteral("Select * From CNV_TBL Where (PLANO = ") + SqlQuote(plan)
                         + QStringLiteral(") and (ID_CNV = ") + SqlQuote(agreement) + QStringLiteral(")");
        // An altered item must be left out, or its new band would collide with its own stored one.
        if (altering)
            others += QStringLiteral(" and (ID_CNV_TBL <> ") + SqlQuote(itemKey) + QStringLiteral(")");
        q.Open(others);
        QList<AgeBand> bands;
        for (; !q.Eof(); q.Next())
            bands.append({q.Text(QStringLiteral("ID_CNV_TBL")), q.Text(QStringLiteral("IDADE_I")).toInt(),
                          q.Text(QStringLiteral("IDADE_F")).toInt()});
        q.Close();
        // With 0 to 18 stored, 18 to 30 is refused because both contain age 18, while 19 to 30 is
        // accepted. Individual and Familiar are compared separately, so the same band may exist
        // once in each.
        if (FirstOverlap(band, bands)) {
            ShowWarning(QStringLiteral(
                "Já existe um item na Tabela de Preços do Convênio cadastrado com este perfil! Favor verificar."));
            EditPLANO->setFocus(Qt::OtherFocusReason);
            return;
        }

        const QString user = AppState().CurrentUserId;
        // For the insert, in table order after the two keys: PLANO, IDADE_I, IDADE_F, PRE_E,
        // PRE_A, DAT_UA. The update spells out its own columns, so a new column has to be added in
        // both places.
        const QString values = SqlQuote(plan) + QStringLiteral(", ") + SqlQuote(QString::number(band.first))
                               + QStringLiteral(", ") + SqlQuote(QString::number(band.last)) + QStringLiteral(", ")
                               + SqlQuote(EditPRE_E->SqlText()) + QStringLiteral(", ")
                               + SqlQuote(EditPRE_A->SqlText()) + QStringLiteral(", ") + SqlDate(EditDAT_UA->date());
        // Runs when the write is refused because its row is gone. The edit is cancelled first so
        // that the grid and buttons are back in the browsing state before the list is rebuilt.
        const auto relist = [this] {
            // The item edit ends: there is no row left to save it onto.
            B_CANCELARCNV_TBLClick();
            relistItemsWithoutCurrent();
        };
        if (!altering) {
            QString key;
            // Onto an agreement another station deleted meanwhile: no item.
            if (!WriteOntoChildRow(agreement, {}, [&] {
                    // The number is drawn inside the write, next to the insert that uses it. The
                    // scope makes the count run separately for each agreement.
                    key = NextKey(QStringLiteral("CNV_TBL"), QStringLiteral("ID_CNV_TBL"), 3,
                                  KeyScope{QStringLiteral("ID_CNV"), agreement});
                    // The log names an item by both keys, so item 012 of agreement 007 appears as
                    // "007-012".
                    WriteAccessLog(user, kFormKey, agreement + QLatin1Char('-') + key, LogOperation::Insert,
                                   Description().insertLogText);
                    q.ExecSQL(QStringLiteral("Insert Into CNV_TBL Values (") + SqlQuote(agreement)
                              + QStringLiteral(", ") + SqlQuote(key) + QStringLiteral(", ") + values
                              + QStringLiteral(")"));
                }, relist))
                return;
            m_lastItemKey = key;
            MontarListaCNV_TBL(agreement, key);
            // After an insert the editor opens at once for the next item, so a whole price table
            // can be entered in one go. Cancelling ends the series.
            B_NOVOCNV_TBLClick();
            return;
        }
        // Here the item's row as listed is passed too, so the update is refused, and the list
        // rebuilt, if that row is no longer there.
        if (!WriteOntoChildRow(agreement, itemRow(agreement, itemKey, G_LISTACNV_TBL), [&] {
                WriteAccessLog(user, kFormKey, agreement + QLatin1Char('-') + itemKey, LogOperation::Alter,
                               Description().alterLogText);
                q.ExecSQL(QStringLiteral("Update CNV_TBL Set PLANO=") + SqlQuote(plan) + QStringLiteral(", IDADE_I=")
                          + SqlQuote(QString::number(band.first)) + QStringLiteral(", IDADE_F=")
                          + SqlQuote(QString::number(band.last)) + QStringLiteral(", PRE_E=")
                          + SqlQuote(EditPRE_E->SqlText()) + QStringLiteral(", PRE_A=")
                          + SqlQuote(EditPRE_A->SqlText()) + QStringLiteral(", DAT_UA=") + SqlDate(EditDAT_UA->date())
                          + QStringLiteral(" Where (ID_CNV = ") + SqlQuote(agreement)
                          + QStringLiteral(") and (ID_CNV_TBL = ") + SqlQuote(itemKey) + QStringLiteral(")"));
            }, relist))
            return;
        m_lastItemKey = itemKey;
        // Back to browsing, then the grid is rebuilt with the altered item selected.
        AtivarButoesCNV_TBL();
        MontarListaCNV_TBL(agreement, itemKey);
    });
}

void TFCNV_P::B_EXCLUIRCNV_TBLClick()
{
    Guarded([this] {
        const QString agreement = EditCOD->text();
        const QString itemKey = CurrentItemKey();
        if (itemKey.isEmpty())
            return;
        // No item edit is open during a deletion, so the list is rebuilt without cancelling one
        // first.
        const auto relist = [this] { relistItemsWithoutCurrent(); };
        // Checked before the question, so the clerk is not asked about an item that is already
        // gone. The write checks again, because time passes while the question is open.
        if (ChildRowGoneRefused(agreement, itemRow(agreement, itemKey, G_LISTACNV_TBL), relist))
            return;
        if (!AskYesNo(QStringLiteral("Deseja realmente excluir o item \"[ ") + itemKey
                      + QStringLiteral(" ]\" da Tabela de Preços do Convênio?")))
            return;
        // A named object, so it lasts until the end of this block and covers the log entry and the
        // delete below.
        const UnitOfWorkAction deleting(UnitAction::Deletion);
        const QString user = AppState().CurrentUserId;
        // Deleted by another station while the question stood: the log row
        // goes with the unit, and the clerk is told.
        if (!WriteOntoChildRow(agreement, itemRow(agreement, itemKey, G_LISTACNV_TBL), [&] {
                WriteAccessLog(user, kFormKey, agreement + QLatin1Char('-') + itemKey, LogOperation::Delete,
                               Description().deleteLogText);
                FDados->QAUX.ExecSQL(QStringLiteral("Delete From CNV_TBL Where (ID_CNV = ") + SqlQuote(agreement)
                                     + QStringLiteral(") and (ID_CNV_TBL = ") + SqlQuote(itemKey)
                                     + QStringLiteral(")"));
            }, relist))
            return;
        // The deleted item is still the grid's current row at this point, and relisting uses that
        // position to choose the row to select next.
        relist();
    });
}
