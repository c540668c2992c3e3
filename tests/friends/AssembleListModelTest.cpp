#include "friends/AssembleListModel.h"

#include "app/AppServices.h"
#include "session/TokenManage.h"
#include "support/ModelFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <set>

namespace {

const QString pageRoute = "/api/*/KX_JiJie/GetJiJieByShengShiQu";
const QString detailRoute = "/api/*/KX_JiJie/GetJiJieByIIDD";
const QString loadFailed = "加载失败";

QJsonObject order(const QString &iidd)
{
    return {{"IIDD", iidd},       {"Title", "集结" + iidd},       {"ADRLat", "22.54"},
            {"ADRLng", "113.95"}, {"ADRText", "列表地址" + iidd}, {"JJDateTime", "2024-04-06 06:30"}};
}

// The IIDDs of page p: "p01" and "p02".
QStringList iiddsOf(int page)
{
    return {QString::number(page) + "01", QString::number(page) + "02"};
}

QJsonArray page(int number)
{
    QJsonArray orders;
    for (const QString &iidd : iiddsOf(number))
        orders.append(order(iidd));
    return orders;
}

QJsonObject pageReply(const QJsonValue &data)
{
    return {{"Success", 1}, {"Data", data}};
}

// The detail of an order: its IIDD and an address of its own.
FakeServer::Reply detail(const QString &iidd, int delayMs = 0)
{
    FakeServer::Reply answer =
        FakeServer::jsonReply(pageReply(QJsonObject{{"IIDD", iidd}, {"ADRText", "详细地址" + iidd}}));
    answer.delayMs = delayMs;
    return answer;
}

class AssembleListModelTest : public ModelFixture<AssembleListModel>
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        server.route("GET", detailRoute,
                     [](const FakeServer::Request &request) { return detail(request.queryValue("IIDD")); });
        makeModel(services->server());
        QObject::connect(model.get(), &AssembleListModel::loadingEnded, [this] { ++ended; });
        QObject::connect(model.get(), &AssembleListModel::rowChanged, [this](int row) {
            changedRows.append({row, model->rowAt(row).address});
        });
    }

    // Runs `act` and waits for the page it asked for to end.
    void settle(const std::function<void()> &act)
    {
        const int before = ended;
        act();
        ASSERT_TRUE(waitUntil([&] { return ended > before; }));
    }

    QStringList iidds() const
    {
        QStringList shown;
        for (const JijieOrder &each : model->orders())
            shown.append(each.IIDD());
        return shown;
    }

    // The pages asked for, in order.
    QList<int> pagesAsked() const
    {
        QList<int> pages;
        for (const FakeServer::Request &request : server.receivedRequests()) {
            if (request.path.endsWith("GetJiJieByShengShiQu"))
                pages.append(request.queryValue("PageNo").toInt());
        }
        return pages;
    }

    int ended = 0;
    QList<std::pair<int, QString>> changedRows;
};

// A refresh asks for page 1 and replaces; a load-more (the footer, after its second) and "查看更多" append
// the page after the last one shown; a failed page is asked for again; a load-more reply that comes after a
// pull started is not heard.
TEST_F(AssembleListModelTest, PagesFollowTheListNotACounterOfTheApp)
{
    struct Server
    {
        std::mutex mutex;
        std::condition_variable arrived;
        int requests = 0;
        std::set<int> failing;
        int held = 0; // answered only once another page was asked for, ahead of it
    };
    const auto state = std::make_shared<Server>();
    server.route("GET", pageRoute, [state](const FakeServer::Request &request) {
        const int number = request.queryValue("PageNo").toInt();
        std::unique_lock lock(state->mutex);
        const int arrival = ++state->requests;
        state->arrived.notify_all();
        if (state->failing.erase(number))
            return FakeServer::Reply{.status = 500, .body = "{}"};
        if (number == state->held) {
            state->arrived.wait_for(lock, std::chrono::seconds(5), [&] { return state->requests > arrival; });
            return FakeServer::jsonReply(pageReply(page(number)));
        }
        FakeServer::Reply answer = FakeServer::jsonReply(pageReply(page(number)));
        if (state->held != 0)
            answer.delayMs = 300;
        return answer;
    });
    const auto more = [this] { settle([this] { model->loadMore(); }); };
    const auto seeMore = [this] { settle([this] { model->selectRow(model->rowCount() - 1); }); };
    const auto pull = [this] { settle([this] { model->refresh(); }); };
    const struct
    {
        const char *what;
        std::function<void()> act;
        QList<int> asked;
        QList<int> shown;
        bool fails = false;
    } steps[] = {
        {.what = "open", .act = pull, .asked = {1}, .shown = {1}},
        {.what = "load-more", .act = more, .asked = {2}, .shown = {1, 2}},
        {.what = "查看更多", .act = seeMore, .asked = {3}, .shown = {1, 2, 3}},
        {.what = "pull", .act = pull, .asked = {1}, .shown = {1}},
        {.what = "load-more after the pull", .act = more, .asked = {2}, .shown = {1, 2}},
        {.what = "a failed load-more",
         .act =
             [&] {
                 {
                     std::lock_guard lock(state->mutex);
                     state->failing.insert(3);
                 }
                 more();
             },
         .asked = {3},
         .shown = {1, 2},
         .fails = true},
        {.what = "the failed page again", .act = seeMore, .asked = {3}, .shown = {1, 2, 3}},
        {.what = "a late load-more reply after a pull",
         .act =
             [&] {
                 {
                     std::lock_guard lock(state->mutex);
                     state->held = 4;
                 }
                 model->selectRow(model->rowCount() - 1);
                 ASSERT_TRUE(waitUntil([&] { return pagesAsked().size() == 1; }));
                 pull();
             },
         .asked = {4, 1},
         .shown = {1}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        server.clearReceived();
        told.clear();
        step.act();
        EXPECT_EQ(pagesAsked(), step.asked);
        QStringList expected;
        for (int number : step.shown)
            expected << iiddsOf(number);
        EXPECT_EQ(iidds(), expected);
        EXPECT_EQ(told.errors, step.fails ? QStringList{loadFailed} : QStringList());
    }
}

// The list asks for every region, and one page at a time: a load-more while a page is awaited is left to it.
TEST_F(AssembleListModelTest, OnePageAtATimeForEveryRegion)
{
    server.replyJson("GET", pageRoute, pageReply(page(1)));
    settle([this] { model->refresh(); });
    EXPECT_EQ(server.receivedTargets().first(),
              "/api/tok-1/KX_JiJie/GetJiJieByShengShiQu?Province=&City=&District=&PageNo=1");

    server.clearReceived();
    settle([this] {
        model->selectRow(2);
        model->selectRow(2);
        model->loadMore();
    });
    EXPECT_EQ(pagesAsked(), QList<int>{2});
}

// The rows are the orders and "查看更多"; without orders "查看更多" is the only row, and it asks for the
// first page. Replies whose "Data" is no array of orders are pages without orders; a refresh then empties the
// list, a load-more keeps it.
TEST_F(AssembleListModelTest, RowsAreTheOrdersAndSeeMore)
{
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_TRUE(model->isSeeMoreRow(0));
    server.replyJson("GET", pageRoute, pageReply(page(1)));
    settle([this] { model->selectRow(0); });
    EXPECT_EQ(pagesAsked(), QList<int>{1});
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_FALSE(model->isSeeMoreRow(1));
    EXPECT_TRUE(model->isSeeMoreRow(2));
    EXPECT_EQ(model->rowAt(5), AssembleListModel::Row()) << "no order, no row";

    server.clearReceived();
    model->selectRow(0);
    settle([this] { model->refresh(); });
    EXPECT_EQ(pagesAsked(), QList<int>{1}) << "an order's row asks for nothing";

    const struct
    {
        const char *what;
        QByteArray body;
        QStringList orders;
    } replies[] = {
        {"no Data", R"({"Success":1})", {}},
        {"a null Data", R"({"Success":1,"Data":null})", {}},
        {"Data of another kind", R"({"Success":1,"Data":{"IIDD":"7"}})", {}},
        {"elements that are no orders skipped", R"({"Success":1,"Data":[7,"x",null,[],{"IIDD":9}]})", {"9"}},
        {"a refusal", R"({"Success":0,"Message":"no"})", {}},
    };
    for (const auto &each : replies) {
        SCOPED_TRACE(each.what);
        server.replyJson("GET", pageRoute, pageReply(page(1)));
        settle([this] { model->refresh(); });
        server.reply("GET", pageRoute, {.body = each.body});
        settle([this] { model->selectRow(model->rowCount() - 1); });
        EXPECT_EQ(iidds(), (QStringList{"101", "102"} + each.orders));
        settle([this] { model->refresh(); });
        EXPECT_EQ(iidds(), each.orders);
        EXPECT_EQ(model->rowCount(), each.orders.size() + 1);
        EXPECT_TRUE(told.errors.isEmpty());
    }
}

// A failed page keeps the rows, ends the spinners and says "加载失败".
TEST_F(AssembleListModelTest, AFailedPageKeepsTheRows)
{
    server.replyJson("GET", pageRoute, pageReply(page(1)));
    settle([this] { model->refresh(); });
    server.reply("GET", pageRoute, {.status = 500, .body = "{}"});
    settle([this] { model->refresh(); });
    EXPECT_EQ(iidds(), (QStringList{"101", "102"}));
    EXPECT_EQ(told.errors, QStringList{loadFailed});
    EXPECT_EQ(model->lastPage(), 1);
}

// Each order shown is asked for by its IIDD, and the detail's address replaces the list's own in its row.
TEST_F(AssembleListModelTest, EachOrderShownAsksForItsDetail)
{
    server.replyJson("GET", pageRoute, pageReply(page(1)));
    settle([this] { model->refresh(); });
    EXPECT_EQ(
        model->rowAt(0),
        (AssembleListModel::Row{.title = "集结101", .time = "2024-04-06 06:30", .address = "列表地址101"}));
    ASSERT_TRUE(waitUntil([&] { return changedRows.size() == 2; }));
    EXPECT_EQ(model->rowAt(0).address, "详细地址101");
    EXPECT_EQ(model->rowAt(1).address, "详细地址102");
    QStringList details;
    for (const FakeServer::Request &request : server.receivedRequests()) {
        if (request.path.endsWith("GetJiJieByIIDD"))
            details.append(request.target);
    }
    details.sort();
    EXPECT_EQ(details, (QStringList{"/api/tok-1/KX_JiJie/GetJiJieByIIDD?IIDD=101",
                                    "/api/tok-1/KX_JiJie/GetJiJieByIIDD?IIDD=102"}));
}

// A detail for order A that comes after a refresh put order B in A's row leaves B's row alone.
TEST_F(AssembleListModelTest, ALateDetailLeavesTheRowsNewOrderAlone)
{
    struct Details
    {
        std::mutex mutex;
        std::condition_variable arrived;
        bool bAsked = false;
    };
    const auto state = std::make_shared<Details>();
    server.route("GET", detailRoute, [state](const FakeServer::Request &request) {
        const QString iidd = request.queryValue("IIDD");
        std::unique_lock lock(state->mutex);
        if (iidd == "A") {
            state->arrived.wait_for(lock, std::chrono::seconds(5), [&] { return state->bAsked; });
            return detail(iidd);
        }
        state->bAsked = true;
        state->arrived.notify_all();
        return detail(iidd, 300);
    });
    server.replyJson("GET", pageRoute, pageReply(QJsonArray{order("A")}));
    settle([this] { model->refresh(); });
    server.replyJson("GET", pageRoute, pageReply(QJsonArray{order("B")}));
    settle([this] { model->refresh(); });
    ASSERT_TRUE(waitUntil([&] { return !changedRows.isEmpty(); }));
    EXPECT_EQ(changedRows, (QList<std::pair<int, QString>>{{0, "详细地址B"}}));
    EXPECT_EQ(model->rowAt(0).title, "集结B");
}

} // namespace
