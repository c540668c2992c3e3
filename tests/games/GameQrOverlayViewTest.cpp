/*
 * Checks the overlay that shows a game's code over a screen. placement is a pure function of the
 * screen's size, tested at two widths: the expected numbers scale with width / 375, with the image
 * centred across the width and raised from the vertical centre. A second test shows that showing
 * the overlay twice on one screen gives the same overlay, that a long press saves one PNG into the
 * pictures folder and shows a success alert, and that a short tap closes the overlay without
 * saving.
 */
#include "games/GameQrOverlayView.h"

#include "platform/ui/Alert.h"
#include "support/Touch.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A 25×25 white picture with a black diagonal, enough to stand in for a code image.
QImage tinyCode()
{
    QImage code(25, 25, QImage::Format_RGB32);
    code.fill(Qt::white);
    for (int i = 0; i < 25; ++i)
        code.setPixel(i, i, qRgb(0, 0, 0));
    return code;
}

// Counts the PNG files in the user's pictures folder, so a test can tell how many pictures a save
// added.
int picturesSaved()
{
    const QDir pictures(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    return int(pictures.entryList({"*.png"}, QDir::Files).size());
}

} // namespace

TEST(GameQrOverlayViewTest, PlacementFollowsTheScreenWidth)
{
    const struct
    {
        double width, height;
        QRectF image;
        double fontSize;
    } rows[] = {
        {.width = 375, .height = 667, .image = {77.5, 183.5, 220, 220}, .fontSize = 18},
        {.width = 320, .height = 568, .image = {66.13, 156.0, 187.73, 187.73}, .fontSize = 15.36},
    };
    for (const auto &row : rows) {
        const GameQrOverlayView::Placement at = GameQrOverlayView::placement(row.width, row.height);
        EXPECT_NEAR(at.image.x(), row.image.x(), 0.01) << row.width;
        EXPECT_NEAR(at.image.y(), row.image.y(), 0.01) << row.width;
        EXPECT_NEAR(at.image.width(), row.image.width(), 0.01) << row.width;
        // The title sits 4 units above the image and the caption 5 units below it, at either
        // width.
        EXPECT_NEAR(at.title.bottom(), at.image.top() - 4, 0.01) << "the title ends just above the code";
        EXPECT_NEAR(at.caption.top(), at.image.bottom() + 5, 0.01);
        EXPECT_NEAR(at.fontSize, row.fontSize, 0.01);
    }
}

TEST(GameQrOverlayViewTest, TapClosesLongPressSavesOnceAndOneOverlayPerScreen)
{
    QWidget screen;
    screen.resize(375, 667);
    screen.show();
    GameQrOverlayView *overlay = GameQrOverlayView::show(&screen, tinyCode(), true);
    EXPECT_EQ(GameQrOverlayView::show(&screen, tinyCode(), true), overlay) << "shown again, the same overlay";
    EXPECT_EQ(overlay->geometry(), screen.rect());

    const int before = picturesSaved();
    int saves = 0;
    QObject::connect(overlay, &GameQrOverlayView::saveFinished, [&](bool saved) { saves += saved; });
    sendTouch(overlay, QEvent::MouseButtonPress, {187, 300});
    // The press is held for over half a second before release so that it counts as a long press
    // and not a tap.
    QThread::msleep(550);
    sendTouch(overlay, QEvent::MouseButtonRelease, {187, 300});
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(picturesSaved(), before + 1);
    ASSERT_EQ(platform::Alert::visibleAlerts().size(), 1);
    EXPECT_EQ(platform::Alert::visibleAlerts().first()->message(), "成功保存到相册");
    platform::Alert::visibleAlerts().first()->dismissWithoutAction();
    // The saved picture is the 220-unit image at the screen's device pixel ratio, for example 440
    // pixels at a ratio of 2.
    EXPECT_EQ(overlay->savedPicture().width(), qRound(220 * overlay->devicePixelRatioF()));

    // QPointer becomes null once the overlay is deleted, which is how the test sees that the tap
    // closed it.
    QPointer<GameQrOverlayView> tapped = overlay;
    sendTouch(overlay, QEvent::MouseButtonPress, {20, 20});
    sendTouch(overlay, QEvent::MouseButtonRelease, {20, 20});
    EXPECT_TRUE(waitUntil([&] { return tapped.isNull(); }));
    EXPECT_EQ(picturesSaved(), before + 1) << "a tap saves nothing";
}
