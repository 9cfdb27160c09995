// The member form's plans: the recurring charges of the member on
// chart-of-accounts items, in the lower half of "Financeiro". A plan is
// removed through the closing panel, which keeps its history with the reason
// it closed for.
#include "members/member_form.h"
#include "members/member_tab_helpers.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "app/picker_launchers.h"
#include "app/register_pairs.h"
#include "app/record_lookup.h"
#include "common/amount.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/errors.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Plan changes are logged under this key; the removal's permission check passes it as well.
const QString kMemberPlansFormKey = QStringLiteral("FASS");
const QString kDuplicatePlan = QStringLiteral("Este associado já possui este plano de contas cadastrado!");
const QString kNoMemberChosen = QStringLiteral("Nenhum Associado selecionado! Favor verificar.");


// The name becomes the object name and `parent` owns the field. The display format is the same
// dd/MM/yyyy that the plan list writes into its cells.
QDateEdit *dateEdit(const char *name, QWidget *parent)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

QLineEdit *readOnly(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}



// Whether `member` has a plan on `item`.
bool HasPlan(const QString &member, const QString &item)
{
    // Runs on the shared QAUX, so a result still open there is replaced. MontarListaPLC reads
    // through QAUX1 instead.
    DataQuery &q = FDados->QAUX;
    q.Open(QStringLiteral("SELECT ASS_PLC.ID_ASS,ASS_PLC.ID_PLC FROM ASS_PLC where ASS_PLC.ID_ASS = ")
           + SqlQuote(member) + QStringLiteral(" AND ASS_PLC.ID_PLC = ") + SqlQuote(item));
    const bool found = !q.IsEmpty();
    q.Close();
    return found;
}

// Plan `item` of member `member`, as `grid` listed it.
TFASS_P::ChildRow planRow(const QString &member, const QString &item, const QTableWidget *grid)
{
    // Names the row by table and key condition, and adds what ChildRowSeen holds for it in the
    // grid. That part rests on MontarListaPLC, which calls KeepChildRowsSeen after each fill, so
    // `item` has to be a code taken from the current list.
    return {QStringLiteral("ASS_PLC"),
            QStringLiteral("ID_ASS = ") + SqlQuote(member) + QStringLiteral(" and ID_PLC = ") + SqlQuote(item),
            TFASS_P::ChildRowSeen(grid, item)};
}

} // namespace

// Stacks two siblings in TS_FIN: P_FIN with the list, the edit fields and their buttons, and
// PASS_MTB below it. As PASS_MTB is no child of P_FIN, it is enabled and shown on its own. The
// signals are connected last, once the widgets their handlers touch exist.
void TFASS_P::buildPlansTab()
{
    auto *tab = new QVBoxLayout(TS_FIN);
    P_FIN = new QWidget(TS_FIN);
    P_FIN->setObjectName(QStringLiteral("P_FIN"));
    tab->addWidget(P_FIN, 1);
    auto *v = new QVBoxLayout(P_FIN);

    G_LISTA_PLC = MemberTabs::Grid("G_LISTA_PLC",
                                   {QStringLiteral("Código"), QStringLiteral("Plano de Contas"), QStringLiteral("Data"),
                                    QStringLiteral("Histórico"), QStringLiteral("Valor")},
                                   P_FIN);
    G_LISTA_PLC->setColumnWidth(1, 250);
    G_LISTA_PLC->setColumnWidth(3, 250);
    v->addWidget(G_LISTA_PLC, 1);

    auto *g = new QGridLayout;
    PLC = new LookupPair(RegisterPairs::Account().Settings(QStringLiteral("FASS_P")), P_FIN);
    EditOBS_PLC = new QLineEdit(P_FIN);
    EditOBS_PLC->setObjectName(QStringLiteral("EditOBS_PLC"));
    EditOBS_PLC->setMaxLength(60);
    SetUpperCase(EditOBS_PLC);
    // The form's eventFilter sees this field's events before the field does.
    EditOBS_PLC->installEventFilter(this);
    EditDAT_PLC_I = dateEdit("EditDAT_PLC_I", P_FIN);
    EditVLR = new TFloatEdit(P_FIN);
    EditVLR->setObjectName(QStringLiteral("EditVLR"));
    EditVLR->SetDigits(2);
    // The range runs from zero to 9999999999 cents, that is 99.999.999,99. Zero is let in while
    // typing and refused by B_GRAVARPLCClick.
    EditVLR->SetMin(Amount());
    EditVLR->SetMax(Amount::fromCents(9999999999));
    EditVLR->setText(QStringLiteral("0,00"));
    g->addWidget(new QLabel(QStringLiteral("Dados do Plano de Contas (Código / Descrição)"), P_FIN), 0, 0);
    g->addWidget(PLC, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Histórico"), P_FIN), 0, 1);
    g->addWidget(EditOBS_PLC, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Data"), P_FIN), 0, 2);
    g->addWidget(EditDAT_PLC_I, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Valor"), P_FIN), 0, 3);
    g->addWidget(EditVLR, 1, 3);
    v->addLayout(g);

    auto *buttons = new QHBoxLayout;
    B_NOVOPLC = NamedButton("B_NOVOPLC", QStringLiteral("&Novo"), P_FIN);
    B_ALTERARPLC = NamedButton("B_ALTERARPLC", QStringLiteral("&Alterar"), P_FIN);
    B_EXCLUIRPLC = NamedButton("B_EXCLUIRPLC", QStringLiteral("&Excluir"), P_FIN);
    B_GRAVARPLC = NamedButton("B_GRAVARPLC", QStringLiteral("&Gravar"), P_FIN);
    B_CANCELARPLC = NamedButton("B_CANCELARPLC", QStringLiteral("&Cancelar"), P_FIN);
    for (QPushButton *b : {B_NOVOPLC, B_ALTERARPLC, B_EXCLUIRPLC, B_GRAVARPLC, B_CANCELARPLC})
        buttons->addWidget(b);
    buttons->addStretch();
    v->addLayout(buttons);

    // The closing panel.
    PASS_MTB = new QGroupBox(TS_FIN);
    PASS_MTB->setObjectName(QStringLiteral("PASS_MTB"));
    auto *c = new QGridLayout(PASS_MTB);
    EditASSMTB_ID_PLC = readOnly("EditASSMTB_ID_PLC", PASS_MTB);
    EditASSMTB_PLC_DES = readOnly("EditASSMTB_PLC_DES", PASS_MTB);
    EditASSMTB_OBS = readOnly("EditASSMTB_OBS", PASS_MTB);
    EditASSMTB_DAT_I = dateEdit("EditASSMTB_DAT_I", PASS_MTB);
    EditASSMTB_DAT_I->setReadOnly(true);
    EditASSMTB_VLR = readOnly("EditASSMTB_VLR", PASS_MTB);
    LookupPairSettings mtb;
    mtb.table = QStringLiteral("MTB");
    mtb.keyWidth = 3;
    mtb.codeEditName = QStringLiteral("EditASSMTB_ID_MTB");
    mtb.nameEditName = QStringLiteral("EditASSMTB_MTB_DES");
    mtb.buttonName = QStringLiteral("SpeedButton2");
    mtb.launcher = &OpenWithdrawalReasonSearch;
    // Given as a function, so the saved column is looked up when the pair asks for it, not once
    // while the tab is built.
    mtb.savedColumn = [] { return SavedSearchColumn(QStringLiteral("FMTB")); };
    mtb.telaName = QStringLiteral("FASS_P");
    MTB = new LookupPair(mtb, PASS_MTB);
    EditASSMTB_DAT_F = dateEdit("EditASSMTB_DAT_F", PASS_MTB);
    B_GRAVARASSMTB = NamedButton("B_GRAVARASSMTB", QStringLiteral("&Gravar"), PASS_MTB);
    B_CANCELARASSMTB = NamedButton("B_CANCELARASSMTB", QStringLiteral("Cancela&r"), PASS_MTB);
    auto *plan = new QHBoxLayout;
    plan->addWidget(EditASSMTB_ID_PLC);
    plan->addWidget(EditASSMTB_PLC_DES, 1);
    c->addWidget(new QLabel(QStringLiteral("Dados do Plano de Contas (Código / Descrição)"), PASS_MTB), 0, 0);
    c->addLayout(plan, 1, 0);
    c->addWidget(new QLabel(QStringLiteral("Histórico"), PASS_MTB), 0, 1);
    c->addWidget(EditASSMTB_OBS, 1, 1);
    c->addWidget(new QLabel(QStringLiteral("Data Abertura"), PASS_MTB), 0, 2);
    c->addWidget(EditASSMTB_DAT_I, 1, 2);
    c->addWidget(new QLabel(QStringLiteral("Valor"), PASS_MTB), 0, 3);
    c->addWidget(EditASSMTB_VLR, 1, 3);
    c->addWidget(new QLabel(QStringLiteral("Dados do Motivo da Baixa (Código / Descrição)"), PASS_MTB), 2, 0);
    c->addWidget(MTB, 3, 0);
    c->addWidget(new QLabel(QStringLiteral("Data Encerramento"), PASS_MTB), 2, 2);
    c->addWidget(EditASSMTB_DAT_F, 3, 2);
    auto *closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(B_GRAVARASSMTB);
    closing->addWidget(B_CANCELARASSMTB);
    c->addLayout(closing, 4, 0, 1, 4);
    tab->addWidget(PASS_MTB);
    // The panel stays out of reach until B_EXCLUIRPLCClick has filled it with a plan.
    PASS_MTB->setEnabled(false);
    PASS_MTB->hide();

    connect(B_NOVOPLC, &QPushButton::clicked, this, [this] { B_NOVOPLCClick(); });
    connect(B_ALTERARPLC, &QPushButton::clicked, this, [this] { B_ALTERARPLCClick(); });
    connect(B_EXCLUIRPLC, &QPushButton::clicked, this, [this] { B_EXCLUIRPLCClick(); });
    connect(B_GRAVARPLC, &QPushButton::clicked, this, [this] { B_GRAVARPLCClick(); });
    connect(B_CANCELARPLC, &QPushButton::clicked, this, [this] { B_CANCELARPLCClick(); });
    connect(B_GRAVARASSMTB, &QPushButton::clicked, this, [this] { B_GRAVARASSMTBClick(); });
    connect(B_CANCELARASSMTB, &QPushButton::clicked, this, [this] { B_CANCELARASSMTBClick(); });
    // Follows the selection rather than a mouse click, so moving through the list with the
    // keyboard refreshes the fields too.
    connect(G_LISTA_PLC, &QTableWidget::itemSelectionChanged, this, [this] { G_LISTA_PLCClick(); });

    // The tab starts outside an edit. B_GRAVARPLC has to be off here because PlansEditing reads
    // its state from that button.
    SetPlanFieldsEnabled(false);
    B_GRAVARPLC->setEnabled(false);
    B_CANCELARPLC->setEnabled(false);
}

bool TFASS_P::PlansEditing() const
{
    // The enabled state of the save button is the edit flag; there is no separate one. Qt also
    // reports a widget as disabled while a parent is, so this turns false whenever P_FIN is
    // disabled.
    return B_GRAVARPLC->isEnabled();
}

void TFASS_P::SetPlanFieldsEnabled(bool enabled)
{
    // The list type is spelled out because the four pointers have different classes, from which
    // the loop could not deduce a common one.
    for (QWidget *w : std::initializer_list<QWidget *>{PLC, EditOBS_PLC, EditDAT_PLC_I, EditVLR})
        w->setEnabled(enabled);
}

void TFASS_P::LimparListaPLC()
{
    G_LISTA_PLC->setRowCount(0);
}

// Reads the member's plans again, selects the first and shows it. The join with PLC leaves out a
// plan whose item has no row there. Without a member the list stays empty and the fields are
// cleared through G_LISTA_PLCClick.
void TFASS_P::MontarListaPLC()
{
    LimparListaPLC();
    const QString member = MemberKey();
    if (member.isEmpty()) {
        G_LISTA_PLCClick();
        return;
    }
    DataQuery &q = FDados->QAUX1;
    q.Open(QStringLiteral("Select PLC.ID_PLC, PLC.DES, ASS_PLC.DAT_I, ASS_PLC.OBS, ASS_PLC.VLR From ASS_PLC, PLC "
                          "where (ASS_PLC.ID_PLC = PLC.ID_PLC) AND (ID_ASS = ")
           + SqlQuote(member) + QStringLiteral(")"));
    // Holds back the selection signal until the method returns, so neither the inserted rows nor
    // setCurrentCell below run G_LISTA_PLCClick halfway. That is why it is called by hand at the
    // end.
    QSignalBlocker quiet(G_LISTA_PLC);
    for (; !q.Eof(); q.Next()) {
        const int row = G_LISTA_PLC->rowCount();
        G_LISTA_PLC->insertRow(row);
        const QDate start = q.Value(QStringLiteral("DAT_I")).toDate();
        // The order is fixed: ShowPlanRow and B_EXCLUIRPLCClick read these cells by index, 0 for
        // the code, 1 for the description, 2 for the date, 3 for the history text and 4 for the
        // value.
        const QStringList cells = {q.Text(QStringLiteral("ID_PLC")), q.Text(QStringLiteral("DES")),
                                   start.isValid() ? start.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                                   q.Text(QStringLiteral("OBS")),
                                   Amount::fromSql(q.Value(QStringLiteral("VLR")).toString()).toText()};
        for (int c = 0; c < cells.size(); ++c)
            G_LISTA_PLC->setItem(row, c, new QTableWidgetItem(cells.at(c)));
    }
    q.Close();
    // Has to follow the fill and use the same member condition, since planRow later asks the grid
    // for what was seen of a row.
    KeepChildRowsSeen(G_LISTA_PLC, QStringLiteral("ASS_PLC"), QStringLiteral("ID_PLC"),
                      QStringLiteral("ID_ASS = ") + SqlQuote(member));
    if (G_LISTA_PLC->rowCount() > 0)
        G_LISTA_PLC->setCurrentCell(0, 0);
    G_LISTA_PLCClick();
}

// Fills the edit fields from the cells of the current row, without a query, so they show the plan
// as it was last listed. It does not look at PlansEditing; callers decide whether typed values may
// be overwritten.
void TFASS_P::ShowPlanRow()
{
    const int row = G_LISTA_PLC->currentRow();
    PLC->SetCodeQuietly(MemberTabs::GridCell(G_LISTA_PLC, row, 0));
    PLC->SetName(MemberTabs::GridCell(G_LISTA_PLC, row, 1));
    EditDAT_PLC_I->setDate(QDate::fromString(MemberTabs::GridCell(G_LISTA_PLC, row, 2), QStringLiteral("dd/MM/yyyy")));
    EditOBS_PLC->setText(MemberTabs::GridCell(G_LISTA_PLC, row, 3));
    EditVLR->setText(MemberTabs::GridCell(G_LISTA_PLC, row, 4));
}

void TFASS_P::G_LISTA_PLCClick()
{
    // A row change during an edit must not replace what the user has typed.
    if (PlansEditing())
        return;
    if (G_LISTA_PLC->rowCount() == 0 || G_LISTA_PLC->currentRow() < 0) {
        PLC->Clear();
        EditVLR->clear();
        return;
    }
    ShowPlanRow();
}

// Ends an edit for the whole form: member, dependant and plan buttons come back, and both save and
// cancel pairs go off. PlansEditing is false from here on, so G_LISTA_PLCClick shows the current
// row again only when called after this.
void TFASS_P::AtivarButoesPLC()
{
    SetMemberButtonsEnabled(true);
    for (QPushButton *b : {B_NOVODEP, B_ALTERARDEP, B_EXCLUIRDEP, B_NOVOPLC, B_ALTERARPLC, B_EXCLUIRPLC})
        b->setEnabled(true);
    for (QPushButton *b : {B_GRAVARDEP, B_CANCELARDEP, B_GRAVARPLC, B_CANCELARPLC})
        b->setEnabled(false);
    P_DEP->setEnabled(false);
    G_LISTA_DEP->setEnabled(false);
    P_FIN->setEnabled(true);
    G_LISTA_PLC->setEnabled(true);
    SetDependantFieldsEnabled(false);
    SetPlanFieldsEnabled(false);
}

// Starts a plan edit and locks the member and dependant buttons, so that one edit is open at a
// time. Saving or cancelling the plan is the way out, through AtivarButoesPLC.
void TFASS_P::DesativarButoesPLC()
{
    SetMemberButtonsEnabled(false);
    for (QPushButton *b : {B_NOVODEP, B_ALTERARDEP, B_EXCLUIRDEP, B_GRAVARDEP, B_CANCELARDEP, B_NOVOPLC,
                           B_ALTERARPLC, B_EXCLUIRPLC})
        b->setEnabled(false);
    B_GRAVARPLC->setEnabled(true);
    B_CANCELARPLC->setEnabled(true);
    // P_FIN must be enabled along with the two buttons: in a disabled parent B_GRAVARPLC would
    // count as disabled, and PlansEditing would answer false during the edit.
    P_FIN->setEnabled(true);
    P_DEP->setEnabled(true);
    PC_CAD->setCurrentWidget(TS_FIN);
    SetPlanFieldsEnabled(true);
    SetDependantFieldsEnabled(false);
}

void TFASS_P::B_NOVOPLCClick()
{
    Guarded([this] {
        // A plan belongs to a stored member: with none on the page there is
        // nothing to save it onto, and its save would tell of a deletion
        // that never happened.
        if (MemberKey().isEmpty()) {
            ShowWarning(kNoMemberChosen);
            return;
        }
        if (!MemberTabs::UserMay(QStringLiteral("INS")))
            return;
        // 0 stands for a new plan and 1 for an alteration; B_GRAVARPLCClick picks the insert or
        // the update by it. A new plan has no earlier code, so m_alteredPlan is emptied.
        PlanEditKind = 0;
        m_alteredPlan.clear();
        DesativarButoesPLC();
        PLC->Clear();
        EditOBS_PLC->clear();
        EditDAT_PLC_I->setDate(Clock::Today());
        EditVLR->setText(QStringLiteral("0,00"));
        PLC->CodeEdit->setFocus(Qt::OtherFocusReason);
    });
}

void TFASS_P::RelistPlansWithout(int row)
{
    // MontarListaPLC shows the first row at its end, while RefillWithout may leave another row
    // current. The call after it brings the fields in line with that row.
    MemberTabs::RefillWithout(G_LISTA_PLC, row, [this] { MontarListaPLC(); });
    G_LISTA_PLCClick();
}

void TFASS_P::B_ALTERARPLCClick()
{
    Guarded([this] {
        const int row = G_LISTA_PLC->currentRow();
        if (G_LISTA_PLC->rowCount() == 0 || row < 0)
            return;
        // Comes before the permission check and before any field opens: if the plan has gone from
        // the database, the list is read again and no edit starts.
        if (ChildRowGoneRefused(MemberKey(), planRow(MemberKey(), MemberTabs::GridCell(G_LISTA_PLC, row, 0), G_LISTA_PLC),
                                [this, row] { RelistPlansWithout(row); }))
            return;
        if (!MemberTabs::UserMay(QStringLiteral("ALT")))
            return;
        PlanEditKind = 1;
        // Keeps the code the plan is stored under, since the code field can be changed during the
        // edit. Altering plan 12 into 15 writes ID_PLC 15 on the row where ID_PLC is still 12.
        m_alteredPlan = MemberTabs::GridCell(G_LISTA_PLC, row, 0);
        DesativarButoesPLC();
        // Called directly because PlansEditing is already true, and G_LISTA_PLCClick would return
        // without filling anything.
        ShowPlanRow();
        PLC->CodeEdit->setFocus(Qt::OtherFocusReason);
    });
}

// Checks the fields first, then the duplicate, then writes. A refused field or duplicate leaves
// the edit open with the typed values in place; lists and buttons change after the write has gone
// through.
void TFASS_P::B_GRAVARPLCClick()
{
    const QString member = MemberKey();
    // SqlDate already gives a piece of SQL, so `start` goes into the statements without SqlQuote.
    const QString start = SqlDate(EditDAT_PLC_I->date());
    const QString item = PLC->Code();
    if (item.isEmpty()) {
        ShowWarning(QStringLiteral("Nenhum Plano de Contas! Favor verificar."));
        PLC->CodeEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString typed = EditVLR->text().trimmed();
    // An empty field counts as zero and so gets the warning about zero below. Text that cannot be
    // read as an amount leaves `value` empty and gets the error message instead.
    const std::optional<Amount> value = typed.isEmpty() ? std::optional<Amount>(Amount()) : Amount::tryFromText(typed);
    if (!value) {
        ShowError(QStringLiteral("'") + typed + QStringLiteral("' não é um valor válido."));
        EditVLR->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (value->isZero()) {
        ShowWarning(QStringLiteral("O valor não pode ser igual a zero! Favor verificar."));
        EditVLR->setFocus(Qt::OtherFocusReason);
        return;
    }
    const bool inserting = PlanEditKind == 0;
    const QString user = AppState().CurrentUserId;
    const QString altered = m_alteredPlan;
    const int row = G_LISTA_PLC->currentRow();
    // The outcome leaves the lambda in three flags: `saved` is Guarded's own answer, `refused`
    // marks a duplicate, and `written` stays false when the row to alter was gone.
    bool refused = false;
    bool written = false;
    const bool saved = Guarded([&] {
        PC_CAD->setCurrentWidget(TS_FIN);
        // An insert may not repeat the member's item; nor may an alteration
        // move the plan onto another item the member already has.
        if ((inserting || item != altered) && HasPlan(member, item)) {
            refused = true;
            return;
        }
        // An insert passes an empty ChildRow, as there is no earlier row to look for. An
        // alteration passes the row under its old code, and the last function runs if that row has
        // disappeared.
        written = WriteOntoChildRow(member, inserting ? ChildRow{} : planRow(member, altered, G_LISTA_PLC), [&] {
            if (inserting) {
                WriteAccessLog(user, kMemberPlansFormKey, member, LogOperation::Insert,
                               QStringLiteral("FASS - Incluido Dados - PLC"));
                // No column names are given, so the values must follow the table's own order:
                // member, item, start date, history text, value. A new column in ASS_PLC needs a
                // value here too.
                RunSql(QStringLiteral(" Insert Into ASS_PLC Values (")
                       + QStringList{SqlQuote(member), SqlQuote(item), start, SqlQuote(EditOBS_PLC->text()),
                                     SqlQuote(value->toSql())}
                             .join(QStringLiteral(", "))
                       + QStringLiteral(")"));
            } else {
                WriteAccessLog(user, kMemberPlansFormKey, member, LogOperation::Alter,
                               QStringLiteral("FASS - Alterado Dados - PLC"));
                RunSql(QStringLiteral(" Update ASS_PLC Set ID_PLC=") + SqlQuote(item) + QStringLiteral(", DAT_I=")
                       + start + QStringLiteral(", OBS=") + SqlQuote(EditOBS_PLC->text()) + QStringLiteral(", VLR=")
                       + SqlQuote(value->toSql()) + QStringLiteral(" where ID_ASS = ") + SqlQuote(member)
                       + QStringLiteral(" and ID_PLC = ") + SqlQuote(altered));
            }
        }, [this, row] {
            // The edit ends: there is no row left to save it onto.
            B_CANCELARPLCClick();
            // Must follow the cancel: while PlansEditing is true, G_LISTA_PLCClick returns early
            // and the fields would not show the row now current.
            RelistPlansWithout(row);
        });
    });
    if (refused) {
        ShowWarning(kDuplicatePlan);
        return;
    }
    // After a failure the edit stays open for another try; after a vanished row it has already
    // been ended by the function above.
    if (!saved || !written)
        return;
    if (inserting) {
        // The next plan can be typed at once.
        B_NOVOPLCClick();
        // The new edit is already open, so the refill leaves its blank fields alone:
        // G_LISTA_PLCClick returns while PlansEditing is true.
        Guarded([this] { MontarListaPLC(); });
    } else {
        B_CANCELARPLCClick();
        Guarded([this] { MontarListaPLC(); });
        // The refill made the first row current, so the altered plan is looked up again under the
        // code it has now.
        for (int row = 0; row < G_LISTA_PLC->rowCount(); ++row)
            if (MemberTabs::GridCell(G_LISTA_PLC, row, 0) == item)
                G_LISTA_PLC->setCurrentCell(row, 0);
        G_LISTA_PLCClick();
    }
    PlanEditKind = 0;
}

// Also closes a successful alteration. AtivarButoesPLC has to run before G_LISTA_PLCClick, which
// does nothing while an edit is open.
void TFASS_P::B_CANCELARPLCClick()
{
    PLC->Clear();
    EditVLR->clear();
    AtivarButoesPLC();
    G_LISTA_PLCClick();
}

// Deletes nothing itself: it checks the row and the permission, asks the user, and opens the
// closing panel. The row is removed by B_GRAVARASSMTBClick once a reason is given.
void TFASS_P::B_EXCLUIRPLCClick()
{
    const QString member = MemberKey();
    const int row = G_LISTA_PLC->currentRow();
    if (member.isEmpty() || row < 0)
        return;
    const QString item = MemberTabs::GridCell(G_LISTA_PLC, row, 0);
    Guarded([&] {
        // Asked before the attempt's log row: a plan another station removed
        // is no attempt to remove it.
        if (ChildRowGoneRefused(member, planRow(member, item, G_LISTA_PLC), [this, row] { RelistPlansWithout(row); }))
            return;
        if (!CheckFormPermission(kMemberPlansFormKey, QStringLiteral("EXC"), kMemberPlansFormKey, member,
                                 LogOperation::Delete, QStringLiteral("Acesso negado FASS - Excluir Dados - PLC")))
            return;
        // Recorded before the question: the attempt counts even when declined.
        WriteAccessLog(AppState().CurrentUserId, kMemberPlansFormKey, member, LogOperation::Delete,
                       QStringLiteral("FASS - Excluindo Dados - PLC"));
        if (!AskYesNo(QStringLiteral("Deseja realmente excluir o plano de contas \"[ ") + item
                      + QStringLiteral(" ]\"?")))
            return;
        // The panel takes its values from the list, and B_GRAVARASSMTBClick reads item, dates,
        // history text and value back from these fields.
        EditASSMTB_ID_PLC->setText(item);
        EditASSMTB_PLC_DES->setText(MemberTabs::GridCell(G_LISTA_PLC, row, 1));
        EditASSMTB_OBS->setText(MemberTabs::GridCell(G_LISTA_PLC, row, 3));
        EditASSMTB_DAT_I->setDate(QDate::fromString(MemberTabs::GridCell(G_LISTA_PLC, row, 2), QStringLiteral("dd/MM/yyyy")));
        EditASSMTB_VLR->setText(MemberTabs::GridCell(G_LISTA_PLC, row, 4));
        // Today is only a default and can be changed. The closing date also decides whether a
        // history row is written at all.
        EditASSMTB_DAT_F->setDate(Clock::Today());
        MTB->Clear();
        PASS_MTB->setEnabled(true);
        PASS_MTB->show();
    });
}

// Closes the plan shown in the panel: writes its history row when the dates call for one, then
// deletes it from ASS_PLC. Without a reason code nothing is touched and the panel stays open.
void TFASS_P::B_GRAVARASSMTBClick()
{
    if (MTB->Code().isEmpty()) {
        ShowWarning(QStringLiteral("Nenhum motivo de baixa! Favor verificar."));
        MTB->CodeEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString member = MemberKey();
    const QString item = EditASSMTB_ID_PLC->text();
    const QDate opened = EditASSMTB_DAT_I->date();
    const QDate closed = EditASSMTB_DAT_F->date();
    const int row = G_LISTA_PLC->currentRow();
    // A plan another station removed while the panel stood has nothing left
    // to close: the panel closes with the list read again.
    const auto relist = [this, row] {
        B_CANCELARASSMTBClick();
        RelistPlansWithout(row);
    };
    bool full = false;
    bool written = false;
    const bool done = Guarded([&] {
        const Amount value = Amount::fromText(EditASSMTB_VLR->text());
        // KeyRangeFull is caught inside Guarded so that it gets its own message after the lambda.
        // It is thrown out of the write function, before the delete is reached, and the panel
        // stays open.
        try {
            // The history row and the removal stand or fall together.
            written = WriteOntoChildRow(member, planRow(member, item, G_LISTA_PLC), [&] {
                // A plan closed on the day it opened leaves no history. Opened on 05/03 and closed
                // on 05/03, it is just deleted; closed on 06/03, it gets a row in ASS_MTB first.
                if (closed != opened) {
                    const QString key = NextKey(QStringLiteral("ASS_MTB"), QStringLiteral("ID_ASS_MTB"), 5);
                    // Positional like the insert into ASS_PLC: key, member, item, reason, opening
                    // date, closing date, history text, value.
                    RunSql(QStringLiteral(" Insert Into ASS_MTB Values (")
                           + QStringList{SqlQuote(key), SqlQuote(member), SqlQuote(item), SqlQuote(MTB->Code()),
                                         SqlDate(opened), SqlDate(closed), SqlQuote(EditASSMTB_OBS->text()),
                                         SqlQuote(value.toSql())}
                                 .join(QStringLiteral(", "))
                           + QStringLiteral(")"));
                }
                RunSql(QStringLiteral("Delete From ASS_PLC Where ID_ASS = ") + SqlQuote(member)
                       + QStringLiteral(" and ID_PLC = ") + SqlQuote(item));
            }, relist);
        } catch (const KeyRangeFull &) {
            full = true;
        }
    });
    if (full) {
        ShowWarning(RegisterFullMessage(QStringLiteral("encerramentos de planos")));
        return;
    }
    if (!done || !written)
        return;
    // A finished closing ends the same way as one whose plan had vanished: the panel is hidden and
    // the list is read again without the row.
    Guarded(relist);
}

// Leaves the plan as it is; the log row of the attempt, written before the panel opened, remains.
// It also serves to put the panel away after a closing.
void TFASS_P::B_CANCELARASSMTBClick()
{
    PASS_MTB->setEnabled(false);
    PASS_MTB->hide();
}
