#include "account/CheckCodeModel.h"

#include "app/AppServices.h"
#include "model/User.h"
#include "net/CallOutcome.h"
#include "session/PlayerState.h"
#include "session/TokenManage.h"
#include "support/ModelFixture.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString codeRoute = "/api/*/KX_Users/GetMobileVerify";
const QString changeRoute = "/api/*/KX_Users/UpdateMobile";
const QString mobile = "13800138000";

// A signed-in player whose user has an old number, a clock the test moves, and models made on it.
class CheckCodeModelTest : public ModelFixture<CheckCodeModel>
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        services->playerState().setUser(
            std::make_shared<User>(QJsonObject{{"UserID", 10001}, {"Mobile", 13911112222LL}}));
    }

    CheckCodeModel &make()
    {
        return makeModel(MobileCheck{.title = "电话"}, services->server(), services->playerState(),
                         services->playerRefresh(), [this] { return now; });
    }
    // The messages told so far, each an alert without title with "取消" and "确定".
    QStringList messages() const
    {
        QStringList messages;
        for (const platform::Prompt &prompt : told.prompts) {
            EXPECT_EQ(prompt.title, "");
            EXPECT_EQ(prompt.buttonTitles(), QStringList({"取消", "确定"}));
            messages.append(prompt.message);
        }
        return messages;
    }
    void passSeconds(CheckCodeModel &model, int seconds)
    {
        now = now.addSecs(seconds);
        model.tick();
    }
    qint64 userMobile() { return services->playerState().user()->Mobile(); }

    QDateTime now = QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);
};

QJsonObject envelope(const QJsonValue &success, const QJsonValue &data)
{
    return {{"Success", success}, {"Data", data}};
}

} // namespace

// What each button says of what was typed, and what it sends when all is well: the number must be 11
// digits, and the number and the code go as typed, leading zeros and all.
TEST_F(CheckCodeModelTest, EachButtonChecksWhatWasTypedAndSendsItAsText)
{
    server.replyJson("GET", codeRoute, envelope(1, 1));
    server.replyJson("GET", changeRoute, envelope(1, "ErrCode"));
    struct Case
    {
        bool next; // "下一步", else the code button
        QString mobile;
        QString code = {};
        QString told = {};
        QString sent = {};
    };
    const QList<Case> cases = {
        {.next = false, .mobile = "", .told = "请输入号码"},
        {.next = false, .mobile = "1380013800", .told = "请输入正确的号码"},
        {.next = false, .mobile = "138001380001", .told = "请输入正确的号码"},
        {.next = false, .mobile = "1380013800a", .told = "请输入正确的号码"},
        {.next = false, .mobile = "+8613800138", .told = "请输入正确的号码"},
        {.next = false, .mobile = mobile, .sent = "/api/tok-1/KX_Users/GetMobileVerify?Mobile=13800138000"},
        {.next = false,
         .mobile = "01234567890",
         .sent = "/api/tok-1/KX_Users/GetMobileVerify?Mobile=01234567890"},
        {.next = true, .mobile = "", .code = "1234", .told = "请输入号码并进行验证"},
        {.next = true, .mobile = "", .code = "", .told = "请输入号码并进行验证"},
        {.next = true, .mobile = "1380013800", .code = "1234", .told = "请输入正确的号码并验证"},
        {.next = true, .mobile = "１３８００１３８０００", .code = "1234", .told = "请输入正确的号码并验证"},
        {.next = true, .mobile = mobile, .code = "", .told = "请把号码验证"},
        {.next = true,
         .mobile = mobile,
         .code = "012345",
         .sent = "/api/tok-1/KX_Users/UpdateMobile?Mobile=13800138000&VerifyCode=012345"},
        {.next = true,
         .mobile = "19999999999",
         .code = "0007",
         .sent = "/api/tok-1/KX_Users/UpdateMobile?Mobile=19999999999&VerifyCode=0007"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.next).arg(c.mobile, c.code).toStdString());
        services->playerState().setMobileCodeWaitEnds({});
        server.clearReceived();
        told.clear();
        make();
        if (c.next)
            model->nextButtonClick(c.mobile, c.code);
        else
            model->checkCodeButtonClick(c.mobile);
        if (c.sent.isEmpty()) {
            EXPECT_EQ(messages(), QStringList({c.told}));
            EXPECT_TRUE(server.receivedTargets().isEmpty());
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return !told.prompts.isEmpty() || model->isWaiting(); }));
        EXPECT_EQ(server.receivedTargets(), QStringList({c.sent}));
    }
}

// A code asked for starts a wait of 60 s counted down on the code button; during it (and during the request)
// a tap sends nothing, and a screen opened again goes on counting where the wait is.
TEST_F(CheckCodeModelTest, TheWaitForTheNextCodeCountsDownAndOutlivesTheScreen)
{
    FakeServer::Reply sent = FakeServer::jsonReply(envelope(1, 1));
    sent.delayMs = 200;
    server.reply("GET", codeRoute, sent);
    make();
    EXPECT_EQ(model->codeButtonText(), "获取短信验证码");
    model->checkCodeButtonClick(mobile);
    model->checkCodeButtonClick(mobile);
    ASSERT_TRUE(waitUntil([&] { return model->isWaiting(); }));
    EXPECT_EQ(server.receivedTargets().size(), 1);
    EXPECT_EQ(model->codeButtonText(), "60秒后重新获取");

    struct Step
    {
        int seconds; // passed since the step before
        const char *text;
        bool waiting;
    };
    for (const Step &step : {Step{1, "59秒后重新获取", true}, Step{1, "58秒后重新获取", true},
                             Step{27, "31秒后重新获取", true}}) {
        passSeconds(*model, step.seconds);
        EXPECT_EQ(model->codeButtonText(), step.text);
        EXPECT_EQ(model->isWaiting(), step.waiting);
    }

    // Back to the profile and in again: the new screen counts on.
    model.reset();
    make();
    EXPECT_EQ(model->codeButtonText(), "31秒后重新获取");
    for (const Step &step : {Step{30, "1秒后重新获取", true}, Step{0, "1秒后重新获取", true}}) {
        passSeconds(*model, step.seconds);
        EXPECT_EQ(model->codeButtonText(), step.text);
        model->checkCodeButtonClick(mobile);
    }
    EXPECT_TRUE(told.prompts.isEmpty());
    EXPECT_EQ(server.receivedTargets().size(), 1);

    passSeconds(*model, 1);
    EXPECT_EQ(model->codeButtonText(), "重新获取");
    EXPECT_FALSE(model->isWaiting());
    passSeconds(*model, 5);
    EXPECT_EQ(model->codeButtonText(), "重新获取");
    model->checkCodeButtonClick(mobile);
    ASSERT_TRUE(waitUntil([&] { return model->isWaiting(); }));
    EXPECT_EQ(server.receivedTargets().size(), 2);
    EXPECT_EQ(model->codeButtonText(), "60秒后重新获取");

    // A log-out ends the wait with the session.
    services->playerState().endSession();
    EXPECT_FALSE(make().isWaiting());
}

// Only {"Success": 1, "Data": 1} sends a code; any other answer is told and starts no wait.
TEST_F(CheckCodeModelTest, ACodeRequestNotAcceptedIsToldAndStartsNoWait)
{
    struct Case
    {
        const char *name;
        FakeServer::Reply reply;
    };
    const QList<Case> cases = {
        {"data 0", FakeServer::jsonReply(envelope(1, 0))},
        {"success 0", FakeServer::jsonReply(envelope(0, 1))},
        {"data an object", FakeServer::jsonReply(envelope(1, QJsonObject{{"a", 1}}))},
        {"data a text", FakeServer::jsonReply(envelope(1, "ok"))},
        {"no data", FakeServer::jsonReply(QJsonObject{{"Success", 1}})},
        {"refused with a reason", FakeServer::jsonReply(QJsonObject{{"Success", 0}, {"ErrMsg", "NotLogin"}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        server.reply("GET", codeRoute, c.reply);
        make();
        model->checkCodeButtonClick(mobile);
        ASSERT_TRUE(waitUntil([&] { return !told.prompts.isEmpty(); }));
        EXPECT_EQ(messages(), QStringList({"获取验证失败"}));
        EXPECT_FALSE(model->isWaiting());
        EXPECT_EQ(model->codeButtonText(), "获取短信验证码");
        EXPECT_FALSE(services->playerState().mobileCodeWaitEnds().isValid());
    }
}

// How a change's reply ends: a wrong code is told and may be tried again; an accepted change becomes the
// user's 64-bit number and sends the screen back, once; anything else is a failure.
TEST_F(CheckCodeModelTest, TheChangeReplyDecidesTheNumberAndTheWayBack)
{
    struct Case
    {
        const char *name;
        FakeServer::Reply reply;
        QString told = {};
        bool changed = false;
    };
    const QList<Case> cases = {
        {"wrong code", FakeServer::jsonReply(envelope(1, "ErrCode")), "验证码有误"},
        {"wrong code, not done", FakeServer::jsonReply(envelope(0, "ErrCode")), "更换号码失败"},
        {"wrong code as a text success", FakeServer::jsonReply(envelope("1", "ErrCode")), "验证码有误"},
        {"changed, not done", FakeServer::jsonReply(envelope(0, 1)), "更换号码失败"},
        {"data an object", FakeServer::jsonReply(envelope(1, QJsonObject{{"ErrCode", 1}})), "更换号码失败"},
        {"data 0", FakeServer::jsonReply(envelope(1, 0)), "更换号码失败"},
        {"refused with a reason",
         FakeServer::jsonReply(QJsonObject{{"Success", 0}, {"ErrMsg", "WrongCheckCode"}}), "更换号码失败"},
        {"changed", FakeServer::jsonReply(envelope(1, 1)), {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        server.clearReceived();
        server.reply("GET", changeRoute, c.reply);
        make();
        QSignalSpy finished(model.get(), &CheckCodeModel::finished);
        QSignalSpy userChanged(&services->playerState(), &PlayerState::userChanged);
        model->nextButtonClick(mobile, "1234");
        model->nextButtonClick(mobile, "1234");
        ASSERT_TRUE(waitUntil([&] { return !told.prompts.isEmpty() || finished.count() > 0; }));
        EXPECT_EQ(server.receivedTargets().size(), 1);
        EXPECT_EQ(finished.count(), c.changed ? 1 : 0);
        EXPECT_EQ(userChanged.count(), c.changed ? 1 : 0);
        EXPECT_EQ(userMobile(), c.changed ? 13800138000LL : 13911112222LL);
        EXPECT_EQ(messages(), c.told.isEmpty() ? QStringList() : QStringList({c.told}));
        // After a refusal the player may try again; after the change nothing more is sent.
        model->nextButtonClick(mobile, "1234");
        if (!c.changed) {
            EXPECT_TRUE(server.waitForRequests(2));
        }
        EXPECT_EQ(server.receivedTargets().size(), c.changed ? 1 : 2);
        EXPECT_TRUE(waitUntil([&] { return told.prompts.size() == (c.changed ? 0 : 2); }));
    }
}

// An answer lost after the request may have arrived is not told as a failure, and nothing is sent again. A
// code may have been sent: the player is told so and the wait starts, so the same tap brings no second
// message. A change is checked by reading the user again: the screen goes back when the server holds the new
// number, and otherwise tells the number it holds.
TEST_F(CheckCodeModelTest, ALostAnswerIsNotAFailure)
{
    const auto userWith = [](qint64 number) {
        return FakeServer::jsonReply(
            envelope(1, QJsonObject{{"User", QJsonObject{{"UserID", 10001}, {"Mobile", number}}}}));
    };
    const FakeServer::Reply closed{.delayMs = 50, .closeWithoutAnswer = true};
    FakeServer::Reply cut = FakeServer::jsonReply(envelope(1, 1));
    cut.cutAfterBytes = 5;
    struct Case
    {
        const char *name;
        bool next; // "下一步", else the code button
        FakeServer::Reply reply;
        FakeServer::Reply read = {.status = 404};
        QString told = {};
        bool changed = false;
        qint64 mobileHeld = 13911112222LL;
    };
    const QList<Case> cases = {
        {.name = "code, closed without an answer",
         .next = false,
         .reply = closed,
         .told = CheckCodeModel::codeMayBeSentText},
        {.name = "code, cut mid-reply",
         .next = false,
         .reply = cut,
         .told = CheckCodeModel::codeMayBeSentText},
        {.name = "code, an empty answer",
         .next = false,
         .reply = {.body = ""},
         .told = CheckCodeModel::codeMayBeSentText},
        {.name = "code, not an envelope",
         .next = false,
         .reply = {.body = "[1]"},
         .told = CheckCodeModel::codeMayBeSentText},
        {.name = "change, closed without an answer, made",
         .next = true,
         .reply = closed,
         .read = userWith(13800138000LL),
         .changed = true,
         .mobileHeld = 13800138000LL},
        {.name = "change, cut mid-reply, not made",
         .next = true,
         .reply = cut,
         .read = userWith(13911112222LL),
         .told = "号码未更换，当前号码为13911112222"},
        {.name = "change, an empty answer, made",
         .next = true,
         .reply = {.body = ""},
         .read = userWith(13800138000LL),
         .changed = true,
         .mobileHeld = 13800138000LL},
        {.name = "change, a server error, the read failing too",
         .next = true,
         .reply = {.status = 500},
         .read = {.status = 502},
         .told = CallOutcome::uncheckedText},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        services->playerState().setMobileCodeWaitEnds({});
        told.clear();
        server.clearReceived();
        server.reply("GET", c.next ? changeRoute : codeRoute, c.reply);
        server.reply("GET", "/api/*/KX_Users/GetLoginInfoByUserId", c.read);
        make();
        QSignalSpy finished(model.get(), &CheckCodeModel::finished);
        const auto tap = [&] {
            if (c.next)
                model->nextButtonClick(mobile, "1234");
            else
                model->checkCodeButtonClick(mobile);
        };
        tap();
        ASSERT_TRUE(server.waitForRequests(1));
        tap(); // a second tap while the first is under way
        ASSERT_TRUE(waitUntil([&] { return !told.prompts.isEmpty() || finished.count() > 0; }));
        EXPECT_FALSE(server.waitForRequests(c.next ? 3 : 2, 300)) << "nothing was sent again";

        EXPECT_EQ(server.receivedTargets().filter(c.next ? "UpdateMobile" : "GetMobileVerify").size(), 1);
        EXPECT_EQ(server.receivedTargets().filter("GetLoginInfoByUserId").size(), c.next ? 1 : 0);
        EXPECT_EQ(told.loading.contains(CallOutcome::checkingText), c.next);
        EXPECT_FALSE(model->isLoading());
        EXPECT_EQ(model->isWaiting(), !c.next);
        EXPECT_EQ(finished.count(), c.changed ? 1 : 0);
        EXPECT_EQ(userMobile(), c.mobileHeld);
        EXPECT_EQ(messages(), c.told.isEmpty() ? QStringList() : QStringList({c.told}));
    }
}
