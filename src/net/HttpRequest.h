#pragma once

#include "net/AdvicesApi.h"
#include "net/FieldsApi.h"
#include "net/GamesApi.h"
#include "net/JiJieApi.h"
#include "net/PersonLevelsApi.h"
#include "net/PersonsApi.h"
#include "net/PointsApi.h"
#include "net/RunsApi.h"
#include "net/ServerConnection.h"
#include "net/UserFriendsApi.h"
#include "net/UserPersonApi.h"
#include "net/UserStaticApi.h"
#include "net/UsersApi.h"
#include "net/YuePaoApi.h"

// The REST client: the server's calls grouped by controller, all over one connection. Each operation reads
// the session token afresh, sends one request and reports through its callbacks, on the main thread and only
// while its context lives. Values are written in their plain text form, each percent-encoded on its own (see
// UrlValue); a missing server value is "(null)".
class HttpRequest
{
public:
    HttpRequest(const QString &baseUrl, ServerConnection::TokenSource token);

    HttpRequest(const HttpRequest &) = delete;
    HttpRequest &operator=(const HttpRequest &) = delete;

    const UsersApi &users() const { return m_users; }
    const UserStaticApi &userStatic() const { return m_userStatic; }
    const UserFriendsApi &userFriends() const { return m_userFriends; }
    const PersonsApi &persons() const { return m_persons; }
    const UserPersonApi &userPerson() const { return m_userPerson; }
    const PersonLevelsApi &personLevels() const { return m_personLevels; }
    const AdvicesApi &advices() const { return m_advices; }
    const JiJieApi &jiJie() const { return m_jiJie; }
    const GamesApi &games() const { return m_games; }
    const FieldsApi &fields() const { return m_fields; }
    const PointsApi &points() const { return m_points; }
    const YuePaoApi &yuePao() const { return m_yuePao; }
    const RunsApi &runs() const { return m_runs; }

private:
    ServerConnection m_connection;
    UsersApi m_users{m_connection};
    UserStaticApi m_userStatic{m_connection};
    UserFriendsApi m_userFriends{m_connection};
    PersonsApi m_persons{m_connection};
    UserPersonApi m_userPerson{m_connection};
    PersonLevelsApi m_personLevels{m_connection};
    AdvicesApi m_advices{m_connection};
    JiJieApi m_jiJie{m_connection};
    GamesApi m_games{m_connection};
    FieldsApi m_fields{m_connection};
    PointsApi m_points{m_connection};
    YuePaoApi m_yuePao{m_connection};
    RunsApi m_runs{m_connection};
};
