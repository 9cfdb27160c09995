/*
 * Keeps the register of consultations: searches and lists them, edits one with its member, company
 * and clinic, saves it and offers to print its guide. The member drives the edit page. Leaving the
 * member's code or name box, or using the button beside them, finds the member, copies phones,
 * papers and company, and settles the patient as the member (kind T) or a dependant (kind D).
 * Those handlers share state: m_loadingRow silences them during a load, m_memberDataOf tells whose
 * data is shown, and TypeChangeMark remembers a change of kind. They also share the queries of
 * FDados, so values are read out before a query is closed.
 */
#include "services/consultation_form.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "app/search_period.h"
#include "app/picker_launchers.h"
#include "app/record_lookup.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/report/report_preview.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"
#include "common/widgets/wait_form.h"
#include "app/report_config_form.h"
#include "common/report/page_frame.h"
#include "services/consultation_report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The name goes into AppState().Tela while this form is the current one; the key is what the
// permission checks and the access log use.
const QString kConsultationFormName = QStringLiteral("FCONS_P");
const QString kConsultationFormKey = QStringLiteral("FCONS");
// The guide's rows in the access log carry this operation.
const QString kGuideOperation = QStringLiteral("4");
const QString kGuideQuestion = QStringLiteral("Imprimir Guia de Consulta?");

// The inner joins leave out a consultation whose member, company or clinic has no matching row, so
// all three codes must be stored for it to be listed. The closing blank lets a WHERE be appended
// directly.
const QString kConsultationSelect = QStringLiteral(
    "SELECT CONS.ID_CONS, CONS.TIP, CONS.TEL_1, CONS.TEL_2, ASS.NOM as ASSNOM, CONS.PAC as PAC, EMP.NOM as EMPNOM, "
    "CLI.NOM as CLINOM, CONS.MED, CONS.ESP, CONS.DAT, CONS.HOR \n"
    "FROM CONS INNER JOIN ASS ON CONS.ID_ASS = ASS.ID_ASS INNER JOIN EMP ON CONS.ID_EMP = EMP.ID_EMP INNER JOIN CLI "
    "ON CONS.ID_CLI = CLI.ID_CLI ");


// A list phone: "(" + digits 1-2 + ")" + digits 3-6 + "-" + digits 7-10; a
// mobile's eleven digits as every phone field shows them.
QString ListPhone(const QVariant &value)
{
    // "1234567890" becomes "(12)3456-7890". A shorter value keeps the punctuation around whatever
    // digits it has.
    const QString s = value.toString();
    if (s.size() == 11)
        return FormatPhone(s);
    return QLatin1Char('(') + s.mid(0, 2) + QLatin1Char(')') + s.mid(2, 4) + QLatin1Char('-') + s.mid(6, 4);
}

// True when focus went to another window or to a popup, where the clerk has not finished with the
// box. The cast needs a focus event, so the caller must test the event type first.
bool LeavesTheForm(const QEvent *event)
{
    const auto reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

RegisterDescription TFCONS_P::Describe()
{
    RegisterDescription d;
    d.formName = kConsultationFormName;
    d.formKey = kConsultationFormKey;
    d.caption = QStringLiteral("Manutenção de Consultas");

    d.table = QStringLiteral("CONS");
    d.keyColumn = QStringLiteral("ID_CONS");
    d.keyWidth = 6;
    d.fullRangeTest = true;

    const FieldFormat phone = FieldFormat::with(&ListPhone);
    d.gridColumns = {
        {QStringLiteral("Código"), 60, QStringLiteral("ID_CONS")},
        {QStringLiteral("Tipo"), 34, QStringLiteral("TIP")},
        {QStringLiteral("Paciente"), 133, QStringLiteral("PAC")},
        {QStringLiteral("Data"), 103, QStringLiteral("DAT"), FieldFormat::date()},
        {QStringLiteral("Hora"), 108, QStringLiteral("HOR")},
        {QStringLiteral("Telefone"), 105, QStringLiteral("TEL_1"), phone},
        {QStringLiteral("Celular"), 98, QStringLiteral("TEL_2"), phone},
    };
    // ListStatement compares these column texts literally to choose its order, so ASS.NOM, EMP.NOM
    // and CLI.NOM must be changed in both places.
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_CONS"), QStringLiteral("999999;0;_")},
        // The companies and clinics have a TIP of their own: named bare, the
        // search would stop on an ambiguous column.
        {QStringLiteral("Tipo"), QStringLiteral("CONS.TIP"), {}, 1},
        {QStringLiteral("Paciente"), QStringLiteral("PAC"), {}, 50},
        {QStringLiteral("Associado"), QStringLiteral("ASS.NOM"), {}, 50},
        {QStringLiteral("Empresa"), QStringLiteral("EMP.NOM"), {}, 50},
        {QStringLiteral("Clinica"), QStringLiteral("CLI.NOM"), {}, 50},
        {QStringLiteral("Especialidade"), QStringLiteral("ESP"), {}, 50},
        {QStringLiteral("Especialista"), QStringLiteral("MED"), {}, 50},
    };
    // The form builds its own list statement (ListStatement); these keep the
    // template's a valid one.
    d.plainSelect = kConsultationSelect + QStringLiteral("WHERE 1=1");
    // Ends inside an open parenthesis, which whatever is appended has to close.
    d.filteredOpening = kConsultationSelect + QStringLiteral("WHERE (");
    d.rowSelect = QStringLiteral("Select * From CONS Where (ID_CONS = '{KEY}')");

    FieldSpec tip = MakeField("EditTIP", "TIP", QStringLiteral("Tipo"), FieldKind::Combo, 0, 0);
    // The order matters: SetKind selects by position, with T at 0 and D at 1.
    tip.items = {QStringLiteral("T"), QStringLiteral("D")};
    tip.store = ComboStore::Text;
    tip.defaultValue = QStringLiteral("T");
    FieldSpec pac =
        MakeField("EditNOM", "PAC", QStringLiteral("Nome do Paciente"), FieldKind::Text, 0, 1, 2).Limit(120);
    // The control names differ from the columns: EditTEL is stored in TEL_1 and EditCEL in TEL_2.
    FieldSpec tel = MakeField("EditTEL", "TEL_1", QStringLiteral("Telefone"), FieldKind::Masked, 1, 0)
                        .Mask(PhoneEditMask);
    FieldSpec cel = MakeField("EditCEL", "TEL_2", QStringLiteral("Celular"), FieldKind::Masked, 1, 1)
                        .Mask(PhoneEditMask);
    FieldSpec ct = MakeField("EditCT", "CTPS", QStringLiteral("Dados da Cart. Trab."), FieldKind::Text, 2, 0).Limit(20);
    FieldSpec ie = MakeField("EditIE", "RG", QStringLiteral("Cart. Identidade"), FieldKind::Text, 2, 1).Limit(20);
    FieldSpec esp = MakeField("EditESP", "ESP", QStringLiteral("Especialidade"), FieldKind::Text, 3, 0).Limit(60);
    FieldSpec med = MakeField("EditMED", "MED", QStringLiteral("Especialista"), FieldKind::Text, 3, 1, 2).Limit(60);
    FieldSpec dat = MakeField("EditDAT_C", "DAT", QStringLiteral("Data da Consulta"), FieldKind::Date, 1, 2);
    // A custom field: the constructor supplies its time box, and CustomFieldValue and
    // SetCustomFieldValue translate between the box and the stored value.
    FieldSpec hor = MakeField("EditHOR", "HOR", QStringLiteral("Hora"), FieldKind::Custom, 2, 2);
    FieldSpec obs = MakeField("EditOBS", "OBS", QStringLiteral("Observações"), FieldKind::Memo, 4, 0, 3);
    obs.upperCase = false;
    // Widths that keep the page inside the window; the texts are short in practice.
    pac.width = 330;
    for (FieldSpec *f : {&ct, &ie, &tel, &cel})
        f->width = 150;
    esp.width = 200;
    med.width = 330;
    // The list takes copies of the specs, so widths and other settings must be in place before
    // this line.
    d.fields = {tip, pac, tel, cel, ct, ie, esp, med, dat, hor, obs};
    d.firstField = QStringLiteral("EditTIP");

    // Nothing refers to a consultation.
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir {TIP} {DES_S} ");

    d.insertLogText = QStringLiteral("FCONS - Incluido Dados");
    d.alterLogText = QStringLiteral("FCONS - Alterado Dados");
    d.deleteLogText = QStringLiteral("FCONS - Excluindo Dados");
    d.printLogText = QStringLiteral("FCONS - Imprimido Dados");
    d.insertRefusedText = QStringLiteral("Acesso negado FCONS - Inserir Dados");
    d.alterRefusedText = QStringLiteral("Acesso negado FCONS - Alterando Dados");
    d.deleteRefusedText = QStringLiteral("Acesso negado FCONS - Excluido Dados");
    d.printRefusedText = QStringLiteral("Acesso negado FCONS - Imprimir Dados");

    d.reportFormName = QString::fromLatin1(TFCONS_I::Name);
    d.reportCaption = QStringLiteral("Relatório de {DES_S}");
    d.reportTitle = QStringLiteral("Listagem de {DES_S}");
    return d;
}

TFCONS_P::TFCONS_P(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
    // The base constructor has already built P_CAD, and the box must be registered under the name
    // used in Describe for the custom field to find it.
    EditHOR = new QTimeEdit(P_CAD);
    EditHOR->setObjectName(QStringLiteral("EditHOR"));
    EditHOR->setDisplayFormat(QStringLiteral("HH:mm"));
    SetCustomField(QStringLiteral("EditHOR"), EditHOR);
    // Patient, phones and papers come from the member or dependant and are not typed. Read-only
    // stops the keyboard only, so the code can still fill these boxes.
    for (const char *name : {"EditNOM", "EditTEL", "EditCEL", "EditCT", "EditIE"})
        LineField(QString::fromLatin1(name))->setReadOnly(true);
    buildEditPage();
    buildPeriod();
    // `activated` fires only when the user chooses an item, not when SetKind sets the index, so
    // loading a row leaves no mark of a changed kind.
    connect(ComboField(QStringLiteral("EditTIP")), &QComboBox::activated, this, [this] { EditTIPChange(); });
    resize(900, 640);
}

void TFCONS_P::buildEditPage()
{
    // Makes either a code box or a name box. With 5 digits the mask is "99999;0;_" and the width 5
    // × 9 + 16 = 61; with 0 digits it is an upper-case text box of at most 60 characters.
    auto line = [this](const char *name, int digits) {
        auto *e = new QLineEdit(P_CAD);
        e->setObjectName(QString::fromLatin1(name));
        if (digits > 0) {
            ApplyEditMask(e, QString(digits, QLatin1Char('9')) + QStringLiteral(";0;_"));
            e->setFixedWidth(digits * 9 + 16);
        } else {
            e->setMaxLength(60);
            SetUpperCase(e);
            e->setMinimumWidth(260);
        }
        return e;
    };
    EditID_ASS = line("EditID_ASS", 5);
    EditASS_NOM = line("EditASS_NOM", 0);
    SB_ASS = new QToolButton(P_CAD);
    SB_ASS->setObjectName(QStringLiteral("SB_ASS"));
    SB_ASS->setText(QStringLiteral("..."));
    // Clicking the button must not take focus from the member boxes, or their exit handlers could
    // open a picker before SB_ASSClick opens its own.
    SB_ASS->setFocusPolicy(Qt::NoFocus);
    EditID_EMP = line("EditID_EMP", 5);
    EditEMP_NOM = line("EditEMP_NOM", 0);
    // The company always follows from the member through SetCompany, so neither of its boxes
    // accepts typing.
    EditID_EMP->setReadOnly(true);
    EditEMP_NOM->setReadOnly(true);

    LookupPairSettings cli;
    cli.table = QStringLiteral("CLI");
    cli.codeEditName = QStringLiteral("EditID_CLI");
    cli.nameEditName = QStringLiteral("EditCLI_NOM");
    cli.buttonName = QStringLiteral("SB_CLI");
    cli.launcher = [](const QString &text, int column) { return OpenClinicSearch(text, column); };
    cli.savedColumn = [] { return SavedSearchColumn(QStringLiteral("FCLI")); };
    cli.telaName = kConsultationFormName;
    CLI = new LookupPair(cli, P_CAD);

    auto row = [this](QWidget *a, QWidget *b, QWidget *c = nullptr) {
        auto *h = new QHBoxLayout;
        h->setSpacing(2);
        h->addWidget(a);
        // The name box takes the spare width of the row; the code box and the button keep theirs.
        h->addWidget(b, 1);
        if (c)
            h->addWidget(c);
        return h;
    };
    auto *pairs = new QVBoxLayout;
    pairs->setSpacing(1);
    pairs->addWidget(new QLabel(QStringLiteral("Dados do Associado (Código e Nome)"), P_CAD));
    pairs->addLayout(row(EditID_ASS, EditASS_NOM, SB_ASS));
    pairs->addWidget(new QLabel(QStringLiteral("Dados da Empresa (Código e Nome)"), P_CAD));
    pairs->addLayout(row(EditID_EMP, EditEMP_NOM));
    pairs->addWidget(new QLabel(QStringLiteral("Dados da Clinica (Código e Nome)"), P_CAD));
    pairs->addWidget(CLI);
    // Member, company and clinic come first, as the consultation is booked.
    EditPageLayout()->insertLayout(0, pairs);

    // QLineEdit has no signal for every loss of focus with its reason, so eventFilter watches
    // these two boxes and runs their exit handlers.
    for (QLineEdit *e : {EditID_ASS, EditASS_NOM})
        e->installEventFilter(this);
    // This signal also fires when the code is set by the program, so the flag keeps a load from
    // querying the member and overwriting the stored patient.
    connect(EditID_ASS, &QLineEdit::textChanged, this, [this] {
        if (!m_loadingRow)
            EditID_ASSChange();
    });
    connect(SB_ASS, &QToolButton::clicked, this, [this] { SB_ASSClick(); });
}

void TFCONS_P::buildPeriod()
{
    const SearchPeriod period = AddSearchPeriod(GB_PESQ, QStringLiteral("Utilizar Período"), QStringLiteral("De..."),
                                                QStringLiteral("Até.."));
    CB_PER = period.CB_PER;
    EditDAT_I = period.EditDAT_I;
    EditDAT_F = period.EditDAT_F;
    // The period starts switched on, so PeriodClause limits the list until the clerk unticks it.
    CB_PER->setChecked(true);
}

void TFCONS_P::FocusOn(QWidget *w)
{
    // A null or disabled widget is ignored. The edit page is brought forward first, because a box
    // on a hidden page cannot take the focus.
    if (w && w->isEnabled()) {
        PC_CAD->setCurrentWidget(TS_CAD);
        w->setFocus(Qt::OtherFocusReason);
    }
}

// --- the hand-over to the member form --------------------------------------

bool TFCONS_P::IsShowing() const
{
    return isVisible();
}

QString TFCONS_P::MemberCode() const
{
    return MaskedText(EditID_ASS).trimmed();
}

QString TFCONS_P::Kind() const
{
    return ComboField(QStringLiteral("EditTIP"))->currentText();
}

// --- search ---------------------------------------------------------------

void TFCONS_P::FormShow()
{
    // The period is prepared before the base class shows the form, so a list opened there is
    // already limited by it.
    ShowCurrentMonth({CB_PER, EditDAT_I, EditDAT_F});
    MaintenanceForm::FormShow();
    // The search text starts empty, whatever the preferences left in it.
    CB_FIELDChange();
}

QString TFCONS_P::PeriodClause() const
{
    // The clause begins with " and ", so it needs a condition before it; ListStatement provides
    // "WHERE 1=1" for that. Both end dates are included.
    if (!CB_PER->isChecked())
        return {};
    return QStringLiteral(" and (DAT >= ") + SqlDate(EditDAT_I->date()) + QStringLiteral(") and (DAT <= ")
           + SqlDate(EditDAT_F->date()) + QStringLiteral(")");
}

QString TFCONS_P::ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const
{
    // The member, company and clinic are searched on their names and ordered by the names shown.
    QString order = item.column;
    if (item.column == QLatin1String("ASS.NOM"))
        order = QStringLiteral("ASSNOM");
    else if (item.column == QLatin1String("EMP.NOM"))
        order = QStringLiteral("EMPNOM");
    else if (item.column == QLatin1String("CLI.NOM"))
        order = QStringLiteral("CLINOM");
    const QString orderLine = QStringLiteral("\nOrder By ") + order;
    // Without typed text only the period limits the list. With it, searching PAC adds "(PAC LIKE
    // ...)" ahead of the period and orders by PAC.
    if (typedText.isEmpty())
        return kConsultationSelect + QStringLiteral("\nWHERE 1=1") + PeriodClause() + orderLine;
    return kConsultationSelect + QStringLiteral("\nWHERE 1=1 and (") + item.column + QStringLiteral(" LIKE ")
           + SearchPattern(typedText, anywhere) + QStringLiteral(") ") + PeriodClause() + orderLine;
}

// --- showing a consultation -------------------------------------------------

QString TFCONS_P::CustomFieldValue(const FieldSpec &spec) const
{
    // A box filled at 14:35:27 shows 14:35 and is saved as "14:35:00".
    if (spec.name == QLatin1String("EditHOR"))
        // The minute the box shows, not the seconds of the moment it was filled.
        return WholeMinute(EditHOR->time()).toString(QStringLiteral("HH:mm:ss"));
    return MaintenanceForm::CustomFieldValue(spec);
}

void TFCONS_P::SetCustomFieldValue(const FieldSpec &spec, const QVariant &value)
{
    if (spec.name != QLatin1String("EditHOR")) {
        MaintenanceForm::SetCustomFieldValue(spec, value);
        return;
    }
    // The value may arrive as a time or as text such as "14:30:00". Null or unreadable text ends
    // as midnight, because a QTimeEdit needs a valid time.
    QTime time = value.typeId() == QMetaType::QTime ? value.toTime() : QTime();
    if (!time.isValid())
        time = QTime::fromString(value.toString(), QStringLiteral("HH:mm:ss"));
    EditHOR->setTime(time.isValid() ? time : QTime(0, 0));
}

QString TFCONS_P::Patient() const
{
    return LineField(QStringLiteral("EditNOM"))->text();
}

void TFCONS_P::SetPatient(const QString &patient)
{
    LineField(QStringLiteral("EditNOM"))->setText(patient);
}

void TFCONS_P::SetKind(const QString &kind)
{
    QComboBox *c = ComboField(QStringLiteral("EditTIP"));
    // Whatever is not exactly "D", an empty kind included, becomes T.
    c->setCurrentIndex(kind == QLatin1String("D") ? 1 : 0);
}

void TFCONS_P::SetMemberCode(const QString &code)
{
    // Outside a load, changing the box to a five-character code runs EditID_ASSChange at once,
    // which rewrites the member's name and the patient. Callers that want another patient must set
    // it after this call.
    SetMaskedText(EditID_ASS, code);
}

void TFCONS_P::SetCompany(const QString &code)
{
    const QString trimmed = code.trimmed();
    // The box keeps the trimmed code, which is what gets saved, while the lookup uses it padded:
    // "12" is searched as "00012". An empty code clears the name without a query.
    SetMaskedText(EditID_EMP, trimmed);
    EditEMP_NOM->setText(trimmed.isEmpty() ? QString()
                                           : LookupField(QStringLiteral("ID_EMP"), QStringLiteral("NOM"),
                                                         QStringLiteral("EMP"), PadZeros(5, trimmed)));
}

void TFCONS_P::LoadRow(const QString &key)
{
    MaintenanceForm::LoadRow(key);
    // Held from here to the end of both paths, so setting the member code does not replace the
    // patient that the base class has just loaded.
    m_loadingRow = true;
    // With no key the page shows an empty consultation, dated today at the current minute.
    if (key.isEmpty()) {
        SetKind(QStringLiteral("T"));
        qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT_C")))->setDate(Clock::Today());
        EditHOR->setTime(WholeMinute(Clock::Time()));
        SetMemberCode(QString());
        EditASS_NOM->clear();
        SetCompany(QString());
        // No member's data is on the page, so the first code entered will make EditID_ASSExit copy
        // it.
        m_memberDataOf.clear();
        CLI->Clear();
        m_loadingRow = false;
        return;
    }
    // The member, company and clinic codes are not among the fields of Describe, so they need a
    // read of their own.
    DataQuery &q = FDados->QTMP;
    q.Open(QStringLiteral("Select TIP, ID_ASS, ID_EMP, ID_CLI From CONS Where (ID_CONS = ") + SqlQuote(key)
           + QStringLiteral(")"));
    // The record is a copy, so its values remain available after the query is closed and while the
    // lookups below run.
    const QSqlRecord r = q.Query().record();
    q.Close();
    // Trimmed because a padded "D " would not compare equal in SetKind and would show as T.
    SetKind(r.value(QStringLiteral("TIP")).toString().trimmed());
    const QString member = r.value(QStringLiteral("ID_ASS")).toString().trimmed();
    SetMemberCode(member);
    EditASS_NOM->setText(member.isEmpty() ? QString()
                                          : LookupField(QStringLiteral("ID_ASS"), QStringLiteral("NOM"),
                                                        QStringLiteral("ASS"), member));
    SetCompany(r.value(QStringLiteral("ID_EMP")).toString());
    // The stored copy stands until another member is chosen.
    m_memberDataOf = member;
    CLI->ShowCode(r.value(QStringLiteral("ID_CLI")).toString());
    m_loadingRow = false;
}

void TFCONS_P::NewRowDefaults()
{
    // Set before the base class fills its defaults, so clearing the member here sets off no
    // lookup.
    m_loadingRow = true;
    MaintenanceForm::NewRowDefaults();
    EditHOR->setTime(WholeMinute(Clock::Time()));
    SetMemberCode(QString());
    EditASS_NOM->clear();
    SetCompany(QString());
    m_memberDataOf.clear();
    CLI->Clear();
    // A change of kind made on the previous record must not decide the patient of the new one.
    TypeChangeMark.clear();
    m_loadingRow = false;
}

// --- member and patient ------------------------------------------------------

void TFCONS_P::EditTIPChange()
{
    // The mark is read when the member's name box is left: "1" then leads to the choice of a
    // dependant, "2" to the member as patient. Only the change to T can set the patient at once,
    // since a dependant still has to be chosen.
    if (Kind() == QLatin1String("D")) {
        TypeChangeMark = QStringLiteral("1");
    } else {
        TypeChangeMark = QStringLiteral("2");
        SetPatient(EditASS_NOM->text());
    }
}

void TFCONS_P::EditID_ASSChange()
{
    const QString code = MaskedText(EditID_ASS).trimmed();
    // This runs on each change of the text, so it waits for a complete code: "0012" does nothing,
    // "00012" queries the member.
    if (code.size() != 5)
        return;
    Guarded([&] {
        DataQuery &q = FDados->QAUX2;
        q.Open(QStringLiteral("Select * from ASS where ID_ASS = ") + SqlQuote(code));
        const QString name = q.Text(QStringLiteral("NOM"));
        q.Close();
        EditASS_NOM->setText(name);
        if (Kind() == QLatin1String("T")) {
            SetPatient(name);
            return;
        }
        DataQuery &dep = FDados->QAUX1;
        dep.Open(QStringLiteral("Select * from ASS_DEP where ID_ASS = ") + SqlQuote(code));
        // For kind D the first dependant the query returns is shown as the patient until one is
        // picked. Without dependants the patient stays blank, which Validate refuses.
        SetPatient(dep.IsEmpty() ? QString() : dep.Text(QStringLiteral("NOM")));
        dep.Close();
    });
}

QString TFCONS_P::PickMember(const QString &text, int column)
{
    // A dependant chosen in an earlier pick belongs to that pick, not to this one.
    m_chosenDependant.clear();
    const QString code = OpenMemberSearch(text, column);
    // The member picker is closed by now, so Tela names this form again.
    AppState().Tela = kConsultationFormName;
    return code;
}

void TFCONS_P::TakePickedMember(const QString &code)
{
    // An empty code, as after a pick without a choice, clears both the code and the name.
    SetMemberCode(code);
    EditASS_NOM->setText(code.isEmpty() ? QString()
                                        : LookupField(QStringLiteral("ID_ASS"), QStringLiteral("NOM"),
                                                      QStringLiteral("ASS"), code));
}

void TFCONS_P::EditID_ASSExit()
{
    Guarded([this] {
        const QString typed = MaskedText(EditID_ASS).trimmed();
        // A blank code is left to EditASS_NOMExit, which opens the picker when the name is blank
        // too.
        if (typed.isEmpty())
            return;
        // Short codes are completed with zeros, so "12" becomes "00012". That is also the length
        // EditID_ASSChange waits for.
        const QString code = PadZeros(5, typed);
        SetMemberCode(code);
        const QString name = LookupField(QStringLiteral("ID_ASS"), QStringLiteral("NOM"), QStringLiteral("ASS"), code);
        // A code without a member opens the picker on that code, and the result of the pick
        // replaces what was typed.
        if (!name.isEmpty())
            EditASS_NOM->setText(name);
        else
            TakePickedMember(PickMember(code, 0));
        // The clerk may go on to the clinic without passing the member's
        // name: the company and papers come with the code, or the
        // consultation is saved without its company (and drops out of the
        // list and the guide, which join it).
        if (MemberCode() != m_memberDataOf)
            CopyMemberData();
    });
}

// Fills phones, papers and company from the member's row. An unknown code blanks them all, so
// nothing of the previous member stays on the page.
void TFCONS_P::CopyMemberData()
{
    const QString code = MaskedText(EditID_ASS).trimmed();
    DataQuery &q = FDados->QAUX2;
    q.Open(QStringLiteral("Select * from ASS where ID_ASS = ") + SqlQuote(code));
    const bool found = !q.IsEmpty();
    const QString cel = found ? q.Text(QStringLiteral("CEL")) : QString();
    const QString tel = found ? q.Text(QStringLiteral("TEL")) : QString();
    const QString ct = found ? q.Text(QStringLiteral("CT")) : QString();
    const QString ie = found ? q.Text(QStringLiteral("IE")) : QString();
    const QString company = found ? q.Text(QStringLiteral("ID_EMP")) : QString();
    // All values are already held in local strings, so the shared query can be closed before
    // SetCompany runs its lookup.
    q.Close();
    SetFieldValue(QStringLiteral("EditCEL"), cel);
    SetFieldValue(QStringLiteral("EditTEL"), tel);
    SetFieldValue(QStringLiteral("EditCT"), ct);
    SetFieldValue(QStringLiteral("EditIE"), ie);
    SetCompany(company);
    // Remembering the code lets EditID_ASSExit skip the copy while the member is unchanged, which
    // keeps the data stored with an old consultation.
    m_memberDataOf = code;
}

void TFCONS_P::ChooseDependant()
{
    const QString code = MaskedText(EditID_ASS).trimmed();
    DataQuery &dep = FDados->QAUX1;
    dep.Open(QStringLiteral("Select * from ASS_DEP where ID_ASS = ") + SqlQuote(code));
    const bool hasDependants = !dep.IsEmpty();
    dep.Close();
    // A member without dependants can only be the patient himself, so the kind is set back to T as
    // well.
    if (!hasDependants) {
        SetPatient(EditASS_NOM->text());
        SetKind(QStringLiteral("T"));
        return;
    }
    ShowWaitForm();
    // The picker opens on this member's dependants; its code is not taken.
    PickMember(QString(), SavedSearchColumn(QStringLiteral("FASS")));
    // PickMember emptied this before opening, so leaving the picker without a dependant blanks the
    // patient, and Validate then stops the save.
    SetPatient(m_chosenDependant);
}

void TFCONS_P::EditASS_NOMExit()
{
    Guarded([this] {
        const QString name = EditASS_NOM->text();
        const bool dependant = Kind() == QLatin1String("D");
        bool taken = false;
        if (!name.isEmpty()) {
            // The typed name must match a member exactly to be accepted here; otherwise the picker
            // opens with that name as its search text.
            const QString code =
                LookupField(QStringLiteral("NOM"), QStringLiteral("ID_ASS"), QStringLiteral("ASS"), name);
            if (!code.isEmpty()) {
                SetMemberCode(code);
            } else {
                m_consultationMemberPick = QStringLiteral("5");
                TakePickedMember(PickMember(name, 1));
                // Set after TakePickedMember, whose change of code may already have written
                // another patient.
                SetPatient(dependant ? m_chosenDependant : EditASS_NOM->text());
                m_consultationMemberPick.clear();
            }
            taken = true;
        } else if (MaskedText(EditID_ASS).trimmed().isEmpty()) {
            TakePickedMember(PickMember(QString(), 1));
            SetPatient(dependant ? m_chosenDependant : EditASS_NOM->text());
            taken = true;
        }
        // With a blank name but a code present nothing was taken, and the page stays as it is.
        if (taken) {
            CopyMemberData();
            // A patient already shown is replaced only after a change of kind. A blank one is
            // settled by the current kind: a dependant to choose for D, the member for T.
            if (!Patient().isEmpty()) {
                if (TypeChangeMark == QLatin1String("1"))
                    ChooseDependant();
                else if (TypeChangeMark == QLatin1String("2"))
                    SetPatient(EditASS_NOM->text());
            } else if (Kind() == QLatin1String("D")) {
                ChooseDependant();
            } else {
                SetPatient(EditASS_NOM->text());
            }
        }
    });
    // Cleared on every exit, so one change of kind is acted on at most once.
    TypeChangeMark.clear();
}

void TFCONS_P::SB_ASSClick()
{
    Guarded([this] {
        ShowWaitForm();
        const QString code = PickMember(QString(), SavedSearchColumn(QStringLiteral("FASS")));
        TakePickedMember(code);
        // Must follow TakePickedMember: the new code may run EditID_ASSChange, which would put the
        // first dependant over the one just chosen.
        SetPatient(Kind() == QLatin1String("D") ? m_chosenDependant : EditASS_NOM->text());
        CopyMemberData();
    });
}

bool TFCONS_P::eventFilter(QObject *watched, QEvent *event)
{
    // The exit handlers can open pickers, so they run only for a real departure from the box while
    // the form is visible and exits are not held. The type test comes first because LeavesTheForm
    // casts the event.
    if (event->type() == QEvent::FocusOut && (watched == EditID_ASS || watched == EditASS_NOM)
        && !LeavesTheForm(event) && isVisible() && !PairExitsHeld::Held(this)) {
        if (watched == EditID_ASS)
            EditID_ASSExit();
        else
            EditASS_NOMExit();
        // Returning false lets the box process its own loss of focus as well.
        return false;
    }
    return MaintenanceForm::eventFilter(watched, event);
}

// --- saving -------------------------------------------------------------------

bool TFCONS_P::Validate()
{
    // The first failing check warns, moves the focus and stops the save, so the clerk sees one
    // message at a time.
    if (Patient().isEmpty()) {
        ShowWarning(Expand(kNoSubjectMessage));
        FocusOn(Field(QStringLiteral("EditNOM")));
        return false;
    }
    if (Kind().isEmpty()) {
        ShowWarning(QStringLiteral("Tipo em branco! Favor verificar."));
        FocusOn(Field(QStringLiteral("EditNOM")));
        return false;
    }
    // The list joins the clinic, so a consultation without one would be saved but never listed.
    if (CLI->Code().isEmpty()) {
        ShowWarning(QStringLiteral("Clinica em branco! Favor verificar."));
        FocusOn(CLI->CodeEdit);
        return false;
    }
    return true;
}

QString TFCONS_P::InsertStatement(const QString &key) const
{
    const auto v = [this](const char *field) { return SqlQuote(FieldValue(QString::fromLatin1(field))); };
    // The insert names no columns, so these fifteen values must follow the column order of CONS
    // exactly. A column added to or moved in the table has to be matched here.
    const QStringList values = {
        SqlQuote(key),
        SqlQuote(MemberCode()),
        SqlQuote(MaskedText(EditID_EMP).trimmed()),
        SqlQuote(CLI->Code()),
        SqlQuote(Kind()),
        v("EditNOM"),
        v("EditTEL"),
        v("EditCEL"),
        v("EditESP"),
        v("EditDAT_C"),
        v("EditHOR"),
        v("EditMED"),
        v("EditCT"),
        v("EditIE"),
        v("EditOBS"),
    };
    return QStringLiteral("Insert Into CONS Values (") + values.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString TFCONS_P::UpdateStatement(const QString &key) const
{
    // Codes and kind are read from their own boxes, the rest through FieldValue. Each column is
    // named, so the order here is free, but TEL_1 must stay with EditTEL and TEL_2 with EditCEL,
    // as in Describe.
    const auto v = [this](const char *field) { return SqlQuote(FieldValue(QString::fromLatin1(field))); };
    return QStringLiteral("Update CONS Set PAC=") + v("EditNOM") + QStringLiteral(", TIP=") + SqlQuote(Kind())
           + QStringLiteral(", ID_ASS=") + SqlQuote(MemberCode()) + QStringLiteral(", ID_EMP=")
           + SqlQuote(MaskedText(EditID_EMP).trimmed()) + QStringLiteral(", ID_CLI=") + SqlQuote(CLI->Code())
           + QStringLiteral(", ESP=") + v("EditESP") + QStringLiteral(", DAT=") + v("EditDAT_C")
           + QStringLiteral(", HOR=") + v("EditHOR") + QStringLiteral(", MED=") + v("EditMED")
           + QStringLiteral(", CTPS=") + v("EditCT") + QStringLiteral(", RG=") + v("EditIE")
           + QStringLiteral(", TEL_2=") + v("EditCEL") + QStringLiteral(", TEL_1=") + v("EditTEL")
           + QStringLiteral(", OBS=") + v("EditOBS") + QStringLiteral(" Where ID_CONS = ") + SqlQuote(key);
}

void TFCONS_P::UpdateListRow(const QString &key)
{
    MaintenanceListModel *model = ListModel();
    // With an empty list there is no row to refresh. Otherwise only the code and the patient are
    // written to the current row.
    if (!model->HasRows())
        return;
    const int row = Row();
    model->SetValue(QStringLiteral("ID_CONS"), row, key);
    model->SetValue(QStringLiteral("PAC"), row, Patient());
}

// --- the guide ------------------------------------------------------------------

QStringList TFCONS_P::GuideStatement(const QString &key)
{
    // The guide of the consultation just saved, by its own code: another
    // station may have saved a later one meanwhile.
    return TFCONS_I::GuideSelect()
           << QStringLiteral("where (CONS.ID_CONS = ") + SqlQuote(key) + QStringLiteral(") and ") + TFCONS_I::GuideJoin();
}

void TFCONS_P::Saved(const QString &key, bool inserting)
{
    // The row is committed: whatever the answer, the form goes on as after a
    // save (the next empty record, or browse state).
    if (!AskYesNo(kGuideQuestion, QStringLiteral("Informação"), false, MessageIcon::Information))
        return;
    // Checked after the clerk agrees to print and before the log entry, so a refused guide is not
    // logged as printed.
    if (!CheckFormPermission(kConsultationFormKey, QStringLiteral("IMP"), kConsultationFormKey, QString(),
                             kGuideOperation, QStringLiteral("Acesso negado FCONS - Imprimir Dados")))
        return;
    WriteAccessLog(AppState().CurrentUserId, kConsultationFormKey, inserting ? key : QString(), kGuideOperation,
                   inserting ? QStringLiteral("FCONS - Imprimido Dados") : QStringLiteral("FCONS - Imprimir Dados"));
    PrintGuide(key);
}

void TFCONS_P::PrintGuide(const QString &key)
{
    DataQuery &q = FDados->QAUX;
    // The shared query may still hold an earlier statement, so it is closed and emptied before the
    // guide's lines are added.
    q.Close();
    q.ClearSql();
    for (const QString &line : GuideStatement(key))
        q.AddSql(line);
    q.Open();
    const GuideDecoration decoration = TFCONS_I::GuideFromParameters();
    // Tela carries the report's name while the preview is open and returns to this form's name at
    // the end.
    AppState().Tela = QString::fromLatin1(TFCONS_I::Name);
    QueryRowSource rows = AuxRowsFromStart();
    ReportPreview::Exec(TFCONS_I::MOD_02(rows, decoration), this);
    // Closed only after the preview returns, when the guide's rows are no longer needed.
    q.Close();
    AppState().Tela = kConsultationFormName;
}

void TFCONS_P::PrintList()
{
    const ListReport described = DescribedListReport();
    ReportDecoration d;
    d.caption = described.Caption;
    d.title = described.TITULO;
    d.rodape = described.RODAPE;
    d.logo = described.EditLOGO;
    d.stretch = described.EditLOGOStretch;
    // The lambda holds the decoration by reference, so it has to run before PrintList returns.
    PreviewListRows(QString::fromLatin1(TFCONS_I::Name),
                    [&](RowSource &rows) { ReportPreview::Exec(TFCONS_I::MOD_01(rows, d), this); });
}
