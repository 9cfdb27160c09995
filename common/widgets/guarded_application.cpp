#include "common/widgets/guarded_application.h"

#include "common/widgets/error_message.h"
#include "common/widgets/message_service.h"

#include <QAbstractButton>
#include <QMetaObject>
#include <QScopeGuard>
#include <QWidget>

#include <cstdio>
#include <exception>

namespace {

// A mouse press or a key: a command of the clerk's, given again at will.
bool IsClerksCommand(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

} // namespace

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    const QEvent::Type type = event ? event->type() : QEvent::None;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        caught(FailedEventName(receiver, type), FailureText(std::current_exception()), IsClerksCommand(type));
    }
    return false;
}

void GuardedApplication::caught(const QString &what, const QString &failure, bool clerksCommand)
{
    ++m_caught;
    const QString message = UnexpectedFailureMessage(what, failure);
    std::fprintf(stderr, "ORBEX: falha não tratada em %s: %s\n", qPrintable(what), qPrintable(failure));
    std::fflush(stderr);
    if (m_boxDue || (!clerksCommand && m_told.contains(message)))
        return;
    if (!clerksCommand)
        m_told.insert(message);
    m_boxDue = true;
    // Not from inside the event that failed: the widget that threw may be
    // halfway through its own handling, and a box's event loop would run
    // inside it.
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            const auto boxClosed = qScopeGuard([this] { m_boxDue = false; });
            ShowError(message);
        },
        Qt::QueuedConnection);
}

QString UnexpectedFailureMessage(const QString &what, const QString &failure)
{
    return QStringLiteral("Falha inesperada em ") + what + QStringLiteral(":\n\n") + failure
           + QStringLiteral("\n\nO que já havia sido gravado continua gravado; a gravação em andamento foi desfeita. "
                            "Confira o registro antes de repetir a operação.");
}

QString FailedEventName(QObject *receiver, QEvent::Type type)
{
    QString what;
    if (const auto *button = qobject_cast<QAbstractButton *>(receiver)) {
        QString caption = button->text();
        caption.remove(QLatin1Char('&'));
        what = QStringLiteral("o botão \"") + caption.trimmed() + QLatin1Char('"');
    } else {
        if (type == QEvent::Timer || type == QEvent::MetaCall)
            what = QStringLiteral("uma tarefa agendada");
        else if (type == QEvent::Paint)
            what = QStringLiteral("o desenho da tela");
        else if (IsClerksCommand(type))
            what = QStringLiteral("um comando");
        else
            what = QStringLiteral("um evento");
    }
    // The window the receiver (or the object owning it, a form's timer) is in.
    for (QObject *o = receiver; o; o = o->parent())
        if (const auto *widget = qobject_cast<QWidget *>(o)) {
            const QString title = widget->window()->windowTitle();
            if (!title.isEmpty())
                what += QStringLiteral(" da janela \"") + title + QLatin1Char('"');
            break;
        }
    return what;
}
