/*
 * Walks a signed-in player through the offline city maps, starting with no map downloaded. A
 * position fix makes the Shenzhen package come back as one row at 100%. That row opens the city's
 * map and goes back. The download list then finds the city by name and downloads it through
 * stepped timer clicks. Last, the row's delete button and its confirmation alert empty both the
 * list and the map library. The fixture first removes the package imported at launch, so the
 * section label starts at 0. Each stage is checked only through widgets a player can see, and
 * saved as a screenshot.
 */
#include "PlayerWalk.h"
#include "account/DownloadOfflineMapViewController.h"
#include "account/MapCell.h"
#include "account/OffLineMapLoadTableViewCell.h"
#include "account/OfflineDemoMapViewController.h"
#include "account/OfflineMapViewController.h"
#include "account/ProgressBarView.h"
#include "home/HomeViewController.h"
#include "model/OfflineCityMaps.h"
#include "platform/location/ScriptedPositionSource.h"
#include "platform/map/OfflineMapService.h"
#include "platform/ui/Alert.h"
#include "platform/ui/RowList.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <tuple>

namespace {

// Matches the package file name that PlayerWalk::SetUp copies into the maps folder.
constexpr int kShenzhen = 440300;

// A player without city maps gets the one around them.
class OfflineMapsWalk : public PlayerWalk
{
protected:
    void SetUp() override
    {
        PlayerWalk::SetUp();
        // This player has no map yet: the Shenzhen package imported at the first start goes.
        platform::OfflineMapService &maps = services->get().offlineMaps();
        // Removing waits until the service has started and holds a record for the imported
        // package; either assertion failing ends SetUp before the test body runs.
        ASSERT_TRUE(waitUntil([&] { return maps.isStarted() && maps.updateRecord(kShenzhen); }));
        ASSERT_TRUE(maps.remove(kShenzhen));
    }
};

TEST_F(OfflineMapsWalk, LocateDownloadsTheCityOpensItsMapTheDownloadListTurnsItsRingAndTheCityIsDeleted)
{
    HomeViewController *menu = signIn();
    ASSERT_NE(menu, nullptr);
    // The settings' row opens this screen; the menu stands in for it here.
    ASSERT_TRUE(menu->pushScreen(OfflineCityMaps()));
    auto *offline = waitForTop<OfflineMapViewController>();
    ASSERT_NE(offline, nullptr);
    EXPECT_TRUE(showsText(offline, "sectionLabel", "已下载的离线地图(0)"));
    shot("walk-offline-maps-empty");

    tap(offline->findChild<QWidget *>("locateButton"));
    // A fix in Nanshan; the screen stops the position service as it takes it.
    ASSERT_TRUE(services->positions()->isActive());
    // The third argument is the horizontal accuracy, passed the same way the other walks pass a
    // track point's accuracy.
    services->positions()->deliver(22.53, 113.93, 8.0);
    EXPECT_FALSE(services->positions()->isActive());
    platform::RowList *table = offline->offlineMapTableView();
    // The row and its 100% label appear only after the fix has been handled, so this polls instead
    // of checking at once.
    ASSERT_TRUE(waitUntil(
        [&] { return table->count() == 1 && table->rows<MapCell>()[0]->cityProgress()->text() == "100%"; }));
    EXPECT_TRUE(showsText(offline, "sectionLabel", "已下载的离线地图(1)"));
    // Checks the library itself, not only the list, so the row is backed by a real package.
    EXPECT_NE(services->get().offlineMaps().library().package(kShenzhen), nullptr);
    shot("walk-offline-maps-shenzhen");

    tap(table->row(0));
    auto *cityMap = waitForTop<OfflineDemoMapViewController>();
    ASSERT_NE(cityMap, nullptr);
    EXPECT_TRUE(isSeen(cityMap->findChild<QWidget *>("updateButton")));
    shot("walk-offline-city-map");
    tap(cityMap->findChild<QWidget *>("backButton"));
    ASSERT_EQ(waitForTop<OfflineMapViewController>(), offline);

    tap(offline->findChild<QWidget *>("downloadListButton"));
    auto *downloads = waitForTop<DownloadOfflineMapViewController>();
    ASSERT_NE(downloads, nullptr);
    type(downloads->findChild<QLineEdit *>("textField"), "深圳");
    tap(downloads->findChild<QWidget *>("addButton"));
    ASSERT_EQ(downloads->tableView()->count(), 1);
    // Fetches row 0 again at each use instead of keeping one pointer, so a row the list rebuilds
    // is still the one checked.
    const auto cell = [&] { return downloads->tableView()->rows<OffLineMapLoadTableViewCell>()[0]; };
    tap(cell()->downloadButton());
    ASSERT_EQ(downloads->model().runningRow(), 0);
    EXPECT_TRUE(cell()->downloadButton()->isChecked());
    shot("walk-download-list-0");
    // The steps a second apart, taken at once; the ring draws the progress it is handed (and the little its
    // layouts add).
    for (const auto &[steps, name, count, progress] :
         {std::tuple{10, "walk-download-list-half", "15.0M/30.0M", 0.5},
          std::tuple{10, "walk-download-list-full", "30.0M/30.0M", 1.0}}) {
        // The clicks add up on the same model: 10 clicks give 15.0M/30.0M, and 10 more give
        // 30.0M/30.0M. Each click therefore moves 1.5M, a progress of 0.05.
        for (int step = 0; step < steps; ++step)
            downloads->model().timerclick();
        EXPECT_EQ(cell()->countLabel()->text(), count);
        // Accepts a progress from the expected value up to 0.04 above it. At the half, that is 0.5
        // to 0.54.
        EXPECT_NEAR(cell()->progressBarView()->currentProgress(), progress + 0.02, 0.02);
        // Waits for the ring's stroke to reach its end before the screenshot is taken.
        EXPECT_TRUE(waitUntil([&] { return cell()->progressBarView()->strokeEnd() >= 1; }));
        shot(name);
    }
    EXPECT_EQ(cell()->loadState()->text(), "下载完成");
    tap(downloads->findChild<QWidget *>("backButton"));
    EXPECT_EQ(waitForTop<OfflineMapViewController>(), offline);

    // The row's "删除" asks first; "确定" deletes the city.
    tap(table->rows<MapCell>()[0]->deleteButton());
    EXPECT_EQ(waitForTop<OfflineMapViewController>(), offline);
    // Exactly one alert must be showing; the checks below read that alert.
    ASSERT_EQ(platform::Alert::visibleAlerts().size(), 1);
    platform::Alert *question = platform::Alert::visibleAlerts().first();
    EXPECT_EQ(question->message(), "您确定要删除此城市的离线地图吗?");
    shot("walk-offline-maps-delete-question");
    // Taps the alert's second button.
    tap(question->findChild<QWidget *>("alertButton1"));
    EXPECT_TRUE(platform::Alert::visibleAlerts().isEmpty());
    EXPECT_EQ(table->count(), 0);
    EXPECT_TRUE(showsText(offline, "sectionLabel", "已下载的离线地图(0)"));
    // The package is gone from the library too, so the deletion reached the map service and not
    // just the row list.
    EXPECT_EQ(services->get().offlineMaps().library().package(kShenzhen), nullptr);
    shot("walk-offline-maps-deleted");
}

} // namespace
