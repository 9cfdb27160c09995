#include "maintenance_form.h"

#include "app/access_control.h"
#include "app/authorization_prompt.h"
#include "app/data_module.h"
#include "app/record_lookup.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/errors.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/error_message.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"
#include "common/widgets/screen_fit.h"
#include "common/widgets/tab_chain.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "common/report/list_pages.h"
#include "common/report/report_preview.h"
#include "common/widgets/grid_fit.h"
#include "common/report/row_source.h"

namespace {

// The registers' list widths were measured in the original's screen font,
// whose digits are 6 pixels wide: scaled by the digits of the grid's own font
// a column holds as many characters as it did there.
constexpr double kOriginalDigitWidth = 6.0;

// The widest text a column's format gives (a zero-padded code, a date), or
// empty when its width depends on the data alone.
QString formatSample(const GridColumn &column, bool keyColumn, int keyWidth)
{
    switch (column.format.kind) {
    case FieldFormat::Kind::Date:
        return QStringLiteral("00/00/0000");
    case FieldFormat::Kind::DateTime:
        return QStringLiteral("00/00/0000 00:00:00");
    case FieldFormat::Kind::Time:
        return QStringLiteral("00:00");
    case FieldFormat::Kind::Code:
        return QString(column.format.width, QLatin1Char('0'));
    default:
        return keyColumn ? QString(keyWidth, QLatin1Char('0')) : QString();
    }
}

QDate dateOfValue(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString text = v.toString().trimmed();
    QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    return d;
}


} // namespace

// ---------------------------------------------------------------------------
// The form
// ---------------------------------------------------------------------------

MaintenanceForm::MaintenanceForm(RegisterDescription description, QWidget *parent)
    : QDialog(parent)
    , m_d(std::move(description))
{
    if (m_d.logKey.isEmpty())
        m_d.logKey = m_d.formKey;
    if (m_d.firstField.isEmpty() && !m_d.fields.isEmpty())
        m_d.firstField = m_d.fields.first().name;
    buildWindow();
    m_model->SetSumsRead([this](bool ok) { listSumsRead(ok); });
    qApp->installEventFilter(this);
    FormCreate();
}

MaintenanceForm::~MaintenanceForm()
{
    qApp->removeEventFilter(this);
}

void MaintenanceForm::FormCreate()
{
    LimparLista();
    m_firstSearchGuard = 0;
    readWording();
}

void MaintenanceForm::readWording()
{
    if (!FDados || m_d.formKey.isEmpty())
        return;
    Guarded([this] {
        DataQuery &q = FDados->QSEG_FRM;
        q.Open(QStringLiteral("Select * From SEG_FRM Where (ID_SEG_FRM = ") + SqlQuote(m_d.formKey)
               + QStringLiteral(")"));
        TIP = q.Text(QStringLiteral("TIP"));
        DES_S = q.Text(QStringLiteral("DES_S"));
        TIPS = q.Text(QStringLiteral("TIPS"));
        DES = q.Text(QStringLiteral("DES"));
        q.Close();
    });
}

// --- fields -----------------------------------------------------------------

QWidget *MaintenanceForm::Field(const QString &name) const
{
    return m_fields.value(name);
}

QLineEdit *MaintenanceForm::LineField(const QString &name) const
{
    return qobject_cast<QLineEdit *>(Field(name));
}

QComboBox *MaintenanceForm::ComboField(const QString &name) const
{
    return qobject_cast<QComboBox *>(Field(name));
}

TFloatEdit *MaintenanceForm::AmountField(const QString &name) const
{
    return qobject_cast<TFloatEdit *>(Field(name));
}

const FieldSpec *MaintenanceForm::Spec(const QString &name) const
{
    for (const FieldSpec &s : m_d.fields)
        if (s.name == name)
            return &s;
    return nullptr;
}

QString MaintenanceForm::FieldValue(const QString &name) const
{
    const FieldSpec *spec = Spec(name);
    QWidget *w = Field(name);
    if (!spec || !w)
        return {};
    switch (spec->kind) {
    case FieldKind::Text:
        return static_cast<QLineEdit *>(w)->text();
    case FieldKind::Masked:
        return MaskedText(static_cast<QLineEdit *>(w));
    case FieldKind::Combo: {
        auto *c = static_cast<QComboBox *>(w);
        if (c->currentIndex() < 0)
            return {};
        switch (spec->store) {
        case ComboStore::Index:
            return QString::number(c->currentIndex());
        case ComboStore::Text:
            return c->currentText();
        case ComboStore::FirstLetter:
            return c->currentText().left(1);
        }
        return {};
    }
    case FieldKind::Amount: {
        auto *f = static_cast<TFloatEdit *>(w);
        return f->text().trimmed().isEmpty() ? QString() : f->Value().toSql();
    }
    case FieldKind::Memo:
        return static_cast<QPlainTextEdit *>(w)->toPlainText();
    case FieldKind::Date: {
        const QDate d = static_cast<QDateEdit *>(w)->date();
        return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    }
    case FieldKind::Custom:
        return CustomFieldValue(*spec);
    }
    return {};
}

QString MaintenanceForm::sqlOf(const FieldSpec &spec) const
{
    if (spec.kind == FieldKind::Date) {
        auto *d = static_cast<QDateEdit *>(Field(spec.name));
        return SqlDate(d ? d->date() : QDate());
    }
    if (spec.kind == FieldKind::Amount) {
        auto *f = static_cast<TFloatEdit *>(Field(spec.name));
        return SqlQuote(f ? f->Value().toSql() : QStringLiteral("0.00"));
    }
    return SqlQuote(FieldValue(spec.name));
}

QString MaintenanceForm::FieldSql(const QString &name) const
{
    const FieldSpec *spec = Spec(name);
    return spec ? sqlOf(*spec) : SqlQuote(QString());
}

void MaintenanceForm::SetFieldValue(const QString &name, const QVariant &value)
{
    const FieldSpec *spec = Spec(name);
    QWidget *w = Field(name);
    if (!spec || !w)
        return;
    const QString text = value.isNull() ? QString() : DisplayText(value);
    switch (spec->kind) {
    case FieldKind::Text:
        static_cast<QLineEdit *>(w)->setText(text);
        break;
    case FieldKind::Masked:
        SetMaskedText(static_cast<QLineEdit *>(w), text);
        break;
    case FieldKind::Combo: {
        auto *c = static_cast<QComboBox *>(w);
        int index = -1;
        switch (spec->store) {
        case ComboStore::Index: {
            bool ok = false;
            const int i = text.trimmed().toInt(&ok);
            index = ok ? i : c->findText(text);
            break;
        }
        case ComboStore::Text:
            index = c->findText(text);
            break;
        case ComboStore::FirstLetter:
            for (int i = 0; i < c->count() && !text.isEmpty(); ++i)
                if (c->itemText(i).startsWith(text.left(1), Qt::CaseInsensitive)) {
                    index = i;
                    break;
                }
            if (index < 0)
                index = c->findText(text);
            break;
        }
        c->setCurrentIndex(index < c->count() ? index : -1);
        break;
    }
    case FieldKind::Amount: {
        auto *f = static_cast<TFloatEdit *>(w);
        const QString raw = value.toString().trimmed();
        if (raw.isEmpty()) {
            f->setText(QString());
            break;
        }
        std::optional<Amount> a = value.metaType().id() == QMetaType::QString && raw.contains(QLatin1Char(','))
                                      ? Amount::tryFromText(raw)
                                      : Amount::tryFromSql(raw);
        if (!a)
            a = Amount::tryFromText(raw);
        if (a)
            f->SetValue(*a);
        else
            f->setText(QString());
        break;
    }
    case FieldKind::Memo:
        static_cast<QPlainTextEdit *>(w)->setPlainText(text);
        break;
    case FieldKind::Date: {
        const QDate d = dateOfValue(value);
        static_cast<QDateEdit *>(w)->setDate(d.isValid() ? d : Clock::Today());
        break;
    }
    case FieldKind::Custom:
        SetCustomFieldValue(*spec, value);
        break;
    }
}

void MaintenanceForm::SetCustomField(const QString &name, QWidget *widget)
{
    QWidget *cell = m_customCells.value(name);
    if (!cell || !widget)
        return;
    widget->setParent(cell);
    cell->layout()->addWidget(widget);
    widget->setObjectName(name);
    m_fields.insert(name, widget);
    // Its place in the tab order (and so for Enter) is its place among the fields.
    QWidget *previous = nullptr;
    for (const FieldSpec &spec : std::as_const(m_d.fields)) {
        if (spec.name == name)
            break;
        if (QWidget *w = m_fields.value(spec.name))
            previous = w;
    }
    if (previous)
        setTabOrder(previous, widget);
    if (auto *label = P_CAD->findChild<QLabel *>(QStringLiteral("Label_") + name))
        label->setBuddy(widget);
}

QString MaintenanceForm::CustomFieldValue(const FieldSpec &) const
{
    return {};
}

void MaintenanceForm::SetCustomFieldValue(const FieldSpec &, const QVariant &)
{
}

void MaintenanceForm::FocusField(const QString &name)
{
    QWidget *w = Field(name.isEmpty() ? m_d.firstField : name);
    if (w && w->isEnabled()) {
        PC_CAD->setCurrentWidget(TS_CAD);
        w->setFocus(Qt::OtherFocusReason);
    }
}

// --- states ---------------------------------------------------------------

void MaintenanceForm::sizeListColumns()
{
    const QFontMetrics cells(G_LISTA->font());
    const double ratio = qMax(1.0, cells.horizontalAdvance(QLatin1Char('0')) / kOriginalDigitWidth);
    // The cell's text margins and grid line.
    const int margin = 2 * (G_LISTA->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, G_LISTA) + 1) + 2;
    // The register's own widths are what a name may be cut down to; a code or
    // a date is whole even before the list has rows.
    QList<int> least;
    for (int c = 0; c < m_d.gridColumns.size(); ++c) {
        const GridColumn &column = m_d.gridColumns.at(c);
        if (column.width <= 0) {
            G_LISTA->setColumnHidden(c, true);
            least << 0;
            continue;
        }
        int width = qRound(column.width * ratio);
        const bool key = column.field.compare(m_d.keyColumn, Qt::CaseInsensitive) == 0;
        const QString sample = formatSample(column, key, m_d.keyWidth);
        if (!sample.isEmpty())
            width = qMax(width, cells.horizontalAdvance(sample) + margin);
        least << width;
    }
    FitColumnsToContent(G_LISTA, least);
}

void MaintenanceForm::ShowPageTop()
{
    if (!EditScroll)
        return;
    EditScroll->verticalScrollBar()->setValue(0);
    EditScroll->horizontalScrollBar()->setValue(0);
}

void MaintenanceForm::OrderTabsByPage()
{
    ChainTabsByPage(P_CAD);
}

void MaintenanceForm::setNavigationEnabled(bool enabled)
{
    for (QPushButton *b : {B_PRIMEIRO, B_ANTERIOR, B_PROXIMO, B_ULTIMO})
        b->setEnabled(enabled);
}

void MaintenanceForm::AtivarButoes()
{
    // Disabling the page takes the focus out of its fields.
    PairExitsHeld hold(this);
    for (QPushButton *b : {B_NOVO, B_ALTERAR, B_EXCLUIR, B_IMPRIMIR})
        b->setEnabled(true);
    setNavigationEnabled(true);
    B_GRAVAR->setEnabled(false);
    B_CANCELAR->setEnabled(false);
    GB_PESQ->setEnabled(true);
    G_LISTA->setEnabled(true);
    P_CAD->setEnabled(false);
    UpdateRunControls();
    ShowPageTop();
}

void MaintenanceForm::DesativarButoes()
{
    PairExitsHeld hold(this);
    for (QPushButton *b : {B_NOVO, B_ALTERAR, B_EXCLUIR, B_IMPRIMIR})
        b->setEnabled(false);
    setNavigationEnabled(false);
    B_GRAVAR->setEnabled(true);
    B_CANCELAR->setEnabled(true);
    GB_PESQ->setEnabled(false);
    G_LISTA->setEnabled(false);
    P_CAD->setEnabled(true);
    UpdateRunControls();
    PC_CAD->setCurrentWidget(TS_CAD);
    // The record the page shows, read again: the one an alteration is of,
    // whatever row the list holds. A new record's page is only cleared.
    m_pageReadFailed = !Guarded([this] {
        if (m_clearingForNew && !NewRowStartsFromShown())
            LoadRow(QString());
        else
            ShowRowAsStored(ShownKey());
    });
    ShowPageTop();
}

bool MaintenanceForm::RunControlAvailable(QWidget *) const
{
    return true;
}

void MaintenanceForm::UpdateRunControls()
{
    const bool browsing = !InEditMode();
    for (QWidget *control : std::as_const(m_runControls))
        control->setEnabled(browsing && RunControlAvailable(control));
}

void MaintenanceForm::hookRunControls()
{
    for (const QString &name : std::as_const(m_d.runControls)) {
        auto *control = findChild<QWidget *>(name);
        if (!control)
            continue;
        m_runControls << control;
        // Connected after the form's own handler, which the form connected
        // as it built the control: the list is read once the run is over.
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            connect(button, &QAbstractButton::clicked, this, [this] { RefreshList(); });
    }
}

void MaintenanceForm::RefreshList()
{
    if (InEditMode() || m_listSql.isEmpty())
        return;
    QScopedValueRollback keep(m_rememberedKey, CurrentKey());
    // A signal's handler of its own, after the run's: nothing above it
    // catches what the reading meets (the server gone during the run).
    if (!Guarded([this] { refillAfterDelete(0); }))
        G_LISTAClick();
}

// --- showing and searching ------------------------------------------------

void MaintenanceForm::FormShow()
{
    Guarded([this] {
        if (m_d.showClearsPickerResult)
            AppState().PickerResult.clear();
        Status->showMessage(AppState().StatusBarText);
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        PC_CAD->setCurrentWidget(TS_LIS);
        AtivarButoes();
        AppState().Tela = m_d.formName;

        // The result is the column index followed by the automatic-search flag.
        const QString prefs = SearchPreferences(QStringLiteral("E"), QString(), AppState().CurrentUserId, m_d.formKey);
        const QString index = prefs.size() >= 2 ? prefs.left(prefs.size() - 1) : prefs;
        const QString flag = prefs.size() >= 2 ? prefs.right(1) : QString();
        CB_FIELD->setCurrentIndex(qBound(-1, index.toInt(), CB_FIELD->count() - 1));
        CB_PESQ->setChecked(flag != QLatin1String("0"));
        RG_INI->setChecked(true);
    });
    B_PESQClick();
    EditPESQ->setFocus(Qt::OtherFocusReason);
    EditPESQ->end(false);
}

void MaintenanceForm::LimparLista()
{
    m_model->Clear();
    // The totals beside the list follow it: a search refused or failed
    // leaves an empty list, never the last list's figures beside it.
    showTotalsPending(false);
    ListTotalsRead();
}

void MaintenanceForm::MontarLista()
{
    if (!FDados || m_fillSql.isEmpty())
        return;
    // Each row's digest is read with its cells: what the clerk saw of it.
    // A table the server cannot describe now fails the list statement just
    // after, which tells it as a search tells it. A lost or cut answer is no
    // table without a digest: the search is told as lost.
    QString digest;
    if (!ListTiebreak().isEmpty() && !m_d.table.isEmpty()) {
        try {
            digest = RowDigestExpression(m_d.table);
        } catch (const DbError &e) {
            if (!ListStatementRefused(e))
                throw;
        }
    }
    m_model->SetRowDigest(digest);
    const int row = m_model->FillFromStatement(m_fillSql, ListTiebreak(), m_rememberedKey, ListAggregates());
    SetRow(row);
    showTotalsPending(false);
    ListTotalsRead();
}

void MaintenanceForm::RereadListedRows(bool sumsOffPath)
{
    // A list that cannot be read again keeps its rows and their totals.
    if (!m_model->RereadRows(sumsOffPath))
        return;
    showTotalsPending(m_model->SumsPending());
    if (m_model->SumsPending()) {
        ListTotalsPending();
        return;
    }
    ListTotalsRead();
}

void MaintenanceForm::showTotalsPending(bool pending)
{
    if (pending)
        Status->showMessage(kListTotalsPendingText);
    else if (Status->currentMessage() == kListTotalsPendingText)
        Status->showMessage(AppState().StatusBarText);
}

void MaintenanceForm::listSumsRead(bool ok)
{
    showTotalsPending(false);
    Guarded([&] {
        // A pass that failed is run again here, where its failure is told.
        if (!ok)
            m_model->RereadRows(false);
        ListTotalsRead();
    });
}

QString MaintenanceForm::ListTiebreak() const
{
    if (m_d.table.isEmpty() || m_d.keyColumn.isEmpty())
        return {};
    return m_d.table + QLatin1Char('.') + m_d.keyColumn;
}

QStringList MaintenanceForm::ListAggregates() const
{
    return {};
}

void MaintenanceForm::ListRows(const QString sql)
{
    FDados->QAUX_P.Close();
    const QScopedValueRollback fill(m_fillSql, sql);
    m_listSql = sql;
    try {
        MontarLista();
    } catch (...) {
        m_listSql.clear();
        throw;
    }
}

void MaintenanceForm::B_PESQClick()
{
    // The search run by FormShow only arms the guard: a form opened from the
    // menu starts with an empty list.
    if (m_firstSearchGuard <= 0) {
        m_firstSearchGuard = 1;
        // A save that keeps the list as searched: its rows and totals still
        // show what is stored, not a page read before the save.
        if (ListModel())
            Guarded([this] { RereadListedRows(true); });
        return;
    }
    Guarded([this] {
        LimparLista();
        m_listSql.clear();
        FDados->QAUX_P.Close();
        if (!SearchAllowed())
            return;
        QScopedValueRollback hold(m_rowLoadHeld, true);
        ListRows(ListQuery());
    });
    // The current row once, whether the search listed rows, was refused or
    // failed: showing it opens a picker for an unknown code.
    G_LISTAClick();
}

void MaintenanceForm::SearchAsShown()
{
    // A date half typed is not yet its box's value: the box shows, and the
    // search reads, the same date.
    for (QAbstractSpinBox *box : GB_PESQ->findChildren<QAbstractSpinBox *>())
        box->interpretText();
    // Only the search a form runs as it opens, and the one after a step that
    // keeps the list as searched, just arm the guard; a step given up (a
    // settlement cancelled, a save whose outcome is unknown) may have left
    // it unarmed, and the clerk asked for the period the boxes show.
    if (m_firstSearchGuard <= 0)
        m_firstSearchGuard = 1;
    B_PESQClick();
}

void MaintenanceForm::CB_FIELDChange()
{
    EditPESQ->clear();
    ApplyEditMask(EditPESQ, QString());
    EditPESQ->setMaxLength(32767);
    const int i = CB_FIELD->currentIndex();
    if (i < 0 || i >= m_d.searchItems.size())
        return;
    const SearchItem &item = m_d.searchItems.at(i);
    if (!item.editMask.isEmpty())
        ApplyEditMask(EditPESQ, item.editMask);
    else if (item.maxLength > 0)
        EditPESQ->setMaxLength(item.maxLength);
}

void MaintenanceForm::EditPESQChange()
{
    if (CB_PESQ->isChecked() && !SearchText().isEmpty())
        B_PESQClick();
}

void MaintenanceForm::G_LISTAClick()
{
    PairExitsHeld hold(this);
    Guarded([this] { showListedRow(); });
    ShowPageTop();
}

void MaintenanceForm::LoadRow(const QString &key)
{
    if (key.isEmpty()) {
        EditCOD->clear();
        for (const FieldSpec &spec : std::as_const(m_d.fields)) {
            if (spec.kind == FieldKind::Combo) {
                if (auto *c = ComboField(spec.name))
                    c->setCurrentIndex(c->count() > 0 ? 0 : -1);
            } else {
                SetFieldValue(spec.name, QVariant());
            }
        }
        return;
    }
    EditCOD->setText(key);
    if (!m_d.rowSelect.isEmpty()) {
        DataQuery &q = FDados->QAUX;
        QString sql = m_d.rowSelect;
        sql.replace(QStringLiteral("{KEY}"), SqlEscape(key));
        q.Open(Expand(sql));
        for (const FieldSpec &spec : std::as_const(m_d.fields))
            if (!spec.column.isEmpty() && q.Query().record().indexOf(spec.column) >= 0)
                SetFieldValue(spec.name, q.Value(spec.column));
        q.Close();
        return;
    }
    // The values of the record's own row, whatever row is current: the
    // table's columns as stored now (the list may have been read before
    // another station changed the row, or gave its number to a new one), the
    // list's own columns (names of joined tables) from the list.
    const int listed = ListedRowOf(key);
    const int row = listed > 0 ? listed : Row();
    QSqlRecord stored;
    if (!m_d.table.isEmpty() && !m_d.keyColumn.isEmpty()) {
        QSqlQuery q = RunSql(QStringLiteral("Select * From ") + m_d.table + QStringLiteral(" Where ")
                             + RowCondition(key));
        if (q.next())
            stored = q.record();
    }
    for (const FieldSpec &spec : std::as_const(m_d.fields)) {
        if (spec.column.isEmpty())
            continue;
        const int at = stored.indexOf(spec.column);
        SetFieldValue(spec.name, at >= 0 ? stored.value(at) : m_model->Value(spec.column, row));
    }
}

void MaintenanceForm::NewRowDefaults()
{
    EditCOD->clear();
    for (const FieldSpec &spec : std::as_const(m_d.fields)) {
        QWidget *w = Field(spec.name);
        if (!w)
            continue;
        switch (spec.kind) {
        case FieldKind::Combo: {
            auto *c = static_cast<QComboBox *>(w);
            c->setCurrentIndex(spec.defaultValue.isEmpty() ? (c->count() > 0 ? 0 : -1) : c->findText(spec.defaultValue));
            break;
        }
        case FieldKind::Amount:
            static_cast<TFloatEdit *>(w)->setText(spec.defaultValue);
            break;
        case FieldKind::Date:
            static_cast<QDateEdit *>(w)->setDate(
                spec.defaultValue.isEmpty() || spec.defaultValue == QLatin1String("today")
                    ? Clock::Today()
                    : QDate::fromString(spec.defaultValue, QStringLiteral("dd/MM/yyyy")));
            break;
        default:
            SetFieldValue(spec.name, spec.defaultValue.isEmpty() ? QVariant() : QVariant(spec.defaultValue));
            break;
        }
    }
}

// --- commands -----------------------------------------------------------

void MaintenanceForm::B_NOVOClick()
{
    // The page is cleared: the focus leaving an emptied pair is no exit.
    PairExitsHeld hold(this);
    Guarded([this] {
        if (!Allowed(QStringLiteral("INS")))
            return;
        // Cancelling an insert on an empty list must leave it empty.
        if (CurrentKey().isEmpty())
            m_firstSearchGuard = 0;
        m_rememberedKey = CurrentKey();
        {
            QScopedValueRollback clearing(m_clearingForNew, true);
            DesativarButoes();
        }
        m_editKind = 0;
        NewRowDefaults();
        ShowPageTop();
        FocusField();
    });
}

void MaintenanceForm::B_ALTERARClick()
{
    PairExitsHeld hold(this);
    Guarded([this] {
        if (!Allowed(QStringLiteral("ALT")))
            return;
        const QString key = ShownKey();
        if (key.isEmpty() || !BeginAlteration(key))
            return;
        FocusField();
    });
}

bool MaintenanceForm::BeginAlteration(const QString &key)
{
    // The page would be read again as stored: an alteration opened so
    // would show, and save, a row the clerk never chose.
    if (changedRefused(key)) {
        DropAuthorisedAction();
        return false;
    }
    m_rememberedKey = key;
    DesativarButoes(); // reads the record onto the edit page
    // A page that could not be read (told already) opens no alteration.
    bool stored = false;
    if (m_pageReadFailed || !Guarded([&] { stored = RecordStored(key); })) {
        AtivarButoes();
        DropAuthorisedAction();
        return false;
    }
    // A record another station deleted before that reading left the page
    // empty: no alteration opens on it (its save could only be refused, and
    // its checks would complain of fields it never had). An alteration
    // another user authorised goes with it: nothing of it is left to log.
    if (!stored) {
        DropAuthorisedAction();
        TellRowGone(key);
        return false;
    }
    m_editKind = 1;
    ShowPageTop();
    return true;
}

QColor MaintenanceForm::ListRowColour(int) const
{
    return {};
}

std::optional<QImage> MaintenanceForm::ReportLogo() const
{
    if (m_d.logoFromFile) {
        const QString path = AppState().ReportLogoPath;
        if (path.isEmpty() || !QFileInfo::exists(path))
            return std::nullopt;
        QImage image(path);
        return image.isNull() ? std::nullopt : std::optional<QImage>(image);
    }
    return LoadRecordImage(QStringLiteral("PAR"), QStringLiteral("000"));
}

void MaintenanceForm::ConfigureReport(ListReport &) const
{
}

void MaintenanceForm::B_IMPRIMIRClick()
{
    Guarded([this] {
        if (!Allowed(QStringLiteral("IMP")))
            return;
        if (m_d.printNeedsRow && CurrentKey().isEmpty()) {
            ShowWarning(kNothingToPrintMessage);
            return;
        }
        WriteAccessLog(AppState().CurrentUserId, m_d.logKey, PrintRecordId(), LogOperation::Print,
                       Expand(m_d.printLogText));
        PrintList();
    });
}

void MaintenanceForm::PrintList()
{
    ListReport report = DescribedListReport();
    ConfigureReport(report);
    PreviewListRows(m_d.reportFormName, [&](RowSource &rows) { report.Preview(rows, this); });
}

ListReport MaintenanceForm::DescribedListReport() const
{
    if (!FDados->QPAR.Active())
        FDados->OpenParameters();
    ListReport report;
    report.Caption = Expand(m_d.reportCaption);
    report.TITULO = Expand(m_d.reportTitle);
    report.RODAPE = FDados->QPAR.Text(QStringLiteral("RODAPE"));
    report.EditLOGOStretch = FDados->QPAR.Text(QStringLiteral("STRETCH")) == QLatin1String("Sim");
    if (const std::optional<QImage> logo = ReportLogo())
        report.EditLOGO = *logo;
    report.Columns = m_d.reportColumns;
    return report;
}

void MaintenanceForm::PreviewListRows(const QString &reportFormName,
                                      const std::function<void(RowSource &rows)> &preview)
{
    // The report lists exactly the set of the current search, in its order:
    // a long list read forward by its keys, in groups, never held whole.
    FDados->QAUX.Close();
    m_model->PrintSet(
        m_listSql, m_listSql.isEmpty() ? ListQuery() : m_listSql,
        [this] {
            showTotalsPending(false);
            ListTotalsRead();
        },
        [&](RowSource &rows) {
            AppState().Tela = reportFormName;
            preview(rows);
            AppState().Tela = m_d.formName;
        });
}

void MaintenanceForm::B_FECHARClick()
{
    close();
}
