#include "account/UserInfoModel.h"

#include "net/HttpRequest.h"
#include "net/ServerReply.h"
#include "net/ServerValue.h"
#include "platform/media/PhotoAlbum.h"
#include "session/PlayerState.h"
#include "util/CreateQRCode.h"

#include <QDateTime>

namespace {

const QString birthdayPattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

QStringList UserInfoModel::itemNames()
{
    return {QStringLiteral("昵称"), QStringLiteral("性别"), QStringLiteral("出生日期"),
            QStringLiteral("年龄"), QStringLiteral("身高"), QStringLiteral("体重"),
            QStringLiteral("电话")};
}

QString UserInfoModel::birthdayText(const QDate &day)
{
    // QDate and QDateTime format in the Gregorian calendar whatever the system's locale.
    return QDateTime(day, QTime(0, 0)).toString(birthdayPattern);
}

UserInfoModel::UserInfoModel(const ProfileSetup &setup, const HttpRequest &server, PlayerState &player,
                             QObject *parent)
    : platform::ScreenModel(parent), m_server(server), m_player(player),
      m_user(player.user() ? player.user() : setup.user)
{
    connect(&m_player, &PlayerState::userChanged, this, &UserInfoModel::reload);
}

QString UserInfoModel::valueAt(int row) const
{
    if (!m_user)
        return {};
    switch (row) {
    case NickName:
        return m_user->NickName();
    case Sex:
        return m_user->Sex() == 1 ? QStringLiteral("男") : QStringLiteral("女");
    case Birthday:
        return m_user->Birthday().left(10);
    case Age:
        return QString::number(m_user->OldYears());
    case Height:
        return QString::number(m_user->Heights());
    case Weight:
        return QString::number(m_user->Weights());
    case Mobile:
        return QString::number(m_user->Mobile());
    default:
        return {};
    }
}

QDate UserInfoModel::birthday() const
{
    const QDate day = QDate::fromString(valueAt(Birthday), QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? day : QDate::currentDate();
}

QImage UserInfoModel::qrImage() const
{
    if (!m_user)
        return {};
    const CreateQRCode qr;
    return qr.qrCodeImageWithString(
        qr.qrCodeWithString(QStringLiteral("addFriend"), QString::number(m_user->UserID())));
}

void UserInfoModel::selectRow(int row)
{
    if (row < 0 || row >= RowCount)
        return;
    m_selectedRow = row;
    if (!m_user)
        return;
    switch (row) {
    case Birthday:
        emit askBirthday(birthday());
        break;
    case Age:
    case Height:
    case Weight:
        emit openNumberEditor({.user = m_user, .title = itemNames().at(row)});
        break;
    case Mobile:
        emit openMobileCheck({.title = itemNames().at(row)});
        break;
    default:
        break;
    }
}

void UserInfoModel::answerBirthday(int buttonIndex, const QDate &day)
{
    if (buttonIndex != 1 || !m_user || !day.isValid())
        return;
    m_user->setBirthday(birthdayText(day));
    emit rowChanged(Birthday);
}

void UserInfoModel::reload()
{
    if (m_player.user() && m_player.user() != m_user) {
        m_user = m_player.user();
        emit savingChanged();
    }
    emit rowsChanged();
}

void UserInfoModel::save()
{
    if (!canSave())
        return;
    m_saving = true;
    emit savingChanged();
    const UserRef user = m_user;
    m_server.users().settingUserInfomationWithWeigths(
        this, user->Weights(), user->Heights(), user->Birthday(), user->OldYears(),
        [this, user](const ServerReply &reply) {
            endSave();
            if (!reply.succeeded()) {
                const QString message = ServerValue::toText(reply.errMsg());
                emit error(message.isEmpty() ? QStringLiteral("提交失败") : message);
                return;
            }
            emit prompt({.title = QStringLiteral("提交成功"),
                         .message = {},
                         .buttons = {{QStringLiteral("确定"), {}}}});
            m_player.setUser(user);
        },
        [this](const auto &) {
            endSave();
            emit error(QStringLiteral("提交失败"));
        });
}

void UserInfoModel::endSave()
{
    m_saving = false;
    emit savingChanged();
}

void UserInfoModel::saveQrImage(const QImage &image)
{
    if (!platform::PhotoAlbum::save(image)) {
        emit error(QStringLiteral("保存失败"));
        return;
    }
    emit prompt({.title = {},
                 .message = QStringLiteral("成功保存到相册"),
                 .buttons = {{QStringLiteral("取消"), {}}, {QStringLiteral("确定"), {}}}});
}

void UserInfoModel::openSettings()
{
    emit openSettingsMenu({});
}
