/*
 * Turns the MaintenanceForm template into a window that lists, edits, checks and prints the rows
 * of CADGER_AGD. Describe hands the template its texts, columns and fields; buildEditPage and
 * buildFilters then add the widgets the template has no field for. A search passes through
 * SearchAllowed and ListStatement, which read those filters. A row reaches the boxes through
 * LoadRow or ShowNewRowValues and returns to the table through Validate, DuplicateFound and the
 * insert or update statement. CallDateSql is shared by the duplicate check and both statements, so
 * what is compared is also what is stored.
 */
#include "registers/service_call_agenda_form.h"
#include "registers/contact_box.h"

#include "app/access_control.h"
#include "app/register_pairs.h"
#include "app/data_module.h"
#include "app/picker_launchers.h"
#include "app/search_period.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/stored_text.h"
#include "common/text_utils.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"
#include "common/widgets/ticked_date_time_edit.h"
#include "registers/contact_box.h"
#include "registers/service_call_agenda_report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

const QString kServiceCallAgendaFormName = QStringLiteral("FCADGER_AGD_P");
// The inner join supplies the name the grid and the report show as CADGERNOM; a call whose
// ID_CADGER matches no CADGER row is not listed. The trailing blank lets a Where be appended
// directly.
const QString kSelect = QStringLiteral(
    "Select CADGER_AGD.*, CADGER.NOM as CADGERNOM From CADGER_AGD INNER JOIN CADGER ON "
    "cadger_agd.id_cadger = cadger.id_cadger ");
// The filter entry that adds no condition; ListStatement recognises it by comparing this text.
const QString kTodos = QStringLiteral("Todos");
// Serves both the STATUS field and the CB_STATUS filter. STATUS is stored as text, so the two must
// keep the same wording, and the first entry is the state of a new call.
const QStringList kStatus = {QStringLiteral("Aguardando"), QStringLiteral("Em Andamento"),
                             QStringLiteral("Solucionado"), QStringLiteral("Sem Solução")};
// Used to read times stored as text and to write times into SQL, so both directions keep the same
// form.
const QString kTimeText = QStringLiteral("HH:mm:ss");

// Reads a time whether the driver returns a time value or text. Null gives an invalid QTime, which
// LoadRow takes as "no time".
QTime RecordTime(const QSqlRecord &r, const QString &column)
{
    const QVariant v = r.value(column);
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QTime)
        return v.toTime();
    // Only the first eight characters are parsed, so "14:30:00.0000" becomes 14:30:00. Text
    // without seconds, such as "14:30", does not fit the format and gives an invalid time.
    return QTime::fromString(v.toString().left(8), kTimeText);
}

// The stored text as the item of `combo` that equals it, or no item.
void SelectItem(QComboBox *combo, const QString &text)
{
    combo->setCurrentIndex(combo->findText(text));
}

} // namespace

// Static because the constructor calls it to feed the base class before this object exists;
// nothing in it may depend on a widget.
RegisterDescription TFCADGER_AGD_P::Describe()
{
    RegisterDescription d;
    d.formName = kServiceCallAgendaFormName;
    d.formKey = QStringLiteral("FCADGER_AGD");
    d.caption = QStringLiteral("Manutenção de Cadastro Geral - Agenda");

    d.table = QStringLiteral("CADGER_AGD");
    d.keyColumn = QStringLiteral("ID_CADGER_AGD");
    d.keyWidth = 6;

    d.gridColumns = {
        {QStringLiteral("Código"), 48, QStringLiteral("ID_CADGER_AGD")},
        {QStringLiteral("Chamado"), 62, QStringLiteral("DAT_C"), FieldFormat::date()},
        {QStringLiteral("Hora"), 46, QStringLiteral("HOR_C"), FieldFormat::time()},
        {QStringLiteral("Cliente"), 209, QStringLiteral("CADGERNOM")},
        {QStringLiteral("Agenda"), 55, QStringLiteral("DAT_A"), FieldFormat::date()},
        {QStringLiteral("Hora"), 43, QStringLiteral("HOR_A"), FieldFormat::time()},
        {QStringLiteral("Urgente"), 40, QStringLiteral("URG")},
        {QStringLiteral("Status"), 68, QStringLiteral("STATUS")},
        {QStringLiteral("Resolvido"), 72, QStringLiteral("STATUS_RES")},
    };
    // The columns carry their table's name because ListStatement puts them into a statement over
    // two joined tables, both in the LIKE condition and in Order By.
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("CADGER_AGD.ID_CADGER_AGD"), QStringLiteral("999999;0;_")},
        {QStringLiteral("Cadastro Geral"), QStringLiteral("CADGER.NOM"), {}, 50},
        {QStringLiteral("Solicitadado por"), QStringLiteral("CADGER_AGD.SOL")},
        {QStringLiteral("Contato"), QStringLiteral("CADGER_AGD.CON")},
        {QStringLiteral("Responsavel"), QStringLiteral("CADGER_AGD.RES")},
    };
    // The form builds its own list statement (ListStatement); these keep
    // the template's a valid one.
    d.plainSelect = kSelect + QStringLiteral("WHERE 1=1");
    d.filteredOpening = kSelect + QStringLiteral("Where 1=1 and (");

    FieldSpec sol = MakeField("EditSOL", "SOL", QStringLiteral("Solicitado por"), FieldKind::Text, 0, 0, 2);
    sol.maxLength = 60;
    sol.upperCase = false;
    FieldSpec urg = MakeField("EditURG", "URG", QStringLiteral("Urgente"), FieldKind::Combo, 0, 2);
    urg.items = {QStringLiteral("Não"), QStringLiteral("Sim")};
    // The words themselves are stored, which is why ListStatement can compare URG with the
    // filter's text and LoadRow can test for "Sim".
    urg.store = ComboStore::Text;
    urg.defaultValue = QStringLiteral("Não");
    FieldSpec datC = MakeField("EditDAT_C", "DAT_C", QStringLiteral("Data Chamado"), FieldKind::Date, 1, 0);
    FieldSpec con = MakeField("EditCON", "CON", QStringLiteral("Dados para contato"), FieldKind::Text, 1, 2, 2);
    con.maxLength = 60;
    FieldSpec res =
        MakeField("EditRES", "RES", QStringLiteral("Responsavel pelo atendimento"), FieldKind::Text, 2, 2, 2);
    res.maxLength = 30;
    res.upperCase = false;
    FieldSpec status = MakeField("EditSTATUS", "STATUS", QStringLiteral("Status"), FieldKind::Combo, 3, 0);
    status.items = kStatus;
    status.store = ComboStore::Text;
    status.defaultValue = kStatus.first();
    FieldSpec statusRes =
        MakeField("EditSTATUS_RES", "STATUS_RES", QStringLiteral("Resolvido como"), FieldKind::Combo, 3, 1);
    statusRes.items = {QStringLiteral("Telefone"), QStringLiteral("Assist Remota"), QStringLiteral("In Loco")};
    // No default here: a new call has not been resolved yet, and ShowNewRowValues leaves this box
    // without a selection.
    statusRes.store = ComboStore::Text;
    FieldSpec obs = MakeField("EditOBS", "OBS", QStringLiteral("Observações"), FieldKind::Memo, 4, 0, 4);
    d.fields = {sol, urg, datC, con, res, status, statusRes, obs};
    // The counterparty code comes first; it is no field of the template's.
    d.firstField = QStringLiteral("EditID_CADGER");

    // Nothing refers to a service call, so no guard stands before the question.
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir o registro da Agenda ");

    d.insertLogText = QStringLiteral("FCADGER_AGD -Inserido Dados");
    d.alterLogText = QStringLiteral("FCADGER_AGD - Alterando Dados");
    d.deleteLogText = QStringLiteral("FCADGER_AGD_P - Excluindo Dados");
    d.printLogText = QStringLiteral("FCADGER_AGD - Imprimindo Dados");
    d.insertRefusedText = QStringLiteral("Acesso negado FCADGER_AGD_P - Inserir Dados");
    // A refused print is logged as an opening refusal on this form.
    d.printRefusedOperation = LogOperation::Open;

    d.reportFormName = QString::fromLatin1(TFCADGER_AGD_I::Name);
    // The constructor of TFCADGER_AGD_I spells out this caption and the title below again, so a
    // change of wording belongs in both places.
    d.reportCaption = QStringLiteral("Relatório de Cadastro Geral - Agenda");
    d.reportTitle = QStringLiteral("Listagem de Cadastro Geral - Agenda");
    d.reportColumns = TFCADGER_AGD_I::Columns();
    return d;
}

// The base class is built first and brings P_CAD, GB_PESQ and the fields of Describe, which the
// two build steps look up and extend.
TFCADGER_AGD_P::TFCADGER_AGD_P(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
    buildEditPage();
    buildFilters();
    resize(900, 620);
}

// Adds the counterparty pair, the call time and the two ticked schedule boxes, then sets a tab
// order that runs through these and the template's fields together.
void TFCADGER_AGD_P::buildEditPage()
{
    LookupPairSettings s = RegisterPairs::GeneralRegister().Settings(kServiceCallAgendaFormName);
    s.clearNameWithCode = false;
    CADGER = new LookupPair(s, P_CAD);

    EditHOR_C = new QTimeEdit(P_CAD);
    EditHOR_C->setObjectName(QStringLiteral("EditHOR_C"));
    // The box hides the seconds its value may still hold; CallTimeText cuts them off before the
    // time is stored.
    EditHOR_C->setDisplayFormat(QStringLiteral("HH:mm"));
    EditDAT_A = new TickedDateTimeEdit(TickedDateTimeEdit::Kind::Date, QStringLiteral("EditDAT_A"),
                                       QStringLiteral("Data Agenda"), P_CAD);
    EditHOR_A = new TickedDateTimeEdit(TickedDateTimeEdit::Kind::Time, QStringLiteral("EditHOR_A"),
                                       QStringLiteral("Hora Agenda"), P_CAD);

    auto *pair = new QVBoxLayout;
    pair->setSpacing(1);
    pair->addWidget(new QLabel(QStringLiteral("Dados do Cadastro Geral (Código / Nome)"), P_CAD));
    pair->addWidget(CADGER);
    // Position 0 puts the counterparty above everything the template has laid out on the page.
    EditPageLayout()->insertLayout(0, pair);

    // The call time sits beside the call date and the schedule under them,
    // in the template's grid of fields when it is there.
    auto cell = [this](QWidget *w, const QString &label) {
        // Stacks an optional caption over a widget. The schedule boxes pass an empty caption
        // because they already received their text when they were created.
        auto *c = new QVBoxLayout;
        c->setSpacing(1);
        if (!label.isEmpty())
            c->addWidget(new QLabel(label, P_CAD));
        c->addWidget(w);
        return c;
    };
    // Takes the first grid among the page's items. The pair just inserted is a QVBoxLayout, so the
    // cast yields null for it and the loop moves on; widgets and spacers have no layout and are
    // passed over in the same way.
    QGridLayout *grid = nullptr;
    for (int i = 0; i < EditPageLayout()->count() && !grid; ++i)
        grid = qobject_cast<QGridLayout *>(EditPageLayout()->itemAt(i)->layout());
    if (grid) {
        // These three cells are the ones Describe leaves free: the call date stands at 1, 0 and
        // the contact and handler fields begin at column 2. A field moved there in Describe would
        // overlap these boxes.
        grid->addLayout(cell(EditHOR_C, QStringLiteral("Hora Chamado")), 1, 1, Qt::AlignLeft | Qt::AlignTop);
        grid->addLayout(cell(EditDAT_A, QString()), 2, 0, Qt::AlignLeft | Qt::AlignBottom);
        grid->addLayout(cell(EditHOR_A, QString()), 2, 1, Qt::AlignLeft | Qt::AlignBottom);
    } else {
        auto *row = new QHBoxLayout;
        row->addLayout(cell(EditHOR_C, QStringLiteral("Hora Chamado")));
        row->addWidget(EditDAT_A);
        row->addWidget(EditHOR_A);
        row->addStretch(1);
        // Without a grid the boxes form a row of their own, placed before the page's last item.
        EditPageLayout()->insertLayout(EditPageLayout()->count() - 1, row);
    }

    // The order the clerk fills a call in. It starts with the counterparty code, which Describe
    // also names as the first field.
    const QList<QWidget *> order = {
        CADGER->CodeEdit, CADGER->NameEdit, Field(QStringLiteral("EditSOL")), Field(QStringLiteral("EditURG")),
        Field(QStringLiteral("EditDAT_C")), EditHOR_C, Field(QStringLiteral("EditCON")), EditDAT_A->Check,
        EditDAT_A->Edit, EditHOR_A->Check, EditHOR_A->Edit, Field(QStringLiteral("EditRES")),
        Field(QStringLiteral("EditSTATUS")), Field(QStringLiteral("EditSTATUS_RES")), Field(QStringLiteral("EditOBS")),
    };
    // setTabOrder links two widgets at a time, so the chain is built from neighbouring pairs.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

void TFCADGER_AGD_P::buildFilters()
{
    const SearchPeriod period =
        AddSearchPeriod(GB_PESQ, QStringLiteral("Utilizar Período"), QStringLiteral("Inicio"), QStringLiteral("Fim"));
    CB_PER = period.CB_PER;
    // The date boxes and radio buttons start enabled, which fits a ticked box. setChecked does not
    // emit clicked, so a different starting state would need a call to CB_PERClick as well.
    CB_PER->setChecked(true);
    EditDAT_I = period.EditDAT_I;
    EditDAT_F = period.EditDAT_F;
    auto *kind = new QGroupBox(QStringLiteral(" Data "), GB_PESQ);
    auto *kindRow = new QHBoxLayout(kind);
    kindRow->setContentsMargins(4, 0, 4, 0);
    RB_CHAMADO = new QRadioButton(QStringLiteral("Chamado"), kind);
    RB_CHAMADO->setObjectName(QStringLiteral("RB_CHAMADO"));
    RB_AGENDA = new QRadioButton(QStringLiteral("Agenda"), kind);
    RB_AGENDA->setObjectName(QStringLiteral("RB_AGENDA"));
    RB_CHAMADO->setChecked(true);
    kindRow->addWidget(RB_CHAMADO);
    kindRow->addWidget(RB_AGENDA);
    CB_STATUS = new QComboBox(GB_PESQ);
    CB_STATUS->setObjectName(QStringLiteral("CB_STATUS"));
    CB_STATUS->addItems(kStatus);
    CB_STATUS->addItem(kTodos);
    CB_STATUS->setCurrentText(kTodos);
    CB_URG = new QComboBox(GB_PESQ);
    CB_URG->setObjectName(QStringLiteral("CB_URG"));
    CB_URG->addItems({QStringLiteral("Não"), QStringLiteral("Sim"), kTodos});
    CB_URG->setCurrentText(kTodos);
    LabelVERCONTATO = new QLabel(QStringLiteral("<a href=\"contato\">Contato Cadastro</a>"), GB_PESQ);
    LabelVERCONTATO->setObjectName(QStringLiteral("LabelVERCONTATO"));
    LabelVERCONTATO->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(LabelVERCONTATO, &QLabel::linkActivated, this, [this] { LabelVERCONTATOClick(); });
    connect(CB_PER, &QCheckBox::clicked, this, [this] { CB_PERClick(); });

    // The other filters follow the period; the contact link closes the row.
    QHBoxLayout *row = period.Row;
    // Insertion starts in front of the row's last item, and at++ keeps the listed order. With six
    // items, kind goes to position 5, the Status label to 6 and so on, while the former last item
    // moves to the right of them all.
    int at = row->count() - 1;
    const QList<QWidget *> filters = {kind, new QLabel(QStringLiteral("Status"), GB_PESQ), CB_STATUS,
                                      new QLabel(QStringLiteral("Urgente"), GB_PESQ), CB_URG};
    for (QWidget *w : filters)
        row->insertWidget(at++, w);
    row->addWidget(LabelVERCONTATO);
}

void TFCADGER_AGD_P::FocusOn(QWidget *w)
{
    // A null or disabled widget is ignored. The edit page is brought to the front first, because a
    // widget on a hidden page cannot show the focus.
    if (w && w->isEnabled()) {
        PC_CAD->setCurrentWidget(TS_CAD);
        w->setFocus(Qt::OtherFocusReason);
    }
}

// --- search ---------------------------------------------------------------

void TFCADGER_AGD_P::CB_PERClick()
{
    // The choice between call and schedule date matters only within a period, so the radio buttons
    // are switched together with the two dates.
    const bool on = CB_PER->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(EditDAT_I), static_cast<QWidget *>(EditDAT_F),
                       static_cast<QWidget *>(RB_CHAMADO), static_cast<QWidget *>(RB_AGENDA)})
        w->setEnabled(on);
}

// Builds the statement in two lines, the conditions and then the order. Searching by name with no
// text and a period on the call date gives "... WHERE 1=1 and (CADGER_AGD.DAT_C between ... and
// ...)" followed by "Order By CADGER.NOM,CADGER_AGD.HOR_C".
QString TFCADGER_AGD_P::ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const
{
    // Both branches below open the Where clause with 1=1, so each later filter can simply append "
    // and (...)" whether or not text was typed.
    QString first = kSelect;
    if (!typedText.isEmpty())
        first += QStringLiteral("Where 1=1 and (") + item.column + QStringLiteral(" LIKE ")
                 + SearchPattern(typedText, anywhere) + QStringLiteral(") ");
    else
        first += QStringLiteral("WHERE 1=1");
    // Stays empty without a period, and the order then has the search column alone. With one, rows
    // equal in that column follow the hour belonging to the date being filtered.
    QString timeColumn;
    if (CB_PER->isChecked()) {
        const bool agenda = RB_AGENDA->isChecked();
        const QString dateColumn = agenda ? QStringLiteral("CADGER_AGD.DAT_A") : QStringLiteral("CADGER_AGD.DAT_C");
        timeColumn = agenda ? QStringLiteral("CADGER_AGD.HOR_A") : QStringLiteral("CADGER_AGD.HOR_C");
        first += QStringLiteral(" and (") + dateColumn + QStringLiteral(" between ") + SqlDate(EditDAT_I->date())
                 + QStringLiteral(" and ") + SqlDate(EditDAT_F->date()) + QStringLiteral(")");
    }
    if (CB_URG->currentText() != kTodos)
        first += QStringLiteral(" and (CADGER_AGD.URG = ") + SqlQuote(CB_URG->currentText()) + QStringLiteral(")");
    if (CB_STATUS->currentText() != kTodos)
        first += QStringLiteral(" and (CADGER_AGD.STATUS = ") + SqlQuote(CB_STATUS->currentText())
                 + QStringLiteral(")");
    QString second = QStringLiteral("Order By ") + item.column;
    if (!timeColumn.isEmpty())
        second += QLatin1Char(',') + timeColumn;
    return first + QLatin1Char('\n') + second;
}

bool TFCADGER_AGD_P::SearchAllowed()
{
    // Equal dates pass and select a single day. With the period unticked the dates are not used,
    // so their order does not matter.
    if (CB_PER->isChecked() && EditDAT_I->date() > EditDAT_F->date()) {
        ShowWarning(QStringLiteral("Data Inicial Maior que Final! Favor Verificar."));
        return false;
    }
    return true;
}

void TFCADGER_AGD_P::FormShow()
{
    // The dates are set before the template's opening steps, so anything those steps read from the
    // filters is already today's period.
    EditDAT_I->setDate(Clock::Today());
    EditDAT_F->setDate(Clock::Today());
    MaintenanceForm::FormShow();
}

void TFCADGER_AGD_P::LabelVERCONTATOClick()
{
    // Uses the code standing in the edit page, so the contact shown follows the row last loaded or
    // the code typed since.
    Guarded([&] { ShowGeneralRegisterContact(CADGER->Code()); });
}

// --- showing a call -----------------------------------------------------------

void TFCADGER_AGD_P::ShowNewRowValues()
{
    // Resets each box by hand, since the previous row's values would otherwise remain. It does not
    // move the focus, which lets LoadRow use it for an empty key as well.
    EditCOD->clear();
    CADGER->Clear();
    for (const char *name : {"EditSOL", "EditCON", "EditRES"})
        LineField(QString::fromLatin1(name))->clear();
    SetFieldValue(QStringLiteral("EditOBS"), QVariant());
    ComboField(QStringLiteral("EditURG"))->setCurrentText(QStringLiteral("Não"));
    qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT_C")))->setDate(Clock::Today());
    // Seconds are dropped at once, so the box holds exactly the minute it shows.
    EditHOR_C->setTime(WholeMinute(Clock::Time()));
    // Today's date is prepared but unticked: the clerk gets a sensible start on ticking it, and
    // until then AgendaDateSql stores Null.
    EditDAT_A->SetDate(Clock::Today());
    EditDAT_A->SetChecked(false);
    EditHOR_A->SetTime(Clock::Time());
    EditHOR_A->SetChecked(false);
    ComboField(QStringLiteral("EditSTATUS"))->setCurrentText(kStatus.first());
    ComboField(QStringLiteral("EditSTATUS_RES"))->setCurrentIndex(-1);
}

void TFCADGER_AGD_P::NewRowDefaults()
{
    ShowNewRowValues();
    FocusOn(CADGER->CodeEdit);
}

// Reads the row afresh from the table by its key instead of from the list, whose rows may be
// older. An empty key shows the values of a new call.
void TFCADGER_AGD_P::LoadRow(const QString &key)
{
    if (key.isEmpty()) {
        ShowNewRowValues();
        return;
    }
    EditCOD->setText(key);
    DataQuery &q = FDados->QTMP;
    q.Open(QStringLiteral("Select * From CADGER_AGD where ID_CADGER_AGD = ") + SqlQuote(key));
    // The name look-up below may open a picker that uses the shared queries.
    const QSqlRecord r = q.Query().record();
    q.Close();

    const QString code = StoredText(r, QStringLiteral("ID_CADGER")).trimmed();
    LineField(QStringLiteral("EditSOL"))->setText(StoredText(r, QStringLiteral("SOL")));
    // Anything other than exactly "Sim", including an empty value, is shown as "Não", so the box
    // always has a selection.
    ComboField(QStringLiteral("EditURG"))
        ->setCurrentText(StoredText(r, QStringLiteral("URG")) == QLatin1String("Sim") ? QStringLiteral("Sim")
                                                                                      : QStringLiteral("Não"));
    qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT_C")))->setDate(StoredDate(r, QStringLiteral("DAT_C")));
    EditHOR_C->setTime(RecordTime(r, QStringLiteral("HOR_C")));
    LineField(QStringLiteral("EditCON"))->setText(StoredText(r, QStringLiteral("CON")));
    const QDate agenda = StoredDate(r, QStringLiteral("DAT_A"));
    // With no schedule date the stored hour is not even read, in line with AgendaTimeSql, which
    // does not store an hour without its day.
    if (!agenda.isValid()) {
        EditDAT_A->SetDate(Clock::Today());
        EditDAT_A->SetChecked(false);
        EditHOR_A->SetTime(Clock::Time());
        EditHOR_A->SetChecked(false);
    } else {
        EditDAT_A->SetDate(agenda);
        EditDAT_A->SetChecked(true);
        const QTime at = RecordTime(r, QStringLiteral("HOR_A"));
        // A scheduled day may lack an hour. The box then offers the current time, but its tick
        // stays off and saving writes Null again.
        EditHOR_A->SetTime(at.isValid() ? at : Clock::Time());
        EditHOR_A->SetChecked(at.isValid());
    }
    LineField(QStringLiteral("EditRES"))->setText(StoredText(r, QStringLiteral("RES")));
    SelectItem(ComboField(QStringLiteral("EditSTATUS")), StoredText(r, QStringLiteral("STATUS")));
    SelectItem(ComboField(QStringLiteral("EditSTATUS_RES")), StoredText(r, QStringLiteral("STATUS_RES")));
    SetFieldValue(QStringLiteral("EditOBS"), StoredText(r, QStringLiteral("OBS")));
    // The counterparty's name, as on leaving its code.
    CADGER->ShowCode(code);
}

// --- saving -------------------------------------------------------------------

QString TFCADGER_AGD_P::CallDateSql() const
{
    return SqlDate(qobject_cast<const QDateEdit *>(Field(QStringLiteral("EditDAT_C")))->date());
}

QString TFCADGER_AGD_P::CallTimeText() const
{
    // The minute the box shows; the seconds of the moment the row was started
    // would keep apart two calls the clerk sees at the same time.
    return WholeMinute(EditHOR_C->time()).toString(kTimeText);
}

QString TFCADGER_AGD_P::AgendaDateSql() const
{
    // Null is returned as a bare SQL keyword; callers must not quote the result again.
    return EditDAT_A->Checked() ? SqlDate(EditDAT_A->Date()) : QStringLiteral("Null");
}

QString TFCADGER_AGD_P::AgendaTimeSql() const
{
    // A time without its day means nothing.
    if (!EditDAT_A->Checked() || !EditHOR_A->Checked())
        return QStringLiteral("Null");
    // Not cut to the minute as the call time is; DuplicateFound does not compare the schedule.
    return SqlQuote(EditHOR_A->Time().toString(kTimeText));
}

bool TFCADGER_AGD_P::Validate()
{
    // The counterparty is the one entry this check demands. A code of blanks counts as empty.
    if (CADGER->Code().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("Nenhum Cadastro Geral informado! Favor verificar."));
        FocusOn(CADGER->CodeEdit);
        return false;
    }
    return true;
}

// Looks for another call of the same counterparty on the same date and in the same minute. A clash
// is reported with the code of the row found, and true tells the caller that there is one.
bool TFCADGER_AGD_P::DuplicateFound(bool inserting, const QString &key)
{
    // At the minute: calls stored with the seconds of the clock still clash.
    QString sql = QStringLiteral("Select * From CADGER_AGD Where (ID_CADGER = ") + SqlQuote(CADGER->Code())
                  + QStringLiteral(") and (DAT_C = ") + CallDateSql() + QStringLiteral(") and ")
                  + SqlSameMinute(QStringLiteral("HOR_C"), EditHOR_C->time());
    // An altered row would otherwise match itself and could not be saved with its date and time
    // unchanged.
    if (!inserting)
        sql += QStringLiteral(" and (ID_CADGER_AGD <> ") + SqlQuote(key) + QStringLiteral(")");
    const QString found = DuplicateKey(sql, QStringLiteral("ID_CADGER_AGD"));
    if (found.isEmpty())
        return false;
    ShowWarning(QStringLiteral("Agenda de Cadastro Geral já cadastrada com o Código [ '") + found
                + QStringLiteral("' ]! Favor verificar."));
    FocusOn(inserting ? static_cast<QWidget *>(EditHOR_C) : static_cast<QWidget *>(CADGER->CodeEdit));
    return true;
}

// The statement names no columns, so the values must follow the column order of CADGER_AGD
// exactly. A column added to the table needs its value at the same place here.
QString TFCADGER_AGD_P::InsertStatement(const QString &key) const
{
    const QStringList values = {
        SqlQuote(key),
        SqlQuote(CADGER->Code()),
        CallDateSql(),
        SqlQuote(CallTimeText()),
        AgendaDateSql(),
        AgendaTimeSql(),
        SqlQuote(FieldValue(QStringLiteral("EditURG"))),
        SqlQuote(FieldValue(QStringLiteral("EditRES"))),
        SqlQuote(FieldValue(QStringLiteral("EditCON"))),
        SqlQuote(FieldValue(QStringLiteral("EditSOL"))),
        SqlQuote(FieldValue(QStringLiteral("EditOBS"))),
        SqlQuote(FieldValue(QStringLiteral("EditSTATUS"))),
        SqlQuote(FieldValue(QStringLiteral("EditSTATUS_RES"))),
    };
    return QStringLiteral("Insert Into CADGER_AGD Values (") + values.join(QStringLiteral(", "))
           + QStringLiteral(")");
}

// Writes all columns but the key, changed or not. Columns are named here, so their order is free,
// but a new one has to be added in this statement and in InsertStatement.
QString TFCADGER_AGD_P::UpdateStatement(const QString &key) const
{
    return QStringLiteral("Update CADGER_AGD Set ID_CADGER = ") + SqlQuote(CADGER->Code())
           + QStringLiteral(", DAT_C = ") + CallDateSql() + QStringLiteral(", HOR_C = ") + SqlQuote(CallTimeText())
           + QStringLiteral(", DAT_A = ") + AgendaDateSql() + QStringLiteral(", HOR_A = ") + AgendaTimeSql()
           + QStringLiteral(", URG = ") + SqlQuote(FieldValue(QStringLiteral("EditURG")))
           + QStringLiteral(", RES = ") + SqlQuote(FieldValue(QStringLiteral("EditRES")))
           + QStringLiteral(", CON = ") + SqlQuote(FieldValue(QStringLiteral("EditCON")))
           + QStringLiteral(", SOL = ") + SqlQuote(FieldValue(QStringLiteral("EditSOL")))
           + QStringLiteral(", OBS = ") + SqlQuote(FieldValue(QStringLiteral("EditOBS")))
           + QStringLiteral(", STATUS = ") + SqlQuote(FieldValue(QStringLiteral("EditSTATUS")))
           + QStringLiteral(", STATUS_RES = ") + SqlQuote(FieldValue(QStringLiteral("EditSTATUS_RES")))
           + QStringLiteral(" Where (ID_CADGER_AGD = ") + SqlQuote(key) + QStringLiteral(")");
}

void TFCADGER_AGD_P::UpdateListRow(const QString &)
{
    // A saved alteration searches again: the altered call may have left the
    // filters, and the list shows the counterparty's name from the join.
    B_CANCELARClick();
}

// --- commands -----------------------------------------------------------------

void TFCADGER_AGD_P::B_CANCELARClick()
{
    // The list is searched first, then the selected row is shown, and the buttons are set last so
    // that they reflect the result.
    B_PESQClick();
    G_LISTAClick();
    AtivarButoes();
}

void TFCADGER_AGD_P::B_ALTERARClick()
{
    // The template may decline to start editing, so the focus moves only once edit mode is really
    // on. The state is the first thing to change on an existing call.
    MaintenanceForm::B_ALTERARClick();
    if (InEditMode())
        FocusOn(Field(QStringLiteral("EditSTATUS")));
}

void TFCADGER_AGD_P::PrintList()
{
    // The empty statement keeps the report from opening QAUX; the rows come from the form's listed
    // set instead. The report is a local object that must last until PreviewListRows returns, as
    // the lambda refers to it.
    TFCADGER_AGD_I report({});
    PreviewListRows(QString::fromLatin1(TFCADGER_AGD_I::Name), [&](RowSource &rows) { report.Preview(rows, this); });
}
