#pragma once

#include "model/GatheringPlacePick.h"
#include "platform/map/Coordinate.h"
#include "platform/ui/ScreenModel.h"

#include <QString>
#include <optional>

namespace platform {
class CityMapLibrary;
class LocationService;
struct LocationFix;
} // namespace platform

// The place picker of the gathering-order form without its widgets: a map around the player's position on
// which a tap chooses a place. The place offered is the one tapped last; before any tap, the player's
// position, and without a fix the fixed point fixedPlace. Only the confirm button hands the offered place
// to the form and goes back; back goes without choosing anything.
class CreateAssembleInMapModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    // Offered while neither a tap nor a fix gave a place: a point of Shenzhen's Nanshan district.
    static constexpr platform::Coordinate fixedPlace{22.562138, 113.952282};

    // `cityMaps` (not owned, may be null) is only handed on to the map. The location service is started
    // when the picker opens and stopped when it closes; a screen that follows positions later starts it
    // again.
    CreateAssembleInMapModel(const GatheringPlacePick &pick, platform::LocationService &location,
                             const platform::CityMapLibrary *cityMaps, QObject *parent = nullptr);
    ~CreateAssembleInMapModel() override;

    const platform::CityMapLibrary *cityMaps() const { return m_cityMaps; }
    std::optional<platform::Coordinate> lastFix() const { return m_lastFix; }
    // The place tapped, if any: where the pin stands.
    std::optional<platform::Coordinate> chosenPlace() const { return m_chosen; }
    platform::Coordinate offeredPlace() const;
    QString offeredText() const { return GatheringPlacePick::placeText(offeredPlace()); }

    // The screen was loaded: positions are followed. Once per picker.
    void open();
    // A tap on the map.
    void tapMap(platform::Coordinate at);
    // The confirm button.
    void createAssembleBtnClick();
    // The my-location button: the map centres on the player's latest position, if there is one.
    void locationCoordinateBtnClick();
    void back();

signals:
    // The place offered changed (a tap, or a fix before any tap).
    void offeredPlaceChanged();
    void userLocationChanged(platform::Coordinate at, double accuracyMetres);
    // The map is to centre on `at`, animated.
    void centreRequested(platform::Coordinate at);
    void goBack();

private:
    void locationUpdated(const platform::LocationFix &fix);

    const GatheringPlacePick m_pick;
    platform::LocationService &m_location;
    const platform::CityMapLibrary *m_cityMaps;
    bool m_confirmed = false;
    bool m_listening = false;
    std::optional<platform::Coordinate> m_lastFix;
    std::optional<platform::Coordinate> m_chosen;
};
