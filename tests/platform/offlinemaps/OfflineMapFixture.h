#pragma once

#include "platform/map/OfflineMapObserver.h"
#include "platform/map/OfflineMapService.h"
#include "support/FakeServer.h"
#include "testserver/CityMapRoutes.h"

#include <QByteArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

// What the service reported, with the ratio and the installed state of a city at each progress report.
struct OfflineMapReports : platform::OfflineMapObserver
{
    struct Progress
    {
        int ratio;
        bool fileInstalled;
        bool inLibrary;
    };

    void offlineMapStateChanged(platform::OfflineMapService *service, int type, int value) override;
    bool has(platform::OfflineMapState type, int value) const;

    QString folder;
    std::vector<std::pair<int, int>> reports;
    std::vector<Progress> progress;
};

// The offline maps against the local map server with the build's city packages, in a folder of the test's
// own; retries follow at once.
class OfflineMapFixture : public testing::Test
{
protected:
    static constexpr int kShenzhen = 440300;
    static constexpr int kBeijing = 110000;
    static constexpr int kShanghai = 310000;

    void SetUp() override;

    // A service on the maps folder, started and with the server's catalogue.
    std::unique_ptr<platform::OfflineMapService> startService(std::vector<int> retryDelaysMs = {0, 0, 0},
                                                              int resumeUnreachableMs = 30000);
    // Makes the maps folder a new, empty one of that name inside the test's folder.
    void useFolder(const QString &name);
    // A path inside the maps folder.
    QString path(const QString &relative) const;
    // The Range header of every request for a city's package, "" for none, in order.
    QList<QByteArray> packageRanges(int cityId) const;

    static QByteArray builtPackage(int cityId);
    static QJsonObject builtEntry(int cityId);
    // The package with another version or city id, its checksum made anew.
    static QByteArray restamped(QByteArray package, int version, int cityId = 0);
    // The catalogue entry of a package's bytes.
    static QJsonObject entryOf(const QByteArray &package, int version);
    static QByteArray readFile(const QString &path);
    static bool writeFile(const QString &path, const QByteArray &bytes);

    FakeServer server;
    CityMapRoutes routes;
    QTemporaryDir folder;
    QString mapsFolder;
    // What startService hands the service as the first launch's packages.
    QStringList firstLaunchPackages;
    OfflineMapReports reports;
};
