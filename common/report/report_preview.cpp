/*
 * Shows a report one page at a time as a picture painted at the current zoom. Changes of page or
 * zoom go through render(), which repaints the picture and refreshes the toolbar with
 * updateControls(). While a feeder is set, zero-delay timers call feed() to lay out more pages
 * between user events; printing and saving call completeDocument() to finish that work first. When
 * the feeder runs out it is dropped and the page fields are resolved, which has to wait until the
 * page count is final.
 */
#include "report_preview.h"

#include "report_output.h"

#include "common/widgets/save_file_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

ReportPreview::Interceptor &interceptor()
{
    static ReportPreview::Interceptor hook;
    return hook;
}

constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 4.0;
// In percent and ascending: zoomIn() and zoomOut() take the first match from either end, so the
// order matters.
const QList<int> kZoomSteps = {25, 50, 75, 100, 125, 150, 200, 300, 400};

}

ReportPreview::Interceptor ReportPreview::SetInterceptor(Interceptor hook)
{
    Interceptor old = std::move(interceptor());
    interceptor() = std::move(hook);
    return old;
}

void ReportPreview::Exec(ReportDocument doc, QWidget *parent)
{
    // Page fields are not resolved on this path, so `doc` has to arrive with them filled in.
    if (interceptor()) {
        interceptor()(doc);
        return;
    }
    ReportPreview preview(std::move(doc), parent);
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    preview.exec();
}

void ReportPreview::Exec(ReportDocument firstPages, PageFeeder more, QWidget *parent)
{
    if (interceptor()) {
        while (more && more(firstPages)) {
        }
        firstPages.resolvePageFields();
        interceptor()(firstPages);
        return;
    }
    ReportPreview preview(std::move(firstPages), parent);
    preview.setPageFeeder(std::move(more));
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    preview.exec();
}

void ReportPreview::setPageFeeder(PageFeeder more)
{
    m_feeder = std::move(more);
    // A zero timer waits for the event loop, which Exec() enters only afterwards; with `this` as
    // its context it is dropped if the window is destroyed first.
    if (m_feeder)
        QTimer::singleShot(0, this, &ReportPreview::feed);
}

void ReportPreview::feed()
{
    // completeDocument() may have emptied the feeder while this call was still queued.
    if (!m_feeder)
        return;
    if (!m_feeder(m_doc)) {
        m_feeder = {};
        m_doc.resolvePageFields();
    }
    updateControls();
    // One batch per call, then back to the event loop, so the window can answer the user between
    // batches.
    if (m_feeder)
        QTimer::singleShot(0, this, &ReportPreview::feed);
}

void ReportPreview::completeDocument()
{
    if (!m_feeder)
        return;
    while (m_feeder(m_doc)) {
    }
    m_feeder = {};
    m_doc.resolvePageFields();
    updateControls();
}

ReportPreview::ReportPreview(ReportDocument doc, QWidget *parent) : QDialog(parent), m_doc(std::move(doc))
{
    setWindowTitle(m_doc.title().isEmpty() ? QStringLiteral("Visualização de Impressão") : m_doc.title());
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *bar = new QToolBar(this);
    m_first = bar->addAction(QStringLiteral("Primeira"), this, &ReportPreview::firstPage);
    m_previous = bar->addAction(QStringLiteral("Anterior"), this, &ReportPreview::previousPage);
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(m_pageLabel);
    m_next = bar->addAction(QStringLiteral("Próxima"), this, &ReportPreview::nextPage);
    m_last = bar->addAction(QStringLiteral("Última"), this, &ReportPreview::lastPage);
    m_first->setShortcut(Qt::Key_Home);
    m_previous->setShortcut(Qt::Key_PageUp);
    m_next->setShortcut(Qt::Key_PageDown);
    m_last->setShortcut(Qt::Key_End);
    bar->addSeparator();

    QAction *out = bar->addAction(QStringLiteral("Reduzir"), this, &ReportPreview::zoomOut);
    out->setShortcut(Qt::Key_Minus);
    m_zoomBox = new QComboBox(bar);
    for (int z : kZoomSteps)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    m_zoomBox->addItem(QStringLiteral("Largura da página"), -1.0);
    m_zoomBox->addItem(QStringLiteral("Página inteira"), -2.0);
    bar->addWidget(m_zoomBox);
    // The activated signal comes only from the user's choice, so setCurrentIndex() in
    // updateControls() does not loop back here. Negative data marks the two fit modes; positive
    // data is a zoom factor.
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) {
        const double z = m_zoomBox->itemData(index).toDouble();
        if (z == -1.0)
            fitWidth();
        else if (z == -2.0)
            fitPage();
        else
            setZoom(z);
    });
    QAction *in = bar->addAction(QStringLiteral("Ampliar"), this, &ReportPreview::zoomIn);
    in->setShortcut(Qt::Key_Plus);
    bar->addSeparator();

    QAction *printAction = bar->addAction(QStringLiteral("Imprimir..."), this, &ReportPreview::print);
    printAction->setShortcut(QKeySequence::Print);
    bar->addAction(QStringLiteral("Salvar PDF..."), this, &ReportPreview::savePdf);
    bar->addSeparator();
    bar->addAction(QStringLiteral("Fechar"), this, &QDialog::accept);

    m_view = new QLabel;
    m_view->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll, 1);

    resize(900, 700);
    // The viewport does not have its final size yet; showEvent() fits and paints again.
    applyFit();
    render();
}

double ReportPreview::screenPxPerMm() const
{
    const QScreen *s = screen();
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    return dpi / 25.4;
}

void ReportPreview::applyFit()
{
    if (m_fit == Fit::None)
        return;
    const QSizeF paper = m_doc.setup().paperSize();
    // Keeps 24 pixels free in each direction. At 96 dpi, or 3.78 pixels per mm, A4 is about 794
    // pixels wide, so a viewport 1024 wide gives 1000 / 794, a zoom of about 1.26. A viewport
    // smaller than the margin gives a negative factor, which the clamp lifts to 0.1.
    const QSize room = m_scroll->viewport()->size() - QSize(24, 24);
    const double byWidth = room.width() / (paper.width() * screenPxPerMm());
    const double byHeight = room.height() / (paper.height() * screenPxPerMm());
    const double z = m_fit == Fit::Width ? byWidth : std::min(byWidth, byHeight);
    m_zoom = std::clamp(z, kMinZoom, kMaxZoom);
}

void ReportPreview::render()
{
    if (m_doc.pageCount() == 0) {
        m_image = QImage();
        m_view->clear();
    } else {
        m_image = m_doc.renderPage(m_page, m_zoom * screenPxPerMm());
        m_view->setPixmap(QPixmap::fromImage(m_image));
    }
    updateControls();
}

void ReportPreview::updateControls()
{
    const int count = m_doc.pageCount();
    m_pageLabel->setText(QStringLiteral("Página %1 de %2").arg(count ? m_page + 1 : 0).arg(count));
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < count);
    m_last->setEnabled(m_page + 1 < count);
    // Stays -1, which leaves the box blank, when the zoom matches no step, as after setZoom(0.8).
    int index = -1;
    if (m_fit == Fit::Width) {
        index = m_zoomBox->findData(-1.0);
    } else if (m_fit == Fit::Page) {
        index = m_zoomBox->findData(-2.0);
    } else {
        for (int i = 0; i < m_zoomBox->count(); ++i)
            if (std::abs(m_zoomBox->itemData(i).toDouble() - m_zoom) < 0.001)
                index = i;
    }
    m_zoomBox->setCurrentIndex(index);
}

void ReportPreview::showPage(int page)
{
    // Without pages the upper bound would be -1, below the lower one, which std::clamp does not
    // allow; std::max keeps it at 0.
    const int index = std::clamp(page - 1, 0, std::max(0, m_doc.pageCount() - 1));
    if (index == m_page && !m_image.isNull())
        return;
    m_page = index;
    render();
    m_scroll->verticalScrollBar()->setValue(0);
}

void ReportPreview::firstPage() { showPage(1); }
// showPage() counts from 1 and m_page from 0, so m_page is already the previous page's number: on
// page 3 it is 2, and nextPage() passes 4. Steps past either end are clamped.
void ReportPreview::previousPage() { showPage(m_page); }
void ReportPreview::nextPage() { showPage(m_page + 2); }
void ReportPreview::lastPage() { showPage(m_doc.pageCount()); }

void ReportPreview::setZoom(double zoom)
{
    m_fit = Fit::None;
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    render();
}

void ReportPreview::zoomIn()
{
    // The 0.001 margin keeps rounding from matching the step already shown. A fitted zoom of 0.83
    // goes to 1.0; at 4.0 no step is left and nothing changes.
    for (int z : kZoomSteps)
        if (z / 100.0 > m_zoom + 0.001) {
            setZoom(z / 100.0);
            return;
        }
}

void ReportPreview::zoomOut()
{
    // Searches from the largest step down: 0.83 goes to 0.75, and at 0.25 or less nothing changes,
    // although fitting can reach 0.1.
    for (auto it = kZoomSteps.crbegin(); it != kZoomSteps.crend(); ++it)
        if (*it / 100.0 < m_zoom - 0.001) {
            setZoom(*it / 100.0);
            return;
        }
}

void ReportPreview::fitWidth()
{
    m_fit = Fit::Width;
    applyFit();
    render();
}

void ReportPreview::fitPage()
{
    m_fit = Fit::Page;
    applyFit();
    render();
}

void ReportPreview::print()
{
    completeDocument();
    PrintWithDialog(m_doc, this);
}

void ReportPreview::savePdf()
{
    // Asked before the remaining pages are laid out, so cancelling does not cost that work.
    QString path = AskSaveFileName(this, QStringLiteral("Salvar como PDF"), ProposedPdfPath(m_doc.title()),
                                   QStringLiteral("Arquivos PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    completeDocument();
    WritePdf(m_doc, path);
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // A fixed zoom does not depend on the window size. In a fit mode the page is repainted only if
    // the factor moved; a whole page limited by its height stays as it is when only the width
    // grows.
    if (m_fit != Fit::None) {
        const double before = m_zoom;
        applyFit();
        if (std::abs(before - m_zoom) > 0.001)
            render();
    }
}

void ReportPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_fit != Fit::None) {
        applyFit();
        render();
    }
}
