#pragma once

#include "model/EditUserInfo.h"
#include "model/MobileCheck.h"
#include "model/SettingsMenu.h"
#include "model/User.h"
#include "net/CallOutcome.h"
#include "platform/ui/ScreenModel.h"

#include <QDate>
#include <QImage>
#include <QStringList>

class HttpRequest;
class PlayerRefresh;
class PlayerState;
class ServerReply;

// The profile's rules, apart from its widgets: the player's seven items, their editors, the save to the
// server and the QR code of the player's add-friend link.
//
// The profile shows the `User` of the player's state, read again whenever it changes or the screen comes back
// (reload), so a mobile number checked elsewhere shows on return. Edits, here and in the number editor, go
// through PlayerState::editUser and live in memory until a save succeeds.
//
// Rows: "昵称" and "性别" change nothing when tapped; "出生日期" asks for a day (askBirthday), stored as
// "yyyy-MM-dd HH:mm:ss" at midnight in the Gregorian calendar and shown by its date; "年龄", "身高" and
// "体重" open the number editor; "电话" opens the mobile check titled "电话".
//
// Save sends UpdateUserInfo with the weight, height, birthday and age, once per tap and not again while it or
// its check is under way; "Success" and "Data" both 1 say "提交成功" and put the saved user into the player's
// state; any other reply is a refusal, which, like a request that never left, says "提交失败" and leaves the
// edits unsaved in memory (the server's message only goes to the log). When the
// answer is lost after the save may have arrived, the profile says it is checking and reads the user again
// into the player's state, so the rows show what the server holds: with the values sent it says "提交成功"
// as after a save, without them it says notSavedText, and when that read fails too the player is told that
// the result is unknown. With no user there is nothing to save nor to show as a QR code.
class UserInfoModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    enum Row
    {
        NickName,
        Sex,
        Birthday,
        Age,
        Height,
        Weight,
        Mobile,
        RowCount
    };

    // A lost save whose values the server does not hold.
    static inline const QString notSavedText = QStringLiteral("资料未能保存，请重新修改后提交");

    static QStringList itemNames();
    // A picked day as the server keeps birthdays.
    static QString birthdayText(const QDate &day);

    UserInfoModel(const HttpRequest &server, PlayerState &player, const PlayerRefresh &refresh,
                  QObject *parent = nullptr);

    UserRef user() const { return m_user; }
    // The value row `row` shows.
    QString valueAt(int row) const;
    // The birthday as a day, for the picker; today when the user has none that reads as a date.
    QDate birthday() const;

    bool canSave() const { return m_user && !m_saving; }
    bool isSaving() const { return m_saving; }
    // The add-friend QR image; null with no user.
    QImage qrImage() const;

    // The row last tapped; the one reloaded when the screen comes back.
    int selectedRow() const { return m_selectedRow; }
    void selectRow(int row);
    // The answer of the birthday box: only "确定" (index 1) stores the day.
    void answerBirthday(int buttonIndex, const QDate &day);
    // Takes the player's user again, as the screen comes back.
    void reload();
    void save();
    void openSettings();

signals:
    // Every row may show something else.
    void rowsChanged();
    // Whether save and the QR code can be used changed.
    void savingChanged();
    void askBirthday(const QDate &current);
    void openNumberEditor(const EditUserInfo &arguments);
    void openMobileCheck(const MobileCheck &arguments);
    void openSettingsMenu(const SettingsMenu &arguments);

private:
    // What row `row` shows of `user`.
    static QString valueOf(const User &user, int row);
    // The rows a save sends, as shown.
    static QStringList savedValues(const User &user);
    void takeSaveReply(const ServerReply &reply, const UserRef &user);
    void takeSaveOutcome(CallOutcome::Kind outcome, const UserRef &user);
    // Reads the user again after a lost save of `sent` (savedValues) and says whether the server holds it.
    void check(const QStringList &sent);
    void tellSaved();
    void endSave();

    const HttpRequest &m_server;
    PlayerState &m_player;
    const PlayerRefresh &m_refresh;
    UserRef m_user;
    int m_selectedRow = 0;
    bool m_saving = false;
};
