#include "store/RewardModel.h"

#include "app/AppServices.h"
#include "model/UserStatic.h"
#include "session/PlayerState.h"
#include "session/TokenManage.h"
#include "support/ModelFixture.h"
#include "support/PlayerReplies.h"

#include <QJsonArray>
#include <QJsonObject>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>

namespace {

const QString pagesRoute = "/api/*/KX_Users/GetRewardMsgLists";
const QString claimRoute = "/api/*/KX_Users/GetTheReward";

QJsonObject reward(qint64 id, const QString &type = "GoldCoins", qint64 value = 100)
{
    return {{"IIDD", id},           {"UserId", 10001},
            {"FromUserId", 10002},  {"NickName", QStringLiteral("好友%1").arg(id)},
            {"HeadImgUrl", ""},     {"AddDate", "2024-03-14 20:15:33"},
            {"ReWardType", type},   {"RewardValues", value},
            {"Msg", "一起加油跑！"}};
}

QJsonArray rewards(const QList<qint64> &ids)
{
    QJsonArray array;
    for (qint64 id : ids)
        array.append(reward(id));
    return array;
}

QList<qint64> range(qint64 first, qint64 last)
{
    QList<qint64> ids;
    for (qint64 id = first; id <= last; ++id)
        ids.append(id);
    return ids;
}

QJsonObject success(const QJsonValue &data)
{
    return {{"Success", 1}, {"Data", data}};
}

QJsonObject walletFigures(qint64 gold, qint64 diamonds, qint64 powers)
{
    return {{"GoldCoins", gold}, {"Diamonds", diamonds}, {"Powers", powers}};
}

// Replies the server holds back until the test lets them go, by the order their requests arrived (1 is the
// first). Shared with the server's threads, which may outlive a failed test's body.
struct HeldReplies
{
    std::mutex mutex;
    std::atomic<int> requests = 0;
    std::map<int, std::shared_future<void>> held;
    std::map<int, std::promise<void>> releases;

    void hold(int request)
    {
        std::lock_guard lock(mutex);
        held[request] = releases[request].get_future().share();
    }
    void release(int request)
    {
        std::lock_guard lock(mutex);
        releases[request].set_value();
    }
    // Called on the server's thread for each request.
    void await()
    {
        std::shared_future<void> gate;
        {
            std::lock_guard lock(mutex);
            const auto found = held.find(++requests);
            if (found == held.end())
                return;
            gate = found->second;
        }
        gate.wait_for(std::chrono::seconds(30));
    }
};

class RewardModelTest : public ModelFixture<RewardModel>
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        player().setRewardCount(25);
        player().setWallet(std::make_shared<UserStatic>(QJsonObject{
            {"NickName", "林晓峰"},
            {"Data",
             QJsonObject{{"GoldCoins", 1000}, {"Diamonds", 50}, {"Powers", 8}, {"LastPersonId", 2}}}}));
        makeModel(services->server(), player(), services->playerRefresh());
        QObject::connect(model.get(), &RewardModel::rewardsChanged, [this] { ++changes; });
        QObject::connect(model.get(), &RewardModel::refreshEnded, [this] { ++refreshesEnded; });
        QObject::connect(model.get(), &RewardModel::loadMoreEnded, [this] { ++loadMoresEnded; });
    }

    PlayerState &player() { return services->playerState(); }

    // Serves the rewards with ids 1 to `count`, ten a page, holding back the replies `pageReplies` holds.
    void servePages(qint64 count)
    {
        server.route("GET", pagesRoute, [count, held = pageReplies](const FakeServer::Request &request) {
            held->await();
            const qint64 page = request.queryValue("PageNum").toLongLong();
            const qint64 first = (page - 1) * 10 + 1;
            return FakeServer::jsonReply(success(rewards(range(first, std::min(first + 9, count)))));
        });
    }

    void refreshed()
    {
        const int before = refreshesEnded;
        model->refresh();
        ASSERT_TRUE(waitUntil([&] { return refreshesEnded > before; }));
    }
    void loadedMore()
    {
        const int before = loadMoresEnded;
        model->loadMore();
        ASSERT_TRUE(waitUntil([&] { return loadMoresEnded > before; }));
    }

    QList<qint64> ids() const
    {
        QList<qint64> ids;
        for (const Reward &each : model->rewards())
            ids.append(each.IIDD());
        return ids;
    }
    QList<qint64> pagesAsked() const
    {
        QList<qint64> pages;
        for (const FakeServer::Request &request : server.receivedRequests()) {
            if (request.path.endsWith("GetRewardMsgLists"))
                pages.append(request.queryValue("PageNum").toLongLong());
        }
        return pages;
    }
    QStringList claimsSent() const
    {
        QStringList sent;
        for (const FakeServer::Request &request : server.receivedRequests()) {
            if (request.path.endsWith("GetTheReward"))
                sent.append(request.queryValue("IIDD"));
        }
        return sent;
    }
    int indexOf(qint64 id) const { return int(ids().indexOf(id)); }
    // Waits until the row of `id` has left the list.
    bool removed(qint64 id) const
    {
        return waitUntil([&] { return !ids().contains(id); });
    }

    std::shared_ptr<HeldReplies> pageReplies = std::make_shared<HeldReplies>();
    int changes = 0;
    int refreshesEnded = 0;
    int loadMoresEnded = 0;
};

TEST(RewardRowTest, ARowShowsTheFriendTheDateAndTheReward)
{
    const struct
    {
        const char *what;
        QJsonObject json;
        RewardModel::Row row;
    } cases[] = {
        {.what = "diamonds",
         .json = {{"NickName", "刘洋"},
                  {"HeadImgUrl", "http://heads.example/5.png"},
                  {"AddDate", "2015-06-01 10:00:00"},
                  {"ReWardType", "Diamonds"},
                  {"RewardValues", 50}},
         .row = {.headImageUrl = "http://heads.example/5.png",
                 .nickName = "刘洋",
                 .date = "2015-06-01",
                 .rewardText = "领取  50",
                 .typeImage = "diamond.png"}},
        {.what = "gold, a date without a time",
         .json = {{"NickName", "陈静"},
                  {"AddDate", "2015-06-01"},
                  {"ReWardType", "GoldCoins"},
                  {"RewardValues", "10"}},
         .row =
             {.nickName = "陈静", .date = "2015-06-01", .rewardText = "领取  10", .typeImage = "gold.png"}},
        {.what = "another currency has no icon",
         .json = {{"ReWardType", "Powers"}, {"RewardValues", 5}},
         .row = {.rewardText = "领取  5"}},
        {.what = "nothing sent, or nulls",
         .json = {{"NickName", QJsonValue::Null},
                  {"AddDate", QJsonValue::Null},
                  {"RewardValues", QJsonValue::Null}},
         .row = {.rewardText = "领取  0"}},
    };
    for (const auto &each : cases)
        EXPECT_EQ(RewardModel::rowOf(Reward(each.json)), each.row) << each.what;
}

// The page counter belongs to the screen: a refresh asks for page 1 and starts it again, a load-more asks
// for the page after the last one that brought rewards.
TEST_F(RewardModelTest, PagingAsksEachPageOnceAndARefreshStartsAgain)
{
    enum Step
    {
        Refresh,
        More
    };
    const struct
    {
        const char *what;
        QList<Step> steps;
        QList<qint64> pages;
        QList<qint64> ids;
    } cases[] = {
        {.what = "the first page", .steps = {Refresh}, .pages = {1}, .ids = range(1, 10)},
        {.what = "page after page", .steps = {Refresh, More, More}, .pages = {1, 2, 3}, .ids = range(1, 25)},
        {.what = "a refresh empties the list and starts again",
         .steps = {Refresh, More, More, Refresh},
         .pages = {1, 2, 3, 1},
         .ids = range(1, 10)},
        {.what = "a load-more after a refresh asks page 2 again",
         .steps = {Refresh, More, Refresh, More},
         .pages = {1, 2, 1, 2},
         .ids = range(1, 20)},
        {.what = "past the end, the empty page is asked again",
         .steps = {Refresh, More, More, More, More},
         .pages = {1, 2, 3, 4, 4},
         .ids = range(1, 25)},
    };
    servePages(25);
    for (const auto &each : cases) {
        SCOPED_TRACE(each.what);
        makeModel(services->server(), player(), services->playerRefresh());
        QObject::connect(model.get(), &RewardModel::refreshEnded, [this] { ++refreshesEnded; });
        QObject::connect(model.get(), &RewardModel::loadMoreEnded, [this] { ++loadMoresEnded; });
        server.clearReceived();
        for (Step step : each.steps) {
            if (step == Refresh)
                refreshed();
            else
                loadedMore();
        }
        EXPECT_EQ(pagesAsked(), each.pages);
        EXPECT_EQ(ids(), each.ids);
    }
}

// A refresh while a load-more waits for its reply: the load-more's footer ends at once, and its reply,
// coming late, adds nothing; the next load-more asks page 2 again.
TEST_F(RewardModelTest, ALateLoadMoreReplyAfterARefreshIsNotHeard)
{
    servePages(25);
    refreshed();
    pageReplies->hold(2);
    model->loadMore();
    ASSERT_TRUE(server.waitForRequests(2));
    model->refresh();
    EXPECT_EQ(loadMoresEnded, 1) << "the footer stops as the refresh starts";
    ASSERT_TRUE(waitUntil([&] { return refreshesEnded == 2; }));
    pageReplies->release(2);
    // The late reply went out; one more refresh then shows it was never heard.
    refreshed();
    EXPECT_EQ(ids(), range(1, 10));
    EXPECT_EQ(changes, 3);
    loadedMore();
    EXPECT_EQ(pagesAsked(), (QList<qint64>{1, 2, 1, 1, 2}));
    EXPECT_EQ(ids(), range(1, 20));
}

// A load-more while the refresh waits ends at once and asks nothing: the refresh brings the first page.
TEST_F(RewardModelTest, ALoadMoreDuringARefreshAsksNothing)
{
    servePages(25);
    pageReplies->hold(1);
    model->refresh();
    ASSERT_TRUE(server.waitForRequests(1));
    model->loadMore();
    EXPECT_EQ(loadMoresEnded, 1);
    EXPECT_EQ(refreshesEnded, 0);
    pageReplies->release(1);
    ASSERT_TRUE(waitUntil([&] { return refreshesEnded == 1; }));
    EXPECT_EQ(pagesAsked(), QList<qint64>{1});
    EXPECT_EQ(ids(), range(1, 10));
}

// A page that repeats rewards already shown (the server's pages moved as rewards came in) adds each once;
// elements that are not rewards are skipped; a reply without a list adds nothing but still ends the footer.
TEST_F(RewardModelTest, APageAddsOnlyRewardsNotShownYet)
{
    server.replyOnce("GET", pagesRoute, FakeServer::jsonReply(success(rewards(range(1, 10)))));
    QJsonArray second = rewards({10, 11});
    second.append("奖励");
    second.append(QJsonValue::Null);
    server.replyOnce("GET", pagesRoute, FakeServer::jsonReply(success(second)));
    server.replyOnce("GET", pagesRoute, FakeServer::jsonReply(QJsonObject{{"Success", 1}}));
    refreshed();
    loadedMore();
    EXPECT_EQ(ids(), range(1, 11));
    loadedMore();
    EXPECT_EQ(ids(), range(1, 11));
    EXPECT_EQ(pagesAsked(), (QList<qint64>{1, 2, 3}));
}

// A failed page ends its header or footer, says "加载失败" with "取消" and "确定", and keeps the rows.
TEST_F(RewardModelTest, AFailedPageEndsItsSpinnerAndSaysSo)
{
    server.replyOnce("GET", pagesRoute, FakeServer::jsonReply(success(rewards(range(1, 10)))));
    server.reply("GET", pagesRoute, {.status = 500, .body = "{}"});
    refreshed();
    loadedMore();
    refreshed();
    EXPECT_EQ(ids(), range(1, 10));
    ASSERT_EQ(told.prompts.size(), 2);
    for (const platform::Prompt &prompt : told.prompts) {
        EXPECT_EQ(prompt.message, "加载失败");
        EXPECT_TRUE(prompt.title.isEmpty());
        EXPECT_EQ(prompt.buttonTitles(), QStringList({"取消", "确定"}));
    }
}

// A confirmed claim writes the wallet the reply reports and one reward fewer, spins while it is under way,
// and its row leaves the list.
TEST_F(RewardModelTest, AConfirmedClaimWritesTheWalletAndRemovesItsRow)
{
    servePages(25);
    server.replyJson("GET", claimRoute, success(walletFigures(1500, 50, 8)));
    refreshed();
    int walletWrites = 0;
    QObject::connect(&player(), &PlayerState::walletChanged, [&] { ++walletWrites; });
    model->claim(indexOf(4));
    EXPECT_TRUE(model->isLoading());
    ASSERT_TRUE(removed(4));
    EXPECT_EQ(claimsSent(), QStringList{"4"});
    EXPECT_EQ(ids().size(), 9);
    EXPECT_EQ(walletWrites, 1);
    EXPECT_EQ(player().wallet()->GoldCoins(), 1500);
    EXPECT_EQ(player().wallet()->LastPersonId(), 2) << "the rest of the wallet is kept";
    EXPECT_EQ(player().wallet()->NickName(), "林晓峰");
    EXPECT_EQ(player().rewardCount(), 24);
    EXPECT_TRUE(told.prompts.isEmpty());
    EXPECT_EQ(told.loading, QStringList({platform::ScreenModel::defaultLoadingText(), ""}));
}

// Two claims whose replies come back in the other order: the older wallet is not written over the newer.
TEST_F(RewardModelTest, AnOlderClaimsWalletDoesNotOverwriteANewerOne)
{
    servePages(25);
    const auto held = std::make_shared<HeldReplies>();
    held->hold(1);
    server.route("GET", claimRoute, [held](const FakeServer::Request &request) {
        held->await();
        const qint64 gold = request.queryValue("IIDD") == "1" ? 1100 : 1200;
        return FakeServer::jsonReply(success(walletFigures(gold, 50, 8)));
    });
    refreshed();
    model->claim(indexOf(1));
    ASSERT_TRUE(server.waitForRequests(2));
    model->claim(indexOf(2));
    ASSERT_TRUE(removed(2));
    EXPECT_EQ(player().wallet()->GoldCoins(), 1200);
    held->release(1);
    ASSERT_TRUE(removed(1));
    EXPECT_EQ(player().wallet()->GoldCoins(), 1200);
    EXPECT_EQ(player().rewardCount(), 23);
}

// A claim removes the row of its own id, wherever a refresh meanwhile put it, and a refresh that still
// lists a reward claimed here does not bring it back.
TEST_F(RewardModelTest, AClaimRemovesItsOwnRowUnderAConcurrentRefresh)
{
    const auto claims = std::make_shared<HeldReplies>();
    server.route("GET", claimRoute, [claims](const FakeServer::Request &) {
        claims->await();
        return FakeServer::jsonReply(success(walletFigures(1100, 50, 8)));
    });
    server.replyOnce("GET", pagesRoute, FakeServer::jsonReply(success(rewards(range(1, 10)))));
    // A new reward at the top moves every row down.
    server.reply("GET", pagesRoute, FakeServer::jsonReply(success(rewards(range(0, 9)))));
    refreshed();

    claims->hold(1);
    model->claim(indexOf(4));
    ASSERT_TRUE(waitUntil([&] { return claims->requests == 1; }));
    refreshed();
    EXPECT_EQ(ids(), range(0, 9));
    EXPECT_TRUE(model->isClaimed(indexOf(4))) << "the claim under way follows its reward";
    claims->release(1);
    ASSERT_TRUE(removed(4));
    EXPECT_EQ(ids(), (QList<qint64>{0, 1, 2, 3, 5, 6, 7, 8, 9}));

    // The server still lists the claimed reward in a reply sent before it took the claim.
    refreshed();
    EXPECT_EQ(ids(), (QList<qint64>{0, 1, 2, 3, 5, 6, 7, 8, 9}));
}

// A second tap on a row being claimed, or claimed and about to leave, sends nothing.
TEST_F(RewardModelTest, ATapOnARowBeingClaimedDoesNothing)
{
    servePages(25);
    const auto claims = std::make_shared<HeldReplies>();
    claims->hold(1);
    server.route("GET", claimRoute, [claims](const FakeServer::Request &) {
        claims->await();
        return FakeServer::jsonReply(success(walletFigures(1100, 50, 8)));
    });
    refreshed();
    int removals = 0;
    QObject::connect(model.get(), &RewardModel::rewardsChanged, [&] { ++removals; });
    // The moment the claim is done, its row is still there, waiting to leave.
    bool claimedWhenDone = false;
    QObject::connect(model.get(), &platform::ScreenModel::loadingChanged, [&](bool loading) {
        if (loading)
            return;
        claimedWhenDone = model->isClaimed(2);
        model->claim(2);
    });
    model->claim(2);
    model->claim(2);
    ASSERT_TRUE(waitUntil([&] { return claims->requests == 1; }));
    claims->release(1);
    ASSERT_TRUE(removed(3));
    EXPECT_TRUE(claimedWhenDone);
    EXPECT_EQ(claimsSent(), QStringList{"3"});
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(player().rewardCount(), 24);
}

// A refused claim says so in the screen's words, never the server's code, stops the spinner, keeps its row
// and leaves the wallet and the count as they were; the row can be claimed again.
TEST_F(RewardModelTest, ARefusedClaimSaysSoAndKeepsEverything)
{
    const struct
    {
        const char *what;
        FakeServer::Reply reply;
        QString message;
    } cases[] = {
        {.what = "refused with the server's code",
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 0}, {"ErrMsg", "RewardNotFound"}}),
         .message = "奖励领取失败"},
        {.what = "refused with figures",
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 0}, {"Data", walletFigures(9999, 999, 99)}}),
         .message = "奖励领取失败"},
    };
    servePages(25);
    refreshed();
    for (const auto &each : cases) {
        SCOPED_TRACE(each.what);
        told.clear();
        server.reply("GET", claimRoute, each.reply);
        model->claim(0);
        ASSERT_TRUE(waitUntil([&] { return !told.prompts.isEmpty(); }));
        EXPECT_EQ(told.prompts.first().message, each.message);
        EXPECT_EQ(told.prompts.first().buttonTitles(), QStringList({"取消", "确定"}));
        EXPECT_FALSE(model->isLoading());
        EXPECT_FALSE(model->isClaimed(0));
        EXPECT_EQ(ids(), range(1, 10));
        EXPECT_EQ(player().wallet()->GoldCoins(), 1000);
        EXPECT_EQ(player().rewardCount(), 25);
    }
    EXPECT_EQ(claimsSent(), QStringList({"1", "1"}));
}

// Claims whose answer is lost after the server may have credited them are neither told as failed nor sent
// again: the screen says it is checking, reads the first page and the wallet again, and shows what the server
// holds. A reward it credited is gone; one it did not can be claimed again. One check answers for claims
// lost together; a list read that fails too says the result is not confirmed.
TEST_F(RewardModelTest, ALostClaimShowsWhatTheServerHolds)
{
    const FakeServer::Reply closed{.body = "{}", .delayMs = 50, .closeWithoutAnswer = true};
    const FakeServer::Reply cut{.body = R"({"Success":1,"Data":{"GoldCoins":1100}})", .cutAfterBytes = 10};
    const struct
    {
        const char *what;
        FakeServer::Reply reply;
        QList<qint64> claimed;
        FakeServer::Reply listRead;
        QList<qint64> after;
        QString message = {};
    } cases[] = {
        {.what = "credited, the answer closed",
         .reply = closed,
         .claimed = {1},
         .listRead = FakeServer::jsonReply(success(rewards(range(2, 10)))),
         .after = range(2, 10)},
        {.what = "not credited, the answer cut",
         .reply = cut,
         .claimed = {1},
         .listRead = FakeServer::jsonReply(success(rewards(range(1, 10)))),
         .after = range(1, 10)},
        {.what = "credited, an empty answer",
         .reply = {.body = ""},
         .claimed = {1},
         .listRead = FakeServer::jsonReply(success(rewards(range(2, 10)))),
         .after = range(2, 10)},
        {.what = "two lost together, both credited",
         .reply = closed,
         .claimed = {1, 2},
         .listRead = FakeServer::jsonReply(success(rewards(range(3, 10)))),
         .after = range(3, 10)},
        {.what = "the list read lost too",
         .reply = closed,
         .claimed = {1},
         .listRead = closed,
         .after = range(1, 10),
         .message = CallOutcome::uncheckedText},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.what);
        SetUp();
        told.clear();
        server.clearReceived();
        server.replyOnce("GET", pagesRoute, FakeServer::jsonReply(success(rewards(range(1, 10)))));
        server.reply("GET", pagesRoute, each.listRead);
        server.reply("GET", claimRoute, each.reply);
        server.reply("GET", playerReplies::walletRoute, FakeServer::jsonReply(playerReplies::wallet(8)));
        refreshed();
        for (qint64 id : each.claimed) {
            model->claim(indexOf(id));
            model->claim(indexOf(id));
        }
        ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
        // Time for a request sent again to arrive.
        server.waitForRequests(int(server.receivedRequests().size()) + 1, 300);

        QStringList sent;
        for (qint64 id : each.claimed)
            sent.append(QString::number(id));
        QStringList arrived = claimsSent();
        arrived.sort();
        EXPECT_EQ(arrived, sent) << "each claim once, in whichever order they arrive";
        EXPECT_GE(pagesAsked().size(), 2) << "the list is read again";
        EXPECT_EQ(told.loading.first(), platform::ScreenModel::defaultLoadingText());
        EXPECT_TRUE(told.loading.contains(CallOutcome::checkingText));
        EXPECT_EQ(told.loading.last(), "");
        EXPECT_EQ(ids(), each.after);
        for (int row = 0; row < ids().size(); ++row)
            EXPECT_FALSE(model->isClaimed(row));
        if (each.message.isEmpty()) {
            EXPECT_TRUE(told.prompts.isEmpty());
            EXPECT_EQ(player().wallet()->GoldCoins(), 12800) << "the wallet the server holds";
        } else {
            ASSERT_EQ(told.prompts.size(), 1);
            EXPECT_EQ(told.prompts.first().message, each.message);
            EXPECT_EQ(player().wallet()->GoldCoins(), 1000);
        }
    }
}

// Without a wallet to write into, or without figures to write, a confirmed claim asks whoever shows the
// wallet to fetch it.
TEST_F(RewardModelTest, AClaimWithoutAWalletOrFiguresAsksForOne)
{
    const struct
    {
        const char *what;
        bool walletHeld;
        QJsonObject reply;
    } cases[] = {
        {"no wallet held", false, success(walletFigures(1100, 50, 8))},
        {"no figures sent", true, {{"Success", 1}}},
    };
    servePages(25);
    for (const auto &each : cases) {
        SCOPED_TRACE(each.what);
        SetUp();
        told.clear();
        if (!each.walletHeld)
            player().setWallet({});
        const UserStaticRef before = player().wallet();
        int refreshesNeeded = 0;
        QObject::connect(&player(), &PlayerState::walletRefreshNeeded, model.get(),
                         [&] { ++refreshesNeeded; });
        server.replyJson("GET", claimRoute, each.reply);
        refreshed();
        model->claim(0);
        ASSERT_TRUE(removed(1));
        EXPECT_EQ(refreshesNeeded, 1);
        EXPECT_EQ(player().wallet(), before);
        EXPECT_EQ(player().rewardCount(), 24);
        EXPECT_TRUE(told.prompts.isEmpty());
    }
}

} // namespace
