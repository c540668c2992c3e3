/*
 * Checks ProgressHud, whose calls are all static and which shows as an overlay over the Window.
 * The tests cover each kind's text, which kinds take taps and spin, dismissal by a timer whose
 * length depends on the text, and how a message wraps into lines inside its box. They reach the
 * HUD's inner state through the overlay widget, a child QTimer named hudDismissTimer, currentLines
 * and currentBox. TearDown dismisses the HUD, so no HUD carries over into the next test.
 * Screenshots are saved for a person to look at.
 */
#include "platform/ui/ProgressHud.h"

#include "platform/ui/LoopSpinner.h"
#include "platform/ui/Window.h"
#include "support/Screenshot.h"
#include "support/WaitUntil.h"

#include <QFontMetrics>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using platform::LoopSpinner;
using platform::ProgressHud;
using platform::Window;
using Kind = platform::ProgressHud::Kind;

namespace {

class ProgressHudTest : public ::testing::Test
{
protected:
    void SetUp() override { window.show(); }
    void TearDown() override { ProgressHud::dismiss(); }

    // Whether a tap in the window's centre would reach the overlay rather than the screens below.
    bool overlayTakesTaps() const
    {
        // childAt finds the topmost widget under the centre; it counts as the overlay's when it is
        // the overlay or lies inside it.
        const QWidget *hit = window.childAt(window.rect().center());
        return hit && (hit == ProgressHud::overlay() || ProgressHud::overlay()->isAncestorOf(hit));
    }

    // Found by object name, so the timer must keep the name "hudDismissTimer".
    QTimer *dismissTimer() const { return ProgressHud::overlay()->findChild<QTimer *>("hudDismissTimer"); }

    Window window;
};

TEST_F(ProgressHudTest, EachKindShowsItsTextAndOnlyAStatusStaysAndHoldsTaps)
{
    const struct
    {
        std::function<void(const QString &)> show;
        Kind kind;
        QString text;
        const char *screenshot;
    } cases[] = {
        {ProgressHud::showWithStatus, Kind::Status, "正在加载...", "hud_status"},
        {ProgressHud::showInfo, Kind::Info, "请先登录", "hud_info"},
        {ProgressHud::showError, Kind::Error, "网络连接失败，请稍后再试", "hud_error"},
        {ProgressHud::showSuccess, Kind::Success, "保存成功", "hud_success"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screenshot);
        c.show(c.text);
        EXPECT_TRUE(ProgressHud::isVisible());
        EXPECT_EQ(ProgressHud::currentKind(), c.kind);
        EXPECT_EQ(ProgressHud::currentText(), c.text);
        EXPECT_EQ(window.overlays(), QList<QWidget *>{ProgressHud::overlay()})
            << "a new show replaces the old";
        // Only a Status takes taps, spins and has no dismiss timer; Info, Error and Success let
        // taps through, keep the spinner still and run the timer.
        const bool isStatus = c.kind == Kind::Status;
        EXPECT_EQ(overlayTakesTaps(), isStatus);
        EXPECT_EQ(dismissTimer()->isActive(), !isStatus);
        EXPECT_EQ(ProgressHud::overlay()->findChild<LoopSpinner *>()->isAnimating(), isStatus);
        if (!isStatus) {
            // The timer's interval is the same text-based length that displayMilliseconds reports.
            EXPECT_EQ(dismissTimer()->interval(), ProgressHud::displayMilliseconds(c.text));
        }
        EXPECT_FALSE(saveScreenshot(&window, c.screenshot).isEmpty());
    }
}

TEST_F(ProgressHudTest, InfoGoesByItselfAndDismissClearsTheStatus)
{
    ProgressHud::showInfo("已复制");
    // The wait allows the text's own length plus 2 seconds of slack.
    EXPECT_TRUE(waitUntil([] { return !ProgressHud::isVisible(); },
                          ProgressHud::displayMilliseconds("已复制") + 2000));
    EXPECT_EQ(ProgressHud::currentKind(), Kind::None);
    // The overlay may leave the window after isVisible turns false, so the test waits for that
    // too.
    EXPECT_TRUE(waitUntil([&] { return window.overlays().isEmpty(); }));

    ProgressHud::showWithStatus("上传中");
    // dismiss hides a Status at once, with no timer, and clears its text.
    ProgressHud::dismiss();
    EXPECT_FALSE(ProgressHud::isVisible());
    EXPECT_EQ(ProgressHud::currentText(), QString());
    EXPECT_TRUE(waitUntil([&] { return window.overlays().isEmpty(); }));
}

// A message a little wider than the box once left its last character alone on a second line. Lengths around
// one, two and three full lines: as few lines as fit, none holding one character, nothing lost, the box in
// the window.
TEST_F(ProgressHudTest, MessageLinesComeOutEvenInsideTheWindow)
{
    const QString words =
        "网络连接失败请检查网络设置后再试一次或者联系客服人员帮您处理这个问题谢谢您的耐心等待";
    ProgressHud::showInfo(words.left(1));
    const QFontMetrics metrics(ProgressHud::overlay()->font());
    // Characters per line, taken from the advance of the first character, with every character of
    // the message treated as one such advance.
    const int perLine = ProgressHud::maximumLineWidth / metrics.horizontalAdvance(words[0]);
    ASSERT_GT(perLine, 2);
    // The text must be long enough for the 3 × perLine + 1 case.
    ASSERT_GE(words.size(), 3 * perLine + 1);
    const auto showsEvenLines = [](const QString &message) {
        ProgressHud::showInfo(message);
        const QStringList lines = ProgressHud::currentLines();
        EXPECT_EQ(lines.join(QString()), message);
        for (const QString &line : lines)
            EXPECT_GT(line.size(), lines.size() > 1 ? 1 : 0) << lines.join('|').toStdString();
        EXPECT_TRUE(ProgressHud::overlay()->rect().contains(ProgressHud::currentBox()));
        return lines.size();
    };
    for (const int length :
         {perLine - 1, perLine, perLine + 1, perLine + 2, 2 * perLine, 2 * perLine + 1, 3 * perLine + 1}) {
        SCOPED_TRACE(length);
        // The expected count is the ceiling of length / perLine: with perLine 10, 11 characters
        // need 2 lines, and the lambda also refuses any line holding a single character.
        EXPECT_EQ(showsEvenLines(words.left(length)), (length + perLine - 1) / perLine) << "as few as fit";
        if (length == perLine + 1) {
            EXPECT_FALSE(saveScreenshot(&window, "hud_info_two_lines").isEmpty());
        }
    }
    // The run's messages, with Latin letters and punctuation that must not start a line.
    for (const QString message :
         {"GPS信号较弱，请先确保GPS信号正常才可以开始!", "您取消了拍照，必须完成拍照可以进行游戏哦!",
          "成功开始游戏才可以重新开始哦!"}) {
        SCOPED_TRACE(message.toStdString());
        // Mixed text has no fixed line count, so only the shared checks apply: no text lost, no
        // lone character, and the box inside the window.
        showsEvenLines(message);
    }
}

TEST(ProgressHudTiming, GrowsWithTheTextWithinBounds)
{
    const int shortText = ProgressHud::displayMilliseconds("好");
    const int longerText = ProgressHud::displayMilliseconds("网络连接失败，请检查网络设置");
    // Empty text gets 1500 ms, and 500 characters give 5000 ms, the upper bound.
    EXPECT_EQ(ProgressHud::displayMilliseconds(""), 1500);
    EXPECT_GT(longerText, shortText);
    EXPECT_EQ(ProgressHud::displayMilliseconds(QString(500, QChar(u'字'))), 5000);
}

} // namespace
