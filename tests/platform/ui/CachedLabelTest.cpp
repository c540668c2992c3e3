#include "platform/ui/CachedLabel.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

using platform::CachedLabel;

namespace {

// The label drawn over a striped ground, as the run screen's labels are over the map.
QImage drawnOverGround(QLabel &label, qreal ratio)
{
    QImage image(label.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QPainter ground(&image);
    QLinearGradient stripes(0, 0, 12, 7);
    stripes.setSpread(QGradient::RepeatSpread);
    stripes.setColorAt(0, QColor(242, 239, 233));
    stripes.setColorAt(1, QColor(40, 90, 160));
    ground.fillRect(QRect(QPoint(), label.size()), stripes);
    ground.end();
    label.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// The largest difference of one channel between two pictures of one size, and how many pixels the label
// changed at all (so that two empty pictures are not taken for two equal ones).
struct Difference
{
    int largest = 0;
    int inked = 0;
};

Difference compare(const QImage &cached, const QImage &plain, const QImage &ground)
{
    Difference difference;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb a = cached.pixel(x, y);
            const QRgb b = plain.pixel(x, y);
            difference.largest = std::max({difference.largest, std::abs(qRed(a) - qRed(b)),
                                           std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            difference.inked += b != ground.pixel(x, y);
        }
    }
    return difference;
}

// One setting given to both labels compared, named for the test's trace.
struct LabelSetting
{
    const char *name;
    std::function<void(QLabel &)> apply;
};

void configure(QLabel &label)
{
    label.resize(160, 32);
    QFont font = label.font();
    font.setPixelSize(18);
    label.setFont(font);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label.setPalette(palette);
}

// After each change, at both pixel ratios, the cached label looks as QLabel does with the same settings:
// a change the picture missed would show what it showed before.
TEST(CachedLabelTest, LooksAsAPlainLabelThroughEveryChange)
{
    const LabelSetting changes[] = {
        {"digits", [](QLabel &label) { label.setText(QStringLiteral("02:04:59")); }},
        {"Chinese words", [](QLabel &label) { label.setText(QStringLiteral("宝藏时间:72s")); }},
        {"centred", [](QLabel &label) { label.setAlignment(Qt::AlignCenter); }},
        {"right", [](QLabel &label) { label.setAlignment(Qt::AlignRight | Qt::AlignBottom); }},
        {"font",
         [](QLabel &label) {
             QFont font = label.font();
             font.setPixelSize(24);
             font.setBold(true);
             label.setFont(font);
         }},
        {"colour",
         [](QLabel &label) {
             QPalette palette = label.palette();
             palette.setColor(QPalette::WindowText, QColor(255, 200, 0));
             label.setPalette(palette);
         }},
        {"narrower", [](QLabel &label) { label.resize(90, 40); }},
        {"disabled",
         [](QLabel &label) {
             QPalette palette = label.palette();
             palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
             label.setPalette(palette);
             label.setEnabled(false);
         }},
        {"right to left", [](QLabel &label) { label.setText(QStringLiteral("مسافة 3.2")); }},
    };
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        CachedLabel cached;
        QLabel plain;
        QLabel empty;
        for (QLabel *label : {static_cast<QLabel *>(&cached), &plain, &empty})
            configure(*label);
        for (const auto &change : changes) {
            SCOPED_TRACE(change.name);
            change.apply(cached);
            change.apply(plain);
            empty.resize(plain.size());
            const QImage expected = drawnOverGround(plain, ratio);
            const QImage ground = drawnOverGround(empty, ratio);
            // Painted twice: the second paint of a text copies the picture.
            for (const char *paint : {"first paint", "second paint"}) {
                SCOPED_TRACE(paint);
                const Difference difference = compare(drawnOverGround(cached, ratio), expected, ground);
                EXPECT_GT(difference.inked, 20);
                // Only the glyphs' edges may differ: blended at once onto the ground they are
                // gamma-corrected, which a transparent picture cannot be. A text or colour the picture kept
                // from before differs by most of the range.
                EXPECT_LE(difference.largest, 64);
            }
        }
    }
}

// What the picture cannot hold is left to QLabel: rich text, wrapped lines and a style sheet look the same.
TEST(CachedLabelTest, LeavesWhatItCannotHoldToTheLabel)
{
    const LabelSetting kinds[] = {
        {"rich text", [](QLabel &label) { label.setText(QStringLiteral("<b>生命</b>值")); }},
        {"wrapped",
         [](QLabel &label) {
             label.setWordWrap(true);
             label.setText(QStringLiteral("道具时间 宝藏时间 道具时间"));
         }},
        {"style sheet",
         [](QLabel &label) {
             label.setStyleSheet(QStringLiteral("color: red; background: white; padding: 0 4px;"));
             label.setText(QStringLiteral("跑者"));
         }},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.name);
        CachedLabel cached;
        QLabel plain;
        QLabel empty;
        for (QLabel *label : {static_cast<QLabel *>(&cached), &plain, &empty})
            configure(*label);
        kind.apply(cached);
        kind.apply(plain);
        const Difference difference =
            compare(drawnOverGround(cached, 1), drawnOverGround(plain, 1), drawnOverGround(empty, 1));
        EXPECT_GT(difference.inked, 20);
        EXPECT_EQ(difference.largest, 0);
    }
}

} // namespace
