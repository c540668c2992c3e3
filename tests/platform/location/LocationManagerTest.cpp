/*
 * Tests that LocationManager grants "always" authorisation at once, signals only real changes, and
 * keeps the background-updates switch and the updating state as plain flags.
 */
#include "platform/location/LocationManager.h"

#include <gtest/gtest.h>

using platform::LocationManager;
using Status = platform::LocationManager::AuthorizationStatus;

namespace {

TEST(LocationManagerTest, GrantsAlwaysAuthorisationAtOnceAndKeepsTheBackgroundSwitch)
{
    LocationManager manager;
    std::vector<Status> changes;
    QObject::connect(&manager, &LocationManager::authorizationChanged, &manager,
                     [&](Status status) { changes.push_back(status); });
    EXPECT_EQ(manager.authorizationStatus(), Status::NotDetermined);

    manager.requestAlwaysAuthorization();
    EXPECT_EQ(manager.authorizationStatus(), Status::AuthorizedAlways);
    EXPECT_EQ(changes, std::vector{Status::AuthorizedAlways});
    manager.requestAlwaysAuthorization(); // no change, no signal
    EXPECT_EQ(changes.size(), 1u);

    // The background switch starts off and does not depend on whether updates are running.
    EXPECT_FALSE(manager.allowsBackgroundLocationUpdates());
    manager.setAllowsBackgroundLocationUpdates(true);
    EXPECT_TRUE(manager.allowsBackgroundLocationUpdates());
    manager.startUpdatingLocation();
    EXPECT_TRUE(manager.isUpdatingLocation());
    manager.stopUpdatingLocation();
    EXPECT_FALSE(manager.isUpdatingLocation());
}

} // namespace
