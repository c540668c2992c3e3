/*
 * Drives FriendInformationModel, the add-friend side of a player card, against the fixture's
 * server and player state. SetUp logs in player 10001 with one friend, 10005, and make builds a
 * fresh card for a given user ID, so each check starts from a known list. The tests cover when the
 * add button is offered and how each AddFriend answer, whether accepted, refused, lost, cut or
 * failing, ends in the button, the friends list and the prompts told. They also check that a reply
 * reaching a card already gone is dropped.
 */
#include "friends/FriendInformationModel.h"

#include "net/CallOutcome.h"
#include "session/PlayerState.h"
#include "support/ModelFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The * matches the token segment of the path; the targets the server records carry the token
// itself, tok-1 in these tests.
const QString addFriendRoute = "/api/*/KX_User_Friends/AddFriend";
const QString loginInfoRoute = "/api/*/KX_Users/GetLoginInfoByUserId";

// Builds one friend row in the shape FriendInfo::listFromJson reads and GetLoginInfoByUserId
// returns under FriendInfos; Scores is the same 100 in every row.
QJsonObject friendRow(qint64 id, const QString &name)
{
    return {{"UserID", id}, {"NickName", name}, {"Scores", 100}};
}

// A card of player 10002 seen by player 10001, whose friends list has arrived with player 10005 in it.
class FriendInformationModelTest : public ModelFixture<FriendInformationModel>
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        // The logged-in ID 10001 becomes FromUserId in every AddFriend query checked below.
        services->session().saveUserId(10001, "UserId");
        services->playerState().setUser(std::make_shared<User>(QJsonObject{{"UserID", 10001}}));
        // One friend, so friends().size() is 1 before an add and 2 after a reload that brings two
        // rows.
        services->playerState().setFriends(FriendInfo::listFromJson(QJsonArray{friendRow(10005, "刘洋")}));
    }

    // Each call builds a new model through makeModel with a card for userId; addbtnHidden is the
    // opener's wish to hide the button.
    FriendInformationModel &make(const QString &userId = "10002", bool addbtnHidden = false)
    {
        makeModel(PlayerCard{.nickName = "陈静", .userID = userId, .addbtnHidden = addbtnHidden},
                  services->server(), services->session(), services->playerState(),
                  services->playerRefresh());
        return *model;
    }
};

TEST_F(FriendInformationModelTest, OffersTheAddButtonOnlyToAStranger)
{
    // The button shows only for a card that is not the player's own, not a friend's, has a user ID
    // and is not hidden by the opener.
    EXPECT_TRUE(make("10002").showsAddButton());
    EXPECT_FALSE(make("10001").showsAddButton()) << "own card";
    EXPECT_FALSE(make("10005").showsAddButton()) << "a friend";
    EXPECT_FALSE(make("10002", true).showsAddButton()) << "hidden by the opener";
    EXPECT_FALSE(make("").showsAddButton()) << "no player";

    // Until the friends list arrives, a friend cannot be told from a stranger.
    services->playerState().setUser(nullptr);
    // With no user set the card cannot tell a friend from a stranger, so the button waits; setting
    // the user again must emit addButtonChanged and reveal it.
    FriendInformationModel &early = make("10002");
    EXPECT_FALSE(early.showsAddButton());
    bool changed = false;
    QObject::connect(&early, &FriendInformationModel::addButtonChanged, [&] { changed = true; });
    services->playerState().setUser(std::make_shared<User>(QJsonObject{{"UserID", 10001}}));
    EXPECT_TRUE(changed);
    EXPECT_TRUE(early.showsAddButton());

    // No request leaves from a card without the button.
    make("10005").addFriend();
    // A short wait gives any request time to reach the server before checking that none came.
    QTest::qWait(50);
    EXPECT_TRUE(server.receivedTargets().filter("AddFriend").isEmpty());
}

// Only "Success" 1 makes a friend: the button goes and the new list reaches the player's state. A refusal is
// told in Chinese, never with the server's message, and keeps the button.
TEST_F(FriendInformationModelTest, RequestOutcomes)
{
    const QJsonArray newList{friendRow(10005, "刘洋"), friendRow(10002, "陈静")};
    // One AddFriend reply and what it should lead to: added says whether the friend is made,
    // message is the one prompt expected, empty for none.
    struct Case
    {
        const char *name;
        FakeServer::Reply reply;
        bool added;
        QString message = {};
    };
    const QList<Case> cases{
        {.name = "accepted", .reply = FakeServer::jsonReply(QJsonObject{{"Success", 1}}), .added = true},
        {.name = "refused with a reason",
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 0}, {"ErrMsg", "NotLogin"}}),
         .added = false,
         .message = "添加失败"},
        {.name = "refused",
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 0}}),
         .added = false,
         .message = "添加失败"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // SetUp runs again so each case starts from the one-friend list and a logged-in user;
        // received targets and told prompts are cleared by hand.
        SetUp();
        server.clearReceived();
        told.clear();
        server.reply("GET", addFriendRoute, test.reply);
        server.replyJson("GET", loginInfoRoute,
                         QJsonObject{{"Success", 1}, {"Data", QJsonObject{{"FriendInfos", newList}}}});
        FriendInformationModel &card = make();
        card.addFriend();
        card.addFriend(); // one request at a time
        // settled waits out the replies, then the loading flag must drop before anything is
        // counted.
        ASSERT_TRUE(settled());
        ASSERT_TRUE(waitUntil([&] { return !card.isLoading(); }));

        const QStringList adds = server.receivedTargets().filter("AddFriend");
        ASSERT_EQ(adds.size(), 1);
        // FromUserId is the logged-in player, ToUserId the card's player, and Message repeats the
        // card's user ID.
        EXPECT_EQ(adds.first(),
                  "/api/tok-1/KX_User_Friends/AddFriend?FromUserId=10001&ToUserId=10002&Message=10002");
        EXPECT_EQ(card.showsAddButton(), !test.added);
        // The friends list is read again only after an accepted add.
        EXPECT_EQ(server.receivedTargets().filter("GetLoginInfoByUserId").size(), test.added ? 1 : 0);
        EXPECT_EQ(services->playerState().friends().size(), test.added ? 2 : 1);
        if (test.message.isEmpty()) {
            EXPECT_TRUE(told.prompts.isEmpty());
        } else {
            ASSERT_EQ(told.prompts.size(), 1);
            EXPECT_EQ(told.prompts.first().message, test.message);
            // A refusal prompt offers a single 取消 button and nothing else.
            EXPECT_EQ(told.prompts.first().buttonTitles(), QStringList({"取消"}));
        }
    }
}

// An answer lost after the request may have arrived is checked, not told as a failure: the friends list is
// read again, and the card shows what the server holds. The request itself leaves once.
TEST_F(FriendInformationModelTest, ALostAnswerShowsTheFriendsTheServerHolds)
{
    const FakeServer::Reply withFriend = FakeServer::jsonReply(QJsonObject{
        {"Success", 1},
        {"Data",
         QJsonObject{{"FriendInfos", QJsonArray{friendRow(10005, "刘洋"), friendRow(10002, "陈静")}}}}});
    const FakeServer::Reply withoutFriend = FakeServer::jsonReply(QJsonObject{
        {"Success", 1}, {"Data", QJsonObject{{"FriendInfos", QJsonArray{friendRow(10005, "刘洋")}}}}});
    // A valid success body cut off after 5 bytes, so the answer cannot be read.
    FakeServer::Reply cut = FakeServer::jsonReply(QJsonObject{{"Success", 1}});
    cut.cutAfterBytes = 5;
    struct Case
    {
        const char *name;
        FakeServer::Reply reply;
        FakeServer::Reply read;
        bool added;
        QString message = {};
    };
    // Each case pairs a broken AddFriend answer with the list the follow-up read returns; the add
    // counts as made exactly when that list holds 10002.
    const QList<Case> cases{
        {.name = "closed without an answer, made",
         .reply = {.delayMs = 50, .closeWithoutAnswer = true},
         .read = withFriend,
         .added = true},
        {.name = "cut mid-reply, not made",
         .reply = cut,
         .read = withoutFriend,
         .added = false,
         .message = "添加失败"},
        {.name = "an empty answer, made", .reply = {.body = ""}, .read = withFriend, .added = true},
        {.name = "a server error, the read failing too",
         .reply = {.status = 500, .body = "{}"},
         .read = {.status = 502, .body = "{}"},
         .added = false,
         .message = CallOutcome::uncheckedText},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        SetUp();
        server.clearReceived();
        told.clear();
        server.reply("GET", addFriendRoute, test.reply);
        server.reply("GET", loginInfoRoute, test.read);
        FriendInformationModel &card = make();
        card.addFriend();
        // Waiting for the first request to reach the server makes the second tap land while it is
        // under way.
        ASSERT_TRUE(server.waitForRequests(1));
        card.addFriend(); // a second tap while the first is under way
        // The card shows CallOutcome::checkingText while it reads the list again.
        ASSERT_TRUE(waitUntil([&] { return told.loading.contains(CallOutcome::checkingText); }));
        ASSERT_TRUE(waitUntil([&] { return !card.isLoading(); }));
        // Only two requests are expected, the add and one read, so a third within 300 ms would
        // mean a resend.
        EXPECT_FALSE(server.waitForRequests(3, 300)) << "nothing was sent again";

        EXPECT_EQ(server.receivedTargets().filter("AddFriend").size(), 1);
        EXPECT_EQ(server.receivedTargets().filter("GetLoginInfoByUserId").size(), 1);
        EXPECT_EQ(card.showsAddButton(), !test.added);
        EXPECT_EQ(services->playerState().friends().size(), test.added ? 2 : 1);
        EXPECT_EQ(told.prompts.size(), test.message.isEmpty() ? 0 : 1);
        if (!told.prompts.isEmpty())
            EXPECT_EQ(told.prompts.first().message, test.message);
    }
}

// A friends list that fails to come is told, and the list the player has stays.
TEST_F(FriendInformationModelTest, AFailedReloadIsToldAndKeepsTheList)
{
    server.replyJson("GET", addFriendRoute, QJsonObject{{"Success", 1}});
    // The add succeeds but the reload answers 500.
    server.reply("GET", loginInfoRoute, {.status = 500, .body = "{}"});
    FriendInformationModel &card = make();
    card.addFriend();
    ASSERT_TRUE(waitUntil([&] { return !told.prompts.isEmpty() && !card.isLoading(); }));
    EXPECT_EQ(told.prompts.first().message, "加载失败");
    // The button goes although the list could not be read, and the player's list stays at its one
    // friend.
    EXPECT_FALSE(card.showsAddButton());
    EXPECT_EQ(services->playerState().friends().size(), 1);
}

// A reply that reaches a card already gone does nothing.
TEST_F(FriendInformationModelTest, AReplyAfterTheCardIsGoneIsDropped)
{
    // The success answer is held back 100 ms so the card can be destroyed before it arrives.
    server.reply("GET", addFriendRoute, {.body = R"({"Success": 1})", .delayMs = 100});
    make().addFriend();
    model.reset();
    QTest::qWait(300);
    // An accepted add otherwise reads the friends list, so no GetLoginInfoByUserId request shows
    // the late reply was ignored.
    EXPECT_TRUE(server.receivedTargets().filter("GetLoginInfoByUserId").isEmpty());
}

} // namespace
