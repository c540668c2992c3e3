/*
 * Keeps the profile's user, maps each row to the text it shows, and turns row taps into editor
 * signals. save() captures the user being sent and posts it to the server. The reply is sorted
 * into one of four outcomes. A lost answer leads to check(), which reads the user again and
 * compares the shown values with the ones sent. m_saving stays true from the request until the
 * outcome is handled, so canSave() refuses a second save in the meantime.
 */
#include "account/UserInfoModel.h"

#include "net/HttpRequest.h"
#include "net/ServerReply.h"
#include "platform/app/LogText.h"
#include "session/PlayerRefresh.h"
#include "session/PlayerState.h"
#include "util/CreateQRCode.h"

#include <QDateTime>
#include <QDebug>

namespace {

// Birthdays carry a time part, and valueOf() cuts it off for display.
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

UserInfoModel::UserInfoModel(const HttpRequest &server, PlayerState &player, const PlayerRefresh &refresh,
                             QObject *parent)
    : platform::ScreenModel(parent), m_server(server), m_player(player), m_refresh(refresh),
      m_user(player.user())
{
    // Every change of the player's user refreshes this model's copy and its rows.
    connect(&m_player, &PlayerState::userChanged, this, &UserInfoModel::reload);
}

QString UserInfoModel::valueOf(const User &user, int row)
{
    switch (row) {
    case NickName:
        return user.NickName();
    case Sex:
        // Any value other than 1 shows as "女".
        return user.Sex() == 1 ? QStringLiteral("男") : QStringLiteral("女");
    case Birthday:
        // The first ten characters are the date part: "1990-05-01 00:00:00" shows as "1990-05-01".
        return user.Birthday().left(10);
    case Age:
        return QString::number(user.OldYears());
    case Height:
        return QString::number(user.Heights());
    case Weight:
        return QString::number(user.Weights());
    case Mobile:
        return QString::number(user.Mobile());
    default:
        return {};
    }
}

QStringList UserInfoModel::savedValues(const User &user)
{
    // Compared as shown: a server that writes the birthday back in a form of its own still holds its day.
    return {valueOf(user, Birthday), valueOf(user, Age), valueOf(user, Height), valueOf(user, Weight)};
}

QString UserInfoModel::valueAt(int row) const
{
    return m_user ? valueOf(*m_user, row) : QString();
}

QDate UserInfoModel::birthday() const
{
    const QDate day = QDate::fromString(valueAt(Birthday), QStringLiteral("yyyy-MM-dd"));
    // An empty or malformed birthday falls back to today, so the picker always gets a valid date.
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
    // An out-of-range row is ignored and leaves m_selectedRow as it was.
    if (row < 0 || row >= RowCount)
        return;
    // The row is remembered even without a user, for the reload when the screen comes back.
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
        emit openNumberEditor({.title = itemNames().at(row)});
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
    // The day is stored only for button 1, with a user and a valid day.
    if (buttonIndex != 1 || !m_user || !day.isValid())
        return;
    // The edit goes into the player's state and reaches this model back through userChanged.
    m_player.editUser([&day](User &user) { user.setBirthday(birthdayText(day)); });
}

void UserInfoModel::reload()
{
    // A null user from the player keeps the old one. The user changing also changes canSave() and
    // the QR code, hence savingChanged.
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
    // The reply handlers capture this reference, so a reply is tied to the user that was sent even
    // if m_user changes before it arrives.
    const UserRef user = m_user;
    m_server.users().settingUserInfomationWithWeigths(
        this, user->Weights(), user->Heights(), user->Birthday(), user->OldYears(),
        [this, user](const ServerReply &reply) { takeSaveReply(reply, user); },
        [this, user](const platform::HttpError &error) { takeSaveOutcome(CallOutcome::of(error), user); });
}

void UserInfoModel::takeSaveReply(const ServerReply &reply, const UserRef &user)
{
    const CallOutcome::Kind outcome = CallOutcome::of(reply, "UpdateUserInfo");
    // The server saved only when its "Data" says so as well; any other "Data" is a refusal.
    if (outcome == CallOutcome::Kind::Done && !reply.dataConfirms()) {
        qInfo().noquote() << "UpdateUserInfo not saved, Data:" << platform::escapedJsonForLog(reply.data());
        return takeSaveOutcome(CallOutcome::Kind::Refused, user);
    }
    takeSaveOutcome(outcome, user);
}

void UserInfoModel::takeSaveOutcome(CallOutcome::Kind outcome, const UserRef &user)
{
    switch (outcome) {
    case CallOutcome::Kind::Done:
        endSave();
        tellSaved();
        // Only a confirmed save puts the sent user into the player's state.
        m_player.setUser(user);
        return;
    case CallOutcome::Kind::Unknown:
        // m_saving stays true through the check, so no second save can start before it ends.
        check(savedValues(*user));
        return;
    case CallOutcome::Kind::Refused:
    case CallOutcome::Kind::NotSent:
        endSave();
        emit error(QStringLiteral("提交失败"));
        return;
    }
}

void UserInfoModel::check(const QStringList &sent)
{
    // The loading state covers the read, and the callback clears it before anything else.
    setLoading(true, CallOutcome::checkingText);
    // The user read replaces the one edited in the player's state, and the rows follow it (reload).
    m_refresh.readLoginInfo(this, [this, sent](const PlayerRefresh::LoginInfoOutcome &read) {
        setLoading(false);
        endSave();
        if (!read.userRead)
            emit error(CallOutcome::uncheckedText);
        else if (savedValues(*m_user) == sent)
            tellSaved();
        else
            emit error(notSavedText);
    });
}

void UserInfoModel::tellSaved()
{
    tell(QStringLiteral("提交成功"), {});
}

void UserInfoModel::endSave()
{
    m_saving = false;
    // Listeners re-read canSave() on this signal.
    emit savingChanged();
}

void UserInfoModel::openSettings()
{
    emit openSettingsMenu({});
}
