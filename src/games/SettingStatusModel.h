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
// The status button's title is what a tap does next, read from the game's `Station`: a game being set up
// (1, or 0) is started ("设置开始"), a started one (2) ended after the player confirms ("设置结束"), and an
// ended one (3, or any other stage) only says so. A start first asks the server for the game's route and
// refuses a route of fewer than five points. A change the server accepts becomes the wizard's stage, so the
// other steps and the next tap see it; a refused change, or one that could not be sent, says "设置状态失败"
// and leaves the stage (the server's reason goes to the log only). A change whose answer was lost or
// unreadable may still have been made: the model says it is checking and reads the game again, which the
// wizard then shows whatever its stage; a stage other than the one asked is told as a failure, and a read
// that fails too as a result that could not be confirmed. While a change or its check is under way the
// button reads "设置中", the model waits, and a further tap does nothing.
//
// The ranking is refused for a game nobody has joined; otherwise the game is asked for afresh and its ranking
// opened once with what the reply holds (the wizard's game when the reply has none).
class SettingStatusModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    // The points a game's route needs before the game can start.
    static constexpr int minimumRoutePoints = 5;

    // The wizard must be set.
    SettingStatusModel(const GameStatusSetup &setup, const HttpRequest &server, QObject *parent = nullptr);

    const std::shared_ptr<GameWizard> &wizard() const { return m_wizard; }

    // GameName, GameDate, Creater, the players who joined ("12人") and Intro; a missing text is empty.
    QStringList rows() const;
    // The game's join link for its QR code; empty for a game without an id.
    QString qrLink() const;
    QString statusButtonTitle() const;
    bool isChangingStatus() const { return m_statusRequest.isPending(); }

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
    // A change of the stage began or ended: the status button's title.
    void statusButtonChanged();
    void openStep(GameWizard::Step step);
    void openRanking(const GameRankingSetup &setup);
    void goBackToGames();

private:
    const GameInfo &game() const { return m_wizard->gameInfo(); }
    void updateLoading();
    void startGame();
    void endGame();
    // The context of a new change of the stage, which the button shows.
    QObject *beginStatusRequest();
    // Sends the stage, bound to the status request's `context`.
    void sendStation(QObject *context, qint64 station);
    // After a lost answer to a change: the game's stage as the server holds it.
    void checkStation(QObject *context, qint64 station);
    void finishStatusRequest(QObject *context);
    void tellStatusFailed();
    void tell(const QString &title, const QString &message, bool withCancel);

    const std::shared_ptr<GameWizard> m_wizard;
    const HttpRequest &m_server;
    platform::LatestRequest m_statusRequest;
    // While a lost change of the stage is being checked.
    bool m_checkingStatus = false;
    platform::LatestRequest m_rankingRequest;
};
