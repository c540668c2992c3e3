/*
 * Turns scanner events into signals for the scanner screen. startReading starts a repeating timer
 * that steps the line through scanAnimation. The first text from the camera or from a picture
 * latches the model, stops reading and is routed by its share-link type. An add-friend link
 * fetches the player's statistics through the server and emits openCard with a PlayerCard built
 * from the reply; other outcomes emit info, error or prompt. m_reading and m_latched guard against
 * restarting or reading twice, and stopReading emits readingStopped only when reading was actually
 * on.
 */
#include "friends/ScanQrcodeModel.h"

#include "model/UserStatic.h"
#include "net/HttpRequest.h"
#include "platform/app/LogText.h"
#include "platform/media/QrScanBackend.h"
#include "platform/ui/Timers.h"
#include "session/PlayerState.h"
#include "util/ShareLink.h"

#include <QDebug>
#include <QTimer>
#include <memory>

namespace {

const QString foreignTitle = QStringLiteral("该二维码不是洛弥运动二维码");

} // namespace

ScanQrcodeModel::ScanQrcodeModel(const HttpRequest &server, const PlayerState &player, QObject *parent)
    : platform::ScreenModel(parent), m_server(server), m_player(player)
{}

bool ScanQrcodeModel::isLineMoving() const
{
    return m_lineTimer && m_lineTimer->isActive();
}

QString ScanQrcodeModel::lightTitle() const
{
    return m_torchOn ? QStringLiteral("关闭") : QStringLiteral("照明");
}

void ScanQrcodeModel::startReading(bool hasCamera)
{
    // A latched model never restarts. Without the m_reading check, a second call would start
    // another timer and m_lineTimer would lose track of the first.
    if (m_reading || m_latched)
        return;
    m_reading = true;
    // Each start puts the line back at the frame's top, moving down.
    m_num = 0;
    m_upOrdown = false;
    m_lineTimer = platform::every(this, lineInterval, [this] { scanAnimation(); });
    if (!hasCamera)
        setCameraNote(QStringLiteral("没有找到摄像头,可以从相册的图片中读取二维码"));
}

void ScanQrcodeModel::scanAnimation()
{
    if (!m_upOrdown) {
        // m_num counts 2-point steps. With lineTurn 300 the line turns at m_num 150 (300 points),
        // counts back to 0 and turns again, so a full sweep down and back takes 300 ticks, 4.5
        // seconds at 0.015 s a tick.
        ++m_num;
        if (2 * m_num >= lineTurn)
            m_upOrdown = true;
    } else {
        --m_num;
        if (m_num <= 0)
            m_upOrdown = false;
    }
    emit lineMoved();
}

void ScanQrcodeModel::openSystemLightButtonClick()
{
    // The model only flips the flag and reports it; the screen applies it to the camera on
    // torchChanged.
    m_torchOn = !m_torchOn;
    emit torchChanged(m_torchOn);
}

void ScanQrcodeModel::cancelButtonClick()
{
    stopReading();
    emit close();
}

void ScanQrcodeModel::stopReading()
{
    // readingStopped makes the screen drop the camera, so it is emitted only on a real stop; a
    // cancel after a latch emits nothing more.
    const bool wasReading = m_reading;
    m_reading = false;
    // With the pointer cleared, isLineMoving reads false from here on.
    delete m_lineTimer;
    m_lineTimer = nullptr;
    if (wasReading)
        emit readingStopped();
}

void ScanQrcodeModel::reportScanResult(const QString &text)
{
    if (m_latched)
        return;
    // The latch is set before anything else, so any text reported later returns at the check
    // above, even one the camera delivers before it is dropped.
    m_latched = true;
    stopReading();
    // The text can be anything a code holds, so it is escaped before it reaches the log.
    qInfo().noquote() << "------" + platform::escapedForLog(text);

    const std::optional<ShareLink> link = ShareLink::parse(text);
    if (!link)
        tellForeign(text);
    else if (link->type == QStringLiteral("addFriend"))
        openPlayer(link->value);
    else
        emit info(QStringLiteral("这不是好友的二维码"));
}

void ScanQrcodeModel::tellForeign(const QString &text)
{
    // A 250-character text shows its first 200 characters and an ellipsis; a text of exactly 200
    // characters is shown whole.
    const QString shown =
        text.size() > foreignTextLimit ? text.left(foreignTextLimit) + QStringLiteral("…") : text;
    emit prompt({foreignTitle,
                 shown,
                 {{platform::Prompt::cancelTitle(), [this] { emit close(); }}},
                 foreignPromptTag});
}

void ScanQrcodeModel::openPlayer(const QString &userId)
{
    // Both callbacks clear loading before they emit anything else.
    setLoading(true);
    m_server.userStatic().getUserStaticInfoRequestWithUserId(
        this, userId,
        [this, userId](const ServerReply &reply) {
            setLoading(false);
            showPlayer(userId, reply);
        },
        [this](const platform::HttpError &) {
            setLoading(false);
            emit error(QStringLiteral("加载错误"));
        });
}

void ScanQrcodeModel::showPlayer(const QString &userId, const ServerReply &reply)
{
    const UserStaticRef record = UserStatic::fromData(reply.data());
    // A null record means the reply's data held no statistics record.
    if (!record) {
        emit error(QStringLiteral("没有找到这位玩家"));
        return;
    }
    // Worked: "00123" becomes 123 and the card's id "123". A non-numeric id gives 0.
    const qint64 id = userId.toLongLong();

    PlayerCard card;
    card.headImgURL = record->HeadImgUrl();
    card.nickName = record->NickName();
    card.sex = record->Sex();
    // The id asked about, in its plain decimal form: the card's friend request goes to the player whose code
    // was read, and the friends list holds ids as numbers.
    card.userID = QString::number(id);
    card.addbtnHidden = m_player.isSelfOrFriend(id);
    card.userStatic = record;
    emit openCard(card);
}

void ScanQrcodeModel::cameraFailed(const QString &error)
{
    qWarning().noquote() << "scanner: the camera failed:" << platform::escapedForLog(error);
    // stopReading has the screen drop the camera; the note set next also shows the picture button.
    stopReading();
    setCameraNote(QStringLiteral("摄像头无法使用,可以从相册的图片中读取二维码"));
    // this-> is needed because the parameter named error hides the signal.
    emit this->error(QStringLiteral("摄像头无法使用"));
}

void ScanQrcodeModel::readPicture(const platform::PickedPhoto &picked)
{
    if (m_latched)
        return;
    if (picked.tooLarge) {
        emit error(platform::PickedPhoto::tooLargeText());
        return;
    }
    // No photo and not too large means the player cancelled, which is not told.
    if (!picked.photo)
        return;
    platform::QrScanBackend *backend = platform::QrScanBackend::instance();
    // A missing backend is treated like a picture without a code.
    const std::optional<QString> text = backend ? backend->decode(*picked.photo) : std::nullopt;
    if (!text) {
        emit error(QStringLiteral("图片中没有二维码"));
        return;
    }
    reportScanResult(*text);
}

void ScanQrcodeModel::setCameraNote(const QString &note)
{
    // An unchanged note emits nothing, so the screen is not redrawn for it.
    if (m_cameraNote == note)
        return;
    m_cameraNote = note;
    emit cameraNoteChanged();
}
