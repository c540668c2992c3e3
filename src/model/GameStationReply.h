#pragma once

#include <QJsonValue>
#include <optional>

// The "Data" of a reply to a change of a game's stage (SetGameStation), which may say on its own whether the
// stage was set.
class GameStationReply
{
public:
    // Whether "Data"'s own "Success" reads as the integer 1 (1, "1" and true alike); nullopt when it has none
    // (missing or null, or "Data" is not an object), and the envelope's "Success" decides.
    static std::optional<bool> setIn(const QJsonValue &data);
};
