#include "common/widgets/edit_dialog.h"
#include "common/unit_of_work.h"
#include "common/widgets/lookup_pair.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QLayout>
#include <QScreen>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>

EditDialog::EditDialog(QWidget *parent)
    : QDialog(parent)
{
}

void EditDialog::B_CANCELARClick()
{
    reject();
}

bool EditDialog::WriteOntoStoredRow(const QString &table, const QString &condition,
                                    const std::function<void()> &writes)
{
    try {
        RunUnitOfWork([&] {
            LockStoredRow(table, condition);
            writes();
        });
    } catch (const RowGone &) {
        CloseAsRowGone();
        return false;
    }
    return true;
}

void EditDialog::CloseAsRowGone()
{
    m_rowGone = true;
    // Queued: the opening of a modal dialog runs before its event loop, and
    // a dialog closed then would leave that loop waiting with no window.
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

bool EditDialog::event(QEvent *event)
{
    if (event->type() == QEvent::WindowTitleChange) {
        QFont font = this->font();
        font.setBold(true);
        // Room beside the text for the window's icon and its three buttons.
        constexpr int kTitleBarExtras = 150;
        m_titleWidth = QFontMetrics(font).horizontalAdvance(windowTitle()) + kTitleBarExtras;
        keepLeastSize();
    }
    const bool handled = QDialog::event(event);
    // Once the layout has taken its new minimum.
    if (event->type() == QEvent::LayoutRequest)
        keepLeastSize();
    return handled;
}

void EditDialog::keepLeastSize()
{
    // A minimum set here replaces the one the layout would give the window:
    // it must hold the fields as well as the title, or they are squeezed
    // under one another ("Nome" ran under "Nascimento").
    QSize least = layout() ? layout()->totalMinimumSize() : QSize(0, 0);
    least.setWidth(std::max(least.width(), m_titleWidth));
    if (const QScreen *s = screen())
        least = least.boundedTo(s->availableGeometry().size());
    if (least.width() > minimumWidth() || least.height() > minimumHeight())
        setMinimumSize(least.expandedTo(minimumSize()));
}

void EditDialog::AddSaveCancel(QBoxLayout *row)
{
    B_SALVAR = new QPushButton(QStringLiteral("&Salvar"), this);
    B_SALVAR->setObjectName(QStringLiteral("B_SALVAR"));
    B_CANCELAR = new QPushButton(QStringLiteral("&Cancelar"), this);
    B_CANCELAR->setObjectName(QStringLiteral("B_CANCELAR"));
    for (QPushButton *b : {B_SALVAR, B_CANCELAR}) {
        MarkPageCloser(b);
        // Enter moves to the next field here; it never presses a button.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    connect(B_SALVAR, &QPushButton::clicked, this, [this] { B_SALVARClick(); });
    connect(B_CANCELAR, &QPushButton::clicked, this, [this] { B_CANCELARClick(); });
    connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+G")), this), &QShortcut::activated, this,
            [this] { B_SALVARClick(); });
    connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+R")), this), &QShortcut::activated, this,
            [this] { B_CANCELARClick(); });
}

void EditDialog::MoveOnEnter(const QList<QWidget *> &fields)
{
    for (QWidget *w : fields)
        if (w)
            w->installEventFilter(this);
}

void EditDialog::MoveOnEnterEverywhere(const QList<QWidget *> &except)
{
    for (QWidget *w : findChildren<QWidget *>())
        if (w->focusPolicy() != Qt::NoFocus && !except.contains(w))
            w->installEventFilter(this);
}

bool EditDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            focusNextPrevChild(true);
            return true;
        }
        if (DiscardApostrophe && key->text() == QLatin1String("'"))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
