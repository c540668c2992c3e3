/*
 * Tests for CreateAssembleModel, the form that creates a gathering order: button tags open boxes
 * whose answers fill the name, day and address, the place comes from a picker, and
 * createAssembleBtnClick checks the values and sends one AddJiJie request. make() builds the form
 * at a given now, fixed by default so its time is predictable, and filled() answers the name and
 * address boxes and sets the place as a player would. The tests cover which missing value is told,
 * the exact query sent, how each reply is told, how a lost answer is checked with a box query
 * around the place, and that nothing reaches a destroyed form.
 */
#include "friends/CreateAssembleModel.h"

#include "net/CallOutcome.h"
#include "support/ModelFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using BoxAnswer = CreateAssembleModel::BoxAnswer;
using InputBox = CreateAssembleModel::InputBox;

// The * stands for the token segment, which these requests carry as tok-1.
const QString addOrderRoute = "/api/*/KX_JiJie/AddJiJie";
// The place filled() sets; pickerText is how the form writes it, longitude first, six decimals
// each.
const platform::Coordinate pickedPlace{22.562138, 113.952282};
const QString pickerText = "经度:113.952282  纬度:22.562138";
// Messages for missing values, checked in this order: name, time, coordinate, address.
const QString nameMissing = "集结令名称不能为空!";
const QString timeMissing = "时间不能为空!";
const QString coordinateMissing = "坐标不能为空!";
const QString addressMissing = "地点不能为空!";

// A form made on Monday 28 December 2026 at 10:05, its time a week later, in the next year.
class CreateAssembleModelTest : public ModelFixture<CreateAssembleModel>
{
protected:
    // The default now is 2026-12-28 10:05:42, so the form's time starts at 2027-01-04 10:05,
    // seconds dropped; told is cleared so each form's prompts start empty.
    CreateAssembleModel &make(const QDateTime &now = QDateTime(QDate(2026, 12, 28), QTime(10, 5, 42)))
    {
        makeModel(services->server(), now);
        told.clear();
        return *model;
    }
    // The form as the player fills it: text boxes confirmed, the picker's choice.
    CreateAssembleModel &filled(const QString &name = "晨跑", const QString &address = "深圳湾公园")
    {
        CreateAssembleModel &form = make();
        // buttonIndex 1 confirms a box, 0 cancels it.
        form.answerBox({.boxTag = CreateAssembleModel::NameBox, .buttonIndex = 1, .text = name});
        form.setCoordinate(pickedPlace);
        form.answerBox({.boxTag = CreateAssembleModel::AddressBox, .buttonIndex = 1, .text = address});
        return form;
    }
    // Only targets holding AddJiJie count as orders sent, which leaves out the box read in the
    // lost-answer test.
    QStringList sent() const { return server.receivedTargets().filter("AddJiJie"); }
};

// Tag 1 asks for the name, 2 for the day, 4 for the address; 3 and any other tag open nothing.
TEST_F(CreateAssembleModelTest, ButtonsOpenTheirBoxes)
{
    CreateAssembleModel &form = make();
    QList<InputBox> opened;
    QObject::connect(&form, &CreateAssembleModel::openBox, [&](const InputBox &box) { opened.append(box); });
    // Tags 0 and 5 lie outside the handled tags and 3 opens nothing, so only 1, 2 and 4 add a box.
    for (int tag : {1, 2, 3, 4, 0, 5})
        form.assembleCreateBtnClick(tag);
    ASSERT_EQ(opened.size(), 3);
    EXPECT_TRUE(opened[0].isText);
    EXPECT_EQ(opened[0].title, "集结名称");
    EXPECT_EQ(opened[0].boxTag, 1);
    EXPECT_FALSE(opened[1].isText);
    EXPECT_EQ(opened[1].title, "请选择集结令举行时间");
    EXPECT_EQ(opened[1].boxTag, 2);
    // The day held is 2027-01-04, a week after the default now.
    EXPECT_EQ(opened[1].day, QDate(2027, 1, 4)) << "the date box opens on the day held";
    EXPECT_TRUE(opened[2].isText);
    EXPECT_EQ(opened[2].title, "集结地址");
    // The address box opened by tag 4 carries boxTag 3, the tag its answer uses.
    EXPECT_EQ(opened[2].boxTag, 3);
}

// The time starts a week ahead in minutes, not months; a picked day is taken as picked, across the year's
// end both ways, at the time of day held.
TEST_F(CreateAssembleModelTest, TheTimeIsAWeekAheadUntilADayIsPicked)
{
    CreateAssembleModel &form = make();
    // 28 December plus 7 days of minutes is 4 January of the next year at the same 10:05.
    EXPECT_EQ(form.time(), "2027-01-04 10:05");

    // Picking 31 December, back in 2026, keeps the time of day 10:05.
    form.answerBox({.boxTag = CreateAssembleModel::TimeBox, .buttonIndex = 1, .day = QDate(2026, 12, 31)});
    EXPECT_EQ(form.time(), "2026-12-31 10:05");
    form.answerBox({.boxTag = CreateAssembleModel::TimeBox, .buttonIndex = 0, .day = QDate(2027, 3, 1)});
    EXPECT_EQ(form.time(), "2026-12-31 10:05") << "取消 changes nothing";
    form.answerBox({.boxTag = CreateAssembleModel::TimeBox, .buttonIndex = 1, .day = QDate(2027, 1, 1)});
    EXPECT_EQ(form.time(), "2027-01-01 10:05");
}

// A text box confirmed empty or with blanks keeps the value before; 取消 keeps it too.
TEST_F(CreateAssembleModelTest, TextBoxesFillTheirValues)
{
    CreateAssembleModel &form = filled("晨跑", "深圳湾公园");
    int changes = 0;
    QObject::connect(&form, &CreateAssembleModel::valuesChanged, [&] { ++changes; });
    // Confirming empty or blank-only text and cancelling either box change neither value nor emit
    // valuesChanged.
    for (const BoxAnswer &kept : {BoxAnswer{.boxTag = 1, .buttonIndex = 1, .text = ""},
                                  BoxAnswer{.boxTag = 1, .buttonIndex = 1, .text = "  \t"},
                                  BoxAnswer{.boxTag = 1, .buttonIndex = 0, .text = "夜跑"},
                                  BoxAnswer{.boxTag = 3, .buttonIndex = 1, .text = " "},
                                  BoxAnswer{.boxTag = 3, .buttonIndex = 0, .text = "南门"}})
        form.answerBox(kept);
    EXPECT_EQ(form.name(), "晨跑");
    EXPECT_EQ(form.address(), "深圳湾公园");
    EXPECT_EQ(changes, 0);

    // Each real confirmation changes its value and emits valuesChanged once, two in all.
    form.answerBox({.boxTag = 1, .buttonIndex = 1, .text = "夜跑"});
    form.answerBox({.boxTag = 3, .buttonIndex = 1, .text = "南门"});
    EXPECT_EQ(form.name(), "夜跑");
    EXPECT_EQ(form.address(), "南门");
    EXPECT_EQ(changes, 2);
}

// The first value missing is told alone, in the order name, time, coordinate, address, and nothing is sent.
TEST_F(CreateAssembleModelTest, CreateTellsTheFirstValueMissing)
{
    // The defaults describe a complete form; each case clears what it lacks and names the one
    // message expected.
    struct Case
    {
        const char *name;
        QString title = "晨跑";
        bool hasTime = true;
        std::optional<platform::Coordinate> place = pickedPlace;
        QString address = "深圳湾公园";
        QString message = {};
    };
    const QList<Case> cases{
        {.name = "complete"},
        {.name = "no name", .title = "", .message = nameMissing},
        {.name = "a name of blanks", .title = "   ", .message = nameMissing},
        {.name = "neither name nor time", .title = "", .hasTime = false, .message = nameMissing},
        {.name = "no time", .hasTime = false, .message = timeMissing},
        {.name = "no coordinate", .place = std::nullopt, .message = coordinateMissing},
        {.name = "no address", .address = "", .message = addressMissing},
        {.name = "an address of blanks", .address = " \t ", .message = addressMissing},
        {.name = "nothing at all",
         .title = "",
         .hasTime = false,
         .place = std::nullopt,
         .address = "",
         .message = nameMissing},
    };
    // Only the complete case should reach this reply; every other case must send nothing.
    server.replyJson("GET", addOrderRoute, QJsonObject{{"Success", 1}, {"Data", QJsonObject{{"IIDD", "1"}}}});
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        server.clearReceived();
        // An invalid QDateTime as now leaves the form with no time, which is how the cases without
        // time are built.
        CreateAssembleModel &form =
            make(test.hasTime ? QDateTime(QDate(2026, 12, 28), QTime(10, 5)) : QDateTime());
        // An empty title answered here leaves the name empty, since such an answer changes
        // nothing.
        form.answerBox({.boxTag = 1, .buttonIndex = 1, .text = test.title});
        if (test.place)
            form.setCoordinate(*test.place);
        form.answerBox({.boxTag = 3, .buttonIndex = 1, .text = test.address});
        form.createAssembleBtnClick();
        // The complete case waits for the send and for creating to end, so the next case starts
        // with the server idle.
        if (test.message.isEmpty()) {
            ASSERT_TRUE(server.waitForRequests(1));
            ASSERT_TRUE(waitUntil([&] { return !form.isCreating(); }));
            continue;
        }
        // Exactly one prompt, for the first value missing: "nothing at all" tells the name alone.
        ASSERT_EQ(told.prompts.size(), 1);
        EXPECT_EQ(told.prompts.first().title, "温馨提示");
        EXPECT_EQ(told.prompts.first().message, test.message);
        EXPECT_EQ(told.prompts.first().buttonTitles(), QStringList({"取消", "确定"}));
        // A short wait gives any send time to arrive before checking that none did.
        QTest::qWait(20);
        EXPECT_TRUE(sent().isEmpty());
    }
}

// Every value reaches the server whole, each escaped on its own: a title holding & = # + and Chinese, the
// place in degrees with six decimals, the fixed region and limits, Types empty.
TEST_F(CreateAssembleModelTest, SendsTheOrderWhole)
{
    server.replyJson("GET", addOrderRoute, QJsonObject{{"Success", 1}, {"Data", QJsonObject{{"IIDD", "1"}}}});
    // The title holds & = # +, which must each be escaped so they neither split nor end the query;
    // the space in the address becomes %20.
    CreateAssembleModel &form = filled("晨跑&=#+集合", "深圳湾公园 南门");
    form.createAssembleBtnClick();
    ASSERT_TRUE(server.waitForRequests(1));
    // The parameters go in this fixed order: the place at six decimals, fixed region fields, Types
    // empty, the time with its space and colon escaped, then the fixed limits.
    EXPECT_EQ(server.receivedTargets().first(),
              "/api/tok-1/KX_JiJie/AddJiJie"
              "?Title=%E6%99%A8%E8%B7%91%26%3D%23%2B%E9%9B%86%E5%90%88"
              "&ADRLat=22.562138&ADRLng=113.952282"
              "&ADRText=%E6%B7%B1%E5%9C%B3%E6%B9%BE%E5%85%AC%E5%9B%AD%20%E5%8D%97%E9%97%A8"
              "&ADR_Province=%E5%B9%BF%E4%B8%9C%E7%9C%81&ADR_City=%E6%B7%B1%E5%9C%B3%E5%B8%82"
              "&ADR_District=%E5%8D%97%E5%B1%B1%E5%8C%BA&Types=&JJDateTime=2027-01-04%2010%3A05"
              "&Limit_Sex=1&Limit_Old_From=0&Limit_Old_To=100");
    // The server's decoding of Title gives back the exact text, so the escaping round-trips.
    EXPECT_EQ(server.receivedRequests().first().queryValue("Title"), "晨跑&=#+集合");
}

// Only "Success" 1 creates the order: the name and address go, so a second tap sends nothing. A refusal keeps
// every value and says so in Chinese, never with the server's message.
TEST_F(CreateAssembleModelTest, ReplyOutcomes)
{
    struct Case
    {
        const char *name;
        FakeServer::Reply reply;
        QString message;
    };
    // Only "Success" 1 creates, with or without Data; "Success" 0 or a missing "Success" fails,
    // and the ErrMsg text is never shown.
    const QList<Case> cases{
        {.name = "created",
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", QJsonObject{{"IIDD", "7"}}}}),
         .message = "创建成功"},
        {.name = "created without data",
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 1}}),
         .message = "创建成功"},
        {.name = "refused with a reason",
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 0}, {"ErrMsg", "NotLogin"}}),
         .message = "集结令创建失败"},
        {.name = "refused, data present",
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 0}, {"Data", QJsonValue::Null}}),
         .message = "集结令创建失败"},
        {.name = "data without success",
         .reply = FakeServer::jsonReply(QJsonObject{{"Data", QJsonObject{{"IIDD", "7"}}}}),
         .message = "集结令创建失败"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        server.clearReceived();
        server.reply("GET", addOrderRoute, test.reply);
        CreateAssembleModel &form = filled();
        form.createAssembleBtnClick();
        // Creating is under way right after the tap, so the second tap sends nothing and one order
        // is sent.
        EXPECT_TRUE(form.isCreating());
        form.createAssembleBtnClick(); // a second tap while the first is under way
        ASSERT_TRUE(waitUntil([&] { return !told.prompts.isEmpty(); }));
        EXPECT_FALSE(form.isCreating());
        EXPECT_EQ(sent().size(), 1);
        ASSERT_EQ(told.prompts.size(), 1);
        EXPECT_EQ(told.prompts.first().title, "");
        EXPECT_EQ(told.prompts.first().message, test.message);
        EXPECT_EQ(told.prompts.first().buttonTitles(), QStringList({"取消", "确定"}));
        // Loading is shown as "Loading..." and then cleared with an empty string.
        EXPECT_EQ(told.loading, QStringList({"Loading...", ""}));

        const bool created = test.message == "创建成功";
        EXPECT_EQ(form.name(), created ? "" : "晨跑");
        EXPECT_EQ(form.address(), created ? "" : "深圳湾公园");
        // Time and coordinate survive both outcomes; only a creation clears name and address.
        EXPECT_EQ(form.time(), "2027-01-04 10:05");
        EXPECT_EQ(form.coordinate(), pickerText);

        told.clear();
        // After a creation the empty name stops this tap at the name check; after a failure the
        // same values are sent again.
        form.createAssembleBtnClick();
        if (created) {
            ASSERT_EQ(told.prompts.size(), 1);
            EXPECT_EQ(told.prompts.first().message, nameMissing);
            QTest::qWait(20);
            EXPECT_EQ(sent().size(), 1) << "the same order is not sent again";
        } else {
            ASSERT_TRUE(server.waitForRequests(2)) << "a failed order may be sent again";
            ASSERT_TRUE(waitUntil([&] { return !form.isCreating(); }));
        }
    }
}

// An order whose answer was lost after it may have arrived is checked, not told as a failure: the orders
// around its place are read, and the form goes on as the server's list says. The order itself leaves once.
TEST_F(CreateAssembleModelTest, ALostAnswerIsCheckedInTheOrdersAroundThePlace)
{
    const QString ordersRoute = "/api/*/KX_JiJie/GetJiJieByLatLng";
    // Two listed orders: 8 under another title with no place, and 7 matching the form's title,
    // address and place at the time given, which decides whether the lost order counts as made.
    const auto listing = [](const QString &time) {
        return FakeServer::jsonReply(QJsonObject{
            {"Success", 1},
            {"Data", QJsonArray{QJsonObject{{"IIDD", "8"}, {"Title", "夜跑"}, {"ADRText", "深圳湾公园"}},
                                QJsonObject{{"IIDD", "7"},
                                            {"Title", "晨跑"},
                                            {"ADRText", "深圳湾公园"},
                                            {"ADRLat", "22.562138"},
                                            {"ADRLng", "113.952282"},
                                            {"JJDateTime", time}}}}});
    };
    // A success reply cut after 5 bytes, so its body never arrives whole.
    FakeServer::Reply cut = FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", QJsonObject{}}});
    cut.cutAfterBytes = 5;
    struct Case
    {
        const char *name;
        FakeServer::Reply reply;
        FakeServer::Reply read;
        QString message;
    };
    // Three lost answers are read against the listing; in the last the read fails with 502, so
    // nothing is known and CallOutcome::uncheckedText is told.
    const QList<Case> cases{
        {.name = "closed without an answer, created",
         .reply = {.delayMs = 50, .closeWithoutAnswer = true},
         .read = listing("2027-01-04 10:05"),
         .message = "创建成功"},
        {.name = "cut mid-reply, only an older order of that name there",
         .reply = cut,
         .read = listing("2026-12-20 10:05"),
         .message = "集结令创建失败"},
        {.name = "an empty answer, created",
         .reply = {.body = ""},
         .read = listing("2027-01-04 10:05"),
         .message = "创建成功"},
        {.name = "a server error, the read failing too",
         .reply = {.status = 500, .body = "{}"},
         .read = {.status = 502, .body = "{}"},
         .message = CallOutcome::uncheckedText},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        server.clearReceived();
        server.reply("GET", addOrderRoute, test.reply);
        server.reply("GET", ordersRoute, test.read);
        CreateAssembleModel &form = filled();
        form.createAssembleBtnClick();
        ASSERT_TRUE(server.waitForRequests(1));
        form.createAssembleBtnClick(); // a second tap while the first is under way
        ASSERT_TRUE(waitUntil([&] { return !told.prompts.isEmpty(); }));
        // Only the add and its one read arrive; no third request comes while the answer is
        // checked.
        EXPECT_FALSE(server.waitForRequests(3, 300)) << "nothing was sent again";
        EXPECT_FALSE(form.isCreating());
        EXPECT_EQ(sent().size(), 1);
        // The box spans 0.01 degrees around the place: 22.562138 - 0.01 = 22.552138 and 113.952282
        // + 0.01 = 113.962282, page 1.
        EXPECT_EQ(server.receivedTargets().filter("GetJiJieByLatLng"),
                  QStringList{"/api/tok-1/KX_JiJie/GetJiJieByLatLng?minLat=22.552138&minLng=113.942282"
                              "&maxLat=22.572138&maxLng=113.962282&PageNo=1"});
        // CallOutcome::checkingText is shown as loading while the read runs.
        EXPECT_TRUE(told.loading.contains(CallOutcome::checkingText));
        ASSERT_EQ(told.prompts.size(), 1);
        EXPECT_EQ(told.prompts.first().message, test.message);

        const bool created = test.message == "创建成功";
        EXPECT_EQ(form.name(), created ? "" : "晨跑");
        EXPECT_EQ(form.address(), created ? "" : "深圳湾公园");
        // An order not found in the listing is sent again by the next tap, the third request.
        if (!created) {
            form.createAssembleBtnClick();
            EXPECT_TRUE(server.waitForRequests(3)) << "an order not made may be sent again";
            ASSERT_TRUE(waitUntil([&] { return !form.isCreating(); }));
        }
    }
}

// The picker's choice reaches the form only while the form lives; a form gone with its request under way
// hears nothing either.
TEST_F(CreateAssembleModelTest, NothingReachesAFormThatIsGone)
{
    CreateAssembleModel &form = filled();
    std::optional<GatheringPlacePick> pick;
    QObject::connect(&form, &CreateAssembleModel::openPlacePicker,
                     [&](const GatheringPlacePick &opened) { pick = opened; });
    // getLatAndLng() hands the picker a GatheringPlacePick; the test keeps a copy to call later.
    form.getLatAndLng();
    ASSERT_TRUE(pick);
    // Choosing through the pick sets the form's place and its text, longitude first, six decimals
    // each.
    pick->choose({22.54, 113.93});
    EXPECT_EQ(form.place(), (platform::Coordinate{22.54, 113.93}));
    EXPECT_EQ(form.coordinate(), "经度:113.930000  纬度:22.540000");

    // The 200 ms delay keeps the request under way while the form is destroyed.
    server.reply("GET", addOrderRoute, {.body = QByteArray(R"({"Success":1,"Data":{}})"), .delayMs = 200});
    form.createAssembleBtnClick();
    ASSERT_TRUE(server.waitForRequests(1));
    // After the form is gone a later choice reaches nothing, and the reply due after 200 ms tells
    // no prompt within the 400 ms wait.
    model.reset();
    pick->choose(pickedPlace);
    QTest::qWait(400);
    EXPECT_TRUE(told.prompts.isEmpty());
}

} // namespace
