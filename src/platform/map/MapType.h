#pragma once

namespace platform {

// The look of the map's own background; markers, lines and the position layer are the same in both.
enum class MapType
{
    Standard,
    Satellite
};

} // namespace platform
