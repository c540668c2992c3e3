/*
 * Checks PagingView's horizontal paging over a strip of three 200 × 300 pages, shown through a
 * view one page wide. The fixture places each page at its place in the strip by hand and sets a
 * content size to match. Tests then drive the view with scrollToPage, setContentOffset, synthetic
 * touch drags and wheel events. They read back contentOffset, currentPage and the turned signal.
 * settlesAt waits for animated slides to land. A check made straight after an animated call sees
 * currentPage already set to the page the slide is heading for.
 */
#include "platform/ui/PagingView.h"

#include "platform/ui/RowList.h"
#include "support/Touch.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

using platform::PagingView;
using platform::RowList;

namespace {

constexpr int pageWidth = 200;
constexpr int pageHeight = 300;

// Three pages of 200 × 300: a list of rows, a button, and a plain page.
class PagingViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        list = new RowList;
        // The rows are plain ListRows left unchanged; reload(3), run after show, is what gives the
        // list its three rows.
        list->setRows<platform::ListRow>([](platform::ListRow &, int) {});
        QObject::connect(list, &RowList::rowTapped, [this](int row) { rowTaps.append(row); });
        button = new QPushButton("按钮");
        QObject::connect(button, &QPushButton::clicked, [this] { ++buttonTaps; });
        plain = new QWidget;
        QWidget *pages[] = {list, button, plain};
        for (int index = 0; index < 3; ++index) {
            pager.addPage(pages[index]);
            // Page i sits at x = i × 200, so page 2 starts at offset 400.
            pages[index]->setGeometry(index * pageWidth, 0, pageWidth, pageHeight);
        }
        // The strip is 600 wide and the view 200, so the largest reachable offset is 400.
        pager.setContentSize({3 * pageWidth, pageHeight});
        pager.resize(pageWidth, pageHeight);
        pager.show();
        list->reload(3);
    }

    // A press at `from`, a move and the release at `to`, in the widget's coordinates.
    static void drag(QWidget *on, QPointF from, QPointF to)
    {
        // Two moves, the first halfway, so the gesture is seen growing before the release.
        sendTouch(on, QEvent::MouseButtonPress, from);
        sendTouch(on, QEvent::MouseMove, (from + to) / 2);
        sendTouch(on, QEvent::MouseMove, to);
        sendTouch(on, QEvent::MouseButtonRelease, to);
    }

    static void wheel(QWidget *on, QPoint turned)
    {
        // The position is fixed at (50, 50) in the target's coordinates; only the angle delta
        // varies, and 120 is one standard notch.
        const QPointF at(50, 50);
        QWheelEvent event(at, on->mapToGlobal(at), QPoint(), turned, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(on, &event);
    }

    bool settlesAt(int page) const
    {
        // Waits for the offset to land exactly on the page's edge, then checks that currentPage
        // agrees.
        return waitUntil([&] { return pager.contentOffset() == QPoint(page * pageWidth, 0); }) &&
               pager.currentPage() == page;
    }

    PagingView pager;
    RowList *list = nullptr;
    QPushButton *button = nullptr;
    QWidget *plain = nullptr;
    QList<int> rowTaps;
    int buttonTaps = 0;
};

TEST_F(PagingViewTest, TurnsToWholePagesHeldInsideTheStrip)
{
    EXPECT_EQ(pager.pageCount(), 3);
    EXPECT_EQ(pager.contentOffset(), QPoint(0, 0));

    pager.scrollToPage(2, false);
    EXPECT_EQ(pager.contentOffset(), QPoint(400, 0)) << "at once";
    EXPECT_EQ(pager.currentPage(), 2);

    pager.scrollToPage(1, true);
    EXPECT_EQ(pager.currentPage(), 1) << "the page slid to";
    EXPECT_TRUE(settlesAt(1));

    const struct
    {
        QPoint asked;
        QPoint reached;
    } offsets[] = {{{-50, 0}, {0, 0}}, {{900, 40}, {400, 0}}, {{200, 0}, {200, 0}}};
    for (const auto &each : offsets) {
        pager.setContentOffset(each.asked, false);
        EXPECT_EQ(pager.contentOffset(), each.reached);
    }
    // Asking for a page past the end goes to the last page.
    pager.scrollToPage(7, false);
    EXPECT_EQ(pager.currentPage(), 2);

    // A wider view keeps the page shown, at its new width.
    pager.setContentSize({3 * 250, pageHeight});
    pager.resize(250, pageHeight);
    // Page 2 stays shown at the new width: 2 × 250 = 500.
    EXPECT_EQ(pager.contentOffset(), QPoint(500, 0));
}

// A swipe begun on a row or a button turns the page and taps nothing; a short or mostly upright move is no
// swipe, and a tap still taps.
TEST_F(PagingViewTest, ASidewaysDragTurnsOnePageWithoutTapping)
{
    QWidget *rows = list->viewport();
    // A 90-point move to the left from a row swipes to page 1.
    drag(rows, {150, 20}, {60, 30});
    EXPECT_TRUE(settlesAt(1));
    EXPECT_TRUE(rowTaps.isEmpty());
    EXPECT_FALSE(list->row(0)->isPressed()) << "the pressed row is let go";

    drag(button, {150, 20}, {40, 20});
    EXPECT_TRUE(settlesAt(2));
    EXPECT_EQ(buttonTaps, 0);
    EXPECT_FALSE(button->isDown());

    drag(plain, {20, 100}, {190, 110});
    EXPECT_TRUE(settlesAt(1)) << "to the right: back one page";

    // A 10-point move is under the swipe threshold, so the release still clicks the button.
    drag(button, {100, 20}, {90, 20});
    EXPECT_EQ(buttonTaps, 1) << "too short for a swipe";
    EXPECT_EQ(pager.currentPage(), 1);

    pager.scrollToPage(0, false);
    // A move of −40 across against 80 down counts as upright, so the page does not turn.
    drag(rows, {100, 10}, {60, 90});
    EXPECT_EQ(pager.currentPage(), 0) << "mostly upright";
    // A press and a release at the same point tap row 0.
    drag(rows, {100, 10}, {100, 10});
    EXPECT_EQ(rowTaps, QList<int>{0});
}

TEST_F(PagingViewTest, ASidewaysWheelTurnsPagesAndAnUprightOneScrolls)
{
    // One full notch with a negative horizontal delta turns forward one page; below, two half
    // notches on the button add up to one turn.
    wheel(list->viewport(), {-120, 0});
    EXPECT_TRUE(settlesAt(1));
    wheel(button, {-60, 0});
    EXPECT_EQ(pager.currentPage(), 1) << "half a notch";
    wheel(button, {-60, 0});
    EXPECT_TRUE(settlesAt(2));
    wheel(button, {120, 0});
    EXPECT_TRUE(settlesAt(1));

    pager.scrollToPage(0, false);
    // A purely vertical notch leaves the page as it is.
    wheel(list->viewport(), {0, -120});
    EXPECT_EQ(pager.currentPage(), 0);
}

// The owner hears the player's turns once each has landed, and never its own.
TEST_F(PagingViewTest, TellsThePlayersTurnsOnceLanded)
{
    QList<int> turns;
    QObject::connect(&pager, &PagingView::turned, [&](int page) { turns.append(page); });

    // A page turn asked for in code emits no turned.
    pager.scrollToPage(1, true);
    EXPECT_TRUE(settlesAt(1));
    drag(plain, {20, 100}, {190, 110}); // on a page off screen: a swipe all the same
    EXPECT_TRUE(turns.isEmpty()) << "not before the slide lands";
    EXPECT_TRUE(waitUntil([&] { return !turns.isEmpty(); }));
    EXPECT_EQ(turns, QList<int>{0});

    // From page 0 a rightward drag has nothing to turn to, so only the wheel's forward turn, to
    // page 1, is told.
    drag(button, {20, 100}, {190, 110});
    wheel(button, {-120, 0});
    EXPECT_TRUE(waitUntil([&] { return turns.size() == 2; }));
    EXPECT_EQ(turns.last(), 1) << "past the first page nothing moved, and the wheel turned forward";

    wheel(button, {-120, 0});
    // The wheel starts a slide towards page 2, but scrollToPage(0) before the slide lands takes it
    // over, so no third turn is told.
    pager.scrollToPage(0, false);
    EXPECT_TRUE(settlesAt(0));
    EXPECT_EQ(turns.size(), 2) << "the owner took the page over mid-slide";
}

} // namespace
