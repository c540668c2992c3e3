#pragma once

#include <QJsonValue>
#include <QtGlobal>

// What the "Data" of a race's progress reply gives: the runner's rank in the race, read as forgivingly as
// every reply's number (missing or unreadable is 0).
struct RaceProgressReply
{
    qint64 rank = 0;

    static RaceProgressReply fromData(const QJsonValue &data);
};
