#include "games/CreateRouteModel.h"

#include "games/GameRoutes.h"
#include "platform/location/LocationService.h"
#include "platform/location/ScriptedPositionSource.h"
#include "support/ModelFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

using platform::Coordinate;
using Mode = CreateRouteModel::Mode;

namespace {

const QString routePointsTarget = "/api/tok-1/KX_Games/GetGamePointsByGameId?GameId=3001";
// Beside the sample lap in Shenzhen.
constexpr Coordinate origin{22.5450, 113.9450};

// The place `east` and `north` metres from the origin (near enough on this scale), in whole millionths of a
// degree, as the server keeps what it is sent.
Coordinate offset(double east, double north)
{
    constexpr double metresPerDegree = 111320;
    const auto sent = [](double degrees) { return std::round(degrees * 1e6) / 1e6; };
    return {sent(origin.latitude + north / metresPerDegree),
            sent(origin.longitude + east / (metresPerDegree * std::cos(origin.latitude * M_PI / 180)))};
}

// A zigzag between two rows 150 m apart, 120 m further east each time: every leg is about 192 m and every
// place but the ends may go, its neighbours then being 240 m apart.
Coordinate zigzag(int index)
{
    return offset(120.0 * index, index % 2 ? 150 : 0);
}

QString addTarget(int orderId, Coordinate place)
{
    return QStringLiteral("/api/tok-1/KX_Games/AddGamePoints?GameId=3001&OrderId=%1&Lat=%2&Lng=%3")
        .arg(orderId)
        .arg(QString::asprintf("%f", place.latitude), QString::asprintf("%f", place.longitude));
}

QJsonObject row(int orderId, Coordinate place)
{
    return {{"OrderId", orderId}, {"Lat", place.latitude}, {"Lng", place.longitude}};
}

QJsonArray rowsOf(const QList<Coordinate> &places)
{
    QJsonArray rows;
    for (int index = 0; index < places.size(); ++index)
        rows.append(row(index, places[index]));
    return rows;
}

QStringList titlesOf(const CreateRouteModel &model)
{
    QStringList titles;
    for (const RouteDrawing::Marker &marker : model.drawing().markers)
        titles.append(marker.title);
    return titles;
}

FakeServer::Reply refusal()
{
    return FakeServer::jsonReply(QJsonObject{{"Success", 0}, {"ErrMsg", "refused"}});
}

// A failure of the server's reply, and what the player is told of it.
struct Failure
{
    const char *name;
    FakeServer::Reply reply;
    QStringList errors;
};
const QList<Failure> failures{
    {"a refusal", refusal(), {CreateRouteModel::retryText()}},
    {"a body that is not JSON",
     {.contentType = "text/html", .body = "<html>busy</html>"},
     {CreateRouteModel::retryText()}},
    {"a connection cut off", {.body = R"({"Success":1})", .cutAfterBytes = 0}, {}},
};

// The route editor's model for game 3001 over a server that keeps the points it is sent by their OrderId, as
// the real one does, and answers the points request with them. A test may put a failure in place of one
// AddGamePoints reply (counted from 1), the point kept or not, or hold the first one back until it lets it
// go.
class CreateRouteModelTest : public ModelFixture<CreateRouteModel>
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        server.route("GET", addGamePointsRoute, [this](const FakeServer::Request &request) {
            std::optional<FakeServer::Reply> failure;
            int add = 0;
            {
                std::lock_guard lock(mutex);
                add = ++adds;
                if (add == failAt)
                    failure = failWith;
                if (add != failAt || keepFailedPlace) {
                    held[request.queryValue("OrderId").toInt()] = {request.queryValue("Lat").toDouble(),
                                                                   request.queryValue("Lng").toDouble()};
                }
            }
            if (holdFirstAdd && add == 1)
                gateOpened.wait();
            return failure.value_or(FakeServer::jsonReply(QJsonObject{{"Success", 1}}));
        });
        server.route("GET", gamePointsRoute, [this](const FakeServer::Request &) {
            std::lock_guard lock(mutex);
            QJsonArray rows;
            for (const auto &[orderId, place] : held)
                rows.append(row(orderId, place));
            return FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", rows}});
        });
        makeModel(RouteEditorSetup{.gameId = 3001}, services->server(), services->location(), nullptr);
    }
    // Opens the editor and waits for the points.
    void open()
    {
        model->open();
        ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
    }
    // Opens the editor on a game without points and lays out `count` places of the zigzag.
    void openWithPlaces(int count)
    {
        open();
        for (int index = 0; index < count; ++index)
            model->myMapClick(zigzag(index));
        ASSERT_EQ(model->route().count(), count);
    }
    // Presses upload and waits until the chain has ended.
    void upload()
    {
        model->sureCreate();
        ASSERT_TRUE(waitUntil([&] { return !model->isUploading() && !model->isLoading(); }));
    }

    std::mutex mutex;
    std::map<int, Coordinate> held;
    int adds = 0;
    int failAt = 0;
    FakeServer::Reply failWith;
    bool keepFailedPlace = false;
    bool holdFirstAdd = false;
    // Let go when the test ends at the latest, so the server never waits on it.
    std::promise<void> gate;
    std::shared_future<void> gateOpened = gate.get_future().share();
    // What the player read on the progress label, in order.
    QStringList progress;
};

TEST_F(CreateRouteModelTest, LoadShowsWhatTheServerHolds)
{
    QList<Coordinate> twelve;
    for (int index = 0; index < 12; ++index)
        twelve.append(zigzag(index));
    QJsonArray shuffled;
    for (int index : {5, 0, 11, 3, 1, 7, 2, 9, 4, 10, 6, 8})
        shuffled.append(row(index, twelve[index]));
    QStringList twelveTitles;
    for (int number = 1; number <= 12; ++number)
        twelveTitles.append(QStringLiteral("第%1个点").arg(number));
    struct Case
    {
        const char *name;
        FakeServer::Reply reply;
        Mode mode;
        QList<Coordinate> places = {};
        QStringList titles = {};
        QStringList infos = {};
        QStringList errors = {};
    };
    const QList<Case> cases{
        {.name = "three rows",
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", rowsOf(twelve.mid(0, 3))}}),
         .mode = Mode::Display,
         .places = twelve.mid(0, 3),
         .titles = {"第1个点", "第2个点", "第3个点"}},
        {.name = "twelve rows out of order",
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", shuffled}}),
         .mode = Mode::Display,
         .places = twelve,
         .titles = twelveTitles},
        {.name = "no rows",
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", QJsonArray()}}),
         .mode = Mode::Editing},
        {.name = "Data null",
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", QJsonValue::Null}}),
         .mode = Mode::Editing,
         .infos = {CreateRouteModel::noPointsText()}},
        {.name = "Data an object",
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", row(0, origin)}}),
         .mode = Mode::Editing,
         .infos = {CreateRouteModel::noPointsText()}},
    };
    QList<Case> all = cases;
    for (const Failure &failure : failures)
        all.append(
            {.name = failure.name, .reply = failure.reply, .mode = Mode::Editing, .errors = failure.errors});
    for (const Case &test : all) {
        SCOPED_TRACE(test.name);
        server.reply("GET", gamePointsRoute, test.reply);
        server.clearReceived();
        CreateRouteModel fresh(RouteEditorSetup{.gameId = 3001}, services->server(), services->location(),
                               nullptr);
        FeedbackRecorder heard(&fresh);
        fresh.open();
        ASSERT_TRUE(waitUntil([&] { return heard.loading.size() == 2; }));
        EXPECT_EQ(heard.loading, QStringList({"Loading...", ""}));
        EXPECT_EQ(server.receivedTargets(), QStringList({routePointsTarget}));
        EXPECT_EQ(fresh.mode(), test.mode);
        EXPECT_EQ(titlesOf(fresh), test.titles);
        EXPECT_EQ(fresh.editButtonShown(), test.mode == Mode::Display);
        EXPECT_EQ(fresh.uploadButtonImage(),
                  test.mode == Mode::Display ? "next_step.png" : "sure_create.png");
        EXPECT_EQ(heard.infos, test.infos);
        EXPECT_EQ(heard.errors, test.errors);
        EXPECT_EQ(fresh.route().places(), test.places);
    }
}

TEST_F(CreateRouteModelTest, DrawingFollowsTheModeAndTheRoute)
{
    openWithPlaces(3);
    RouteDrawing editing = model->drawing();
    EXPECT_EQ(editing.mode, Mode::Editing);
    EXPECT_EQ(titlesOf(*model), QStringList({"删除此点标", "删除此点标", "删除此点标"}));
    ASSERT_EQ(editing.markers.size(), 3);
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(editing.markers[index].index, index);
        EXPECT_EQ(editing.markers[index].coordinate, zigzag(index));
        EXPECT_EQ(editing.markers[index].draggable, index == 2);
    }
    EXPECT_EQ(editing.line, QList<Coordinate>({zigzag(0), zigzag(1), zigzag(2)}));
    EXPECT_EQ(editing.rings, QList<RouteDrawing::Ring>({{zigzag(2), 100}, {zigzag(2), 300}}));
    EXPECT_EQ(model->lengthText(), QStringLiteral("%1m").arg(std::llround(model->route().length())));

    model->deletePlace(2);
    model->deletePlace(1);
    EXPECT_TRUE(model->drawing().line.isEmpty()) << "one place has no line";
    EXPECT_EQ(model->lengthText(), "0m");
    model->deletePlace(0);
    EXPECT_EQ(model->drawing(), RouteDrawing()) << "nothing left: no markers, no rings";
}

TEST_F(CreateRouteModelTest, EditingFollowsTheRulesAndSaysWhy)
{
    openWithPlaces(2);
    int drawn = 0;
    QObject::connect(model.get(), &CreateRouteModel::drawingChanged, [&] { ++drawn; });

    model->myMapClick(offset(120, 150 + 50)); // 50 m from the last place
    model->myMapClick(offset(120, 150 + 400));
    EXPECT_EQ(told.infos, QStringList(2, CreateRouteModel::ruleText()));
    EXPECT_EQ(model->route().count(), 2);
    EXPECT_EQ(drawn, 0) << "a refused tap draws nothing";

    model->myMapClick(zigzag(2));
    model->myMapClick(zigzag(3));
    told.clear();
    model->deletePlace(1); // its neighbours are 240 m apart: it goes
    EXPECT_EQ(model->route().places(), QList<Coordinate>({zigzag(0), zigzag(2), zigzag(3)}));
    model->deletePlace(1); // zigzag(0) and zigzag(3) would be 380 m apart: it stays
    EXPECT_EQ(told.infos, QStringList({CreateRouteModel::ruleText()}));
    EXPECT_EQ(model->route().count(), 3);

    const int before = drawn;
    model->dragEnded(1, offset(400, 0)); // not the last place: stays, but drawn again to put the flag back
    EXPECT_EQ(model->route().places()[1], zigzag(2));
    model->dragEnded(2, offset(240, 900)); // too far from the place before: back where it was
    EXPECT_EQ(model->route().places()[2], zigzag(3));
    model->dragEnded(2, offset(380, 120));
    EXPECT_EQ(model->route().places()[2], offset(380, 120));
    EXPECT_EQ(drawn, before + 3);

    model->sureCreate();
    EXPECT_EQ(told.infos.last(), CreateRouteModel::tooFewText());
    EXPECT_EQ(server.receivedTargets(), QStringList({routePointsTarget})) << "fewer than five are not sent";
}

TEST_F(CreateRouteModelTest, TheTwoHundredAndFirstPlaceIsRefusedWithAMessage)
{
    openWithPlaces(RouteModel::mostPlaces);
    int drawn = 0;
    QObject::connect(model.get(), &CreateRouteModel::drawingChanged, [&] { ++drawn; });
    model->myMapClick(zigzag(RouteModel::mostPlaces));
    EXPECT_EQ(told.infos, QStringList({"最多只能创建200个点哦..."}));
    EXPECT_EQ(model->route().count(), 200);
    EXPECT_EQ(drawn, 0);
}

TEST_F(CreateRouteModelTest, DisplayModeIgnoresTheMapUntilEditing)
{
    server.reply(
        "GET", gamePointsRoute,
        FakeServer::jsonReply(QJsonObject{
            {"Success", 1}, {"Data", rowsOf({zigzag(0), zigzag(1), zigzag(2), zigzag(3), zigzag(4)})}}));
    open();
    ASSERT_EQ(model->mode(), Mode::Display);
    EXPECT_TRUE(model->drawing().rings.isEmpty());
    model->myMapClick(zigzag(5));
    model->deletePlace(4);
    model->dragEnded(4, offset(600, 100));
    EXPECT_EQ(model->route().count(), 5);
    EXPECT_EQ(model->route().places()[4], zigzag(4));
    EXPECT_TRUE(told.infos.isEmpty());

    model->EditRoute();
    EXPECT_EQ(model->mode(), Mode::Editing);
    EXPECT_FALSE(model->editButtonShown());
    EXPECT_EQ(model->uploadButtonImage(), "sure_create.png");
    EXPECT_EQ(titlesOf(*model), QStringList(5, "删除此点标"));
    model->myMapClick(zigzag(5));
    EXPECT_EQ(model->route().count(), 6);
}

// The route's places on the server follow every edit: moves and deletes below what was sent before are sent
// again, from the first place that differs, and the route is read back at the end.
TEST_F(CreateRouteModelTest, UploadSendsWhatTheServerLacksThenReadsTheRouteBack)
{
    openWithPlaces(6);
    QObject::connect(model.get(), &CreateRouteModel::stateChanged, [this] {
        if (progress.isEmpty() || progress.last() != model->progressText())
            progress.append(model->progressText());
    });
    upload();
    QStringList expected{routePointsTarget};
    for (int index = 0; index < 6; ++index)
        expected.append(addTarget(index, zigzag(index)));
    expected.append(routePointsTarget);
    EXPECT_EQ(server.receivedTargets(), expected);
    EXPECT_EQ(progress, QStringList({"已上传:1", "已上传:2", "已上传:3", "已上传:4", "已上传:5", "已上传:6",
                                     "上传成功"}));
    EXPECT_EQ(model->mode(), Mode::Display) << "the route read back is shown";
    EXPECT_EQ(titlesOf(*model).last(), "第6个点");

    model->EditRoute();
    // The server has no call to delete a place: one it holds stays, and the player is told why.
    for (int index : {2, 5}) {
        told.clear();
        model->deletePlace(index);
        ASSERT_EQ(told.prompts.size(), 1);
        EXPECT_EQ(told.prompts.first().title, "提示");
        EXPECT_EQ(told.prompts.first().message, CreateRouteModel::heldText());
        EXPECT_EQ(told.prompts.first().buttonTitles(), QStringList({"确定"}));
        EXPECT_TRUE(told.infos.isEmpty());
        EXPECT_EQ(model->route().count(), 6);
    }
    const Coordinate moved = offset(640, 100);
    model->dragEnded(5, moved);
    const Coordinate added = offset(800, 100);
    model->myMapClick(added);
    ASSERT_EQ(model->route().count(), 7);
    server.clearReceived();
    progress.clear();
    upload();
    EXPECT_EQ(server.receivedTargets(),
              QStringList({addTarget(5, moved), addTarget(6, added), routePointsTarget}));
    EXPECT_EQ(progress, QStringList({"已上传:6", "已上传:7", "上传成功"}));
    EXPECT_TRUE(told.errors.isEmpty());
    EXPECT_EQ(model->route().places(),
              QList<Coordinate>({zigzag(0), zigzag(1), zigzag(2), zigzag(3), zigzag(4), moved, added}));
}

// "上传成功" is said only when the points read back are the route: a server that holds places past it (which
// nothing can delete), lacks a place it confirmed, or cannot be read is told otherwise.
TEST_F(CreateRouteModelTest, TheUploadSucceedsOnlyWhenTheServerHoldsTheRoute)
{
    struct Case
    {
        const char *name;
        // Places the server holds before the editor opens, unseen since reading them fails.
        int heldBefore = 0;
        // The fifth place is answered Success 1 but not kept.
        bool dropsTheFifth = false;
        bool readBackFails = false;
        QStringList errors;
        QString progress;
        Mode mode;
        int places;
    };
    const Case cases[] = {
        {.name = "the server holds seven places the editor never saw",
         .heldBefore = 7,
         .errors = {CreateRouteModel::serverHoldsMoreText(2)},
         .progress = "已上传:5",
         .mode = Mode::Display,
         .places = 7},
        {.name = "the server drops a place it confirmed",
         .dropsTheFifth = true,
         .errors = {CreateRouteModel::retryText()},
         .progress = "已上传:4",
         .mode = Mode::Editing,
         .places = 5},
        {.name = "the points cannot be read back",
         .readBackFails = true,
         .errors = {"网络不稳定，结果未能确认，请稍后查看"},
         .progress = "已上传:5",
         .mode = Mode::Editing,
         .places = 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard lock(mutex);
            held.clear();
            for (int index = 0; index < c.heldBefore; ++index)
                held[index] = offset(1000 + 150.0 * index, 500);
            adds = 0;
            failAt = c.dropsTheFifth ? 5 : 0;
            failWith = FakeServer::jsonReply(QJsonObject{{"Success", 1}});
            keepFailedPlace = false;
        }
        makeModel(RouteEditorSetup{.gameId = 3001}, services->server(), services->location(), nullptr);
        told.clear();
        if (c.heldBefore > 0)
            server.replyOnce("GET", gamePointsRoute, {.body = R"({"Success":1})", .cutAfterBytes = 0});
        openWithPlaces(5);
        ASSERT_TRUE(told.errors.isEmpty());
        if (c.readBackFails)
            server.replyOnce("GET", gamePointsRoute, serverError());

        upload();
        EXPECT_EQ(told.errors, c.errors);
        EXPECT_EQ(model->progressText(), c.progress);
        EXPECT_EQ(model->mode(), c.mode);
        EXPECT_EQ(model->route().count(), c.places);
    }
}

// On display the upload button ("完成路线") finishes the route: back to the route step, nothing sent. While
// editing with nothing changed it only reads the route back.
TEST_F(CreateRouteModelTest, OnDisplayTheButtonGoesBackAndWhileEditingNothingLeftOnlyReadsBack)
{
    server.reply(
        "GET", gamePointsRoute,
        FakeServer::jsonReply(QJsonObject{
            {"Success", 1}, {"Data", rowsOf({zigzag(0), zigzag(1), zigzag(2), zigzag(3), zigzag(4)})}}));
    open();
    int wentBack = 0;
    QObject::connect(model.get(), &CreateRouteModel::goBack, [&] { ++wentBack; });
    server.clearReceived();
    model->sureCreate();
    EXPECT_EQ(wentBack, 1);
    EXPECT_FALSE(model->isUploading());
    EXPECT_FALSE(server.waitForRequests(1, 300)) << "nothing is sent";
    EXPECT_EQ(model->progressText(), "");

    model->EditRoute();
    upload();
    EXPECT_EQ(wentBack, 1);
    EXPECT_EQ(server.receivedTargets(), QStringList({routePointsTarget}));
    EXPECT_EQ(model->progressText(), "上传成功");
    EXPECT_EQ(model->mode(), Mode::Display);
}

// A refused place stops the chain there; the next press sends from there.
TEST_F(CreateRouteModelTest, ARefusalStopsTheChainWhereTheNextPressResumes)
{
    failAt = 3;
    failWith = refusal();
    openWithPlaces(5);
    server.clearReceived();

    upload();
    EXPECT_EQ(server.receivedTargets(),
              QStringList({addTarget(0, zigzag(0)), addTarget(1, zigzag(1)), addTarget(2, zigzag(2))}));
    EXPECT_EQ(model->progressText(), "已上传:2");
    EXPECT_EQ(told.errors, QStringList({CreateRouteModel::retryText()}));
    EXPECT_EQ(model->mode(), Mode::Editing);

    server.clearReceived();
    upload();
    EXPECT_EQ(server.receivedTargets(), QStringList({addTarget(2, zigzag(2)), addTarget(3, zigzag(3)),
                                                     addTarget(4, zigzag(4)), routePointsTarget}));
    EXPECT_EQ(model->progressText(), "上传成功");
    EXPECT_EQ(model->mode(), Mode::Display);
}

// A place whose answer is lost may have been taken: it is never sent again by itself, and the points the
// server holds are read. Held, the chain goes on; not held, it stops where the server's route ends, and the
// next press sends from there; unread, the player is told the result is unknown. "上传成功" comes only once
// the server holds every place.
TEST_F(CreateRouteModelTest, ALostPlaceIsCheckedAgainstThePointsTheServerHolds)
{
    struct Check
    {
        const char *name;
        bool kept;
        bool pointsFail = false;
        QStringList errors = {};
    };
    const QList<Check> checks{
        {.name = "held", .kept = true},
        {.name = "not held", .kept = false, .errors = {CreateRouteModel::retryText()}},
        {.name = "the points failing",
         .kept = true,
         .pointsFail = true,
         .errors = {"网络不稳定，结果未能确认，请稍后查看"}},
    };
    QList<LostReply> outcomes = lostReplies;
    outcomes.append({"a body that is not JSON", {.contentType = "text/html", .body = "<html>busy</html>"}});
    for (const LostReply &lost : outcomes) {
        for (const Check &check : checks) {
            SCOPED_TRACE(std::string(lost.name) + ", " + check.name);
            {
                std::lock_guard lock(mutex);
                held.clear();
                adds = 0;
                failAt = 3;
                failWith = lost.reply;
                keepFailedPlace = check.kept;
            }
            makeModel(RouteEditorSetup{.gameId = 3001}, services->server(), services->location(), nullptr);
            told.clear();
            openWithPlaces(5);
            progress.clear();
            QObject::connect(model.get(), &CreateRouteModel::stateChanged, [this] {
                if (progress.isEmpty() || progress.last() != model->progressText())
                    progress.append(model->progressText());
            });
            server.clearReceived();
            if (check.pointsFail)
                server.replyOnce("GET", gamePointsRoute, serverError());

            upload();
            EXPECT_FALSE(server.waitForRequests(server.receivedTargets().size() + 1, 300));
            const QStringList targets = server.receivedTargets();
            EXPECT_EQ(targets.count(addTarget(2, zigzag(2))), 1);
            EXPECT_EQ(targets.mid(0, 4), QStringList({addTarget(0, zigzag(0)), addTarget(1, zigzag(1)),
                                                      addTarget(2, zigzag(2)), routePointsTarget}));
            EXPECT_TRUE(told.loading.contains("网络不稳定，正在确认结果..."));
            EXPECT_EQ(told.errors, check.errors);
            if (check.errors.isEmpty()) {
                EXPECT_EQ(targets.mid(4),
                          QStringList({addTarget(3, zigzag(3)), addTarget(4, zigzag(4)), routePointsTarget}));
                EXPECT_EQ(progress, QStringList({"已上传:1", "已上传:2", "已上传:3", "已上传:4", "已上传:5",
                                                 "上传成功"}));
                EXPECT_EQ(model->mode(), Mode::Display);
                continue;
            }
            EXPECT_EQ(targets.size(), 4);
            EXPECT_FALSE(progress.contains("上传成功"));
            EXPECT_EQ(model->progressText(), "已上传:2");
            EXPECT_EQ(model->mode(), Mode::Editing);

            // The next press sends from the first place the server is not known to hold.
            server.clearReceived();
            upload();
            EXPECT_EQ(server.receivedTargets(), QStringList({addTarget(2, zigzag(2)), addTarget(3, zigzag(3)),
                                                             addTarget(4, zigzag(4)), routePointsTarget}));
            EXPECT_EQ(model->progressText(), "上传成功");
        }
    }
}

TEST_F(CreateRouteModelTest, APlaceThatCannotBeSentStopsTheChain)
{
    TestServices offline{goneServerUrl()};
    offline->session().saveToken("tok-1", "Token");
    CreateRouteModel editor(RouteEditorSetup{.gameId = 3001}, offline->server(), offline->location(),
                            nullptr);
    FeedbackRecorder heard(&editor);
    for (int index = 0; index < 5; ++index)
        editor.myMapClick(zigzag(index));
    editor.sureCreate();
    ASSERT_TRUE(waitUntil([&] { return !editor.isUploading() && !editor.isLoading(); }));
    EXPECT_EQ(heard.errors, QStringList({CreateRouteModel::retryText()}));
    EXPECT_FALSE(heard.loading.contains("网络不稳定，正在确认结果..."));
    EXPECT_EQ(editor.progressText(), "");
}

TEST_F(CreateRouteModelTest, WhileTheChainRunsPressesAndTheMapChangeNothing)
{
    openWithPlaces(5);
    holdFirstAdd = true;
    server.clearReceived();
    model->sureCreate();
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_TRUE(model->isUploading());

    model->sureCreate();
    model->myMapClick(zigzag(5));
    model->deletePlace(4);
    model->dragEnded(4, offset(600, 100));
    model->EditRoute();
    EXPECT_EQ(model->route().count(), 5);
    EXPECT_EQ(model->route().places()[4], zigzag(4));
    EXPECT_TRUE(told.infos.isEmpty()) << "nothing is refused: it is not heard";

    gate.set_value();
    ASSERT_TRUE(waitUntil([&] { return !model->isUploading() && !model->isLoading(); }));
    QStringList expected;
    for (int index = 0; index < 5; ++index)
        expected.append(addTarget(index, zigzag(index)));
    expected.append(routePointsTarget);
    EXPECT_EQ(server.receivedTargets(), expected);
    EXPECT_EQ(model->progressText(), "上传成功");
}

TEST_F(CreateRouteModelTest, FirstFixCentresTheMapAndMyLocationCentresOnTheLatest)
{
    QList<Coordinate> centred;
    QList<Coordinate> shown;
    QObject::connect(model.get(), &CreateRouteModel::centreRequested,
                     [&](Coordinate at) { centred.append(at); });
    QObject::connect(model.get(), &CreateRouteModel::userLocationChanged,
                     [&](Coordinate at, double) { shown.append(at); });
    model->myLocation();
    EXPECT_TRUE(centred.isEmpty()) << "no fix yet: nowhere to go";

    open();
    services.positions()->deliver(zigzag(0).latitude, zigzag(0).longitude, 5);
    services.positions()->deliver(zigzag(1).latitude, zigzag(1).longitude, 5);
    EXPECT_EQ(shown, QList<Coordinate>({zigzag(0), zigzag(1)}));
    EXPECT_EQ(centred, QList<Coordinate>({zigzag(0)}));
    model->myLocation();
    EXPECT_EQ(centred, QList<Coordinate>({zigzag(0), zigzag(1)}));
}

// The stop button stops the location service and hides the position; my-location follows it again and the
// map goes to the next fix.
TEST_F(CreateRouteModelTest, StopLocateStopsFollowingUntilMyLocation)
{
    QList<Coordinate> centred;
    QList<Coordinate> shown;
    QObject::connect(model.get(), &CreateRouteModel::centreRequested,
                     [&](Coordinate at) { centred.append(at); });
    QObject::connect(model.get(), &CreateRouteModel::userLocationChanged,
                     [&](Coordinate at, double) { shown.append(at); });
    open();
    EXPECT_TRUE(model->followsPosition());
    EXPECT_TRUE(services->location().isRunning());
    services.positions()->deliver(zigzag(0).latitude, zigzag(0).longitude, 5);

    int changes = 0;
    QObject::connect(model.get(), &CreateRouteModel::stateChanged, [&] { ++changes; });
    model->stopLocate();
    EXPECT_FALSE(model->followsPosition());
    EXPECT_FALSE(services->location().isRunning());
    EXPECT_EQ(changes, 1);
    services.positions()->deliver(zigzag(1).latitude, zigzag(1).longitude, 5);
    EXPECT_EQ(shown, QList<Coordinate>({zigzag(0)})) << "not heard once stopped";
    model->stopLocate();
    EXPECT_EQ(changes, 1) << "stopped once";

    model->myLocation();
    EXPECT_TRUE(model->followsPosition());
    EXPECT_TRUE(services->location().isRunning());
    EXPECT_EQ(centred, QList<Coordinate>({zigzag(0)})) << "the old fix is not where the player is";
    services.positions()->deliver(zigzag(2).latitude, zigzag(2).longitude, 5);
    services.positions()->deliver(zigzag(3).latitude, zigzag(3).longitude, 5);
    EXPECT_EQ(shown, QList<Coordinate>({zigzag(0), zigzag(2), zigzag(3)}));
    EXPECT_EQ(centred, QList<Coordinate>({zigzag(0), zigzag(2)}));
}

// A game's route opens with all its places in view, and a fix does not take the map away from it; asked, the
// map still goes to the player.
TEST_F(CreateRouteModelTest, AnExistingRouteOpensInViewAndAFixLeavesItThere)
{
    const QList<Coordinate> five{zigzag(0), zigzag(1), zigzag(2), zigzag(3), zigzag(4)};
    for (int index = 0; index < 5; ++index)
        held[index] = five[index];
    QList<QList<Coordinate>> inView;
    QList<Coordinate> centred;
    QObject::connect(model.get(), &CreateRouteModel::placesInViewRequested,
                     [&](const QList<Coordinate> &places) { inView.append(places); });
    QObject::connect(model.get(), &CreateRouteModel::centreRequested,
                     [&](Coordinate at) { centred.append(at); });
    open();
    EXPECT_EQ(inView, QList<QList<Coordinate>>({five}));
    const Coordinate away = offset(0, -781);
    services.positions()->deliver(away.latitude, away.longitude, 5);
    EXPECT_TRUE(centred.isEmpty());
    model->myLocation();
    EXPECT_EQ(centred, QList<Coordinate>({away}));

    // An upload's read-back leaves the map where the player laid the route.
    model->EditRoute();
    model->myMapClick(zigzag(5));
    upload();
    EXPECT_EQ(model->progressText(), "上传成功");
    EXPECT_EQ(inView.size(), 1);
}

} // namespace
