#pragma once

namespace platform {

class OfflineMapService;

// Hears the offline map service's reports: `type` is an OfflineMapState, `value` a city id or a count as
// that state says.
class OfflineMapObserver
{
public:
    virtual ~OfflineMapObserver() = default;
    virtual void offlineMapStateChanged(OfflineMapService *service, int type, int value) = 0;
};

} // namespace platform
