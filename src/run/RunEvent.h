#pragma once

#include "model/RunResult.h"
#include "platform/map/Coordinate.h"

#include <QJsonObject>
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

    enum class Type
    {
        PlaySound,        // value: 1007 (alert) or 4095 (vibration)
        StartTimer,       // timer: a one-second repeating timer calling countdownStep, tick or reviveStep
        StopTimer,        // timer
        ShowAlert,        // value: tag; title, text, buttons (index 0 first)
        CloseAlert,       // value: tag; closed without its action
        ShowInfo,         // text: the progress overlay's info text
        SendStartRequest, // text: action; coordinate: the fix; data: "RunType", "FUserId", "Level_Length",
                          // "IsSchool"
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
        SendRaceProgress,  // data: "IIDD", "Lengths", "Times", "LastPoint"; ticket: hand back with the reply
        SendPhotoUpload,   // text: the run's id; the photo taken goes up for it
        PlaceItems,        // the markers of the uneaten items of the snapshot's set go to their places
        HideItem,          // value: index of an eaten item
        ClearItems,        // the item set has ended
        PlaceTreasure,     // coordinate: where the treasure lies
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
    QJsonObject data;
    RunResult result;
    QList<platform::Coordinate> points;
    quint64 ticket = 0;
};
