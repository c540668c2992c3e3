/*
 * Checks the progress bar's fill geometry and painting. The fill is a rectangle from the left
 * edge, as tall as the bar, whose width is the frame width times the progress. A negative progress
 * gives zero width, and a value above one is not clamped. Each case builds a fresh 200-by-20 bar,
 * so no state carries between rows.
 */
#include "run/ZDProgressView.h"

#include <QImage>
#include <gtest/gtest.h>
#include <optional>

namespace {

TEST(ZDProgressView, FillFollowsProgressNeverBelowZeroAndSurvivesARelayout)
{
    struct Case
    {
        const char *name;
        double progress;
        std::optional<QRect> relayout;
        double fillWidth;
    };
    // Widths trace as frame width times progress: 200 × 0.25 = 50; after the wider frame, 300 ×
    // 0.25 = 75; 200 × 1.5 = 300. Any negative progress gives 0, while progress() still returns
    // the value that was set.
    const std::vector<Case> cases = {
        {"a quarter", 0.25, std::nullopt, 50},
        {"empty", 0, std::nullopt, 0},
        {"a quarter kept through a wider frame", 0.25, QRect(10, 10, 300, 20), 75},
        {"above full is kept as it is", 1.5, std::nullopt, 300},
        {"below empty draws as empty", -0.5, std::nullopt, 0},
        {"below empty after a relayout", -0.5, QRect(0, 0, 120, 20), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZDProgressView bar(QRect(0, 0, 200, 20));
        bar.setProgress(c.progress);
        if (c.relayout)
            bar.setFrame(*c.relayout);
        EXPECT_DOUBLE_EQ(bar.progress(), c.progress);
        EXPECT_DOUBLE_EQ(bar.fillRect().width(), c.fillWidth);
        EXPECT_DOUBLE_EQ(bar.fillRect().height(), bar.height());
    }
}

// Drawn: the filled part in the progress colour from the left, the rest in the empty colour.
TEST(ZDProgressView, PaintsTheFilledPartLeftAndTheEmptyPartRight)
{
    ZDProgressView bar(QRect(0, 0, 200, 20));
    bar.setNoColor(Qt::white);
    bar.setPrsColor(QColor(0, 201, 88));
    bar.setBorderWidth(0);
    bar.setProgress(0.25);
    QImage image(bar.size(), QImage::Format_ARGB32);
    // The image starts black, so a pixel the bar never painted would fail both colour checks.
    image.fill(Qt::black);
    bar.render(&image);
    EXPECT_EQ(image.pixelColor(30, 10), QColor(0, 201, 88));
    EXPECT_EQ(image.pixelColor(150, 10), QColor(Qt::white));
    bar.setProgress(-1);
    image.fill(Qt::black);
    bar.render(&image);
    EXPECT_EQ(image.pixelColor(30, 10), QColor(Qt::white)) << "a negative progress fills nothing";
}

} // namespace
