#pragma once
// Dialogs that fit small screens. The register and report forms were laid out
// for large monitors; on a 1366x768 notebook their lower part (the search
// group, the buttons) would fall off the screen. A page of such a form sits
// in a PageScrollArea, which asks for the page's whole size but can shrink to
// a small part of it, and the form is sized with FitToScreen when shown: as
// large as its pages want, no larger than the screen's working area, centred
// there. On a large screen nothing scrolls; on a small one the page does,
// while the buttons stay in reach.
#include <QScrollArea>
#include <QSize>

class PageScrollArea : public QScrollArea {
    Q_OBJECT
public:
    // Holds `page` (reparented), resized with the area and never below its
    // own minimum size; the field that takes the focus is scrolled into view.
    explicit PageScrollArea(QWidget *page, QWidget *parent = nullptr);

    // The page's whole preferred size (QScrollArea caps it at a few dozen lines).
    QSize sizeHint() const override;
    // A part of the page: the rest is reached by scrolling.
    QSize minimumSizeHint() const override;
};

// Resizes top-level `window` to its preferred size, no smaller than `least`,
// so that its whole frame (title bar included) lies within the available area
// of its screen, and centres the frame on that area. The frame is checked
// again once the window manager has drawn it.
void FitToScreen(QWidget *window, QSize least = {});
