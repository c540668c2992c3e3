#include "account/ConfigModel.h"

#include "app/AppServices.h"
#include "model/User.h"
#include "platform/location/LocationService.h"
#include "session/AppInfo.h"
#include "session/PlayerState.h"
#include "session/TokenManage.h"
#include "support/ModelFixture.h"
#include "util/GameUtil.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// A signed-in player on this device, the settings over the app's services.
class ConfigModelTest : public ModelFixture<ConfigModel>
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        signIn();
        makeModel(services->server(), services->session(), services->appInfo(), services->settings(),
                  services->playerState(), services->location());
    }

    void signIn()
    {
        TokenManage &session = services->session();
        session.saveToken("tok-1", "Token");
        session.saveUserId(10001, "UserId");
        session.saveImeiCode("imei-0042", "IMEICode");
        session.saveUserNickName("跑者小王", "nickName");
        session.saveHeaderImageUrl("http://img.example/10001.png", "headerURL");
        session.savepersonID(2, "personId");
        session.saveFriendHeaderImageURL("http://img.example/10007.png", "friendHeadURL");
        services->appInfo().setToken("tok-1");
        services->appInfo().setUserId(10001);
        services->playerState().startSession(3);
        services->playerState().setUser(std::make_shared<User>(QJsonObject{{"UserID", 10001}}));
    }

    std::optional<QString> keychainItem(const QString &key)
    {
        return services->keychain().read(TokenManage::keychainService, key);
    }
};

} // namespace

// The music row shows the switch as stored; each answer of its question stores it and redraws the row.
TEST_F(ConfigModelTest, TheMusicRowShowsAndStoresTheSwitch)
{
    EXPECT_EQ(model->rowValue(ConfigModel::MusicRow), "关");
    struct Case
    {
        int button;
        bool stored;
        const char *shown;
    };
    for (const Case &c : {Case{1, true, "开"}, Case{0, false, "关"}, Case{1, true, "开"}}) {
        SCOPED_TRACE(c.button);
        QSignalSpy changed(model.get(), &ConfigModel::rowChanged);
        model->rowTapped(ConfigModel::MusicRow);
        const std::optional<platform::Prompt> question = told.lastPrompt(ConfigModel::musicPromptTag);
        ASSERT_TRUE(question);
        EXPECT_EQ(question->title, "");
        EXPECT_EQ(question->message, "");
        EXPECT_EQ(question->buttonTitles(), QStringList({"关", "开"}));
        ASSERT_TRUE(told.answer(ConfigModel::musicPromptTag, c.button));
        EXPECT_EQ(GameUtil::getBackgroundMusic(services->settings()), c.stored);
        EXPECT_EQ(services->settings().value("isMusicOpen").toBool(), c.stored);
        EXPECT_EQ(model->rowValue(ConfigModel::MusicRow), c.shown);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(changed.at(0).at(0).toInt(), int(ConfigModel::MusicRow));
    }
    for (int row : {ConfigModel::UnavailableRow, ConfigModel::OfflineMapsRow, ConfigModel::AboutRow})
        EXPECT_EQ(model->rowValue(row), "");
}

// Each row's tap: the one still to come says so, the maps open, the last row does nothing.
TEST_F(ConfigModelTest, TheOtherRowsTellOpenOrDoNothing)
{
    QSignalSpy maps(model.get(), &ConfigModel::openOfflineMaps);
    model->rowTapped(ConfigModel::UnavailableRow);
    ASSERT_EQ(told.prompts.size(), 1);
    EXPECT_EQ(told.prompts[0].title, "暂时未有此功能");
    EXPECT_EQ(told.prompts[0].buttonTitles(), QStringList({"确定"}));
    EXPECT_EQ(maps.count(), 0);

    told.clear();
    model->rowTapped(ConfigModel::OfflineMapsRow);
    EXPECT_EQ(maps.count(), 1);
    for (int row : {int(ConfigModel::AboutRow), 4, -1})
        model->rowTapped(row);
    EXPECT_TRUE(told.prompts.isEmpty());
    EXPECT_EQ(maps.count(), 1);
    EXPECT_TRUE(server.receivedTargets().isEmpty());
}

// "取消" leaves the session whole; "确定" tells the server with the old token, then removes every credential
// and the player's display values, stops the location service and forgets the login and the player before
// the login screen is asked for.
TEST_F(ConfigModelTest, LogOutEndsTheSessionOnlyWhenConfirmed)
{
    services->location().start();
    QSignalSpy loggedOut(model.get(), &ConfigModel::loggedOut);
    model->logOutTapped();
    std::optional<platform::Prompt> question = told.lastPrompt(ConfigModel::logOutPromptTag);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->title, "提示");
    EXPECT_EQ(question->message, "您确定要注销吗?");
    EXPECT_EQ(question->buttonTitles(), QStringList({"取消", "确定"}));

    ASSERT_TRUE(told.answer(ConfigModel::logOutPromptTag, 0));
    EXPECT_EQ(loggedOut.count(), 0);
    EXPECT_EQ(keychainItem("Token"), "tok-1");
    EXPECT_TRUE(services->playerState().user());

    // The player state is already empty when the login screen is asked for.
    bool emptyAtLogOut = false;
    QObject::connect(model.get(), &ConfigModel::loggedOut, model.get(),
                     [&] { emptyAtLogOut = !services->playerState().user(); });
    model->logOutTapped();
    ASSERT_TRUE(told.answer(ConfigModel::logOutPromptTag, 1));
    EXPECT_EQ(loggedOut.count(), 1);
    EXPECT_TRUE(emptyAtLogOut);
    for (const char *key :
         {"Token", "IMEICode", "UserId", "nickName", "headerURL", "personId", "friendHeadURL"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(keychainItem(key));
        EXPECT_FALSE(services->settings().contains(key));
    }
    const TokenManage &session = services->session();
    for (const QJsonValue &value :
         {session.getToken(), session.getUserId(), session.getIMEICode(), session.getUserNickName(),
          session.getHeaderImageUrl(), session.getPersonId(), session.getFriendHeaderImageURL()})
        EXPECT_TRUE(value.isUndefined());
    EXPECT_TRUE(services->appInfo().Token().isUndefined());
    EXPECT_TRUE(services->appInfo().UserId().isUndefined());
    EXPECT_FALSE(services->location().isRunning());
    EXPECT_EQ(services->playerState().rewardCount(), 0);
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.receivedTargets(), QStringList({"/api/tok-1/KX_Users/Logout"}));
}

// The log-out's answer changes nothing and is told to no one: refused, lost or cut, the request leaves once
// and the session on this device ends, since without the token nothing could be checked or tried again.
TEST_F(ConfigModelTest, TheLogOutsAnswerChangesNothing)
{
    FakeServer::Reply cut = FakeServer::jsonReply(QJsonObject{{"Success", 1}});
    cut.cutAfterBytes = 5;
    const QList<std::pair<const char *, FakeServer::Reply>> cases = {
        {"refused", FakeServer::jsonReply(QJsonObject{{"Success", 0}, {"ErrMsg", "NotLogin"}})},
        {"closed without an answer", {.delayMs = 50, .closeWithoutAnswer = true}},
        {"cut mid-reply", cut},
        {"an empty answer", {.body = ""}},
    };
    for (const auto &[name, reply] : cases) {
        SCOPED_TRACE(name);
        signIn();
        told.clear();
        server.clearReceived();
        server.reply("GET", "/api/*/KX_Users/Logout", reply);
        QSignalSpy loggedOut(model.get(), &ConfigModel::loggedOut);
        model->logOutTapped();
        ASSERT_TRUE(told.answer(ConfigModel::logOutPromptTag, 1));
        EXPECT_EQ(loggedOut.count(), 1);
        EXPECT_TRUE(services->session().getToken().isUndefined());
        ASSERT_TRUE(server.waitForRequests(1));
        EXPECT_FALSE(server.waitForRequests(2, 300)) << "nothing was sent again";
        EXPECT_EQ(told.prompts.size(), 1) << "only the question";
        EXPECT_TRUE(told.errors.isEmpty());
        EXPECT_TRUE(told.infos.isEmpty());
    }
}
