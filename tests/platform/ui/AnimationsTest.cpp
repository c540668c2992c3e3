/*
 * Tests static helpers that animate a widget's position and opacity and an ImageView's rotation,
 * scale and opacity, and tests how ImageView draws. The fixture puts a button at (20, 300) and an
 * 80×80 view in one parent widget. Tests drive animations by setting their current time instead of
 * waiting. finishAll jumps animations to their end values, removeAll stops them and puts the model
 * values back, and animationsOf and isAnimating report what a widget still holds. The ImageView
 * tests check where the picture lands in each content mode and that any change reaches the drawn
 * image.
 */
#include "platform/ui/Animations.h"

#include "platform/ui/ImageView.h"
#include "support/WaitUntil.h"

#include <QAbstractAnimation>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>

using platform::Animations;
using platform::ImageView;

namespace {

constexpr double kPi = std::numbers::pi;

class AnimationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        button->move(20, 300);
        view->setGeometry(100, 100, 80, 80);
    }

    QWidget screen;
    QPushButton *button = new QPushButton("开始", &screen);
    ImageView *view = new ImageView(&screen);
};

TEST_F(AnimationsTest, TranslateOffsetsFromTheLayoutPositionAndMayReturnAtTheEnd)
{
    // The offset is added to the layout position: at time 0 the button is at (20, 300) + (0, 100)
    // = (20, 400); at 500 of 1000 ms the offset is halfway, (0, 50), so (20, 350).
    QPointer<QAbstractAnimation> slide = Animations::translate(button, {0, 100}, {0, 0}, 1000, true);
    EXPECT_EQ(button->pos(), QPoint(20, 400));
    slide->setCurrentTime(500);
    EXPECT_EQ(button->pos(), QPoint(20, 350));

    button->move(40, 200); // the layout moved it meanwhile
    slide->setCurrentTime(750);
    // After the move to (40, 200), at 750 ms the offset is a quarter of 100, giving (40, 225).
    EXPECT_EQ(button->pos(), QPoint(40, 225));

    // The last argument true sends the button back to its layout position at the end, so finishing
    // leaves (40, 200).
    Animations::finishAll(button);
    EXPECT_EQ(button->pos(), QPoint(40, 200));
    EXPECT_TRUE(waitUntil([&] { return slide.isNull(); })) << "a finished animation deletes itself";

    Animations::translate(button, {0, 0}, {30, 0}, 1000, false);
    Animations::finishAll(button);
    EXPECT_EQ(button->pos(), QPoint(40, 200));
    EXPECT_EQ(Animations::translation(button), QPointF(0, 0));
}

TEST_F(AnimationsTest, ImageViewPropertiesReachTheirEndValues)
{
    Animations::rotate(view, 0, kPi, 300);
    Animations::scale(view, 0.2, 1.5, 300);
    Animations::fade(view, 0, 0.6, 300);
    Animations::finishAll(view);
    // Rotation is in radians: the end value kPi is half a turn.
    EXPECT_DOUBLE_EQ(view->rotation(), kPi);
    EXPECT_DOUBLE_EQ(view->scale(), 1.5);
    EXPECT_DOUBLE_EQ(view->opacity(), 0.6);

    // A plain button has no opacity of its own, so fading it installs a QGraphicsOpacityEffect
    // that carries the value.
    Animations::fade(button, 1, 0.25, 300);
    Animations::finishAll(button);
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(button->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_DOUBLE_EQ(effect->opacity(), 0.25);
}

// A needle turns every second: its one turn is restarted rather than a new one made each time.
TEST_F(AnimationsTest, AViewKeepsOneTurnThatEachRotateRestarts)
{
    QAbstractAnimation *first = Animations::rotate(view, 0, kPi, 300);
    first->setCurrentTime(150);
    // The second call reuses the first animation, restarted at 0 with the new duration of 400 ms
    // and the end value 0.
    QAbstractAnimation *second = Animations::rotate(view, kPi / 2, 0, 400);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->currentTime(), 0) << "the turn under way gave way";
    EXPECT_EQ(second->duration(), 400);
    EXPECT_TRUE(Animations::isAnimating(view));
    Animations::finishAll(view);
    EXPECT_DOUBLE_EQ(view->rotation(), 0);
    EXPECT_FALSE(Animations::isAnimating(view));
    EXPECT_EQ(Animations::animationsOf(view), QList<QAbstractAnimation *>{first}) << "kept after its end";
    // The finished turn stays attached, so the next rotate returns the same object again.
    EXPECT_EQ(Animations::rotate(view, 0, kPi, 300), first);
    Animations::removeAll(view);
    EXPECT_TRUE(Animations::animationsOf(view).isEmpty());
}

TEST_F(AnimationsTest, EndlessRotationAndKeyframesFollowTheirTimeline)
{
    QAbstractAnimation *spin = Animations::rotateForever(view, 1000);
    spin->setCurrentTime(250);
    // One full turn of 2π takes 1000 ms, so 250 ms gives π/2.
    EXPECT_NEAR(view->rotation(), kPi / 2, 1e-9);
    Animations::finishAll(view);
    EXPECT_EQ(spin->state(), QAbstractAnimation::Running) << "an endless animation has no end to jump to";
    Animations::removeAll(view);

    QAbstractAnimation *pulse =
        Animations::keyframes(view, "scale", {{0.0, 1.0}, {0.5, 2.0}, {1.0, 1.0}}, 400, 3);
    EXPECT_EQ(pulse->totalDuration(), 1200);
    pulse->setCurrentTime(600);
    EXPECT_DOUBLE_EQ(view->scale(), 2.0);
}

TEST_F(AnimationsTest, RemoveAllStopsEverythingAndRestoresTheModelState)
{
    Animations::translate(button, {0, 100}, {0, 0}, 1000, true);
    Animations::fade(button, 0, 1, 1000);
    QPointer<QAbstractAnimation> spin = Animations::rotateForever(view, 800);
    // Left halfway, at scale 2 and opacity 0.5, so the checks below show that removeAll resets
    // values rather than freezing them.
    Animations::scale(view, 1, 3, 1000)->setCurrentTime(500);
    Animations::fade(view, 1, 0, 1000)->setCurrentTime(500);

    Animations::removeAll(button);
    Animations::removeAll(view);

    // The endless rotation is deleted, not merely stopped.
    EXPECT_TRUE(spin.isNull());
    EXPECT_TRUE(Animations::animationsOf(button).isEmpty());
    EXPECT_TRUE(Animations::animationsOf(view).isEmpty());
    EXPECT_EQ(button->pos(), QPoint(20, 300));
    // The opacity effect installed by fade is removed again.
    EXPECT_EQ(button->graphicsEffect(), nullptr);
    EXPECT_EQ(view->rotation(), 0);
    EXPECT_EQ(view->scale(), 1);
    EXPECT_EQ(view->opacity(), 1);
}

TEST(ImageViewTest, ContentModesPlaceThePicture)
{
    // A 200×100 picture in a 100×100 view: ScaleToFill stretches it to 100×100; AspectFit scales
    // by 0.5 to 100×50, centred at y 25; AspectFill scales by 1 to 200×100, centred at x -50;
    // Center keeps 200×100 centred, which here equals AspectFill.
    const struct
    {
        ImageView::ContentMode mode;
        QRectF expected;
    } cases[] = {
        {ImageView::ContentMode::ScaleToFill, {0, 0, 100, 100}},
        {ImageView::ContentMode::AspectFit, {0, 25, 100, 50}},
        {ImageView::ContentMode::AspectFill, {-50, 0, 200, 100}},
        {ImageView::ContentMode::Center, {-50, 0, 200, 100}},
    };
    QPixmap wide(200, 100);
    wide.fill(Qt::red);
    ImageView view(wide);
    view.resize(100, 100);
    for (const auto &c : cases) {
        view.setContentMode(c.mode);
        EXPECT_EQ(view.imageRect(), c.expected) << int(c.mode);
    }
}

// A view keeps its drawn picture between repaints; every change of what it shows must reach the screen.
TEST(ImageViewTest, ARepaintAfterAChangeShowsWhatAFreshViewShows)
{
    // A red picture with a blue strip on its left, so rotation, scale and placement all change the
    // drawn pixels.
    QPixmap arrow(40, 20);
    arrow.fill(Qt::red);
    {
        QPainter painter(&arrow);
        painter.fillRect(0, 0, 10, 20, Qt::blue);
    }
    QPixmap green(40, 20);
    green.fill(Qt::green);
    const struct
    {
        const char *change;
        std::function<void(ImageView &)> apply;
    } cases[] = {
        {"picture", [&](ImageView &view) { view.setPixmap(green); }},
        {"size", [](ImageView &view) { view.resize(50, 90); }},
        {"content mode", [](ImageView &view) { view.setContentMode(ImageView::ContentMode::ScaleToFill); }},
        {"rotation", [](ImageView &view) { view.setRotation(kPi / 3); }},
        {"scale", [](ImageView &view) { view.setScale(0.5); }},
        {"opacity", [](ImageView &view) { view.setOpacity(0.4); }},
    };
    const auto shown = [](ImageView &view) { return view.grab().toImage(); };
    for (const auto &c : cases) {
        ImageView reused(arrow);
        reused.setContentMode(ImageView::ContentMode::AspectFit);
        reused.resize(80, 80);
        // The view is drawn once before the change, so it holds a kept picture that the change
        // must replace.
        const QImage before = shown(reused);
        c.apply(reused);

        ImageView fresh(arrow);
        fresh.setContentMode(ImageView::ContentMode::AspectFit);
        fresh.resize(80, 80);
        c.apply(fresh);
        const QImage expected = shown(fresh);
        // The change must really alter the image; otherwise the last comparison would pass even
        // with a stale picture.
        EXPECT_NE(expected, before) << c.change;
        // The reused view must match a fresh view given the same change, so a stale kept picture
        // shows up as a difference.
        EXPECT_EQ(shown(reused), expected) << c.change;
    }
}

} // namespace
