#pragma once
// The report preview: a modal, maximised window that shows one page at a
// time, zooms, pages through, prints through the system's print dialog and
// saves the report as PDF. Tests install an interceptor that receives the
// laid-out document instead of the window being shown.
#include "report_document.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QScrollArea;
class QAction;

// What a print command says when its selection has no page to show, instead
// of opening an empty preview.
inline const QString kNothingToPrintMessage = QStringLiteral("Não é Possivel Imprimir!");

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(ReportDocument doc, QWidget *parent = nullptr);

    // Shows `doc` modally and maximised; returns when the user closes it.
    // With an interceptor installed the window is not shown: the interceptor
    // gets the document and Exec returns at once.
    static void Exec(ReportDocument doc, QWidget *parent = nullptr);

    using Interceptor = std::function<void(const ReportDocument &)>;
    // Installs `interceptor` (an empty one shows the window again) and returns
    // the one it replaces.
    static Interceptor SetInterceptor(Interceptor interceptor);

    // Long runs of fixed pages (slips, guides) are laid out while the window
    // is open: each call adds a few pages to `doc` and returns false once the
    // document is whole.
    using PageFeeder = std::function<bool(ReportDocument &doc)>;
    // Shows `firstPages` at once and lets `more` lay out the rest from the
    // event loop. An interceptor gets the whole document.
    static void Exec(ReportDocument firstPages, PageFeeder more, QWidget *parent = nullptr);
    void setPageFeeder(PageFeeder more);
    // Lays out every page the feeder still holds (printing and PDF need them all).
    void completeDocument();
    bool isComplete() const { return !m_feeder; }

    const ReportDocument &document() const { return m_doc; }
    int currentPage() const { return m_page + 1; } // 1-based
    double zoom() const { return m_zoom; }        // 1.0 = the paper's real size
    // The current page as it is shown.
    QImage currentPageImage() const { return m_image; }

public slots:
    void showPage(int page); // 1-based; clamped to the document
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void fitPage();
    void print();
    void savePdf();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void feed();
    enum class Fit { None, Width, Page };
    void render();
    void applyFit();
    void updateControls();
    double screenPxPerMm() const;

    ReportDocument m_doc;
    PageFeeder m_feeder;
    int m_page = 0;
    double m_zoom = 1.0;
    Fit m_fit = Fit::Width;
    QImage m_image;

    QScrollArea *m_scroll = nullptr;
    QLabel *m_view = nullptr;
    QLabel *m_pageLabel = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QAction *m_first = nullptr;
    QAction *m_previous = nullptr;
    QAction *m_next = nullptr;
    QAction *m_last = nullptr;
};
