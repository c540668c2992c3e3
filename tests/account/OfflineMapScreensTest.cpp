/*
 * Tests the offline-map screens in three layers: the progress ring drawn alone, the simulated
 * download list model driven by hand with timerclick(), and the storyboard screens run over the
 * local map server. The screen fixture installs the city package routes on the test server, then
 * waits for the offline map service to start and load a non-empty catalogue. Tests that need a
 * city installed or downloading start it through that service first.
 */
#include "account/DownloadOfflineMapModel.h"
#include "account/DownloadOfflineMapViewController.h"
#include "account/MapCell.h"
#include "account/OffLineMapLoadTableViewCell.h"
#include "account/OfflineDemoMapViewController.h"
#include "account/OfflineMapViewController.h"
#include "account/ProgressBarView.h"
#include "account/TestCities.h"
#include "model/OfflineCityMaps.h"
#include "model/OfflineMapDownloads.h"
#include "platform/map/MapView.h"
#include "platform/map/OfflineMapService.h"
#include "platform/ui/RowList.h"
#include "support/ScreenFixture.h"
#include "support/Screenshot.h"
#include "testserver/CityMapRoutes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using Status = platform::OfflineMapUpdateRecord::Status;

// The ring is drawn 0.01 ahead of the value it was given, clamped first; a paused ring takes a run() as the
// word to go on and keeps its progress.
TEST(ProgressBarViewTest, RunClampsAndAPausedRingResumesUnchanged)
{
    struct Row
    {
        double given;
        double current;
    };
    // Each given value is clamped to 0..1 before 0.01 is added: 0.5 gives 0.51, 1.5 clamps to 1
    // and gives 1.01, and both -0.2 and 0.0 give 0.01.
    const Row rows[] = {{0.5, 0.51}, {1.5, 1.01}, {-0.2, 0.01}, {0.0, 0.01}};
    for (const Row &row : rows) {
        ProgressBarView ring;
        ring.run(row.given);
        EXPECT_NEAR(ring.currentProgress(), row.current, 1e-6) << row.given;
        // The last progress follows the current one, so a single run() leaves both equal.
        EXPECT_NEAR(ring.lastProgress(), row.current, 1e-6) << row.given;
    }

    ProgressBarView ring;
    ring.run(0.3);
    ring.pause();
    // The paused ring resumes at its old 0.31, and the 0.9 passed here is not taken as new
    // progress.
    ring.run(0.9);
    EXPECT_FALSE(ring.isPaused());
    EXPECT_NEAR(ring.currentProgress(), 0.31, 1e-6);
    // After reset the ring reads exactly 0, without the 0.01 lead that run() adds.
    ring.reset();
    EXPECT_EQ(ring.currentProgress(), 0);
}

// The ring fits its stroke inside a square view; the arc starts at the top and runs clockwise.
TEST(ProgressBarViewTest, RingAndArcGeometry)
{
    // For a 40 by 40 view and a 4.0 stroke, the ring is 4.5 narrower than the side and stays
    // centred at (20, 20).
    const QRectF ring = ProgressBarView::ringRect(QSizeF(40, 40), 4.0);
    EXPECT_DOUBLE_EQ(ring.width(), 40 - 4.5);
    EXPECT_EQ(ring.center(), QPointF(20, 20));
    // With a 2.0 stroke the radius is 19. A quarter arc therefore starts at the top, (20, 1), and
    // ends at the right, (39, 20). Because y grows downwards, that is clockwise on screen.
    const QPainterPath quarter = ProgressBarView::progressPath(QSizeF(40, 40), 0.25, 2.0);
    EXPECT_NEAR(quarter.pointAtPercent(0).x(), 20, 1e-6);
    EXPECT_NEAR(quarter.pointAtPercent(0).y(), 1, 1e-6);
    EXPECT_NEAR(quarter.pointAtPercent(1).x(), 39, 1e-6);
    EXPECT_NEAR(quarter.pointAtPercent(1).y(), 20, 1e-6);
}

// The simulated downloads: a row per name, one running at a time, full after 20 steps.
TEST(DownloadOfflineMapModelTest, RowsRunOneAtATimeUntilFull)
{
    DownloadOfflineMapModel model;
    // An empty name gives the bare title "地图下载", with no city before it.
    model.addDownload("");
    model.addDownload("深圳");
    EXPECT_EQ(model.rowAt(0).title, "地图下载");
    EXPECT_EQ(model.rowAt(1), (DownloadOfflineMapModel::Row{.title = "深圳地图下载",
                                                            .count = "0.0M/30.0M",
                                                            .loadState = "正在下载",
                                                            .progress = 0,
                                                            .running = false}));
    model.toggleDownload(1);
    // Three ticks give 0.15, so each tick adds 0.05 and 20 ticks fill a row. As counted text that
    // is 0.15 × 30.0M = 4.5M.
    for (int step = 0; step < 3; ++step)
        model.timerclick();
    model.toggleDownload(1);
    EXPECT_EQ(model.runningRow(), -1);
    EXPECT_NEAR(model.rowAt(1).progress, 0.15, 1e-9);
    EXPECT_EQ(model.rowAt(1).count, "4.5M/30.0M");
    // With no row running, a tick changes no progress.
    model.timerclick();
    EXPECT_NEAR(model.rowAt(1).progress, 0.15, 1e-9);

    // Starting another row pauses the one running.
    model.toggleDownload(1);
    // Row 1 was resumed by the toggle just above. Starting row 0 now pauses it, so only one row
    // runs.
    model.toggleDownload(0);
    EXPECT_EQ(model.runningRow(), 0);
    model.toggleDownload(1);
    // Toggling row 1 pauses row 0 before it has ticked, which is why row 0 stays at 0. The 30
    // ticks go past the 20 needed, and row 1 stops at full, no longer running.
    for (int step = 0; step < 30; ++step)
        model.timerclick();
    EXPECT_EQ(model.rowAt(1), (DownloadOfflineMapModel::Row{.title = "深圳地图下载",
                                                            .count = "30.0M/30.0M",
                                                            .loadState = "下载完成",
                                                            .progress = 1,
                                                            .running = false}));
    EXPECT_EQ(model.rowAt(0).progress, 0);
}

// The screens from the storyboard over the local map server.
class OfflineMapScreensTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        routes.install(server);
        // Tests start cities by id, so the service must be running and hold its catalogue before
        // any test begins.
        ASSERT_TRUE(waitUntil([&] { return maps().isStarted() && !maps().catalogue().isEmpty(); }));
    }
    platform::OfflineMapService &maps() { return services->offlineMaps(); }

    CityMapRoutes routes;
};

TEST_F(OfflineMapScreensTest, TheListSearchesDeletesAndOpensACity)
{
    ASSERT_TRUE(maps().start(kShenzhen));
    ASSERT_TRUE(waitUntil([&] { return maps().updateRecord(kShenzhen)->status == Status::Installed; }));
    // Later downloads are slowed so Beijing is still listed, not yet installed, when its delete is
    // tapped.
    routes.setBehaviour({.bytesPerSecond = 1024});

    auto *screen = open<OfflineMapViewController>(OfflineCityMaps());
    ASSERT_TRUE(screen);
    platform::RowList *table = screen->offlineMapTableView();
    auto *header = screen->findChild<QLabel *>("sectionLabel");
    EXPECT_EQ(header->text(), "已下载的离线地图(1)");
    ASSERT_EQ(table->count(), 1);
    auto *shenzhen = table->rows<MapCell>()[0];
    EXPECT_EQ(shenzhen->cityProgress()->text(), "100%");
    // An installed city that is up to date hides its update mark.
    EXPECT_FALSE(shenzhen->cityUpdate()->isVisibleTo(shenzhen));

    // Search by pinyin: "beijing" adds Beijing as the second row, after the installed Shenzhen.
    screen->findChild<QLineEdit *>("cityTextView")->setText("beijing");
    QTest::mouseClick(screen->findChild<QPushButton *>("searchButton"), Qt::LeftButton);
    ASSERT_EQ(table->count(), 2);
    EXPECT_EQ(header->text(), "已下载的离线地图(2)");
    EXPECT_EQ(table->rows<MapCell>()[1]->cityNameLabel()->text(), maps().updateRecord(kBeijing)->cityName);
    saveScreenshot(window.get(), "offline_maps");

    QTest::mouseClick(table->rows<MapCell>()[1]->deleteButton(), Qt::LeftButton);
    ASSERT_EQ(platform::Alert::visibleAlerts().size(), 1);
    saveScreenshot(window.get(), "offline_maps_delete");
    // Button 1 is "确定", so Beijing is removed and the header count drops back to 1.
    platform::Alert::visibleAlerts().front()->tapButton(1);
    EXPECT_FALSE(maps().updateRecord(kBeijing));
    EXPECT_EQ(header->text(), "已下载的离线地图(1)");

    // Tapping a row opens that city's map centred on its record's centre. The map's back button
    // then returns to this same list screen.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->row(0)->geometry().center());
    ASSERT_TRUE(settled());
    auto *cityMap = qobject_cast<OfflineDemoMapViewController *>(top());
    ASSERT_TRUE(cityMap);
    const platform::Coordinate centre = maps().updateRecord(kShenzhen)->centre;
    EXPECT_NEAR(cityMap->mapView()->centerCoordinate().latitude, centre.latitude, 1e-6);
    EXPECT_NEAR(cityMap->mapView()->centerCoordinate().longitude, centre.longitude, 1e-6);
    EXPECT_EQ(cityMap->findChild<QPushButton *>("updateButton")->text(), "更新");
    saveScreenshot(window.get(), "offline_city_map");
    QTest::mouseClick(cityMap->findChild<QPushButton *>("backButton"), Qt::LeftButton);
    ASSERT_TRUE(settled());
    EXPECT_EQ(top(), screen);

    QTest::mouseClick(screen->findChild<QPushButton *>("downloadListButton"), Qt::LeftButton);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(qobject_cast<DownloadOfflineMapViewController *>(top()));
}

// The download list's rows show their model's progress on their rings, and the button starts and pauses.
TEST_F(OfflineMapScreensTest, TheDownloadListRunsARowFromItsButton)
{
    auto *screen = open<DownloadOfflineMapViewController>(OfflineMapDownloads());
    ASSERT_TRUE(screen);
    screen->findChild<QLineEdit *>("textField")->setText("上海");
    QTest::mouseClick(screen->findChild<QPushButton *>("addButton"), Qt::LeftButton);
    ASSERT_EQ(screen->tableView()->count(), 1);
    auto *cell = screen->tableView()->rows<OffLineMapLoadTableViewCell>()[0];
    EXPECT_EQ(cell->titleLabel()->text(), "上海地图下载");
    QTest::mouseClick(cell->downloadButton(), Qt::LeftButton);
    EXPECT_EQ(screen->model().runningRow(), 0);
    for (int step = 0; step < 10; ++step)
        screen->model().timerclick();
    cell = screen->tableView()->rows<OffLineMapLoadTableViewCell>()[0];
    // Ten ticks put the model at 0.5, and the ring shows 0.51 because it runs 0.01 ahead. The
    // count shows 15.0M of the 30.0M.
    EXPECT_NEAR(cell->progressBarView()->currentProgress(), 0.51, 1e-6);
    EXPECT_EQ(cell->countLabel()->text(), "15.0M/30.0M");
    EXPECT_TRUE(cell->downloadButton()->isChecked());
    // A second click pauses the row: the model has no running row and the ring is paused.
    QTest::mouseClick(cell->downloadButton(), Qt::LeftButton);
    EXPECT_EQ(screen->model().runningRow(), -1);
    EXPECT_TRUE(cell->progressBarView()->isPaused());
}

} // namespace
