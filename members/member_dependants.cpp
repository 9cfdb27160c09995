// The member form's "Dependentes" tab: the dependants of the member of the
// current list row, with their own browse and edit states. The tab also
// answers two pickers: the consultation form picking a dependant as patient,
// and the card configuration picking a dependant number (Tag 3).
#include "members/member_form.h"
#include "members/member_tab_helpers.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/message_service.h"
#include "members/consultation_handover.h"
#include "common/widgets/grid_fit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The key the tab's access log rows and its deletion check are filed under. It is the member
// form's own key, so a dependant's log rows stand under the member's code.
const QString kFormKey = QStringLiteral("FASS");
// Both the first item of the status combo and the text ShowDependantRow compares the grid cell
// with. The two uses have to stay the same string, or active dependants would show as inactive.
const QString kAtivo = QStringLiteral("Ativo");

// Builds one upper-case edit of the dependant fields. Qt applies the length to text set by code as
// well as to typing, so it should not be shorter than what the column stores.
QLineEdit *upperEdit(const char *name, int length, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(length);
    SetUpperCase(e);
    return e;
}

// Dependant `number` of member `member`, as `grid` listed it.
TFASS_P::ChildRow dependantRow(const QString &member, const QString &number, const QTableWidget *grid)
{
    // Dependant numbers are handed out per member, so the number alone would match other members'
    // rows; the condition needs both keys. The third part is what the grid's last refill saw of
    // this row, which the checks before an edit, a save or a deletion are given.
    return {QStringLiteral("ASS_DEP"),
            QStringLiteral("ID_ASS = ") + SqlQuote(member) + QStringLiteral(" and ID_DEP = ") + SqlQuote(number),
            TFASS_P::ChildRowSeen(grid, number)};
}

} // namespace

// Shared by both areas: the member form's buttons, search group and list.
void TFASS_P::SetMemberButtonsEnabled(bool enabled)
{
    for (QPushButton *b : {B_NOVO, B_ALTERAR, B_EXCLUIR, B_IMPRIMIR, B_FECHAR, B_PRIMEIRO, B_ANTERIOR, B_PROXIMO,
                           B_ULTIMO})
        b->setEnabled(enabled);
    // Off in both cases. When the members are browsed there is nothing to save, and while a
    // dependant is being edited the tab has its own save and cancel buttons.
    B_GRAVAR->setEnabled(false);
    B_CANCELAR->setEnabled(false);
    GB_PESQ->setEnabled(enabled);
    G_LISTA->setEnabled(enabled);
}

// Builds the tab inside P_DEP and leaves it in the browse state, with nothing to edit until a
// member is shown. It needs TS_DEP, and has to run before the form's states are switched:
// AtivarButoes and DesativarButoes leave the tabs alone while P_DEP is null.
void TFASS_P::buildDependantsTab()
{
    auto *tab = new QVBoxLayout(TS_DEP);
    // One parent for the whole tab, so a single setEnabled(false) shuts the list, the fields and
    // the buttons together, whatever each one's own state is.
    P_DEP = new QWidget(TS_DEP);
    P_DEP->setObjectName(QStringLiteral("P_DEP"));
    tab->addWidget(P_DEP);
    auto *v = new QVBoxLayout(P_DEP);

    auto *member = new QHBoxLayout;
    member->addWidget(new QLabel(QStringLiteral("Associado:"), P_DEP));
    EditNOM_ID_ASS = new QLineEdit(P_DEP);
    EditNOM_ID_ASS->setObjectName(QStringLiteral("EditNOM_ID_ASS"));
    EditNOM_ID_ASS->setReadOnly(true);
    member->addWidget(EditNOM_ID_ASS, 1);
    v->addLayout(member);

    // The column order is relied on by position: 0 is the dependant number used in the SQL
    // conditions, 1 the name, 3 the identity card and 7 the status. ShowDependantRow, the pickers
    // and the fill in MontarListaDEP have to change with it.
    G_LISTA_DEP = MemberTabs::Grid("G_LISTA_DEP",
                                   {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("CPF"),
                                    QStringLiteral("Cart. Identidade"), QStringLiteral("Nascimento"),
                                    QStringLiteral("Parentesco"), QStringLiteral("Outro Doc."), QStringLiteral("Status")},
                                   P_DEP);
    FitColumnsToContent(G_LISTA_DEP, {50, 250});
    v->addWidget(G_LISTA_DEP, 1);

    P_CAD_DEP = new QWidget(P_DEP);
    P_CAD_DEP->setObjectName(QStringLiteral("P_CAD_DEP"));
    auto *g = new QGridLayout(P_CAD_DEP);
    EditNOMDEP = upperEdit("EditNOMDEP", 50, P_CAD_DEP);
    EditCPFDEP = upperEdit("EditCPFDEP", 50, P_CAD_DEP);
    EditCIDEP = upperEdit("EditCIDEP", 50, P_CAD_DEP);
    EditDAT_NDEP = new QDateEdit(P_CAD_DEP);
    EditDAT_NDEP->setObjectName(QStringLiteral("EditDAT_NDEP"));
    EditDAT_NDEP->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    EditDAT_NDEP->setCalendarPopup(true);
    EditGPARDEP = upperEdit("EditGPARDEP", 20, P_CAD_DEP);
    EditODOC = upperEdit("EditODOC", 20, P_CAD_DEP);
    EditSTATUSDEP = new QComboBox(P_CAD_DEP);
    EditSTATUSDEP->setObjectName(QStringLiteral("EditSTATUSDEP"));
    EditSTATUSDEP->addItems({kAtivo, QStringLiteral("Desativo")});
    // Each row of fields takes two grid rows, the label above its field. Row 1 puts its labels in
    // grid row 2 and its widgets in grid row 3.
    const auto labelled = [&](const QString &label, QWidget *w, int row, int col, int span = 1) {
        g->addWidget(new QLabel(label, P_CAD_DEP), row * 2, col, 1, span);
        g->addWidget(w, row * 2 + 1, col, 1, span);
    };
    labelled(QStringLiteral("Nome"), EditNOMDEP, 0, 0, 2);
    labelled(QStringLiteral("CPF"), EditCPFDEP, 0, 2);
    labelled(QStringLiteral("Cart. Identidade"), EditCIDEP, 0, 3);
    labelled(QStringLiteral("Nascimento"), EditDAT_NDEP, 1, 0);
    labelled(QStringLiteral("Parentesco"), EditGPARDEP, 1, 1);
    labelled(QStringLiteral("Outro Documento"), EditODOC, 1, 2);
    labelled(QStringLiteral("Status"), EditSTATUSDEP, 1, 3);
    v->addWidget(P_CAD_DEP);

    auto *buttons = new QHBoxLayout;
    B_NOVODEP = NamedButton("B_NOVODEP", QStringLiteral("&Novo"), P_DEP);
    B_ALTERARDEP = NamedButton("B_ALTERARDEP", QStringLiteral("&Alterar"), P_DEP);
    B_EXCLUIRDEP = NamedButton("B_EXCLUIRDEP", QStringLiteral("&Excluir"), P_DEP);
    B_GRAVARDEP = NamedButton("B_GRAVARDEP", QStringLiteral("&Gravar"), P_DEP);
    B_CANCELARDEP = NamedButton("B_CANCELARDEP", QStringLiteral("&Cancelar"), P_DEP);
    for (QPushButton *b : {B_NOVODEP, B_ALTERARDEP, B_EXCLUIRDEP, B_GRAVARDEP, B_CANCELARDEP})
        buttons->addWidget(b);
    buttons->addStretch();
    v->addLayout(buttons);

    connect(B_NOVODEP, &QPushButton::clicked, this, [this] { B_NOVODEPClick(); });
    connect(B_ALTERARDEP, &QPushButton::clicked, this, [this] { B_ALTERARDEPClick(); });
    connect(B_EXCLUIRDEP, &QPushButton::clicked, this, [this] { B_EXCLUIRDEPClick(); });
    connect(B_GRAVARDEP, &QPushButton::clicked, this, [this] { B_GRAVARDEPClick(); });
    connect(B_CANCELARDEP, &QPushButton::clicked, this, [this] { B_CANCELARDEPClick(); });
    // Bound to the selection and not to a click, so moving through the list with the arrow keys
    // refreshes the fields too.
    connect(G_LISTA_DEP, &QTableWidget::itemSelectionChanged, this, [this] { G_LISTA_DEPClick(); });
    connect(G_LISTA_DEP, &QTableWidget::cellDoubleClicked, this, [this] { G_LISTA_DEPDblClick(); });

    P_DEP->setEnabled(false);
    SetDependantFieldsEnabled(false);
    B_GRAVARDEP->setEnabled(false);
    B_CANCELARDEP->setEnabled(false);
}

// The edit state is not kept in a flag: it is read from the save button. Whatever enables or
// disables that button switches the mode, and since isEnabled also looks at the parents, a
// disabled P_DEP counts as not editing.
bool TFASS_P::DependantsEditing() const
{
    return B_GRAVARDEP->isEnabled();
}

void TFASS_P::SetDependantFieldsEnabled(bool enabled)
{
    // The list type is spelled out because the edits are of different classes, from which the
    // compiler could not deduce one pointer type.
    for (QWidget *w : std::initializer_list<QWidget *>{EditNOMDEP, EditCPFDEP, EditCIDEP, EditDAT_NDEP, EditGPARDEP,
                                                       EditODOC, EditSTATUSDEP})
        w->setEnabled(enabled);
}

void TFASS_P::LimparListaDEP()
{
    G_LISTA_DEP->setRowCount(0);
}

// Refills the list for the current member and selects its first row, but does not put that row
// into the fields. A caller that wants them to follow calls G_LISTA_DEPClick afterwards, as
// TabChanged does. It reads through the shared QAUX1, so it must not run while another read of
// that query is open.
void TFASS_P::MontarListaDEP()
{
    LimparListaDEP();
    const QString member = MemberKey();
    if (member.isEmpty()) {
        G_LISTA_DEPClick();
        return;
    }
    DataQuery &q = FDados->QAUX1;
    q.Open(QStringLiteral("Select * From ASS_DEP Where (ID_ASS = ") + SqlQuote(member) + QStringLiteral(")"));
    // Holds until the function ends, so that selecting the first row below does not reach
    // G_LISTA_DEPClick.
    QSignalBlocker quiet(G_LISTA_DEP);
    for (; !q.Eof(); q.Next()) {
        const int row = G_LISTA_DEP->rowCount();
        G_LISTA_DEP->insertRow(row);
        // A Null date gives an invalid QDate and so an empty cell. The text format has to match
        // the one ShowDependantRow parses: 5 March 1990 is written 05/03/1990 and read back from
        // that.
        const QDate born = q.Value(QStringLiteral("DAT_N")).toDate();
        const QStringList cells = {q.Text(QStringLiteral("ID_DEP")), q.Text(QStringLiteral("NOM")),
                                   q.Text(QStringLiteral("CPF")),    q.Text(QStringLiteral("CI")),
                                   born.isValid() ? born.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                                   q.Text(QStringLiteral("GPAR")),   q.Text(QStringLiteral("ODOC")),
                                   q.Text(QStringLiteral("STATUS"))};
        for (int c = 0; c < cells.size(); ++c)
            G_LISTA_DEP->setItem(row, c, new QTableWidgetItem(cells.at(c)));
    }
    q.Close();
    // The counterpart of ChildRowSeen in dependantRow. It follows each refill, so that a later
    // check compares the stored row with the listing the clerk has in front of him.
    KeepChildRowsSeen(G_LISTA_DEP, QStringLiteral("ASS_DEP"), QStringLiteral("ID_DEP"),
                      QStringLiteral("ID_ASS = ") + SqlQuote(member));
    if (G_LISTA_DEP->rowCount() > 0)
        G_LISTA_DEP->setCurrentCell(0, 0);
}

// Leaves the status combo to the caller, since the two uses differ: no item when there is no row,
// the first one for a new dependant. The date edit cannot be empty, so it goes to today.
void TFASS_P::ClearDependantFields()
{
    for (QLineEdit *e : {EditNOMDEP, EditCPFDEP, EditCIDEP, EditGPARDEP, EditODOC})
        e->clear();
    EditDAT_NDEP->setDate(Clock::Today());
}

// Fills the fields from the grid cells, not from the database, so they state what the last refill
// read.
void TFASS_P::ShowDependantRow()
{
    const int row = G_LISTA_DEP->currentRow();
    EditNOMDEP->setText(MemberTabs::GridCell(G_LISTA_DEP, row, 1));
    EditCPFDEP->setText(MemberTabs::GridCell(G_LISTA_DEP, row, 2));
    EditCIDEP->setText(MemberTabs::GridCell(G_LISTA_DEP, row, 3));
    EditDAT_NDEP->setDate(QDate::fromString(MemberTabs::GridCell(G_LISTA_DEP, row, 4), QStringLiteral("dd/MM/yyyy")));
    EditGPARDEP->setText(MemberTabs::GridCell(G_LISTA_DEP, row, 5));
    EditODOC->setText(MemberTabs::GridCell(G_LISTA_DEP, row, 6));
    // Any text other than the exact active one, an empty cell included, selects the second item.
    EditSTATUSDEP->setCurrentIndex(MemberTabs::GridCell(G_LISTA_DEP, row, 7) == kAtivo ? 0 : 1);
}

// Brings the fields in line with the selected row. It does nothing during an edit, when the fields
// hold what the clerk is typing and would be overwritten. Code that ends an edit therefore has to
// switch the buttons back before calling it.
void TFASS_P::G_LISTA_DEPClick()
{
    if (DependantsEditing())
        return;
    if (G_LISTA_DEP->rowCount() == 0 || G_LISTA_DEP->currentRow() < 0) {
        ClearDependantFields();
        EditSTATUSDEP->setCurrentIndex(-1);
        return;
    }
    ShowDependantRow();
}

// What a double click does depends on how the form was opened: Tag 2 hands the dependant to the
// consultation, Tag 3 returns his number, and otherwise the row is opened for alteration. The
// alteration permission is asked in all three cases, and a row without a name goes to the
// alteration.
void TFASS_P::G_LISTA_DEPDblClick()
{
    const int row = G_LISTA_DEP->currentRow();
    if (row < 0)
        return;
    const QString name = MemberTabs::GridCell(G_LISTA_DEP, row, 1);
    Guarded([&] {
        if (!MemberTabs::UserMay(QStringLiteral("ALT")))
            return;
        if (!name.isEmpty() && Tag == 2) {
            // Only a consultation of kind D takes the dependant's text, for example "ANA -
            // 1234567" from name and identity card. The form is closed as a pick whether or not it
            // did.
            if (ConsultationHandOver *consultation = ShowingConsultation();
                consultation && consultation->Kind() == QLatin1String("D"))
                consultation->SetChosenDependant(name + QStringLiteral(" - ") + MemberTabs::GridCell(G_LISTA_DEP, row, 3));
            PickAndClose(true);
        } else if (!name.isEmpty() && Tag == 3) {
            AppState().PickerResult = MemberTabs::GridCell(G_LISTA_DEP, row, 0);
            close();
        } else {
            B_ALTERARDEPClick();
        }
    });
}

// The browse state after an edit or on opening the tab. It turns B_GRAVARDEP off, so
// DependantsEditing answers false from here on. The plans are shut meanwhile; TabChanged calls
// AtivarButoesPLC when their tab is opened.
void TFASS_P::AtivarButoesDEP()
{
    SetMemberButtonsEnabled(true);
    for (QPushButton *b : {B_NOVODEP, B_ALTERARDEP, B_EXCLUIRDEP, B_NOVOPLC, B_ALTERARPLC, B_EXCLUIRPLC})
        b->setEnabled(true);
    for (QPushButton *b : {B_GRAVARDEP, B_CANCELARDEP, B_GRAVARPLC, B_CANCELARPLC})
        b->setEnabled(false);
    P_DEP->setEnabled(true);
    G_LISTA_DEP->setEnabled(true);
    P_FIN->setEnabled(false);
    G_LISTA_PLC->setEnabled(false);
    SetDependantFieldsEnabled(false);
    SetPlanFieldsEnabled(false);
}

// The edit state: only the tab's own save and cancel are left, and the member form around it is
// locked.
void TFASS_P::DesativarButoesDEP()
{
    SetMemberButtonsEnabled(false);
    for (QPushButton *b : {B_NOVODEP, B_ALTERARDEP, B_EXCLUIRDEP, B_NOVOPLC, B_ALTERARPLC, B_EXCLUIRPLC, B_GRAVARPLC,
                           B_CANCELARPLC})
        b->setEnabled(false);
    B_GRAVARDEP->setEnabled(true);
    B_CANCELARDEP->setEnabled(true);
    P_DEP->setEnabled(true);
    // Has to come after the save button and P_DEP are enabled. Changing the page fires TabChanged,
    // which stops only because DependantsEditing is already true; otherwise it would put the
    // browse state back.
    PC_CAD->setCurrentWidget(TS_DEP);
    SetDependantFieldsEnabled(true);
    P_FIN->setEnabled(false);
    SetPlanFieldsEnabled(false);
}

void TFASS_P::B_NOVODEPClick()
{
    Guarded([this] {
        if (!MemberTabs::UserMay(QStringLiteral("INS")))
            return;
        // 0 marks an insert and 1 an alteration; B_GRAVARDEPClick chooses its statement by this
        // value.
        DependantEditKind = 0;
        DesativarButoesDEP();
        ClearDependantFields();
        EditSTATUSDEP->setCurrentIndex(0);
        EditNOMDEP->setFocus(Qt::OtherFocusReason);
    });
}

void TFASS_P::RelistDependantsWithout(int row)
{
    MemberTabs::RefillWithout(G_LISTA_DEP, row, [this] { MontarListaDEP(); });
    // The refill runs with the list's signals blocked, so the fields are refreshed by hand.
    G_LISTA_DEPClick();
}

void TFASS_P::B_ALTERARDEPClick()
{
    Guarded([this] {
        const int row = G_LISTA_DEP->currentRow();
        if (G_LISTA_DEP->rowCount() == 0 || row < 0)
            return;
        // Asked before the edit opens. If another station has deleted the dependant, the list is
        // refilled and no edit starts on a row that is no longer there.
        if (ChildRowGoneRefused(MemberKey(), dependantRow(MemberKey(), MemberTabs::GridCell(G_LISTA_DEP, row, 0), G_LISTA_DEP),
                                [this, row] { RelistDependantsWithout(row); }))
            return;
        if (!MemberTabs::UserMay(QStringLiteral("ALT")))
            return;
        DependantEditKind = 1;
        DesativarButoesDEP();
        // Called directly because the edit state is already on, and G_LISTA_DEPClick would return
        // without filling anything.
        ShowDependantRow();
        EditNOMDEP->setFocus(Qt::OtherFocusReason);
    });
}

// Writes the log row and the dependant together, inside WriteOntoChildRow. Three outcomes keep the
// fields from being treated as saved: an error caught by Guarded, a row found gone, and a full
// number range.
void TFASS_P::B_GRAVARDEPClick()
{
    PC_CAD->setCurrentWidget(TS_DEP);
    const QString member = MemberKey();
    const QString born = SqlDate(EditDAT_NDEP->date());
    const QString user = AppState().CurrentUserId;
    const bool inserting = DependantEditKind == 0;
    const int row = G_LISTA_DEP->currentRow();
    const QString altered = inserting ? QString() : MemberTabs::GridCell(G_LISTA_DEP, row, 0);
    bool full = false;
    bool written = false;
    const bool saved = Guarded([&] {
        try {
            // An insert has no stored row to compare, so it passes an empty ChildRow; an
            // alteration passes the row as it was listed.
            written = WriteOntoChildRow(member, inserting ? ChildRow{} : dependantRow(member, altered, G_LISTA_DEP), [&] {
                if (inserting) {
                    // The number is taken with the insert, so two stations
                    // adding dependants to one member never share one.
                    const QString number = NextKey(QStringLiteral("ASS_DEP"), QStringLiteral("ID_DEP"), 2,
                                                   KeyScope{QStringLiteral("ID_ASS"), member});
                    WriteAccessLog(user, kFormKey, member, LogOperation::Insert,
                                   QStringLiteral("FASS - Incluido Dados - Dependente"));
                    // The values go in by position, without column names, so their order has to be
                    // that of the table. The date is joined without SqlQuote because SqlDate
                    // already returns it quoted.
                    RunSql(QStringLiteral("Insert Into ASS_DEP Values (")
                           + QStringList{SqlQuote(member), SqlQuote(number), SqlQuote(EditNOMDEP->text()),
                                         SqlQuote(EditCPFDEP->text()), SqlQuote(EditCIDEP->text()), born,
                                         SqlQuote(EditGPARDEP->text()), SqlQuote(EditODOC->text()),
                                         SqlQuote(EditSTATUSDEP->currentText())}
                                 .join(QStringLiteral(", "))
                           + QStringLiteral(")"));
                } else {
                    WriteAccessLog(user, kFormKey, member, LogOperation::Alter,
                                   QStringLiteral("FASS - Alterado Dados - Dependente"));
                    RunSql(QStringLiteral("Update ASS_DEP Set NOM=") + SqlQuote(EditNOMDEP->text())
                           + QStringLiteral(", CPF=") + SqlQuote(EditCPFDEP->text()) + QStringLiteral(", CI=")
                           + SqlQuote(EditCIDEP->text()) + QStringLiteral(", DAT_N=") + born
                           + QStringLiteral(", GPAR=") + SqlQuote(EditGPARDEP->text()) + QStringLiteral(", ODOC=")
                           + SqlQuote(EditODOC->text()) + QStringLiteral(", STATUS=")
                           + SqlQuote(EditSTATUSDEP->currentText()) + QStringLiteral("where ID_ASS = ")
                           + SqlQuote(member) + QStringLiteral(" && ID_DEP = ") + SqlQuote(altered));
                }
            }, [this, row] {
                // The edit ends: there is no row left to save it onto.
                B_CANCELARDEPClick();
                // After the cancel, not before: the relisting ends in G_LISTA_DEPClick, which does
                // nothing while the edit is still on.
                RelistDependantsWithout(row);
            });
        } catch (const KeyRangeFull &) {
            // Caught inside Guarded, so that a full range gets its own message below and is not
            // reported as a general error.
            full = true;
        }
    });
    // Shown once the write is over. The edit stays open with what the clerk typed.
    if (full) {
        ShowWarning(RegisterFullMessage(QStringLiteral("dependentes")));
        return;
    }
    if (!saved || !written)
        return;
    if (inserting) {
        // The next dependant can be typed at once.
        B_NOVODEPClick();
    } else {
        AtivarButoesDEP();
    }
    // After an insert the next edit is already open, and the refill leaves its fields alone. After
    // an alteration the browse state is back, so the call below shows the selected row.
    Guarded([this] { MontarListaDEP(); });
    if (!inserting)
        G_LISTA_DEPClick();
}

void TFASS_P::B_CANCELARDEPClick()
{
    // First, because G_LISTA_DEPClick restores the stored values only once the save button is off.
    AtivarButoesDEP();
    G_LISTA_DEPClick();
}

void TFASS_P::B_EXCLUIRDEPClick()
{
    const QString member = MemberKey();
    const int row = G_LISTA_DEP->currentRow();
    if (row < 0 || member.isEmpty())
        return;
    const QString number = MemberTabs::GridCell(G_LISTA_DEP, row, 0);
    const auto relist = [this, row] { RelistDependantsWithout(row); };
    Guarded([&] {
        // Checked before the question, so the clerk is not asked about a dependant already
        // deleted, and again with the write, since the question can stand for any length of time.
        if (ChildRowGoneRefused(member, dependantRow(member, number, G_LISTA_DEP), relist))
            return;
        if (!CheckFormPermission(kFormKey, QStringLiteral("EXC"), kFormKey, member, LogOperation::Delete,
                                 QStringLiteral("Acesso negado FASS - Excluido Dados - Dependente")))
            return;
        if (!AskYesNo(QStringLiteral("Deseja realmente excluir o dependente \"[ ") + number
                      + QStringLiteral(" ]\"?")))
            return;
        // A scoped object: it stays in force until the lambda ends and so covers the write below.
        const UnitOfWorkAction deleting(UnitAction::Deletion);
        const QString user = AppState().CurrentUserId;
        // Deleted by another station while the question stood: the log row
        // goes with the unit, and the clerk is told.
        if (!WriteOntoChildRow(member, dependantRow(member, number, G_LISTA_DEP), [&] {
                WriteAccessLog(user, kFormKey, member, LogOperation::Delete,
                               QStringLiteral("FASS - Excluido Dados - Dependente"));
                RunSql(QStringLiteral("Delete From ASS_DEP Where ID_ASS = ") + SqlQuote(member)
                       + QStringLiteral(" && ID_DEP = ") + SqlQuote(number));
            }, relist))
            return;
        relist();
    });
}
