#pragma once

#include "model/GameInfo.h"
#include "model/GameInfoSetup.h"
#include "model/GameRankingSetup.h"
#include "model/RunStart.h"
#include "platform/http/LatestRequest.h"
#include "platform/ui/ScreenModel.h"

#include <QList>
#include <QString>

class HttpRequest;
class ServerReply;

// A game's information screen without its widgets: what it shows of the game, and its three buttons.
//
// Join: a player who has joined (the opener says so, or the last join reply's "Success" is 1) starts the
// game's race. Otherwise the game is joined with the typed password (none for a game without a password box);
// a success is told ("加入成功") and turns the button into the race's start. A refusal is told in Chinese
// whatever reason the server gives (that goes to the log only): "警告" / "密码不正确" with "取消" and "确定"
// for a game that shows the password box, "加入比赛失败" for one without. A join that could not be sent says
// "加载错误". A join whose answer was lost or unreadable may still have been taken: the model says it is
// checking, reads the games the player has joined, and goes on as after a success when the game is among
// them, or says the player is not in it ("加载错误，未能加入比赛，请重试"), or that the result could not be
// confirmed. A reply that carries "Data" has the game asked for again, as does a join confirmed by the check,
// and a reply with a game object replaces the record shown.
// Ranking: refused for a game nobody has joined ("无法获得比赛详情"); otherwise the game is asked for afresh
// and its ranking opened with it (with the record held when the reply has no game).
// Exit: back to the together-run hub.
//
// The model waits (loading) while any of its requests is under way, the refresh after a join and the check
// of a lost join included; a tap on a button whose request is under way does nothing. The password is never
// logged, and nor are the game replies, which carry it.
class GameInfoModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    // One row of the game's details: its title and the game's value.
    struct Row
    {
        QString title;
        QString value;

        friend bool operator==(const Row &, const Row &) = default;
    };

    // The tag of the prompt that tells a successful join.
    static constexpr int joinedPromptTag = 20;

    static QString wrongPasswordText() { return QStringLiteral("密码不正确"); }
    static QString joinRefusedText() { return QStringLiteral("加入比赛失败"); }
    static QString notJoinedText() { return QStringLiteral("加载错误，未能加入比赛，请重试"); }

    GameInfoModel(const GameInfoSetup &setup, const HttpRequest &server, QObject *parent = nullptr);

    // The game as last received.
    const GameInfo &gameInfo() const { return m_gameInfo; }
    bool isJoined() const { return m_joined; }

    // Whether the screen asks for a password: every game but one whose `CheckCode` is exactly "". Decided by
    // the game the screen opened with.
    bool showsPasswordBox() const { return m_showsPasswordBox; }
    // 比赛名称, 比赛时间, 举办方, 人数限制 and 比赛介绍 with the game's values.
    QList<Row> rows() const;
    // The join button: the race's start once joined, else the join.
    QString joinButtonImage() const;
    QString joinButtonTitle() const;

    // What the race of this game hands the run screen.
    RunStart runStart() const;

    // The join button, with the password typed (ignored without a password box).
    void joinGame(const QString &password);
    // The ranking button.
    void showRanking();
    // The exit button.
    void exit();

signals:
    // The game's record was replaced.
    void gameInfoChanged();
    // The player has joined: the join button starts the race from now on.
    void joinedChanged();
    void openRun(const RunStart &start);
    void openRanking(const GameRankingSetup &setup);
    void goBackToHub();

private:
    void updateLoading();
    void takeJoinReply(QObject *context, const ServerReply &reply);
    void finishJoin(const QObject *context);
    void tellJoined();
    void tellRefusal();
    // After a lost join reply: whether the server counts the player among the game's, bound to the join's
    // `context`.
    void checkJoined(QObject *context);
    void takeJoinedGames(const ServerReply &reply);
    void refreshGameInfo();

    const HttpRequest &m_server;
    GameInfo m_gameInfo;
    bool m_joined;
    const bool m_showsPasswordBox;
    platform::LatestRequest m_joinRequest;
    // While a lost join is being checked.
    bool m_checkingJoin = false;
    platform::LatestRequest m_refreshRequest;
    platform::LatestRequest m_rankingRequest;
};
