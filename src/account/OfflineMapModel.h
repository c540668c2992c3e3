#pragma once

#include "platform/map/OfflineMapObserver.h"
#include "platform/map/OfflineMapRecords.h"
#include "platform/map/ReverseGeocoderObserver.h"
#include "platform/ui/ScreenModel.h"

#include <vector>

namespace platform {
class GeoNamesDirectory;
class LocationService;
class OfflineMapService;
class ReverseGeocoder;
struct LocationFix;
} // namespace platform

// The offline city maps' rules, apart from their widgets: the cities the service keeps, in its order, with
// their progress; a city found by its typed name, or by the player's position through reverse geocoding, is
// started; a city with a newer version is downloaded anew; a city is deleted after the player confirms.
//
// Every action names its city by id, captured when it was asked, so a list that changed under an alert
// deletes the city the player saw. Opening the screen resumes the downloads that failed (the service starts
// no listing refused too often again), not those the player paused. Locating waits for a fix of 100 m or
// better, asks the geocoder once for it and stops the position service; while that answer is pending, taps
// send nothing, and after it a tap asks again for the position already known. The service's reports are heard
// only while the screen is shown (attach/detach); the service outlives the screen.
class OfflineMapModel : public platform::ScreenModel,
                        public platform::OfflineMapObserver,
                        public platform::ReverseGeocoderObserver
{
    Q_OBJECT

public:
    // The worst accuracy of a fix used to locate the player.
    static constexpr double kMaxFixAccuracyMetres = 100;
    // The tags of the delete question and of the import report.
    static constexpr int kDeletePromptTag = 1;
    static constexpr int kImportPromptTag = 2;

    struct Row
    {
        int cityId = 0;
        QString cityName;
        QString progress; // "45%"
        bool showsUpdate = false;
        bool installed = false;

        friend bool operator==(const Row &, const Row &) = default;
    };

    OfflineMapModel(platform::OfflineMapService &maps, platform::GeoNamesDirectory &geoNames,
                    platform::LocationService &location, QObject *parent = nullptr);
    ~OfflineMapModel() override;

    platform::OfflineMapService &maps() const { return m_maps; }
    const std::vector<platform::OfflineMapUpdateRecord> &downloadedMaps() const { return m_downloadedMaps; }
    int rowCount() const { return int(m_downloadedMaps.size()); }
    Row rowAt(int index) const;
    // "已下载的离线地图(n)"
    QString sectionTitle() const;
    bool isLocating() const;

    // The screen shows or leaves: the service's reports are heard between the two.
    void attach();
    void detach();

    void searchDownload(const QString &cityName);
    void locateDownload();
    void updateCity(int cityId);
    // Asks the player to confirm; "确定" removes the city.
    void deleteCity(int cityId);
    // A row tap: an installed city opens on its map.
    void selectRow(int index);
    void back();

signals:
    void mapsChanged();
    void openCityMap(int cityId);
    void goBack();

private:
    void offlineMapStateChanged(platform::OfflineMapService *service, int type, int value) override;
    void reverseGeocodeFinished(platform::ReverseGeocoder *geocoder,
                                const platform::ReverseGeocodeResult &result) override;
    void positionUpdated(const platform::LocationFix &fix);
    void locationFailed();
    void sendGeocode();
    // Starts the first city found for the name; false when none is.
    bool startFirstMatch(const QString &cityName);
    void reload();
    void resumeUnfinished();
    void stopLocating();

    platform::OfflineMapService &m_maps;
    platform::LocationService &m_location;
    platform::ReverseGeocoder *m_geocoder;
    std::vector<platform::OfflineMapUpdateRecord> m_downloadedMaps;
    platform::Coordinate m_myCoordinate;
    bool m_locateSuccess = false;
    bool m_listening = false;
    bool m_geocodePending = false;
    bool m_attached = false;
    QString m_cityName;
};
