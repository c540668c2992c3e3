#pragma once

#include "model/GameFields.h"
#include "model/GameFormSetup.h"
#include "model/GameWizard.h"
#include "platform/http/LatestRequest.h"
#include "platform/ui/ScreenModel.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <array>
#include <memory>
#include <optional>

class HttpRequest;

// The game form without its widgets: the first step of the creation wizard, ten rows (name, group, date,
// password, level, public choice, organiser, region, address, introduction) whose values it holds itself, so
// that nothing typed or picked is lost when the rows are built again.
//
// Its mode follows the wizard's game: create while the server does not have it (the save sends AddGame with
// the level's player count and the region 中国 / 广东省 / 深圳市), edit while it is being set up (EditGame
// with the game's id, count and region), view once it has started or ended (nothing can be changed or sent;
// the save only goes on to the detail step). A save first checks the name, group, organiser and introduction,
// the date, and a password of 4 to 8 digits or none, in that order, and sends nothing while one fails.
//
// The wizard takes the server's game after a successful save, so every step shows it and the route and
// status steps open. A refused save, or one that could not be sent, says "创建不成功" or "修改不成功"; the
// server's reason goes to the log only. A save whose answer was lost or unreadable may still have been
// taken: the model says it is checking and reads what the server holds. A create then goes on with the
// newest of the player's games still being set up that holds every value sent, if there is one (else
// "创建不成功"); an edit shows the game as the server holds it and goes on as after a success when it holds
// the values sent (else "修改不成功"). When that read fails too, the player is told the result could not be
// confirmed. While a save or its check is under way the model waits (loading) and a further save does
// nothing.
// The password is never logged, nor are the replies, which carry it.
class CreateGameModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    enum class Row
    {
        Name = 0,
        Group = 1,
        Date = 2,
        Password = 3,
        Level = 4,
        Public = 5,
        Organiser = 6,
        Region = 7,
        Address = 8,
        Intro = 9,
    };
    static constexpr int rowCount = 10;

    enum class Mode
    {
        Create,
        Edit,
        View,
    };

    // How a change of the password's text is judged.
    enum class PasswordChange
    {
        Accepted,
        // Something other than the digits 0 to 9 was inserted.
        NotDigits,
        // The text would be longer than 8.
        TooLong,
    };

    // The date box opens this far ahead of now.
    static constexpr qint64 datePresetSeconds = 604800;

    CreateGameModel(const GameFormSetup &setup, const HttpRequest &server, QObject *parent = nullptr);

    const std::shared_ptr<GameWizard> &wizard() const { return m_wizard; }
    Mode mode() const;
    // Whether the player may change the values: not once the game has started or ended.
    bool isEditable() const { return mode() != Mode::View; }

    static QString title(Row row);
    static QString placeholder(Row row);
    // The row's value: the text held for a text row, the date, the level's name, the public answer ("是" or
    // "否"), and "比赛区域" for the region.
    QString value(Row row) const;
    // Whether the game is public (IsLimited 0) or not (IsLimited 1).
    bool isPublic() const { return m_public; }
    static QString publicAnswer(bool isPublic);

    // The save button's picture: the create pill until the game is created, then the edit pill.
    QString saveButtonImage() const;

    // The player typed into a text row (the name, group, organiser, address or introduction).
    void setText(Row row, const QString &text);
    // The password field's text changed to `text`; false when the change is refused (the player is told
    // why), and the field should show value(Row::Password) again.
    bool editPassword(const QString &text);
    static PasswordChange judgePasswordChange(const QString &before, const QString &after);
    void choosePublic(bool isPublic);

    // The day the date box opens on: seven days (in seconds) after `now`.
    static QDate datePresetDay(const QDateTime &now);
    // The date of the game for a picked day at a time of day, in local time: "yyyy-MM-dd HH:mm".
    static QString gameDate(QDate day, QTime timeOfDay);
    // The date box's "确定" with the day picked: the day at the current time of day.
    void pickDate(QDate day);

    // The save button.
    void save();
    // A button of the step bar.
    void stepTapped(GameWizard::Step step);
    void back();

signals:
    // The values of the rows were replaced (from the wizard's game).
    void valuesChanged();
    // One row's value changed by a pick (the date, the public answer).
    void valueChanged(CreateGameModel::Row row);
    // The mode changed (the game was created, started or ended): the save button's picture and whether the
    // values may be changed.
    void modeChanged();
    void openStep(GameWizard::Step step);
    void goBackToHub();

private:
    // The values of the wizard's game replace those held.
    void takeGame();
    // Tells the first check the values fail, and says whether one failed.
    bool tellFirstFault();
    // What a save sends: the values held, with the level's player count and the fixed region for a create,
    // the game's own for an edit.
    GameFields fieldsToSend() const;
    void create(const GameFields &fields);
    void takeCreatedGame(const GameInfo &game);
    // After a lost answer to a create: the game is looked for among the player's, bound to the save's
    // `context`.
    void findCreatedGame(QObject *context, const GameFields &sent);
    // The game of `created` that a create of `sent` made, if one can be told.
    static std::optional<GameInfo> newestMatch(const QList<GameInfo> &created, const GameFields &sent);
    void edit(const GameFields &fields);
    void takeEditedGame(const GameInfo &game);
    // After a lost answer to an edit: the game as the server holds it, bound to the save's `context`.
    void checkEdit(QObject *context, const GameFields &sent);
    void finishSave(const QObject *context);
    QString &text(Row row) { return m_texts[int(row)]; }
    const QString &text(Row row) const { return m_texts[int(row)]; }

    const std::shared_ptr<GameWizard> m_wizard;
    const HttpRequest &m_server;
    // The mode last told, so that modeChanged says a change only.
    Mode m_mode;
    // The text rows' values, by row; the date and the password too.
    std::array<QString, rowCount> m_texts;
    bool m_public = true;
    platform::LatestRequest m_saveRequest;
};
