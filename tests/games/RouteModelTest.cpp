#include "games/RouteModel.h"

#include <GeographicLib/Geodesic.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

using platform::Coordinate;

namespace {

// A flat test plane: a place's latitude and longitude are metres east and north of an origin, so a case can
// put a place exactly 100 or 300 m away without the geodesic's rounding.
double planeMetres(Coordinate from, Coordinate to)
{
    return std::hypot(to.latitude - from.latitude, to.longitude - from.longitude);
}

RouteModel planeRoute(const QList<Coordinate> &places)
{
    RouteModel route(planeMetres);
    for (const Coordinate &place : places) {
        if (!route.add(place))
            ADD_FAILURE() << "the route's own place " << place.latitude << "," << place.longitude
                          << " was refused";
    }
    return route;
}

// The place `metres` from `from` along the WGS84 geodesic leaving at `azimuth` degrees.
Coordinate along(Coordinate from, double azimuth, double metres)
{
    Coordinate to;
    GeographicLib::Geodesic::WGS84().Direct(from.latitude, from.longitude, azimuth, metres, to.latitude,
                                            to.longitude);
    return to;
}

TEST(RouteModelTest, AddsTheFirstPlaceAnywhereAndTheNextOnlyBetweenTheRings)
{
    struct Case
    {
        const char *name;
        double metresFromLast;
        bool added;
    };
    const Case cases[] = {
        {"just inside the inner ring", 99.9, false},
        {"on the inner ring", 100, true},
        {"between the rings", 200, true},
        {"on the outer ring", 300, true},
        {"just outside the outer ring", 300.1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RouteModel route = planeRoute({{5000, -7000}});
        const Coordinate at{5000, -7000 + c.metresFromLast};
        EXPECT_EQ(route.mayAdd(at), c.added);
        EXPECT_EQ(route.add(at), c.added);
        const QList<Coordinate> expected =
            c.added ? QList<Coordinate>{{5000, -7000}, at} : QList<Coordinate>{{5000, -7000}};
        EXPECT_EQ(route.places(), expected);
    }

    RouteModel empty(planeMetres);
    EXPECT_TRUE(empty.add({1e6, -1e6}));
    EXPECT_EQ(empty.places(), (QList<Coordinate>{{1e6, -1e6}}));
}

// The default distance is the geodesic: the rings are metres on the ground, whatever the degrees.
TEST(RouteModelTest, MeasuresAlongTheGeodesicByDefault)
{
    const Coordinate start{22.562138, 113.950000};
    struct Case
    {
        double metres;
        bool added;
    };
    const Case cases[] = {{99.5, false}, {100.5, true}, {299.5, true}, {300.5, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.metres);
        RouteModel route;
        ASSERT_TRUE(route.add(start));
        EXPECT_EQ(route.add(along(start, 37, c.metres)), c.added);
        EXPECT_NEAR(route.length(), c.added ? c.metres : 0, 1e-6);
    }
}

// Only the last place can move: the model has no call that moves another one, so no test tries.
TEST(RouteModelTest, MovesTheLastPlaceOnlyBetweenTheRingsOfThePlaceBeforeIt)
{
    struct Case
    {
        const char *name;
        QList<Coordinate> route;
        Coordinate to;
        bool moved;
    };
    const Case cases[] = {
        {.name = "a lone place, far away", .route = {{0, 0}}, .to = {40000, -90000}, .moved = true},
        {.name = "on the inner ring", .route = {{0, 0}, {0, 200}}, .to = {100, 0}, .moved = true},
        {.name = "between the rings", .route = {{0, 0}, {0, 200}}, .to = {-150, 200}, .moved = true},
        {.name = "on the outer ring", .route = {{0, 0}, {0, 200}}, .to = {0, -300}, .moved = true},
        {.name = "inside the inner ring", .route = {{0, 0}, {0, 200}}, .to = {0, 99.9}, .moved = false},
        {.name = "outside the outer ring", .route = {{0, 0}, {0, 200}}, .to = {0, 300.1}, .moved = false},
        // The place before the last decides, not the first.
        {.name = "150 m from the place before the last, 50 m from the first",
         .route = {{0, 0}, {0, 200}, {0, 400}},
         .to = {0, 50},
         .moved = true},
        {.name = "50 m from the place before the last, 250 m from the first",
         .route = {{0, 0}, {0, 200}, {0, 400}},
         .to = {0, 250},
         .moved = false},
        {.name = "no place to move", .route = {}, .to = {0, 0}, .moved = false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RouteModel route = planeRoute(c.route);
        EXPECT_EQ(route.moveLast(c.to), c.moved);
        QList<Coordinate> expected = c.route;
        if (c.moved)
            expected.last() = c.to;
        EXPECT_EQ(route.places(), expected);
    }
}

TEST(RouteModelTest, RemovesAMiddlePlaceOnlyWhenItsNeighboursStayBetweenTheRings)
{
    // Legs of 150, 100, 200 and 250 m; the fourth place turns back so its neighbours are 50 m apart.
    const QList<Coordinate> five{{0, 0}, {150, 0}, {250, 0}, {450, 0}, {200, 0}};
    struct Case
    {
        const char *name;
        QList<Coordinate> route;
        int index;
        bool removed;
    };
    const Case cases[] = {
        {"a middle place whose neighbours are 250 m apart", five, 1, true},
        {"a middle place whose neighbours are 300 m apart", five, 2, true},
        {"a middle place whose neighbours would be 50 m apart", five, 3, false},
        {"a middle place whose neighbours would be 550 m apart",
         {{0, 0}, {0, 150}, {0, 450}, {0, 700}},
         2,
         false},
        {"the first place", five, 0, true},
        {"the last place", five, 4, true},
        {"the only place", {{7, 7}}, 0, true},
        {"below the first index", five, -1, false},
        {"past the last index", five, 5, false},
        {"from an empty route", {}, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RouteModel route = planeRoute(c.route);
        EXPECT_EQ(route.remove(c.index), c.removed);
        QList<Coordinate> expected = c.route;
        if (c.removed)
            expected.removeAt(c.index);
        EXPECT_EQ(route.places(), expected);
    }
}

// Sends what the cursor asks for until the server holds the whole route, confirming each place as the
// server's reply would; returns the indexes sent.
QList<int> uploadAll(RouteModel &route)
{
    QList<int> sent;
    while (route.nextUpload() < route.count() && sent.size() <= route.count()) {
        sent.append(route.nextUpload());
        route.confirmUploaded(sent.last());
    }
    return sent;
}

TEST(RouteModelTest, UploadsExactlyThePlacesChangedSinceTheServerConfirmedThem)
{
    RouteModel route = planeRoute({{0, 0}, {0, 150}, {0, 300}, {0, 450}, {0, 600}, {0, 750}});
    EXPECT_EQ(uploadAll(route), (QList<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(route.serverPlaces(), route.places());

    ASSERT_TRUE(route.moveLast({100, 700}));
    ASSERT_TRUE(route.add({100, 900}));
    // The moved place and the new one; places 0 to 4 are as the server holds them.
    EXPECT_EQ(route.nextUpload(), 5);
    EXPECT_EQ(uploadAll(route), (QList<int>{5, 6}));
    EXPECT_EQ(route.serverPlaces(), route.places());
    EXPECT_FALSE(route.serverHoldsMore());
}

// The server has no call that deletes a place: one it holds stays, so the route never becomes one the server
// cannot hold. Places past what it holds go as any other.
TEST(RouteModelTest, APlaceTheServerHoldsIsNeverRemoved)
{
    const QList<Coordinate> five{{0, 0}, {0, 150}, {0, 300}, {0, 450}, {0, 600}};
    struct Case
    {
        const char *name;
        int held;
        int index;
        bool removed;
    };
    const Case cases[] = {
        {"the first of three held", 3, 0, false},
        {"a middle one held", 3, 1, false},
        {"the last held", 3, 2, false},
        {"the first not held, in the middle", 3, 3, true},
        {"the last, not held", 3, 4, true},
        {"the last of a route held whole", 5, 4, false},
        {"the first of a route held whole", 5, 0, false},
        {"any, with nothing held", 0, 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RouteModel route = planeRoute(five);
        route.takeServerPlaces(five.mid(0, c.held));
        EXPECT_EQ(route.serverHolds(c.index), c.index < c.held);
        EXPECT_EQ(route.remove(c.index), c.removed);
        EXPECT_EQ(route.count(), c.removed ? 4 : 5);
        EXPECT_FALSE(route.serverHoldsMore());
    }

    // A route read from the server holds on to every place, and the last still moves.
    RouteModel loaded(planeMetres);
    loaded.loadFromServer(five);
    for (int index = 0; index < 5; ++index)
        EXPECT_FALSE(loaded.remove(index)) << index;
    EXPECT_TRUE(loaded.moveLast({100, 500}));
    EXPECT_EQ(loaded.nextUpload(), 4);

    // A server holding more than the route, which nothing here can shorten, is seen.
    RouteModel shorter = planeRoute(five.mid(0, 4));
    shorter.takeServerPlaces(five);
    EXPECT_TRUE(shorter.serverHoldsMore());
}

TEST(RouteModelTest, TakesAtMostTwoHundredPlaces)
{
    RouteModel route(planeMetres);
    for (int index = 0; index < RouteModel::mostPlaces; ++index)
        ASSERT_TRUE(route.add({0, 200.0 * index})) << index;
    EXPECT_TRUE(route.isFull());
    const Coordinate next{0, 200.0 * RouteModel::mostPlaces};
    EXPECT_FALSE(route.mayAdd(next));
    EXPECT_FALSE(route.add(next));
    EXPECT_EQ(route.count(), 200);
    EXPECT_EQ(route.places().last(), (Coordinate{0, 200.0 * 199}));

    // One place less, and there is room again.
    ASSERT_TRUE(route.remove(199));
    EXPECT_FALSE(route.isFull());
    EXPECT_TRUE(route.add({0, 200.0 * 199}));
}

TEST(RouteModelTest, ResendsFromThePlaceTheServerDidNotConfirm)
{
    RouteModel route = planeRoute({{0, 0}, {0, 200}, {0, 400}, {0, 600}, {0, 800}});
    route.confirmUploaded(0);
    route.confirmUploaded(1);
    // The third request failed: nothing confirmed it.
    EXPECT_EQ(route.nextUpload(), 2);
    EXPECT_EQ(uploadAll(route), (QList<int>{2, 3, 4}));
}

// Read back while an upload runs, the server's points count for the places laid out as far as they were sent:
// to six decimals. The route itself stays as laid out.
TEST(RouteModelTest, PointsReadBackCountToTheDecimalsSent)
{
    const QList<Coordinate> laid{{0.1234564, 0}, {0.1234564, 200.0000004}, {0, 400}, {0, 600}, {0, 800}};
    RouteModel route = planeRoute(laid);
    route.takeServerPlaces({{0.123456, 0}, {0.123456, 200}, {0.000001, 400}});
    EXPECT_EQ(route.nextUpload(), 2) << "the third place is held a millionth of a degree away";
    EXPECT_EQ(route.places(), laid);
    route.takeServerPlaces({{0.123456, 0}, {0.123456, 200}, {0, 400}, {0, 600}, {0, 800}});
    EXPECT_EQ(route.nextUpload(), 5);
    EXPECT_EQ(route.places(), laid);
}

TEST(RouteModelTest, ARouteLoadedFromTheServerHasNothingToSendUntilItChanges)
{
    RouteModel route(planeMetres);
    route.loadFromServer({{0, 0}, {0, 200}, {0, 400}, {0, 600}, {0, 800}});
    EXPECT_EQ(route.nextUpload(), 5);
    EXPECT_FALSE(route.serverHoldsMore());

    ASSERT_TRUE(route.add({0, 1000}));
    EXPECT_EQ(route.nextUpload(), 5);
    // A place added, moved and removed again leaves the route as the server holds it.
    ASSERT_TRUE(route.moveLast({0, 1100}));
    ASSERT_TRUE(route.remove(5));
    EXPECT_EQ(route.nextUpload(), 5);
    ASSERT_TRUE(route.moveLast({100, 600}));
    EXPECT_EQ(route.nextUpload(), 4);
}

TEST(RouteModelTest, AnEmptyOrLoneRouteHasNoLengthAndUploadsFromItsStart)
{
    const QList<Coordinate> routes[] = {{}, {{22.5, 114.0}}};
    for (const QList<Coordinate> &places : routes) {
        SCOPED_TRACE(places.size());
        RouteModel route;
        for (const Coordinate &place : places)
            ASSERT_TRUE(route.add(place));
        EXPECT_EQ(route.length(), 0);
        EXPECT_EQ(route.nextUpload(), 0);
        EXPECT_FALSE(route.serverHoldsMore());
    }
}

// The same walk laid out in metres south and north of the equator: the rules must not care about the signs
// of the degrees.
TEST(RouteModelTest, ARouteInTheSouthBehavesAsOneInTheNorth)
{
    struct Step
    {
        double azimuth;
        double metres;
        bool added;
    };
    const Step steps[] = {
        {0, 150, true},   {90, 250, true},  {180, 90, false}, {200, 310, false},
        {270, 120, true}, {135, 299, true}, {45, 101, true},  {315, 1000, false},
    };
    struct Outcome
    {
        QList<bool> added;
        double length = 0;
        bool removedSecond = false;
    };
    const auto walk = [&](Coordinate start) {
        RouteModel route;
        Outcome outcome;
        EXPECT_TRUE(route.add(start));
        for (const Step &step : steps)
            outcome.added.append(route.add(along(route.places().last(), step.azimuth, step.metres)));
        outcome.length = route.length();
        outcome.removedSecond = route.remove(1);
        return outcome;
    };
    const Outcome sydney = walk({-33.9, 151.2});
    const Outcome shenzhen = walk({22.5, 114.0});
    const QList<bool> expected{true, true, false, false, true, true, true, false};
    EXPECT_EQ(sydney.added, expected);
    EXPECT_EQ(shenzhen.added, expected);
    EXPECT_NEAR(sydney.length, 150 + 250 + 120 + 299 + 101, 1);
    EXPECT_NEAR(sydney.length, shenzhen.length, 1);
    // The first and third places end up about 292 m apart.
    EXPECT_TRUE(sydney.removedSecond);
    EXPECT_TRUE(shenzhen.removedSecond);
}

} // namespace
