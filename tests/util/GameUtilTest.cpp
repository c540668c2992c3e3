#include "util/GameUtil.h"

#include "platform/http/UrlConnectionDelegate.h"
#include "platform/map/MapPolyline.h"
#include "platform/map/MapView.h"
#include "platform/storage/UserDefaults.h"
#include "platform/ui/Animations.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ViewTag.h"
#include "platform/ui/Window.h"
#include "support/FakeServer.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QPainter>
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <ctime>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <numbers>

using platform::Coordinate;
using platform::ImageLibrary;
using platform::ImageView;
using platform::UserDefaults;

namespace {

TEST(GameUtilTest, UuidIsMadeOnceInUpperCase)
{
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath("runquest.conf"));
    const QString uuid = GameUtil::getUUID(defaults);
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$").match(uuid).hasMatch())
        << uuid.toStdString();
    EXPECT_EQ(GameUtil::getUUID(defaults), uuid);
    EXPECT_EQ(UserDefaults(defaults.filePath()).string("MPUUID"), uuid) << "kept where the next launch finds it";

    defaults.setValue("MPUUID", "");
    const QString remade = GameUtil::getUUID(defaults);
    EXPECT_NE(remade, uuid) << "an empty value is no identifier";
    EXPECT_FALSE(remade.isEmpty());

    defaults.setValue("MPUUID", "kept-from-an-earlier-launch");
    EXPECT_EQ(GameUtil::getUUID(defaults), "kept-from-an-earlier-launch");
}

TEST(GameUtilTest, MusicSwitchIsOffUntilTurnedOn)
{
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath("runquest.conf"));
    EXPECT_FALSE(GameUtil::getBackgroundMusic(defaults));
    GameUtil::setBackgroundMusic(defaults, true);
    EXPECT_TRUE(GameUtil::getBackgroundMusic(defaults));
    EXPECT_EQ(defaults.integer("isMusicOpen"), 1) << "stored as a number";
    GameUtil::setBackgroundMusic(defaults, false);
    EXPECT_FALSE(GameUtil::getBackgroundMusic(defaults));
    EXPECT_TRUE(defaults.contains("isMusicOpen"));
}

// Runs the test body with the process's local time zone set to `zone`, and puts the old one back after.
class LocalTimeZone
{
public:
    explicit LocalTimeZone(const char *zone) : m_old(qgetenv("TZ")), m_hadOld(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalTimeZone()
    {
        if (m_hadOld)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_old;
    bool m_hadOld;
};

TEST(GameUtilTest, ElapsedSecondsReadAsClockTimeInEveryZone)
{
    const struct
    {
        const char *seconds;
        const char *shown;
    } rows[] = {{"0", "00:00:00"},     {"59", "00:00:59"}, {"3725", "01:02:05"},  {"abc", "00:00:00"},
                {"12abc", "00:00:12"}, {"", "00:00:00"},   {"86399", "23:59:59"}, {"86400", "00:00:00"}};
    // Zones west and east of Greenwich, one at a half hour and one at fourteen hours ahead.
    for (const char *zone :
         {"UTC", "Asia/Shanghai", "America/St_Johns", "Pacific/Kiritimati", "America/New_York"}) {
        LocalTimeZone local(zone);
        if (qstrcmp(zone, "UTC") != 0) {
            ASSERT_NE(QDateTime::fromSecsSinceEpoch(0).offsetFromUtc(), 0) << zone << " is in effect";
        }
        for (const auto &row : rows)
            EXPECT_EQ(GameUtil::ChangeTimeWithZone(row.seconds).toString("HH:mm:ss"), row.shown)
                << zone << " \"" << row.seconds << '"';
    }
}

// The rotation animation on a needle that is still running, if any.
QPropertyAnimation *needleTurn(ImageView &needle)
{
    for (QAbstractAnimation *animation : platform::Animations::animationsOf(&needle))
        if (auto *turn = qobject_cast<QPropertyAnimation *>(animation);
            turn && turn->propertyName() == "rotation")
            return turn;
    return nullptr;
}

TEST(GameUtilTest, NeedleTurnsFromItsLastAngleAndTremblesAboveTen)
{
    constexpr double pi = std::numbers::pi;
    const struct
    {
        double speed;
        double angle;
    } steps[] = {{5, pi / 2},
                 {10, pi},
                 {12, pi + 0.1},
                 {12, pi - 0.1},
                 {12, pi + 0.1},
                 {0, 0},
                 {std::numeric_limits<double>::infinity(), pi - 0.1},
                 {std::nan(""), 0},
                 {-3, 0},
                 {2.5, pi / 4}};
    ImageView needle;
    double last = 0;
    for (const auto &step : steps) {
        GameUtil::rotateSpeed(step.speed, &needle);
        QPropertyAnimation *turn = needleTurn(needle);
        ASSERT_NE(turn, nullptr) << "speed " << step.speed;
        EXPECT_DOUBLE_EQ(turn->startValue().toDouble(), last) << "speed " << step.speed;
        EXPECT_DOUBLE_EQ(turn->endValue().toDouble(), step.angle) << "speed " << step.speed;
        EXPECT_EQ(turn->duration(), 800);
        EXPECT_EQ(turn->easingCurve().type(), QEasingCurve::Linear);
        EXPECT_EQ(platform::Animations::animationsOf(&needle).size(), 1) << "one turn at a time";
        platform::Animations::finishAll(&needle);
        EXPECT_DOUBLE_EQ(needle.rotation(), step.angle) << "kept at its end";
        last = step.angle;
    }

    ImageView secondNeedle;
    GameUtil::rotateSpeed(20, &secondNeedle);
    EXPECT_DOUBLE_EQ(needleTurn(secondNeedle)->startValue().toDouble(), 0) << "a new needle starts upright";
    EXPECT_DOUBLE_EQ(needleTurn(secondNeedle)->endValue().toDouble(), pi + 0.1) << "and trembles on its own";
}

// A panel of digit views tagged `firstTag` to `lastTag`, handed over in a shuffled order as a screen's outlet
// list may be.
struct DigitPanel
{
    std::vector<std::unique_ptr<ImageView>> owned;
    QList<ImageView *> views;

    DigitPanel(int firstTag, int lastTag)
    {
        for (int tag = lastTag; tag >= firstTag; --tag) {
            owned.push_back(std::make_unique<ImageView>());
            platform::setTag(owned.back().get(), tag);
            owned.back()->setVisible(true);
            views.append(owned.back().get());
        }
        std::rotate(views.begin(), views.begin() + 2, views.end());
    }

    // What the panel shows from its highest tag down to `lowestTag`: a digit per view, "_" for a hidden view.
    std::string shown(int lowestTag, int highestTag) const
    {
        std::string text;
        for (int tag = highestTag; tag >= lowestTag; --tag) {
            ImageView *view = viewTagged(tag);
            if (view->isHidden()) {
                text += '_';
                continue;
            }
            char digit = '?';
            for (char candidate = '0'; candidate <= '9'; ++candidate)
                if (view->pixmap().cacheKey() ==
                    ImageLibrary::named(QStringLiteral("n%1.png").arg(candidate)).cacheKey())
                    digit = candidate;
            text += digit;
        }
        return text;
    }

    ImageView *viewTagged(int tag) const
    {
        for (ImageView *view : views)
            if (platform::tag(view) == tag)
                return view;
        return nullptr;
    }
};

TEST(GameUtilTest, DigitImagesAreTenOfOneSize)
{
    const QSizeF size = ImageLibrary::named("n0.png").deviceIndependentSize();
    EXPECT_FALSE(size.isEmpty());
    for (char digit = '0'; digit <= '9'; ++digit)
        EXPECT_EQ(ImageLibrary::named(QStringLiteral("n%1.png").arg(digit)).deviceIndependentSize(), size)
            << digit;
}

TEST(GameUtilTest, ScoresPanelShowsTheLastDigitOnTagOne)
{
    // Read from tag 6 down to tag 1.
    const struct
    {
        qint64 number;
        const char *shown;
    } rows[] = {{0, "_____0"},    {7, "_____7"},      {45, "____45"},      {450, "___450"},
                {1234, "__1234"}, {999999, "999999"}, {1234567, "999999"}, {-25, "_____0"}};
    DigitPanel panel(1, 6);
    for (const auto &row : rows) {
        GameUtil::showScoresOrCoins(row.number, panel.views);
        EXPECT_EQ(panel.shown(1, 6), row.shown) << row.number;
    }
}

TEST(GameUtilTest, AmountPanelFillsFromTheLeftBesideItsPlusSign)
{
    // Read from tag 1 to tag 4, left to right; tag 0 is the plus sign.
    const struct
    {
        qint64 amount;
        const char *shown;
    } rows[] = {{0, "_0__"},    {7, "_7__"},      {45, "_45_"},      {450, "450_"},
                {1234, "1234"}, {999999, "9999"}, {1234567, "9999"}, {-25, "_0__"}};
    DigitPanel panel(0, 4);
    ImageView *plus = panel.viewTagged(0);
    const QPixmap plusSign = ImageLibrary::named("n1.png").transformed(QTransform().rotate(90));
    plus->setPixmap(plusSign);
    for (const auto &row : rows) {
        GameUtil::showAddAmount(row.amount, panel.views);
        std::string leftToRight = panel.shown(1, 4);
        std::reverse(leftToRight.begin(), leftToRight.end());
        EXPECT_EQ(leftToRight, row.shown) << row.amount;
        EXPECT_FALSE(plus->isHidden());
        EXPECT_EQ(plus->pixmap().cacheKey(), plusSign.cacheKey()) << "the plus sign is never touched";
    }
}

TEST(GameUtilTest, PanelsDrawOnlyOnTheViewsTheyAreGiven)
{
    DigitPanel first(1, 6);
    GameUtil::showScoresOrCoins(123, first.views);
    {
        DigitPanel gone(1, 6);
        GameUtil::showScoresOrCoins(456, gone.views);
    }
    // A caller with half a panel: the views of the panel that is gone are not remembered or drawn into.
    DigitPanel half(1, 3);
    GameUtil::showScoresOrCoins(789, half.views);
    EXPECT_EQ(half.shown(1, 3), "789");
    EXPECT_EQ(first.shown(1, 6), "___123");
}

// The image as plain 32-bit pixels, for comparing pixels whatever the format it was made in.
QImage pixels(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(GameUtilTest, ScoreImageSetsTheDigitImagesSideBySide)
{
    const QImage digit = pixels(ImageLibrary::named("n0.png").toImage());
    const int w = digit.width();
    const int h = digit.height();
    const struct
    {
        qint64 value;
        const char *digits;
    } rows[] = {{0, "0"}, {7, "7"}, {2047, "2047"}, {999999, "999999"}, {2000000, "999999"}, {-3, "0"}};
    for (const auto &row : rows) {
        const QImage image = pixels(GameUtil::ConvertScoresToImage(row.value));
        const QString digits = row.digits;
        ASSERT_EQ(image.size(), QSize(int(digits.size()) * w, h)) << row.value;
        for (int i = 0; i < digits.size(); ++i)
            EXPECT_EQ(image.copy(i * w, 0, w, h),
                      pixels(ImageLibrary::named(QStringLiteral("n%1.png").arg(digits[i])).toImage()))
                << row.value << " digit " << i;
    }
}

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

TEST(GameUtilTest, ImageOperationsKeepOrScaleTheSize)
{
    QImage marked = filled({40, 20}, Qt::blue);
    marked.setPixel(0, 0, qRgb(255, 0, 0));
    const QImage turned = GameUtil::rotate180Image(marked);
    EXPECT_EQ(turned.size(), marked.size());
    EXPECT_EQ(turned.pixel(39, 19), qRgb(255, 0, 0));
    EXPECT_EQ(turned.pixel(0, 0), QColor(Qt::blue).rgb());

    EXPECT_EQ(GameUtil::zoomImage(marked, 0.4).size(), QSize(16, 8));
    EXPECT_EQ(GameUtil::zoomImage(marked, 2).size(), QSize(80, 40));
    EXPECT_TRUE(GameUtil::zoomImage(marked, 0).isNull());
    EXPECT_TRUE(GameUtil::zoomImage(marked, std::nan("")).isNull());
}

TEST(GameUtilTest, FlagNumberIsWhiteNearTheMiddle)
{
    const QImage flag = filled({60, 80}, QColor(200, 30, 30));
    const QImage numbered = pixels(GameUtil::addText(flag, "7"));
    ASSERT_EQ(numbered.size(), flag.size());
    // The glyph starts 8 pixels left of the middle and stands on the baseline at half the height.
    int whiteAbove = 0;
    int whiteBelow = 0;
    for (int y = 0; y < numbered.height(); ++y)
        for (int x = 0; x < numbered.width(); ++x)
            if (qRed(numbered.pixel(x, y)) > 240 && qGreen(numbered.pixel(x, y)) > 240)
                (y < 40 ? whiteAbove : whiteBelow)++;
    EXPECT_GT(whiteAbove, 20);
    EXPECT_LT(whiteBelow, 5) << "nothing much below the baseline";
    EXPECT_EQ(pixels(GameUtil::addText(flag, "")), pixels(flag)) << "no text, no change";
}

TEST(GameUtilTest, ScreenshotIsTheViewAndGoesToThePictures)
{
    QWidget view;
    view.resize(120, 90);
    view.setAutoFillBackground(true);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, QColor(10, 200, 30));
    view.setPalette(palette);

    const QDir pictures(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    const QStringList before = pictures.entryList({"*.png"}, QDir::Files);
    const QImage shot = GameUtil::ScreenShot(&view);
    EXPECT_EQ(shot.size(), QSize(120, 90));
    EXPECT_EQ(shot.pixel(60, 45), qRgb(10, 200, 30));
    const QStringList after = pictures.entryList({"*.png"}, QDir::Files);
    EXPECT_EQ(after.size(), before.size() + 1) << pictures.path().toStdString();
}

TEST(GameUtilTest, RoutesAreCopiedInOrder)
{
    const QJsonArray points{QJsonObject{{"Lat", 22.5}}, QJsonObject{{"Lat", 22.6}}, 3};
    QJsonArray copy = GameUtil::getRoutes(points);
    EXPECT_EQ(copy, points);
    copy.removeFirst();
    EXPECT_EQ(points.size(), 3) << "the caller changes its own list";
}

TEST(GameUtilTest, MidpointOfTwoCoordinates)
{
    const struct
    {
        Coordinate a, b, middle;
    } rows[] = {{{22.5, 114.0}, {22.6, 114.2}, {22.55, 114.1}},
                {{22.6, 114.2}, {22.5, 114.0}, {22.55, 114.1}},
                {{-10, -20}, {10, 20}, {0, 0}},
                {{1, 1}, {1, 1}, {1, 1}}};
    for (const auto &row : rows) {
        const Coordinate middle = GameUtil::CenterCoordinate(row.a, row.b);
        EXPECT_NEAR(middle.latitude, row.middle.latitude, 1e-12);
        EXPECT_NEAR(middle.longitude, row.middle.longitude, 1e-12);
    }
}

TEST(GameUtilTest, EightAwardsLieAroundTheRunner)
{
    const struct
    {
        int type;
        double lat, lon;
    } expected[] = {{1, 22.50095, 114.0},     {1, 22.49905, 114.0},    {2, 22.50068, 114.00068},
                    {2, 22.49932, 114.00068}, {2, 22.5, 113.999},      {3, 22.5, 114.001},
                    {3, 22.49932, 113.99932}, {3, 22.50068, 113.99932}};
    const QList<AwardItem> awards = GameUtil::set8Awards({22.5, 114.0});
    ASSERT_EQ(awards.size(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(awards[i].index, i);
        EXPECT_EQ(awards[i].type, expected[i].type) << i;
        EXPECT_FALSE(awards[i].isAte) << i;
        EXPECT_NEAR(awards[i].lat, expected[i].lat, 1e-9) << i;
        EXPECT_NEAR(awards[i].lon, expected[i].lon, 1e-9) << i;
    }
}

TEST(GameUtilTest, TreasureOffsetsRingTheRunner)
{
    const QList<TreasureOffset> offsets = GameUtil::RandomTreasure();
    ASSERT_EQ(offsets.size(), 23);
    EXPECT_DOUBLE_EQ(offsets.first().Lat, 0.0001);
    EXPECT_DOUBLE_EQ(offsets.first().Lng, -0.001869);
    EXPECT_DOUBLE_EQ(offsets[17].Lat, 0.002327) << "the farthest north";
    EXPECT_DOUBLE_EQ(offsets[10].Lng, 0.002036) << "the farthest east";
    EXPECT_DOUBLE_EQ(offsets.last().Lat, 0.000638);
    EXPECT_DOUBLE_EQ(offsets.last().Lng, -0.001826);
    for (const TreasureOffset &offset : offsets) {
        EXPECT_LT(std::abs(offset.Lat), 0.0024);
        EXPECT_LT(std::abs(offset.Lng), 0.0024);
        EXPECT_GT(std::hypot(offset.Lat, offset.Lng), 0.0015) << "a ring, never on the runner";
    }
}

TEST(GameUtilTest, ReportKeyFromAFixedSource)
{
    const auto sequence = [](std::vector<quint32> numbers) {
        return [numbers, next = size_t(0)]() mutable { return numbers[next++ % numbers.size()]; };
    };
    EXPECT_EQ(GameUtil::EncryptKey(sequence({0})), "abcdefghij");
    EXPECT_EQ(GameUtil::EncryptKey(sequence({25, 24, 23, 22, 21, 20, 19, 18, 17, 16})), "zyxwvutsrq");
    EXPECT_EQ(GameUtil::EncryptKey(sequence({0xffffffffu})), "vupldethfa");
    EXPECT_EQ(GameUtil::EncryptKey(sequence({7, 100, 3, 0x80000000u, 26, 0, 99, 5, 12, 1})), "haejgbzltd");
}

TEST(GameUtilTest, ReportKeysAreTenDistinctLettersAndDiffer)
{
    QSet<QString> keys;
    for (int i = 0; i < 2000; ++i) {
        const QString key = GameUtil::EncryptKey();
        ASSERT_TRUE(QRegularExpression("^[a-z]{10}$").match(key).hasMatch()) << key.toStdString();
        ASSERT_EQ(QSet<QChar>(key.begin(), key.end()).size(), 10) << key.toStdString();
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), 2000);
}

TEST(GameUtilTest, LineJoinsTheFirstTwoCoordinatesOnly)
{
    const Coordinate a{22.5, 114.0}, b{22.51, 114.01}, c{22.52, 114.02};
    const struct
    {
        std::vector<Coordinate> given;
        size_t lines;
    } rows[] = {{{}, 0}, {{a}, 0}, {{a, b}, 1}, {{a, b, c}, 1}};
    for (const auto &row : rows) {
        platform::MapView map;
        GameUtil::drawLine(row.given, &map);
        ASSERT_EQ(map.overlays().size(), row.lines) << row.given.size() << " coordinates";
        if (row.lines) {
            auto line = std::dynamic_pointer_cast<platform::MapPolyline>(map.overlays().front());
            ASSERT_TRUE(line);
            EXPECT_EQ(line->coordinates(), (std::vector<Coordinate>{a, b}));
        }
    }
}

// A screen that talks to the server through its own URL connection.
class ReportingScreen : public QObject, public platform::UrlConnectionDelegate
{
public:
    void connectionReceivedData(platform::UrlConnection *, const QByteArray &data) override { body += data; }
    void connectionFailed(platform::UrlConnection *, const platform::HttpError &) override { ended = true; }
    void connectionFinished(platform::UrlConnection *) override { ended = true; }

    QByteArray body;
    bool ended = false;
};

TEST(GameUtilTest, VisitShowsLoadingUntilTheCallerDismissesIt)
{
    platform::Window window;
    window.show();
    FakeServer server;
    server.replyJson("GET", "/api/*/KX_Games/GetGamePointsByGameId", R"({"Success":1,"Data":[]})");
    ReportingScreen screen;
    GameUtil::VisitUrl(&screen, QUrl(server.baseUrl() + "/api/tok/KX_Games/GetGamePointsByGameId?GameId=7"),
                       &screen);
    EXPECT_EQ(platform::ProgressHud::currentKind(), platform::ProgressHud::Kind::Status);
    EXPECT_EQ(platform::ProgressHud::currentText(), "Loading...");
    ASSERT_TRUE(waitUntil([&] { return screen.ended; }));
    EXPECT_EQ(screen.body, R"({"Success":1,"Data":[]})");
    EXPECT_TRUE(platform::ProgressHud::isVisible()) << "the caller dismisses it";
    platform::ProgressHud::dismiss();
}

} // namespace
