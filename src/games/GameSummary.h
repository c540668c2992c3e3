#pragma once

#include "model/GameInfo.h"

#include <QImage>
#include <QList>
#include <QString>

// The read-only summary of a game that the detail and route steps show: eleven rows, each a title and the
// game's value, and the game's join QR code in the row that offers it. Rows 5 and 8 show the fixed texts
// "级别" and "区域" and row 6 nothing, for every game; a missing value shows as no text.
//
// The password row shows the game's password: the summary is its creator's own. It is never logged.
class GameSummary
{
public:
    GameSummary() = delete;

    struct Row
    {
        QString title;
        QString value;

        friend bool operator==(const Row &, const Row &) = default;
    };

    // The row whose value is the join QR code rather than a text.
    static constexpr int qrCodeRow = 2;

    static QList<Row> rows(const GameInfo &game);
    // A row's height in design points.
    static double rowHeight(int row);
    // The QR image of the game's join link; a null image for a game without an id, so that no code is drawn
    // for a link to no game.
    static QImage qrCode(const GameInfo &game);
};
