#pragma once

#include "games/GameRankingInfo.h"
#include "model/GameInfo.h"
#include "model/GameRankingSetup.h"
#include "platform/http/LatestRequest.h"
#include "platform/ui/ScreenModel.h"

#include <QList>
#include <QString>

class HttpRequest;

// A game's ranking without its widgets: the rows of the game's players, asked for when the screen loads and
// again on each refresh, and what each row shows. Every reply replaces the whole list, and only the latest
// request's reply counts, so a refresh that overtakes the first load gives one list. A refresh waits a second
// (while its button turns) before it asks, with the spinner on until the reply or the failure. A failure says
// "加载错误" and keeps the rows shown.
class GameRankingModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    // What one row shows, outlet by outlet.
    struct Row
    {
        QString finalRanking; // Label1
        QString nickName;     // Label2
        QString scores;       // Label3, "120分"
        QString lengths;      // Label4, "850m"
        QString times;        // Label5, "300s"
        QString finished;     // Label6, "已完成" or "未完成"

        friend bool operator==(const Row &, const Row &) = default;
    };

    // The refresh's wait between the tap and the request, in seconds.
    static constexpr double refreshDelay = 1.0;

    GameRankingModel(const GameRankingSetup &setup, const HttpRequest &server, QObject *parent = nullptr);

    qint64 gameID() const { return m_gameID; }
    // The game as the opener gave it; held, not shown.
    const GameInfo &gameInfo() const { return m_gameInfo; }

    const QList<GameRankingInfo> &rankings() const { return m_rankings; }
    // A missing text shows as "" and a missing number as 0 ("0分").
    static Row rowTexts(const GameRankingInfo &ranking);
    Row rowAt(int index) const;

    // The screen was loaded: the ranking is asked for, without the spinner.
    void load();
    // The refresh button: the ranking is asked for again once refreshDelay has passed.
    void refresh();
    // The refresh's delayed step: the spinner goes on and the ranking is asked for.
    void reload();
    void back();

signals:
    // The whole list is to be shown afresh.
    void rankingsChanged();
    void goBack();

private:
    void getRanking();

    const HttpRequest &m_server;
    const qint64 m_gameID;
    const GameInfo m_gameInfo;
    QList<GameRankingInfo> m_rankings;
    platform::LatestRequest m_rankingRequest;
};
