/*
 * Checks that the animated map marker cycles its images in a loop. Frames advance through
 * showNextFrame or the marker's own timer, each frame is drawn centred on a 32 × 32 marker image,
 * and replacing the images restarts from frame 0.
 */
#include "util/MyAnimatedAnnotationView.h"

#include "support/WaitUntil.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A pixmap of one solid colour, so each frame can be told apart by a single pixel.
QPixmap square(QColor colour, int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(colour);
    return pixmap;
}

TEST(MyAnimatedAnnotationViewTest, ThreeImagesCycleEveryHalfSecondForEver)
{
    MyAnimatedAnnotationView marker("coin");
    EXPECT_EQ(marker.reuseIdentifier(), "coin");
    EXPECT_EQ(marker.image().deviceIndependentSize(), QSizeF(32, 32));

    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
    marker.setAnnotationImages({square(colours[0], 16), square(colours[1], 16), square(colours[2], 16)});
    EXPECT_EQ(marker.annotationImages().size(), 3);
    EXPECT_EQ(marker.findChild<QTimer *>()->interval(), 500) << "1.5 s for three images";

    // Each frame is its image centred on a clear 32 × 32 marker.
    for (int step = 0; step < 7; ++step) {
        // Seven steps wrap once, so step 6 is frame 0 again. A 16 × 16 square centred on 32 × 32
        // covers pixels 8 to 23, so (16, 16) has the image's colour and (2, 2) stays clear.
        const int frame = step % 3;
        ASSERT_EQ(marker.currentFrame(), frame);
        const QImage shown = marker.image().toImage();
        ASSERT_EQ(shown.size(), QSize(32, 32));
        EXPECT_EQ(shown.pixelColor(16, 16), colours[frame]) << step;
        EXPECT_EQ(shown.pixelColor(2, 2).alpha(), 0) << step;
        marker.showNextFrame();
    }

    marker.setAnnotationImages({square(Qt::yellow, 8)});
    EXPECT_EQ(marker.currentFrame(), 0) << "new frames start from the first";
    EXPECT_FALSE(marker.findChild<QTimer *>()->isActive()) << "one image stands still";
}

TEST(MyAnimatedAnnotationViewTest, TimerTurnsTheFrames)
{
    MyAnimatedAnnotationView marker;
    marker.setAnnotationImages({square(Qt::red, 10), square(Qt::green, 10), square(Qt::blue, 10)});
    EXPECT_TRUE(waitUntil([&] { return marker.currentFrame() == 2; }));
    EXPECT_TRUE(waitUntil([&] { return marker.currentFrame() == 0; })) << "and round again";
}

} // namespace
