#include "account/UserInfoModel.h"

#include "app/AppServices.h"
#include "net/CallOutcome.h"
#include "session/PlayerState.h"
#include "session/TokenManage.h"
#include "support/ModelFixture.h"
#include "util/CreateQRCode.h"

#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString saveRoute = "/api/*/KX_Users/UpdateUserInfo";

QJsonObject lanUser()
{
    return {{"UserID", 10001}, {"NickName", "林晓峰"}, {"Sex", 1},      {"Birthday", "1992-06-18 00:00:00"},
            {"OldYears", 32},  {"Heights", 175},       {"Weights", 68}, {"Mobile", qint64(13800138000)}};
}

} // namespace

// Each row shows its item of the user, with nothing missing shown as "(null)".
TEST(UserInfoRowsTest, EachRowShowsItsItem)
{
    const struct
    {
        const char *what;
        QJsonObject user;
        QStringList values;
    } cases[] = {
        {"a full record", lanUser(), {"林晓峰", "男", "1992-06-18", "32", "175", "68", "13800138000"}},
        {"sex 2 and a date with a T",
         {{"NickName", "陈静"}, {"Sex", 2}, {"Birthday", "1990-05-20T00:00:00"}},
         {"陈静", "女", "1990-05-20", "0", "0", "0", "0"}},
        {"a short birthday", {{"Birthday", "1990"}}, {"", "女", "1990", "0", "0", "0", "0"}},
        {"nothing at all", {}, {"", "女", "", "0", "0", "0", "0"}},
    };
    for (const auto &c : cases) {
        PlayerState player;
        player.setUser(std::make_shared<User>(c.user));
        FakeServer server;
        TestServices services(server.baseUrl());
        UserInfoModel model(services->server(), player, services->playerRefresh());
        QStringList values;
        for (int row = 0; row < UserInfoModel::RowCount; ++row)
            values.append(model.valueAt(row));
        EXPECT_EQ(values, c.values) << c.what;
    }
}

class UserInfoModelTest : public ModelFixture<UserInfoModel>
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        services->playerState().setUser(std::make_shared<User>(lanUser()));
        makeModel(services->server(), player(), services->playerRefresh());
    }
    PlayerState &player() { return services->playerState(); }
};

// Rows 0 and 1 open nothing; the birthday asks for a day from the stored one; the numbers open their
// editor; the phone opens the mobile check titled "电话".
TEST_F(UserInfoModelTest, RowsOpenTheirEditors)
{
    QStringList opened;
    QObject::connect(model.get(), &UserInfoModel::askBirthday,
                     [&](const QDate &day) { opened.append("birthday " + day.toString(Qt::ISODate)); });
    QObject::connect(model.get(), &UserInfoModel::openNumberEditor,
                     [&](const EditUserInfo &arguments) { opened.append("editor " + arguments.title); });
    QObject::connect(model.get(), &UserInfoModel::openMobileCheck,
                     [&](const MobileCheck &arguments) { opened.append("mobile " + arguments.title); });
    for (int row = 0; row < UserInfoModel::RowCount; ++row)
        model->selectRow(row);
    EXPECT_EQ(opened, QStringList({"birthday 1992-06-18", "editor 年龄", "editor 身高", "editor 体重",
                                   "mobile 电话"}));
    EXPECT_EQ(model->selectedRow(), UserInfoModel::Mobile);
}

// "取消" keeps the birthday; "确定" stores the day at midnight with minutes as minutes in the player's user,
// which the player's state tells, shows its date and is what the next save sends, whole.
TEST_F(UserInfoModelTest, APickedBirthdayIsStoredAndSent)
{
    int userChanges = 0;
    QObject::connect(&player(), &PlayerState::userChanged, [&] { ++userChanges; });
    model->answerBirthday(0, QDate(1990, 3, 7));
    EXPECT_EQ(model->user()->Birthday(), "1992-06-18 00:00:00");
    model->answerBirthday(1, QDate(1990, 3, 7));
    EXPECT_EQ(model->user()->Birthday(), "1990-03-07 00:00:00");
    EXPECT_EQ(model->valueAt(UserInfoModel::Birthday), "1990-03-07");
    EXPECT_EQ(player().user()->Birthday(), "1990-03-07 00:00:00");
    EXPECT_EQ(userChanges, 1);

    server.replyJson("GET", saveRoute, QJsonObject{{"Success", 1}, {"Data", 1}});
    model->save();
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(
        server.receivedTargets(),
        QStringList(
            {"/api/tok-1/KX_Users/UpdateUserInfo?Weights=68&Heights=175&BirthDay=1990-03-07%2000%3A00%3A00"
             "&OldYears=32"}));
}

// A birthday text of the server's own, with a zone, reaches it whole.
TEST_F(UserInfoModelTest, TheBirthdayIsPercentEncoded)
{
    player().user()->setBirthday("1992-06-18T00:00:00+08:00");
    server.replyJson("GET", saveRoute, QJsonObject{{"Success", 1}, {"Data", 1}});
    model->save();
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_TRUE(server.receivedTargets().value(0).contains("BirthDay=1992-06-18T00%3A00%3A00%2B08%3A00&"))
        << server.receivedTargets().value(0).toStdString();
}

// A save runs once at a time; its end is told as the reply has it, a refusal in Chinese without the server's
// message, and only "Success" and "Data" both 1 put the saved user into the player's state. A refused edit
// stays on the rows for the next try.
TEST_F(UserInfoModelTest, SaveIsToldAndOnceAtATime)
{
    const struct
    {
        const char *what;
        FakeServer::Reply reply;
        QStringList errors = {};
        QString promptTitle = {};
        bool userTold = false;
    } cases[] = {
        {.what = "saved",
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", 1}}),
         .promptTitle = "提交成功",
         .userTold = true},
        {.what = "Success 1 with Data 0",
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", 0}}),
         .errors = {"提交失败"}},
        {.what = "Success 1 without Data",
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 1}}),
         .errors = {"提交失败"}},
        {.what = "refused with a reason",
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 0}, {"ErrMsg", "NotLogin"}}),
         .errors = {"提交失败"}},
        {.what = "refused without a reason",
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 0}}),
         .errors = {"提交失败"}},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        server.clearReceived();
        c.reply.delayMs = 100;
        server.reply("GET", saveRoute, c.reply);
        model->user()->setWeights(66);
        int userChanges = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&player(), &PlayerState::userChanged, [&] { ++userChanges; });

        model->save();
        EXPECT_FALSE(model->canSave());
        model->save();
        ASSERT_TRUE(waitUntil([&] { return model->canSave(); }));
        QObject::disconnect(counting);

        EXPECT_EQ(server.receivedTargets().size(), 1);
        EXPECT_EQ(told.errors, c.errors);
        EXPECT_EQ(told.lastPrompt() ? told.lastPrompt()->title : QString(), c.promptTitle);
        EXPECT_EQ(userChanges > 0, c.userTold);
        EXPECT_EQ(model->valueAt(UserInfoModel::Weight), "66");
    }
}

// A save whose answer was lost after it may have arrived is checked, not told as a failure: the user is read
// again, the rows show what the server holds, and the player is told whether the values sent are among it.
// The save itself leaves once.
TEST_F(UserInfoModelTest, ALostSaveShowsTheProfileTheServerHolds)
{
    const auto holding = [](qint64 weight, const QString &birthday) {
        QJsonObject user = lanUser();
        user["Weights"] = weight;
        user["Birthday"] = birthday;
        return FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", QJsonObject{{"User", user}}}});
    };
    FakeServer::Reply cut = FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", 1}});
    cut.cutAfterBytes = 5;
    const struct
    {
        const char *what;
        FakeServer::Reply reply;
        FakeServer::Reply read;
        QString weightShown;
        QString promptTitle = {};
        QStringList errors = {};
    } cases[] = {
        {.what = "closed without an answer, saved",
         .reply = {.delayMs = 50, .closeWithoutAnswer = true},
         .read = holding(66, "1992-06-18 00:00:00"),
         .weightShown = "66",
         .promptTitle = "提交成功"},
        {.what = "cut mid-reply, not saved",
         .reply = cut,
         .read = holding(68, "1992-06-18 00:00:00"),
         .weightShown = "68",
         .errors = {UserInfoModel::notSavedText}},
        {.what = "an empty answer, saved and the birthday written back in a form of the server's",
         .reply = {.body = ""},
         .read = holding(66, "1992-06-18T00:00:00"),
         .weightShown = "66",
         .promptTitle = "提交成功"},
        {.what = "a server error, the read failing too",
         .reply = {.status = 500, .body = "{}"},
         .read = {.status = 502, .body = "{}"},
         .weightShown = "66",
         .errors = {CallOutcome::uncheckedText}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        told.clear();
        server.clearReceived();
        server.reply("GET", saveRoute, c.reply);
        server.reply("GET", "/api/*/KX_Users/GetLoginInfoByUserId", c.read);
        model->user()->setWeights(66);

        model->save();
        ASSERT_TRUE(server.waitForRequests(1));
        model->save(); // a second tap while the first is under way
        ASSERT_TRUE(waitUntil([&] { return model->canSave(); }));
        EXPECT_FALSE(server.waitForRequests(3, 300)) << "nothing was sent again";

        EXPECT_EQ(server.receivedTargets().filter("UpdateUserInfo").size(), 1);
        EXPECT_EQ(server.receivedTargets().filter("GetLoginInfoByUserId").size(), 1);
        EXPECT_TRUE(told.loading.contains(CallOutcome::checkingText));
        EXPECT_FALSE(model->isLoading());
        EXPECT_EQ(model->valueAt(UserInfoModel::Weight), c.weightShown);
        EXPECT_EQ(model->user(), player().user());
        EXPECT_EQ(told.lastPrompt() ? told.lastPrompt()->title : QString(), c.promptTitle);
        EXPECT_EQ(told.errors, c.errors);
    }
}

// A save that could not leave is a failure, and nothing is read again.
TEST_F(UserInfoModelTest, ASaveThatNeverLeftIsAFailure)
{
    TestServices offline(QStringLiteral("http://127.0.0.1:1"));
    offline->session().saveToken("tok-1", "Token");
    offline->playerState().setUser(std::make_shared<User>(lanUser()));
    UserInfoModel profile(offline->server(), offline->playerState(), offline->playerRefresh());
    FeedbackRecorder told(&profile);
    profile.save();
    ASSERT_TRUE(waitUntil([&] { return profile.canSave(); }));
    EXPECT_EQ(told.errors, QStringList{"提交失败"});
    EXPECT_FALSE(told.loading.contains(CallOutcome::checkingText));
}

// The profile follows the player's state: a new user there (a checked mobile number) shows at once.
TEST_F(UserInfoModelTest, AUserSetInThePlayerStateShows)
{
    int reloads = 0;
    QObject::connect(model.get(), &UserInfoModel::rowsChanged, [&] { ++reloads; });
    QJsonObject checked = lanUser();
    checked["Mobile"] = qint64(13912345678);
    player().setUser(std::make_shared<User>(checked));
    EXPECT_GT(reloads, 0);
    EXPECT_EQ(model->user(), player().user());
    EXPECT_EQ(model->valueAt(UserInfoModel::Mobile), "13912345678");
}

// With no user held, nothing can be saved, shown as a QR code or edited.
TEST_F(UserInfoModelTest, WithoutAUserNothingIsSavedOrOpened)
{
    player().startSession(0);
    makeModel(services->server(), player(), services->playerRefresh());
    bool opened = false;
    QObject::connect(model.get(), &UserInfoModel::openNumberEditor, [&] { opened = true; });
    QObject::connect(model.get(), &UserInfoModel::askBirthday, [&] { opened = true; });
    QObject::connect(model.get(), &UserInfoModel::openMobileCheck, [&] { opened = true; });
    for (int row = 0; row < UserInfoModel::RowCount; ++row)
        model->selectRow(row);
    model->save();
    EXPECT_FALSE(opened);
    EXPECT_FALSE(model->canSave());
    EXPECT_TRUE(model->qrImage().isNull());
    EXPECT_TRUE(server.receivedTargets().isEmpty());
}

// The QR code is the player's add-friend link.
TEST_F(UserInfoModelTest, TheQrCodeIsTheAddFriendLink)
{
    const CreateQRCode qr;
    EXPECT_EQ(model->qrImage(), qr.qrCodeImageWithString(qr.qrCodeWithString("addFriend", "10001")));
}
