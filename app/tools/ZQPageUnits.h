#pragma once

// Lengths on a page: a point is 1/72 inch, a millimetre 1/25.4 inch.
namespace ZQPageUnits {

inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kPointsPerInch = 72;

constexpr double millimetresToPoints(double millimetres)
{
    return millimetres * kPointsPerInch / kMillimetresPerInch;
}

constexpr double pointsToMillimetres(double points)
{
    return points * kMillimetresPerInch / kPointsPerInch;
}

}  // namespace ZQPageUnits
