/*
 * Builds and runs the maintenance form for the AJUR table, together with the dated history lines a
 * case keeps in AJUR_AGD. Describe hands the base form its columns, fields and statements, and the
 * overrides add a date period to the search, the checks before saving and the handling of the
 * history. While a case is edited its lines live only in G_LISTA_AGD: LoadRow fills the grid, the
 * two line buttons change it and SaveChildRows writes it back. The grid keeps at least one data
 * row, so a blank first row stands for an empty history.
 */
#include "services/legal_agenda_form.h"

#include "app/data_module.h"
#include "app/search_period.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/unit_of_work.h"
#include "common/widgets/grid_fit.h"
#include "common/widgets/message_service.h"
#include "services/legal_agenda_report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kLegalAgendaFormName = QStringLiteral("FJUR_P");
// Dates are written to the grid and read back from it as text, so this pattern has to match what
// DateToText produces, or HistoryStatement would skip the lines.
const QString kDateText = QStringLiteral("dd/MM/yyyy");
enum HistoryColumn { HistoryDate, HistoryText };

// The list spells the first status with a capital A, unlike the list box;
// a row just altered shows the list box's text (UpdateListRow).
QString ListedStatus(const QVariant &value)
{
    // The value arrives either as the stored index or, after UpdateListRow, as the status text
    // itself. Text that matches an item passes through unchanged, "2" becomes "Desistência", and
    // anything unknown gives an empty cell.
    const QString stored = value.toString();
    if (TFJUR_P::StatusItems().contains(stored))
        return stored;
    if (stored == QLatin1String("0"))
        return QStringLiteral("Em Andamento");
    if (stored == QLatin1String("1") || stored == QLatin1String("2"))
        return TFJUR_P::StatusItems().at(stored.toInt());
    return {};
}

QPushButton *lineButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // An auto-default button in a dialog can be pressed by Enter from another field; these two
    // change the history, so they react only when used directly.
    b->setAutoDefault(false);
    return b;
}

} // namespace

const QStringList &TFJUR_P::StatusItems()
{
    // The position in this list is the value stored in STATUS, and the report looks names up by
    // the same position. Reordering the items or inserting one before the end would change the
    // meaning of rows already saved.
    static const QStringList items = {QStringLiteral("Em andamento"), QStringLiteral("Arquivado"),
                                      QStringLiteral("Desistência")};
    return items;
}

// Static because its result is an argument to the base constructor, at which point no member of
// this form exists yet.
RegisterDescription TFJUR_P::Describe()
{
    RegisterDescription d;
    d.formName = kLegalAgendaFormName;
    d.formKey = QStringLiteral("FJUR");
    d.caption = QStringLiteral("Agenda Jurídico");

    d.table = QStringLiteral("AJUR");
    d.keyColumn = QStringLiteral("ID_AJUR");
    d.keyWidth = 5;

    d.gridColumns = {
        {QStringLiteral("Código"), 52, QStringLiteral("ID_AJUR")},
        {QStringLiteral("Data"), 86, QStringLiteral("DAT"), FieldFormat::date()},
        {QStringLiteral("Reclamante"), 204, QStringLiteral("RCLTE")},
        {QStringLiteral("Reclamada"), 199, QStringLiteral("RCLDA")},
        {QStringLiteral("Status"), 89, QStringLiteral("STATUS"), FieldFormat::with(&ListedStatus)},
    };
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_AJUR"), QStringLiteral("99999;0;_")},
        {QStringLiteral("Reclamante"), QStringLiteral("RCLTE"), {}, 50},
        {QStringLiteral("Reclamada"), QStringLiteral("RCLDA"), {}, 50},
        {QStringLiteral("Pasta"), QStringLiteral("PASTA"), {}, 50},
        {QStringLiteral("Vara"), QStringLiteral("VARA"), {}, 50},
        {QStringLiteral("Observação"), QStringLiteral("OBS"), {}, 50},
    };
    // The statements are the form's own (ListStatement), with the period.
    d.plainSelect = QStringLiteral("Select * From AJUR WHERE 1=1 ");
    d.filteredOpening = QStringLiteral("Select * FROM AJUR Where (");
    // The status is read as its index, not as the list spells it.
    d.rowSelect = QStringLiteral("Select * FROM AJUR WHERE ID_AJUR = '{KEY}'");

    FieldSpec dat = MakeField("EditDAT", "DAT", QStringLiteral("Data "), FieldKind::Date, 0, 0);
    FieldSpec rclte = MakeField("EditRCLTE", "RCLTE", QStringLiteral("Reclamante"), FieldKind::Text, 1, 0, 4);
    rclte.maxLength = 100;
    rclte.width = 560;
    FieldSpec rclda = MakeField("EditRCLDA", "RCLDA", QStringLiteral("Reclamada"), FieldKind::Text, 2, 0, 4);
    rclda.maxLength = 100;
    rclda.width = 560;
    FieldSpec pasta = MakeField("EditPASTA", "PASTA", QStringLiteral("Processo Pasta"), FieldKind::Text, 0, 1);
    pasta.maxLength = 30;
    pasta.width = 200;
    FieldSpec vara = MakeField("EditVARA", "VARA", QStringLiteral("Vara"), FieldKind::Text, 0, 2);
    vara.maxLength = 30;
    vara.upperCase = false;
    vara.width = 200;
    FieldSpec status = MakeField("EditSTATUS", "STATUS", QStringLiteral("Status"), FieldKind::Combo, 0, 3);
    status.items = StatusItems();
    // The combo stores its position instead of its text, which is why ListedStatus has to turn
    // "0", "1" or "2" back into words for the list.
    status.store = ComboStore::Index;
    status.defaultValue = StatusItems().first();
    FieldSpec obs = MakeField("EditOBS", "OBS", QStringLiteral("Observação"), FieldKind::Memo, 3, 0, 4);
    obs.upperCase = false;
    d.fields = {dat, rclte, rclda, pasta, vara, status, obs};
    d.firstField = QStringLiteral("EditRCLTE");

    d.deleteQuestion = QStringLiteral("Deseja realmente excluir o Cadastro ");
    // Refused deletions and prints are logged under the alteration's operation.
    d.deleteRefusedOperation = LogOperation::Alter;
    d.printRefusedOperation = LogOperation::Alter;

    d.reportFormName = QString::fromLatin1(TFJUR_I::Name);
    d.reportCaption = QStringLiteral("Relatório da Agenda Jurídica");
    d.reportTitle = QStringLiteral("Listagem da Agenda Jurídica");
    d.reportColumns = TFJUR_I::Columns();
    return d;
}

// The order matters: ListStatement reads CB_PER, which is null until buildPeriod has run, and
// LimparLista_AGD needs the grid that buildHistory creates.
TFJUR_P::TFJUR_P(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
    buildPeriod();
    buildHistory();
    LimparLista_AGD();
}

void TFJUR_P::buildPeriod()
{
    const SearchPeriod period = AddSearchPeriod(GB_PESQ, QStringLiteral("Utilizar Periodo"), QStringLiteral("Inicio"),
                                                QStringLiteral("Fim"));
    // ListStatement and FormShow reach the period through these pointers, so they are kept here
    // after the local struct is gone.
    CB_PER = period.CB_PER;
    EditDAT_I = period.EditDAT_I;
    EditDAT_F = period.EditDAT_F;
}

void TFJUR_P::buildHistory()
{
    auto *box = new QGroupBox(QStringLiteral("Reuniões"), P_CAD);
    box->setObjectName(QStringLiteral("GB_AGD"));
    auto *outer = new QVBoxLayout(box);

    // Starts with one data row, the minimum that the rest of the history code relies on.
    G_LISTA_AGD = new QTableWidget(1, 2, box);
    G_LISTA_AGD->setObjectName(QStringLiteral("G_LISTA_AGD"));
    G_LISTA_AGD->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Historico")});
    G_LISTA_AGD->horizontalHeader()->setStretchLastSection(true);
    FitColumnsToContent(G_LISTA_AGD, {76, 558});
    G_LISTA_AGD->setSelectionBehavior(QAbstractItemView::SelectRows);
    G_LISTA_AGD->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells cannot be typed into; lines change only through the editor below the grid, which is
    // how BitBtn1Click can keep a single line per date.
    G_LISTA_AGD->setEditTriggers(QAbstractItemView::NoEditTriggers);
    G_LISTA_AGD->setTabKeyNavigation(false);
    G_LISTA_AGD->setWordWrap(false);
    G_LISTA_AGD->verticalHeader()->hide();
    G_LISTA_AGD->setMinimumHeight(110);
    connect(G_LISTA_AGD, &QTableWidget::cellDoubleClicked, this, [this] { G_LISTA_AGDDblClick(); });
    outer->addWidget(G_LISTA_AGD, 1);

    auto *editor = new QGridLayout;
    auto *dateLabel = new QLabel(QStringLiteral("Data Cadastro"), box);
    EditDAT_AGD = new QDateEdit(box);
    EditDAT_AGD->setObjectName(QStringLiteral("EditDAT_AGD"));
    EditDAT_AGD->setCalendarPopup(true);
    EditDAT_AGD->setDisplayFormat(kDateText);
    EditDAT_AGD->setDate(Clock::Today());
    dateLabel->setBuddy(EditDAT_AGD);
    auto *textLabel = new QLabel(QStringLiteral("Histórico"), box);
    EditHIS = new QPlainTextEdit(box);
    EditHIS->setObjectName(QStringLiteral("EditHIS"));
    // Tab moves on to the next control instead of putting a tab character into the text.
    EditHIS->setTabChangesFocus(true);
    // Room for three lines of text plus 12 pixels: a font 16 pixels high gives 16 * 3 + 12 = 60.
    EditHIS->setFixedHeight(EditHIS->fontMetrics().height() * 3 + 12);
    textLabel->setBuddy(EditHIS);
    BitBtn1 = lineButton(box, "BitBtn1", QStringLiteral("Inserir / Alterar"));
    BitBtn2 = lineButton(box, "BitBtn2", QStringLiteral("Excluir / Cancelar"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addStretch(1);
    editor->addWidget(dateLabel, 0, 0);
    editor->addWidget(EditDAT_AGD, 1, 0, Qt::AlignTop);
    editor->addWidget(textLabel, 0, 1);
    editor->addWidget(EditHIS, 1, 1);
    editor->addLayout(buttons, 1, 2);
    editor->setColumnStretch(1, 1);
    outer->addLayout(editor);

    // Inserting at count - 1 places the box just before the layout's last item, which therefore
    // remains last. The stretch of 1 lets the history take up spare height.
    EditPageLayout()->insertWidget(EditPageLayout()->count() - 1, box, 1);
}

// --- search ---------------------------------------------------------------

QString TFJUR_P::ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const
{
    // The condition starts with " AND", so it can only follow a WHERE that already holds one;
    // plainSelect ends in "1=1" for that purpose. BETWEEN includes both end dates.
    QString period;
    if (CB_PER->isChecked())
        period = QStringLiteral(" AND DAT BETWEEN ") + SqlDate(EditDAT_I->date()) + QStringLiteral(" AND ")
                 + SqlDate(EditDAT_F->date());
    // Without a search text every case of the period is listed, or every case at all when the
    // period is unticked. The chosen search column still decides the order.
    if (typedText.isEmpty())
        return Description().plainSelect + period + QLatin1Char('\n') + QStringLiteral("Order By ") + item.column;
    // The period goes after the LIKE and before the line break, so that it narrows the text search
    // and stays ahead of Order By.
    return QStringLiteral("Select * FROM AJUR Where AJUR.") + item.column + QStringLiteral(" LIKE ")
           + SearchPattern(typedText, anywhere) + period + QLatin1Char('\n') + QStringLiteral("Order By AJUR.")
           + item.column;
}

void TFJUR_P::FormShow()
{
    // The period is filled in before the base form's own show code and CB_FIELDChange, so both run
    // with the current month's dates already in place.
    ShowCurrentMonth({CB_PER, EditDAT_I, EditDAT_F});
    MaintenanceForm::FormShow();
    CB_FIELDChange();
    LimparLista_AGD();
}

// --- the case on the edit page ----------------------------------------------------

void TFJUR_P::LoadRow(const QString &key)
{
    // The base goes first because MontarLista_AGD takes the key from EditCOD and not from this
    // parameter.
    MaintenanceForm::LoadRow(key);
    if (key.isEmpty())
        qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT")))->setDate(Clock::Today());
    clearLineEditor();
    // Emptying the grid comes before loading because MontarLista_AGD only adds rows as it needs
    // them. After a case with five lines, one with a single line would otherwise still show the
    // other four.
    LimparLista_AGD();
    if (!key.isEmpty())
        MontarLista_AGD();
}

// A new case must not inherit the history or the half-typed line of the case shown before it.
void TFJUR_P::NewRowDefaults()
{
    MaintenanceForm::NewRowDefaults();
    clearLineEditor();
    LimparLista_AGD();
}

bool TFJUR_P::Validate()
{
    // Only an empty text is refused: blanks pass, as typed.
    const struct {
        const char *field;
        const char *subject;
        // The Portuguese article that goes with the subject, needed to word the message: "o" for
        // Reclamante, "a" for Vara.
        const char *article;
    } required[] = {
        {"EditRCLTE", "Reclamante", "o"},
        {"EditRCLDA", "Reclamado", "o"},
        {"EditVARA", "Vara", "a"},
        {"EditPASTA", "Pasta", "a"},
        {"EditOBS", "Observação", "a"},
    };
    for (const auto &r : required) {
        const QString name = QString::fromLatin1(r.field);
        // The check stops at the first empty field, so the order of the table above decides which
        // warning appears when several are missing.
        if (FieldValue(name).isEmpty()) {
            // The subject is decoded as UTF-8 because "Observação" has letters outside ASCII; the
            // field names and articles are plain ASCII.
            ShowWarning(Worded(kNothingInformedMessage, QString::fromUtf8(r.subject), QString::fromLatin1(r.article)));
            FocusField(name);
            return false;
        }
    }
    return true;
}

void TFJUR_P::UpdateListRow(const QString &key)
{
    MaintenanceForm::UpdateListRow(key);
    // The combo's text is put into the STATUS cell, and ListedStatus lets it through as it is. An
    // empty list has no current row to write to.
    if (ListModel()->HasRows())
        ListModel()->SetValue(QStringLiteral("STATUS"), Row(), ComboField(QStringLiteral("EditSTATUS"))->currentText());
}

// --- saving and deleting ------------------------------------------------------------

QString TFJUR_P::SeenDigest(const QString &key, bool lock)
{
    // The agenda's lines are saved with the case, as the grid shows them.
    const QString legalCase = MaintenanceForm::SeenDigest(key, lock);
    // An empty result is handed on untouched: adding the history part would make it non-empty and
    // hide from the caller that the base returned nothing.
    if (legalCase.isEmpty())
        return legalCase;
    return legalCase + QLatin1Char('/')
           + StoredRowsDigest(QStringLiteral("AJUR_AGD"), QStringLiteral("ID_AJUR = ") + SqlQuote(key), QString(),
                              lock);
}

// Runs its statements directly and opens no unit of work itself, so the delete and the insert are
// only kept together by the one the caller has open.
void TFJUR_P::SaveChildRows(const QString &key, bool inserting)
{
    // The stored lines are replaced as a whole: a line removed from the grid
    // goes from the table too.
    if (!inserting)
        FDados->QAUX.ExecSQL(QStringLiteral("DELETE FROM AJUR_AGD WHERE ID_AJUR =") + SqlQuote(key));
    // With an empty history there is nothing to insert, and for an existing case the delete above
    // has already removed the old lines.
    const QString lines = HistoryStatement(key);
    if (!lines.isEmpty())
        FDados->QAUX.ExecSQL(lines);
}

QString TFJUR_P::HistoryStatement(const QString &key) const
{
    // A blank date in the first row means no lines at all, since BitBtn1Click fills that row
    // before it adds another.
    if (HistoryCell(HistoryDate, 1).isEmpty())
        return {};
    QStringList lines;
    // Grid numbering: row 0 is the titles, so three lines give a HistoryRowCount of 4 and the loop
    // visits 1 to 3.
    for (int row = 1; row < HistoryRowCount(); ++row) {
        const QDate date = QDate::fromString(HistoryCell(HistoryDate, row), kDateText);
        if (!date.isValid())
            continue;
        lines << QStringLiteral("(") + SqlQuote(key) + QStringLiteral(", ") + SqlDate(date) + QStringLiteral(", ")
                     + SqlQuote(HistoryCell(HistoryText, row)) + QStringLiteral(")");
    }
    // All lines go into one statement, one bracketed group per line. REPLACE overwrites a row that
    // has the same unique key where INSERT would fail.
    return QStringLiteral("REPLACE INTO AJUR_AGD (ID_AJUR, DAT_AGD, HIS) VALUES \n")
           + lines.join(QStringLiteral(",\n")) + QStringLiteral(";");
}

QStringList TFJUR_P::DeletionStatements(const QString &key) const
{
    // The history lines are listed ahead of the case, so that run in this order no line outlasts
    // the case it belongs to.
    return {QStringLiteral("DELETE FROM AJUR_AGD WHERE ID_AJUR =") + SqlQuote(key), DeleteStatement(key)};
}

void TFJUR_P::B_EXCLUIRClick()
{
    // Without a case on the edit page there is nothing to ask a right for.
    if (EditCOD->text().isEmpty())
        return;
    MaintenanceForm::B_EXCLUIRClick();
}

void TFJUR_P::ConfigureReport(ListReport &report) const
{
    TFJUR_I::Configure(report);
}

bool TFJUR_P::eventFilter(QObject *watched, QEvent *event)
{
    // Enter leaves the notes as it leaves every other field, so the notes
    // keep the form's key preview instead of taking Enter for a new line.
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        && watched == Field(QStringLiteral("EditOBS")))
        return false;
    // Only the focus events of the notes are held back from the base filter; their key presses
    // still reach it, which is how Enter can move on.
    return MaintenanceForm::eventFilter(watched, event);
}

// --- the history grid -----------------------------------------------------------------

int TFJUR_P::HistoryRowCount() const
{
    // Counts the title row as well: a table with one data row returns 2, and the last valid grid
    // row is this value minus 1.
    return G_LISTA_AGD->rowCount() + 1;
}

QString TFJUR_P::HistoryCell(int column, int row) const
{
    // A cell that was not filled has no item, and a row outside the table has none either; both
    // read as empty text.
    const QTableWidgetItem *item = G_LISTA_AGD->item(row - 1, column);
    return item ? item->text() : QString();
}

void TFJUR_P::SetHistoryRow(int row)
{
    // The row is held within the data rows before it is converted. With three lines, 9 becomes
    // grid row 3, which is table row 2, and 0 becomes table row 0.
    G_LISTA_AGD->setCurrentCell(qBound(1, row, HistoryRowCount() - 1) - 1, 0);
}

// The row must already exist in the table. setItem takes ownership of the new items and deletes
// those they replace.
void TFJUR_P::setHistoryLine(int gridRow, const QString &date, const QString &text)
{
    G_LISTA_AGD->setItem(gridRow - 1, HistoryDate, new QTableWidgetItem(date));
    G_LISTA_AGD->setItem(gridRow - 1, HistoryText, new QTableWidgetItem(text));
}

void TFJUR_P::LimparLista_AGD()
{
    G_LISTA_AGD->clearContents();
    G_LISTA_AGD->setRowCount(1);
    setHistoryLine(1, QString(), QString());
    G_LISTA_AGD->setCurrentCell(0, 0);
}

// Expects a grid just emptied by LimparLista_AGD and the case's code in EditCOD. When the query
// finds nothing, the single blank row stays.
void TFJUR_P::MontarLista_AGD()
{
    DataQuery &q = FDados->QAUX;
    q.Open(QStringLiteral("Select * from AJUR_AGD where iD_AJUR = ") + SqlQuote(EditCOD->text()));
    int row = 1;
    for (; !q.Eof(); q.Next(), ++row) {
        // The first line uses the blank row that is already there; each later one extends the
        // table by one row.
        if (row > 1)
            G_LISTA_AGD->setRowCount(row);
        setHistoryLine(row, DateToText(q.Value(QStringLiteral("DAT_AGD")).toDate()), q.Text(QStringLiteral("HIS")));
    }
    q.Close();
    SetHistoryRow(1);
}

void TFJUR_P::clearLineEditor()
{
    EditDAT_AGD->setDate(Clock::Today());
    EditHIS->clear();
}

void TFJUR_P::BitBtn1Click()
{
    const QString text = EditHIS->toPlainText();
    if (text.isEmpty()) {
        ShowWarning(QStringLiteral("Nenhum Historico! Favor verificar."));
        EditHIS->setFocus(Qt::OtherFocusReason);
        return;
    }
    // One line per date: a date already in the grid has its text replaced.
    const QString date = DateToText(EditDAT_AGD->date());
    // Row 0 is the titles, so 0 can serve as "not found" and also ends the search at the first
    // match.
    int target = 0;
    for (int row = 1; row < HistoryRowCount() && target == 0; ++row)
        if (HistoryCell(HistoryDate, row) == date)
            target = row;
    if (target == 0) {
        // A new date goes into the last row if that is blank, otherwise into an added one. An
        // empty grid has a HistoryRowCount of 2, so the target is row 1; once that is filled, the
        // table grows and the target is row 2.
        target = HistoryRowCount() - 1;
        if (!HistoryCell(HistoryDate, target).isEmpty()) {
            G_LISTA_AGD->setRowCount(G_LISTA_AGD->rowCount() + 1);
            target = HistoryRowCount() - 1;
        }
    }
    setHistoryLine(target, date, text);
    SetHistoryRow(target);
    clearLineEditor();
    EditDAT_AGD->setFocus(Qt::OtherFocusReason);
}

void TFJUR_P::BitBtn2Click()
{
    // Text in the box is a line being typed: it is only discarded.
    if (!EditHIS->toPlainText().trimmed().isEmpty()) {
        clearLineEditor();
        return;
    }
    // The last remaining row is blanked instead of removed, which keeps the minimum of one data
    // row.
    if (G_LISTA_AGD->rowCount() <= 1) {
        setHistoryLine(1, QString(), QString());
        return;
    }
    // currentRow is -1 when no cell is current; the first row is taken then.
    const int row = qMax(0, G_LISTA_AGD->currentRow());
    G_LISTA_AGD->removeRow(row);
    // The line that moved up becomes current. After the last of three rows (index 2) is removed,
    // two are left and the selection falls back to index 1.
    G_LISTA_AGD->setCurrentCell(qMin(row, G_LISTA_AGD->rowCount() - 1), 0);
}

// Copies the line into the editor and leaves it in the grid. BitBtn1Click then finds the same date
// and replaces its text.
void TFJUR_P::G_LISTA_AGDDblClick()
{
    const int row = G_LISTA_AGD->currentRow() + 1;
    const QString date = HistoryCell(HistoryDate, row);
    if (date.isEmpty())
        return;
    EditDAT_AGD->setDate(QDate::fromString(date, kDateText));
    EditHIS->setPlainText(HistoryCell(HistoryText, row));
}
