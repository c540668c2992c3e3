/*
 * Builds each KX_Games call as a ServerCall and hands it to the shared connection with the
 * caller's context and callbacks. Create and edit share withGame, so both send the same twelve
 * game fields in the same order. AddGame, EditGame, SetGameStation, JoinGame and AddGamePoints are
 * marked changingState; the other calls are not. FinishGame goes through getWhole with a Received
 * callback and a timeout chosen by the caller. The two route-point calls use the fixed
 * routeTimeout and pass no progress callback.
 */
#include "net/GamesApi.h"

#include "net/ServerCall.h"

namespace {

const QString gamesController = QStringLiteral("KX_Games");

// The game's values after what `call` already holds, in the order the server's calls list them.
ServerCall withGame(ServerCall &call, const GameFields &game)
{
    return call.with("GameName", game.gameName)
        .with("GameType", game.gameType)
        .with("GameDate", game.gameDate)
        .with("Intro", game.intro)
        .with("IsLimited", game.isLimited)
        .with("PCount", game.pCount)
        .with("Creater", game.creater)
        .with("CheckCode", game.checkCode)
        .with("Address", game.address)
        .with("Country", game.country)
        .with("Province", game.province)
        .with("City", game.city);
}

} // namespace

void GamesApi::createGameInfoWithGameName(QObject *context, const GameFields &game, Completed completed,
                                          Fail fail, Progress progress) const
{
    // A new game carries no id, only the twelve game fields.
    m_connection.get(context, withGame(ServerCall(gamesController, "AddGame").changingState(), game),
                     std::move(completed), std::move(fail), std::move(progress));
}

void GamesApi::editGameWithGameId(QObject *context, qint64 gameId, const GameFields &game,
                                  Completed completed, Fail fail, Progress progress) const
{
    // Here the game id is an integer, while the other calls take it as a UrlValue.
    m_connection.get(
        context,
        withGame(ServerCall(gamesController, "EditGame").changingState().with("GameId", gameId), game),
        std::move(completed), std::move(fail), std::move(progress));
}

void GamesApi::setGameStationWithGameId(QObject *context, const UrlValue &gameId, qint64 station,
                                        Completed completed, Fail fail, Progress progress) const
{
    // The station goes out as an integer after the game id.
    m_connection.get(context,
                     ServerCall(gamesController, "SetGameStation")
                         .changingState()
                         .with("GameId", gameId)
                         .with("Station", station),
                     std::move(completed), std::move(fail), std::move(progress));
}

void GamesApi::getDidAddGameWithCompleted(QObject *context, Completed completed, Fail fail,
                                          Progress progress) const
{
    // MyJoinedGames and MyCreatedGames carry no parameters of their own.
    m_connection.get(context, ServerCall(gamesController, "MyJoinedGames"), std::move(completed),
                     std::move(fail), std::move(progress));
}

void GamesApi::getTheCreatedGameWithCompleted(QObject *context, Completed completed, Fail fail,
                                              Progress progress) const
{
    m_connection.get(context, ServerCall(gamesController, "MyCreatedGames"), std::move(completed),
                     std::move(fail), std::move(progress));
}

void GamesApi::searchTheCreatedGameWithGameName(QObject *context, const UrlValue &gameName,
                                                const UrlValue &country, const UrlValue &province,
                                                const UrlValue &city, qint64 pageNum, Completed completed,
                                                Fail fail, Progress progress) const
{
    // The search sends GameName, Country, Province, City and then PageNum.
    m_connection.get(context,
                     ServerCall(gamesController, "SearchGames")
                         .with("GameName", gameName)
                         .with("Country", country)
                         .with("Province", province)
                         .with("City", city)
                         .with("PageNum", pageNum),
                     std::move(completed), std::move(fail), std::move(progress));
}

void GamesApi::joinGameWithGameId(QObject *context, const UrlValue &gameId, const UrlValue &checkCode,
                                  Completed completed, Fail fail, Progress progress) const
{
    // The check code is sent with the id, so a game that asks for one can be joined only when the
    // caller supplies it.
    m_connection.get(context,
                     ServerCall(gamesController, "JoinGame")
                         .changingState()
                         .with("GameId", gameId)
                         .with("CheckCode", checkCode),
                     std::move(completed), std::move(fail), std::move(progress));
}

void GamesApi::getGameInfoWithGameId(QObject *context, const UrlValue &gameId, Completed completed, Fail fail,
                                     Progress progress) const
{
    m_connection.get(context, ServerCall(gamesController, "GetGameInfoByGameId").with("GameId", gameId),
                     std::move(completed), std::move(fail), std::move(progress));
}

void GamesApi::getMyGameStatusWithGameId(QObject *context, const UrlValue &gameId, Completed completed,
                                         Fail fail, Progress progress) const
{
    // Forwards to getGameInfoWithGameId and moves the callbacks on, so any change to
    // GetGameInfoByGameId affects both methods.
    getGameInfoWithGameId(context, gameId, std::move(completed), std::move(fail), std::move(progress));
}

void GamesApi::getGameRankingWithGameId(QObject *context, const UrlValue &gameId, Completed completed,
                                        Fail fail, Progress progress) const
{
    m_connection.get(context, ServerCall(gamesController, "GetGameRankingByGameId").with("GameId", gameId),
                     std::move(completed), std::move(fail), std::move(progress));
}

void GamesApi::refreshFianlRankingWithGameId(QObject *context, const UrlValue &gameId, Completed completed,
                                             Fail fail, Progress progress) const
{
    m_connection.get(context, ServerCall(gamesController, "RefreshFinalRanking").with("GameId", gameId),
                     std::move(completed), std::move(fail), std::move(progress));
}

void GamesApi::FinishGame(QObject *context, const UrlValue &gameId, const UrlValue &startTime,
                          const UrlValue &endTime, qint64 lengths, qint64 scores, qint64 times,
                          const UrlValue &lastPoint, ServerConnection::Received received, Fail fail,
                          std::chrono::milliseconds timeout) const
{
    // The game id goes out as IIDD, not as GameId like the other calls. It is followed by
    // StartTime, EndTime, Lengths, Scores, Times and LastPoint. No progress callback is taken.
    m_connection.getWhole(context,
                          ServerCall(gamesController, QStringLiteral("FinishGame"))
                              .with("IIDD", gameId)
                              .with("StartTime", startTime)
                              .with("EndTime", endTime)
                              .with("Lengths", lengths)
                              .with("Scores", scores)
                              .with("Times", times)
                              .with("LastPoint", lastPoint),
                          std::move(received), std::move(fail), timeout);
}

void GamesApi::GetGamePointsByGameId(QObject *context, const UrlValue &gameId, Completed completed,
                                     Fail fail) const
{
    // Uses routeTimeout, so a lookup with no answer gives up after 10000 ms.
    m_connection.get(context, ServerCall(gamesController, "GetGamePointsByGameId").with("GameId", gameId),
                     std::move(completed), std::move(fail), nullptr, routeTimeout);
}

void GamesApi::AddGamePoints(QObject *context, const UrlValue &gameId, int orderId, double latitude,
                             double longitude, Completed completed, Fail fail) const
{
    // Latitude and longitude are formatted through UrlValue::degrees and sent in the order Lat,
    // then Lng, after the point's OrderId.
    m_connection.get(context,
                     ServerCall(gamesController, "AddGamePoints")
                         .changingState()
                         .with("GameId", gameId)
                         .with("OrderId", orderId)
                         .with("Lat", UrlValue::degrees(latitude))
                         .with("Lng", UrlValue::degrees(longitude)),
                     std::move(completed), std::move(fail), nullptr, routeTimeout);
}
