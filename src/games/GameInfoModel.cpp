/*
 * Drives the game information screen. It holds the game record and the joined flag, and runs three
 * independent requests (join, refresh, ranking), each tracked by its own LatestRequest. Each
 * `start()` yields a context object that the reply callbacks hand back to `finish()`. A join goes
 * from joinGame to takeJoinReply; an outcome of Unknown detours through checkJoined and
 * takeJoinedGames under the same context. Every path ends in finishJoin and may call
 * refreshGameInfo. updateLoading follows each start and finish, so the loading flag covers all
 * three requests, and results reach the screen only through signals and `tell` prompts.
 */
#include "games/GameInfoModel.h"

#include "net/CallOutcome.h"
#include "net/HttpRequest.h"

namespace {

const QString warning = QStringLiteral("警告");
const QString noDetails = QStringLiteral("无法获得比赛详情");

} // namespace

// Whether the password box shows is fixed here from the opening game and is never recomputed when
// a refresh replaces `m_gameInfo`.
GameInfoModel::GameInfoModel(const GameInfoSetup &setup, const HttpRequest &server, QObject *parent)
    : ScreenModel(parent), m_server(server), m_gameInfo(setup.gameInfo), m_joined(setup.joined),
      m_showsPasswordBox(setup.gameInfo.hasPassword())
{}

QList<GameInfoModel::Row> GameInfoModel::rows() const
{
    return {{QStringLiteral("比赛名称"), m_gameInfo.GameName()},
            {QStringLiteral("比赛时间"), m_gameInfo.GameDate()},
            {QStringLiteral("举办方"), m_gameInfo.Creater()},
            {QStringLiteral("人数限制"), QString::number(m_gameInfo.PCount())},
            {QStringLiteral("比赛介绍"), m_gameInfo.Intro()}};
}

QString GameInfoModel::joinButtonImage() const
{
    return m_joined ? QStringLiteral("按钮_12.png") : QStringLiteral("按钮_19.png");
}

QString GameInfoModel::joinButtonTitle() const
{
    return m_joined ? QStringLiteral("开始比赛") : QStringLiteral("加入比赛");
}

RunStart GameInfoModel::runStart() const
{
    return RunStart::gameRace(m_gameInfo.GameId());
}

void GameInfoModel::updateLoading()
{
    // The checking text shows only while `m_checkingJoin` is set, which is from checkJoined until
    // finishJoin clears it.
    setLoading(m_joinRequest.isPending() || m_refreshRequest.isPending() || m_rankingRequest.isPending(),
               m_checkingJoin ? CallOutcome::checkingText : defaultLoadingText());
}

// Join

void GameInfoModel::joinGame(const QString &password)
{
    // A tap while a join is under way is dropped. Once joined, the button opens the race with no
    // request at all.
    if (m_joinRequest.isPending())
        return;
    if (m_joined) {
        emit openRun(runStart());
        return;
    }
    // The same context is passed to the call and captured by both callbacks, so each callback
    // finishes exactly the request it belongs to.
    QObject *context = m_joinRequest.start();
    updateLoading();
    // The typed password is sent only when the box is shown; otherwise an empty string goes.
    m_server.games().joinGameWithGameId(
        context, UrlValue::id(m_gameInfo.GameId()), m_showsPasswordBox ? password : QString(),
        [this, context](const ServerReply &reply) { takeJoinReply(context, reply); },
        [this, context](const platform::HttpError &error) {
            // An error whose outcome is Unknown may still have been a join the server took, so the
            // join stays pending while the check runs. Any other error ends the join with the load
            // error text.
            if (CallOutcome::of(error) == CallOutcome::Kind::Unknown) {
                checkJoined(context);
                return;
            }
            finishJoin(context);
            tell(QString(), CallOutcome::loadErrorText);
        });
}

void GameInfoModel::finishJoin(const QObject *context)
{
    // The checking flag is cleared before updateLoading, so the loading text returns to the
    // default.
    m_joinRequest.finish(context);
    m_checkingJoin = false;
    updateLoading();
}

void GameInfoModel::takeJoinReply(QObject *context, const ServerReply &reply)
{
    const CallOutcome::Kind outcome = CallOutcome::of(reply, "JoinGame");
    // An unreadable reply is treated like a lost one: the join stays pending and is checked.
    if (outcome == CallOutcome::Kind::Unknown) {
        checkJoined(context);
        return;
    }
    finishJoin(context);
    // The refresh starts after finishJoin, so loading stays on through the refresh request. It
    // runs for a success and for a refusal alike, whenever the reply has data.
    if (reply.hasData())
        refreshGameInfo();
    if (outcome == CallOutcome::Kind::Done)
        tellJoined();
    else
        tellRefusal();
}

void GameInfoModel::tellJoined()
{
    // The flag is set before the signal, so slots that read isJoined or the button texts already
    // see the joined state.
    m_joined = true;
    emit joinedChanged();
    tell({}, QStringLiteral("加入成功"), platform::Prompt::Closing::CancelOrOk, joinedPromptTag);
}

void GameInfoModel::tellRefusal()
{
    // The server's reason is in the log; the player reads the screen's own words, never a server code. The
    // words follow the box the player typed into, whatever a refreshed record says of the password since.
    if (m_showsPasswordBox) {
        tell(warning, wrongPasswordText(), platform::Prompt::Closing::CancelOrOk);
        return;
    }
    tell(warning, joinRefusedText());
}

void GameInfoModel::checkJoined(QObject *context)
{
    // The check reuses the join's context, so the join request stays pending until one of the two
    // callbacks below calls finishJoin.
    m_checkingJoin = true;
    updateLoading();
    m_server.games().getDidAddGameWithCompleted(
        context,
        [this, context](const ServerReply &reply) {
            finishJoin(context);
            takeJoinedGames(reply);
        },
        [this, context](const platform::HttpError &) {
            finishJoin(context);
            tell(QString(), CallOutcome::uncheckedText);
        });
}

void GameInfoModel::takeJoinedGames(const ServerReply &reply)
{
    // A player who has joined nothing may get no list at all; anything else but a list confirms nothing.
    const std::optional<QList<GameInfo>> joined = GameInfo::listFromData(reply.data());
    // A failed reply or data that is not a game list confirms nothing, and is reported with the
    // unchecked text rather than as "not joined".
    if (!reply.succeeded() || !joined) {
        tell(QString(), CallOutcome::uncheckedText);
        return;
    }
    const qint64 gameId = m_gameInfo.GameId();
    for (const GameInfo &game : *joined) {
        // A held id of 0 or below never matches, so such a game is always reported as not joined.
        if (gameId > 0 && game.GameId() == gameId) {
            // The server counts the player in: the record shown is brought up to date, the count included.
            refreshGameInfo();
            tellJoined();
            return;
        }
    }
    tell(QString(), notJoinedText());
}

void GameInfoModel::refreshGameInfo()
{
    // Each refresh takes a fresh context from its own request, independent of the join's.
    QObject *context = m_refreshRequest.start();
    updateLoading();
    m_server.games().getGameInfoWithGameId(
        context, UrlValue::id(m_gameInfo.GameId()),
        [this, context](const ServerReply &reply) {
            m_refreshRequest.finish(context);
            updateLoading();
            // A reply without a game keeps the record, and its id.
            const std::optional<GameInfo> game = GameInfo::fromData(reply.data());
            if (!game)
                return;
            // The whole record is replaced, and the screen refills its rows from
            // `gameInfoChanged`.
            m_gameInfo = *game;
            emit gameInfoChanged();
        },
        [this, context](const platform::HttpError &) {
            // The record shown stays.
            m_refreshRequest.finish(context);
            updateLoading();
        });
}

// Ranking and exit

void GameInfoModel::showRanking()
{
    if (m_rankingRequest.isPending())
        return;
    // A BCount of 0 is refused here without sending any request.
    if (m_gameInfo.BCount() == 0) {
        tell(QString(), noDetails);
        return;
    }
    QObject *context = m_rankingRequest.start();
    updateLoading();
    m_server.games().getGameInfoWithGameId(
        context, UrlValue::id(m_gameInfo.GameId()),
        [this, context](const ServerReply &reply) {
            m_rankingRequest.finish(context);
            updateLoading();
            // The ranking gets the fresh game when the reply has one, and otherwise the held
            // record. `m_gameInfo` itself is not replaced on this path.
            emit openRanking({.gameID = m_gameInfo.GameId(),
                              .gameInfo = GameInfo::fromData(reply.data()).value_or(m_gameInfo)});
        },
        [this, context](const platform::HttpError &) {
            m_rankingRequest.finish(context);
            updateLoading();
            tell(QString(), noDetails);
        });
}

void GameInfoModel::exit()
{
    // Leaving needs no request and does not wait for any pending one.
    emit goBackToHub();
}
