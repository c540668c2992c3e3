/*
 * Loads the gathering orders for the map, turns them into pins, and follows the player's position.
 * load starts the location service once and sends the first fetch. Replies land in takeOrders,
 * which marks a draw as owed and draws only once appeared has been called, so the first pins wait
 * for both. draw rebuilds the pins and the centre that locate reuses. locationUpdated forwards
 * each valid fix and centres on the first one while no pin has set a centre.
 */
#include "friends/AssembleMapModel.h"

#include "net/HttpRequest.h"
#include "platform/location/LocationService.h"
#include "platform/ui/Timers.h"

#include <QDebug>

using platform::Coordinate;

namespace {

// The box the orders are asked for: the quarter of the globe east and north of (0, 0), not the player's
// surroundings.
const QString minLat = QStringLiteral("0");
const QString minLng = QStringLiteral("0");
const QString maxLat = QStringLiteral("180");
const QString maxLng = QStringLiteral("180");

std::optional<double> numberOf(const QString &text)
{
    bool valid = false;
    const double number = text.toDouble(&valid);
    return valid ? std::optional(number) : std::nullopt;
}

} // namespace

AssembleMapModel::AssembleMapModel(const HttpRequest &server, platform::LocationService &location,
                                   const platform::CityMapLibrary *cityMaps, QObject *parent)
    : ScreenModel(parent), m_server(server), m_location(location), m_cityMaps(cityMaps)
{}

AssembleMapModel::~AssembleMapModel()
{
    // Stops only the service that this model started in load.
    if (m_listening)
        m_location.stop();
}

std::optional<AssembleMapModel::Pin> AssembleMapModel::pinOf(const JijieOrder &order)
{
    const std::optional<double> latitude = numberOf(order.ADRLat());
    const std::optional<double> longitude = numberOf(order.ADRLng());
    if (!latitude || !longitude)
        return std::nullopt;
    const Coordinate at{*latitude, *longitude};
    // Numbers outside the coordinate's range, such as a latitude of 200, get no pin either.
    if (!at.isValid())
        return std::nullopt;
    return Pin{.coordinate = at,
               .title =
                   QStringLiteral("标题为:%1 纬度:%2 经度:%3 IIDD:%4 集结令时间:%5")
                       .arg(order.Title(), order.ADRLat(), order.ADRLng(), order.IIDD(), order.JJDateTime())};
}

void AssembleMapModel::load()
{
    // The guard keeps a second load from connecting the fix handler twice or restarting the
    // service.
    if (!m_listening) {
        m_listening = true;
        connect(&m_location, &platform::LocationService::positionUpdated, this,
                &AssembleMapModel::locationUpdated);
        m_location.start();
    }
    // The first fetch is sent at once; only refresh waits.
    fetchOrders(0);
}

void AssembleMapModel::appeared()
{
    // Only the first appearance can draw owed pins; later appearances leave the map as it is.
    if (m_appeared)
        return;
    m_appeared = true;
    if (m_drawOwed)
        draw();
}

void AssembleMapModel::refresh()
{
    fetchOrders(refreshDelaySeconds);
}

void AssembleMapModel::fetchOrders(double delaySeconds)
{
    // The delay timer shares the request's context with the reply handlers.
    QObject *context = m_ordersRequest.start();
    const auto send = [this, context] {
        m_server.jiJie().getJijielingWithMinLat(
            context, minLat, minLng, maxLat, maxLng, 1,
            [this, context](const ServerReply &reply) {
                m_ordersRequest.finish(context);
                takeOrders(reply);
            },
            [this, context](const platform::HttpError &) {
                m_ordersRequest.finish(context);
                emit error(loadFailedText);
            });
    };
    if (delaySeconds > 0)
        platform::after(context, delaySeconds, send);
    else
        send();
}

void AssembleMapModel::takeOrders(const ServerReply &reply)
{
    m_orders = JijieOrder::listFromJson(reply.data());
    qInfo().noquote() << QStringLiteral("gathering orders: %1 received for the map").arg(m_orders.size());
    // If the screen has not appeared yet, the draw waits for its first appearance.
    m_drawOwed = true;
    if (m_appeared)
        draw();
}

void AssembleMapModel::draw()
{
    m_drawOwed = false;
    m_pins.clear();
    for (const JijieOrder &order : std::as_const(m_orders)) {
        if (const std::optional<Pin> pin = pinOf(order))
            m_pins.append(*pin);
    }
    // With three pins, the centre becomes the third pin's place. A reply with no pins keeps the
    // centre of an earlier draw.
    if (!m_pins.isEmpty())
        m_centre = m_pins.last().coordinate;
    // This is emitted even when there are no pins, so the map's old pins are removed.
    emit pinsChanged();
    if (!m_pins.isEmpty())
        emit centreRequested(*m_centre);
}

void AssembleMapModel::locate()
{
    if (m_centre)
        emit centreRequested(*m_centre);
}

void AssembleMapModel::locationUpdated(const platform::LocationFix &fix)
{
    if (!fix.coordinate.isValid())
        return;
    const Coordinate at = fix.coordinate;
    // A missing accuracy, or a negative one, is passed on as 0 metres.
    const double accuracy = fix.horizontalAccuracy.value_or(0);
    emit userLocationChanged(at, accuracy >= 0 ? accuracy : 0);
    // m_hadFix is set by the first valid fix even when a pin has already set the centre, so a
    // later fix never centres on the player.
    const bool first = !m_hadFix;
    m_hadFix = true;
    if (first && !m_centre)
        emit centreRequested(at);
}

void AssembleMapModel::back()
{
    emit goBack();
}
