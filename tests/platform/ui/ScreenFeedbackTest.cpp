/*
 * Tests how a Screen bound to a ScreenModel turns the model's signals into feedback: info and
 * error messages into the ProgressHud, prompts into Alerts known by tag, withdrawals into closed
 * alerts, and loading into a status shown only while the screen is on top. The fixture makes a
 * BoundScreen the root of a shown window; TearDown clears alerts and the HUD, which are reached
 * through static calls and would otherwise carry into the next test.
 */
#include "platform/ui/Alert.h"
#include "platform/ui/NavigationStack.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenModel.h"
#include "platform/ui/Window.h"
#include "support/WaitUntil.h"

#include <QPointer>
#include <gtest/gtest.h>

using platform::Alert;
using platform::ProgressHud;
using platform::Prompt;
using platform::Screen;
using Kind = platform::ProgressHud::Kind;

namespace {

// A model that says what the test has it say.
class TalkingModel : public platform::ScreenModel
{
public:
    using ScreenModel::ScreenModel;
    using ScreenModel::setLoading;
};

class BoundScreen : public Screen
{
public:
    explicit BoundScreen(TalkingModel *model) { bindModel(model); }
};

// A window whose root screen shows a talking model.
class ScreenFeedbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model = new TalkingModel;
        window.setRootScreen(new BoundScreen(model));
        window.show();
    }
    void TearDown() override
    {
        for (Alert *alert : Alert::visibleAlerts())
            alert->dismissWithoutAction();
        ProgressHud::dismiss();
    }

    platform::Window window;
    // A QPointer so the test can see the model destroyed along with its screen.
    QPointer<TalkingModel> model;
};

TEST_F(ScreenFeedbackTest, MessagesGoToTheOverlayAndPromptsBecomeAlerts)
{
    emit model->info("已复制");
    EXPECT_EQ(ProgressHud::currentKind(), Kind::Info);
    EXPECT_EQ(ProgressHud::currentText(), "已复制");
    emit model->error("网络错误");
    EXPECT_EQ(ProgressHud::currentKind(), Kind::Error);
    EXPECT_EQ(ProgressHud::currentText(), "网络错误");

    QStringList ran;
    // Each prompt's tag identifies it; Cancel has no action, while Confirm records its tag in ran.
    const auto asking = [&](int tag) {
        return Prompt{.title = "提示",
                      .message = "确定?",
                      .buttons = {{"取消", {}}, {"确定", [&ran, tag] { ran.append(QString::number(tag)); }}},
                      .tag = tag};
    };
    emit model->prompt(asking(4));
    emit model->prompt(asking(5));
    // Both prompts are shown at once, the earliest first.
    ASSERT_EQ(Alert::visibleAlerts().size(), 2);
    Alert *first = Alert::visibleAlerts().first();
    EXPECT_EQ(first->tag(), 4);
    EXPECT_EQ(first->title(), "提示");
    EXPECT_EQ(first->message(), "确定?");
    EXPECT_EQ(first->buttonTitles(), (QStringList{"取消", "确定"}));

    // Withdrawing by tag closes alert 5 without running any of its buttons.
    emit model->promptWithdrawn(5);
    ASSERT_EQ(Alert::visibleAlerts().size(), 1) << "the withdrawn one goes unanswered";
    // Button 1 is Confirm, so only tag 4 is recorded.
    first->tapButton(1);
    EXPECT_EQ(ran, QStringList{"4"});

    emit model->prompt(asking(6));
    Alert *orphan = Alert::visibleAlerts().last();
    // Replacing the root destroys the old screen and its model, possibly later, hence the wait.
    window.setRootScreen(new Screen);
    ASSERT_TRUE(waitUntil([&] { return model.isNull(); })) << "the screen and its model go";
    // The alert outlives its model; tapping it is allowed but its action does not run.
    orphan->tapButton(1);
    EXPECT_EQ(ran, QStringList{"4"}) << "a gone model's actions are dropped";
}

TEST_F(ScreenFeedbackTest, LoadingShowsWhileTheScreenIsOnTop)
{
    model->setLoading(true, "正在上传照片...");
    EXPECT_EQ(ProgressHud::currentKind(), Kind::Status);
    EXPECT_EQ(ProgressHud::currentText(), "正在上传照片...");
    // Without a text, loading shows the default "Loading...".
    model->setLoading(true);
    EXPECT_EQ(ProgressHud::currentText(), "Loading...") << "a new text while it waits";

    // The status hides while another screen covers this one and returns on the pop, since loading
    // has not ended.
    window.navigationStack()->push(new Screen, false);
    EXPECT_EQ(ProgressHud::currentKind(), Kind::None) << "not over the next screen";
    window.navigationStack()->pop(false);
    EXPECT_EQ(ProgressHud::currentKind(), Kind::Status) << "back on top while it still waits";

    model->setLoading(false);
    EXPECT_EQ(ProgressHud::currentKind(), Kind::None);
    emit model->info("好");
    // Ending loading clears only a status; the info message shown after it stays.
    model->setLoading(false);
    EXPECT_EQ(ProgressHud::currentKind(), Kind::Info) << "an end of waiting leaves a message alone";
}

} // namespace
