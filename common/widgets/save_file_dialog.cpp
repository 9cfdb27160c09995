/*
 * Runs Qt's own file dialog for saving and widens its list columns until their titles fit. The
 * columns are fitted on show and once more from the event loop; the window then grows through
 * FitToScreen if they exceed the view.
 */
#include "save_file_dialog.h"

#include "screen_fit.h"

#include <QHeaderView>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

SaveFileDialog::SaveFileDialog(QWidget *parent, const QString &caption, const QString &proposedPath,
                               const QString &filter)
    : QFileDialog(parent, caption, proposedPath, filter)
{
    // The tree view that fitColumns looks for exists only in Qt's own dialog, so this option must
    // stay.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    if (!proposedPath.isEmpty())
        selectFile(proposedPath);
}

void SaveFileDialog::showEvent(QShowEvent *event)
{
    QFileDialog::showEvent(event);
    fitColumns();
    // The list's header is restored from Qt's own settings as the dialog
    // opens; fitted again once that is done.
    QTimer::singleShot(0, this, [this] { fitColumns(); });
}

// Columns are only ever widened, so repeated calls are harmless and a wider column keeps its
// width.
void SaveFileDialog::fitColumns()
{
    auto *tree = findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!tree || !tree->model())
        return;
    QHeaderView *header = tree->header();
    const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // Room for the sort arrow the column may carry.
    const int arrow = style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
    int total = 0;
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i))
            continue;
        const QString title = tree->model()->headerData(i, Qt::Horizontal).toString();
        // With a title of 100 pixels, a header margin of 4 and a sort mark of 10, margin is 8,
        // arrow is 18 and the column needs 126.
        const int least = header->fontMetrics().horizontalAdvance(title) + margin + arrow;
        // This minimum holds for the whole header, so it is only lowered, never raised, as the
        // loop meets narrower titles.
        header->setMinimumSectionSize(std::min(header->minimumSectionSize(), least));
        if (header->sectionSize(i) < least)
            header->resizeSection(i, least);
        // Read after the resize, so the sum holds the widths really in use.
        total += header->sectionSize(i);
    }
    // The window widens, within the screen, so the columns need no scrolling.
    const int missing = total - tree->viewport()->width();
    // The missing width is added to the present one and passed as the least size; FitToScreen
    // still caps it at the screen's room.
    if (missing > 0 && isVisible())
        FitToScreen(this, QSize(width() + missing, height()));
}

QString AskSaveFileName(QWidget *parent, const QString &caption, const QString &proposedPath, const QString &filter)
{
    SaveFileDialog dialog(parent, caption, proposedPath, filter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}
