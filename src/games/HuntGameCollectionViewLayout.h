#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the games screen's three pages (joined, created, search) lie side by side, from the screen's width
// alone: a narrow screen gets 290 × 291 pages, the design width 375 gets 345 × 390, a wider one 384 × 459.
// Page i lies at (i × page width, 0), and a tab scrolls the pages to its own one.
class HuntGameCollectionViewLayout
{
public:
    static constexpr int itemCount = 3;

    explicit HuntGameCollectionViewLayout(int screenWidth);

    // A page's size; the pager showing the pages is as large, so that paging lands on whole pages.
    QSize itemSize() const { return m_itemSize; }
    QRect itemFrame(int index) const;
    // Up to the right edge of the last page, one page high.
    QSize contentSize() const;
    // The offset that shows the page of the tab with that tag (1, 2 or 3).
    QPoint contentOffsetForTab(int tag) const;

private:
    QSize m_itemSize;
};
