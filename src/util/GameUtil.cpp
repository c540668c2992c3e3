/*
 * Gathers static helpers. A device identifier and a music switch are kept in UserDefaults. There
 * are also time and coordinate arithmetic, images built from pictures and text, route points
 * parsed from server JSON, fixed item and treasure placements, and a random lowercase key. No
 * helper keeps state between calls apart from what it writes to UserDefaults.
 */
#include "util/GameUtil.h"

#include "net/ServerValue.h"
#include "platform/storage/UserDefaults.h"
#include "platform/ui/ImageLibrary.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTimeZone>
#include <QUuid>
#include <cmath>

using platform::Coordinate;
using platform::ImageLibrary;
using platform::UserDefaults;

namespace {

const QString uuidKey = QStringLiteral("MPUUID");
const QString musicKey = QStringLiteral("isMusicOpen");

} // namespace

QString GameUtil::getUUID(UserDefaults &defaults)
{
    const QString stored = defaults.string(uuidKey);
    // An empty text is no identifier: the keychain item made from it would name no device.
    if (!stored.isEmpty())
        return stored;
    // The identifier is made once and stored, so later calls return the same 36-character
    // upper-case text without braces.
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    defaults.setValue(uuidKey, uuid);
    return uuid;
}

void GameUtil::setBackgroundMusic(UserDefaults &defaults, bool on)
{
    // Stored as the number 1 or 0, which getBackgroundMusic reads back as a bool.
    defaults.setValue(musicKey, on ? 1 : 0);
}

bool GameUtil::getBackgroundMusic(const UserDefaults &defaults)
{
    return defaults.boolValue(musicKey);
}

QDateTime GameUtil::ChangeTimeWithZone(const QString &seconds)
{
    // The text is whole Unix seconds in UTC. Moving the time back by the local offset and then
    // converting to local time makes the local clock show the UTC reading. With "3600" at UTC+8,
    // 01:00 UTC moves back to 17:00 UTC on the previous day, which reads 01:00 local time.
    const QDateTime elapsed =
        QDateTime::fromSecsSinceEpoch(ServerValue::toInteger(QJsonValue(seconds)), QTimeZone::utc());
    const int localOffset = elapsed.toLocalTime().offsetFromUtc();
    return elapsed.addSecs(-localOffset).toLocalTime();
}

Coordinate GameUtil::CenterCoordinate(Coordinate a, Coordinate Coordinate2)
{
    // The midpoint is half the difference added to the second point. Between latitudes 30 and 31
    // it gives 30.5, and longitudes are handled the same way.
    return {Coordinate2.latitude + (a.latitude - Coordinate2.latitude) / 2,
            Coordinate2.longitude + (a.longitude - Coordinate2.longitude) / 2};
}

QImage GameUtil::addText(const QImage &image, const QString &text)
{
    // Sizes are in device-independent pixels, so a 2x picture of 200 by 100 pixels gives a
    // 100-by-50 canvas. An empty picture gives a null image.
    const QSize size = image.deviceIndependentSize().toSize();
    if (size.isEmpty())
        return {};
    QImage canvas = blankImage(size);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.drawImage(QRect(QPoint(), size), image);
    QFont font;
    font.setFamilies(
        {QStringLiteral("Georgia"), QStringLiteral("DejaVu Serif"), QStringLiteral("Liberation Serif")});
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(38);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // Rough centring that suits the digits callers pass: 8 pixels back per character.
    const int x = size.width() / 2 - 8 * int(text.size());
    // The baseline sits at half the height rounded up: 101 gives 101 − 50 = 51. Two digits on a
    // 100-wide picture start at x = 50 − 16 = 34.
    const int baseline = size.height() - size.height() / 2;
    painter.drawText(QPoint(x, baseline), text);
    return canvas;
}

QImage GameUtil::rotate180Image(const QImage &image)
{
    return image.transformed(QTransform().rotate(180));
}

QPixmap GameUtil::digitPixmap(QChar digit)
{
    return ImageLibrary::named(QStringLiteral("n%1.png").arg(digit));
}

QImage GameUtil::blankImage(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage GameUtil::ConvertScoresToImage(qint64 value)
{
    // Negative values draw as 0, and values past largestScore draw as largestScore. Every slot is
    // as wide as the first digit's picture, so 1234 with 20-by-30 digits makes an 80-by-30 canvas.
    // A missing first picture gives a null image.
    const QString digits = QString::number(std::clamp<qint64>(value, 0, largestScore));
    const QSize digitSize = digitPixmap(digits[0]).deviceIndependentSize().toSize();
    if (digitSize.isEmpty())
        return {};
    QImage canvas = blankImage(QSize(int(digits.size()) * digitSize.width(), digitSize.height()));
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < digits.size(); ++i) {
        const QPixmap digit = digitPixmap(digits[i]);
        // Each digit is drawn at its own device-independent size from its full pixel rect, so 2x
        // pictures shrink to their point size.
        painter.drawPixmap(QRectF(QPointF(i * digitSize.width(), 0), digit.deviceIndependentSize()), digit,
                           QRectF(digit.rect()));
    }
    return canvas;
}

QImage GameUtil::zoomImage(const QImage &image, double zoomScale)
{
    const QSizeF points = image.deviceIndependentSize();
    const QSize size(qRound(points.width() * zoomScale), qRound(points.height() * zoomScale));
    // The finite check catches NaN and infinite scales, and zero or negative scales give an empty
    // size; both return a null image. A 100-by-50 picture at 1.5 becomes 150 by 75.
    if (!std::isfinite(zoomScale) || size.width() <= 0 || size.height() <= 0)
        return {};
    QImage canvas = blankImage(size);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(), size), image);
    return canvas;
}

QJsonArray GameUtil::getRoutes(const QJsonArray &routes)
{
    return routes;
}

QList<Coordinate> GameUtil::coordinatesOf(const QJsonArray &points)
{
    QList<Coordinate> coordinates;
    coordinates.reserve(points.size());
    for (const QJsonValue &point : points)
        coordinates.append({ServerValue::toDouble(ServerValue::at(point, QStringLiteral("Lat"))),
                            ServerValue::toDouble(ServerValue::at(point, QStringLiteral("Lng")))});
    return coordinates;
}

std::optional<QList<Coordinate>> GameUtil::routeOf(const QJsonArray &points)
{
    // A single point missing either key rejects the whole route. An empty array passes and gives
    // an empty list.
    for (const QJsonValue &point : points)
        if (ServerValue::isNone(ServerValue::at(point, QStringLiteral("Lat"))) ||
            ServerValue::isNone(ServerValue::at(point, QStringLiteral("Lng"))))
            return std::nullopt;
    return coordinatesOf(points);
}

QList<AwardItem> GameUtil::set8Awards(Coordinate centre)
{
    struct Place
    {
        int type;
        double lat;
        double lon;
    };
    // Eight fixed offsets in degrees from the centre: two life items, three coins and three score
    // items. Each item's index is its place in this table.
    static constexpr Place places[] = {
        {AwardItem::life, +0.00095, 0},         {AwardItem::life, -0.00095, 0},
        {AwardItem::coin, +0.00068, +0.00068},  {AwardItem::coin, -0.00068, +0.00068},
        {AwardItem::coin, 0, -0.001},           {AwardItem::score, 0, +0.001},
        {AwardItem::score, -0.00068, -0.00068}, {AwardItem::score, +0.00068, -0.00068},
    };
    QList<AwardItem> items;
    for (int index = 0; index < int(std::size(places)); ++index) {
        const Place &place = places[index];
        items.append({index, place.type, false, centre.latitude + place.lat, centre.longitude + place.lon});
    }
    return items;
}

QList<TreasureOffset> GameUtil::RandomTreasure()
{
    // The same 23 offsets are returned on every call; nothing here draws a random number.
    return {
        {0.0001, -0.001869},    {-0.00044, -0.001709}, {-0.00123, -0.001702}, {-0.001733, -0.001235},
        {-0.002128, -0.000634}, {-0.002274, 0.000033}, {-0.002308, 0.000634}, {-0.002021, 0.001168},
        {-0.001625, 0.001702},  {-0.001015, 0.001936}, {-0.000476, 0.002036}, {-0.000008, 0.001936},
        {0.000602, 0.001769},   {0.001249, 0.001468},  {0.001716, 0.000968},  {0.001968, 0.000601},
        {0.002219, 0.000133},   {0.002327, -0.000301}, {0.002112, -0.000768}, {0.001644, -0.001102},
        {0.001285, -0.001502},  {0.000926, -0.001736}, {0.000638, -0.001826},
    };
}

QString GameUtil::EncryptKey(const std::function<quint32()> &random)
{
    QString pool = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    QString key;
    // Each draw removes the letter it took, so the ten letters are distinct. The pool shrinks from
    // 26 to 17 letters, and the modulo keeps each draw within the current pool.
    for (int place = 0; place < 10; ++place) {
        const qsizetype drawn = random() % quint32(pool.size());
        key.append(pool[drawn]);
        pool.remove(drawn, 1);
    }
    return key;
}

quint32 GameUtil::systemRandom()
{
    // Draws from the operating system's generator, a source that can be passed to EncryptKey.
    return QRandomGenerator::system()->generate();
}
