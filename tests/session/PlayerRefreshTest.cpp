#include "session/PlayerRefresh.h"

#include "app/AppServices.h"
#include "support/FakeServer.h"
#include "support/JsonText.h"
#include "support/PlayerReplies.h"
#include "support/TestServices.h"
#include "support/WaitUntil.h"

#include <QJsonDocument>
#include <gtest/gtest.h>
#include <optional>

using namespace playerReplies;

namespace {

using Outcome = PlayerRefresh::Outcome;

class PlayerRefreshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app().session().saveToken("tok-1", "Token");
        app().session().saveUserId(10001, "UserId");
        app().playerState().startSession(0);
    }

    AppServices &app() { return services.get(); }

    // The body of a successful reply with that "Data", written as the server's JSON text.
    static FakeServer::Reply withData(const char *data)
    {
        return {.body = QByteArray(R"({"Success":1,"Data":)") + data + "}"};
    }

    std::optional<PlayerRefresh::LoginInfoOutcome> readLoginInfo()
    {
        std::optional<PlayerRefresh::LoginInfoOutcome> heard;
        app().playerRefresh().readLoginInfo(&context, [&heard](const PlayerRefresh::LoginInfoOutcome &read) {
            EXPECT_FALSE(heard) << "answered once";
            heard = read;
        });
        EXPECT_TRUE(waitUntil([&] { return heard.has_value(); }));
        return heard;
    }

    std::optional<Outcome> readWallet()
    {
        std::optional<Outcome> heard;
        app().playerRefresh().readWallet(&context, [&heard](Outcome read) { heard = read; });
        EXPECT_TRUE(waitUntil([&] { return heard.has_value(); }));
        return heard;
    }

    QObject context;
    FakeServer server;
    TestServices services{server.baseUrl()};
};

// What a login information reply brought is told as the callers decide by it: a user is read only from an
// object, a friends list only from an array, and a reply whose "Data" is no object changes nothing.
TEST_F(PlayerRefreshTest, TheLoginInformationTellsWhatItRead)
{
    const struct
    {
        const char *name;
        FakeServer::Reply reply;
        Outcome outcome;
        bool user;
        bool friends;
    } cases[] = {
        {"no reply", {.status = 500}, Outcome::NoReply, false, false},
        {"no Data", {.body = R"({"Success":1})"}, Outcome::NoRecord, false, false},
        {"Data an array", withData(R"([{"User":{"UserID":10001}}])"), Outcome::NoRecord, false, false},
        {"Data empty", withData("{}"), Outcome::Read, false, false},
        {"the user only", withData(R"({"User":{"UserID":10001}})"), Outcome::Read, true, false},
        {"the friends only", withData(R"({"FriendInfos":[{"UserID":10002}]})"), Outcome::Read, false, true},
        {"both", withData(R"({"User":{"UserID":10001},"FriendInfos":[{"UserID":10002}]})"), Outcome::Read,
         true, true},
        {"a user that is text, friends that are an object",
         withData(R"({"User":"10001","FriendInfos":{"UserID":10002}})"), Outcome::Read, false, false},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        app().playerState().startSession(0);
        server.reply("GET", loginInfoRoute, test.reply);
        const std::optional<PlayerRefresh::LoginInfoOutcome> read = readLoginInfo();
        ASSERT_TRUE(read);
        EXPECT_EQ(read->outcome, test.outcome);
        EXPECT_EQ(read->userRead, test.user);
        EXPECT_EQ(read->friendsRead, test.friends);
        EXPECT_EQ(app().playerState().user() != nullptr, test.user);
        EXPECT_EQ(app().playerState().friends().size(), test.friends ? 1 : 0);
    }
}

// Whoever asks for the login information, the school-run rules come with it for a player in school mode: the
// user of the reply decides, else the one known before.
TEST_F(PlayerRefreshTest, TheSchoolRunRulesComeForASchoolPlayer)
{
    SchoolRun &rules = app().schoolRun();
    rules.setSex("untouched");
    server.replyJson("GET", loginInfoRoute, loginInfo(friendRows(1), 0));
    ASSERT_TRUE(readLoginInfo());
    EXPECT_EQ(rules.Sex(), QJsonValue("untouched"));

    server.replyJson("GET", loginInfoRoute, loginInfo(friendRows(1), 1));
    ASSERT_TRUE(readLoginInfo());
    EXPECT_EQ(rules.Sex(), QJsonValue("男"));
    EXPECT_EQ(rules.MaxSpeed(), QJsonValue(8.5));

    // Rules without a user: the school player known before still runs by them.
    server.reply("GET", loginInfoRoute, withData(R"({"SchoolRun":{"Sex":"女","Lengths":1500}})"));
    ASSERT_TRUE(readLoginInfo());
    EXPECT_EQ(rules.Sex(), QJsonValue("女"));
    EXPECT_EQ(rules.Lengths(), QJsonValue(1500));
    EXPECT_TRUE(rules.MaxSpeed().isUndefined()) << "a value the rules lack becomes none";
}

TEST_F(PlayerRefreshTest, TheWalletTellsWhatItRead)
{
    server.reply("GET", walletRoute, {.status = 500});
    EXPECT_EQ(readWallet(), Outcome::NoReply);
    server.reply("GET", walletRoute, withData(R"([{"Data":{"Diamonds":520}}])"));
    EXPECT_EQ(readWallet(), Outcome::NoRecord);
    EXPECT_EQ(app().playerState().wallet(), nullptr);

    server.replyJson("GET", walletRoute, wallet(5, 4));
    EXPECT_EQ(readWallet(), Outcome::Read);
    ASSERT_NE(app().playerState().wallet(), nullptr);
    EXPECT_EQ(app().playerState().wallet()->Diamonds(), 520);
    EXPECT_EQ(app().session().getPersonId(), QJsonValue("4")) << "the character is the session's";
}

} // namespace
