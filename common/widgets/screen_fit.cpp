#include "screen_fit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QPointer>
#include <QStyle>
#include <QTimer>

#include <memory>

namespace {

// The window manager's frame around `window`: known once it has framed the
// window, guessed before (a created but unmapped window has no frame yet).
// The guess errs on the large side, so the first placement keeps the title
// bar on the screen; the placement is checked again once the frame is known.
QMargins frameAround(const QWidget *window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    if (frame != client)
        return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                frame.bottom() - client.bottom()};
    // Window managers' borders run to a few pixels; a guess a little too
    // large costs a few pixels of the window, one too small its bottom edge.
    const int border = qMax(8, window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window));
    const int title = qMax(window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window),
                           2 * window->fontMetrics().height());
    return {border, title + border, border, border};
}

QSize marginsSize(const QMargins &m)
{
    return {m.left() + m.right(), m.top() + m.bottom()};
}

// Puts the frame of `window` (client size `size`) centred in `area`, never
// beyond its top or left edge.
void placeFrame(QWidget *window, const QRect &area, const QMargins &frame)
{
    QRect outer(QPoint(0, 0), window->size() + marginsSize(frame));
    outer.moveCenter(area.center());
    outer.moveLeft(qMax(area.left(), qMin(outer.left(), area.right() + 1 - outer.width())));
    outer.moveTop(qMax(area.top(), qMin(outer.top(), area.bottom() + 1 - outer.height())));
    // The client's own position: before the window is framed Qt cannot turn
    // a frame position into it.
    window->setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), window->size()));
}

bool frameKnown(const QWidget *window)
{
    return (window->windowFlags() & Qt::FramelessWindowHint) || window->frameGeometry() != window->geometry();
}

// Once the window manager has framed the window, its real frame may be
// larger than the guess: shrink and move it so that it lies inside. A window
// placed on a guess is placed again on its real frame, so that it opens at
// the same place however late the window manager framed it.
// Returns whether the frame was known.
bool keepFrameInside(QWidget *window, const QRect &area, bool placedOnGuess)
{
    if (!window->isVisible() || window->isMaximized() || window->isFullScreen())
        return true;
    if (!frameKnown(window))
        return false;
    const QRect frame = window->frameGeometry();
    if (area.contains(frame) && !placedOnGuess)
        return true;
    const QMargins margins = frameAround(window);
    const QSize room = (area.size() - marginsSize(margins)).expandedTo(QSize(1, 1));
    if (window->width() > room.width() || window->height() > room.height()) {
        window->setMinimumSize(window->minimumSize().boundedTo(room));
        window->resize(window->size().boundedTo(room));
    }
    placeFrame(window, area, margins);
    return true;
}

} // namespace

PageScrollArea::PageScrollArea(QWidget *page, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The page's own fields take the focus, never the area around them.
    setFocusPolicy(Qt::NoFocus);
    setWidget(page);
    // Enter walks the fields through the form's own focus chain, which does
    // not pass through here: follow the focus wherever it goes.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && widget() && widget()->isAncestorOf(now))
            ensureWidgetVisible(now, 8, 8);
    });
}

QSize PageScrollArea::sizeHint() const
{
    const int frame = 2 * frameWidth();
    const QSize page = widget() ? widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) : QSize(0, 0);
    // Room for the vertical bar a short screen brings, so that the page does
    // not scroll sideways as well; on a tall screen the page takes it up.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return page + QSize(frame + bar, frame);
}

QSize PageScrollArea::minimumSizeHint() const
{
    // Room for a few fields and both scroll bars.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int line = fontMetrics().height();
    const QSize page = widget() ? widget()->minimumSizeHint() : QSize(0, 0);
    return page.boundedTo(QSize(24 * line, 8 * line)) + QSize(bar, bar) + QSize(2 * frameWidth(), 2 * frameWidth());
}

void FitToScreen(QWidget *window, QSize least)
{
    QScreen *screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameAround(window);
    const QSize room = (area.size() - marginsSize(frame)).expandedTo(QSize(1, 1));
    // A form whose least size is larger than the screen's room still fits:
    // its page scrolls.
    if (window->minimumWidth() > room.width() || window->minimumHeight() > room.height())
        window->setMinimumSize(window->minimumSize().boundedTo(room));
    const QSize size = window->sizeHint().expandedTo(least).boundedTo(room);
    window->resize(size.expandedTo(window->minimumSize()).boundedTo(window->maximumSize()).boundedTo(room));
    placeFrame(window, area, frame);
    // The window manager frames the window after it is shown, sooner or later.
    QPointer<QWidget> guarded(window);
    auto onGuess = std::make_shared<bool>(!frameKnown(window));
    for (int delay : {0, 150, 600, 1500})
        QTimer::singleShot(delay, window, [guarded, area, onGuess] {
            if (guarded && keepFrameInside(guarded, area, *onGuess))
                *onGuess = false;
        });
}
