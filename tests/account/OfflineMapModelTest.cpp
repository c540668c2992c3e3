#include "account/OfflineMapModel.h"

#include "account/TestCities.h"
#include "platform/location/ScriptedPositionSource.h"
#include "platform/map/OfflineMapService.h"
#include "support/ModelFixture.h"
#include "support/TestPaths.h"
#include "testserver/CityMapRoutes.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using platform::OfflineMapState;
using Status = platform::OfflineMapUpdateRecord::Status;

namespace {

const QString kLocateFailed = QStringLiteral("自动定位下载失败，请重试!");

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The offline maps screen's model over the app's services and the local map server's packages.
class OfflineMapModelTest : public ModelFixture<OfflineMapModel>
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        routes.install(server);
        ASSERT_TRUE(waitUntil([&] { return maps().isStarted() && !maps().catalogue().isEmpty(); }));
    }

    platform::OfflineMapService &maps() { return services->offlineMaps(); }
    // Makes the screen's model and opens it.
    void open() { makeModel(maps(), services->geoNames(), services->location()).attach(); }
    Status statusOf(int cityId) { return maps().updateRecord(cityId).value().status; }
    bool installed(int cityId)
    {
        return waitUntil([&] {
            const auto record = maps().updateRecord(cityId);
            return record && record->status == Status::Installed;
        });
    }
    void slowDownloads() { routes.setBehaviour({.bytesPerSecond = 1024}); }

    CityMapRoutes routes;
};

// Opening the screen starts again only the downloads that failed: an installed city and one the player
// paused are left as they are.
TEST_F(OfflineMapModelTest, OpeningResumesOnlyFailedDownloads)
{
    ASSERT_TRUE(maps().start(kShenzhen));
    ASSERT_TRUE(installed(kShenzhen));
    // Beijing's bytes come spoilt once, as listed otherwise: refused, failed.
    const QString built = QStringLiteral(RUNQUEST_MAPS_DIR "/%1.").arg(kBeijing);
    QByteArray spoilt = readFile(built + "rqmap");
    spoilt[spoilt.size() / 2] = char(~spoilt[spoilt.size() / 2]);
    routes.setPackage(kBeijing, spoilt, QJsonDocument::fromJson(readFile(built + "json")).object());
    ASSERT_TRUE(maps().start(kBeijing));
    ASSERT_TRUE(waitUntil([&] { return statusOf(kBeijing) == Status::Failed; }));
    slowDownloads();
    ASSERT_TRUE(maps().start(kShanghai));
    ASSERT_TRUE(maps().pause(kShanghai));

    struct Row
    {
        int cityId;
        Status before;
        Status after;
    };
    const Row rows[] = {
        {kShenzhen, Status::Installed, Status::Installed},
        {kBeijing, Status::Failed, Status::Downloading},
        {kShanghai, Status::Paused, Status::Paused},
    };
    for (const Row &row : rows)
        EXPECT_EQ(statusOf(row.cityId), row.before) << row.cityId;
    open();
    for (const Row &row : rows)
        EXPECT_EQ(statusOf(row.cityId), row.after) << row.cityId;
    EXPECT_EQ(model->sectionTitle(), "已下载的离线地图(3)");
    EXPECT_EQ(model->rowAt(0), (OfflineMapModel::Row{.cityId = kShenzhen,
                                                     .cityName = maps().updateRecord(kShenzhen)->cityName,
                                                     .progress = "100%",
                                                     .showsUpdate = false,
                                                     .installed = true}));
    EXPECT_EQ(model->rowAt(2).progress, "0%");
}

// A typed name starts the first city found, by its name, pinyin or initials; an unknown one says how to
// write it and starts nothing.
TEST_F(OfflineMapModelTest, SearchStartsTheFirstCityFound)
{
    slowDownloads();
    open();
    struct Row
    {
        QString typed;
        std::optional<int> started;
    };
    const Row rows[] = {
        {"深圳", kShenzhen},   {"shenzhen", kShenzhen},  {"sz", kShenzhen},  {"北京市", kBeijing},
        {" 上海 ", kShanghai}, {"火星城", std::nullopt}, {"", std::nullopt},
    };
    for (const Row &row : rows) {
        told.clear();
        model->searchDownload(row.typed);
        if (row.started) {
            EXPECT_TRUE(maps().updateRecord(*row.started)) << row.typed.toStdString();
            EXPECT_EQ(model->rowCount(), 1) << row.typed.toStdString();
            EXPECT_TRUE(told.infos.isEmpty()) << row.typed.toStdString();
            maps().remove(*row.started);
        } else {
            EXPECT_TRUE(maps().allUpdateRecords().empty()) << row.typed.toStdString();
            EXPECT_EQ(told.infos,
                      QStringList{"请确认您输入的城市名无误，\n正确格式为'北京(市)或beijing或bj'"})
                << row.typed.toStdString();
        }
    }
}

// Locating: the taps start the position service, a fix worse than 100 m is passed over, the first good fix
// is geocoded once and its city started, and the service stops. Taps while the answer is pending send
// nothing; a tap after it asks again for the known position.
TEST_F(OfflineMapModelTest, LocateDownloadsTheCityOfTheFirstGoodFix)
{
    slowDownloads();
    open();
    model->locateDownload();
    model->locateDownload();
    platform::ScriptedPositionSource *positions = services.positions();
    ASSERT_TRUE(positions);
    EXPECT_TRUE(positions->isActive());
    const int starts = positions->startCount();
    EXPECT_TRUE(positions->deliver(22.53, 113.93, 500.0));
    EXPECT_TRUE(positions->deliver(22.53, 113.93, std::nullopt));
    EXPECT_TRUE(model->isLocating());
    EXPECT_TRUE(maps().allUpdateRecords().empty());

    positions->deliver(22.53, 113.93, 12.0);
    EXPECT_FALSE(positions->isActive());
    model->locateDownload();
    EXPECT_EQ(positions->startCount(), starts);
    ASSERT_TRUE(waitUntil([&] { return !model->isLocating(); }));
    EXPECT_TRUE(told.infos.isEmpty());
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->rowAt(0).cityId, kShenzhen);

    // Removed, then asked again: the known position is geocoded anew, without the position service.
    maps().remove(kShenzhen);
    model->locateDownload();
    EXPECT_TRUE(model->isLocating());
    ASSERT_TRUE(waitUntil([&] { return !model->isLocating(); }));
    EXPECT_EQ(positions->startCount(), starts);
    EXPECT_TRUE(maps().updateRecord(kShenzhen));
}

// What a located place leads to: its city started, or the player told why none is.
TEST_F(OfflineMapModelTest, LocateTellsWhyNoCityStarts)
{
    slowDownloads();
    struct Row
    {
        const char *place;
        double latitude;
        double longitude;
        std::optional<int> started;
        QStringList infos;
    };
    const Row rows[] = {
        {"Shanghai", 31.23, 121.49, kShanghai, {}},
        {"the open sea", 0.0, -30.0, std::nullopt, {kLocateFailed}},
    };
    for (const Row &row : rows) {
        told.clear();
        open();
        model->locateDownload();
        services.positions()->deliver(row.latitude, row.longitude, 5.0);
        ASSERT_TRUE(waitUntil([&] { return !model->isLocating(); })) << row.place;
        EXPECT_EQ(told.infos, row.infos) << row.place;
        EXPECT_EQ(row.started.has_value(), !maps().allUpdateRecords().empty()) << row.place;
        if (row.started) {
            EXPECT_TRUE(maps().updateRecord(*row.started)) << row.place;
            maps().remove(*row.started);
        }
    }
}

// The delete question keeps the city it was asked about: the list changing under it does not make "确定"
// delete another city, and "取消" deletes nothing.
TEST_F(OfflineMapModelTest, DeleteRemovesTheCityAskedAbout)
{
    slowDownloads();
    ASSERT_TRUE(maps().start(kBeijing));
    ASSERT_TRUE(maps().start(kShanghai));
    open();
    ASSERT_EQ(model->rowAt(1).cityId, kShanghai);

    model->deleteCity(model->rowAt(1).cityId);
    const auto asked = told.lastPrompt(OfflineMapModel::kDeletePromptTag);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->title, "提示");
    EXPECT_EQ(asked->message, "您确定要删除此城市的离线地图吗?");
    EXPECT_EQ(asked->buttonTitles(), QStringList({"取消", "确定"}));
    ASSERT_TRUE(told.answer(OfflineMapModel::kDeletePromptTag, 0));
    EXPECT_EQ(model->rowCount(), 2);

    model->deleteCity(kShanghai);
    // The list changes under the question: Shenzhen comes first, Shanghai is no longer row 1.
    maps().remove(kBeijing);
    ASSERT_TRUE(maps().start(kShenzhen));
    ASSERT_TRUE(maps().start(kBeijing));
    ASSERT_TRUE(told.answer(OfflineMapModel::kDeletePromptTag, 1));
    EXPECT_FALSE(maps().updateRecord(kShanghai));
    EXPECT_TRUE(maps().updateRecord(kShenzhen));
    EXPECT_TRUE(maps().updateRecord(kBeijing));
    EXPECT_EQ(model->sectionTitle(), "已下载的离线地图(2)");

    // The last rows go, and the header reads 0.
    for (int cityId : {kShenzhen, kBeijing}) {
        model->deleteCity(cityId);
        ASSERT_TRUE(told.answer(OfflineMapModel::kDeletePromptTag, 1));
    }
    EXPECT_EQ(model->sectionTitle(), "已下载的离线地图(0)");
}

// Each report of the service: the list read afresh, and the import alert only for packages imported.
TEST_F(OfflineMapModelTest, ReportsRereadTheListAndAnnounceImports)
{
    open();
    struct Row
    {
        int type;
        int value;
        bool reread;
        QString alert; // "" for none
    };
    const Row rows[] = {
        {int(OfflineMapState::Progress), kShenzhen, true, ""},
        {int(OfflineMapState::ImportFound), 3, false, ""},
        {int(OfflineMapState::ImportFound), 0, false, ""},
        {2, 0, false, ""},
        {int(OfflineMapState::ImportFailed), 1, false, ""},
        {int(OfflineMapState::NewVersion), kShenzhen, true, ""},
        {int(OfflineMapState::Imported), 2, true, "成功导入离线地图包个数:2"},
        {int(OfflineMapState::Imported), 0, true, ""},
        {int(OfflineMapState::DownloadFailed), kBeijing, true, ""},
        {99, 1, false, ""},
    };
    for (const Row &row : rows) {
        told.clear();
        QSignalSpy reread(model.get(), &OfflineMapModel::mapsChanged);
        static_cast<platform::OfflineMapObserver &>(*model).offlineMapStateChanged(&maps(), row.type,
                                                                                   row.value);
        EXPECT_EQ(!reread.isEmpty(), row.reread) << row.type << " " << row.value;
        const auto alert = told.lastPrompt(OfflineMapModel::kImportPromptTag);
        EXPECT_EQ(alert ? alert->message : QString(), row.alert) << row.type << " " << row.value;
        if (alert) {
            EXPECT_EQ(alert->title, "导入离线地图");
            EXPECT_EQ(alert->buttonTitles(), QStringList{"确定"});
        }
    }
}

// The import alert's "确定" deletes nothing, and a model that went no longer hears the service.
TEST_F(OfflineMapModelTest, TheImportAlertDeletesNothingAndAGoneModelHearsNothing)
{
    ASSERT_TRUE(maps().start(kShenzhen));
    ASSERT_TRUE(installed(kShenzhen));
    open();
    static_cast<platform::OfflineMapObserver &>(*model).offlineMapStateChanged(
        &maps(), int(OfflineMapState::Imported), 1);
    ASSERT_TRUE(told.answer(OfflineMapModel::kImportPromptTag, 0));
    EXPECT_TRUE(maps().updateRecord(kShenzhen));

    model.reset();
    // The service's reports after the screen went reach nothing.
    ASSERT_TRUE(maps().start(kBeijing));
    EXPECT_TRUE(waitUntil([&] { return maps().updateRecord(kBeijing)->status == Status::Installed; }));
}

} // namespace
