/*
 * Builds a modal dialog from a description and turns the user's bounds, order and choices into one
 * statement that is previewed or exported. Focus and key events arrive through an application-wide
 * filter: leaving a range edit pads its code or opens a picker, and a new order resets the main
 * range. A print run goes in a fixed order: checks, BeforeStatement, StatementLines into the
 * shared query QAUX, one output, then the access log if something was produced. Look-ups on names
 * use the second query QAUX1, so they leave the report's own query alone. `Tela` and PickerResult
 * are application-wide too, so pickers and previews are followed by putting this form's name back.
 */
#include "report_config_form.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "app/form_registry.h"
#include "app/maintenance_form.h"
#include "app/record_lookup.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/errors.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/unit_of_work.h"
#include "common/widgets/dialog_keys.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/error_message.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/message_service.h"
#include "common/widgets/screen_fit.h"
#include "common/report/report_document.h"
#include "common/report/report_preview.h"
#include "common/report/row_source.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

// Follows the range's subject: "Empresa" gives "Empresa inicial maior que a final! Favor
// verificar."
const QString kGreaterSuffix = QStringLiteral(" inicial maior que a final! Favor verificar.");
const QString kDateGreater = QStringLiteral("Data inicial maior que a final! Favor verificar.");

// Non-owning pointers to the live forms: the constructor adds, the destructor removes. The static
// functions that ask about open forms walk this list.
QList<ReportConfigForm *> &openForms()
{
    static QList<ReportConfigForm *> forms;
    return forms;
}

// Handed out by reference so that SetSpreadsheetFolder writes the same string WriteSheet reads;
// one folder serves all the forms.
QString &sheetFolder()
{
    static QString folder;
    return folder;
}

// A width of 5 gives "99999;0;_".
QString codeMask(int width)
{
    return QString(width, QLatin1Char('9')) + QStringLiteral(";0;_");
}

QPushButton *configButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Enter moves to the next control on this form; it never presses a button.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// Puts the screen's `Tela` back on the form however the preview ended.
class TelaBack {
public:
    explicit TelaBack(QString name) : m_name(std::move(name)) {}
    // Runs during exception unwinding as well, so a preview that throws still leaves `Tela` right.
    ~TelaBack() { AppState().Tela = m_name; }
    TelaBack(const TelaBack &) = delete;
    TelaBack &operator=(const TelaBack &) = delete;

private:
    QString m_name;
};

} // namespace

// ---------------------------------------------------------------------------
// The form
// ---------------------------------------------------------------------------

ReportConfigForm::ReportConfigForm(ReportConfigDescription description, QWidget *parent)
    : QDialog(parent)
    , m_d(std::move(description))
{
    // The widgets are built before the filter goes in, because eventFilter reads the ranges and
    // buttons.
    buildWindow();
    // Installed on the application, not on this dialog, so that keys and focus changes of the
    // child widgets are seen too. The price is that events of other windows come through as well
    // and must be sorted out in eventFilter.
    qApp->installEventFilter(this);
    openForms().append(this);
}

ReportConfigForm::~ReportConfigForm()
{
    // Must happen before the object is gone, or IsOpenInNameOrder and IsNameRangeOpenOn would
    // follow a dangling pointer.
    openForms().removeAll(this);
    qApp->removeEventFilter(this);
}

void ReportConfigForm::buildWindow()
{
    // IsOpenInNameOrder finds the form by this object name.
    setObjectName(m_d.formName);
    setWindowTitle(m_d.caption);
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    // Everything but the buttons scrolls on a screen too small for a
    // report with many ranges.
    auto *root = new QVBoxLayout(this);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("P_PAGE"));
    auto *scroll = new PageScrollArea(page, this);
    root->addWidget(scroll, 1);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);

    auto *groups = new QHBoxLayout;
    RG_TIP = new TRadioGroup(QStringLiteral(" Tipo de Relatório "), m_d.kinds, m_d.kindColumns, page);
    RG_TIP->setObjectName(QStringLiteral("RG_TIP"));
    RG_ORD = new TRadioGroup(m_d.orderTitle, m_d.orders, m_d.orderColumns, page);
    RG_ORD->setObjectName(QStringLiteral("RG_ORD"));
    groups->addWidget(RG_TIP);
    groups->addWidget(RG_ORD);
    outer->addLayout(groups);

    // The order of the description is kept: the first range appended becomes the main one, and
    // CheckRanges goes through them in the same order.
    for (const ReportRange &spec : std::as_const(m_d.ranges)) {
        auto *frame = new QGroupBox(spec.title, page);
        frame->setObjectName(QStringLiteral("GB_") + spec.name);
        auto *row = new QHBoxLayout(frame);
        row->setContentsMargins(8, 4, 8, 4);
        RangeEdits r;
        r.spec = spec;
        r.start = new QLineEdit(frame);
        r.end = new QLineEdit(frame);
        r.start->setObjectName(QStringLiteral("Edit") + spec.name + QStringLiteral("_I"));
        r.end->setObjectName(QStringLiteral("Edit") + spec.name + QStringLiteral("_F"));
        for (QLineEdit *e : {r.start, r.end}) {
            SetUpperCase(e);
            e->setStyleSheet(QStringLiteral("QLineEdit { background: #e4e4e4; }"));
            e->setMinimumWidth(90);
        }
        row->addWidget(new QLabel(QStringLiteral("De"), frame));
        row->addWidget(r.start, 1);
        row->addWidget(new QLabel(QStringLiteral("até"), frame));
        row->addWidget(r.end, 1);
        outer->addWidget(frame);
        m_ranges.append(r);
        // Takes the element stored in the list, not the local `r`: followsOrder recognises the
        // main range by its address, which a copy would not have.
        applyRangeMode(m_ranges.last(), false);
    }

    if (!m_d.filters.isEmpty()) {
        auto *filters = new QHBoxLayout;
        for (const ReportFilter &f : std::as_const(m_d.filters)) {
            auto *label = new QLabel(f.label, page);
            auto *combo = new QComboBox(page);
            combo->setObjectName(f.name);
            combo->addItems(f.items);
            combo->setCurrentIndex(qMax(0, int(f.items.indexOf(f.start))));
            label->setBuddy(combo);
            filters->addWidget(label);
            filters->addWidget(combo);
            m_filters.append(combo);
        }
        filters->addStretch(1);
        outer->addLayout(filters);
    }

    // Without a period both date edits stay null, which is why CheckRanges and FormShow test the
    // pointers.
    if (m_d.period) {
        auto *frame = new QGroupBox(m_d.periodTitle, page);
        frame->setObjectName(QStringLiteral("GB_DAT"));
        auto *row = new QHBoxLayout(frame);
        EditDAT_I = new QDateEdit(frame);
        EditDAT_I->setObjectName(QStringLiteral("EditDAT_I"));
        EditDAT_F = new QDateEdit(frame);
        EditDAT_F->setObjectName(QStringLiteral("EditDAT_F"));
        for (QDateEdit *d : {EditDAT_I, EditDAT_F}) {
            d->setCalendarPopup(true);
            d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            // A provisional value: FormShow sets the edits to the first and last day of the month.
            d->setDate(Clock::Today());
        }
        row->addWidget(new QLabel(m_d.periodStartLabel, frame));
        row->addWidget(EditDAT_I, 1);
        row->addWidget(new QLabel(m_d.periodEndLabel, frame));
        row->addWidget(EditDAT_F, 1);
        outer->addWidget(frame);
    }

    // Left empty here; AddFolderList and the derived forms fill it after construction.
    m_extraLayout = new QVBoxLayout;
    outer->addLayout(m_extraLayout);

    auto *bottom = new QHBoxLayout;
    CB_Excel = new QCheckBox(QStringLiteral("Exportar para o Excel"), this);
    CB_Excel->setObjectName(QStringLiteral("CB_Excel"));
    bottom->addWidget(CB_Excel);
    bottom->addStretch(1);
    B_IMPRIMIR = configButton(this, "B_IMPRIMIR", QStringLiteral("&Imprimir"));
    B_CANCELAR = configButton(this, "B_CANCELAR", QStringLiteral("Cancela&r"));
    bottom->addWidget(B_IMPRIMIR);
    bottom->addWidget(B_CANCELAR);
    root->addLayout(bottom);

    // The first choices are made before the signal is connected, so they cannot reach RG_ORDClick
    // while the form is being built.
    RG_TIP->SetItemIndex(0);
    RG_ORD->SetItemIndex(0);
    // The slots are called by name inside lambdas, so a derived form's override is the one that
    // runs.
    connect(RG_ORD, &TRadioGroup::Click, this, [this] { RG_ORDClick(); });
    connect(B_IMPRIMIR, &QPushButton::clicked, this, [this] { B_IMPRIMIRClick(); });
    connect(B_CANCELAR, &QPushButton::clicked, this, [this] { B_CANCELARClick(); });
}

// --- ranges ---------------------------------------------------------------

const ReportConfigForm::RangeEdits *ReportConfigForm::rangeOf(const QString &name) const
{
    // The pointer returned leads into m_ranges and holds only as long as that list is not changed;
    // after buildWindow nothing is added to it.
    for (const RangeEdits &r : m_ranges)
        if (r.spec.name == name)
            return &r;
    return nullptr;
}

const ReportConfigForm::RangeEdits *ReportConfigForm::rangeOfEdit(const QLineEdit *edit, bool *isStart) const
{
    // Also serves as the test whether an edit belongs to this form. `isStart` may be null and is
    // left untouched when nothing matches.
    for (const RangeEdits &r : m_ranges) {
        if (r.start == edit || r.end == edit) {
            if (isStart)
                *isStart = r.start == edit;
            return &r;
        }
    }
    return nullptr;
}

QLineEdit *ReportConfigForm::StartEdit(const QString &range) const
{
    // An unknown range name gives null here and in EndEdit, so a caller must be sure of the name
    // or test the result.
    const RangeEdits *r = rangeOf(range);
    return r ? r->start : nullptr;
}

QLineEdit *ReportConfigForm::EndEdit(const QString &range) const
{
    const RangeEdits *r = rangeOf(range);
    return r ? r->end : nullptr;
}

QComboBox *ReportConfigForm::Filter(const QString &name) const
{
    for (QComboBox *c : m_filters)
        if (c->objectName() == name)
            return c;
    return nullptr;
}

QString ReportConfigForm::FilterText(const QString &name) const
{
    QComboBox *c = Filter(name);
    return c ? c->currentText() : QString();
}

QString ReportConfigForm::MainRange() const
{
    return m_ranges.isEmpty() ? QString() : m_ranges.first().spec.name;
}

bool ReportConfigForm::followsOrder(const RangeEdits &r) const
{
    // Compares addresses, so `r` must be an element of m_ranges itself; a copy of the main range
    // would be taken for an ordinary one.
    return m_d.nameRange && !m_ranges.isEmpty() && &r == &m_ranges.first();
}

bool ReportConfigForm::NameOrder() const
{
    // Reads the order chosen now, while m_namesShown remembers the mode the edits were last put
    // into.
    return m_d.nameRange && RG_ORD->ItemIndex() == m_d.nameRange->orderIndex;
}

QString ReportConfigForm::defaultBound(const RangeEdits &r, bool start) const
{
    // Goes by the mode the edits are in, not by the radio button, so the default always matches
    // what the edits can hold. A code range of width 5 gives "00000" and "99999"; a name range
    // gives its own bounds, "A" and "Z" unless the description changes them.
    if (followsOrder(r) && m_namesShown)
        return start ? m_d.nameRange->startBound : m_d.nameRange->endBound;
    return QString(r.spec.width, start ? QLatin1Char('0') : QLatin1Char('9'));
}

void ReportConfigForm::applyRangeMode(const RangeEdits &r, bool names)
{
    for (QLineEdit *e : {r.start, r.end}) {
        if (names) {
            // The mask goes first: a QLineEdit with an input mask takes its length from the mask
            // and ignores setMaxLength.
            ApplyEditMask(e, QString());
            e->setMaxLength(m_d.nameRange->maxLength);
        } else {
            // Lifts the cap left by name mode, or raised by RangeExit for a long pick, before the
            // code mask takes over. 32767 is QLineEdit's own default.
            e->setMaxLength(32767);
            ApplyEditMask(e, r.spec.mask.isEmpty() ? codeMask(r.spec.width) : r.spec.mask);
        }
    }
    // Must be set before the two lines below, since defaultBound reads it; otherwise a switch to
    // names would write "00000" where "A" belongs.
    if (followsOrder(r))
        m_namesShown = names;
    SetMaskedText(r.start, defaultBound(r, true));
    SetMaskedText(r.end, defaultBound(r, false));
}

void ReportConfigForm::ReshapeRange(const QString &name, const ReportRange &spec)
{
    for (RangeEdits &r : m_ranges) {
        if (r.spec.name != name)
            continue;
        r.spec = spec;
        // The name in `spec` is overruled, so that look-ups by the old name, and the edits' object
        // names, go on matching.
        r.spec.name = name;
        if (auto *frame = qobject_cast<QGroupBox *>(r.start->parentWidget()))
            frame->setTitle(spec.title);
        applyRangeMode(r, false);
        return;
    }
}

QString ReportConfigForm::StartBound(const QString &range) const
{
    const RangeEdits *r = rangeOf(range);
    return r ? MaskedText(r->start) : QString();
}

QString ReportConfigForm::EndBound(const QString &range) const
{
    const RangeEdits *r = rangeOf(range);
    return r ? MaskedText(r->end) : QString();
}

bool ReportConfigForm::AtDefaults(const QString &range) const
{
    // An unknown range counts as being at its defaults, so RangeCondition adds nothing for it.
    const RangeEdits *r = rangeOf(range);
    if (!r)
        return true;
    // Both ends must match: "00000" to "00010" is already a real restriction.
    return StartBound(range) == defaultBound(*r, true) && EndBound(range) == defaultBound(*r, false);
}

void ReportConfigForm::RG_ORDClick()
{
    if (!m_d.nameRange || m_ranges.isEmpty())
        return;
    // Every choice of order starts the main range over from its defaults.
    applyRangeMode(m_ranges.first(), NameOrder());
}

QString ReportConfigForm::OpenRangePicker(const QString &formClass, int tag)
{
    // Cleared first, so that a cancelled picker or an unregistered form class gives an empty text
    // and not the result of an earlier pick.
    AppState().PickerResult.clear();
    const FormFactory factory = FindForm(formClass);
    if (factory) {
        // The picker has this form as parent but is deleted at the end of the block, so pickers do
        // not pile up while the form lives.
        std::unique_ptr<QDialog> picker(factory(this));
        if (picker) {
            // The tag is set as a dynamic property on any dialog, and also as the member that a
            // MaintenanceForm has.
            picker->setProperty("Tag", tag);
            if (auto *form = qobject_cast<MaintenanceForm *>(picker.get()))
                form->Tag = tag;
            picker->exec();
        }
    }
    AppState().Tela = m_d.formName;
    return AppState().PickerResult;
}

void ReportConfigForm::RangeExit(QLineEdit *edit)
{
    bool isStart = true;
    const RangeEdits *r = rangeOfEdit(edit, &isStart);
    // Opening the picker or an error box takes the focus from the edit and can lead back here; the
    // flag stops a second picker from opening on top of the first.
    if (!r || m_inExit)
        return;
    m_inExit = true;
    // The main range of a form ordered by something other than its code is
    // taken as typed: no padding, no default after a cancelled pick.
    const bool codes = !followsOrder(*r) || RG_ORD->ItemIndex() == 0;
    // An error shown by Guarded does not leave this method, so the flag is still cleared at the
    // end and later exits keep working.
    Guarded([&] {
        const QString text = MaskedText(edit).trimmed();
        if (text.isEmpty()) {
            const QString picked = OpenRangePicker(r->spec.pickerForm, r->spec.pickerTag);
            if (!picked.isEmpty()) {
                // A picked name is shown whole, however long the register's list text is.
                if (edit->inputMask().isEmpty() && picked.size() > edit->maxLength())
                    edit->setMaxLength(int(picked.size()));
                SetMaskedText(edit, picked);
            } else if (codes && !r->spec.keepEmptyAfterCancel) {
                SetMaskedText(edit, defaultBound(*r, isStart));
            }
        } else if (codes) {
            // With width 5, "12" becomes "00012"; with padRight and width 11, "0102" becomes
            // "01020000000". Bounds of equal length are what let CheckRanges compare codes as
            // plain text.
            SetMaskedText(edit, r->spec.padRight ? PadZerosRight(r->spec.width, text) : PadZeros(r->spec.width, text));
        }
    });
    m_inExit = false;
}

// --- conditions -------------------------------------------------------------

QString ReportConfigForm::NameOfBound(const QString &bound) const
{
    // Three cases need no look-up: no name range, pickers that return plain names, and a bound
    // without " - ".
    if (!m_d.nameRange || m_d.nameRange->pickedText.isEmpty() || !bound.contains(QStringLiteral(" - ")))
        return bound;
    const NameRangeSpec &n = *m_d.nameRange;
    DataQuery &q = FDados->QAUX1;
    // Min() gives one row in any case, NULL when nothing matches, and settles on one name when
    // several records share the text. With pickedText "Concat(NOM, ' - ', FAN)", the bound "ALFA -
    // BETA" finds the row whose NOM is "ALFA" and FAN is "BETA" and gives "ALFA".
    q.Open(QStringLiteral("Select Min(") + n.nameColumn + QStringLiteral(") as NOME From ") + n.table
           + QStringLiteral(" Where (") + n.pickedText + QStringLiteral(" = ") + SqlQuote(bound)
           + QStringLiteral(")"));
    const QString name = q.IsNull(QStringLiteral("NOME")) ? QString() : q.Text(QStringLiteral("NOME"));
    q.Close();
    // Not a text of the list: the user typed a name that holds " - ".
    return name.isEmpty() ? bound : name;
}

bool ReportConfigForm::nameGreater(const QString &a, const QString &b) const
{
    // Names are compared the way the server orders them (accents and case
    // aside), so the check agrees with the rows the condition selects.
    DataQuery &q = FDados->QAUX1;
    q.Open(QStringLiteral("Select (") + SqlQuote(a) + QStringLiteral(" > ") + SqlQuote(b)
           + QStringLiteral(") as MAIOR"));
    // The comparison comes back as a number, 1 for true; anything else, NULL included, counts as
    // not greater.
    const bool greater = q.Text(QStringLiteral("MAIOR")) == QLatin1String("1");
    q.Close();
    return greater;
}

QString ReportConfigForm::nameCondition(const QString &start, const QString &end) const
{
    const QString column = m_d.nameRange->column;
    const QString first = NameOfBound(start);
    const QString last = NameOfBound(end);
    // From "A" to "M" on EMP.NOM this gives (EMP.NOM >= 'A') and ((EMP.NOM <= 'M') or (EMP.NOM
    // LIKE 'M%')). "MARIA" sorts after "M", so only the LIKE part lets it in. The wildcards in the
    // bound are neutralised first and the result is then escaped as a string literal; the "%"
    // added at the end stays a wildcard.
    return QStringLiteral("(") + column + QStringLiteral(" >= ") + SqlQuote(first) + QStringLiteral(") and ((")
           + column + QStringLiteral(" <= ") + SqlQuote(last) + QStringLiteral(") or (") + column
           + QStringLiteral(" LIKE '") + SqlEscape(SqlLikeLiteral(last)) + QStringLiteral("%'))");
}

QString ReportConfigForm::RangeCondition(const QString &range) const
{
    const RangeEdits *r = rangeOf(range);
    // An empty result means no restriction, so the caller must leave out the joining "and" as
    // well.
    if (!r || AtDefaults(range))
        return {};
    const QString start = StartBound(range);
    const QString end = EndBound(range);
    if (followsOrder(*r) && NameOrder())
        return nameCondition(start, end);
    return QStringLiteral("(") + r->spec.column + QStringLiteral(" >= ") + SqlQuote(start) + QStringLiteral(") and (")
           + r->spec.column + QStringLiteral(" <= ") + SqlQuote(end) + QStringLiteral(")");
}

// --- texts of a run ----------------------------------------------------------

QString ReportConfigForm::Subtitle() const
{
    const QString range = MainRange();
    return QStringLiteral("De \"") + StartBound(range) + QStringLiteral("\" até \"") + EndBound(range)
           + QStringLiteral("\"");
}

QString ReportConfigForm::SheetTitle() const
{
    // Gives, for instance, "Listagem de Empresas  -  De 00001 até 00050". Without any range both
    // bounds are empty.
    const QString range = MainRange();
    return m_d.listTitle + QStringLiteral("  -  De ") + StartBound(range) + QStringLiteral(" até ")
           + EndBound(range);
}

ReportDecoration ReportConfigForm::Decoration(const QString &title) const
{
    ReportDecoration d;
    d.caption = m_d.reportCaption;
    d.title = title;
    d.subtitle = Subtitle();
    // The parameters query is opened on first need and left open for later layouts.
    if (!FDados->QPAR.Active())
        FDados->OpenParameters();
    d.rodape = FDados->QPAR.Text(QStringLiteral("RODAPE"));
    // Only the exact text "Sim" switches stretching on.
    d.stretch = FDados->QPAR.Text(QStringLiteral("STRETCH")) == QLatin1String("Sim");
    if (m_d.logoFromFile) {
        // A missing or unreadable file leaves the frame empty.
        d.logo = ReportImageFromFile(AppState().ReportLogoPath);
        return d;
    }
    // Only a picture that cannot be read is passed over; a database error goes on to the caller.
    try {
        if (const std::optional<QImage> logo = LoadRecordImage(QStringLiteral("PAR"), QStringLiteral("000")))
            d.logo = *logo;
    } catch (const RecordImageError &) {
        // A stored logo that is not a picture leaves its frame empty; the
        // report itself is still wanted.
    }
    return d;
}

bool ReportConfigForm::IsOpenInNameOrder(const QString &formName)
{
    // A closed form may still exist and be listed, hence the visibility test.
    for (ReportConfigForm *f : std::as_const(openForms()))
        if (f->objectName() == formName && f->isVisible() && f->NameOrder())
            return true;
    return false;
}

bool ReportConfigForm::IsNameRangeOpenOn(const QString &table)
{
    for (ReportConfigForm *f : std::as_const(openForms()))
        if (f->isVisible() && f->m_d.nameRange && f->m_d.nameRange->table == table && f->NameOrder())
            return true;
    return false;
}

void ReportConfigForm::SetSpreadsheetFolder(const QString &folder)
{
    sheetFolder() = folder;
}

QList<SheetColumn> ReportConfigForm::SheetColumns() const
{
    // No columns make exportSpreadsheet pass a null row source to SpreadsheetShape.
    return {};
}

SheetShape ReportConfigForm::SpreadsheetShape(RowSource *rows) const
{
    return DefaultSheetShape(SheetTitle(), SheetColumns(), rows);
}

// --- a run ----------------------------------------------------------------

void ReportConfigForm::Refuse(const QString &text, QWidget *focus)
{
    ShowMessage({kAtencao, MessageIcon::Error, text, false, false});
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

bool ReportConfigForm::CheckRanges()
{
    for (const RangeEdits &r : std::as_const(m_ranges)) {
        // A range without a subject has no message to show, so it is left unchecked.
        if (r.spec.subject.isEmpty())
            continue;
        const QString start = MaskedText(r.start);
        const QString end = MaskedText(r.end);
        // Names are turned into what they stand for and compared by the server; codes are compared
        // as text, which for padded digits is the numeric order: "00100" to "00020" is refused.
        const bool greater = followsOrder(r) && NameOrder() ? nameGreater(NameOfBound(start), NameOfBound(end))
                                                            : start > end;
        if (greater) {
            Refuse(r.spec.subject + kGreaterSuffix, r.start);
            return false;
        }
    }
    // Equal dates pass, giving a period of one day.
    if (EditDAT_I && EditDAT_F && EditDAT_F->date() < EditDAT_I->date()) {
        Refuse(m_d.periodMessage.isEmpty() ? kDateGreater : m_d.periodMessage, EditDAT_I);
        return false;
    }
    return true;
}

bool ReportConfigForm::openRows()
{
    DataQuery &q = FDados->QAUX;
    // Runs the statement B_IMPRIMIRClick has just placed in QAUX. On true the query stays open and
    // the caller must close it; on false it is already closed.
    q.Open();
    if (!q.IsEmpty())
        return true;
    q.Close();
    ShowWarning(kNothingToPrintMessage);
    return false;
}

bool ReportConfigForm::exportSpreadsheet()
{
    DataQuery &q = FDados->QAUX;
    if (!openRows())
        return false;
    const QList<SheetColumn> columns = SheetColumns();
    std::optional<QueryRowSource> rows;
    if (!columns.isEmpty()) {
        // Back before the first row, so that the row source begins with row one, as in
        // AuxRowsFromStart.
        q.Query().seek(QSql::BeforeFirstRow);
        rows.emplace(q.Query());
    }
    bool written = false;
    try {
        written = WriteSheet(SpreadsheetShape(rows ? &*rows : nullptr));
    } catch (...) {
        // The row source is dropped before the query it reads is closed, here and on the normal
        // path. The exception then goes on to Guarded in B_IMPRIMIRClick, which shows it.
        rows.reset();
        q.Close();
        throw;
    }
    rows.reset();
    q.Close();
    return written;
}

bool ReportConfigForm::WriteSheet(const SheetShape &shape)
{
    // False here travels back to B_IMPRIMIRClick, which then writes no access-log row.
    const SpreadsheetResult result = ExportSpreadsheet(shape, sheetFolder());
    // A sheet that could not be written was already explained to the user.
    if (!result.ok)
        return false;
    ShowInformation(SpreadsheetExportedText(result.path));
    return true;
}

bool ReportConfigForm::previewFromQuery()
{
    DataQuery &q = FDados->QAUX;
    if (!openRows())
        return false;
    // Created before `Tela` changes, so each way out of the preview puts the form's name back.
    TelaBack back(m_d.formName);
    AppState().Tela = m_d.reportFormName;
    try {
        PreviewReport();
    } catch (...) {
        // QAUX is shared, so it is closed on failure too before the error goes on to be shown.
        q.Close();
        throw;
    }
    q.Close();
    return true;
}

void ReportConfigForm::B_IMPRIMIRClick()
{
    // The whole run is one guarded step: a failure anywhere skips what is left, the access log
    // included.
    Guarded([this] {
        // An amount the report reads (an opening balance) only as its box
        // accepted it: one still being typed, or one the box refused, is
        // asked for again before anything is read or written.
        if (!AcceptAmountEntries(this))
            return;
        if (!CheckRanges())
            return;
        // Comes after the checks, so a refused run writes no scratch rows, and before
        // StatementLines, which may rely on them. Whatever either leaves in QAUX is cleared below.
        BeforeStatement();
        const QStringList lines = StatementLines();
        DataQuery &q = FDados->QAUX;
        q.Close();
        q.ClearSql();
        for (const QString &line : lines)
            q.AddSql(line);
        m_lastStatement = q.Sql();

        bool done = true;
        // The spreadsheet box comes first, so OwnOutput is not asked when it is ticked. An empty
        // answer from OwnOutput means preview; false means that nothing was produced.
        if (CB_Excel->isChecked()) {
            done = exportSpreadsheet();
        } else if (const std::optional<bool> own = OwnOutput()) {
            done = *own;
        } else {
            done = previewFromQuery();
        }
        AppState().Tela = m_d.formName;
        if (!done)
            return;
        // Reached only when there was output: an empty result or a sheet that was not written
        // leaves no row.
        WriteAccessLog(AppState().CurrentUserId, m_d.logForm, m_d.logRecord, LogOperation::Print, m_d.logText);
    });
}

std::optional<bool> ReportConfigForm::OwnOutput()
{
    return std::nullopt;
}

void ReportConfigForm::B_CANCELARClick()
{
    close();
}

bool ReportConfigForm::Guarded(const std::function<void()> &work)
{
    return RunShowingErrors(work);
}

// --- window events ----------------------------------------------------------

FolderList *ReportConfigForm::AddFolderList(const FolderListSpec &spec)
{
    auto *list = new FolderList(spec, this);
    // The spec is read when the button is pressed, not now. Going through OpenRangePicker means a
    // derived form's override applies and `Tela` is put back afterwards.
    list->SetPicker([this, list] { return OpenRangePicker(list->Spec().pickerForm, list->Spec().pickerTag); });
    m_extraLayout->addWidget(list);
    m_folderLists.append(list);
    return list;
}

void ReportConfigForm::FormShow()
{
    // Override cursors are stacked, so one restore may not be enough to bring back the normal
    // pointer.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    AppState().Tela = m_d.formName;
    if (EditDAT_I && EditDAT_F) {
        const QDate today = Clock::Today();
        // On 10 February 2024 the period becomes 01/02/2024 to 29/02/2024. It is set again at each
        // show, whatever was typed before.
        EditDAT_I->setDate(QDate(today.year(), today.month(), 1));
        EditDAT_F->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
    }
    // A list that already holds codes is left alone, so showing the form again keeps the user's
    // selection.
    for (FolderList *list : std::as_const(m_folderLists))
        if (list->Spec().defaultFolder && list->Codes().isEmpty())
            Guarded([list] { list->LoadDefaultFolder(); });
}

void ReportConfigForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for instance on restoring a minimised
    // window; running FormShow then would overwrite the dates typed.
    if (event->spontaneous())
        return;
    // Wide enough for the whole caption in a title bar's bold font, beside
    // the window's icon and buttons: a long one is not cut in the middle.
    QFont title = QApplication::font();
    title.setBold(true);
    FitToScreen(this, QSize(QFontMetrics(title).horizontalAdvance(windowTitle()) + 140, 0));
    FormShow();
}

bool ReportConfigForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        // Edits of other windows pass through here too; those not in this form's ranges are let
        // go.
        if (!edit || !rangeOfEdit(edit, nullptr))
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window coming up (a message, the picker itself) or this one
        // going away is not the user leaving the edit.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || !isVisible())
            return false;
        RangeExit(edit);
        // Not consumed: the edit still needs the event for its own focus handling.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || (w != this && !isAncestorOf(w)))
        return false;
    // A key travels up to the parents when ignored; act once, for the focus widget.
    QWidget *focus = QApplication::focusWidget();
    // With no focus widget at all, the form itself acts on the key.
    if (focus ? w != focus : w != this)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // The keypad flag is removed so that the exact comparisons below are not upset by it.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        // Moving on takes the focus from a range edit, which brings on RangeExit and so the
        // padding or the picker. Shift+Enter moves forward as well, since only Ctrl and Alt are
        // excluded.
        focusNextPrevChild(true);
        return true;
    }
    if (key->key() == Qt::Key_I && mods == Qt::ControlModifier && m_d.printShortcut) {
        B_IMPRIMIRClick();
        return true;
    }
    if (key->key() == Qt::Key_R && mods == Qt::ControlModifier && m_d.cancelShortcut) {
        if (B_CANCELAR->isEnabled())
            B_CANCELARClick();
        // Consumed even when the button is disabled, so the key does nothing else in the edit.
        return true;
    }
    if (key->key() == Qt::Key_T && mods == Qt::ControlModifier && m_d.copyStartShortcut && !m_ranges.isEmpty()
        && w == m_ranges.first().start) {
        SetMaskedText(m_ranges.first().end, MaskedText(m_ranges.first().start));
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        B_CANCELARClick();
        return true;
    }
    return false;
}

void ReportConfigForm::keyPressEvent(QKeyEvent *event)
{
    // Enter and Esc were dealt with above; a dialog's own reading of them
    // (press the default button, reject) does not apply.
    if (!SwallowEnterEscape(event))
        QDialog::keyPressEvent(event);
}

QueryRowSource AuxRowsFromStart()
{
    QSqlQuery &query = FDados->QAUX.Query();
    // This moves the cursor of the shared query: QAUX must already be open, must stay open while
    // the rows are read, and a second call starts any earlier reading over.
    query.seek(QSql::BeforeFirstRow);
    return QueryRowSource(query);
}
