#pragma once

#include "model/JijieOrder.h"
#include "platform/http/LatestRequest.h"
#include "platform/map/Coordinate.h"
#include "platform/ui/ScreenModel.h"

#include <QList>
#include <QString>
#include <optional>

class HttpRequest;
class ServerReply;

namespace platform {
class CityMapLibrary;
class LocationService;
struct LocationFix;
} // namespace platform

// The gathering orders' map without its widgets: one pin per order the server lists in the fixed box "0",
// "0", "180", "180" (page 1 only), and the player's position.
//
// An order whose ADRLat or ADRLng is not a number, or lies out of range, gets no pin (never one at 0, 0); two
// orders at one place get two pins there. Each pin is titled "标题为:%1 纬度:%2 经度:%3 IIDD:%4
// 集结令时间:%5" with the order's Title, ADRLat, ADRLng, IIDD and JJDateTime. The pins of the first reply are
// drawn once both that reply and the screen's first appearance have come, whichever is second; a later
// appearance draws nothing again. Drawing replaces the pins shown and sets the centre to the last pin's
// place, where the map is centred; with no pin nothing is centred, and the locate button centres on the
// centre only once there is one. Until then the map centres on the player's first position.
//
// A refresh asks again 1 s after the tap (while the button turns), and its reply replaces the orders and the
// pins. Only the latest request counts, so quick taps draw one set of pins. A failure says "加载失败" and
// keeps the pins; a reply whose "Data" is not an array of orders draws none.
class AssembleMapModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    static constexpr double refreshDelaySeconds = 1.0;
    static inline const QString loadFailedText = QStringLiteral("加载失败");

    struct Pin
    {
        platform::Coordinate coordinate;
        QString title;

        friend bool operator==(const Pin &, const Pin &) = default;
    };
    // The order's pin, or none when its coordinate is no place on the map.
    static std::optional<Pin> pinOf(const JijieOrder &order);

    // The location service is started when the map opens and stopped when it closes; a screen that follows
    // positions later starts it again. `cityMaps` (not owned, may be null) is only handed on to the map.
    AssembleMapModel(const HttpRequest &server, platform::LocationService &location,
                     const platform::CityMapLibrary *cityMaps = nullptr, QObject *parent = nullptr);
    ~AssembleMapModel() override;

    const platform::CityMapLibrary *cityMaps() const { return m_cityMaps; }

    // The orders of the last reply.
    const QList<JijieOrder> &orders() const { return m_orders; }
    // The pins drawn.
    const QList<Pin> &pins() const { return m_pins; }
    std::optional<platform::Coordinate> centre() const { return m_centre; }

    // The screen was made: positions are followed and the orders asked for.
    void load();
    // The screen came on screen.
    void appeared();
    // The refresh button: the orders are asked for again once refreshDelaySeconds has passed.
    void refresh();
    // The locate button.
    void locate();
    void back();

signals:
    // The map's pins are to be replaced by pins().
    void pinsChanged();
    // The map is to centre on `at`.
    void centreRequested(platform::Coordinate at);
    void userLocationChanged(platform::Coordinate at, double accuracyMetres);
    void goBack();

private:
    void fetchOrders(double delaySeconds);
    void takeOrders(const ServerReply &reply);
    void draw();
    void locationUpdated(const platform::LocationFix &fix);

    const HttpRequest &m_server;
    platform::LocationService &m_location;
    const platform::CityMapLibrary *m_cityMaps;
    QList<JijieOrder> m_orders;
    QList<Pin> m_pins;
    std::optional<platform::Coordinate> m_centre;
    bool m_appeared = false;
    // A reply came whose orders are not drawn yet.
    bool m_drawOwed = false;
    bool m_listening = false;
    bool m_hadFix = false;
    platform::LatestRequest m_ordersRequest;
};
