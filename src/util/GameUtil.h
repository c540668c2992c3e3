#pragma once

#include "platform/map/Coordinate.h"
#include "util/AwardItem.h"
#include "util/TreasureOffset.h"

#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <vector>

class QObject;
class QWidget;

namespace platform {
class ImageView;
class MapView;
class UrlConnectionDelegate;
class UserDefaults;
} // namespace platform

// Utilities shared by many screens; class operations only. Images made here are bitmaps of one pixel per
// point. Nothing is kept between calls: a panel's views and a needle's angle belong to the caller's widgets.
class GameUtil
{
public:
    GameUtil() = delete;

    // This installation's UUID in upper-case 8-4-4-4-12 form, made on first use and kept under "MPUUID".
    static QString getUUID(platform::UserDefaults &defaults);

    // The background-music switch, kept under "isMusicOpen"; off until the settings turn it on.
    static void setBackgroundMusic(platform::UserDefaults &defaults, bool on);
    static bool getBackgroundMusic(const platform::UserDefaults &defaults);

    // A GET of `url`, exactly as given, with a 10 s timeout; the delegate hears the response, the data, and
    // the failure or the finish, while `context` lives. Shows the progress overlay "Loading...", which the
    // caller dismisses.
    static void VisitUrl(QObject *context, const QUrl &url, platform::UrlConnectionDelegate *delegate);

    // Whole seconds (the text's leading integer; 0 without one) as a time that, formatted "HH:mm:ss" in the
    // local time zone, reads as hours, minutes and seconds: "3725" → 01:02:05. Wraps at 24 hours.
    static QDateTime ChangeTimeWithZone(const QString &seconds);

    // Turns the speedometer needle to the speed (metres per second) over 0.8 s from where it last went:
    // 0 to 10 sweeps 0 to π; above 10 the needle trembles, π + 0.1 and π − 0.1 by turns. A speed that is not
    // a number or below 0 reads as 0.
    static void rotateSpeed(double speed, platform::ImageView *speedIndex);

    // The arithmetic midpoint of two coordinates.
    static platform::Coordinate CenterCoordinate(platform::Coordinate a, platform::Coordinate Coordinate2);

    // A line through the first two coordinates, added to the map; fewer than two draw nothing. The map's
    // observer styles it.
    static void drawLine(const std::vector<platform::Coordinate> &coordinates, platform::MapView *map);

    // A number on a panel of six digit views found by their tags: tag 1 shows the last digit, tag 2 the one
    // before, and so on; tags beyond the number's digits are hidden. Shows 0 to 999999 (below 0 as 0).
    static void showScoresOrCoins(qint64 number, const QList<platform::ImageView *> &scoresOrCoinsIV);
    // A gained amount beside the plus sign (tag 0, never touched) on digit views tagged 1 to 4: one or two
    // digits from tag 2, three or four from tag 1; the rest hidden. Shows 0 to 9999 (below 0 as 0).
    static void showAddAmount(qint64 amount, const QList<platform::ImageView *> &imageView);

    // The image with `text` drawn on it in white 38-pixel serif, baseline at half the height, roughly
    // centred for digits (a flag marker's number).
    static QImage addText(const QImage &image, const QString &text);
    static QImage rotate180Image(const QImage &image);
    // The view as it looks now, at its own size; a copy also goes to the pictures folder (a failure there is
    // not reported).
    static QImage ScreenShot(QWidget *view);
    // The number (0 to 999999; below 0 as 0) drawn with the digit images side by side; null when the digit
    // images are missing.
    static QImage ConvertScoresToImage(qint64 value);
    // The image drawn at its size times the factor; null for a factor that gives no pixels.
    static QImage zoomImage(const QImage &image, double zoomScale);
    // A list of the same route points in the same order, for the caller to change.
    static QJsonArray getRoutes(const QJsonArray &routes);

    // The eight items of a run's item set around `centre`, in index order: two life, three coin, three score.
    static QList<AwardItem> set8Awards(platform::Coordinate centre);
    // The 23 offsets a far treasure is drawn from: a ring about 0.002 degrees around the runner.
    static QList<TreasureOffset> RandomTreasure();
    // A fresh key of ten different letters a to z; the letter at place d stands for the digit d in a run
    // report. `random` gives uniform 32-bit numbers; by default the system's strong source.
    static QString EncryptKey(const std::function<quint32()> &random = systemRandom);
    static quint32 systemRandom();
};
