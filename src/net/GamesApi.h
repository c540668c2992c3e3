#pragma once

#include "model/GameFields.h"
#include "net/ServerApi.h"

#include <chrono>

// The server's KX_Games calls.
class GamesApi : public ServerApi
{
public:
    using ServerApi::ServerApi;

    void createGameInfoWithGameName(QObject *context, const GameFields &game, Completed completed,
                                    Fail fail = nullptr, Progress progress = nullptr) const;
    // Sends what createGameInfoWithGameName sends, for the game of `gameId`.
    void editGameWithGameId(QObject *context, qint64 gameId, const GameFields &game, Completed completed,
                            Fail fail = nullptr, Progress progress = nullptr) const;
    // The game id as a server value or an integer.
    void setGameStationWithGameId(QObject *context, const UrlValue &gameId, qint64 station,
                                  Completed completed, Fail fail = nullptr,
                                  Progress progress = nullptr) const;
    void getDidAddGameWithCompleted(QObject *context, Completed completed, Fail fail = nullptr,
                                    Progress progress = nullptr) const;
    void getTheCreatedGameWithCompleted(QObject *context, Completed completed, Fail fail = nullptr,
                                        Progress progress = nullptr) const;
    void searchTheCreatedGameWithGameName(QObject *context, const UrlValue &gameName, const UrlValue &country,
                                          const UrlValue &province, const UrlValue &city, qint64 pageNum,
                                          Completed completed, Fail fail = nullptr,
                                          Progress progress = nullptr) const;
    void joinGameWithGameId(QObject *context, const UrlValue &gameId, const UrlValue &checkCode,
                            Completed completed, Fail fail = nullptr, Progress progress = nullptr) const;
    void getGameInfoWithGameId(QObject *context, const UrlValue &gameId, Completed completed,
                               Fail fail = nullptr, Progress progress = nullptr) const;
    // The same request as getGameInfoWithGameId.
    void getMyGameStatusWithGameId(QObject *context, const UrlValue &gameId, Completed completed,
                                   Fail fail = nullptr, Progress progress = nullptr) const;
    void getGameRankingWithGameId(QObject *context, const UrlValue &gameId, Completed completed,
                                  Fail fail = nullptr, Progress progress = nullptr) const;
    void refreshFianlRankingWithGameId(QObject *context, const UrlValue &gameId, Completed completed,
                                       Fail fail = nullptr, Progress progress = nullptr) const;
    // The route editor's calls, which give up after `routeTimeout` without an answer: the points the server
    // holds for a game, and one point of its route, the place's number counted from 0.
    static constexpr std::chrono::milliseconds routeTimeout{10000};
    void GetGamePointsByGameId(QObject *context, const UrlValue &gameId, Completed completed,
                               Fail fail) const;
    void AddGamePoints(QObject *context, const UrlValue &gameId, int orderId, double latitude,
                       double longitude, Completed completed, Fail fail) const;
    // A game race's finish, told once its run's report was accepted: the race's times and last point as the
    // run's result holds them, its metres, score and seconds. Its caller judges the whole reply
    // (ServerConnection::getWhole), which gives up `timeout` after the last byte and a minute after it was
    // sent.
    void FinishGame(QObject *context, const UrlValue &gameId, const UrlValue &startTime,
                    const UrlValue &endTime, qint64 lengths, qint64 scores, qint64 times,
                    const UrlValue &lastPoint, ServerConnection::Received received, Fail fail,
                    std::chrono::milliseconds timeout) const;
};
