#include "maintenance_form.h"

#include "app/access_control.h"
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

const QString kNaoPodeExcluir = QStringLiteral("Não é possível excluir registro!");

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

// --- wording and queries ----------------------------------------------------

QString MaintenanceForm::Expand(const QString &text, const QString &key) const
{
    if (!text.contains(QLatin1Char('{')))
        return text;
    QString s = text;
    s.replace(QStringLiteral("{TIPS}"), TIPS);
    s.replace(QStringLiteral("{TIP}"), TIP);
    s.replace(QStringLiteral("{DES_S}"), DES_S);
    s.replace(QStringLiteral("{DES}"), DES);
    s.replace(QStringLiteral("{FORM}"), m_d.formKey);
    s.replace(QStringLiteral("{KEY}"), key);
    return s;
}

SearchItem MaintenanceForm::CurrentSearchItem() const
{
    const int i = CB_FIELD->currentIndex();
    if (i >= 0 && i < m_d.searchItems.size())
        return m_d.searchItems.at(i);
    if (!m_d.searchItems.isEmpty())
        return m_d.searchItems.first();
    SearchItem key;
    key.column = m_d.keyColumn;
    return key;
}

QString MaintenanceForm::SearchColumn() const
{
    return CurrentSearchItem().column;
}

QString MaintenanceForm::SearchText() const
{
    return MaskedText(EditPESQ);
}

QString MaintenanceForm::ListQuery() const
{
    return ListStatement(CurrentSearchItem(), SearchText(), RG_QLQ->isChecked());
}

QString MaintenanceForm::TypedDateAsStored(const QString &ddmmyyyy)
{
    const QString d = ddmmyyyy.trimmed();
    if (d.size() != 10)
        return {};
    return d.mid(6, 4) + QLatin1Char('-') + d.mid(3, 2) + QLatin1Char('-') + d.left(2);
}

QString MaintenanceForm::SearchPattern(const QString &text, bool anywhere)
{
    // A backslash typed stands for itself; "%" and "_" stay wildcards.
    return SqlLikePattern(text, anywhere);
}

QString MaintenanceForm::ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const
{
    const QString text = item.date ? TypedDateAsStored(typedText) : typedText;
    const QString first = text.isEmpty() ? m_d.plainSelect
                                         : m_d.filteredOpening + item.column + QStringLiteral(" LIKE ")
                                               + SearchPattern(text, anywhere) + QStringLiteral(")");
    return first + QLatin1Char('\n') + QStringLiteral("Order By ") + item.column;
}

// --- rows -----------------------------------------------------------------

int MaintenanceForm::Row() const
{
    const QModelIndex i = G_LISTA->currentIndex();
    return i.isValid() ? i.row() + 1 : 1;
}

int MaintenanceForm::RowCount() const
{
    return m_model->rowCount() + 1;
}

void MaintenanceForm::SetRow(int row)
{
    row = qBound(1, row, RowCount() - 1);
    const int before = G_LISTA->currentIndex().isValid() ? G_LISTA->currentIndex().row() + 1 : -1;
    const QModelIndex target = m_model->index(row - 1, 0);
    m_settingRow = true;
    G_LISTA->selectionModel()->setCurrentIndex(
        target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_settingRow = false;
    G_LISTA->scrollTo(target);
    if (before != row && !m_rowLoadHeld)
        G_LISTAClick();
}

QString MaintenanceForm::Cell(int column, int row) const
{
    return m_model->Cell(column, row);
}

QString MaintenanceForm::CurrentKey() const
{
    return m_model->Cell(0, Row());
}

bool MaintenanceForm::InEditMode() const
{
    return !GB_PESQ->isEnabled();
}

// --- error handling and rights ---------------------------------------------

bool MaintenanceForm::Guarded(const std::function<void()> &work)
{
    bool full = false;
    const bool ran = RunShowingErrors([&] {
        try {
            work();
        } catch (const KeyRangeFull &) {
            full = true;
        }
    });
    if (full)
        ShowWarning(RegisterFullMessage(DES));
    return ran && !full;
}

QString MaintenanceForm::RefusalRecordId(const QString &right) const
{
    if (right == QLatin1String("ALT") || right == QLatin1String("EXC"))
        return EditCOD->text();
    return {};
}

bool MaintenanceForm::Allowed(const QString &right)
{
    QString text = m_d.printRefusedText;
    QString operation = m_d.printRefusedOperation;
    if (right == QLatin1String("INS")) {
        text = m_d.insertRefusedText;
        operation = m_d.insertRefusedOperation;
    } else if (right == QLatin1String("ALT")) {
        text = m_d.alterRefusedText;
        operation = m_d.alterRefusedOperation;
    } else if (right == QLatin1String("EXC")) {
        text = m_d.deleteRefusedText;
        operation = m_d.deleteRefusedOperation;
    }
    return CheckFormPermission(m_d.formKey, right, m_d.logKey, RefusalRecordId(right), operation, Expand(text));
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
    G_LISTAClick();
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
    refillAfterDelete(0);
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
}

void MaintenanceForm::MontarLista()
{
    if (!FDados || m_fillSql.isEmpty())
        return;
    const int row = m_model->FillFromStatement(m_fillSql, ListTiebreak(), m_rememberedKey, ListAggregates());
    SetRow(row);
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
    Guarded([this] { LoadRow(CurrentKey()); });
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
    const int row = Row();
    for (const FieldSpec &spec : std::as_const(m_d.fields))
        if (!spec.column.isEmpty())
            SetFieldValue(spec.name, m_model->Value(spec.column, row));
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
        DesativarButoes();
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
        const QString key = CurrentKey();
        if (key.isEmpty())
            return;
        m_rememberedKey = key;
        DesativarButoes(); // shows the row on the edit page
        m_editKind = 1;
        ShowPageTop();
        FocusField();
    });
}

bool MaintenanceForm::Validate()
{
    for (const FieldSpec &spec : std::as_const(m_d.fields)) {
        if (spec.requiredMessage.isEmpty())
            continue;
        bool empty = false;
        if (spec.kind == FieldKind::Amount) {
            auto *f = AmountField(spec.name);
            empty = !f || f->text().trimmed().isEmpty();
        } else if (spec.kind == FieldKind::Date) {
            empty = FieldValue(spec.name).isEmpty();
        } else {
            empty = FieldValue(spec.name).trimmed().isEmpty();
        }
        if (empty) {
            ShowWarning(Expand(spec.requiredMessage));
            FocusField(spec.name);
            return false;
        }
    }
    return true;
}

bool MaintenanceForm::DuplicateFound(bool inserting, const QString &key)
{
    for (const DuplicateCheck &check : std::as_const(m_d.duplicates)) {
        if (inserting ? !check.onInsert : !check.onAlter)
            continue;
        QStringList parts;
        for (const QString &column : check.columns) {
            QString value;
            for (const FieldSpec &spec : std::as_const(m_d.fields))
                if (spec.column.compare(column, Qt::CaseInsensitive) == 0) {
                    value = FieldValue(spec.name);
                    break;
                }
            parts << QStringLiteral("(") + column + QStringLiteral(" = ") + SqlQuote(value) + QStringLiteral(")");
        }
        QString condition = parts.join(QLatin1Char(' ') + check.joiner + QLatin1Char(' '));
        QString sql;
        if (inserting) {
            sql = QStringLiteral("Select * From ") + m_d.table + QStringLiteral(" Where ") + condition;
        } else {
            if (parts.size() > 1 && check.joiner.compare(QLatin1String("and"), Qt::CaseInsensitive) != 0)
                condition = QStringLiteral("(") + condition + QStringLiteral(")");
            sql = QStringLiteral("Select * From ") + m_d.table + QStringLiteral(" where ") + condition
                  + QStringLiteral(" and (") + m_d.keyColumn + QStringLiteral(" <> ") + SqlQuote(key)
                  + QStringLiteral(")");
        }
        DataQuery &q = FDados->QAUX;
        q.Open(sql);
        if (!q.Eof()) {
            const QString found = q.Text(m_d.keyColumn);
            q.Close();
            const QString message = !inserting && !check.alterMessage.isEmpty() ? check.alterMessage : check.message;
            ShowWarning(Expand(message, found));
            FocusField(check.focusField);
            return true;
        }
        q.Close();
    }
    return false;
}

QString MaintenanceForm::InsertStatement(const QString &key) const
{
    QString sql = QStringLiteral("Insert Into ") + m_d.table + QStringLiteral(" Values (") + SqlQuote(key);
    for (const FieldSpec &spec : m_d.fields)
        if (spec.inTable && !spec.column.isEmpty())
            sql += QStringLiteral(", ") + sqlOf(spec);
    return sql + QStringLiteral(")");
}

QString MaintenanceForm::UpdateStatement(const QString &key) const
{
    QStringList pairs;
    for (const FieldSpec &spec : m_d.fields)
        if (spec.inTable && !spec.column.isEmpty())
            pairs << spec.column + QStringLiteral("=") + sqlOf(spec);
    return QStringLiteral("Update ") + m_d.table + QStringLiteral(" Set ") + pairs.join(QStringLiteral(", "))
           + QStringLiteral(" Where ") + m_d.keyColumn + QStringLiteral("=") + SqlQuote(key);
}

QString MaintenanceForm::DeleteStatement(const QString &key) const
{
    return QStringLiteral("Delete From ") + m_d.table + QStringLiteral(" Where ") + m_d.keyColumn
           + QStringLiteral(" = ") + SqlQuote(key);
}

void MaintenanceForm::SaveChildRows(const QString &, bool)
{
}

void MaintenanceForm::Saved(const QString &, bool)
{
}

QString MaintenanceForm::NewKey()
{
    return NextKey(m_d.table, m_d.keyColumn, m_d.keyWidth);
}

void MaintenanceForm::UpdateListRow(const QString &key)
{
    const int row = Row();
    if (!m_model->HasRows())
        return;
    m_model->SetValue(m_d.keyColumn, row, key);
    for (const FieldSpec &spec : std::as_const(m_d.fields)) {
        if (spec.column.isEmpty())
            continue;
        const QString v = FieldValue(spec.name);
        if (spec.kind == FieldKind::Date)
            m_model->SetValue(spec.column, row, QDate::fromString(v, QStringLiteral("yyyy-MM-dd")));
        else
            m_model->SetValue(spec.column, row, v);
    }
}

void MaintenanceForm::B_GRAVARClick()
{
    PairExitsHeld hold(this);
    Guarded([this] {
        PC_CAD->setCurrentWidget(TS_CAD);
        // The amounts are read only as the user saw them accepted.
        if (!AcceptAmountEntries(this))
            return;
        if (!Validate())
            return;
        if (m_d.fullRangeTest) {
            DataQuery &q = FDados->QAUX;
            q.Open(QStringLiteral("Select Max(") + m_d.keyColumn + QStringLiteral(") as ") + m_d.keyColumn
                   + QStringLiteral(" from ") + m_d.table);
            const QString greatest = q.Text(m_d.keyColumn).trimmed();
            q.Close();
            if (greatest == QString(m_d.keyWidth, QLatin1Char('9'))) {
                ShowWarning(RegisterFullMessage(DES));
                return;
            }
        }
        if (m_editKind == 0) {
            if (DuplicateFound(true, QString()))
                return;
            const SaveOutcome saved = WriteInsertion();
            if (!showSaveOutcome(saved))
                return;
            EditCOD->setText(saved.key);
            m_rememberedKey = saved.key;
            Saved(saved.key, true);
            B_NOVOClick();
            return;
        }
        const QString key = EditCOD->text();
        if (DuplicateFound(false, key))
            return;
        // A refusal leaves what was typed on the page; the user opens the row again.
        if (!showSaveOutcome(WriteAlteration(key)))
            return;
        Saved(key, false);
        AtivarButoes();
        UpdateListRow(key);
    });
}

bool MaintenanceForm::showSaveOutcome(const SaveOutcome &outcome)
{
    switch (outcome.kind) {
    case SaveOutcome::Kind::Written:
        return true;
    case SaveOutcome::Kind::Refused:
        ShowWarning(outcome.message);
        break;
    case SaveOutcome::Kind::RegisterFull:
        // Never a key wider than the column: the register is full.
        ShowWarning(RegisterFullMessage(DES));
        break;
    case SaveOutcome::Kind::Failed:
        ShowError(outcome.message);
        break;
    case SaveOutcome::Kind::Unconfirmed:
        ShowError(outcome.message);
        showListOfKey(outcome.key);
        break;
    }
    return false;
}

MaintenanceForm::SaveOutcome MaintenanceForm::WriteInsertion()
{
    const QString user = AppState().CurrentUserId;
    SaveOutcome outcome;
    try {
        RunUnitOfWork([&] {
            outcome.key = NewKey();
            if (!m_d.insertLogText.isEmpty())
                WriteAccessLog(user, m_d.logKey, outcome.key, LogOperation::Insert, Expand(m_d.insertLogText));
            FDados->QAUX.ExecSQL(InsertStatement(outcome.key));
            SaveChildRows(outcome.key, true);
        });
    } catch (const KeyRangeFull &) {
        outcome.kind = SaveOutcome::Kind::RegisterFull;
    } catch (const SaveUnconfirmed &e) {
        outcome.kind = SaveOutcome::Kind::Unconfirmed;
        outcome.message = e.message();
    }
    return outcome;
}

MaintenanceForm::SaveOutcome MaintenanceForm::WriteAlteration(const QString &key)
{
    SaveOutcome outcome;
    outcome.key = key;
    try {
        RunUnitOfWork([&] {
            if (!m_d.alterLogText.isEmpty())
                WriteAccessLog(AppState().CurrentUserId, m_d.logKey, key, LogOperation::Alter,
                               Expand(m_d.alterLogText));
            FDados->QAUX.ExecSQL(UpdateStatement(key));
            SaveChildRows(key, false);
        });
    } catch (const SaveUnconfirmed &e) {
        outcome.kind = SaveOutcome::Kind::Unconfirmed;
        outcome.message = e.message();
    }
    return outcome;
}

void MaintenanceForm::B_CANCELARClick()
{
    PairExitsHeld hold(this);
    G_LISTAClick();
    B_PESQClick();
    AtivarButoes();
}

void MaintenanceForm::B_EXCLUIRClick()
{
    Guarded([this] {
        if (!Allowed(QStringLiteral("EXC")))
            return;
        const QString key = CurrentKey();
        // No row selected: nothing to ask about and nothing to log.
        if (key.isEmpty())
            return;
        DeletionStarting(key);
        if (!DeletionGuardsPass(key, false)) {
            ShowWarning(kNaoPodeExcluir);
            return;
        }
        const QString question = Expand(m_d.deleteQuestion) + QStringLiteral("\"[ ") + key + QStringLiteral(" ]\"")
                                 + m_d.deleteQuestionEnd;
        if (!AskYesNo(question, kAtencao))
            return;
        bool deleted = false;
        try {
            deleted = WriteDeletion(key);
        } catch (const SaveUnconfirmed &e) {
            ShowError(e.message());
            showListOfKey(key);
            G_LISTAClick();
            return;
        }
        if (!deleted) {
            ShowWarning(kNaoPodeExcluir);
            return;
        }
        refillAfterDelete(RowAfterDelete(Row(), RowCount()));
    });
}

bool MaintenanceForm::WriteDeletion(const QString &key)
{
    const QString recordId = DeleteRecordId();
    const QString user = AppState().CurrentUserId;
    const QStringList statements = DeletionStatements(key);
    bool referenced = false;
    RunUnitOfWork([&] {
        // The question may have stood on the screen while another station
        // referenced the row (settled the document, took the city for a
        // member): the guards are asked again under locks.
        LockRow(key);
        referenced = !DeletionGuardsPass(key, true);
        if (referenced)
            return;
        WriteDeletionLog(user, recordId);
        for (const QString &statement : statements)
            FDados->QAUX.ExecSQL(statement);
    });
    return !referenced;
}

void MaintenanceForm::WriteDeletionLog(const QString &user, const QString &recordId)
{
    if (!m_d.deleteLogText.isEmpty())
        WriteAccessLog(user, m_d.logKey, recordId, LogOperation::Delete, Expand(m_d.deleteLogText));
}

void MaintenanceForm::showListOfKey(const QString &key)
{
    // After a save whose outcome could not be told: the list searched on the
    // key, for the user to see whether the row is there. An edit under way
    // keeps what was typed, ready to be saved again.
    int index = -1;
    for (int i = 0; i < m_d.searchItems.size(); ++i)
        if (m_d.searchItems.at(i).column.compare(m_d.keyColumn, Qt::CaseInsensitive) == 0)
            index = i;
    SearchItem item;
    item.column = m_d.keyColumn;
    if (index >= 0) {
        item = m_d.searchItems.at(index);
        const QSignalBlocker blocker(CB_FIELD);
        CB_FIELD->setCurrentIndex(index);
        CB_FIELDChange();
    }
    {
        const QSignalBlocker blocker(EditPESQ);
        SetMaskedText(EditPESQ, key);
    }
    RG_INI->setChecked(true);
    m_firstSearchGuard = 1;
    m_rememberedKey = key;
    Guarded([&] {
        QScopedValueRollback hold(m_rowLoadHeld, true);
        LimparLista();
        ListRows(ListStatement(item, key, false));
    });
    PC_CAD->setCurrentWidget(TS_LIS);
}

QStringList MaintenanceForm::DeletionStatements(const QString &key) const
{
    return {DeleteStatement(key)};
}

void MaintenanceForm::LockRow(const QString &key)
{
    RunSql(QStringLiteral("Select ") + m_d.keyColumn + QStringLiteral(" From ") + m_d.table + QStringLiteral(" Where ")
           + m_d.keyColumn + QStringLiteral(" = ") + SqlQuote(key) + QStringLiteral(" for update"));
}

bool MaintenanceForm::DeletionGuardsPass(const QString &key, bool lockingRead)
{
    for (const DeleteGuard &guard : std::as_const(m_d.deleteGuards))
        if (!IsUnreferenced(guard.column.isEmpty() ? m_d.keyColumn : guard.column, key, guard.table, lockingRead))
            return false;
    return true;
}

QString MaintenanceForm::DeleteRecordId() const
{
    return EditCOD->text();
}

void MaintenanceForm::refillAfterDelete(int row)
{
    {
        QScopedValueRollback hold(m_rowLoadHeld, true);
        LimparLista();
        ListRows(m_listSql.isEmpty() ? ListQuery() : m_listSql);
        // Row 0: the row of the remembered key, which the list has just selected.
        if (row > 0)
            SetRow(row);
    }
    G_LISTAClick();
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
    // The report lists exactly the rows of the current search, in its order;
    // a long list is read a page at a time, never held whole.
    FDados->QAUX.Close();
    PagedRowSource rows(m_listSql.isEmpty() ? ListQuery() : m_listSql, ListTiebreak());
    AppState().Tela = reportFormName;
    preview(rows);
    AppState().Tela = m_d.formName;
}

void MaintenanceForm::B_FECHARClick()
{
    close();
}
