#pragma once
// Lays bands out on pages the way the list and form reports print: page
// header at the top of every page, then the column titles, the bands in the
// order the caller hands them in, and the page footer at the bottom. A band
// that does not fit above the footer starts a new page. Also the label sheet:
// labels of one size in a grid of columns and rows.
#include "report_band.h"

struct GroupOptions {
    bool startNewPage = false;     // the group begins on a page of its own
    bool repeatOnNewPage = false;  // its header prints again on pages it runs onto
};

class BandReport {
public:
    explicit BandReport(const PageSetup &setup, const QString &title = {});

    // Every page's header; `onFirstPage` false leaves the first page without it.
    void setPageHeader(const Band &band, bool onFirstPage = true);
    // Every page's footer, at the bottom margin; `onLastPage` false leaves the
    // last page without it.
    void setPageFooter(const Band &band, bool onLastPage = true);
    // Column titles under the page header of every page from the current one on.
    void setColumnHeader(const Band &band);

    // Once, at the top of the first page, under the page header.
    void title(const Band &band);
    void groupHeader(const Band &band, const GroupOptions &options = {});
    // Ends the group: its header no longer repeats on new pages.
    void groupFooter(const Band &band);
    void detail(const Band &band);
    // A band laid out once: its items move onto the page rather than being copied.
    void detail(Band &&band);
    // After the last detail; moves to a new page when it does not fit.
    void summary(const Band &band);
    // Any other band, placed where the layout stands.
    void band(const Band &band);

    void newPage();
    int pageNumber() const { return m_doc.pageCount(); }
    // Room between the layout's position and the footer, in millimetres.
    double remaining() const;
    int detailCount() const { return m_details; }

    // The laid-out document, with page numbers filled in. Always at least one
    // page, so an empty report still prints its headers.
    ReportDocument finish();

private:
    void ensurePage();
    void startPage();
    void closePage(bool last);
    // `owned`: the band itself, whose items may be moved (null: copied).
    void place(const Band &band, Band *owned = nullptr);
    void put(const Band &band, double y);
    double bodyBottom() const;

    ReportDocument m_doc;
    Band m_pageHeader;
    Band m_pageFooter;
    Band m_columnHeader;
    Band m_groupHeader;
    bool m_hasPageHeader = false;
    bool m_headerOnFirst = true;
    bool m_hasPageFooter = false;
    bool m_footerOnLast = true;
    bool m_hasColumnHeader = false;
    bool m_repeatGroupHeader = false;
    bool m_pageOpen = false;
    bool m_pageHasContent = false; // something besides the repeated headers
    double m_y = 0;
    int m_details = 0;
    // Items the last finished page held: the next is given room for as many.
    size_t m_pageItems = 0;
};

struct LabelGrid {
    int columns = 3;
    int rows = 10;
    double width = 64.6;   // mm
    double height = 25.7;  // mm
    double columnGap = 4;  // mm between columns
    double rowGap = 0;     // mm between rows
    bool acrossFirst = true; // fill a row left to right before the next row
};

class LabelSheet {
public:
    // Labels start at the page's top-left margin.
    LabelSheet(const PageSetup &setup, const LabelGrid &grid, const QString &title = {});

    int labelsPerPage() const { return m_grid.columns * m_grid.rows; }
    // Where the label at `indexOnPage` (0-based) lies, in mm from the paper's corner.
    QRectF labelRect(int indexOnPage) const;
    // The next label; its items are placed from the label's top-left corner.
    void add(const Band &label);
    int count() const { return m_count; }

    // At least one page, blank when no label was added.
    ReportDocument finish();

private:
    ReportDocument m_doc;
    LabelGrid m_grid;
    int m_count = 0;
};

// Places a band's items on a page with the band's corner at `origin` (mm from
// the paper's corner): pages drawn at fixed positions, such as slips.
void PlaceBand(ReportPage &page, const Band &band, const QPointF &origin);
// The same, the band's items moved rather than copied.
void PlaceBand(ReportPage &page, Band &&band, const QPointF &origin);
