#include "platform/map/OutlinedText.h"

#include <gtest/gtest.h>

namespace {

using platform::OutlinedText;

// The picture is kept while everything asked for stays the same, and drawn again when any of it changes: a
// repaint costs no outlining, and words that change their tint never keep the old colour.
TEST(OutlinedText, DrawsAgainOnlyWhenSomethingAskedForChanges)
{
    QFont font;
    font.setPixelSize(30);
    QFont larger = font;
    larger.setPixelSize(40);
    const OutlinedText::Look look{Qt::white, QColor(0, 0, 0, 200), 4, 4};
    OutlinedText::Look tinted = look;
    tinted.text = QColor(240, 140, 40);
    OutlinedText::Look thicker = look;
    thicker.haloWidth = 6;

    OutlinedText kept;
    const qint64 first = kept.image("Ready", font, look, 1).cacheKey();
    EXPECT_EQ(kept.image("Ready", font, look, 1).cacheKey(), first);

    const struct
    {
        const char *change;
        QString text;
        QFont font;
        OutlinedText::Look look;
        qreal ratio;
    } changes[] = {
        {"text", "Go!", font, look, 1},          {"font", "Ready", larger, look, 1},
        {"colour", "Ready", font, tinted, 1},    {"halo", "Ready", font, thicker, 1},
        {"pixel ratio", "Ready", font, look, 2},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.change);
        OutlinedText text;
        const qint64 before = text.image("Ready", font, look, 1).cacheKey();
        EXPECT_NE(text.image(c.text, c.font, c.look, c.ratio).cacheKey(), before);
    }
}

} // namespace
