/*
 * Tests the top-level window: its opening size and empty state, and replacing its root screen,
 * which retires the old navigation stack. It also covers overlays that stay above new stacks and
 * follow the window's size, and the Scale factors that follow the most recently created window
 * still open. Last, it checks that the firstFrameDrawn signal comes once, from the event loop.
 * RecordingScreen writes each lifecycle call into a shared log, so tests compare exact call
 * orders.
 */
#include "platform/ui/Window.h"

#include "RecordingScreen.h"
#include "platform/ui/NavigationStack.h"
#include "platform/ui/Scale.h"
#include "support/WaitUntil.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

using platform::Scale;
using platform::Window;

namespace {

TEST(WindowTest, OpensOnTheDesignSize)
{
    Window window;
    EXPECT_EQ(window.size(), Scale::designSize());
    EXPECT_EQ(window.windowTitle(), "runquest");
    // A fresh window has no stack and no root until setRootScreen creates them.
    EXPECT_EQ(window.navigationStack(), nullptr);
    EXPECT_EQ(window.rootScreen(), nullptr);
}

TEST(WindowTest, NewRootRetiresAndDeletesTheOldStack)
{
    QStringList log;
    Window window;
    // QPointer lets the test see later that the first screen was deleted along with its stack.
    QPointer<platform::Screen> first = new RecordingScreen("A", &log);
    window.setRootScreen(first);
    window.show();
    EXPECT_EQ(log, QStringList({"A.viewDidLoad", "A.willAppear", "A.didAppear"}));

    log.clear();
    QPointer<platform::NavigationStack> oldStack = window.navigationStack();
    QPointer<platform::Screen> pushed = new RecordingScreen("B", &log);
    // The animated push is still running when the root is replaced, which is the case the expected
    // log covers.
    oldStack->push(pushed, true);
    auto *second = new RecordingScreen("C", &log);
    window.setRootScreen(second);

    // The running slide completes first, then its top leaves, then the new root comes.
    EXPECT_EQ(log, QStringList({"B.viewDidLoad", "A.willDisappear", "B.willAppear", "A.didDisappear",
                                "B.didAppear", "B.willDisappear", "B.didDisappear", "C.viewDidLoad",
                                "C.willAppear", "C.didAppear"}));
    EXPECT_EQ(window.rootScreen(), second);
    EXPECT_NE(window.navigationStack(), oldStack);
    EXPECT_TRUE(second->isVisible());
    // The new stack fills the whole window.
    EXPECT_EQ(window.navigationStack()->geometry(), window.rect());
    // The old stack and both of its screens may be deleted only later, from the event loop, so the
    // test waits for all three pointers to clear.
    EXPECT_TRUE(waitUntil([&] { return !oldStack && !first && !pushed; }));
}

TEST(WindowTest, OverlaysStayAboveNewRootsAndFollowTheWindowSize)
{
    QStringList log;
    Window window;
    window.setRootScreen(new RecordingScreen("A", &log));
    window.show();
    QPointer<QWidget> overlay = new QWidget;
    window.addOverlay(overlay);
    window.setRootScreen(new RecordingScreen("B", &log));

    // The overlay was added before the second root, yet it still covers the centre, so a new stack
    // is placed beneath existing overlays.
    EXPECT_EQ(window.childAt(window.rect().center()), overlay);
    window.resize(414, 736);
    EXPECT_EQ(overlay->geometry(), QRect(0, 0, 414, 736));
    EXPECT_EQ(window.navigationStack()->geometry(), QRect(0, 0, 414, 736));
    EXPECT_EQ(window.overlays(), QList<QWidget *>({overlay}));

    auto *closedElsewhere = new QWidget;
    // This overlay is deleted without removeOverlay. The empty list afterwards shows that deleted
    // overlays drop out of overlays() by themselves.
    window.addOverlay(closedElsewhere);
    delete closedElsewhere;
    window.removeOverlay(overlay);
    EXPECT_TRUE(window.overlays().isEmpty());
    EXPECT_TRUE(waitUntil([&] { return overlay.isNull(); }));
}

TEST(WindowTest, ScaleFollowsTheLastWindowStillOpen)
{
    // The test needs no window left open by earlier tests, and with none open both factors read 1.
    ASSERT_EQ(Window::keyWindow(), nullptr);
    EXPECT_EQ(Scale::factor(), 1.0);
    EXPECT_EQ(Scale::heightFactor(), 1.0);

    Window older;
    auto newer = std::make_unique<Window>();
    EXPECT_EQ(Window::keyWindow(), newer.get());
    // The expected numbers fit a design width of 375 and a design height of 667. A width of 750
    // gives factor 2, so pt(10) is 20, and a height of 1000 gives a heightFactor of 1000/667, so
    // ptH(667) is 1000.
    newer->resize(750, 1000);
    EXPECT_DOUBLE_EQ(Scale::factor(), 2.0);
    EXPECT_DOUBLE_EQ(Scale::pt(10), 20.0);
    EXPECT_DOUBLE_EQ(Scale::heightFactor(), 1000.0 / 667);
    EXPECT_DOUBLE_EQ(Scale::ptH(667), 1000.0);

    // Once `newer` is destroyed, `older` becomes the key window, and its design size brings the
    // factor back to 1.
    newer.reset();
    EXPECT_EQ(Window::keyWindow(), &older);
    EXPECT_DOUBLE_EQ(Scale::factor(), 1.0);
}

// A widget that counts the times it was drawn.
class DrawCounter : public QWidget
{
public:
    using QWidget::QWidget;
    // Counts paintEvent calls, so the test can tell whether a frame was drawn before the signal.
    int draws = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++draws; }
};

TEST(WindowTest, TellsOnceThatItsFirstFrameIsDrawn)
{
    QStringList log;
    Window window;
    auto *screen = new RecordingScreen("A", &log);
    auto *content = new DrawCounter(screen);
    content->resize(100, 100);
    window.setRootScreen(screen);
    int told = 0;
    // -1 stays if the signal never arrives.
    int drawsWhenTold = -1;
    QObject::connect(&window, &Window::firstFrameDrawn, [&] {
        ++told;
        drawsWhenTold = content->draws;
    });

    window.show();
    EXPECT_EQ(told, 0) << "from the event loop, not inside show()";
    ASSERT_TRUE(waitUntil([&] { return told > 0; }));
    EXPECT_GT(drawsWhenTold, 0) << "after the frame, not before";

    // Shown again and drawn again, it tells nothing more: a queued mark posted after that frame is heard
    // after anything the frame could have queued.
    window.hide();
    const int drawsBefore = content->draws;
    window.show();
    ASSERT_TRUE(waitUntil([&] { return content->draws > drawsBefore; }));
    bool marked = false;
    // This call is queued after the redraw. When it runs, anything the frame queued has already
    // run, so `told` still at 1 proves there was no second signal.
    QMetaObject::invokeMethod(
        &window, [&] { marked = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(waitUntil([&] { return marked; }));
    EXPECT_EQ(told, 1);
}

} // namespace
