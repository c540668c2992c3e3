#pragma once

#include "model/RunResult.h"
#include "platform/map/Coordinate.h"

#include <QList>
#include <QString>
#include <QStringList>

// One thing the run screen must do because of a step of the run engine. Which fields mean something depends
// on the type; the rest keep their defaults.
struct RunEvent
{
    enum class Timer
    {
        Countdown,
        Tick,
        Revive
    };
    enum class Payment
    {
        Revive,
        Skip
    };

    // A run to start on the server: a school run starts with its own request.
    struct StartRequest
    {
        bool forSchool = false;
        platform::Coordinate at;
        qint64 friendId = 0;
        int levelLength = 0;

        friend bool operator==(const StartRequest &, const StartRequest &) = default;
    };
    // A race's point reached: how far and how long the runner has run, and the number of the next point.
    struct RaceProgress
    {
        qint64 gameId = 0; // 0: the race has no game
        qint64 metres = 0;
        qint64 seconds = 0;
        qint64 nextPoint = 0;

        friend bool operator==(const RaceProgress &, const RaceProgress &) = default;
    };

    enum class Type
    {
        PlaySound,        // value: 1007 (alert) or 4095 (vibration)
        StartTimer,       // timer: a one-second repeating timer calling countdownStep, tick or reviveStep
        StopTimer,        // timer
        ShowAlert,        // value: tag; title, text, buttons (index 0 first)
        CloseAlert,       // value: tag; closed without its action
        ShowInfo,         // text: the progress overlay's info text
        SendStartRequest, // start
        SendPayment,      // payment, value: diamonds
        ShowStartButton,  // value: 1 shown, 0 hidden
        SpinOptionButton, // value: 1 spin, 0 stop
        HideOptionPanel,  //
        ShowAwardPanel,   // the item and treasure panel comes on screen
        ClearAnnotations, // every marker leaves the map
        BeginRoute,       // value: the number of points of the school run's or race's route
        DrawRoute,        // coordinate: the runner; points: the route still to run, the next first; value:
                          // whole metres to the next point. The lines are drawn anew, the flags moved.
        ClearOverlays,    // every line leaves the map
        ClearAnnotationsLater, // value: milliseconds until every marker leaves the map
        ResetMapRotation,      // the map turns back to north up
        ShowPhotoButton,       // value: 1 the photo button and its label are shown and pulse, 0 hidden
        SendRaceProgress,      // progress; ticket: hand back with the reply
        SendPhotoUpload,       // runId: the photo taken goes up for this run
        PlaceItems,            // the markers of the uneaten items of the snapshot's set go to their places
        HideItem,              // value: index of an eaten item
        ClearItems,            // the item set has ended
        PlaceTreasure,         // coordinate: where the treasure lies
        ClearTreasureLine, // the line to the treasure and its distance label go; the marker stays until moved
        HideTreasure,      // the treasure marker leaves the map
        CentreMap,    // coordinate: the map follows the runner (the fix also goes into the position layer)
        PickUp,       // value: kind (RunRules::Kind); ticket: hand back to applyPrize when the animation ends
        ShowAmount,   // value: the amount a prize added
        Finished,     // result: what the result screen shows
        ReturnToMenu, // the run never started: back to the main menu
    };

    explicit RunEvent(Type type, int value = 0) : type(type), value(value) {}

    Type type;
    int value = 0;
    Timer timer = Timer::Tick;
    Payment payment = Payment::Revive;
    QString title;
    QString text;
    QStringList buttons;
    platform::Coordinate coordinate;
    StartRequest start;
    RaceProgress progress;
    QString runId;
    RunResult result;
    QList<platform::Coordinate> points;
    quint64 ticket = 0;
};
