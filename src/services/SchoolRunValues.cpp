/*
 * Turns the record's raw server values into the typed rules a run is played by.
 */
#include "services/SchoolRunValues.h"

#include "net/ServerValue.h"
#include "services/SchoolRun.h"

#include <algorithm>
#include <limits>

SchoolRunValues SchoolRunValues::from(const SchoolRun &record)
{
    // The length is clamped to ±INT_MAX before narrowing, so 5000000000 becomes 2147483647 instead
    // of wrapping.
    constexpr qint64 largest = std::numeric_limits<int>::max();
    return {ServerValue::toDouble(record.MinSpeed()), ServerValue::toDouble(record.MaxSpeed()),
            int(std::clamp<qint64>(ServerValue::toInteger(record.Lengths()), -largest, largest)),
            ServerValue::toInteger(record.IsNeedPhoto()) != 0};
}
