#pragma once

#include "net/ServerApi.h"

#include <QJsonValue>
#include <QString>
#include <chrono>

// The server's KX_Runs calls made while a run is played and when it ends: its start, a game race's progress,
// a school run's photo and the finished run's report. A player waits on them, so each gives up after
// runTimeout without an answer.
class RunsApi : public ServerApi
{
public:
    using ServerApi::ServerApi;
    using Received = ServerConnection::Received;

    static constexpr std::chrono::milliseconds runTimeout{10000};

    // A finished run's report: the run's id (S1); its score, coins, seconds and metres (S2 to S5) and, for
    // the runs that count them, its diamonds and treasures (S9, S10), each already written in the key's
    // letters; the key itself (S8).
    struct RunEnd
    {
        enum class Kind
        {
            Run,      // "EndRun": a free run or a game race
            School,   // "EndRunForSchool"
            Together, // "EndRunForYuePao"
        };

        Kind kind = Kind::Run;
        QJsonValue runId;
        QString scores;
        QString golds;
        QString times;
        QString metres;
        QString key;
        bool withDiamonds = false;
        QString diamonds;
        QString treasures;
    };

    // Latitude and longitude go with six decimals and a point, whatever the machine's locale.
    void StartRun(QObject *context, double latitude, double longitude, int runType, qint64 fUserId,
                  int levelLength, int isSchool, Completed completed, Fail fail = nullptr) const;
    // The same start for a school run.
    void startRunForSchool(QObject *context, double latitude, double longitude, int runType, qint64 fUserId,
                           int levelLength, int isSchool, Completed completed, Fail fail = nullptr) const;
    // A game race's point reached: metres and seconds so far, and the number of the next point.
    void UpdateLastPoint(QObject *context, const UrlValue &gameId, qint64 lengths, qint64 times,
                         qint64 lastPoint, Completed completed, Fail fail = nullptr) const;
    // The report of a finished run. Its caller judges the whole reply (ServerConnection::getWhole), which
    // gives up `timeout` after the last byte and a minute after it was sent.
    void EndRun(QObject *context, const RunEnd &end, Received received, Fail fail,
                std::chrono::milliseconds timeout = runTimeout) const;
    // A school run's photo as the multipart form given (UploadImage makes it); any 2xx body that parses as
    // JSON is received, whatever media type the server names. Gives up a minute after it was sent.
    void UploadPhoto(QObject *context, const UrlValue &runId, const platform::MultipartForm &form,
                     Received received, Fail fail) const;

private:
    void start(QObject *context, const QString &action, double latitude, double longitude, int runType,
               qint64 fUserId, int levelLength, int isSchool, Completed completed, Fail fail) const;
};
