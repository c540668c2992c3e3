/*
 * Serves one offline city to OfflineDemoMapViewController. Name and centre come from a fresh
 * service lookup by id, the library is passed through, update starts a download, and back emits
 * goBack.
 */
#include "account/OfflineDemoMapModel.h"

#include "platform/map/OfflineMapService.h"

OfflineDemoMapModel::OfflineDemoMapModel(const OfflineCityMap &arguments, platform::OfflineMapService &maps,
                                         QObject *parent)
    : platform::ScreenModel(parent), m_cityId(arguments.cityId), m_maps(maps)
{}

QString OfflineDemoMapModel::cityName() const
{
    const auto record = m_maps.updateRecord(m_cityId);
    return record ? record->cityName : QString();
}

platform::Coordinate OfflineDemoMapModel::centre() const
{
    const auto record = m_maps.updateRecord(m_cityId);
    // A city the service no longer keeps gives a default-constructed coordinate.
    return record ? record->centre : platform::Coordinate();
}

const platform::CityMapLibrary &OfflineDemoMapModel::library() const
{
    return m_maps.library();
}

bool OfflineDemoMapModel::update()
{
    const bool started = m_maps.update(m_cityId);
    // The log line is written whether or not the download started; only the return value tells the
    // difference.
    qInfo("离线地图更新");
    return started;
}

void OfflineDemoMapModel::back()
{
    emit goBack();
}
