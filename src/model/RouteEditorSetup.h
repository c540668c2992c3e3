#pragma once

#include <QString>

// What the route editor receives: the id of the game whose route it lays out, and the game's city, where the
// map looks until it has something else to show. The editor is made only for a game id that is not 0, so
// nothing is ever read or uploaded for no game.
struct RouteEditorSetup
{
    static inline const QString screenIdentifier = QStringLiteral("createRouteVC");

    qint64 gameId = 0;
    QString city;
};
