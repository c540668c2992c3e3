/*
 * Checks HuntGameCollectionViewLayout: the page size it picks from the screen width, pages laid
 * side by side with no gap, and the offset that scrolls to tabs 1 to 3.
 */
#include "games/HuntGameCollectionViewLayout.h"

#include <gtest/gtest.h>

namespace {

// Below 375 a page is 290×291, exactly 375 gives 345×390, and anything wider gives 384×459. Page i
// starts at i×width, the content is three pages wide, and tab t scrolls to (t−1)×width: for
// example, tab 3 at 320 is 2×290=580.
TEST(HuntGameCollectionViewLayoutTest, PagesLieSideBySideSizedByTheScreensWidth)
{
    const struct
    {
        int screenWidth;
        QSize page;
    } cases[] = {
        {.screenWidth = 320, .page = {290, 291}}, {.screenWidth = 374, .page = {290, 291}},
        {.screenWidth = 375, .page = {345, 390}}, {.screenWidth = 376, .page = {384, 459}},
        {.screenWidth = 414, .page = {384, 459}},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.screenWidth);
        const HuntGameCollectionViewLayout layout(each.screenWidth);
        const int width = each.page.width();
        EXPECT_EQ(layout.itemSize(), each.page);
        for (int item = 0; item < HuntGameCollectionViewLayout::itemCount; ++item)
            EXPECT_EQ(layout.itemFrame(item), QRect(QPoint(item * width, 0), each.page));
        EXPECT_EQ(layout.contentSize(), QSize(3 * width, each.page.height()));
        for (int tag = 1; tag <= 3; ++tag)
            EXPECT_EQ(layout.contentOffsetForTab(tag), QPoint((tag - 1) * width, 0));
    }
    EXPECT_EQ(HuntGameCollectionViewLayout(320).contentOffsetForTab(3), QPoint(580, 0));
}

} // namespace
