/*
 * Builds the KX_Runs calls. StartRun and startRunForSchool differ only in their action name and
 * share start. EndRun picks one of three end actions from the run's kind and hands the whole reply
 * to the caller through getWhole, with the caller's timeout. UploadPhoto logs its call and then
 * posts a multipart form. The start, update and upload calls use the fixed runTimeout.
 */
#include "net/RunsApi.h"

#include "net/ServerCall.h"

#include <QDebug>

namespace {

const QString runsController = QStringLiteral("KX_Runs");

} // namespace

void RunsApi::StartRun(QObject *context, double latitude, double longitude, int runType, qint64 fUserId,
                       int levelLength, int isSchool, Completed completed, Fail fail) const
{
    start(context, QStringLiteral("StartRun"), latitude, longitude, runType, fUserId, levelLength, isSchool,
          std::move(completed), std::move(fail));
}

void RunsApi::startRunForSchool(QObject *context, double latitude, double longitude, int runType,
                                qint64 fUserId, int levelLength, int isSchool, Completed completed,
                                Fail fail) const
{
    start(context, QStringLiteral("startRunForSchool"), latitude, longitude, runType, fUserId, levelLength,
          isSchool, std::move(completed), std::move(fail));
}

void RunsApi::UpdateLastPoint(QObject *context, const UrlValue &gameId, qint64 lengths, qint64 times,
                              qint64 lastPoint, Completed completed, Fail fail) const
{
    // The action text carries its own KX_Games segment after the runs controller. The game id goes
    // out as IIDD, then Lengths, Times and LastPoint.
    m_connection.get(context,
                     ServerCall(runsController, QStringLiteral("KX_Games/UpdateLastPoint"))
                         .changingState()
                         .with("IIDD", gameId)
                         .with("Lengths", lengths)
                         .with("Times", times)
                         .with("LastPoint", lastPoint),
                     std::move(completed), std::move(fail), nullptr, runTimeout);
}

void RunsApi::EndRun(QObject *context, const RunEnd &end, Received received, Fail fail,
                     std::chrono::milliseconds timeout) const
{
    // School ends with EndRunForSchool and Together with EndRunForYuePao; any other kind ends with
    // EndRun.
    const QString action = end.kind == RunEnd::Kind::School     ? QStringLiteral("EndRunForSchool")
                           : end.kind == RunEnd::Kind::Together ? QStringLiteral("EndRunForYuePao")
                                                                : QStringLiteral("EndRun");
    ServerCall call(runsController, action);
    // S1 to S8 always go out in this order. S6 is always empty text and S7 is always 1.
    call.with("S1", end.runId)
        .with("S2", end.scores)
        .with("S3", end.golds)
        .with("S4", end.times)
        .with("S5", end.metres)
        .with("S6", "")
        .with("S7", 1)
        .with("S8", end.key);
    // S9 and S10 are appended only when withDiamonds is set, so a run without diamonds sends eight
    // values.
    if (end.withDiamonds)
        call.with("S9", end.diamonds).with("S10", end.treasures);
    m_connection.getWhole(context, call, std::move(received), std::move(fail), timeout);
}

void RunsApi::UploadPhoto(QObject *context, const UrlValue &runId, const platform::MultipartForm &form,
                          Received received, Fail fail) const
{
    ServerCall call(runsController, QStringLiteral("UploadPhoto"));
    call.changingState().with("RunId", runId);
    // The call, including the RunId, is logged before it is sent.
    qInfo().noquote() << "photo upload:" << call.logText();
    m_connection.postForm(context, call, form, std::move(received), std::move(fail), runTimeout);
}

// Shared by both start calls. RunMode is always 1, and the caller's isSchool is sent as given, so
// startRunForSchool does not force it.
void RunsApi::start(QObject *context, const QString &action, double latitude, double longitude, int runType,
                    qint64 fUserId, int levelLength, int isSchool, Completed completed, Fail fail) const
{
    // The order is Lat, Lng, RunType, RunMode, FUserId, Level_Length, IsSchool. The coordinates
    // are formatted through UrlValue::degrees.
    m_connection.get(context,
                     ServerCall(runsController, action)
                         .changingState()
                         .with("Lat", UrlValue::degrees(latitude))
                         .with("Lng", UrlValue::degrees(longitude))
                         .with("RunType", runType)
                         .with("RunMode", 1)
                         .with("FUserId", fUserId)
                         .with("Level_Length", levelLength)
                         .with("IsSchool", isSchool),
                     std::move(completed), std::move(fail), nullptr, runTimeout);
}
