#include "platform/ui/ImageLibrary.h"

#include "support/LogCapture.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using platform::ImageLibrary;

struct NamedArt
{
    QString name;
    QSize points;
};

// Every image the screens ask for, with the size in points its art is drawn at. The names cover each lookup:
// SVG by stem ("p1.png"), SVG by a name without suffix ("p1_d"), SVG under a Chinese name with a dot inside
// ("首页.html_39.png"), SVG under a name with a scale mark ("win_headFailure@3x.png"), and manifest recipes.
const std::vector<NamedArt> &namedArt()
{
    static const std::vector<NamedArt> art = [] {
        std::vector<NamedArt> list{
            {"login_bg.png", {375, 667}},    {"login_wechat.png", {250, 50}}, {"loading_ring.png", {60, 60}},
            {"golds.png", {40, 40}},         {"diamonds.png", {40, 40}},      {"car_life.png", {40, 40}},
            {"defailHead.png", {80, 80}},    {"图标_17.png", {375, 71}},      {"首页.html_20.png", {42, 42}},
            {"首页.html_39.png", {375, 71}},
        };
        for (int runner = 1; runner <= 4; ++runner)
            list.push_back({QString("p%1.png").arg(runner), {150, 200}});
        for (int rank = 1; rank <= 3; ++rank)
            list.push_back({QString("图标_no%1.png").arg(rank, 2, 10, QChar('0')), {30, 30}});
        for (int digit = 0; digit <= 9; ++digit)
            list.push_back({QString("number_%1.png").arg(digit, 2, 10, QChar('0')), {14, 20}});

        // The run screen's art. The map asks for a runner's marker by a name without suffix ("p1_d").
        const auto sized = [&list](QSize points, std::initializer_list<const char *> names) {
            for (const char *name : names)
                list.push_back({name, points});
        };
        for (int runner = 1; runner <= 4; ++runner)
            list.push_back({QString("p%1_d").arg(runner), {44, 44}});
        for (int strength = 1; strength <= 5; ++strength)
            list.push_back({QString("gps_signal%1.png").arg(strength), {64, 24}});
        sized({80, 80}, {"play_begin.png", "play_begin_can_no.png"});
        sized({72, 88}, {"next_flag.png", "flag.png", "start_point.png", "end_point.png"});
        sized({40, 40}, {"life.png", "coin.png", "score.png", "power.png"});
        sized({40, 40}, {"map_locate.png", "map_locate_stop.png", "map_zoom_in.png", "map_zoom_out.png"});
        sized({56, 56}, {"option_next.png", "option_restart.png", "option_return.png", "option_finish.png"});
        sized({100, 100}, {"treasure_close.png", "treasure_open.png"});
        sized({44, 44}, {"treasure.png"});
        sized({200, 200}, {"treasure_bg.png"});
        sized({120, 68}, {"speed_dial.png"});
        sized({120, 120}, {"speed_needle.png"});
        sized({48, 48}, {"game_option.png"});
        sized({64, 64}, {"take_photo.png"});
        sized({28, 28}, {"hp_icon.png"});
        sized({60, 60}, {"ic_launcher.png"});
        sized({18, 26}, {"n_plus.png"});
        sized({375, 92}, {"run_board_bg.png"});
        sized({150, 34}, {"digit_panel_bg.png"});
        sized({180, 56}, {"award_panel_bg.png"});
        sized({307, 100}, {"option_panel_bg.png"});

        // The result screen's art and the photo step's camera buttons.
        sized({375, 260}, {"win_headBG.png", "win_headFailure@3x.png"});
        sized({220, 220}, {"win_flash.png", "win_failureHeadBG@3x.png"});
        sized({120, 60}, {"win_sb.png"});
        sized({96, 96}, {"win_head_frame.png"});
        sized({32, 32}, {"win_and.png"});
        sized({96, 40}, {"result_back_btn.png", "result_again_btn.png", "result_share_btn.png"});
        sized({24, 24}, {"stat_distance.png", "stat_time.png", "stat_speed.png", "stat_pace.png",
                         "stat_calorie.png", "stat_best.png"});
        sized({343, 150}, {"result_card_bg.png"});
        sized({132, 36}, {"result_amount_bg.png"});
        sized({64, 22}, {"level_label_bg.png"});
        sized({204, 16}, {"level_bar_frame.png"});
        sized({120, 120}, {"qr_frame.png"});
        // The badge of a games row's count.
        sized({32, 22}, {"count_badge.png"});
        sized({72, 72}, {"camera_shutter.png"});
        sized({44, 44}, {"camera_cancel.png"});
        return list;
    }();
    return art;
}

TEST(ImageLibraryTest, everyNamedImageResolvesAtItsSize)
{
    for (const NamedArt &art : namedArt()) {
        SCOPED_TRACE(art.name.toStdString());
        EXPECT_TRUE(ImageLibrary::exists(art.name));
        const QPixmap pixmap = ImageLibrary::named(art.name);
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), art.points);
        EXPECT_FALSE(ImageLibrary::icon(art.name).isNull());
    }
}

TEST(ImageLibraryTest, repeatedLookupsShareOneCachedPixmap)
{
    EXPECT_EQ(ImageLibrary::named("p2.png").cacheKey(), ImageLibrary::named("p2.png").cacheKey());
}

TEST(ImageLibraryTest, unknownNameIsNullAndLoggedOnce)
{
    LogCapture log;
    EXPECT_FALSE(ImageLibrary::exists("no_such_image.png"));
    EXPECT_TRUE(ImageLibrary::named("no_such_image.png").isNull());
    EXPECT_TRUE(ImageLibrary::named("no_such_image.png").isNull());
    EXPECT_TRUE(ImageLibrary::icon("no_such_image.png").isNull());
    EXPECT_EQ(log.lines(QtWarningMsg).filter("no_such_image.png").size(), 1);
}

TEST(ImageLibraryTest, svgFileNameAndImageNameGiveTheSameArt)
{
    // Only the image suffix is taken off: the dot inside "首页.html_39" stays part of the name.
    EXPECT_EQ(ImageLibrary::named("首页.html_39.svg").deviceIndependentSize(),
              ImageLibrary::named("首页.html_39.png").deviceIndependentSize());
    EXPECT_FALSE(ImageLibrary::exists("首页.png"));
}

// Each SVG picture is the SVG drawn at its own size times the screen's device pixel ratio, pixel for pixel:
// on a screen whose ratio has pictures drawn at build time it shows one that is stale, misdrawn or taken at
// another ratio; on another screen, the SVG drawn on first use. (The suite runs again at other ratios.)
TEST(ImageLibraryTest, svgPicturesAreTheSvgDrawnAtTheScreenRatio)
{
    const qreal ratio = qGuiApp->devicePixelRatio();
    const QStringList svgFiles = QDir(":/resources/images").entryList({"*.svg"});
    ASSERT_FALSE(svgFiles.isEmpty());
    for (const QString &svgFile : svgFiles) {
        SCOPED_TRACE(svgFile.toStdString());
        QImageReader reader(":/resources/images/" + svgFile, "svg");
        reader.setScaledSize((QSizeF(reader.size()) * ratio).toSize());
        QImage drawn = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(drawn.isNull()) << reader.errorString().toStdString();
        drawn.setDevicePixelRatio(ratio);

        const QPixmap picture = ImageLibrary::named(svgFile);
        EXPECT_EQ(picture.devicePixelRatio(), ratio);
        EXPECT_TRUE(picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) == drawn);
    }
}

TEST(ImageLibraryTest, recipeShapeLeavesCornersClear)
{
    const QImage medal = ImageLibrary::named("图标_no01.png").toImage();
    const QPoint insideRim(medal.width() / 2, medal.height() / 4);
    EXPECT_EQ(qAlpha(medal.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(medal.pixel(insideRim)), 255);
}

// Lays all the art out as a player would meet it, for a person to look at: the login screen with its
// button and spinner, the main menu's panels, runners and counters, and the rank medals with their digits.
QImage artSheet()
{
    QImage sheet(QSize(1130, 700), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor("#eef1f5"));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto draw = [&painter](int x, int y, const QString &name) {
        painter.drawPixmap(x, y, ImageLibrary::named(name));
    };

    draw(10, 16, "login_bg.png");
    draw(72, 470, "login_wechat.png");
    draw(167, 300, "loading_ring.png");

    draw(400, 16, "首页.html_20.png");
    draw(418, 0, "首页.html_39.png");
    int x = 420;
    for (const QString name : {"golds.png", "diamonds.png", "car_life.png"}) {
        draw(x, 80, name);
        x += 50;
    }
    draw(580, 70, "defailHead.png");
    draw(680, 90, "图标_17.png");

    for (int runner = 0; runner < 4; ++runner)
        draw(400 + runner * 160, 240, QString("p%1.png").arg(runner + 1));

    // A ranking row on light and on dark ground: medal for ranks 1–3, digit images from rank 4 on.
    painter.fillRect(QRect(400, 460, 720, 60), QColor("#fffaf0"));
    painter.fillRect(QRect(400, 530, 720, 60), QColor("#30343b"));
    for (int row = 0; row < 2; ++row) {
        const int y = 475 + row * 70;
        for (int rank = 1; rank <= 3; ++rank)
            draw(410 + (rank - 1) * 40, y, QString("图标_no%1.png").arg(rank, 2, 10, QChar('0')));
        x = 540;
        for (int digit = 0; digit <= 9; ++digit, x += 16)
            draw(x, y + 5, QString("number_%1.png").arg(digit, 2, 10, QChar('0')));
        x += 20;
        for (const QChar digit : QString("128")) {
            draw(x, y + 5, QString("number_0%1.png").arg(digit));
            x += 14;
        }
    }

    // The same art at twice the size, as on a high-density screen, to judge edges and text.
    painter.scale(2, 2);
    draw(200, 295, "golds.png");
    draw(245, 295, "diamonds.png");
    draw(290, 295, "car_life.png");
    draw(335, 300, "图标_no01.png");
    draw(370, 305, "number_04.png");
    draw(386, 305, "number_07.png");
    draw(410, 300, "图标_17.png");
    draw(445, 290, "loading_ring.png");
    return sheet;
}

TEST(ImageLibraryTest, composesAllArtIntoOneSheet)
{
    ASSERT_TRUE(QDir().mkpath(RUNQUEST_SCREENSHOT_DIR));
    EXPECT_TRUE(artSheet().save(QString(RUNQUEST_SCREENSHOT_DIR) + "/image_library_sheet.png"));
}

} // namespace
