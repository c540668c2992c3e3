/*
 * Checks the QR code overlay's layout for a screen size and its touch handling on a shown 375×667
 * screen: a long press saves the picture through the ScreenModel, which then prompts, and a tap
 * closes the overlay. Saving is measured by counting PNG files in the writable Pictures folder
 * before and after each step. A FeedbackRecorder on the model catches what the model reports.
 */
#include "platform/ui/QrCodeOverlay.h"

#include "platform/ui/ScreenModel.h"
#include "support/FeedbackRecorder.h"
#include "support/Touch.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QStandardPaths>
#include <gtest/gtest.h>

using platform::QrCodeOverlay;

namespace {

QImage tinyCode()
{
    QImage code(25, 25, QImage::Format_RGB32);
    code.fill(Qt::white);
    for (int i = 0; i < 25; ++i)
        code.setPixel(i, i, qRgb(0, 0, 0));
    return code;
}

int picturesSaved()
{
    // Counts only PNG files directly in that folder; the tests compare counts before and after, so
    // files already there do not matter.
    const QDir pictures(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    return int(pictures.entryList({"*.png"}, QDir::Files).size());
}

QStringList textsOn(const QWidget *overlay)
{
    QStringList texts;
    for (const QLabel *label : overlay->findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

} // namespace

TEST(QrCodeOverlayTest, PlacementFollowsTheScreenWidth)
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
        const QrCodeOverlay::Placement at = QrCodeOverlay::placement(row.width, row.height);
        EXPECT_NEAR(at.image.x(), row.image.x(), 0.01) << row.width;
        EXPECT_NEAR(at.image.y(), row.image.y(), 0.01) << row.width;
        EXPECT_NEAR(at.image.width(), row.image.width(), 0.01) << row.width;
        // The title and caption gaps are checked against the computed image, not the table, so
        // they hold for every row.
        EXPECT_NEAR(at.title.bottom(), at.image.top() - 4, 0.01) << "the title ends just above the code";
        EXPECT_NEAR(at.caption.top(), at.image.bottom() + 5, 0.01);
        EXPECT_NEAR(at.fontSize, row.fontSize, 0.01);
    }
}

// A long press has the model save the code once and tell it; a tap closes the overlay and saves nothing; a
// screen keeps one overlay.
TEST(QrCodeOverlayTest, TapClosesLongPressSavesOnceThroughTheModelAndOneOverlayPerScreen)
{
    QWidget screen;
    screen.resize(375, 667);
    screen.show();
    platform::ScreenModel model;
    FeedbackRecorder feedback(&model);
    // A second show on the same screen returns the overlay already there instead of making
    // another.
    QrCodeOverlay *overlay = QrCodeOverlay::show(&screen, &model, tinyCode(), "caption", "title");
    EXPECT_EQ(QrCodeOverlay::show(&screen, &model, tinyCode(), "caption", "title"), overlay)
        << "shown again, the same overlay";
    EXPECT_EQ(overlay->geometry(), screen.rect());
    EXPECT_EQ(textsOn(overlay), QStringList({"title", "caption"}));

    const int before = picturesSaved();
    sendTouch(overlay, QEvent::MouseButtonPress, {187, 300});
    // Waits for the hold to register before releasing; an earlier release would count as a tap and
    // close the overlay.
    ASSERT_TRUE(waitUntil([&] { return overlay->isHeldLong(); }));
    sendTouch(overlay, QEvent::MouseButtonRelease, {187, 300});
    EXPECT_EQ(picturesSaved(), before + 1);
    ASSERT_EQ(feedback.prompts.size(), 1);
    EXPECT_EQ(feedback.prompts.first().message, "成功保存到相册");
    EXPECT_EQ(feedback.prompts.first().buttonTitles(), QStringList({"取消", "确定"}));
    // The saved picture is the 220-point on-screen image at device pixels.
    EXPECT_EQ(overlay->savedPicture().width(), qRound(220 * overlay->devicePixelRatioF()));

    // The tap destroys the overlay, so a QPointer is used to see it go; the raw pointer would
    // dangle.
    QPointer<QrCodeOverlay> tapped = overlay;
    sendTouch(overlay, QEvent::MouseButtonPress, {20, 20});
    sendTouch(overlay, QEvent::MouseButtonRelease, {20, 20});
    EXPECT_TRUE(waitUntil([&] { return tapped.isNull(); }));
    EXPECT_EQ(picturesSaved(), before + 1) << "a tap saves nothing";
    EXPECT_EQ(feedback.prompts.size(), 1);
}

TEST(QrCodeOverlayTest, APictureThatCannotBeSavedIsToldAsAFailure)
{
    platform::ScreenModel model;
    FeedbackRecorder feedback(&model);
    const int before = picturesSaved();
    // A null QImage cannot be written, so nothing is added and the model reports an error instead
    // of a prompt.
    model.savePicture(QImage());
    EXPECT_EQ(picturesSaved(), before);
    EXPECT_EQ(feedback.errors, QStringList{"保存失败"});
    EXPECT_TRUE(feedback.prompts.isEmpty());
}
