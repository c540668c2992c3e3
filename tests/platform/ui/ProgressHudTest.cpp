#include "platform/ui/ProgressHud.h"

#include "platform/ui/LoopSpinner.h"
#include "platform/ui/Window.h"
#include "support/Screenshot.h"
#include "support/WaitUntil.h"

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
        const QWidget *hit = window.childAt(window.rect().center());
        return hit && (hit == ProgressHud::overlay() || ProgressHud::overlay()->isAncestorOf(hit));
    }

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
        const bool isStatus = c.kind == Kind::Status;
        EXPECT_EQ(overlayTakesTaps(), isStatus);
        EXPECT_EQ(dismissTimer()->isActive(), !isStatus);
        EXPECT_EQ(ProgressHud::overlay()->findChild<LoopSpinner *>()->isAnimating(), isStatus);
        if (!isStatus) {
            EXPECT_EQ(dismissTimer()->interval(), ProgressHud::displayMilliseconds(c.text));
        }
        EXPECT_FALSE(saveScreenshot(&window, c.screenshot).isEmpty());
    }
}

TEST_F(ProgressHudTest, InfoGoesByItselfAndDismissClearsTheStatus)
{
    ProgressHud::showInfo("已复制");
    EXPECT_TRUE(waitUntil([] { return !ProgressHud::isVisible(); },
                          ProgressHud::displayMilliseconds("已复制") + 2000));
    EXPECT_EQ(ProgressHud::currentKind(), Kind::None);
    EXPECT_TRUE(waitUntil([&] { return window.overlays().isEmpty(); }));

    ProgressHud::showWithStatus("上传中");
    ProgressHud::dismiss();
    EXPECT_FALSE(ProgressHud::isVisible());
    EXPECT_EQ(ProgressHud::currentText(), QString());
    EXPECT_TRUE(waitUntil([&] { return window.overlays().isEmpty(); }));
}

TEST(ProgressHudTiming, GrowsWithTheTextWithinBounds)
{
    const int shortText = ProgressHud::displayMilliseconds("好");
    const int longerText = ProgressHud::displayMilliseconds("网络连接失败，请检查网络设置");
    EXPECT_EQ(ProgressHud::displayMilliseconds(""), 1500);
    EXPECT_GT(longerText, shortText);
    EXPECT_EQ(ProgressHud::displayMilliseconds(QString(500, QChar(u'字'))), 5000);
}

} // namespace
