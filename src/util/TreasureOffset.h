#pragma once

// Where a far treasure may lie, in degrees from the runner's position.
struct TreasureOffset
{
    double Lat = 0;
    double Lng = 0;
};
