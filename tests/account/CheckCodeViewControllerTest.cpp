/*
 * Drives the mobile-number check screen through the screen fixture: it opens the screen with a
 * MobileCheck, reads its labels and placeholders, types into its fields and clicks its buttons. It
 * then checks what reached the fake server and the player state. The first test follows the whole
 * path: the code request, the countdown, the submit, the return to the opener and the stored
 * mobile. The second test shows a number the model turns down producing an alert, with no request
 * sent.
 */
#include "account/CheckCodeViewController.h"

#include "model/MobileCheck.h"
#include "model/User.h"
#include "session/PlayerState.h"
#include "support/FeedbackRecorder.h"
#include "support/ScreenFixture.h"
#include "support/Screenshot.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The mobile check from the storyboard: its title from the opener, the fields as typed reaching the model,
// the countdown on the code button, and the way back once the change is accepted.
using CheckCodeViewControllerTest = ScreenFixture;

TEST_F(CheckCodeViewControllerTest, TheCheckSendsWhatWasTypedAndGoesBack)
{
    // A signed-in user is set first, so the accepted UpdateMobile has a user whose Mobile can be
    // checked at the end.
    services->playerState().setUser(std::make_shared<User>(QJsonObject{{"UserID", 10001}}));
    // Both endpoints answer success. Each path pattern has a segment that matches the token, which
    // the requests below carry as tok-1.
    server.replyJson("GET", "/api/*/KX_Users/GetMobileVerify", QJsonObject{{"Success", 1}, {"Data", 1}});
    server.replyJson("GET", "/api/*/KX_Users/UpdateMobile", QJsonObject{{"Success", 1}, {"Data", 1}});
    // The opener is kept so the end can check that the screen popped back to exactly this screen.
    platform::Screen *opener = top();
    auto *screen = open<CheckCodeViewController>(MobileCheck{.title = "电话"});
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->findChild<QLabel *>("titleLabel")->text(), "电话");
    EXPECT_EQ(screen->phoneField()->placeholderText(), "输入电话");
    EXPECT_EQ(screen->codeField()->placeholderText(), "短信验证码");
    EXPECT_EQ(screen->countdownLabel()->text(), "获取短信验证码");
    EXPECT_EQ(screen->nextButton()->text(), "下一步");
    // The countdown label sits over the code button: its centre, mapped into screen coordinates,
    // must fall inside the button's geometry.
    EXPECT_TRUE(screen->codeButton()->geometry().contains(
        screen->countdownLabel()->mapTo(screen, screen->countdownLabel()->rect().center())));

    // Both fields take digits only.
    QTest::keyClicks(screen->phoneField(), "138x00138000");
    // The x is dropped, so twelve keystrokes leave the eleven-digit number.
    EXPECT_EQ(screen->phoneField()->text(), "13800138000");
    QTest::mouseClick(screen->codeButton(), Qt::LeftButton);
    // The countdown text appears through the event loop, so it is waited for rather than read
    // right after the click.
    ASSERT_TRUE(waitUntil([&] { return screen->countdownLabel()->text() == "60秒后重新获取"; }));
    EXPECT_EQ(server.receivedTargets(),
              QStringList({"/api/tok-1/KX_Users/GetMobileVerify?Mobile=13800138000"}));
    QTest::keyClicks(screen->codeField(), "0a1234b5");
    // Here a and b are dropped, so eight keystrokes leave six digits.
    EXPECT_EQ(screen->codeField()->text(), "012345");
    saveScreenshot(window.get(), "mobile_check");

    QTest::mouseClick(screen->nextButton(), Qt::LeftButton);
    // Waiting for the transition to end as well means the request and user checks run after the
    // pop has finished.
    ASSERT_TRUE(waitUntil([&] { return top() == opener && !stack()->isTransitioning(); }));
    EXPECT_EQ(server.receivedTargets().last(),
              "/api/tok-1/KX_Users/UpdateMobile?Mobile=13800138000&VerifyCode=012345");
    // The mobile is held as a 64-bit value; 13800138000 is beyond the range of a 32-bit int.
    EXPECT_EQ(services->playerState().user()->Mobile(), 13800138000LL);
}

// A message of the model shows as its alert, and the fields keep what was typed.
TEST_F(CheckCodeViewControllerTest, AMessageLeavesTheFieldsAsTyped)
{
    // No user is set and no server reply is registered in this test.
    auto *screen = open<CheckCodeViewController>(MobileCheck{.title = "电话"});
    ASSERT_TRUE(screen);
    FeedbackRecorder told(&screen->model());
    // Ten digits, one fewer than the number the first test accepts.
    QTest::keyClicks(screen->phoneField(), "1380013800");
    QTest::mouseClick(screen->nextButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return !platform::Alert::visibleAlerts().isEmpty(); }));
    ASSERT_EQ(told.prompts.size(), 1) << "the typed number reached the model";
    EXPECT_EQ(platform::Alert::visibleAlerts().last()->message(), told.prompts.first().message);
    EXPECT_EQ(screen->phoneField()->text(), "1380013800");
    EXPECT_TRUE(server.receivedTargets().isEmpty());
}
