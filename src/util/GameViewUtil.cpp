#include "util/GameViewUtil.h"

#include "platform/http/UrlConnection.h"
#include "platform/map/MapPolyline.h"
#include "platform/map/MapView.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/ui/Animations.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ViewTag.h"
#include "util/GameUtil.h"

#include <QVarLengthArray>
#include <QWidget>
#include <cmath>
#include <numbers>

using platform::Coordinate;
using platform::ImageView;

namespace {

// Where a needle last went, kept on the needle itself so every needle starts upright and trembles on its own.
constexpr char needleAngleProperty[] = "_runquestNeedleAngle";
constexpr char needleToggleProperty[] = "_runquestNeedleToggle";
constexpr double needleTremble = 0.1;
constexpr int needleTurnMs = 800;

constexpr qint64 largestAmount = 9999;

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
    view->setPixmap(GameUtil::digitPixmap(digit));
    view->setVisible(true);
}

void hide(ImageView *view)
{
    if (view)
        view->setVisible(false);
}

} // namespace

void GameViewUtil::VisitUrl(QObject *context, const QUrl &url, platform::UrlConnectionDelegate *delegate)
{
    platform::ProgressHud::showWithStatus(QStringLiteral("Loading..."));
    platform::UrlConnection::start(context, url, delegate);
}

void GameViewUtil::rotateSpeed(double speed, ImageView *speedIndex)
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

void GameViewUtil::drawLine(const std::vector<Coordinate> &coordinates, platform::MapView *map)
{
    // A line needs two ends; a single point draws nothing rather than a line to nowhere.
    if (!map || coordinates.size() < 2)
        return;
    map->addOverlay(
        std::make_shared<platform::MapPolyline>(std::vector<Coordinate>{coordinates[0], coordinates[1]}));
}

void GameViewUtil::showScoresOrCoins(qint64 number, const QList<ImageView *> &scoresOrCoinsIV)
{
    const QString digits = QString::number(std::clamp<qint64>(number, 0, GameUtil::largestScore));
    const auto byTag = viewsByTag(scoresOrCoinsIV, 6);
    for (int tag = 1; tag <= 6; ++tag) {
        ImageView *view = byTag[tag];
        if (tag <= digits.size())
            showDigit(view, digits[digits.size() - tag]);
        else
            hide(view);
    }
}

void GameViewUtil::showAddAmount(qint64 amount, const QList<ImageView *> &imageView)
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

QImage GameViewUtil::ScreenShot(QWidget *view)
{
    if (!view || view->size().isEmpty())
        return {};
    QImage image = GameUtil::blankImage(view->size());
    view->render(&image);
    // Nobody waits for the copy in the album; a failure only shows in the log.
    if (!saveToPictures(image))
        qWarning("GameViewUtil: a screenshot could not be saved to the pictures folder");
    return image;
}

bool GameViewUtil::saveToPictures(const QImage &image)
{
    return platform::PhotoAlbum::save(image);
}
