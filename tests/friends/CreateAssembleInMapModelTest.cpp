#include "friends/CreateAssembleInMapModel.h"

#include "platform/location/LocationService.h"
#include "platform/location/ScriptedPositionSource.h"
#include "support/ModelFixture.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using platform::Coordinate;

// A picker opened by a form that keeps what it is handed.
class CreateAssembleInMapModelTest : public ModelFixture<CreateAssembleInMapModel>
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        makeModel(GatheringPlacePick{.receiver = form.get(),
                                     .block = [this](Coordinate place) { handed.append(place); }},
                  services->location(), nullptr);
        QObject::connect(model.get(), &CreateAssembleInMapModel::goBack, [this] { ++wentBack; });
        QObject::connect(model.get(), &CreateAssembleInMapModel::centreRequested,
                         [this](Coordinate at) { centres.append(at); });
        model->open();
    }
    void fix(double latitude, double longitude) { services.positions()->deliver(latitude, longitude, 5.0); }

    std::unique_ptr<QObject> form = std::make_unique<QObject>();
    QList<Coordinate> handed;
    int wentBack = 0;
    QList<Coordinate> centres;
};

// Until a fix or a tap the fixed point is offered; a fix is offered (the map centres on the first); a tap
// wins over every later fix.
TEST_F(CreateAssembleInMapModelTest, OffersTheTappedPlaceElseThePlayersElseTheFixedPoint)
{
    EXPECT_EQ(services.positions()->startCount(), 1);
    EXPECT_EQ(model->offeredText(), "经度:113.952282  纬度:22.562138");

    fix(22.54, 113.93);
    fix(22.541, 113.931);
    EXPECT_EQ(model->offeredPlace(), (Coordinate{22.541, 113.931}));
    EXPECT_EQ(centres, QList<Coordinate>({{22.54, 113.93}}));

    model->tapMap({22.5, 113.9});
    fix(22.6, 114.0);
    EXPECT_EQ(model->offeredText(), "经度:113.900000  纬度:22.500000");
    EXPECT_EQ(model->chosenPlace(), (Coordinate{22.5, 113.9}));
    model->tapMap({std::nan(""), 113.9});
    EXPECT_EQ(model->chosenPlace(), (Coordinate{22.5, 113.9})) << "a tap off the globe chooses nothing";

    model->locationCoordinateBtnClick();
    EXPECT_EQ(centres.last(), (Coordinate{22.6, 114.0}));
    EXPECT_TRUE(handed.isEmpty());
}

// Only the confirm button hands a place on, once; back goes without one.
TEST_F(CreateAssembleInMapModelTest, OnlyTheConfirmButtonChooses)
{
    model->back();
    EXPECT_EQ(wentBack, 1);
    EXPECT_TRUE(handed.isEmpty());

    fix(-33.856784, 151.215297);
    model->createAssembleBtnClick();
    model->createAssembleBtnClick();
    EXPECT_EQ(handed, QList<Coordinate>({{-33.856784, 151.215297}}));
    EXPECT_EQ(wentBack, 2);
}

// The picker follows positions only while it is open: closing it stops the location service.
TEST_F(CreateAssembleInMapModelTest, ClosingStopsTheLocationService)
{
    EXPECT_TRUE(services->location().isRunning());
    model.reset();
    EXPECT_FALSE(services->location().isRunning());
}

TEST_F(CreateAssembleInMapModelTest, APickerOutlivingItsFormHandsNothing)
{
    form.reset();
    model->createAssembleBtnClick();
    EXPECT_TRUE(handed.isEmpty());
}

} // namespace
