/*
 * Turns OfflineMapService's records into rows and starts downloads found by typed name or by the
 * player's position. Location fixes are filtered by accuracy and sent once to ReverseGeocoder,
 * whose answer names the city to search. Updates, deletes and service reports each end in reload,
 * which copies the service's records and emits mapsChanged. The service observer is set only
 * between attach and detach. The location signals are connected only while m_listening is true.
 */
#include "account/OfflineMapModel.h"

#include "platform/location/LocationService.h"
#include "platform/map/OfflineMapService.h"
#include "platform/map/ReverseGeocoder.h"

using platform::OfflineMapState;
using platform::OfflineMapUpdateRecord;

namespace {

const QString kFormatHint = QStringLiteral("正确格式为'北京(市)或beijing或bj'");
const QString kLocateFailed = QStringLiteral("自动定位下载失败，请重试!");

} // namespace

OfflineMapModel::OfflineMapModel(platform::OfflineMapService &maps, platform::GeoNamesDirectory &geoNames,
                                 platform::LocationService &location, QObject *parent)
    : platform::ScreenModel(parent), m_maps(maps), m_location(location),
      m_geocoder(new platform::ReverseGeocoder(geoNames, &maps, this))
{
    m_geocoder->setObserver(this);
    reload();
    // Downloads that failed earlier restart as soon as the model exists. Resuming ends in reload,
    // so the rows already show the restarted cities.
    resumeUnfinished();
}

OfflineMapModel::~OfflineMapModel()
{
    // Clearing the service's observer first keeps the longer-lived service from reporting to a
    // destroyed model.
    detach();
    stopLocating();
}

OfflineMapModel::Row OfflineMapModel::rowAt(int index) const
{
    // An index out of range yields a default Row, whose installed is false, so selectRow ignores
    // it.
    if (index < 0 || index >= rowCount())
        return {};
    const OfflineMapUpdateRecord &record = m_downloadedMaps[size_t(index)];
    return {.cityId = record.cityId,
            .cityName = record.cityName,
            .progress = QStringLiteral("%1%").arg(record.ratio),
            .showsUpdate = record.update,
            .installed = record.status == OfflineMapUpdateRecord::Status::Installed};
}

QString OfflineMapModel::sectionTitle() const
{
    return QStringLiteral("已下载的离线地图(%1)").arg(rowCount());
}

bool OfflineMapModel::isLocating() const
{
    return m_listening || m_geocodePending;
}

void OfflineMapModel::attach()
{
    m_attached = true;
    m_maps.setObserver(this);
    // Reports missed while the screen was covered.
    reload();
}

void OfflineMapModel::detach()
{
    // Without this guard, the destructor's detach would clear an observer that may belong to
    // another screen.
    if (!m_attached)
        return;
    m_attached = false;
    m_maps.setObserver(nullptr);
}

void OfflineMapModel::searchDownload(const QString &cityName)
{
    if (!startFirstMatch(cityName))
        emit info(QStringLiteral("请确认您输入的城市名无误，\n") + kFormatHint);
}

void OfflineMapModel::locateDownload()
{
    // While the geocoder is working, taps do nothing.
    if (m_geocodePending)
        return;
    // Once a fix has been taken, later taps geocode the stored coordinate without starting the
    // position service again.
    if (m_locateSuccess) {
        sendGeocode();
        return;
    }
    // The flag keeps a second tap from connecting the signals twice, but start is called again on
    // every tap.
    if (!m_listening) {
        m_listening = true;
        connect(&m_location, &platform::LocationService::positionUpdated, this,
                &OfflineMapModel::positionUpdated);
        connect(&m_location, &platform::LocationService::failed, this, &OfflineMapModel::locationFailed);
    }
    m_location.start();
}

void OfflineMapModel::positionUpdated(const platform::LocationFix &fix)
{
    // A fix without an accuracy is dropped, as is one worse than 100 m. For example, 150 m is
    // ignored and 80 m is used.
    if (!fix.horizontalAccuracy || *fix.horizontalAccuracy > kMaxFixAccuracyMetres)
        return;
    m_myCoordinate = fix.coordinate;
    if (m_locateSuccess)
        return;
    // Listening stops at the first good fix, so one fix leads to exactly one geocode request.
    stopLocating();
    m_locateSuccess = true;
    sendGeocode();
}

void OfflineMapModel::locationFailed()
{
    stopLocating();
    emit info(kLocateFailed);
}

void OfflineMapModel::stopLocating()
{
    if (!m_listening)
        return;
    m_listening = false;
    disconnect(&m_location, nullptr, this, nullptr);
    m_location.stop();
}

void OfflineMapModel::sendGeocode()
{
    // The pending flag is true only if the geocoder accepted the request. A refusal reports
    // failure at once and lets the next tap try again.
    m_geocodePending = m_geocoder->reverseGeocode(m_myCoordinate);
    if (!m_geocodePending)
        emit info(kLocateFailed);
}

void OfflineMapModel::reverseGeocodeFinished(platform::ReverseGeocoder *,
                                             const platform::ReverseGeocodeResult &result)
{
    // The flag clears on both success and error, so a failed answer never blocks later taps.
    m_geocodePending = false;
    if (result.error != platform::ReverseGeocodeResult::NoError) {
        emit info(kLocateFailed);
        return;
    }
    m_cityName = result.city;
    if (!startFirstMatch(m_cityName))
        emit info(QStringLiteral("请确认城市名无误，\n") + kFormatHint);
}

bool OfflineMapModel::startFirstMatch(const QString &cityName)
{
    // Only the first search result is started, so an ambiguous name downloads whichever city the
    // service lists first.
    const std::vector<platform::OfflineMapSearchRecord> found = m_maps.searchCity(cityName.trimmed());
    if (found.empty())
        return false;
    m_maps.start(found.front().cityId);
    reload();
    return true;
}

void OfflineMapModel::updateCity(int cityId)
{
    // The installed package stays on the map while its newer version downloads beside it.
    m_maps.update(cityId);
    reload();
}

void OfflineMapModel::deleteCity(int cityId)
{
    // Cancel has no action. "确定" removes the id captured at the time of the request, even if the
    // list has changed by then.
    const platform::Prompt question{.title = QStringLiteral("提示"),
                                    .message = QStringLiteral("您确定要删除此城市的离线地图吗?"),
                                    .buttons = {{platform::Prompt::cancelTitle(), {}},
                                                {platform::Prompt::okTitle(),
                                                 [this, cityId] {
                                                     m_maps.remove(cityId);
                                                     reload();
                                                 }}},
                                    .tag = kDeletePromptTag};
    emit prompt(question);
}

void OfflineMapModel::selectRow(int index)
{
    const Row row = rowAt(index);
    if (row.installed)
        emit openCityMap(row.cityId);
}

void OfflineMapModel::back()
{
    emit goBack();
}

void OfflineMapModel::offlineMapStateChanged(platform::OfflineMapService *, int type, int value)
{
    // The raw int from the service is cast to OfflineMapState; a value outside the enum matches no
    // case and does nothing.
    switch (OfflineMapState(type)) {
    case OfflineMapState::Progress:
    case OfflineMapState::NewVersion:
    case OfflineMapState::DownloadFailed:
        reload();
        break;
    case OfflineMapState::Imported:
        reload();
        // The value is the number of imported packages, so an import of zero reloads but shows no
        // message.
        if (value > 0) {
            tell(QStringLiteral("导入离线地图"), QStringLiteral("成功导入离线地图包个数:%1").arg(value),
                 platform::Prompt::Closing::Ok, kImportPromptTag);
        }
        break;
    case OfflineMapState::ImportFound:
    case OfflineMapState::ImportFailed:
        break;
    }
}

void OfflineMapModel::reload()
{
    // The whole list is replaced with the service's current records, in the service's order.
    m_downloadedMaps = m_maps.allUpdateRecords();
    emit mapsChanged();
}

void OfflineMapModel::resumeUnfinished()
{
    // Only records in the Failed status are started again; paused and finished ones are left as
    // they are.
    for (const OfflineMapUpdateRecord &record : m_maps.allUpdateRecords()) {
        // A paused city stays as the player left it; one whose bytes were refused too often is not started
        // by the service.
        if (record.status == OfflineMapUpdateRecord::Status::Failed)
            m_maps.start(record.cityId);
    }
    reload();
}
