/*
 * Presents one offline city from OfflineMapService for its map screen. It stores only the city id,
 * and looks up the service's record on each call for the name and centre. update asks the service
 * to download the city anew, and back emits goBack.
 */
#include "account/OfflineCityMapModel.h"

#include "platform/map/OfflineMapService.h"

OfflineCityMapModel::OfflineCityMapModel(const OfflineCityMap &arguments, platform::OfflineMapService &maps,
                                         QObject *parent)
    : platform::ScreenModel(parent), m_cityId(arguments.cityId), m_maps(maps)
{}

QString OfflineCityMapModel::cityName() const
{
    // When the service no longer has the city, the lookup yields nothing and the name is empty.
    const auto record = m_maps.updateRecord(m_cityId);
    return record ? record->cityName : QString();
}

platform::Coordinate OfflineCityMapModel::centre() const
{
    const auto record = m_maps.updateRecord(m_cityId);
    return record ? record->centre : platform::Coordinate();
}

const platform::CityMapLibrary &OfflineCityMapModel::library() const
{
    return m_maps.library();
}

bool OfflineCityMapModel::update()
{
    const bool started = m_maps.update(m_cityId);
    // The log line is written whether or not the download started.
    qInfo("离线地图更新");
    return started;
}

void OfflineCityMapModel::back()
{
    emit goBack();
}
