/*
 * Maintains the register of users on top of MaintenanceForm: a description of table, fields and
 * texts sets up the generic page, and this class adds the password box, the group code and name
 * pair and a grid of access rights. LoadRow and NewRowDefaults fill the grid from the database,
 * double clicks change it in memory only, and SaveChildRows writes it back. The password box shows
 * the stored scrambled text, also kept in m_storedPassword to tell an untouched box from a new
 * entry. Leaving a box of the group pair completes the other or opens the group search.
 */
#include "user_form.h"

#include "app/data_module.h"
#include "app/password.h"
#include "app/picker_launchers.h"
#include "app/record_lookup.h"
#include "common/app_state.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/unit_of_work.h"
#include "common/widgets/grid_fit.h"
#include "common/widgets/message_service.h"
#include "common/widgets/wait_form.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/grid_fit.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These are the column numbers of G_SEG. The five rights must stay side by side from SegIns to
// SegCon, since loops run over them as a range, and MontarListaSEG lists its cells in this same
// order.
enum SegColumn { SegDescription = 0, SegIns = 1, SegAlt, SegExc, SegImp, SegCon, SegModule, SegForm };

// Turns the stored letter into the word shown in the grid. Any other content comes back trimmed
// but otherwise unchanged, so an unexpected code stays visible.
QString situationText(const QVariant &v)
{
    const QString s = v.toString().trimmed();
    if (s == QLatin1String("A"))
        return QStringLiteral("Ativo");
    if (s == QLatin1String("I"))
        return QStringLiteral("Inativo");
    return s;
}

} // namespace

// Runs while the base class is still being constructed, so it must not rely on any member of this
// form.
RegisterDescription TFUSR_P::Describe()
{
    RegisterDescription d;
    d.formName = QStringLiteral("FUSR_P");
    d.formKey = QStringLiteral("FUSR");
    d.logKey = QStringLiteral("FUSR_P");
    d.caption = QStringLiteral("Manutenção de Usuários");

    d.table = QStringLiteral("USR");
    d.keyColumn = QStringLiteral("ID_USR");
    d.keyWidth = 3;

    d.gridColumns = {
        {QStringLiteral("Código"), 50, QStringLiteral("ID_USR")},
        {QStringLiteral("Nome"), 250, QStringLiteral("NOM")},
        {QStringLiteral("Apelido"), 110, QStringLiteral("APE")},
        {QStringLiteral("Data"), 75, QStringLiteral("DAT"), FieldFormat::date()},
        {QStringLiteral("Grupo Usuários"), 120, QStringLiteral("USR_GRUNOM")},
        {QStringLiteral("Situação"), 60, QStringLiteral("SIT"), FieldFormat::with(situationText)},
    };
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_USR"), QStringLiteral("999;0;_")},
        {QStringLiteral("Nome"), QStringLiteral("NOM"), QString(), 50},
        {QStringLiteral("Grupo de Usuários"), QStringLiteral("USR_GRU.DES"), QString(), 50},
    };
    // The inner join supplies the group's name as USR_GRUNOM, and leaves out users whose group is
    // not in USR_GRU. "Where 1=1" lets further conditions be added with "and".
    d.plainSelect = QStringLiteral("Select USR.*, USR_GRU.DES as USR_GRUNOM From USR INNER JOIN USR_GRU ON "
                                   "USR.ID_USR_GRU = USR_GRU.ID_USR_GRU Where 1=1");
    // The parenthesis is left open: whatever completes this text has to add the condition and
    // close it.
    d.filteredOpening = d.plainSelect + QStringLiteral(" and (");
    // Reads USR alone, without the join, so the group's name does not come with the row; LoadRow
    // looks it up separately.
    d.rowSelect = QStringLiteral("Select * From USR Where (ID_USR = '{KEY}')");

    // In the table's column order, which the insert follows.
    FieldSpec nom = MakeField("EditNOM", "NOM", QStringLiteral("Nome"), FieldKind::Text, 0, 0, 3).Limit(60);
    FieldSpec ape = MakeField("EditAPE", "APE", QStringLiteral("Apelido"), FieldKind::Text, 1, 0).Limit(30);
    FieldSpec dat = MakeField("EditDAT", "DAT", QStringLiteral("Data Cadastro"), FieldKind::Text, 1, 2);
    dat.kind = FieldKind::Date;
    FieldSpec sen = MakeField("EditSEN", "SEN", QStringLiteral("Senha"), FieldKind::Text, 1, 1).Limit(10);
    // The constructor supplies the widget for this field, and its value passes through
    // CustomFieldValue and SetCustomFieldValue instead of the plain text handling.
    sen.kind = FieldKind::Custom;
    FieldSpec sit = MakeField("EditSIT", "SIT", QStringLiteral("Situação"), FieldKind::Text, 0, 3);
    sit.kind = FieldKind::Combo;
    sit.items = {QStringLiteral("Ativo"), QStringLiteral("Inativo")};
    // The letter kept is the one situationText turns back into a word: "Ativo" is stored as "A".
    sit.store = ComboStore::FirstLetter;
    sit.defaultValue = QStringLiteral("Ativo");
    FieldSpec gru = MakeField("EditID_USR_GRU", "ID_USR_GRU", QStringLiteral("Grupo"), FieldKind::Text, 2, 0).Limit(2);
    FieldSpec gruNom =
        MakeField("EditUSR_GRUNOM", "USR_GRUNOM", QStringLiteral("Grupo de Usuários"), FieldKind::Text, 2, 1, 2)
            .Limit(60);
    // The name belongs to USR_GRU and is only displayed here; USR stores just the group's code.
    gruNom.inTable = false;
    FieldSpec button = MakeField("SB_USR_GRU", "", QString(), FieldKind::Text, 2, 3);
    button.kind = FieldKind::Custom;
    button.inTable = false;
    d.fields = {nom, ape, dat, sen, sit, gru, gruNom, button};
    d.firstField = QStringLiteral("EditNOM");

    DuplicateCheck same;
    same.columns = {QStringLiteral("NOM")};
    same.message = QStringLiteral("Usuário já cadastrado com o Código [ '{KEY}' ]! Favor verificar.");
    same.focusField = QStringLiteral("EditNOM");
    d.duplicates = {same};
    d.deleteGuards = {{QStringLiteral("TMP_FIN"), QStringLiteral("ID_USR")}};
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir o Usuário ");

    d.insertLogText = QStringLiteral("FUSR - Inserindo Dados");
    d.alterLogText = QStringLiteral("FUSR - Alterando Dados");
    d.deleteLogText = QStringLiteral("FUSR - Excluir Dados");
    d.printLogText = QStringLiteral("FUSR - Imprimindo Dados");
    d.printRefusedText = QStringLiteral("Acesso negado FUSR - Imprimindo Dados");

    d.reportFormName = QStringLiteral("FUSR_I");
    d.reportCaption = QStringLiteral("Relatório de Usuários");
    d.reportTitle = QStringLiteral("Listagem de Usuários");
    d.reportColumns = {
        {QStringLiteral("ID_USR"), QStringLiteral("Código"), 15},
        {QStringLiteral("NOM"), QStringLiteral("Nome"), 0},
        {QStringLiteral("SIT"), QStringLiteral("Situação"), 18},
        {QStringLiteral("APE"), QStringLiteral("Apelido"), 35},
        {QStringLiteral("USR_GRUNOM"), QStringLiteral("Grupo de Usuários"), 40},
        {QStringLiteral("DAT"), QStringLiteral("Cadastro"), 22, FieldFormat::date()},
    };

    d.shortcutsFollowButtons = false;
    d.cancelShortcut = false;
    d.showClearsPickerResult = false;
    d.printNeedsRow = false;
    d.logoFromFile = true;
    return d;
}

// The base class has built the page from the description by the time this body runs, so P_CAD, the
// page layout and the named fields can be used at once.
TFUSR_P::TFUSR_P(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
    auto *caption = new QLabel(QStringLiteral("D E F I N I Ç Õ E S     D E     A C E S S O S"), P_CAD);
    caption->setAlignment(Qt::AlignCenter);
    caption->setStyleSheet(QStringLiteral("font-weight: bold;"));
    G_SEG = new QTableWidget(P_CAD);
    G_SEG->setObjectName(QStringLiteral("G_SEG"));
    G_SEG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    G_SEG->setSelectionMode(QAbstractItemView::SingleSelection);
    G_SEG->verticalHeader()->hide();
    G_SEG->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height follows the font, with four pixels to spare, so larger text is not cut off.
    G_SEG->verticalHeader()->setDefaultSectionSize(G_SEG->fontMetrics().height() + 4);
    G_SEG->setMinimumHeight(180);
    FitColumnsToContent(G_SEG);
    MSQL = new QPlainTextEdit(P_CAD);
    MSQL->setObjectName(QStringLiteral("MSQL"));
    MSQL->setVisible(false);
    // Each insertion goes just before the layout's last item, which stays last. With five items
    // the caption takes index 4, the grid then takes 5 and the hidden text box 6, so the three
    // keep the order of these calls.
    EditPageLayout()->insertWidget(EditPageLayout()->count() - 1, caption);
    EditPageLayout()->insertWidget(EditPageLayout()->count() - 1, G_SEG, 1);
    EditPageLayout()->insertWidget(EditPageLayout()->count() - 1, MSQL);
    LimparListaSEG();

    auto *password = new QLineEdit(P_CAD);
    password->setEchoMode(QLineEdit::Password);
    password->setMaxLength(kPasswordMaxLength);
    password->setMinimumWidth(100);
    // The name has to match the one given in Describe, as the other methods find the box by it.
    SetCustomField(QStringLiteral("EditSEN"), password);
    SB_USR_GRU = new QToolButton(P_CAD);
    SB_USR_GRU->setText(QStringLiteral("..."));
    SB_USR_GRU->setToolTip(QStringLiteral("Pesquisar Grupo de Usuários"));
    SetCustomField(QStringLiteral("SB_USR_GRU"), SB_USR_GRU);
    connect(SB_USR_GRU, &QToolButton::clicked, this, [this] { SB_USR_GRUClick(); });

    // Qt counts rows from 0 while G_SEGDblClick counts them from 1, so the first row is passed as
    // 1. Columns need no shift.
    connect(G_SEG, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) { G_SEGDblClick(row + 1, column); });
}

// Gives the password as it is to be stored. When EditKind() is 0 the box holds typed text, which
// is encoded, or a null string if blank. Otherwise a box equal to m_storedPassword is returned as
// it is, since encoding it again would scramble the password twice; anything else is encoded as a
// new password. The other custom field, the button, has no value.
QString TFUSR_P::CustomFieldValue(const FieldSpec &spec) const
{
    if (spec.name != QLatin1String("EditSEN"))
        return {};
    const QString box = LineField(spec.name)->text();
    if (EditKind() == 0)
        return box.trimmed().isEmpty() ? QString() : EncodePassword(box);
    // The box still holds the stored scrambled text unless a new password was typed.
    return box == m_storedPassword ? m_storedPassword : EncodePassword(box);
}

void TFUSR_P::SetCustomFieldValue(const FieldSpec &spec, const QVariant &value)
{
    if (spec.name != QLatin1String("EditSEN"))
        return;
    // The remembered text and the box are set together, because CustomFieldValue compares them to
    // see whether a password was typed. A null column counts as an empty password.
    m_storedPassword = value.isNull() ? QString() : value.toString();
    LineField(spec.name)->setText(m_storedPassword);
}

void TFUSR_P::LoadRow(const QString &key)
{
    // Cleared first because the row read by the base class carries no group name; the previous
    // user's group would otherwise stay on show when no lookup follows.
    LineField(QStringLiteral("EditUSR_GRUNOM"))->clear();
    MaintenanceForm::LoadRow(key);
    const QString group = LineField(QStringLiteral("EditID_USR_GRU"))->text().trimmed();
    // Comes after the base load, which puts the group's code into its box. Without a key or a code
    // there is nothing to look up and the name stays blank.
    if (!key.isEmpty() && !group.isEmpty())
        LineField(QStringLiteral("EditUSR_GRUNOM"))
            ->setText(LookupField(QStringLiteral("ID_USR_GRU"), QStringLiteral("DES"), QStringLiteral("USR_GRU"), group));
    MontarListaSEG(false, key);
}

void TFUSR_P::NewRowDefaults()
{
    MaintenanceForm::NewRowDefaults();
    MontarListaSEG(true, QString());
}

// Checks the required fields in the table's order and stops at the first blank one, so the clerk
// gets a single warning with the focus already in the field to fill. Spaces alone count as blank.
bool TFUSR_P::Validate()
{
    struct Required {
        const char *field;
        const char *message;
    };
    static const Required order[] = {
        {"EditNOM", "Nenhum Usuário informado! Favor verificar."},
        {"EditID_USR_GRU", "Grupo de Usuários não informado! Favor verificar."},
        {"EditAPE", "Apelido não informado! Favor verificar."},
        {"EditSIT", "Situação não informada! Favor verificar."},
    };
    for (const Required &r : order) {
        const QString name = QString::fromLatin1(r.field);
        if (FieldValue(name).trimmed().isEmpty()) {
            // The messages contain accented letters and need decoding as UTF-8; the field names
            // above are plain ASCII.
            ShowWarning(QString::fromUtf8(r.message));
            FocusField(name);
            return false;
        }
    }
    return true;
}

// --- rights grid -------------------------------------------------------------

void TFUSR_P::LimparListaSEG()
{
    // clear() removes the headers along with the cells but keeps the grid's dimensions, so the row
    // count has to go to zero and the labels have to be set again on each call.
    G_SEG->clear();
    G_SEG->setColumnCount(8);
    G_SEG->setRowCount(0);
    G_SEG->setHorizontalHeaderLabels({QStringLiteral("Descrição de Acessos"), QStringLiteral("Inc"), QStringLiteral("Alt"),
                                      QStringLiteral("Exc"), QStringLiteral("Imp"), QStringLiteral("Con"),
                                      QStringLiteral("Módulo"), QStringLiteral("Formulário")});
    // The form key is kept for the save, never shown.
    G_SEG->setColumnHidden(7, true);
}

// Refills the grid with one row per form that belongs to a module. A new user starts with "N" for
// every right except CON, which is "S". An existing user gets the stored rights, completed with
// those same defaults for forms without a stored row. Edits not yet saved are lost, as the grid is
// emptied first.
void TFUSR_P::MontarListaSEG(bool newUser, const QString &userId)
{
    LimparListaSEG();
    DataQuery &q = FDados->QAUX1;
    if (newUser) {
        q.Open(QStringLiteral("Select SEG_FRM.ID_SEG_FRM, SEG_FRM.DES AS FRMNOM, SEG_MDL.DES AS MDLNOM, 'N' as INS, "
                              "'N' as ALT, 'N' as EXC,  'N' as IMP,  'S' as CON From SEG_FRM, SEG_MDL Where "
                              "(SEG_FRM.ID_SEG_MDL = SEG_MDL.ID_SEG_MDL) Order By MDLNOM, ID_SEG_FRM"));
    } else {
        const QString user = SqlQuote(userId);
        // The first half reads the stored rights and the second adds the forms that "Not In" finds
        // without any. If forms 01, 02 and 03 exist and only 01 is stored, 01 comes with its own
        // rights and 02 and 03 with the defaults. A form added after the user was last saved
        // therefore still appears. The closing Order By sorts the whole union.
        q.Open(QStringLiteral("(Select SEG_USR.ID_SEG_FRM as ID_SEG_FRM, SEG_FRM.DES AS FRMNOM, SEG_MDL.DES AS "
                              "MDLNOM, SEG_USR.INS as INS, SEG_USR.ALT as ALT, SEG_USR.EXC as EXC, SEG_USR.IMP as "
                              "IMP, SEG_USR.CON as CON From SEG_USR, SEG_FRM, SEG_MDL Where (SEG_USR.ID_SEG_FRM = "
                              "SEG_FRM.ID_SEG_FRM) and (SEG_FRM.ID_SEG_MDL = SEG_MDL.ID_SEG_MDL) and "
                              "(SEG_USR.ID_USR = ")
               + user
               + QStringLiteral(")) Union (Select SEG_FRM.ID_SEG_FRM, SEG_FRM.DES AS FRMNOM, SEG_MDL.DES AS MDLNOM, "
                                "'N' as INS, 'N' as ALT, 'N' as EXC, 'N' as IMP, 'S' as CON From SEG_FRM, SEG_MDL "
                                "Where (SEG_FRM.ID_SEG_MDL = SEG_MDL.ID_SEG_MDL) and (ID_SEG_FRM Not In (Select "
                                "ID_SEG_FRM From SEG_USR Where (ID_USR = ")
               + user + QStringLiteral(")))) Order By MDLNOM, FRMNOM"));
    }
    int row = 0;
    for (; !q.Eof(); q.Next(), ++row) {
        G_SEG->insertRow(row);
        // The order must match SegColumn and the header labels, because the index in this array
        // becomes the column number.
        const QString cells[] = {q.Text(QStringLiteral("FRMNOM")), q.Text(QStringLiteral("INS")),
                                 q.Text(QStringLiteral("ALT")),    q.Text(QStringLiteral("EXC")),
                                 q.Text(QStringLiteral("IMP")),    q.Text(QStringLiteral("CON")),
                                 q.Text(QStringLiteral("MDLNOM")), q.Text(QStringLiteral("ID_SEG_FRM"))};
        for (int c = 0; c < 8; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c >= SegIns && c <= SegCon)
                item->setTextAlignment(Qt::AlignCenter);
            G_SEG->setItem(row, c, item);
        }
    }
    // QAUX1 belongs to the shared data module, so its result is released as soon as the grid is
    // filled.
    q.Close();
}

// Changes rights in the grid according to the column clicked; rows are counted from 1. Nothing
// happens outside the rows or while P_CAD is disabled, which keeps the rights fixed when the page
// is not open for editing.
void TFUSR_P::G_SEGDblClick(int row, int column)
{
    if (row < 1 || row > G_SEG->rowCount() || !P_CAD->isEnabled())
        return;
    auto cell = [this, row](int c) { return G_SEG->item(row - 1, c); };
    auto setAll = [&](const QString &value) {
        for (int c = SegIns; c <= SegCon; ++c)
            cell(c)->setText(value);
    };
    // Has to come before the general toggle below, which would switch off CON alone.
    // Double-clicking CON on a row reading S N S N S turns all five to N; if CON is already "N",
    // the toggle sets just that cell to "S".
    if (column == SegCon && cell(SegCon)->text() == QLatin1String("S")) {
        // A form that cannot be opened grants nothing.
        setAll(QStringLiteral("N"));
    } else if (column == SegDescription) {
        // The description works as a shortcut that grants all five rights of the row at once.
        setAll(QStringLiteral("S"));
    } else if (column >= SegIns && column <= SegCon) {
        // Flips the clicked right alone. A cell holding neither "S" nor "N" is left as it is, and
        // a click on the module column matches no case.
        const QString v = cell(column)->text();
        if (v == QLatin1String("S"))
            cell(column)->setText(QStringLiteral("N"));
        else if (v == QLatin1String("N"))
            cell(column)->setText(QStringLiteral("S"));
    }
}

// Extends the base digest of the user's row with one of that user's SEG_USR rows, so that a change
// to the rights alone also gives a different result. The lock request is passed on to both reads.
QString TFUSR_P::SeenDigest(const QString &key, bool lock)
{
    // The rights are saved with the user, as the grid shows them.
    const QString user = MaintenanceForm::SeenDigest(key, lock);
    // An empty digest is returned unchanged; adding the slash and the rights would make it look
    // like a real one.
    if (user.isEmpty())
        return user;
    return user + QLatin1Char('/')
           + StoredRowsDigest(QStringLiteral("SEG_USR"), QStringLiteral("ID_USR = ") + SqlQuote(key),
                              QStringLiteral("ID_SEG_FRM"), lock);
}

// Writes the whole grid, changed or not, as one statement. REPLACE overwrites a row that has the
// same unique key and inserts it otherwise, so new and existing users are saved in the same way.
void TFUSR_P::SaveChildRows(const QString &key, bool)
{
    // Without rows the statement would end at VALUES, which is not valid SQL.
    if (G_SEG->rowCount() == 0)
        return;
    MSQL->clear();
    MSQL->appendPlainText(QStringLiteral("REPLACE INTO SEG_USR (ID_USR, ID_SEG_FRM, INS, ALT, EXC, IMP, CON) VALUES "));
    for (int r = 0; r < G_SEG->rowCount(); ++r) {
        QString line = QStringLiteral("(") + SqlQuote(key) + QStringLiteral(", ") + SqlQuote(G_SEG->item(r, SegForm)->text());
        for (int c = SegIns; c <= SegCon; ++c)
            line += QStringLiteral(", ") + SqlQuote(G_SEG->item(r, c)->text());
        // Every row but the last ends in a comma. With two rows, r = 0 closes with ")," and r = 1
        // with ");", which ends the statement.
        line += r + 1 < G_SEG->rowCount() ? QStringLiteral("),") : QStringLiteral(");");
        MSQL->appendPlainText(line);
    }
    // The hidden MSQL box serves only to assemble the text; the lines are read back and executed
    // together.
    FDados->QAUX.ExecSQL(MSQL->toPlainText());
}

// --- refusals ----------------------------------------------------------------

QString TFUSR_P::RefusalRecordId(const QString &right) const
{
    if (right == QLatin1String("INS"))
        return QStringLiteral("QJX");
    // Printing is identified by the code in EditCOD, the same value PrintRecordId gives. Rights
    // not named here are left to the base class.
    if (right == QLatin1String("IMP"))
        return EditCOD->text();
    return MaintenanceForm::RefusalRecordId(right);
}

QString TFUSR_P::PrintRecordId() const
{
    return EditCOD->text();
}

// --- the group pair ----------------------------------------------------------

void TFUSR_P::takeGroup(const QString &code)
{
    // Code and name are set together so that the pair cannot disagree. An empty code blanks both
    // boxes without a lookup.
    LineField(QStringLiteral("EditID_USR_GRU"))->setText(code);
    LineField(QStringLiteral("EditUSR_GRUNOM"))
        ->setText(code.isEmpty() ? QString()
                                 : LookupField(QStringLiteral("ID_USR_GRU"), QStringLiteral("DES"),
                                               QStringLiteral("USR_GRU"), code));
}

// Completes the pair from the typed code. A known code fills in the name; an unknown one opens the
// group search, and its result replaces both boxes, blanking them if it is empty.
void TFUSR_P::EditID_USR_GRUExit()
{
    Guarded([this] {
        QLineEdit *code = LineField(QStringLiteral("EditID_USR_GRU"));
        // A blank code is let through without a search, so the clerk can move on and enter the
        // group by name instead.
        if (code->text().trimmed().isEmpty())
            return;
        // Codes are compared in their two-digit form: "5" becomes "05" in the box before the
        // lookup.
        const QString padded = PadZeros(2, code->text());
        code->setText(padded);
        const QString found =
            LookupField(QStringLiteral("ID_USR_GRU"), QStringLiteral("DES"), QStringLiteral("USR_GRU"), padded);
        if (!found.isEmpty()) {
            LineField(QStringLiteral("EditUSR_GRUNOM"))->setText(found);
            return;
        }
        const QString picked = OpenUserGroupSearch(padded, 0);
        // Tela is set to this form's name again once the search form has returned.
        AppState().Tela = Description().formName;
        takeGroup(picked);
    });
}

void TFUSR_P::EditUSR_GRUNOMExit()
{
    Guarded([this] {
        QLineEdit *code = LineField(QStringLiteral("EditID_USR_GRU"));
        QLineEdit *name = LineField(QStringLiteral("EditUSR_GRUNOM"));
        // A code already present takes precedence: the name is used to find a group only while the
        // code box is blank.
        if (!code->text().trimmed().isEmpty())
            return;
        const QString text = name->text().trimmed();
        QString found;
        if (!text.isEmpty())
            found = LookupField(QStringLiteral("DES"), QStringLiteral("ID_USR_GRU"), QStringLiteral("USR_GRU"), text);
        // Reached with a name that matches no group and also with a blank one, so leaving both
        // boxes empty opens the search.
        if (found.isEmpty()) {
            found = OpenUserGroupSearch(text, 1);
            AppState().Tela = Description().formName;
        }
        // Goes through takeGroup even when the typed name was found, so the name box ends up with
        // the description as the table has it.
        takeGroup(found);
    });
}

void TFUSR_P::SB_USR_GRUClick()
{
    Guarded([this] {
        ShowWaitForm();
        const QString picked = OpenUserGroupSearch(QString(), SavedSearchColumn(QStringLiteral("FUSR_GRU")));
        AppState().Tela = Description().formName;
        // Unlike the two exits, an empty result here keeps the group already entered.
        if (!picked.isEmpty())
            takeGroup(picked);
    });
}

bool TFUSR_P::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // The cast is valid because Qt delivers FocusOut as a QFocusEvent; it must stay inside
        // this type check.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window coming to the front (the picker itself) is not leaving
        // the edit, nor is a save or a cancel closing the page under it (its
        // exits held, the page hidden).
        const auto *edit = qobject_cast<QWidget *>(watched);
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && P_CAD->isEnabled()
            && !PairExitsHeld::Held(this) && edit && edit->isVisible()) {
            // The boxes are told apart by pointer, so focus leaving any other watched widget does
            // nothing here.
            if (watched == Field(QStringLiteral("EditID_USR_GRU")))
                EditID_USR_GRUExit();
            else if (watched == Field(QStringLiteral("EditUSR_GRUNOM")))
                EditUSR_GRUNOMExit();
        }
    }
    // The event goes on to the base class in every case, including after an exit has run, so its
    // own handling is not skipped.
    return MaintenanceForm::eventFilter(watched, event);
}
