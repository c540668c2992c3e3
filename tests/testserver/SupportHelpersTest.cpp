/*
 * Checks two test helpers. waitUntil must keep the Qt event loop running, so that timers fire and
 * deleteLater takes effect, and return false once its limit passes. saveScreenshot must write a
 * widget as a PNG under RUNQUEST_SCREENSHOT_DIR.
 */
#include "support/Screenshot.h"
#include "support/TestPaths.h"
#include "support/WaitUntil.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(WaitUntil, RunsTimersAndDeferredDeletesAndGivesUpAtTheDeadline)
{
    bool fired = false;
    QTimer::singleShot(1, [&] { fired = true; });
    EXPECT_TRUE(waitUntil([&] { return fired; }));

    QPointer<QObject> doomed = new QObject;
    doomed->deleteLater();
    EXPECT_TRUE(waitUntil([&] { return doomed.isNull(); }));

    // The predicate never becomes true, so after the limit of 10 the call returns false.
    EXPECT_FALSE(waitUntil([] { return false; }, 10));
}

TEST(Screenshot, SavesTheWidgetAsAPngUnderASafeName)
{
    QWidget widget;
    widget.resize(40, 30);
    widget.setStyleSheet("background: red");
    const QString path = saveScreenshot(&widget, "support/screenshot test");
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.startsWith(RUNQUEST_SCREENSHOT_DIR));
    // The slash and the space in the name both become underscores.
    EXPECT_TRUE(path.endsWith("/support_screenshot_test.png")) << qPrintable(path);
    const QImage image(path);
    // The saved image is measured in device pixels.
    EXPECT_EQ(image.size(), widget.size() * widget.devicePixelRatio());
}

} // namespace
