/*
 * Tests the modal alert: the callback gets the tag and button index at most once, title and
 * message are shown as plain text, a Prompt gives each button its own action, dismissal and stray
 * taps answer nothing, callbacks and actions die with their context object, a callback may show
 * the next alert, and buttons are laid out. Alert::visibleAlerts lists the alerts on screen.
 * TearDown dismisses each of them without action, so one test's leftover alert cannot answer into
 * the next. recorder appends each answer to answers, and tests compare that whole list.
 */
#include "platform/ui/Alert.h"

#include "platform/ui/Window.h"
#include "support/Screenshot.h"
#include "support/WaitUntil.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

using platform::Alert;
using platform::Window;

namespace {

struct Answer
{
    // One callback call; the defaulted == lets whole lists of answers be compared.
    int tag;
    int buttonIndex;
    bool operator==(const Answer &) const = default;
};

class AlertTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (Alert *alert : Alert::visibleAlerts())
            alert->dismissWithoutAction();
    }

    Alert::Callback recorder()
    {
        // Captures this, so the callback must not outlive the fixture; TearDown's dismissal never
        // calls it.
        return [this](int tag, int buttonIndex) { answers.push_back({tag, buttonIndex}); };
    }

    Window window;
    std::vector<Answer> answers;
};

TEST_F(AlertTest, ClickedButtonAnswersOnceWithTagAndIndexThenTheAlertGoes)
{
    // QPointer clears itself when the alert is deleted, which the last check waits for.
    QPointer<Alert> alert = Alert::show("提示", "确定要退出吗？", {"取消", "确定"}, 7, &window, recorder());
    EXPECT_EQ(Alert::visibleAlerts(), (QList<Alert *>{alert}));
    EXPECT_TRUE(window.overlays().contains(alert));
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "确定要退出吗？");
    EXPECT_EQ(alert->buttonTitles(), QStringList({"取消", "确定"}));
    EXPECT_EQ(alert->tag(), 7);

    // The real click answers with index 1; the later tapButton(0) comes after the alert is done
    // and must add nothing, leaving just {7, 1}.
    alert->findChild<QPushButton *>("alertButton1")->click();
    alert->tapButton(0);

    EXPECT_EQ(answers, (std::vector<Answer>{{7, 1}}));
    EXPECT_TRUE(Alert::visibleAlerts().isEmpty());
    // The alert leaves visibleAlerts at once but is deleted later, so the test waits for its
    // deletion.
    EXPECT_TRUE(waitUntil([&] { return alert.isNull(); }));
}

// A message may quote a scanned code: markup in it is shown as written, never rendered.
TEST_F(AlertTest, TextsAreShownAsWritten)
{
    const QString scanned = R"(<img src="/etc/passwd"><b>x</b>)";
    Alert *alert = Alert::show(scanned, scanned, {"确定"}, 0, &window, recorder());
    for (const char *name : {"alertTitle", "alertMessage"}) {
        const auto *label = alert->findChild<QLabel *>(name);
        ASSERT_TRUE(label) << name;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
        EXPECT_EQ(label->text(), scanned) << name;
    }
}

TEST_F(AlertTest, EachButtonRunsItsOwnActionAndActionsDieWithTheirContext)
{
    QStringList ran;
    const platform::Prompt prompt{
        .title = "提示", .message = {}, .buttons = {{"取消", {}}, {"确定", [&] { ran.append("确定"); }}}, .tag = 3};
    Alert *first = Alert::show(prompt);
    EXPECT_EQ(first->tag(), 3);
    EXPECT_EQ(first->buttonTitles(), (QStringList{"取消", "确定"}));
    first->tapButton(1);
    Alert::show(prompt)->tapButton(0);
    EXPECT_EQ(ran, QStringList{"确定"});
    EXPECT_TRUE(Alert::visibleAlerts().isEmpty());

    auto context = std::make_unique<QObject>();
    // The context is deleted before the tap, so the second button's action must be dropped and ran
    // keeps its one entry.
    Alert *orphan = Alert::show(prompt, context.get());
    context.reset();
    orphan->tapButton(1);
    EXPECT_EQ(ran, QStringList{"确定"});
}

TEST_F(AlertTest, DismissWithoutActionAndOutOfRangeTapsCallNothing)
{
    Alert *alert = Alert::show("", "网络错误", {"好"}, 1, nullptr, recorder());
    // Index 1 is past the only button and -1 is negative: both are ignored and the alert stays up.
    alert->tapButton(1);
    alert->tapButton(-1);
    EXPECT_EQ(Alert::visibleAlerts().size(), 1);

    alert->dismissWithoutAction();
    // A tap after dismissal reaches no callback.
    alert->tapButton(0);

    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(Alert::visibleAlerts().isEmpty());
}

TEST_F(AlertTest, CallbackIsDroppedWithItsContext)
{
    auto *screen = new QObject;
    auto captured = std::make_shared<int>(0);
    Alert *alert = Alert::show("提示", "", {"好"}, 3, screen, [captured, this](int tag, int index) {
        answers.push_back({tag, index});
    });
    delete screen;

    // The count falls from 2 to 1 only if the callback's copy of captured was destroyed along with
    // screen.
    EXPECT_EQ(captured.use_count(), 1) << "what the callback captured is freed with its context";
    alert->tapButton(0);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(Alert::visibleAlerts().isEmpty());
}

TEST_F(AlertTest, CallbackMayShowTheNextAlert)
{
    Alert::show("第一", "", {"下一步"}, 1, nullptr, [this](int tag, int index) {
        answers.push_back({tag, index});
        Alert::show("第二", "", {"好"}, 2, nullptr, recorder());
    });
    Alert::visibleAlerts().first()->tapButton(0);
    // The callback showed the second alert while the first was being answered; exactly one must
    // remain, so the first has already left the list.
    ASSERT_EQ(Alert::visibleAlerts().size(), 1);
    Alert::visibleAlerts().first()->tapButton(0);
    EXPECT_EQ(answers, (std::vector<Answer>{{1, 0}, {2, 0}}));
}

TEST_F(AlertTest, TwoButtonsSitSideBySideOthersAreStacked)
{
    window.show();
    Alert *pair = Alert::show("提示", "是否开始跑步？", {"取消", "开始"});
    const QRect left = pair->findChild<QPushButton *>("alertButton0")->geometry();
    const QRect right = pair->findChild<QPushButton *>("alertButton1")->geometry();
    EXPECT_EQ(left.y(), right.y());
    EXPECT_LT(left.right(), right.left());
    // One pixel of tolerance allows for a width that does not divide evenly between the two
    // buttons.
    EXPECT_NEAR(left.width(), right.width(), 1);
    const QString path = saveScreenshot(&window, "alert_two_buttons");
    EXPECT_FALSE(path.isEmpty());

    Alert *three = Alert::show("分享", "", {"微信好友", "朋友圈", "取消"});
    int lastBottom = -1;
    // With three buttons each one starts below where the previous one ended, so they form a
    // column.
    for (int index = 0; index < 3; ++index) {
        const QRect button = three->findChild<QPushButton *>(QString("alertButton%1").arg(index))->geometry();
        EXPECT_GT(button.top(), lastBottom);
        lastBottom = button.bottom();
    }
}

} // namespace
