/*
 * Tests for AssembleMapModel, which reads gathering orders inside a latitude/longitude box from
 * the fake server, turns each order with a usable place into a pin, and asks the map to centre on
 * the last pin or on the player's first position. The fixture records every pinsChanged as one
 * draw and every centreRequested coordinate, so tests can count draws and centrings. The tests fix
 * the order of calls the model depends on: the first draw needs both appeared() and a load()
 * reply, refresh() waits out its delay before asking, and destroying the model stops the location
 * service.
 */
#include "friends/AssembleMapModel.h"

#include "app/AppServices.h"
#include "platform/location/LocationService.h"
#include "platform/location/ScriptedPositionSource.h"
#include "session/TokenManage.h"
#include "support/ModelFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using platform::Coordinate;
using Pin = AssembleMapModel::Pin;

// The * stands for the token segment of the path, which requests in these tests carry as tok-1.
const QString boxRoute = "/api/*/KX_JiJie/GetJiJieByLatLng";

// Builds one order as the server lists it, with latitude and longitude as strings so cases can
// feed text that is no number; the title is "集结" plus the IIDD, and the address and time are
// fixed.
QJsonObject order(const QString &iidd, const QString &lat, const QString &lng)
{
    return {{"IIDD", iidd},  {"Title", "集结" + iidd},    {"ADRLat", lat},
            {"ADRLng", lng}, {"ADRText", "深圳市南山区"}, {"JJDateTime", "2024-04-06 06:30"}};
}

// The title a pin must carry, with the IIDD filling both %1 slots and the raw lat and lng text in
// the middle; titleOf("7", " 22.5 ", "113.9  ") keeps those blanks even though the pin's
// coordinate is read as 22.5, 113.9.
QString titleOf(const QString &iidd, const QString &lat, const QString &lng)
{
    return QStringLiteral("标题为:集结%1 纬度:%2 经度:%3 IIDD:%1 集结令时间:2024-04-06 06:30")
        .arg(iidd, lat, lng);
}

// A successful reply: "Success" 1 with the orders under "Data".
QJsonObject ordersReply(const QJsonArray &orders)
{
    return {{"Success", 1}, {"Data", orders}};
}

class AssembleMapModelTest : public ModelFixture<AssembleMapModel>
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        // Building through remake() gives every test the same counters and connections as a test
        // that rebuilds mid-way.
        remake();
    }

    // Builds a fresh model on the shared server and location service and zeroes prompts, draws and
    // centres before connecting, so a loop case never sees the draws or centrings of the case
    // before it.
    void remake()
    {
        makeModel(services->server(), services->location());
        told.clear();
        draws = 0;
        centres.clear();
        // Each pinsChanged counts as one draw, including a draw that ends up with no pins.
        QObject::connect(model.get(), &AssembleMapModel::pinsChanged, [this] { ++draws; });
        QObject::connect(model.get(), &AssembleMapModel::centreRequested,
                         [this](Coordinate at) { centres.append(at); });
    }

    // endsWith yields a bool that adds 0 or 1, so only box requests are counted among everything
    // received.
    int boxRequests() const
    {
        int count = 0;
        for (const FakeServer::Request &request : server.receivedRequests())
            count += request.path.endsWith("GetJiJieByLatLng");
        return count;
    }

    int draws = 0;
    QList<Coordinate> centres;
};

// An order gets a pin only at a place on the map; two at one place get two pins. The centre is the last pin.
TEST(GatheringOrderMapPins, OnlyOrdersAtAPlaceGetAPin)
{
    const struct
    {
        const char *what;
        QString lat, lng;
        // Empty when the order must get no pin at all.
        std::optional<Coordinate> at;
    } cases[] = {
        {"a place", "22.5405", "113.9530", Coordinate{22.5405, 113.9530}},
        {"blanks around the numbers", " 22.5 ", "113.9  ", Coordinate{22.5, 113.9}},
        {"south and west", "-33.86", "-70.65", Coordinate{-33.86, -70.65}},
        {"the edges", "90", "-180", Coordinate{90, -180}},
        {"a latitude that is no number", "abc", "113.9", std::nullopt},
        {"a number with text after it", "22.5abc", "113.9", std::nullopt},
        {"empty", "", "", std::nullopt},
        {"a longitude missing", "22.5", "", std::nullopt},
        {"latitude out of range", "90.5", "113.9", std::nullopt},
        {"longitude out of range", "22.5", "181", std::nullopt},
        {"not finite", "nan", "inf", std::nullopt},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.what);
        // pinOf is static, so each case is checked without a model or server; the IIDD is "7"
        // throughout.
        const std::optional<Pin> pin = AssembleMapModel::pinOf(JijieOrder(order("7", each.lat, each.lng)));
        ASSERT_EQ(pin.has_value(), each.at.has_value());
        if (pin) {
            EXPECT_EQ(pin->coordinate, *each.at);
            EXPECT_EQ(pin->title, titleOf("7", each.lat, each.lng));
        }
    }
    // Here the place fields are JSON numbers rather than strings and IIDD, Title and time are
    // absent: a pin is still made, the numbers written as 22.5 and 113, and the absent fields
    // leave their slots empty.
    EXPECT_EQ(AssembleMapModel::pinOf(JijieOrder(QJsonObject{{"ADRLat", 22.5}, {"ADRLng", 113}})),
              (Pin{{22.5, 113}, "标题为: 纬度:22.5 经度:113 IIDD: 集结令时间:"}))
        << "numbers read as their text; missing fields empty";
}

TEST_F(AssembleMapModelTest, OnePinPerOrderAtAPlaceCentredOnTheLast)
{
    // Order 2's latitude is no number, 3 is empty and 6 has latitude 95, beyond 90, so only 1, 4
    // and 5 get pins, 4 and 5 at one place.
    server.replyJson("GET", boxRoute,
                     ordersReply({order("1", "22.5405", "113.9530"), order("2", "abc", "113.9"),
                                  order("3", "", ""), order("4", "22.5183", "113.9446"),
                                  order("5", "22.5183", "113.9446"), order("6", "95", "113.9")}));
    // The appearance comes before load(), so the draw happens as soon as the reply arrives.
    model->appeared();
    model->load();
    ASSERT_TRUE(waitUntil([&] { return draws == 1; }));
    // The first request spans 0 to 180 in both latitude and longitude and asks for page 1.
    EXPECT_EQ(server.receivedTargets().first(),
              "/api/tok-1/KX_JiJie/GetJiJieByLatLng?minLat=0&minLng=0&maxLat=180&maxLng=180&PageNo=1");
    // orders() keeps all six orders, including those that got no pin.
    EXPECT_EQ(model->orders().size(), 6);
    EXPECT_EQ(model->pins(), (QList<Pin>{{{22.5405, 113.9530}, titleOf("1", "22.5405", "113.9530")},
                                         {{22.5183, 113.9446}, titleOf("4", "22.5183", "113.9446")},
                                         {{22.5183, 113.9446}, titleOf("5", "22.5183", "113.9446")}}));
    // The centre is order 5's place, the last pin, not the first.
    EXPECT_EQ(model->centre(), (Coordinate{22.5183, 113.9446}));
    EXPECT_EQ(centres, (QList<Coordinate>{{22.5183, 113.9446}}));

    // locate() asks again for the same centre, so a second entry is recorded.
    model->locate();
    EXPECT_EQ(centres.size(), 2) << "locate centres there again";
}

// Without a pin nothing is centred, and locate does nothing; a reply without an array of orders draws none.
TEST_F(AssembleMapModelTest, NoPinNoCentre)
{
    // None of these bodies yields a pin: an empty array, no Data, null Data, an object where an
    // array is expected, and an array whose elements are no orders or have a latitude that is no
    // number.
    const QByteArray bodies[] = {
        R"({"Success":1,"Data":[]})",
        R"({"Success":1})",
        R"({"Success":1,"Data":null})",
        R"({"Success":1,"Data":{"IIDD":"1","ADRLat":"22.5","ADRLng":"113.9"}})",
        R"({"Success":1,"Data":[1,"x",{"ADRLat":"abc","ADRLng":"113.9"}]})",
    };
    for (const QByteArray &body : bodies) {
        SCOPED_TRACE(body.toStdString());
        // A fresh model per body keeps draws == 1 tied to this body's reply alone.
        remake();
        server.reply("GET", boxRoute, {.body = body});
        model->appeared();
        model->load();
        // A reply without pins still emits pinsChanged once, which this wait relies on.
        ASSERT_TRUE(waitUntil([&] { return draws == 1; }));
        model->locate();
        EXPECT_TRUE(model->pins().isEmpty());
        // centre() holds no coordinate when there is no pin.
        EXPECT_FALSE(model->centre());
        EXPECT_TRUE(centres.isEmpty());
    }
}

// The first reply is drawn once both it and the first appearance came, whichever is second; a later
// appearance draws nothing again.
TEST_F(AssembleMapModelTest, TheFirstOrdersAreDrawnOnceBothReplyAndAppearanceCame)
{
    // One reply serves both cases; remake() per case separates their draws and centrings.
    server.replyJson("GET", boxRoute, ordersReply({order("1", "22.54", "113.95")}));
    const struct
    {
        const char *what;
        bool appearsFirst;
    } cases[] = {{"reply before the appearance", false}, {"appearance before the reply", true}};
    for (const auto &each : cases) {
        SCOPED_TRACE(each.what);
        remake();
        if (each.appearsFirst)
            model->appeared();
        model->load();
        // Waiting on the orders rather than a draw lets the reply-first case confirm that nothing
        // was drawn yet.
        ASSERT_TRUE(waitUntil([&] { return !model->orders().isEmpty(); }));
        EXPECT_EQ(draws, each.appearsFirst ? 1 : 0);
        // Two more appearances after the first leave the count at one draw and one centring.
        model->appeared();
        model->appeared();
        EXPECT_EQ(draws, 1);
        EXPECT_EQ(model->pins().size(), 1);
        EXPECT_EQ(centres, (QList<Coordinate>{{22.54, 113.95}}));
    }
}

// A refresh asks again after its second and its reply replaces the pins, titles and all; quick taps ask
// once. A failed refresh keeps the pins and says so.
TEST_F(AssembleMapModelTest, ARefreshReplacesThePins)
{
    server.replyJson("GET", boxRoute,
                     ordersReply({order("1", "22.54", "113.95"), order("2", "22.55", "113.96")}));
    model->appeared();
    model->load();
    ASSERT_TRUE(waitUntil([&] { return draws == 1; }));

    server.replyJson("GET", boxRoute, ordersReply({order("3", "22.51", "113.94")}));
    // Two refreshes in quick succession: the first request is still the only box request right
    // after them.
    model->refresh();
    model->refresh();
    EXPECT_EQ(boxRequests(), 1) << "nothing is asked before the second has passed";
    // After the delay one new request goes out, and its reply replaces orders 1 and 2 with order 3
    // alone.
    ASSERT_TRUE(waitUntil([&] { return draws == 2; }));
    EXPECT_EQ(model->pins(), (QList<Pin>{{{22.51, 113.94}, titleOf("3", "22.51", "113.94")}}));
    EXPECT_EQ(model->centre(), (Coordinate{22.51, 113.94}));
    EXPECT_EQ(centres.last(), (Coordinate{22.51, 113.94}));
    EXPECT_EQ(boxRequests(), 2);

    // The next refresh gets a 500; the error is told while pins and the draw count stay as they
    // were.
    server.reply("GET", boxRoute, {.status = 500, .body = "{}"});
    model->refresh();
    ASSERT_TRUE(waitUntil([&] { return !told.errors.isEmpty(); }));
    EXPECT_EQ(told.errors, QStringList{"加载失败"});
    EXPECT_EQ(model->pins().size(), 1);
    EXPECT_EQ(draws, 2);
}

// The player's position is shown as it comes; the first one centres the map only while no order did.
TEST_F(AssembleMapModelTest, ThePlayersPositionIsShown)
{
    QList<Coordinate> positions;
    // Records each userLocationChanged position; the accuracy argument is ignored.
    QObject::connect(model.get(), &AssembleMapModel::userLocationChanged,
                     [&](Coordinate at, double) { positions.append(at); });
    server.replyJson("GET", boxRoute, ordersReply({order("1", "22.54", "113.95")}));
    // load() without an appearance: the first position arrives while no order has centred the map,
    // so it is centred there.
    model->load();
    services.positions()->deliver(22.5416, 113.9436, 5);
    ASSERT_TRUE(waitUntil([&] { return !model->orders().isEmpty(); }));
    // This appearance completes reply plus appearance, so order 1's place is centred second; the
    // later position is shown but not centred.
    model->appeared();
    services.positions()->deliver(22.5420, 113.9440, 5);
    EXPECT_EQ(positions, (QList<Coordinate>{{22.5416, 113.9436}, {22.5420, 113.9440}}));
    EXPECT_EQ(centres, (QList<Coordinate>{{22.5416, 113.9436}, {22.54, 113.95}}));
}

// The map follows positions only while it is open: closing it stops the location service, and a map that
// never opened leaves the service to whoever runs it.
TEST_F(AssembleMapModelTest, ClosingStopsTheLocationService)
{
    // The service runs before the model exists; a model that loaded still stops it when destroyed.
    services->location().start();
    remake();
    EXPECT_TRUE(services->location().isRunning());
    model->load();
    model.reset();
    EXPECT_FALSE(services->location().isRunning());
}

} // namespace
