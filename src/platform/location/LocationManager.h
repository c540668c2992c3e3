#pragma once

#include <QObject>

namespace platform {

// The app's standing with the machine's location permission, and whether its location updates go on in the
// background. On this desktop nobody is asked: a request is granted at once, and background updates need no
// switch because the process keeps running when its window is hidden. The flags are kept so the app's
// requests can be read back, and the signal lets code written for a real prompt run unchanged.
class LocationManager : public QObject
{
    Q_OBJECT

public:
    enum class AuthorizationStatus
    {
        NotDetermined,
        AuthorizedAlways,
    };
    Q_ENUM(AuthorizationStatus)

    using QObject::QObject;

    AuthorizationStatus authorizationStatus() const { return m_status; }
    // Grants "always" (in the foreground and the background) before returning; authorizationChanged is
    // emitted the first time.
    void requestAlwaysAuthorization();

    void setAllowsBackgroundLocationUpdates(bool allows) { m_allowsBackgroundUpdates = allows; }
    bool allowsBackgroundLocationUpdates() const { return m_allowsBackgroundUpdates; }

    // Whether the app has asked for updates through this manager. Its positions come from LocationService,
    // so nothing is delivered here.
    void startUpdatingLocation() { m_updating = true; }
    void stopUpdatingLocation() { m_updating = false; }
    bool isUpdatingLocation() const { return m_updating; }

signals:
    void authorizationChanged(platform::LocationManager::AuthorizationStatus status);

private:
    AuthorizationStatus m_status = AuthorizationStatus::NotDetermined;
    bool m_allowsBackgroundUpdates = false;
    bool m_updating = false;
};

} // namespace platform
