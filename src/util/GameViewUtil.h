#pragma once

#include "platform/map/Coordinate.h"

#include <QImage>
#include <QList>
#include <QUrl>
#include <vector>

class QObject;
class QWidget;

namespace platform {
class ImageView;
class MapView;
class UrlConnectionDelegate;
} // namespace platform

// GameUtil's operations on views: digit panels, the speed needle, a line on the map, a screenshot, and a
// visit under the progress overlay; class operations only. Nothing is kept between calls: a panel's views and
// a needle's angle belong to the caller's widgets.
class GameViewUtil
{
public:
    GameViewUtil() = delete;

    // A GET of `url`, exactly as given, with a 10 s timeout; the delegate hears the response, the data, and
    // the failure or the finish, while `context` lives. Shows the progress overlay "Loading...", which the
    // caller dismisses.
    static void VisitUrl(QObject *context, const QUrl &url, platform::UrlConnectionDelegate *delegate);

    // Turns the speedometer needle to the speed (metres per second) over 0.8 s from where it last went:
    // 0 to 10 sweeps 0 to π; above 10 the needle trembles, π + 0.1 and π − 0.1 by turns. A speed that is not
    // a number or below 0 reads as 0.
    static void rotateSpeed(double speed, platform::ImageView *speedIndex);

    // A line through the first two coordinates, added to the map; fewer than two draw nothing. The map's
    // observer styles it.
    static void drawLine(const std::vector<platform::Coordinate> &coordinates, platform::MapView *map);

    // A number on a panel of six digit views found by their tags: tag 1 shows the last digit, tag 2 the one
    // before, and so on; tags beyond the number's digits are hidden. Shows 0 to 999999 (below 0 as 0).
    static void showScoresOrCoins(qint64 number, const QList<platform::ImageView *> &scoresOrCoinsIV);
    // A gained amount beside the plus sign (tag 0, never touched) on digit views tagged 1 to 4: one or two
    // digits from tag 2, three or four from tag 1; the rest hidden. Shows 0 to 9999 (below 0 as 0).
    static void showAddAmount(qint64 amount, const QList<platform::ImageView *> &imageView);

    // The view as it looks now, at its own size; a copy also goes to the pictures folder (a failure there is
    // not reported).
    static QImage ScreenShot(QWidget *view);
    // Puts the image into the pictures folder (the album) as a new PNG; whether it was written.
    static bool saveToPictures(const QImage &image);
};
