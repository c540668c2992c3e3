/*
 * Walks the gathering hub, the create form and the place picker through one session in the app's
 * screens. SetUp copies a city map package into the data folder and waits until the offline map
 * library lists it, so the picker has a map to show. The test opens the order map and list from
 * the hub, then the form, fills name and address through the form's text box, and picks a place on
 * the map. It then creates the order against the server and backs out to the root, checking along
 * the way when the hub's picture turns.
 */
#include "friends/AssembleViewController.h"
#include "friends/CreateAssembleInMapViewController.h"
#include "friends/CreateAssembleViewController.h"
#include "games/GamesScreenFixture.h"
#include "model/GatheringOrderList.h"
#include "model/GatheringOrderMap.h"
#include "model/GatheringOrders.h"
#include "platform/location/ScriptedPositionSource.h"
#include "platform/map/MapAnnotation.h"
#include "platform/map/MapView.h"
#include "platform/map/OfflineMapService.h"
#include "platform/ui/Animations.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageView.h"
#include "support/Screenshot.h"
#include "support/ShownFeedback.h"
#include "support/TestPaths.h"
#include "support/Touch.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using Field = CreateAssembleModel::Field;
using platform::Animations;
using platform::Coordinate;

// The hub, the form and the picker in the app's storyboard, the map and list of orders stand-ins, with the
// Shenzhen city package installed.
class GatheringHubAndFormTest : public GamesScreenFixture
{
protected:
    void SetUp() override
    {
        GamesScreenFixture::SetUp();
        // Registers the order map and list with standIn; the test later finds them in opened, in
        // the order their buttons were tapped.
        standIn<GatheringOrderMap>();
        standIn<GatheringOrderList>();
        const QString maps = services.dataFolder() + QStringLiteral("/maps");
        ASSERT_TRUE(QDir().mkpath(maps));
        ASSERT_TRUE(QFile::copy(QStringLiteral(RUNQUEST_MAPS_DIR "/440300.rqmap"), maps + "/440300.rqmap"));
        // The package is not listed at once, so SetUp waits until the library has picked it up.
        ASSERT_TRUE(waitUntil([&] { return !services->offlineMaps().library().packages().empty(); }));
    }

    template <typename T = platform::ImageButton> static T *child(QWidget *screen, const char *name)
    {
        // QLatin1String turns the C-string name into the object name findChild compares.
        return screen->findChild<T *>(QLatin1String(name));
    }
    static void tap(QWidget *widget)
    {
        // A left click at the widget's centre, taken as a tap.
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    // Enters the text into the form's text box, as an input method commits it, and confirms the box.
    static void answerTextBox(CreateAssembleViewController *form, const QString &text)
    {
        CustomAlertView *box = form->customView();
        ASSERT_TRUE(box && box->textField());
        // insert puts the whole text in at once, as a committed input would, before the confirm
        // button is pressed.
        box->textField()->insert(text);
        tap(child<QPushButton>(box, "confirmButton"));
    }
};

TEST_F(GatheringHubAndFormTest, TheHubOpensTheFormWhichThePickerHelpsFill)
{
    auto *hub = open<AssembleViewController>(GatheringOrders());
    ASSERT_TRUE(hub);
    // The hub's picture is 250 by 250 and turns while the hub is on top.
    EXPECT_EQ(hub->runImageView()->size(), QSize(250, 250));
    EXPECT_TRUE(Animations::isAnimating(hub->runImageView()));
    saveScreenshot(window.get(), "gathering_hub");

    tap(child(hub, "jiJieBtn2"));
    ASSERT_TRUE(settled());
    stack()->pop(false);
    tap(child(hub, "jiJieBtn3"));
    ASSERT_TRUE(settled());
    stack()->pop(false);
    // Each hub button opened its screen once: the map first, the list second.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(std::any_cast<GatheringOrderMap>(&opened[0]));
    EXPECT_TRUE(std::any_cast<GatheringOrderList>(&opened[1]));

    tap(child(hub, "jiJieBtn1"));
    ASSERT_TRUE(settled());
    auto *form = qobject_cast<CreateAssembleViewController *>(top());
    ASSERT_TRUE(form);
    // With the form over the hub the picture stops turning; it starts again on return.
    EXPECT_FALSE(Animations::isAnimating(hub->runImageView()));
    // The time field opens already filled with the model's time.
    EXPECT_EQ(form->label(Field::Time)->text(), form->model().time());
    EXPECT_FALSE(form->label(Field::Time)->text().isEmpty());

    // The name box moves up once its field is edited.
    tap(child(form, "nameButton"));
    ASSERT_TRUE(form->customView());
    EXPECT_EQ(form->customView()->titleLabel()->text(), "集结名称");
    form->customView()->textField()->setFocus();
    // Focusing the text field moves the box to (15, 100).
    ASSERT_TRUE(waitUntil([&] { return form->customView()->pos() == QPoint(15, 100); }));
    saveScreenshot(window.get(), "gathering_form_name_box");
    answerTextBox(form, "周六晨跑");
    EXPECT_EQ(child<QLabel>(form, "nameLabel")->text(), "周六晨跑");
    tap(child(form, "addressButton"));
    answerTextBox(form, "深圳湾公园南门");
    EXPECT_EQ(child<QLabel>(form, "addressLabel")->text(), "深圳湾公园南门");

    // The picker: the player's position, then a tapped place with its pin, handed back by the confirm.
    tap(child(form, "getLatAndLngButton"));
    ASSERT_TRUE(settled());
    auto *picker = qobject_cast<CreateAssembleInMapViewController *>(top());
    ASSERT_TRUE(picker);
    // A position fix, so the map shows the user's location before a place is tapped.
    services.positions()->deliver(22.5405, 113.9345, 8.0);
    platform::MapView *map = picker->mapView();
    ASSERT_TRUE(map->userLocation());
    // A point 60 right of and 40 above the map's centre; pressing and releasing there picks a
    // place and drops exactly one pin.
    const QPointF place = map->rect().center() + QPointF(60, -40);
    sendTouch(map, QEvent::MouseButtonPress, place);
    sendTouch(map, QEvent::MouseButtonRelease, place);
    ASSERT_TRUE(picker->model().chosenPlace());
    EXPECT_EQ(map->annotations().size(), 1u);
    // offeredText is what the place label shows and what the form receives on confirm.
    const QString chosenText = picker->model().offeredText();
    EXPECT_EQ(child<QLabel>(picker, "placeLabel")->text(), chosenText);
    saveScreenshot(window.get(), "gathering_place_picker");
    tap(child(picker, "createAssembleBtn"));
    ASSERT_TRUE(settled());
    ASSERT_EQ(top(), form);
    EXPECT_EQ(child<QLabel>(form, "coordinateLabel")->text(), chosenText);
    saveScreenshot(window.get(), "gathering_form_filled");

    // Created: told, and the name and address make room for the next order.
    server.replyJson("GET", "/api/*/KX_JiJie/AddJiJie", R"({"Success":1,"Data":{"IIDD":"9"}})");
    // Records the feedback the form's model gives, compared below with the alert shown.
    FeedbackRecorder told(&form->model());
    tap(child(form, "createAssembleBtn"));
    platform::Alert *created = shownAlert();
    ASSERT_TRUE(created);
    expectShown(created, told);
    // The order's name travels as the Title query value.
    EXPECT_EQ(server.receivedRequests().last().queryValue("Title"), "周六晨跑");
    saveScreenshot(window.get(), "gathering_form_created");
    // After creation the name is cleared while the chosen coordinate stays for the next order.
    EXPECT_TRUE(child<QLabel>(form, "nameLabel")->text().isEmpty());
    EXPECT_EQ(child<QLabel>(form, "coordinateLabel")->text(), chosenText);
    created->dismissWithoutAction();

    tap(child(form, "backBtn"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(top(), hub);
    EXPECT_TRUE(Animations::isAnimating(hub->runImageView())) << "the turn starts again";
    tap(child(hub, "backBtn"));
    ASSERT_TRUE(settled());
    // Back on the hub returns to the root, the only screen left.
    EXPECT_EQ(stack()->screens().size(), 1);
}

} // namespace
