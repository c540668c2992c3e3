/*
 * Tests TogetherRunModel, a hub whose rows open other screens. remake() connects each of its open
 * signals to append a name to opened, so a test compares plain lists; prompts land in told. The
 * field near a fixed point is asked for by load, or by a tap on the together-run row when no field
 * is known. The together run opens only once a field id is known.
 */
#include "games/TogetherRunModel.h"

#include "games/GameRoutes.h"
#include "support/ModelFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The exact target expected for the field request. The city and coordinates come from the model,
// not from the test.
const QString fieldsTarget =
    "/api/tok-1/KX_Fields/GetFieldsByLngLat?City=%E6%B7%B1%E5%9C%B3%E5%B8%82&Lng=113.952282&Lat=22.562138";

// An undefined value leaves out the Data key altogether, for the "no Data" case.
QJsonObject fieldsReply(const QJsonValue &data)
{
    QJsonObject reply{{"Success", 1}};
    if (!data.isUndefined())
        reply.insert("Data", data);
    return reply;
}

// A hub's model over fresh services on the fake server, with every screen it opened recorded by name.
class TogetherRunModelTest : public ModelFixture<TogetherRunModel>
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        remake();
    }

    // A new hub's model, with nothing heard or opened yet.
    void remake()
    {
        opened.clear();
        told.clear();
        server.clearReceived();
        makeModel(services->server());
        TogetherRunModel *m = model.get();
        QObject::connect(m, &TogetherRunModel::openRunnersList, [this] { opened.append("runners"); });
        QObject::connect(m, &TogetherRunModel::openGatheringOrders, [this] { opened.append("gathering"); });
        QObject::connect(m, &TogetherRunModel::openTogetherRun, [this](const TogetherRunSetup &setup) {
            opened.append("together:" + setup.fieldID);
        });
        QObject::connect(m, &TogetherRunModel::openTreasureHuntGames, [this] { opened.append("games"); });
        QObject::connect(m, &TogetherRunModel::goBack, [this] { opened.append("back"); });
    }

    // Loads the hub and waits until it knows the field of that id.
    void loadWithField(int fieldId)
    {
        // Replies with a list of one field, then waits until fieldID is that id as text.
        server.replyJson("GET", fieldsNearRoute, fieldsReply(QJsonArray{QJsonObject{{"FieldId", fieldId}}}));
        model->load();
        ASSERT_TRUE(waitUntil([&] { return model->fieldID() == QString::number(fieldId); }));
    }

    QStringList opened;
};

TEST_F(TogetherRunModelTest, AsksForTheFieldNearTheFixedPointOnce)
{
    loadWithField(7);
    EXPECT_EQ(server.receivedTargets(), QStringList{fieldsTarget});
}

TEST_F(TogetherRunModelTest, EachRowOpensItsDestination)
{
    loadWithField(7);
    // ComingSoonRow only prompts, and rows 5 and -1 lie outside the rows and do nothing.
    const struct
    {
        int row;
        QStringList opened;
    } cases[] = {
        {TogetherRunModel::RunnersRow, {"runners"}},
        {TogetherRunModel::GatheringOrdersRow, {"gathering"}},
        {TogetherRunModel::TogetherRunRow, {"together:7"}},
        {TogetherRunModel::TreasureHuntRow, {"games"}},
        {TogetherRunModel::ComingSoonRow, {}},
        {5, {}},
        {-1, {}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.row);
        opened.clear();
        model->selectRow(test.row);
        EXPECT_EQ(opened, test.opened);
    }
    // The image names in row order, from RunnersRow through ComingSoonRow.
    EXPECT_EQ(TogetherRunModel::rowImages(), (QStringList{"seek_runner.png", "assembleOrther.png",
                                                          "join_run.png", "hunt_race.png", "tear_name.png"}));

    // Only the last row asked something of the player.
    ASSERT_EQ(told.prompts.size(), 1);
    const platform::Prompt &comingSoon = told.prompts.first();
    EXPECT_EQ(comingSoon.title, "敬请期待");
    EXPECT_EQ(comingSoon.message, "");
    EXPECT_EQ(comingSoon.buttonTitles(), QStringList{"确定"});
}

// The together run never opens without a field: tapped early, it waits for the field under way or asks
// again, and opens once the field is there.
TEST_F(TogetherRunModelTest, TheTogetherRunTappedBeforeTheFieldOpensWhenTheFieldArrives)
{
    server.replyJson("GET", fieldsNearRoute, fieldsReply(QJsonArray{QJsonObject{{"FieldId", 7}}}));
    model->load();
    model->selectRow(TogetherRunModel::TogetherRunRow);
    model->selectRow(TogetherRunModel::TogetherRunRow); // a second tap while waiting opens nothing more
    // The tap waits on load's request rather than sending its own, so the model shows loading
    // while opened stays empty.
    EXPECT_TRUE(model->isLoading());
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList{"together:7"});
    EXPECT_FALSE(model->isLoading());
    // A single field request proves the tap reused load's request.
    EXPECT_EQ(server.receivedTargets(), QStringList{fieldsTarget});
    EXPECT_TRUE(told.prompts.isEmpty());
}

TEST_F(TogetherRunModelTest, ATapWhileNoFieldComesIsToldAndTheNextTapAsksAgain)
{
    // The first reply brings either an empty list or HTTP 500. replyOnce serves that to the first
    // request only; every later request gets field 9.
    const struct
    {
        const char *name;
        FakeServer::Reply first;
    } cases[] = {
        {"no field", FakeServer::jsonReply(fieldsReply(QJsonArray{}))},
        {"a failure", {.status = 500}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        remake();
        server.replyOnce("GET", fieldsNearRoute, test.first);
        server.replyJson("GET", fieldsNearRoute, fieldsReply(QJsonArray{QJsonObject{{"FieldId", 9}}}));
        model->load();
        // Tapped while the load's request is under way, which brings no field.
        model->selectRow(TogetherRunModel::TogetherRunRow);
        ASSERT_TRUE(waitUntil([&] { return !told.prompts.isEmpty(); }));
        EXPECT_EQ(told.prompts.first().message, "附近没有可用的场地");
        // A failed or empty load leaves fieldID empty.
        EXPECT_EQ(model->fieldID(), "");
        EXPECT_TRUE(opened.isEmpty());

        model->selectRow(TogetherRunModel::TogetherRunRow);
        ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
        EXPECT_EQ(opened, QStringList{"together:9"});
        // Two requests: the load's, and the one the second tap sent.
        EXPECT_EQ(server.receivedTargets(), (QStringList{fieldsTarget, fieldsTarget}));
    }
}

TEST_F(TogetherRunModelTest, WithoutAFieldToBeHadThePlayerIsToldAndNothingOpens)
{
    const struct
    {
        const char *name;
        FakeServer::Reply reply;
    } cases[] = {
        {"no field", FakeServer::jsonReply(fieldsReply(QJsonArray{}))},
        {"no Data", FakeServer::jsonReply(fieldsReply(QJsonValue::Undefined))},
        {"a failure", {.status = 500}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        remake();
        server.reply("GET", fieldsNearRoute, test.reply);
        // With no load first, the tap sends the field request itself and shows loading at once.
        model->selectRow(TogetherRunModel::TogetherRunRow);
        EXPECT_TRUE(model->isLoading());
        ASSERT_TRUE(waitUntil([&] { return !told.prompts.isEmpty(); }));
        EXPECT_FALSE(model->isLoading());
        EXPECT_TRUE(opened.isEmpty());
        ASSERT_EQ(told.prompts.size(), 1);
        const platform::Prompt &prompt = told.prompts.first();
        EXPECT_EQ(prompt.title, "");
        EXPECT_EQ(prompt.message, "附近没有可用的场地");
        EXPECT_EQ(prompt.buttonTitles(), QStringList{"确定"});
    }
}

TEST_F(TogetherRunModelTest, AReplyAfterTheHubIsGoneDoesNothing)
{
    server.replyJson("GET", fieldsNearRoute, fieldsReply(QJsonArray{QJsonObject{{"FieldId", 7}}}));
    model->selectRow(TogetherRunModel::TogetherRunRow);
    // Waits until the request has reached the server before the model is replaced, so its reply
    // arrives after that model is gone.
    ASSERT_TRUE(server.waitForRequests(1));
    remake();
    // The next hub hears its own reply; the first one's went unheard.
    loadWithField(7);
    // opened was cleared by remake, and nothing the first model's reply could have caused shows up
    // here.
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
