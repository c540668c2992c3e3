#pragma once

#include "net/ServerApi.h"

#include <chrono>

// The server's KX_Runs calls made while a run is played: its start, and a game race's progress. A run
// screen waits on them, so each gives up after runTimeout without an answer.
class RunsApi : public ServerApi
{
public:
    using ServerApi::ServerApi;

    static constexpr std::chrono::milliseconds runTimeout{10000};

    // Latitude and longitude go with six decimals and a point, whatever the machine's locale.
    void StartRun(QObject *context, double latitude, double longitude, int runType, qint64 fUserId,
                  int levelLength, int isSchool, Completed completed, Fail fail = nullptr) const;
    // The same start for a school run.
    void startRunForSchool(QObject *context, double latitude, double longitude, int runType, qint64 fUserId,
                           int levelLength, int isSchool, Completed completed, Fail fail = nullptr) const;
    // A game race's point reached: metres and seconds so far, and the number of the next point.
    void UpdateLastPoint(QObject *context, const UrlValue &gameId, qint64 lengths, qint64 times,
                         qint64 lastPoint, Completed completed, Fail fail = nullptr) const;

private:
    void start(QObject *context, const QString &action, double latitude, double longitude, int runType,
               qint64 fUserId, int levelLength, int isSchool, Completed completed, Fail fail) const;
};
