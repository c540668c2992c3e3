#pragma once
// The games' server calls as the fake server's routes match them, the targets of the lists asked without
// values, a failing reply and the ways a reply is lost; shared by the games' tests so that each has one name.

#include "support/FakeServer.h"

#include <QList>
#include <QString>

inline const QString gamesRoute = "/api/*/KX_Games/*";
inline const QString addGameRoute = "/api/*/KX_Games/AddGame";
inline const QString editGameRoute = "/api/*/KX_Games/EditGame";
inline const QString joinGameRoute = "/api/*/KX_Games/JoinGame";
inline const QString gameInfoRoute = "/api/*/KX_Games/GetGameInfoByGameId";
inline const QString gameRankingRoute = "/api/*/KX_Games/GetGameRankingByGameId";
inline const QString gamePointsRoute = "/api/*/KX_Games/GetGamePointsByGameId";
inline const QString addGamePointsRoute = "/api/*/KX_Games/AddGamePoints";
inline const QString gameStationRoute = "/api/*/KX_Games/SetGameStation";
inline const QString joinedGamesRoute = "/api/*/KX_Games/MyJoinedGames";
inline const QString createdGamesRoute = "/api/*/KX_Games/MyCreatedGames";
inline const QString searchGamesRoute = "/api/*/KX_Games/SearchGames";
inline const QString fieldsNearRoute = "/api/*/KX_Fields/GetFieldsByLngLat";
inline const QString fieldPointsRoute = "/api/*/KX_Points/Get";
inline const QString addTogetherRunRoute = "/api/*/KX_YuePao/AddYuePao";

inline const QString joinedGamesTarget = "/api/tok-1/KX_Games/MyJoinedGames";
inline const QString createdGamesTarget = "/api/tok-1/KX_Games/MyCreatedGames";

// The server failing a call.
inline FakeServer::Reply serverError()
{
    return {.status = 500, .body = "{}"};
}

// A reply lost after the server may have done what was asked.
struct LostReply
{
    const char *name;
    FakeServer::Reply reply;
};

// The server takes the call and stays silent a while, then closes without a byte; or it closes midway
// through its reply; or it answers with an empty body.
inline const QList<LostReply> lostReplies{
    {"closed without an answer", {.delayMs = 50, .closeWithoutAnswer = true}},
    {"cut midway", {.body = R"({"Success": 1, "Data": {"GameId": 1}})", .cutAfterBytes = 12}},
    {"an empty body", {.body = ""}},
};

// The address of a server that has gone: nothing listens there, so a request never leaves.
inline QString goneServerUrl()
{
    const FakeServer gone;
    return gone.baseUrl();
}
