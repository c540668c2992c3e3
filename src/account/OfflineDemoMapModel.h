#pragma once

#include "model/OfflineCityMap.h"
#include "platform/map/Coordinate.h"
#include "platform/ui/ScreenModel.h"

namespace platform {
class CityMapLibrary;
class OfflineMapService;
} // namespace platform

// One downloaded city on its map: the centre of the city's record (none when the service no longer keeps
// the city) and its update, which downloads a newer version beside the one shown.
class OfflineDemoMapModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    OfflineDemoMapModel(const OfflineCityMap &arguments, platform::OfflineMapService &maps,
                        QObject *parent = nullptr);

    int cityId() const { return m_cityId; }
    QString cityName() const;
    platform::Coordinate centre() const;
    const platform::CityMapLibrary &library() const;

    // "更新": true when a newer version started downloading.
    bool update();
    void back();

signals:
    void goBack();

private:
    int m_cityId;
    platform::OfflineMapService &m_maps;
};
