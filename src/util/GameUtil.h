#pragma once

#include "platform/map/Coordinate.h"
#include "util/AwardItem.h"
#include "util/TreasureOffset.h"

#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

namespace platform {
class UserDefaults;
} // namespace platform

// Utilities shared by many screens that need no widget (GameViewUtil holds those that do); class operations
// only. Images made here are bitmaps of one pixel per point. Nothing is kept between calls.
class GameUtil
{
public:
    GameUtil() = delete;

    // Scores and coins show at most six digits.
    static constexpr qint64 largestScore = 999999;

    // This installation's UUID in upper-case 8-4-4-4-12 form, made on first use and kept under "MPUUID".
    static QString getUUID(platform::UserDefaults &defaults);

    // The background-music switch, kept under "isMusicOpen"; off until the settings turn it on.
    static void setBackgroundMusic(platform::UserDefaults &defaults, bool on);
    static bool getBackgroundMusic(const platform::UserDefaults &defaults);

    // Whole seconds (the text's leading integer; 0 without one) as a time that, formatted "HH:mm:ss" in the
    // local time zone, reads as hours, minutes and seconds: "3725" → 01:02:05. Wraps at 24 hours.
    static QDateTime ChangeTimeWithZone(const QString &seconds);

    // The arithmetic midpoint of two coordinates.
    static platform::Coordinate CenterCoordinate(platform::Coordinate a, platform::Coordinate Coordinate2);

    // The image with `text` drawn on it in white 38-pixel serif, baseline at half the height, roughly
    // centred for digits (a flag marker's number).
    static QImage addText(const QImage &image, const QString &text);
    static QImage rotate180Image(const QImage &image);
    // The number (0 to 999999; below 0 as 0) drawn with the digit images side by side; null when the digit
    // images are missing.
    static QImage ConvertScoresToImage(qint64 value);
    // The picture of one digit ("n0.png" to "n9.png").
    static QPixmap digitPixmap(QChar digit);
    // A transparent image of that size, ready to be painted on.
    static QImage blankImage(QSize size);
    // The image drawn at its size times the factor; null for a factor that gives no pixels.
    static QImage zoomImage(const QImage &image, double zoomScale);
    // A list of the same route points in the same order, for the caller to change.
    static QJsonArray getRoutes(const QJsonArray &routes);
    // The coordinates of route points ({"Lat", "Lng"} objects), in order; a missing value reads as 0.
    static QList<platform::Coordinate> coordinatesOf(const QJsonArray &points);
    // A route's points, or none when a point lacks its latitude or longitude: such a point would lie at
    // (0, 0), where no runner ever reaches it.
    static std::optional<QList<platform::Coordinate>> routeOf(const QJsonArray &points);

    // The eight items of a run's item set around `centre`, in index order: two life, three coin, three score.
    static QList<AwardItem> set8Awards(platform::Coordinate centre);
    // The 23 offsets a far treasure is drawn from: a ring about 0.002 degrees around the runner.
    static QList<TreasureOffset> RandomTreasure();
    // A fresh key of ten different letters a to z; the letter at place d stands for the digit d in a run
    // report. `random` gives uniform 32-bit numbers; by default the system's strong source.
    static QString EncryptKey(const std::function<quint32()> &random = systemRandom);
    static quint32 systemRandom();
};
