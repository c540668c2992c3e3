/*
 * Picks one fixed page size from three bands of screen width and lays the pages along x with no
 * gaps.
 */
#include "games/HuntGameCollectionViewLayout.h"

namespace {

constexpr int designWidth = 375;

QSize itemSizeFor(int screenWidth)
{
    if (screenWidth < designWidth)
        return {290, 291};
    if (screenWidth == designWidth)
        return {345, 390};
    return {384, 459};
}

} // namespace

HuntGameCollectionViewLayout::HuntGameCollectionViewLayout(int screenWidth)
    : m_itemSize(itemSizeFor(screenWidth))
{}

QRect HuntGameCollectionViewLayout::itemFrame(int index) const
{
    return {QPoint(index * m_itemSize.width(), 0), m_itemSize};
}

QSize HuntGameCollectionViewLayout::contentSize() const
{
    // QRect::right() is inclusive, hence the +1: with 345-wide pages, page 2 spans 690 to 1034, so
    // the width is 1035.
    return {itemFrame(itemCount - 1).right() + 1, m_itemSize.height()};
}

QPoint HuntGameCollectionViewLayout::contentOffsetForTab(int tag) const
{
    // Tags start at 1, so at the design width tag 2 gives (345, 0).
    return itemFrame(tag - 1).topLeft();
}
