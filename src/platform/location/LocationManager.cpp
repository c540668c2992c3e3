/*
 * Grants at once; the early return means a repeated request emits nothing.
 */
#include "platform/location/LocationManager.h"

namespace platform {

void LocationManager::requestAlwaysAuthorization()
{
    if (m_status == AuthorizationStatus::AuthorizedAlways)
        return;
    m_status = AuthorizationStatus::AuthorizedAlways;
    emit authorizationChanged(m_status);
}

} // namespace platform
