#include "screen_fit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace {

// Before the window manager has framed a window its frame is unknown; a
// title bar and thin borders are a fair guess.
QSize frameAllowance(const QWidget *window)
{
    const QSize known = window->frameGeometry().size() - window->geometry().size();
    if (known.width() > 0 || known.height() > 0)
        return known;
    const int border = window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return {2 * border, title + 2 * border};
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
    const QSize frame = frameAllowance(window);
    const QSize room = (area.size() - frame).expandedTo(QSize(1, 1));
    const QSize size = window->sizeHint().expandedTo(least).boundedTo(room);
    window->resize(size.expandedTo(window->minimumSize()).boundedTo(window->maximumSize()));
    QRect placed(QPoint(0, 0), window->size() + frame);
    placed.moveCenter(area.center());
    // A window larger than the area keeps its top left corner (title bar and
    // first fields) on the screen.
    window->move(qMax(area.left(), placed.left()), qMax(area.top(), placed.top()));
}
