/*
 * Holds the picker's state: positions from the location service update the last fix, taps set the
 * chosen place, and the offered place is worked out from both on each call. Confirming hands that
 * place to the pick once and asks to go back.
 */
#include "friends/CreateAssembleInMapModel.h"

#include "platform/location/LocationService.h"

using platform::Coordinate;

CreateAssembleInMapModel::CreateAssembleInMapModel(const GatheringPlacePick &pick,
                                                   platform::LocationService &location,
                                                   const platform::CityMapLibrary *cityMaps, QObject *parent)
    : ScreenModel(parent), m_pick(pick), m_location(location), m_cityMaps(cityMaps)
{}

CreateAssembleInMapModel::~CreateAssembleInMapModel()
{
    // Stops the service only if open started it.
    if (m_listening)
        m_location.stop();
}

Coordinate CreateAssembleInMapModel::offeredPlace() const
{
    return m_chosen.value_or(m_lastFix.value_or(fixedPlace));
}

void CreateAssembleInMapModel::open()
{
    m_listening = true;
    connect(&m_location, &platform::LocationService::positionUpdated, this,
            &CreateAssembleInMapModel::locationUpdated);
    m_location.start();
}

void CreateAssembleInMapModel::locationUpdated(const platform::LocationFix &fix)
{
    // Invalid coordinates are dropped and leave the last fix as it was.
    if (!fix.coordinate.isValid())
        return;
    const Coordinate at = fix.coordinate;
    const bool first = !m_lastFix;
    m_lastFix = at;
    // A missing or negative accuracy is reported as 0.
    const double accuracy = fix.horizontalAccuracy.value_or(0);
    emit userLocationChanged(at, accuracy >= 0 ? accuracy : 0);
    // After a tap, fixes only move the player's dot, never the offered place or the map.
    if (m_chosen)
        return;
    emit offeredPlaceChanged();
    // Only the first fix centres the map, so later fixes do not pull it away.
    if (first)
        emit centreRequested(at);
}

void CreateAssembleInMapModel::tapMap(Coordinate at)
{
    if (!at.isValid())
        return;
    m_chosen = at;
    emit offeredPlaceChanged();
}

void CreateAssembleInMapModel::createAssembleBtnClick()
{
    // One choice per picker, however fast the taps come.
    if (m_confirmed)
        return;
    m_confirmed = true;
    m_pick.choose(offeredPlace());
    emit goBack();
}

void CreateAssembleInMapModel::locationCoordinateBtnClick()
{
    if (m_lastFix)
        emit centreRequested(*m_lastFix);
}

void CreateAssembleInMapModel::back()
{
    emit goBack();
}
