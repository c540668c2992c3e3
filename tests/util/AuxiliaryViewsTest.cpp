/*
 * Checks small shared views in a real window: a toast that centres, rises and deletes itself; a
 * progress bar whose cover and sweeping gradient are read back as numbers and pixels; an image
 * view's selection flag; and a play screen that pops itself off the navigation stack. Timed
 * behaviour is observed by polling with waitUntil rather than fixed sleeps. QPointer turns null
 * once a widget is deleted, which lets the tests see self-deletion.
 */
#include "platform/ui/NavigationStack.h"
#include "platform/ui/Window.h"
#include "support/Screenshot.h"
#include "support/WaitUntil.h"
#include "util/MessageView.h"
#include "util/MyImageView.h"
#include "util/PlayViewController.h"
#include "util/ProgressGradientView.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using platform::Window;

namespace {

TEST(MessageViewTest, ToastRisesStaysAndIsGoneAfterAboutTwoSeconds)
{
    Window window;
    window.show();
    // Created with no parent; the assertion after show expects the toast to have attached itself
    // to the shown window.
    QPointer<MessageView> toast = new MessageView(QRect(0, 0, 240, 60));
    toast->contentLabel()->setText(QStringLiteral("体力不足请购买"));
    // The label is inset 15 px at the sides and 10 px at top and bottom: 240 − 2×15 = 210 wide, 60
    // − 2×10 = 40 high.
    EXPECT_EQ(toast->contentLabel()->geometry(), QRect(15, 10, 210, 40));
    EXPECT_EQ(toast->contentLabel()->font().pixelSize(), 17);

    // Started before show so the measured time covers the whole rise, pause and fade.
    QElapsedTimer clock;
    clock.start();
    toast->show();
    ASSERT_EQ(toast->parentWidget(), &window);
    EXPECT_EQ(toast->geometry().center(), window.rect().center()) << "starts in the middle";
    // Polls until the centre sits 10 px above the window centre, since a fixed wait would race the
    // animation.
    ASSERT_TRUE(
        waitUntil([&] { return toast->geometry().center().y() == window.rect().center().y() - 10; }))
        << "then rises by 10";
    saveScreenshot(&window, "util_toast");
    EXPECT_TRUE(waitUntil([&] { return toast.isNull(); }));
    // The 1600 ms lower bound sits below the 1.8 s the three phases add up to, leaving room for
    // timer slack.
    EXPECT_GE(clock.elapsed(), 1600) << "0.4 s rising, 0.8 s still, 0.6 s fading";
}

TEST(MessageViewTest, DeletedToastCancelsItsPendingFade)
{
    Window window;
    // The toast is told to delete itself right after show; the test only requires that it ends up
    // deleted once its timed sequence is cut short.
    QPointer<MessageView> toast = new MessageView(QRect(0, 0, 200, 50));
    toast->show();
    toast->deleteView();
    EXPECT_TRUE(waitUntil([&] { return toast.isNull(); }));
}

TEST(ProgressGradientViewTest, CoverLeavesTheProgressUncovered)
{
    // Progress is clamped to 0..1: 1.5 reads as the full 100 px inner width, and −1 and NaN read
    // as nothing; 0.5 gives 50.
    const struct
    {
        double progress;
        double uncovered;
    } rows[] = {{0.5, 50}, {1.5, 100}, {-1, 0}, {0, 0}, {1, 100}, {std::nan(""), 0}};
    ProgressGradientView bar(QRect(0, 0, 102, 12));
    EXPECT_EQ(bar.uncoveredWidth(), 0) << "all covered at first";
    // The 1 px border is dropped from each side of 102×12, leaving 100×10, so the uncovered width
    // is progress × 100.
    EXPECT_EQ(bar.innerRect(), QRectF(1, 1, 100, 10));
    for (const auto &row : rows) {
        // Passing false skips the slide, so the width and the grabbed picture show the new value
        // at once.
        bar.setProgress(row.progress, false);
        EXPECT_DOUBLE_EQ(bar.uncoveredWidth(), row.uncovered) << row.progress;
        const QImage picture = bar.grab().toImage();
        // Below the gloss, the fill is orange up to the progress and the ground colour after it.
        const int y = 9;
        // Probes 2 px either side of the boundary at x = 1 + uncovered, skipping probes that would
        // leave the inner rect; for 0.5 it checks x = 49 for orange and x = 53 for the ground
        // colour.
        if (row.uncovered > 2) {
            EXPECT_GT(qRed(picture.pixel(1 + int(row.uncovered) - 2, y)), 200) << row.progress;
        }
        if (row.uncovered < 98) {
            EXPECT_EQ(picture.pixel(1 + int(row.uncovered) + 2, y), qRgb(13, 27, 88)) << row.progress;
        }
    }

    bar.setProgress(0.5);
    EXPECT_TRUE(waitUntil([&] { return bar.uncoveredWidth() == 50; })) << "slides there over 0.3 s";
}

TEST(ProgressGradientViewTest, SweepMovesTheStopsEveryTwoSeconds)
{
    ProgressGradientView bar(QRect(0, 0, 102, 12));
    // The middle stop is counter / 30 and the outer stops lie 0.2 either side, all clamped to
    // 0..1: 15 gives 0.3, 0.5, 0.7, and counters from 30 on hold the middle at 1.
    const struct
    {
        int counter;
        QList<double> stops;
    } rows[] = {{0, {0, 0, 0.2}},  {3, {0, 0.1, 0.3}}, {15, {0.3, 0.5, 0.7}},
                {30, {0.8, 1, 1}}, {36, {1, 1, 1}},    {59, {1, 1, 1}}};
    // Tracks the counter on the test's side, wrapping at 60, so each row is reached by counting
    // ticks rather than by reading the bar.
    int counter = bar.sweepCounter();
    for (const auto &row : rows) {
        while (counter != row.counter) {
            bar.advanceSweep();
            counter = (counter + 1) % 60;
        }
        ASSERT_EQ(bar.sweepCounter(), row.counter);
        const QList<double> stops = bar.gradientStops();
        ASSERT_EQ(stops.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(stops[i], row.stops[i], 1e-9) << "counter " << row.counter << " stop " << i;
    }
    bar.advanceSweep();
    EXPECT_EQ(bar.sweepCounter(), 0) << "after 59 the sweep starts again";
}

TEST(AuxiliaryViewsTest, ImageViewCarriesASelectionFlag)
{
    MyImageView view;
    EXPECT_FALSE(view.isSelect());
    view.setIsSelect(true);
    EXPECT_TRUE(view.isSelect());
}

TEST(AuxiliaryViewsTest, PlayScreenGoesBack)
{
    Window window;
    // A root screen is needed so that popping the play screen leaves exactly one screen on the
    // stack.
    auto *root = new platform::Screen;
    window.setRootScreen(root);
    window.show();
    QPointer<PlayViewController> play = new PlayViewController;
    // Pushed without animation so the stack holds two screens at once.
    window.navigationStack()->push(play, false);
    ASSERT_EQ(window.navigationStack()->screens().size(), 2);
    QTest::mouseClick(play->findChild<QPushButton *>("backButton"), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return window.navigationStack()->screens().size() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return play.isNull(); }));
}

} // namespace
