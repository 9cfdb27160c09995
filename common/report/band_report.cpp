/*
 * Stacks bands down a page at a running position and opens a new page when the next one would
 * cross the footer. The public band calls all go through place(), which opens or breaks pages with
 * startPage() and closePage() and then moves m_y down by the band's height. Headers are placed as
 * a page opens and the footer as it closes, so a header or footer must be set before that moment
 * to show on the page. LabelSheet shares only PlaceBand() and works out positions from the label's
 * index. In both classes finish() moves the document out, so it is the last call.
 */
#include "band_report.h"

#include <algorithm>

namespace {
// Rounding of the band heights must not push a band that exactly fits onto
// the next page.
constexpr double kFitTolerance = 0.001;
}

namespace {

void makeRoom(ReportPage &page, size_t more)
{
    // Room grows by half again at least, or each band would copy the page.
    const size_t wanted = page.items.size() + more;
    // With 98 items in room for 100, a band of 5 needs 103 and gets max(103, 150) = 150.
    if (wanted > page.items.capacity())
        page.items.reserve(std::max(wanted, page.items.capacity() * 3 / 2));
}

}

void PlaceBand(ReportPage &page, const Band &band, const QPointF &origin)
{
    makeRoom(page, band.items().size());
    for (const ReportItem &item : band.items())
        page.items.push_back(Translated(item, origin));
}

// Takes the items out of the band and shifts them in place, so the band must not be placed again
// afterwards.
void PlaceBand(ReportPage &page, Band &&band, const QPointF &origin)
{
    std::vector<ReportItem> items = band.takeItems();
    makeRoom(page, items.size());
    for (ReportItem &item : items) {
        Translate(item, origin);
        page.items.push_back(std::move(item));
    }
}

BandReport::BandReport(const PageSetup &setup, const QString &title) : m_doc(setup, title)
{
}

void BandReport::setPageHeader(const Band &band, bool onFirstPage)
{
    m_pageHeader = band;
    m_hasPageHeader = true;
    m_headerOnFirst = onFirstPage;
}

void BandReport::setPageFooter(const Band &band, bool onLastPage)
{
    m_pageFooter = band;
    m_hasPageFooter = true;
    m_footerOnLast = onLastPage;
}

void BandReport::setColumnHeader(const Band &band)
{
    m_columnHeader = band;
    m_hasColumnHeader = true;
}

// The lowest y a body band may reach: paper 297 high, bottom margin 10 and footer 12 give 275.
double BandReport::bodyBottom() const
{
    const PageSetup &s = m_doc.setup();
    return s.paperSize().height() - s.margins.bottom - (m_hasPageFooter ? m_pageFooter.height() : 0);
}

double BandReport::remaining() const
{
    return m_pageOpen ? bodyBottom() - m_y : bodyBottom() - m_doc.setup().margins.top;
}

void BandReport::put(const Band &band, double y)
{
    PlaceBand(m_doc.page(m_doc.pageCount() - 1), band, QPointF(m_doc.setup().margins.left, y));
}

void BandReport::startPage()
{
    // Zero for the first page, which therefore grows as bands arrive.
    m_doc.addPage().items.reserve(m_pageItems);
    m_pageOpen = true;
    m_y = m_doc.setup().margins.top;
    // The new page is already counted here, so a count above 1 means any page but the first.
    if (m_hasPageHeader && (m_doc.pageCount() > 1 || m_headerOnFirst)) {
        put(m_pageHeader, m_y);
        m_y += m_pageHeader.height();
    }
    if (m_hasColumnHeader) {
        put(m_columnHeader, m_y);
        m_y += m_columnHeader.height();
    }
    if (m_repeatGroupHeader) {
        put(m_groupHeader, m_y);
        m_y += m_groupHeader.height();
    }
    // Headers do not count as content. If they did, a band too tall for any page would break again
    // on a fresh one and leave a page with headers alone.
    m_pageHasContent = false;
}

void BandReport::closePage(bool last)
{
    if (!m_pageOpen)
        return;
    if (m_hasPageFooter && (!last || m_footerOnLast)) {
        const PageSetup &s = m_doc.setup();
        put(m_pageFooter, s.paperSize().height() - s.margins.bottom - m_pageFooter.height());
    }
    m_pageOpen = false;
    // Counted after the footer is placed, so the room given to the next page covers it too.
    m_pageItems = m_doc.page(m_doc.pageCount() - 1).items.size();
    // A page left behind is not added to again: long lists keep it packed.
    if (!last)
        m_doc.packPage(m_doc.pageCount() - 1);
}

void BandReport::ensurePage()
{
    if (!m_pageOpen)
        startPage();
}

void BandReport::newPage()
{
    if (m_pageOpen)
        closePage(false);
    startPage();
}

void BandReport::place(const Band &band, Band *owned)
{
    ensurePage();
    // A band taller than a whole page is laid on a fresh page and runs over
    // the footer rather than being lost.
    const double height = band.height();
    // With the body ending at 275 and m_y at 270, a band of 5 stays and one of 6 moves on.
    // newPage() resets m_y, so the position is read only after this.
    if (m_pageHasContent && m_y + height > bodyBottom() + kFitTolerance)
        newPage();
    // `band` and `*owned` are the same object, which is why its height was read before the items
    // are moved away.
    if (owned)
        PlaceBand(m_doc.page(m_doc.pageCount() - 1), std::move(*owned), QPointF(m_doc.setup().margins.left, m_y));
    else
        put(band, m_y);
    m_y += height;
    m_pageHasContent = true;
}

void BandReport::title(const Band &band)
{
    place(band);
}

void BandReport::groupHeader(const Band &band, const GroupOptions &options)
{
    // Off before any page break, or the previous group's header would print on the new page. It
    // goes on again only after place(), since a break inside place() would otherwise print the new
    // header twice.
    m_repeatGroupHeader = false;
    if (options.startNewPage && m_pageOpen && m_pageHasContent)
        newPage();
    place(band);
    m_groupHeader = band;
    m_repeatGroupHeader = options.repeatOnNewPage;
}

void BandReport::groupFooter(const Band &band)
{
    // A footer pushed onto a new page appears there without the group's header.
    m_repeatGroupHeader = false;
    place(band);
}

void BandReport::detail(const Band &band)
{
    place(band);
    ++m_details;
}

void BandReport::detail(Band &&band)
{
    place(band, &band);
    ++m_details;
}

void BandReport::summary(const Band &band)
{
    m_repeatGroupHeader = false;
    place(band);
}

void BandReport::band(const Band &band)
{
    place(band);
}

ReportDocument BandReport::finish()
{
    ensurePage();
    closePage(true);
    // Page fields wait until the last page is closed, when the total is known.
    m_doc.resolvePageFields();
    return std::move(m_doc);
}

LabelSheet::LabelSheet(const PageSetup &setup, const LabelGrid &grid, const QString &title)
    : m_doc(setup, title), m_grid(grid)
{
    // At least 1 each, because labelRect() and add() divide by them.
    m_grid.columns = std::max(1, m_grid.columns);
    m_grid.rows = std::max(1, m_grid.rows);
}

// With 3 columns, 10 rows and acrossFirst, index 4 is column 1, row 1; filling downwards it is
// column 0, row 4.
QRectF LabelSheet::labelRect(int indexOnPage) const
{
    const int column = m_grid.acrossFirst ? indexOnPage % m_grid.columns : indexOnPage / m_grid.rows;
    const int row = m_grid.acrossFirst ? indexOnPage / m_grid.columns : indexOnPage % m_grid.rows;
    const PageMargins &m = m_doc.setup().margins;
    return QRectF(m.left + column * (m_grid.width + m_grid.columnGap),
                  m.top + row * (m_grid.height + m_grid.rowGap), m_grid.width, m_grid.height);
}

void LabelSheet::add(const Band &label)
{
    // m_count runs over the whole sheet: at 30 labels a page, the label numbered 30 from 0 gets
    // index 0 and opens page two.
    const int index = m_count % labelsPerPage();
    if (index == 0)
        m_doc.addPage();
    PlaceBand(m_doc.page(m_doc.pageCount() - 1), label, labelRect(index).topLeft());
    ++m_count;
}

ReportDocument LabelSheet::finish()
{
    if (m_doc.pageCount() == 0)
        m_doc.addPage();
    m_doc.resolvePageFields();
    return std::move(m_doc);
}
