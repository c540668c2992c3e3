/*
 * Tests the together-run screen's model against a fake server: on appearing it asks for field 7's
 * points and creates a run there, then shows the run's rows and share link and lets start hand the
 * run to the run screen. Replies are built from createdRun, which a case changes by overriding
 * keys, and wrapped by envelope in the server's Success and Data shape. The fixture rebuilds the
 * model through make, which resets the recorded runs, backs and prompts, so a case can begin a new
 * visit partway through. open sets the creation reply before load and appeared, then waits for
 * either a startable run or a prompt.
 */
#include "games/JoinRunModel.h"

#include "games/GameRoutes.h"
#include "platform/app/BuildSettings.h"
#include "support/ModelFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The two targets one visit sends, with the token in the path and field 7 in the query; the
// creation also carries Types=2, the kind the rows show as 寻宝跑.
const QString fieldPointsTarget = "/api/tok-1/KX_Points/Get?FieldId=7";
const QString addTarget = "/api/tok-1/KX_YuePao/AddYuePao?Types=2&FieldId=7&startPointNo=A0";

// The second point's latitude is text, so the record must read a number given as a string as well
// as a plain number.
const QJsonArray fieldPoints{QJsonObject{{"Lat", 22.5621}, {"Lng", 113.9522}},
                             QJsonObject{{"Lat", "22.5631"}, {"Lng", 113.9532}}};

// Builds a complete creation Data object; each key in extra replaces or adds one key, so a case
// can null or retype a single field and keep the rest, as createdRun({{"YPID", QJsonValue::Null}})
// does.
QJsonObject createdRun(const QJsonObject &extra = {})
{
    QJsonObject run{{"CreateTime", "2026-12-15 08:30:00"},
                    {"FieldId", 7},
                    {"FieldName", "大沙河操场"},
                    {"Types", 2},
                    {"YPCounts", 3},
                    {"YPID", 4021},
                    {"Points", fieldPoints}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        run.insert(it.key(), it.value());
    return run;
}

// Passing QJsonValue::Undefined leaves the Data key out altogether, which the "no Data" case
// needs; a null value is still inserted.
QJsonObject envelope(const QJsonValue &data)
{
    QJsonObject reply{{"Success", 1}};
    if (!data.isUndefined())
        reply.insert("Data", data);
    return reply;
}

// The rows of a model with no run: no time, a count of 0人, the kind text that Types 1 also gets,
// and no field name.
const QStringList emptyRows{"", "0人", "自由模式", ""};

// A together run's model on field 7 over fresh services on the fake server, with the runs it opened and the
// backs it asked for recorded.
class JoinRunModelTest : public ModelFixture<JoinRunModel>
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        // Every case gets an empty list for the field's points, so only the creation reply differs
        // between tests.
        server.replyJson("GET", fieldPointsRoute, envelope(QJsonArray{}));
        make("7");
    }

    // Resets what the previous model recorded, so the counts in a case start from zero for the new
    // visit; the connections are made after makeModel so they attach to the new model.
    void make(const QString &fieldID)
    {
        runs.clear();
        backs = 0;
        told.clear();
        makeModel(TogetherRunSetup{.fieldID = fieldID}, services->server());
        QObject::connect(model.get(), &JoinRunModel::openRun,
                         [this](const RunStart &start) { runs.append(start); });
        QObject::connect(model.get(), &JoinRunModel::goBack, [this] { ++backs; });
    }

    // The screen's first showing, waiting until the creation was heard: a run or a failure told.
    void open(const FakeServer::Reply &creation)
    {
        // Set before load and appeared so that the creation request this showing sends is answered
        // with it.
        server.reply("GET", addTogetherRunRoute, creation);
        model->load();
        model->appeared();
        // Either outcome ends the wait, canStart for a run or a prompt for a failure; the case
        // then checks which one it got.
        ASSERT_TRUE(waitUntil([&] { return model->canStart() || !told.prompts.isEmpty(); }));
    }

    QList<RunStart> runs;
    int backs = 0;
};

TEST_F(JoinRunModelTest, AsksForTheFieldsPointsAndCreatesATreasureRunOnTheField)
{
    open(FakeServer::jsonReply(envelope(createdRun())));
    // Two requests, the field's points and the creation, which may arrive in either order, hence
    // the sort before comparing.
    ASSERT_TRUE(server.waitForRequests(2));
    QStringList targets = server.receivedTargets();
    targets.sort();
    EXPECT_EQ(targets, (QStringList{fieldPointsTarget, addTarget}));
}

TEST_F(JoinRunModelTest, TheRowsShowTheRunOnceItIsCreated)
{
    // Before any reply the model already shows the empty rows and no link, and start is off.
    EXPECT_EQ(model->rowTexts(), emptyRows);
    EXPECT_EQ(model->qrLink(), "");
    EXPECT_FALSE(model->canStart());

    open(FakeServer::jsonReply(envelope(createdRun())));
    EXPECT_EQ(model->rowTexts(), (QStringList{"2026-12-15 08:30:00", "3人", "寻宝跑", "大沙河操场"}));
    // The link is the build's share site with the run's YPID as Value, 4021 here.
    EXPECT_EQ(model->qrLink(), platform::BuildSettings::shareSite() + "/Home/show?Type=YuePao&Value=4021");
    EXPECT_TRUE(told.prompts.isEmpty());
}

TEST_F(JoinRunModelTest, RowTextsOfARunAsTheServerDescribesIt)
{
    const struct
    {
        const char *name;
        QJsonObject run;
        QStringList rows;
    } cases[] = {
        {"a treasure run", createdRun(), {"2026-12-15 08:30:00", "3人", "寻宝跑", "大沙河操场"}},
        {"kind as text",
         createdRun({{"Types", "2"}}),
         {"2026-12-15 08:30:00", "3人", "寻宝跑", "大沙河操场"}},
        {"another kind",
         createdRun({{"Types", 1}}),
         {"2026-12-15 08:30:00", "3人", "自由模式", "大沙河操场"}},
        {"nulls",
         createdRun({{"CreateTime", QJsonValue::Null}, {"YPCounts", QJsonValue::Null}}),
         {"", "0人", "寻宝跑", "大沙河操场"}},
        {"nothing", {}, emptyRows},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        // rowTexts is static and renders a record directly, so these cases need no server: Types
        // "2" as text counts as 2, a null time shows empty, a null count shows 0人, and an empty
        // object gives the empty rows.
        EXPECT_EQ(JoinRunModel::rowTexts(RuningTogetherInfo(test.run)), test.rows);
    }
}

TEST_F(JoinRunModelTest, TheRecordKeepsTheFieldsRoutePoints)
{
    // YPID comes back as text, 4021 giving "4021", while FieldId stays a number.
    const RuningTogetherInfo run(createdRun());
    EXPECT_EQ(run.YPID(), "4021");
    EXPECT_EQ(run.FieldId(), 7);
    ASSERT_EQ(run.Points().size(), 2);
    EXPECT_DOUBLE_EQ(run.Points().at(0).latitude, 22.5621);
    EXPECT_DOUBLE_EQ(run.Points().at(0).longitude, 113.9522);
    EXPECT_DOUBLE_EQ(run.Points().at(1).latitude, 22.5631);

    // A point without its place makes no route; points of the wrong type, none.
    QJsonArray broken = fieldPoints;
    broken.append(QJsonObject{{"Lat", 22.5}});
    // The third point has no Lng, and the whole list is dropped, not just that point.
    EXPECT_TRUE(RuningTogetherInfo(createdRun({{"Points", broken}})).Points().isEmpty());
    EXPECT_TRUE(RuningTogetherInfo(createdRun({{"Points", "A0"}})).Points().isEmpty());
}

// Coming back from the run screen shows the same run: one creation per visit, however often the screen
// appears.
TEST_F(JoinRunModelTest, TheRunIsCreatedOncePerVisit)
{
    open(FakeServer::jsonReply(envelope(createdRun())));
    ASSERT_TRUE(server.waitForRequests(2));
    // A further creation would answer with YPID 4022, so a link still ending in 4021 after two
    // more showings proves no new run was made.
    server.replyJson("GET", addTogetherRunRoute, envelope(createdRun({{"YPID", 4022}})));
    model->appeared();
    model->appeared();
    EXPECT_TRUE(model->qrLink().endsWith("Value=4021"));
    // A new visit creates its own run, asked after anything the first visit asked.
    make("7");
    model->appeared();
    ASSERT_TRUE(waitUntil([&] { return model->canStart(); }));
    // Counted over all targets received: one creation for the first visit and one for the new
    // model.
    EXPECT_EQ(server.receivedTargets().count(addTarget), 2);
    EXPECT_TRUE(model->qrLink().endsWith("Value=4022"));
}

// A creation that made no run is told, shows no run, and offers to try again: "重试" makes the run.
TEST_F(JoinRunModelTest, ACreationWithoutARunIsToldAndMayBeTriedAgain)
{
    const struct
    {
        const char *name;
        FakeServer::Reply reply;
        QString message;
    } cases[] = {
        {"no YPID", FakeServer::jsonReply(envelope(createdRun({{"YPID", QJsonValue::Null}}))), "加载错误"},
        {"no Data", FakeServer::jsonReply(envelope(QJsonValue::Undefined)), "加载错误"},
        {"Data of the wrong type", FakeServer::jsonReply(envelope(QJsonArray{createdRun()})), "加载错误"},
        {"refused", FakeServer::jsonReply(QJsonObject{{"Success", 0}, {"ErrMsg", "NoField"}}),
         "一起跑创建失败"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        make("7");
        // Each case builds a new model and clears the received log, so the count of 2 below is the
        // failed creation plus the retry.
        server.clearReceived();
        open(test.reply);
        // Exactly one prompt with no title: a reply without a usable YPID or Data object says
        // 加载错误, and a refused one with Success 0 says 一起跑创建失败.
        ASSERT_EQ(told.prompts.size(), 1);
        const platform::Prompt &prompt = told.prompts.first();
        EXPECT_EQ(prompt.title, "");
        EXPECT_EQ(prompt.message, test.message);
        EXPECT_EQ(prompt.buttonTitles(), QStringList({"取消", "重试"}));
        EXPECT_EQ(model->rowTexts(), emptyRows);
        EXPECT_EQ(model->qrLink(), "");
        model->start();
        EXPECT_TRUE(runs.isEmpty()) << "never a run without a together run";

        // The retry's reply is set before the answer, because answering with button 1, "重试" in the
        // titles above, sends the creation again.
        server.replyJson("GET", addTogetherRunRoute, envelope(createdRun()));
        ASSERT_TRUE(told.answer(0, 1));
        ASSERT_TRUE(waitUntil([&] { return model->canStart(); }));
        EXPECT_EQ(server.receivedTargets().count(addTarget), 2);
        EXPECT_EQ(model->rowTexts(), QStringList({"2026-12-15 08:30:00", "3人", "寻宝跑", "大沙河操场"}));
    }
}

// A creation whose answer is lost may have made a run, which the server has no call to read back: it is never
// sent again by itself, the player is told the result is unknown, and may ask for a run again.
TEST_F(JoinRunModelTest, ALostCreationIsToldAsUnknownAndMayBeTriedAgain)
{
    // The fixture's lostReplies, with a server error and a body that is not JSON added as further
    // ways the answer is lost.
    QList<LostReply> outcomes = lostReplies;
    outcomes.append({"a server error", serverError()});
    outcomes.append({"no JSON", {.body = "<html>"}});
    for (const LostReply &lost : outcomes) {
        SCOPED_TRACE(lost.name);
        make("7");
        server.clearReceived();
        open(lost.reply);
        ASSERT_TRUE(server.waitForRequests(2)) << "the field's points and the creation";
        // No third request arrives within the short wait, so the lost creation is not sent again
        // on its own.
        EXPECT_FALSE(server.waitForRequests(3, 300));
        EXPECT_EQ(server.receivedTargets().count(addTarget), 1);
        ASSERT_EQ(told.prompts.size(), 1);
        EXPECT_EQ(told.prompts.first().message, "网络不稳定，未能确认一起跑是否已创建");
        EXPECT_EQ(told.prompts.first().buttonTitles(), QStringList({"取消", "重试"}));
        EXPECT_FALSE(model->canStart());

        // "重试" asks for a run once, however often it is tapped.
        server.replyJson("GET", addTogetherRunRoute, envelope(createdRun()));
        ASSERT_TRUE(told.answer(0, 1));
        // A second tap while the first retry is pending sends nothing more, as the count of 2
        // below shows.
        ASSERT_TRUE(told.answer(0, 1));
        ASSERT_TRUE(waitUntil([&] { return model->canStart(); }));
        EXPECT_EQ(server.receivedTargets().count(addTarget), 2);
        // With a run in place, a further answer must add no request, so waiting for one more
        // target has to fail.
        ASSERT_TRUE(told.answer(0, 1));
        EXPECT_FALSE(server.waitForRequests(server.receivedTargets().size() + 1, 300));
        EXPECT_EQ(server.receivedTargets().count(addTarget), 2) << "a run is there: nothing more is made";
    }
}

TEST_F(JoinRunModelTest, ACreationThatCannotBeSentSaysLoadErrorAndMayBeTriedAgain)
{
    // Services pointed at a server that cannot be reached, with a token saved, so the creation
    // fails when it is sent.
    TestServices offline{goneServerUrl()};
    offline->session().saveToken("tok-1", "Token");
    JoinRunModel together(TogetherRunSetup{.fieldID = "7"}, offline->server());
    FeedbackRecorder heard(&together);
    together.appeared();
    ASSERT_TRUE(waitUntil([&] { return !heard.prompts.isEmpty(); }));
    EXPECT_EQ(heard.prompts.first().message, "加载错误");
    EXPECT_EQ(heard.prompts.first().buttonTitles(), QStringList({"取消", "重试"}));
    ASSERT_TRUE(heard.answer(0, 1));
    // The retry fails in the same way and raises a second prompt.
    ASSERT_TRUE(waitUntil([&] { return heard.prompts.size() == 2; })) << "tried again, and told again";
    EXPECT_EQ(heard.prompts.last().message, "加载错误");
}

TEST_F(JoinRunModelTest, AnEmptyFieldIdIsNeverSent)
{
    // With an empty field id the prompt comes at once, with no wait, so the check follows appeared
    // directly.
    make("");
    model->load();
    model->appeared();
    ASSERT_EQ(told.prompts.size(), 1);
    EXPECT_EQ(told.prompts.first().message, "加载错误");
    // Another model's request shows that nothing was sent before it.
    make("7");
    open(FakeServer::jsonReply(envelope(createdRun())));
    ASSERT_TRUE(server.waitForRequests(2));
    // A creation for the empty id would have a target containing FieldId=&, and with the new
    // model's two requests counted, any earlier request would show as a third.
    EXPECT_FALSE(server.receivedTargets().join(" ").contains("FieldId=&"));
    EXPECT_EQ(server.receivedTargets().size(), 2);
}

TEST_F(JoinRunModelTest, StartHandsTheRunScreenTheTogetherRunWithItsPoints)
{
    model->start();
    EXPECT_TRUE(runs.isEmpty()) << "before the run exists the start does nothing";

    open(FakeServer::jsonReply(envelope(createdRun())));
    model->start();
    ASSERT_EQ(runs.size(), 1);
    const RunStart &start = runs.first();
    // The start carries the together mode, the YPID as text, the record's points and a level
    // length of 0.
    EXPECT_EQ(start.mode, GameMode::Together);
    EXPECT_EQ(start.togetherRunId, "4021");
    EXPECT_EQ(start.fieldPoints, RuningTogetherInfo(createdRun()).Points());
    EXPECT_EQ(start.fieldPoints.size(), 2);
    EXPECT_EQ(start.levelLength, 0);
}

TEST_F(JoinRunModelTest, OnlyTheBackButtonsTagLeaves)
{
    // Tags other than backTag, among them 0 and -1, must not leave the screen.
    for (int tag : {0, 2, -1})
        model->buttonTapped(tag);
    EXPECT_EQ(backs, 0);
    model->buttonTapped(JoinRunModel::backTag);
    EXPECT_EQ(backs, 1);
}

TEST_F(JoinRunModelTest, ACreationReplyAfterTheScreenIsGoneDoesNothing)
{
    server.replyJson("GET", addTogetherRunRoute, envelope(createdRun()));
    model->appeared();
    ASSERT_TRUE(server.waitForRequests(1));
    // The first model is destroyed while its creation may still be answered; the new model must
    // show only its own run, 4022, never the late 4021.
    model.reset();
    make("7");
    open(FakeServer::jsonReply(envelope(createdRun({{"YPID", 4022}}))));
    EXPECT_TRUE(model->qrLink().endsWith("Value=4022"));
}

} // namespace
