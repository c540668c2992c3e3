#pragma once

#include <QString>
#include <QtGlobal>

// What a create (AddGame) or an edit (EditGame) of a game sends: the game form's values, the player count and
// the region. `isLimited` is 0 for a public game, 1 for one that is not; `checkCode` is the password, sent as
// text so that "0123" keeps its zero, and empty for none.
struct GameFields
{
    QString gameName = {};
    QString gameType = {};
    QString gameDate = {};
    QString intro = {};
    qint64 isLimited = 0;
    qint64 pCount = 0;
    QString creater = {};
    QString checkCode = {};
    QString address = {};
    QString country = {};
    QString province = {};
    QString city = {};
};
