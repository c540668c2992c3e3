#include "friends/ScanQrcodeViewController.h"

#include "model/FriendInfo.h"
#include "model/QrScanSetup.h"
#include "platform/media/PhotoPicker.h"
#include "session/PlayerState.h"
#include "support/ScreenFixture.h"
#include "support/Screenshot.h"
#include "support/ShownFeedback.h"
#include "util/CreateQRCode.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr qint64 cardFriendId = 10002;
constexpr qint64 cardStrangerId = 10005;

// The scanner pushed by the app's storyboard over a plain root screen, on a machine without a camera; the
// player's card is a stand-in that keeps what it was given, and pictures come from `picked`.
class ScanQrcodeViewControllerTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        services->session().saveUserId(10001, "UserId");
        services->storyboard().registerScreen<PlayerCard>([this](const PlayerCard &card) {
            cards.append(card);
            return new platform::Screen;
        });
        platform::PhotoPicker::setSourceForTesting([this] { return picked; });
        openScanner();
    }
    void TearDown() override
    {
        ScreenFixture::TearDown();
        platform::PhotoPicker::setSourceForTesting({});
    }

    // A new window with the scanner on top of its root.
    void openScanner()
    {
        openWindow();
        const QJsonArray friends{QJsonObject{{"UserID", cardFriendId}, {"NickName", "林晓峰"}}};
        services->playerState().setFriends(FriendInfo::listFromJson(friends));
        scanner = open<ScanQrcodeViewController>(QrScanSetup{});
    }

    template <typename T = QWidget> T *view(const char *name) const { return scanner->findChild<T *>(name); }
    bool scannerGone() const
    {
        return waitUntil([this] { return stack()->screens().size() == 1; });
    }
    void pictureOf(const QString &text) { picked = {CreateQRCode().qrCodeImageWithString(text)}; }

    QPointer<ScanQrcodeViewController> scanner;
    QList<PlayerCard> cards;
    platform::PickedPhoto picked;
};

// The frame, caption, line and buttons where the layout puts them on a 375-point screen; without a camera the
// note and the picture button show, and the line moves inside the frame.
TEST_F(ScanQrcodeViewControllerTest, LaysOutTheScannerAndOffersAPictureWithoutACamera)
{
    ASSERT_NE(scanner, nullptr);
    EXPECT_FALSE(scanner->isCameraOn());
    EXPECT_EQ(view("sanFrameView")->geometry(), QRect(37, 183, 300, 300));
    EXPECT_EQ(view("captionLabel")->geometry(), QRect(37, 153, 300, 30));
    EXPECT_EQ(view<QLabel>("captionLabel")->text(), "扫一扫,请将二维码放在识别框中");
    EXPECT_EQ(view("openSystemLightButton")->geometry(), QRect(137, 567, 30, 30));
    EXPECT_EQ(view("cancelButton")->geometry(), QRect(217, 567, 30, 30));
    EXPECT_EQ(view<QLabel>("lightLabel")->text(), "照明");
    EXPECT_EQ(view<QLabel>("cancelLabel")->text(), "取消");
    EXPECT_TRUE(view("cameraNote")->isVisible());
    EXPECT_TRUE(view("pictureButton")->isVisible());
    ASSERT_TRUE(waitUntil([this] { return view("scanLine")->y() > 190; }));
    EXPECT_LE(view("scanLine")->y(), 183 + 300);
    saveScreenshot(window.get(), "friends_scanner_without_camera");

    view<QPushButton>("openSystemLightButton")->click();
    EXPECT_EQ(view<QLabel>("lightLabel")->text(), "关闭");
}

// A friend's code read from a picture opens that player's card without the add button, a stranger's with it;
// the line stops.
TEST_F(ScanQrcodeViewControllerTest, APicturedFriendCodeOpensThePlayersCard)
{
    for (const qint64 id : {cardFriendId, cardStrangerId}) {
        SCOPED_TRACE(id);
        openScanner();
        server.replyJson("GET", "/api/*/KX_User_Static/GetUserStaticByUserId",
                         QJsonObject{{"Success", 1},
                                     {"Data", QJsonObject{{"NickName", "周小雨"},
                                                          {"Data", QJsonObject{{"UserId", id}}}}}});
        pictureOf(CreateQRCode().qrCodeWithString("addFriend", id));
        view<QPushButton>("pictureButton")->click();
        ASSERT_TRUE(waitUntil([this] { return !cards.isEmpty(); }));
        EXPECT_EQ(cards.last().userID, QString::number(id));
        EXPECT_EQ(cards.last().nickName, "周小雨");
        EXPECT_EQ(cards.last().addbtnHidden, id == cardFriendId);
        EXPECT_FALSE(scanner->model().isLineMoving());
        cards.clear();
    }
}

// A picture too large to read is told, and the scanner goes on reading.
TEST_F(ScanQrcodeViewControllerTest, APictureTooLargeToReadIsTold)
{
    picked = {.tooLarge = true};
    FeedbackRecorder told(&scanner->model());
    view<QPushButton>("pictureButton")->click();
    ASSERT_TRUE(waitUntil([&] { return !told.errors.isEmpty(); }));
    EXPECT_EQ(platform::ProgressHud::currentKind(), platform::ProgressHud::Kind::Error);
    expectShownMessage(told);
    saveScreenshot(window.get(), "friends_scanner_picture_too_large");
    EXPECT_TRUE(scanner->model().isLineMoving());
    EXPECT_TRUE(cards.isEmpty());
}

// A foreign code is shown in the alert, whose button closes the scanner; cancel closes it too.
TEST_F(ScanQrcodeViewControllerTest, AForeignCodeAndCancelCloseTheScanner)
{
    pictureOf("http://example.com/hello");
    FeedbackRecorder told(&scanner->model());
    view<QPushButton>("pictureButton")->click();
    platform::Alert *alert = shownAlert();
    ASSERT_TRUE(alert);
    expectShown(alert, told);
    saveScreenshot(window.get(), "friends_scanner_foreign_code");
    alert->tapButton(0);
    ASSERT_TRUE(scannerGone());

    openScanner();
    view<QPushButton>("cancelButton")->click();
    ASSERT_TRUE(scannerGone());
}

} // namespace
