#pragma once

#include "platform/map/Coordinate.h"
#include "util/AwardItem.h"

#include <QList>
#include <QString>

// What the run screen shows after a step of the run engine: label texts, numbers and where things lie.
struct RunSnapshot
{
    // Text colours the labels take; Unchanged leaves the label's own.
    enum class Tint
    {
        Unchanged,
        Orange, // RGB (240, 140, 40): the countdown's numbers
        Green,  // RGB (0, 201, 88): "Go!"
        Blue,   // the revive count above 3
        Red,    // the revive count from 3 down
    };

    // Countdown label ("Ready", "3", "2", "1", "Go!").
    bool readyVisible = false;
    QString readyText;
    Tint readyColor = Tint::Unchanged;

    QString timeText;
    QString distanceText;
    QString averageSpeedText;
    QString currentSpeedText;
    double speed = 0; // where the speedometer needle points, metres per second
    QString nextNumberText;
    // A school run's points or metres left, or a race's rank.
    QString leftPointsText;
    QString awardText;
    QString treasureText;

    // Life bar: free and together runs only.
    bool hasLifeBar = false;
    QString lifeText;
    double lifeProgress = 1;
    bool lifeGreen = true;

    int lifes = 0;
    int totalLifes = 0;
    int scores = 0; // score digits
    int golds = 0;  // coin digits
    double distances = 0;
    int times = 0;
    int diamonds = 0;
    int reviveTimes = 0;
    int reviveDiamonds = 0;
    int diamondsNeed = 0;
    double gameRadius = 0;

    // Revive countdown label.
    bool reviveVisible = false;
    QString reviveText;
    Tint reviveColor = Tint::Unchanged;

    bool gpsReady = false;
    bool gameStart = false;
    bool ended = false;
    platform::Coordinate myLocation;
    QList<AwardItem> items; // the set on the map; eaten ones have isAte
    bool treasurePresent = false;
    platform::Coordinate treasureLocation;

    // A school run or race: how many points its route had, whether the first was reached (the countdown
    // began), whether a school run's points are all passed, and whether it waits for the photo.
    int routePointCount = 0;
    bool routeStarted = false;
    bool schoolPointsDone = false;
    bool photoWait = false;
};
