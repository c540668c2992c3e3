#pragma once

#include "games/RouteDrawing.h"
#include "games/RouteModel.h"
#include "model/RouteEditorSetup.h"
#include "platform/http/LatestRequest.h"
#include "platform/map/Coordinate.h"
#include "platform/ui/ScreenModel.h"

#include <QString>
#include <functional>
#include <optional>

class HttpRequest;
class ServerReply;

namespace platform {
class CityMapLibrary;
class LocationService;
class OfflineMapService;
struct LocationFix;
} // namespace platform

// The route editor of a game without its widgets. It owns the game's RouteModel and is in one of two modes:
// editing (taps add places, callouts delete them, the last place is dragged) and display (the route as the
// server holds it, nothing to tap). Opening loads the points the server holds: with some the route shows them
// in display mode, all in view, without any the route is edited from scratch. On display the upload button
// ("完成路线") goes back to the route step. Until a fix or a route is shown the map shows the game's city.
//
// A place the server holds cannot be deleted, since the server has no call for it: the player is told so. A
// route has at most 200 places: a further tap is refused with a message.
//
// An upload sends the places the server does not hold as they are, one request at a time from the first
// such place. While the chain runs, a second press, taps, deletes and drags change nothing; a refused place,
// or one that could not be sent, stops it there, where the next press starts ("请求失败，请重试..."). A
// place whose answer was lost or unreadable may still have been taken: the model says it is checking and
// reads the points the server holds, then goes on when the server holds that place, else stops where the
// server's route ends; the progress counts what the server holds. Once every place is sent the points are
// read back, and "上传成功" is said only when the server holds the route exactly; a server that holds more
// places shows its route and says so, and when that read fails the player is told the result could not be
// confirmed.
//
// The player's position is followed from opening until the stop button; the my-location button then
// follows it again.
// Replies are heard only through the request that asked, and only while the model lives.
class CreateRouteModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    using Mode = RouteDrawing::Mode;

    // Told when a tap, a delete or a drag would put two places outside 100-300 m of each other.
    static QString ruleText() { return QStringLiteral("创建新跑点请点击两红圈之间的区域..."); }
    static QString tooFewText() { return QStringLiteral("未建满5个点不可上传哦..."); }
    static QString retryText() { return QStringLiteral("请求失败，请重试..."); }
    static QString noPointsText() { return QStringLiteral("此GameId暂时未有任何点标,请先创建点标吧..."); }
    static QString uploadedText() { return QStringLiteral("上传成功"); }
    static QString fullText()
    {
        return QStringLiteral("最多只能创建%1个点哦...").arg(RouteModel::mostPlaces);
    }
    // The delete control of a place the server holds.
    static QString heldText()
    {
        return QStringLiteral("此点已上传，服务器上的点不能删除，可拖动最后一个点调整位置");
    }
    // The upload's end when the server holds `extra` places past the route's end.
    static QString serverHoldsMoreText(int extra)
    {
        return QStringLiteral("服务器上的路线还有%1个点无法删除，已显示服务器上的路线").arg(extra);
    }

    // `maps` (not owned, may be null) gives the map its city packages and the game's city its place. The
    // location service is started when the editor opens and left running when it goes, since the menu and
    // the run follow the same service; the stop button stops it.
    CreateRouteModel(const RouteEditorSetup &setup, const HttpRequest &server,
                     platform::LocationService &location, const platform::OfflineMapService *maps,
                     QObject *parent = nullptr);

    qint64 gameId() const { return m_gameId; }
    const RouteModel &route() const { return m_route; }
    Mode mode() const { return m_mode; }
    bool isUploading() const { return m_uploading; }
    bool editButtonShown() const { return m_mode == Mode::Display; }
    // The upload button's look: "sure_create.png" while editing, "next_step.png" on display.
    QString uploadButtonImage() const;
    // The route's length, "%im" in whole metres.
    QString lengthText() const;
    // The upload's progress: empty, "已上传:%i" with the places the server holds of the route, "上传成功".
    QString progressText() const { return m_progressText; }
    RouteDrawing drawing() const;
    const platform::CityMapLibrary *cityMaps() const;
    // Where the map looks before anything else is shown: the middle of the game's city, when it is known.
    std::optional<platform::Coordinate> cityCentre() const { return m_cityCentre; }
    std::optional<platform::Coordinate> lastFix() const { return m_lastFix; }
    // Whether the player's position is followed and shown.
    bool followsPosition() const { return m_listening; }

    // The screen was loaded: positions are followed and the points asked for.
    void open();
    // The edit button: editing mode.
    void EditRoute();
    // The upload button.
    void sureCreate();
    // A tap on the map while editing: a new last place, or the rule's text.
    void myMapClick(platform::Coordinate at);
    // The delete control of place `index` while editing.
    void deletePlace(int index);
    // The flag of place `index` was dropped at `to`: the last place moves there if the rule allows. The
    // drawing is sent again either way, so a flag dropped where it may not stay goes back.
    void dragEnded(int index, platform::Coordinate to);
    // The my-location button: the map centres on the latest fix, if there is one; after stopLocate the
    // position is followed again and the map centres on its next fix.
    void myLocation();
    // The stop button: the position is no longer followed nor shown.
    void stopLocate();
    void back();

signals:
    // The mode, the buttons or a label changed.
    void stateChanged();
    // What the map shows changed (see drawing()).
    void drawingChanged();
    void userLocationChanged(platform::Coordinate at, double accuracyMetres);
    // The map is to centre on `at`, animated.
    void centreRequested(platform::Coordinate at);
    // The map is to show all these places.
    void placesInViewRequested(const QList<platform::Coordinate> &places);
    void goBack();

private:
    bool mayEdit() const { return m_mode == Mode::Editing && !m_uploading; }
    void routeChanged();
    void followPosition();
    void locationUpdated(const platform::LocationFix &fix);
    void getPoints();
    void pointsReceived(const ServerReply &reply);
    void uploadNext();
    // Every place was sent: the points the server holds decide whether the upload succeeded.
    void readBack();
    void routeReadBack(const QList<platform::Coordinate> &held);
    // "已上传:%i" with the places the server holds of the route.
    void showProgress();
    // After a lost answer to a place: the points the server holds.
    // Reads the route the server holds; `take` gets its places, and a failed read ends the request as
    // unconfirmed.
    void readServerRoute(const QString &loadingText,
                         std::function<void(const QList<platform::Coordinate> &held)> take);
    void checkUpload();
    // The request in flight ended without going on: the chain stops, and `failure`, unless empty, is told.
    void requestEnded(const QString &failure);
    void showRoute(Mode mode);

    const HttpRequest &m_server;
    platform::LocationService &m_location;
    const platform::OfflineMapService *m_maps;
    const qint64 m_gameId;
    const std::optional<platform::Coordinate> m_cityCentre;
    RouteModel m_route;
    Mode m_mode = Mode::Editing;
    bool m_uploading = false;
    QString m_progressText;
    bool m_listening = false;
    std::optional<platform::Coordinate> m_lastFix;
    // The next fix centres the map: the first one, unless the server's route was brought into view first,
    // and the first after following again.
    bool m_centreOnNextFix = true;
    // One request at a time: the points, or one place of the upload.
    platform::LatestRequest m_request;
};
