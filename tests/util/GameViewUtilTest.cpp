/*
 * Checks GameViewUtil's screen helpers against real views: the speed needle's rotation animation,
 * the digit panels for scores and added amounts, the screenshot of a widget, the line drawn on a
 * map, and the URL visit with its loading HUD. Each test builds its own views, map or fake server,
 * calls one helper and reads the result back from the views, animations or overlays. The HUD is
 * the only state shared between tests, so the last test dismisses it before returning.
 */
#include "util/GameViewUtil.h"

#include "platform/http/UrlConnectionDelegate.h"
#include "platform/map/MapPolyline.h"
#include "platform/map/MapView.h"
#include "platform/ui/Animations.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ViewTag.h"
#include "platform/ui/Window.h"
#include "support/FakeServer.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QPropertyAnimation>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <numbers>

using platform::Coordinate;
using platform::ImageLibrary;
using platform::ImageView;

namespace {

// The rotation animation on a needle that is still running, if any.
QPropertyAnimation *needleTurn(ImageView &needle)
{
    // A view can carry other animations. Only one that animates the property named rotation counts
    // as the needle's turn, and nullptr means rotateSpeed left none running.
    for (QAbstractAnimation *animation : platform::Animations::animationsOf(&needle))
        if (auto *turn = qobject_cast<QPropertyAnimation *>(animation);
            turn && turn->propertyName() == "rotation")
            return turn;
    return nullptr;
}

TEST(GameViewUtilTest, NeedleTurnsFromItsLastAngleAndTremblesAboveTen)
{
    constexpr double pi = std::numbers::pi;
    // Each row gives a speed and the angle in radians that the turn must end on. Up to 10 the
    // angle grows as speed × π / 10, so 5 gives π / 2 and 2.5 gives π / 4. Above 10 the angle
    // alternates between π + 0.1 and π − 0.1, and 0, NaN and negative speeds rest at 0. The
    // alternation carries on across the rest at 0, so infinity, after three trembles, ends on π −
    // 0.1.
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
    // Each turn must start where the previous one ended, so the expected start is carried from row
    // to row instead of being reset to 0.
    double last = 0;
    for (const auto &step : steps) {
        GameViewUtil::rotateSpeed(step.speed, &needle);
        QPropertyAnimation *turn = needleTurn(needle);
        ASSERT_NE(turn, nullptr) << "speed " << step.speed;
        EXPECT_DOUBLE_EQ(turn->startValue().toDouble(), last) << "speed " << step.speed;
        EXPECT_DOUBLE_EQ(turn->endValue().toDouble(), step.angle) << "speed " << step.speed;
        EXPECT_EQ(turn->duration(), 800);
        EXPECT_EQ(turn->easingCurve().type(), QEasingCurve::Linear);
        EXPECT_EQ(platform::Animations::animationsOf(&needle).size(), 1) << "one turn at a time";
        // Finishing jumps the needle to the turn's end value, so the check below reads the final
        // rotation and not a point mid-turn.
        platform::Animations::finishAll(&needle);
        EXPECT_DOUBLE_EQ(needle.rotation(), step.angle) << "kept at its end";
        last = step.angle;
    }

    // A fresh needle must start its turn at 0, not at the first needle's last angle of π / 4.
    ImageView secondNeedle;
    GameViewUtil::rotateSpeed(20, &secondNeedle);
    EXPECT_DOUBLE_EQ(needleTurn(secondNeedle)->startValue().toDouble(), 0) << "a new needle starts upright";
    EXPECT_DOUBLE_EQ(needleTurn(secondNeedle)->endValue().toDouble(), pi + 0.1) << "and trembles on its own";
}

// A panel of digit views tagged `firstTag` to `lastTag`, handed over in a shuffled order as a screen's outlet
// list may be.
struct DigitPanel
{
    std::vector<std::unique_ptr<ImageView>> owned;
    QList<ImageView *> views;

    // Views are made from lastTag down and then rotated two places, so for tags 1 to 6 the list
    // reads 4, 3, 2, 1, 6, 5. A helper that placed digits by list position instead of by tag would
    // then draw them in the wrong views. owned keeps every view alive as long as the panel, while
    // views holds plain pointers to them.
    DigitPanel(int firstTag, int lastTag)
    {
        for (int tag = lastTag; tag >= firstTag; --tag) {
            owned.push_back(std::make_unique<ImageView>());
            platform::setTag(owned.back().get(), tag);
            // Every view starts visible, so a "_" in shown() can only come from the helper hiding
            // it.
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
            // '?' stays when the pixmap is none of the digit images. The match is by cacheKey, so
            // it holds only when the view shows the very pixmap data ImageLibrary returns for
            // n0.png to n9.png, not an equal-looking copy.
            char digit = '?';
            for (char candidate = '0'; candidate <= '9'; ++candidate)
                if (view->pixmap().cacheKey() ==
                    ImageLibrary::named(QStringLiteral("n%1.png").arg(candidate)).cacheKey())
                    digit = candidate;
            text += digit;
        }
        return text;
    }

    // Linear search by tag, returning nullptr when no view carries it.
    ImageView *viewTagged(int tag) const
    {
        for (ImageView *view : views)
            if (platform::tag(view) == tag)
                return view;
        return nullptr;
    }
};

TEST(GameViewUtilTest, ScoresPanelShowsTheLastDigitOnTagOne)
{
    // Read from tag 6 down to tag 1.
    const struct
    {
        qint64 number;
        const char *shown;
    } rows[] = {{0, "_____0"},    {7, "_____7"},      {45, "____45"},      {450, "___450"},
                {1234, "__1234"}, {999999, "999999"}, {1234567, "999999"}, {-25, "_____0"}};
    DigitPanel panel(1, 6);
    // Tag 1 carries the last digit and leading views are hidden, so 450 puts 0 on tag 1, 5 on tag
    // 2 and 4 on tag 3, and hides tags 4 to 6. All rows reuse one panel, so a call must also hide
    // views an earlier, longer number lit, as -25 does after 1234567.
    for (const auto &row : rows) {
        GameViewUtil::showScoresOrCoins(row.number, panel.views);
        EXPECT_EQ(panel.shown(1, 6), row.shown) << row.number;
    }
}

TEST(GameViewUtilTest, AmountPanelFillsFromTheLeftBesideItsPlusSign)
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
    // The plus sign is n1.png turned 90 degrees. transformed() returns new pixmap data, so its
    // cacheKey matches no digit image, and any overwrite by showAddAmount would change the key
    // checked below.
    const QPixmap plusSign = ImageLibrary::named("n1.png").transformed(QTransform().rotate(90));
    plus->setPixmap(plusSign);
    for (const auto &row : rows) {
        GameViewUtil::showAddAmount(row.amount, panel.views);
        // shown() reads from tag 4 down, so reversing puts tag 1 first. Read this way, 45 lights
        // tags 2 and 3 with tag 1 hidden, while 450 fills tags 1 to 3.
        std::string leftToRight = panel.shown(1, 4);
        std::reverse(leftToRight.begin(), leftToRight.end());
        EXPECT_EQ(leftToRight, row.shown) << row.amount;
        EXPECT_FALSE(plus->isHidden());
        EXPECT_EQ(plus->pixmap().cacheKey(), plusSign.cacheKey()) << "the plus sign is never touched";
    }
}

TEST(GameViewUtilTest, PanelsDrawOnlyOnTheViewsTheyAreGiven)
{
    // first is drawn once and then left alone, so its digits must survive the calls on the two
    // later panels.
    DigitPanel first(1, 6);
    GameViewUtil::showScoresOrCoins(123, first.views);
    {
        // gone is destroyed at the end of this block, so its views no longer exist when half is
        // drawn.
        DigitPanel gone(1, 6);
        GameViewUtil::showScoresOrCoins(456, gone.views);
    }
    // A caller with half a panel: the views of the panel that is gone are not remembered or drawn into.
    DigitPanel half(1, 3);
    GameViewUtil::showScoresOrCoins(789, half.views);
    EXPECT_EQ(half.shown(1, 3), "789");
    EXPECT_EQ(first.shown(1, 6), "___123");
}

TEST(GameViewUtilTest, ScreenshotIsTheViewAndGoesToThePictures)
{
    // A plain widget filled with one known colour, so its centre pixel shows whether the image
    // really holds the view's contents at the view's own 120 × 90 size.
    QWidget view;
    view.resize(120, 90);
    view.setAutoFillBackground(true);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, QColor(10, 200, 30));
    view.setPalette(palette);

    const QDir pictures(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    // PNG files in the user's pictures directory are counted before and after the call, because
    // ScreenShot is expected to save one new file there as well as return the image.
    const QStringList before = pictures.entryList({"*.png"}, QDir::Files);
    const QImage shot = GameViewUtil::ScreenShot(&view);
    EXPECT_EQ(shot.size(), QSize(120, 90));
    EXPECT_EQ(shot.pixel(60, 45), qRgb(10, 200, 30));
    const QStringList after = pictures.entryList({"*.png"}, QDir::Files);
    EXPECT_EQ(after.size(), before.size() + 1) << pictures.path().toStdString();
}

TEST(GameViewUtilTest, LineJoinsTheFirstTwoCoordinatesOnly)
{
    const Coordinate a{22.5, 114.0}, b{22.51, 114.01}, c{22.52, 114.02};
    const struct
    {
        std::vector<Coordinate> given;
        size_t lines;
    } rows[] = {{{}, 0}, {{a}, 0}, {{a, b}, 1}, {{a, b, c}, 1}};
    for (const auto &row : rows) {
        // Each row gets a fresh map, so overlays from an earlier row are never counted.
        platform::MapView map;
        GameViewUtil::drawLine(row.given, &map);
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
    // Chunks are appended in arrival order, so body ends up holding the whole response.
    void connectionReceivedData(platform::UrlConnection *, const QByteArray &data) override { body += data; }
    // ended is set on failure as well as on success, so the wait below cannot hang on an error
    // reply, and the body check tells the two outcomes apart.
    void connectionFailed(platform::UrlConnection *, const platform::HttpError &) override { ended = true; }
    void connectionFinished(platform::UrlConnection *) override { ended = true; }

    QByteArray body;
    bool ended = false;
};

TEST(GameViewUtilTest, VisitShowsLoadingUntilTheCallerDismissesIt)
{
    platform::Window window;
    window.show();
    FakeServer server;
    // The route accepts any segment in the place where the request below puts tok.
    server.replyJson("GET", "/api/*/KX_Games/GetGamePointsByGameId", R"({"Success":1,"Data":[]})");
    ReportingScreen screen;
    GameViewUtil::VisitUrl(
        &screen, QUrl(server.baseUrl() + "/api/tok/KX_Games/GetGamePointsByGameId?GameId=7"), &screen);
    // Checked straight after VisitUrl returns, before any reply is handled.
    EXPECT_EQ(platform::ProgressHud::currentKind(), platform::ProgressHud::Kind::Status);
    EXPECT_EQ(platform::ProgressHud::currentText(), "Loading...");
    ASSERT_TRUE(waitUntil([&] { return screen.ended; }));
    EXPECT_EQ(screen.body, R"({"Success":1,"Data":[]})");
    // VisitUrl leaves the HUD up after the reply, and dismissing it here keeps it from showing
    // into later tests.
    EXPECT_TRUE(platform::ProgressHud::isVisible()) << "the caller dismisses it";
    platform::ProgressHud::dismiss();
}

} // namespace
