#include "grid_fit.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// A long list is measured on its first rows, the current one and the rows in
// view: the widths settle on the first rows, and a search over thousands of
// rows stays quick. A longer text scrolled into view widens its column from
// then on, until the list is filled anew.
constexpr int kMeasuredRows = 500;

class ColumnFitter : public QObject {
public:
    ColumnFitter(QTableView *grid, const QList<int> &leastWidths)
        : QObject(grid)
        , m_grid(grid)
        , m_least(leastWidths)
    {
        setObjectName(QStringLiteral("ColumnFitter"));
        QHeaderView *header = grid->horizontalHeader();
        // A selected row would draw every heading bold, wider than measured.
        header->setHighlightSections(false);
        // The band right of the last column is filled here, so that the
        // last column never ends narrower than its text.
        m_stretchLast = header->stretchLastSection();
        header->setStretchLastSection(false);
        grid->setWordWrap(false);
        grid->setTextElideMode(Qt::ElideRight);
        m_timer.setSingleShot(true);
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] { Fit(); });
        m_viewport = grid->viewport();
        m_viewport->installEventFilter(this);
        grid->installEventFilter(this);
        connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { m_timer.start(); });
        Watch();
        Fit();
    }

    void Fit()
    {
        m_timer.stop();
        Watch();
        Measure();
        Apply();
    }

    int WholeWidth()
    {
        Watch();
        Measure();
        int total = 0;
        for (int w : std::as_const(m_want))
            total += w;
        const int bar = m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid);
        const int header = m_grid->verticalHeader()->isVisible() ? m_grid->verticalHeader()->width() : 0;
        return total + header + bar + 2 * m_grid->frameWidth();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The grid is not asked for its viewport here: the filter also sees
        // the events of the grid's destruction, when the grid is a mere
        // widget no longer.
        if (event->type() == QEvent::Resize && watched == m_viewport)
            Apply();
        else if (watched == m_grid && event->type() == QEvent::Show) {
            Fit();
            if (!m_opened)
                QTimer::singleShot(0, this, [this] {
                    m_opened = true;
                    Fit();
                });
        }
        return false;
    }

private:
    // Follows the grid's model, whatever it is at the moment.
    void Watch()
    {
        QAbstractItemModel *model = m_grid->model();
        if (model == m_model)
            return;
        if (m_model)
            disconnect(m_model, nullptr, this, nullptr);
        m_model = model;
        if (!model)
            return;
        const auto later = [this] { m_timer.start(); };
        const auto anew = [this] {
            m_seen.clear();
            m_seenLetters.clear();
            m_timer.start();
        };
        m_seen.clear();
        m_seenLetters.clear();
        connect(model, &QAbstractItemModel::modelReset, this, anew);
        connect(model, &QAbstractItemModel::layoutChanged, this, later);
        connect(model, &QAbstractItemModel::rowsInserted, this, later);
        connect(model, &QAbstractItemModel::rowsRemoved, this, anew);
        connect(model, &QAbstractItemModel::columnsInserted, this, later);
        connect(model, &QAbstractItemModel::dataChanged, this, later);
        connect(model, &QAbstractItemModel::headerDataChanged, this, later);
    }

    void Measure()
    {
        m_want.clear();
        m_floor.clear();
        m_floorOpening.clear();
        if (!m_model)
            return;
        QHeaderView *header = m_grid->horizontalHeader();
        const int columns = m_model->columnCount(m_grid->rootIndex());
        const int rows = m_model->rowCount(m_grid->rootIndex());
        QList<int> measured;
        for (int r = 0; r < qMin(rows, kMeasuredRows); ++r)
            measured << r;
        const int current = m_grid->currentIndex().row();
        if (current >= kMeasuredRows)
            measured << current;
        const int firstShown = m_grid->rowAt(0);
        if (firstShown >= kMeasuredRows) {
            const int lastShown = m_grid->rowAt(m_grid->viewport()->height() - 1);
            for (int r = firstShown; r <= (lastShown < 0 ? rows - 1 : lastShown); ++r)
                measured << r;
        }
        const QFontMetrics cells(m_grid->font());
        // The item's text margins, the grid line and a little air.
        const int margin =
            2 * (m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_grid) + 1) + 1 + 4;
        const int indicator = m_grid->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_grid) + 4;
        for (int c = 0; c < columns; ++c) {
            int widest = 0;
            bool letters = false;
            for (int r : std::as_const(measured)) {
                const QModelIndex index = m_model->index(r, c, m_grid->rootIndex());
                const QString text = index.data(Qt::DisplayRole).toString();
                int width = 0;
                if (!text.isEmpty()) {
                    const QVariant font = index.data(Qt::FontRole);
                    width = font.canConvert<QFont>() && font.isValid()
                                ? QFontMetrics(font.value<QFont>()).horizontalAdvance(text)
                                : cells.horizontalAdvance(text);
                    if (!letters)
                        letters = std::any_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.isLetter(); });
                }
                if (index.data(Qt::CheckStateRole).isValid())
                    width += indicator;
                widest = qMax(widest, width);
            }
            if (c < m_seen.size()) {
                widest = qMax(widest, m_seen.at(c));
                letters = letters || m_seenLetters.at(c);
                m_seen[c] = widest;
                m_seenLetters[c] = letters;
            } else {
                m_seen << widest;
                m_seenLetters << letters;
            }
            const int heading = header->isHidden() ? 0 : header->sectionSizeHint(c);
            const int least = qMax(heading, m_least.value(c, 0));
            // What the column shows whole: its heading and its widest text.
            const int whole = qMax(heading, widest ? widest + margin : 0);
            const int want = qMax(least, whole);
            m_want << want;
            // Width beyond the whole text (a least width wider than what the
            // column holds) hides nothing when it goes; names also give up
            // width down to their least. Not while the grid's window opens:
            // a window that opens as wide as its grid reads the columns'
            // widths then, against a viewport not yet laid out.
            m_floor << (letters ? qMin(least, whole) : whole);
            m_floorOpening << (letters ? least : want);
        }
    }

    void Apply()
    {
        if (m_want.isEmpty())
            return;
        QHeaderView *header = m_grid->horizontalHeader();
        const QList<int> &floor = m_opened ? m_floor : m_floorOpening;
        QList<int> widths = m_want;
        int total = 0;
        int slack = 0;
        for (int c = 0; c < widths.size(); ++c)
            if (!header->isSectionHidden(c)) {
                total += widths.at(c);
                slack += widths.at(c) - floor.at(c);
            }
        // Names give up width, each in proportion to what it could lose.
        const int room = m_grid->viewport()->width();
        const int excess = total - room;
        if (excess > 0 && slack > 0 && room > 0) {
            const double share = qMin(1.0, double(excess) / slack);
            for (int c = 0; c < widths.size(); ++c)
                if (!header->isSectionHidden(c))
                    widths[c] -= int(std::ceil((m_want.at(c) - floor.at(c)) * share));
        }
        // What is left over goes to the last column, as far as the grid's edge.
        int last = -1;
        for (int v = header->count() - 1; v >= 0 && last < 0; --v)
            if (!header->isSectionHidden(header->logicalIndex(v)))
                last = header->logicalIndex(v);
        if (m_stretchLast && excess < 0 && last >= 0 && last < widths.size())
            widths[last] -= excess;
        for (int c = 0; c < widths.size() && c < header->count(); ++c)
            if (!header->isSectionHidden(c) && header->sectionSize(c) != widths.at(c))
                header->resizeSection(c, widths.at(c));
    }

    QTableView *m_grid;
    QPointer<QAbstractItemModel> m_model;
    QWidget *m_viewport = nullptr;
    QList<int> m_least;
    QList<int> m_want;
    QList<int> m_floor;
    QList<int> m_floorOpening;
    // The grid's window has opened: its width is taken.
    bool m_opened = false;
    // The widest text and whether letters were seen per column since the
    // list was last filled anew, rows scrolled past included.
    QList<int> m_seen;
    QList<bool> m_seenLetters;
    QTimer m_timer;
    bool m_stretchLast = false;
};

ColumnFitter *fitterOf(QTableView *grid)
{
    return grid ? grid->findChild<ColumnFitter *>(QStringLiteral("ColumnFitter"), Qt::FindDirectChildrenOnly)
                : nullptr;
}

} // namespace

void FitColumnsToContent(QTableView *grid, const QList<int> &leastWidths)
{
    if (!grid)
        return;
    delete fitterOf(grid);
    new ColumnFitter(grid, leastWidths);
}

void FitColumnsNow(QTableView *grid)
{
    if (ColumnFitter *fitter = fitterOf(grid))
        fitter->Fit();
}

int FittedGridWidth(QTableView *grid)
{
    ColumnFitter *fitter = fitterOf(grid);
    return fitter ? fitter->WholeWidth() : 0;
}
