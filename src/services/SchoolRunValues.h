#pragma once

class SchoolRun;

// The school-run rules a run is played by, read once from the process-wide record when a run is set up, so a
// later login that refills the record cannot change a run under way.
struct SchoolRunValues
{
    double minSpeed = 0; // allowed average speed, metres per second
    double maxSpeed = 0;
    int lengths = 0; // metres
    bool isNeedPhoto = false;

    static SchoolRunValues from(const SchoolRun &record);
};
