#include "friends/ScanQrcodeModel.h"

#include "model/FriendInfo.h"
#include "model/User.h"
#include "model/UserStatic.h"
#include "support/LogCapture.h"
#include "support/ModelFixture.h"
#include "util/CreateQRCode.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

const QString statisticsRoute = "/api/*/KX_User_Static/GetUserStaticByUserId";
constexpr qint64 ownId = 10001;
constexpr qint64 friendId = 10002;
constexpr qint64 strangerId = 10005;

QString link(const char *type, const UrlValue &value)
{
    return CreateQRCode().qrCodeWithString(type, value);
}

QJsonObject statistics(qint64 userId)
{
    return {{"Success", 1},
            {"Data", QJsonObject{{"HeadImgUrl", "http://127.0.0.1/heads/1.png"},
                                 {"NickName", "周小雨"},
                                 {"Sex", 2},
                                 {"Data", QJsonObject{{"UserId", userId}, {"TotalLengths", 4200}}}}}};
}

// A scanner's model over a FakeServer, for a signed-in player with one friend, with what it told and opened
// recorded.
class ScanQrcodeModelTest : public ModelFixture<ScanQrcodeModel>
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        services->playerState().setUser(std::make_shared<User>(QJsonObject{{"UserID", ownId}}));
        services->playerState().setFriends(
            FriendInfo::listFromJson(QJsonArray{QJsonObject{{"UserID", friendId}, {"NickName", "林晓峰"}}}));
        make();
    }

    // A fresh model that reads, with nothing heard from it yet.
    void make()
    {
        told.clear();
        cards.clear();
        closes = 0;
        stops = 0;
        makeModel(services->server(), services->playerState());
        QObject::connect(model.get(), &ScanQrcodeModel::openCard,
                         [this](const PlayerCard &card) { cards.append(card); });
        QObject::connect(model.get(), &ScanQrcodeModel::close, [this] { ++closes; });
        QObject::connect(model.get(), &ScanQrcodeModel::readingStopped, [this] { ++stops; });
        model->startReading(true);
    }

    QList<PlayerCard> cards;
    int closes = 0;
    int stops = 0;
};

// Every result stops reading; each kind of text leads where the player expects, and only a friend link of a
// player who answers opens a card, with its add button for a stranger only.
TEST_F(ScanQrcodeModelTest, HandlesEachKindOfText)
{
    struct Case
    {
        const char *name;
        QString text;
        std::optional<QJsonObject> reply{}; // none: the server fails
        QStringList statisticsTargets{};
        std::optional<bool> addbtnHidden{}; // none: no card opens
        QString cardUserId{};
        QStringList infos{};
        QStringList errors{};
        QString foreignMessage{};
    };
    const QString longText = "https://example.com/" + QString(500, u'x');
    const QList<Case> cases{
        {.name = "stranger",
         .text = link("addFriend", strangerId),
         .reply = statistics(strangerId),
         .statisticsTargets = {"/api/tok-1/KX_User_Static/GetUserStaticByUserId?UserId=10005"},
         .addbtnHidden = false,
         .cardUserId = "10005"},
        {.name = "friend",
         .text = link("addFriend", friendId),
         .reply = statistics(friendId),
         .statisticsTargets = {"/api/tok-1/KX_User_Static/GetUserStaticByUserId?UserId=10002"},
         .addbtnHidden = true,
         .cardUserId = "10002"},
        {.name = "friend with leading zeros",
         .text = link("addFriend", "0010002"),
         .reply = statistics(friendId),
         .statisticsTargets = {"/api/tok-1/KX_User_Static/GetUserStaticByUserId?UserId=0010002"},
         .addbtnHidden = true,
         .cardUserId = "10002"},
        {.name = "own code",
         .text = link("addFriend", ownId),
         .reply = statistics(ownId),
         .statisticsTargets = {"/api/tok-1/KX_User_Static/GetUserStaticByUserId?UserId=10001"},
         .addbtnHidden = true,
         .cardUserId = "10001"},
        {.name = "no Data",
         .text = link("addFriend", strangerId),
         .reply = QJsonObject{{"Success", 0}, {"ErrMsg", "没有该用户"}},
         .statisticsTargets = {"/api/tok-1/KX_User_Static/GetUserStaticByUserId?UserId=10005"},
         .errors = {"没有找到这位玩家"}},
        {.name = "server fails",
         .text = link("addFriend", strangerId),
         .statisticsTargets = {"/api/tok-1/KX_User_Static/GetUserStaticByUserId?UserId=10005"},
         .errors = {"加载错误"}},
        {.name = "game", .text = link("Game", 3001), .infos = {"这不是好友的二维码"}},
        {.name = "together run", .text = link("YuePao", 7), .infos = {"这不是好友的二维码"}},
        {.name = "foreign", .text = "你好, 世界", .foreignMessage = "你好, 世界"},
        {.name = "foreign id", .text = link("addFriend", "12a"), .foreignMessage = link("addFriend", "12a")},
        {.name = "foreign and long", .text = longText, .foreignMessage = longText.left(200) + "…"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        make();
        server.clearReceived();
        if (test.reply)
            server.replyJson("GET", statisticsRoute, *test.reply);
        else
            server.reply("GET", statisticsRoute, {.status = 500, .body = "{}"});

        model->reportScanResult(test.text);
        EXPECT_FALSE(model->isReading());
        EXPECT_FALSE(model->isLineMoving());
        EXPECT_EQ(stops, 1);
        if (!test.statisticsTargets.isEmpty()) {
            ASSERT_TRUE(settled());
        }
        EXPECT_EQ(server.receivedTargets().filter("KX_User_Static"), test.statisticsTargets);
        EXPECT_EQ(told.infos, test.infos);
        EXPECT_EQ(told.errors, test.errors);
        ASSERT_EQ(cards.size(), test.addbtnHidden ? 1 : 0);
        if (test.addbtnHidden) {
            const PlayerCard &card = cards.front();
            EXPECT_EQ(card.addbtnHidden, *test.addbtnHidden);
            EXPECT_EQ(card.userID, test.cardUserId);
            EXPECT_EQ(card.nickName, "周小雨");
            EXPECT_EQ(card.headImgURL, "http://127.0.0.1/heads/1.png");
            EXPECT_EQ(card.sex, 2);
            ASSERT_NE(card.userStatic, nullptr);
            EXPECT_EQ(card.userStatic->TotalLengths(), 4200);
        }
        const std::optional<platform::Prompt> foreign = told.lastPrompt(ScanQrcodeModel::foreignPromptTag);
        ASSERT_EQ(foreign.has_value(), !test.foreignMessage.isEmpty());
        EXPECT_EQ(closes, 0);
        if (foreign) {
            EXPECT_EQ(foreign->title, "该二维码不是洛弥运动二维码");
            EXPECT_EQ(foreign->message, test.foreignMessage);
            EXPECT_EQ(foreign->buttonTitles(), QStringList{"取消"});
            ASSERT_TRUE(told.answer(ScanQrcodeModel::foreignPromptTag, 0));
            EXPECT_EQ(closes, 1);
        }
    }
}

// The first result latches: a second one, from the camera or a picture, is ignored.
TEST_F(ScanQrcodeModelTest, OnlyTheFirstResultCounts)
{
    server.replyJson("GET", statisticsRoute, statistics(strangerId));
    model->reportScanResult(link("Game", 3001));
    model->reportScanResult(link("addFriend", strangerId));
    model->reportScanResult("foreign");
    model->readPicture({CreateQRCode().qrCodeImageWithString(link("addFriend", strangerId))});
    model->readPicture({.tooLarge = true});
    EXPECT_EQ(told.infos, QStringList{"这不是好友的二维码"});
    EXPECT_TRUE(told.errors.isEmpty());
    EXPECT_TRUE(told.prompts.isEmpty());
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(told.loading.isEmpty());
    EXPECT_TRUE(server.receivedTargets().isEmpty());
}

// Cancel stops the camera and the line and closes the scanner.
TEST_F(ScanQrcodeModelTest, CancelStopsEverything)
{
    ASSERT_TRUE(model->isLineMoving());
    model->cancelButtonClick();
    EXPECT_FALSE(model->isReading());
    EXPECT_FALSE(model->isLineMoving());
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(closes, 1);
}

// The line runs 2 points a tick from the frame's top to 300 points below it in 150 ticks, and back in 150;
// offsets[i] is the offset after tick i + 1.
TEST_F(ScanQrcodeModelTest, TheLineTurnsAtTheFramesTopAndThreeHundredPointsBelow)
{
    QList<int> offsets;
    for (int tick = 0; tick < 301; ++tick) {
        model->scanAnimation();
        offsets.append(model->lineOffset());
    }
    EXPECT_EQ(offsets.at(0), 2);
    EXPECT_EQ(offsets.at(149), 300);
    EXPECT_EQ(offsets.at(150), 298);
    EXPECT_EQ(offsets.at(298), 2);
    EXPECT_EQ(offsets.at(299), 0);
    EXPECT_EQ(offsets.at(300), 2);
    EXPECT_EQ(*std::max_element(offsets.begin(), offsets.end()), ScanQrcodeModel::lineTurn);
    EXPECT_EQ(*std::min_element(offsets.begin(), offsets.end()), 0);
}

// A picture is read as a scanned code; one without a code, or too large to read, is told and reading goes on;
// a cancelled pick says nothing.
TEST_F(ScanQrcodeModelTest, ReadsACodeFromAPicture)
{
    QImage blank(300, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    model->readPicture({blank});
    model->readPicture({});
    model->readPicture({.tooLarge = true});
    EXPECT_EQ(told.errors, (QStringList{"图片中没有二维码", "图片过大，无法读取"}));
    EXPECT_TRUE(told.infos.isEmpty());
    EXPECT_TRUE(model->isReading());

    model->readPicture({CreateQRCode().qrCodeImageWithString(link("YuePao", 7))});
    EXPECT_EQ(told.infos, QStringList{"这不是好友的二维码"});
    EXPECT_FALSE(model->isReading());
}

// A scanned text reaches the log on one line whatever it holds, and only its first characters: a code can
// carry line breaks and terminal escapes that would forge or hide log lines.
TEST_F(ScanQrcodeModelTest, LogsTheScannedTextEscapedAndCut)
{
    const QString forged = "http://example.com/\nok\n[warning] session ended\x1b[2K" + QString(5000, u'x');
    LogCapture log;
    model->reportScanResult(forged);
    const QStringList lines = log.lines().filter("------");
    ASSERT_EQ(lines.size(), 1);
    const QString &line = lines.first();
    EXPECT_TRUE(line.startsWith(R"(------http://example.com/\nok\n[warning] session ended\u{1b}[2Kxxx)"))
        << line.toStdString();
    EXPECT_FALSE(line.contains(u'\n'));
    EXPECT_FALSE(line.contains(QChar(0x1b)));
    EXPECT_LT(line.size(), 1000);
    EXPECT_TRUE(line.endsWith(" more)")) << line.toStdString();
}

// Without a camera, or once it failed, the screen says so and offers a picture; a failure is told and stops
// the line. The torch's label alternates whether or not there is a torch.
TEST_F(ScanQrcodeModelTest, TellsAMissingOrFailedCameraAndTogglesTheTorchLabel)
{
    EXPECT_EQ(model->cameraNote(), "");
    model->cameraFailed("device busy");
    EXPECT_EQ(told.errors, QStringList{"摄像头无法使用"});
    EXPECT_EQ(model->cameraNote(), "摄像头无法使用,可以从相册的图片中读取二维码");
    EXPECT_FALSE(model->isLineMoving());

    ScanQrcodeModel withoutCamera(services->server(), services->playerState());
    withoutCamera.startReading(false);
    EXPECT_EQ(withoutCamera.cameraNote(), "没有找到摄像头,可以从相册的图片中读取二维码");
    EXPECT_TRUE(withoutCamera.isLineMoving());
    QStringList labels{withoutCamera.lightTitle()};
    for (int tap = 0; tap < 2; ++tap) {
        withoutCamera.openSystemLightButtonClick();
        labels.append(withoutCamera.lightTitle());
    }
    EXPECT_EQ(labels, QStringList({"照明", "关闭", "照明"}));
}

} // namespace
