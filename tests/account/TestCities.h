#pragma once
// The ids of the cities whose packages the build makes and the local server offers.

inline constexpr int kShenzhen = 440300;
inline constexpr int kBeijing = 110000;
inline constexpr int kShanghai = 310000;
