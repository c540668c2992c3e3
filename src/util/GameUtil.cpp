#include "util/GameUtil.h"

#include "net/ServerValue.h"
#include "platform/http/UrlConnection.h"
#include "platform/map/MapPolyline.h"
#include "platform/map/MapView.h"
#include "platform/storage/UserDefaults.h"
#include "platform/ui/Animations.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ViewTag.h"

#include <QDir>
#include <QPainter>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QUuid>
#include <QVarLengthArray>
#include <QWidget>
#include <cmath>
#include <numbers>

using platform::Coordinate;
using platform::ImageLibrary;
using platform::ImageView;
using platform::UserDefaults;

namespace {

const QString uuidKey = QStringLiteral("MPUUID");
const QString musicKey = QStringLiteral("isMusicOpen");

// Where a needle last went, kept on the needle itself so every needle starts upright and trembles on its own.
constexpr char needleAngleProperty[] = "_runquestNeedleAngle";
constexpr char needleToggleProperty[] = "_runquestNeedleToggle";
constexpr double needleTremble = 0.1;
constexpr int needleTurnMs = 800;

constexpr qint64 largestScore = 999999;
constexpr qint64 largestAmount = 9999;

QPixmap digitPixmap(QChar digit)
{
    return ImageLibrary::named(QStringLiteral("n%1.png").arg(digit));
}

// The views of a digit panel by their tags 1…places (the first one carrying a tag wins): each tag read once,
// as the panels are set every second.
QVarLengthArray<ImageView *, 8> viewsByTag(const QList<ImageView *> &views, int places)
{
    QVarLengthArray<ImageView *, 8> byTag(places + 1, nullptr);
    for (ImageView *view : views) {
        if (!view)
            continue;
        const int tag = platform::tag(view);
        if (tag >= 1 && tag <= places && !byTag[tag])
            byTag[tag] = view;
    }
    return byTag;
}

void showDigit(ImageView *view, QChar digit)
{
    if (!view)
        return;
    view->setPixmap(digitPixmap(digit));
    view->setVisible(true);
}

void hide(ImageView *view)
{
    if (view)
        view->setVisible(false);
}

QImage blankImage(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A screenshot goes to the album like a photo; nobody waits for it, and a failure only shows in the log.
void saveToPictures(const QImage &image)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString name =
        QStringLiteral("runquest-%1.png").arg(QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss-zzz"));
    if (folder.isEmpty() || !QDir().mkpath(folder) || !image.save(QDir(folder).filePath(name)))
        qWarning("GameUtil: a screenshot could not be saved to the pictures folder");
}

} // namespace

QString GameUtil::getUUID(UserDefaults &defaults)
{
    const QString stored = defaults.string(uuidKey);
    // An empty text is no identifier: the keychain item made from it would name no device.
    if (!stored.isEmpty())
        return stored;
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    defaults.setValue(uuidKey, uuid);
    return uuid;
}

void GameUtil::setBackgroundMusic(UserDefaults &defaults, bool on)
{
    defaults.setValue(musicKey, on ? 1 : 0);
}

bool GameUtil::getBackgroundMusic(const UserDefaults &defaults)
{
    return defaults.boolValue(musicKey);
}

void GameUtil::VisitUrl(QObject *context, const QUrl &url, platform::UrlConnectionDelegate *delegate)
{
    platform::ProgressHud::showWithStatus(QStringLiteral("Loading..."));
    platform::UrlConnection::start(context, url, delegate);
}

QDateTime GameUtil::ChangeTimeWithZone(const QString &seconds)
{
    const QDateTime elapsed =
        QDateTime::fromSecsSinceEpoch(ServerValue::toInteger(QJsonValue(seconds)), QTimeZone::utc());
    const int localOffset = elapsed.toLocalTime().offsetFromUtc();
    return elapsed.addSecs(-localOffset).toLocalTime();
}

void GameUtil::rotateSpeed(double speed, ImageView *speedIndex)
{
    if (!speedIndex)
        return;
    const double from = speedIndex->property(needleAngleProperty).toDouble();
    const QVariant toggle = speedIndex->property(needleToggleProperty);
    double to = 0;
    if (std::isnan(speed) || speed <= 0) {
        to = 0;
    } else if (speed <= 10) {
        to = speed / 10 * std::numbers::pi;
    } else if (!toggle.isValid() || toggle.toInt() == 1) {
        speedIndex->setProperty(needleToggleProperty, 2);
        to = std::numbers::pi + needleTremble;
    } else {
        speedIndex->setProperty(needleToggleProperty, 1);
        to = std::numbers::pi - needleTremble;
    }
    // A turn still under way gives way to the new one, which starts where the last one was headed.
    platform::Animations::rotate(speedIndex, from, to, needleTurnMs);
    speedIndex->setProperty(needleAngleProperty, to);
}

Coordinate GameUtil::CenterCoordinate(Coordinate a, Coordinate Coordinate2)
{
    return {Coordinate2.latitude + (a.latitude - Coordinate2.latitude) / 2,
            Coordinate2.longitude + (a.longitude - Coordinate2.longitude) / 2};
}

void GameUtil::drawLine(const std::vector<Coordinate> &coordinates, platform::MapView *map)
{
    // A line needs two ends; a single point draws nothing rather than a line to nowhere.
    if (!map || coordinates.size() < 2)
        return;
    map->addOverlay(
        std::make_shared<platform::MapPolyline>(std::vector<Coordinate>{coordinates[0], coordinates[1]}));
}

void GameUtil::showScoresOrCoins(qint64 number, const QList<ImageView *> &scoresOrCoinsIV)
{
    const QString digits = QString::number(std::clamp<qint64>(number, 0, largestScore));
    const auto byTag = viewsByTag(scoresOrCoinsIV, 6);
    for (int tag = 1; tag <= 6; ++tag) {
        ImageView *view = byTag[tag];
        if (tag <= digits.size())
            showDigit(view, digits[digits.size() - tag]);
        else
            hide(view);
    }
}

void GameUtil::showAddAmount(qint64 amount, const QList<ImageView *> &imageView)
{
    const QString digits = QString::number(std::clamp<qint64>(amount, 0, largestAmount));
    // Short amounts start one place in, so the panel's plus sign is not left standing alone.
    const int firstTag = digits.size() >= 3 ? 1 : 2;
    const auto byTag = viewsByTag(imageView, 4);
    for (int tag = 1; tag <= 4; ++tag) {
        ImageView *view = byTag[tag];
        const int place = tag - firstTag;
        if (place >= 0 && place < digits.size())
            showDigit(view, digits[place]);
        else
            hide(view);
    }
}

QImage GameUtil::addText(const QImage &image, const QString &text)
{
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
    const int baseline = size.height() - size.height() / 2;
    painter.drawText(QPoint(x, baseline), text);
    return canvas;
}

QImage GameUtil::rotate180Image(const QImage &image)
{
    return image.transformed(QTransform().rotate(180));
}

QImage GameUtil::ScreenShot(QWidget *view)
{
    if (!view || view->size().isEmpty())
        return {};
    QImage image = blankImage(view->size());
    view->render(&image);
    saveToPictures(image);
    return image;
}

QImage GameUtil::ConvertScoresToImage(qint64 value)
{
    const QString digits = QString::number(std::clamp<qint64>(value, 0, largestScore));
    const QSize digitSize = digitPixmap(digits[0]).deviceIndependentSize().toSize();
    if (digitSize.isEmpty())
        return {};
    QImage canvas = blankImage(QSize(int(digits.size()) * digitSize.width(), digitSize.height()));
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < digits.size(); ++i) {
        const QPixmap digit = digitPixmap(digits[i]);
        painter.drawPixmap(QRectF(QPointF(i * digitSize.width(), 0), digit.deviceIndependentSize()), digit,
                           QRectF(digit.rect()));
    }
    return canvas;
}

QImage GameUtil::zoomImage(const QImage &image, double zoomScale)
{
    const QSizeF points = image.deviceIndependentSize();
    const QSize size(qRound(points.width() * zoomScale), qRound(points.height() * zoomScale));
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

QList<AwardItem> GameUtil::set8Awards(Coordinate centre)
{
    struct Place
    {
        int type;
        double lat;
        double lon;
    };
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
    for (int place = 0; place < 10; ++place) {
        const qsizetype drawn = random() % quint32(pool.size());
        key.append(pool[drawn]);
        pool.remove(drawn, 1);
    }
    return key;
}

quint32 GameUtil::systemRandom()
{
    return QRandomGenerator::system()->generate();
}
