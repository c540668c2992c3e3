#pragma once

#include "model/GameRankingSetup.h"
#include "model/GameStatusSetup.h"
#include "model/GameWizard.h"
#include "platform/http/LatestRequest.h"
#include "platform/ui/ScreenModel.h"

#include <QStringList>
#include <memory>
#include <optional>

class HttpRequest;
class ServerReply;

// The wizard's status step without its widgets: a summary of the wizard's game, its join link, the status
// button, the ranking button, the step bar and back.
//
// The status button follows the game's `Station`: a game being set up (1) reads "设置开始" and a tap starts
// it at once; a started one (2) reads "设置中" and a tap does nothing; any other stage reads "设置结束" and a
// tap only says "设置已结束". A game this screen started reads "设置结束", as the start's answer says. While
// a start is under way the model waits and a further tap does nothing. A start the server accepts becomes the
// wizard's stage, so the other steps and the next tap see it; a refused start, or one that could not be sent,
// says "设置状态失败" and leaves the stage (the server's reason goes to the log only). A start whose answer
// was lost or unreadable may still have been made: the model says it is checking and reads the game again,
// which the wizard then shows whatever its stage; a stage other than started is told as a failure, and a read
// that fails too as a result that could not be confirmed.
//
// The ranking is refused for a game nobody has joined; otherwise the game is asked for afresh and its ranking
// opened once with what the reply holds (the wizard's game when the reply has none).
class SettingStatusModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    // The wizard must be set.
    SettingStatusModel(const GameStatusSetup &setup, const HttpRequest &server, QObject *parent = nullptr);

    const std::shared_ptr<GameWizard> &wizard() const { return m_wizard; }

    // GameName, GameDate, Creater, the players who joined ("12人") and Intro; a missing text is empty.
    QStringList rows() const;
    // The game's join link for its QR code; empty for a game without an id.
    QString qrLink() const;
    QString statusButtonTitle() const;

    // Whether SetGameStation's reply says the stage was set: "Data"'s own "Success" when it has one (1, "1"
    // and true alike), else the envelope's.
    static bool stationWasSet(const ServerReply &reply);
    // The step a tap on the bar's button opens; none for this step's own button.
    static std::optional<GameWizard::Step> stepOpenedBy(GameWizard::Step tapped);

    // The status button.
    void changeStatus();
    // The ranking button.
    void showRanking();
    // A button of the step bar.
    void tapStep(GameWizard::Step step);
    // The back button.
    void back();

signals:
    // The wizard's game changed: the rows, the QR code and the status button's title.
    void gameChanged();
    void openStep(GameWizard::Step step);
    void openRanking(const GameRankingSetup &setup);
    void goBackToGames();

private:
    const GameInfo &game() const { return m_wizard->gameInfo(); }
    void updateLoading();
    void startGame();
    // After a lost answer to the start: the game's stage as the server holds it.
    void checkStation(QObject *context);
    void finishStatusRequest(QObject *context);
    // The server holds the game started: the wizard's stage from now on.
    void takeStarted(const GameInfo &held);
    void tellStatusFailed();

    const std::shared_ptr<GameWizard> m_wizard;
    const HttpRequest &m_server;
    platform::LatestRequest m_statusRequest;
    // While a lost start is being checked.
    bool m_checkingStatus = false;
    // This screen started the game.
    bool m_startedHere = false;
    platform::LatestRequest m_rankingRequest;
};
