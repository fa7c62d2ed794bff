/*
 * Tests points against half-open rectangles and returns the first monitor, in list order, whose
 * bounds hold the point.
 */
#include "vinca/window_geometry.hpp"

namespace vinca {

bool PhysicalRect::contains(double x, double y) const
{
    // The edges are summed in double, so a large position plus size cannot overflow int.
    return x >= position.x && y >= position.y && x < double(position.x) + size.width
        && y < double(position.y) + size.height;
}

std::optional<Monitor> monitor_at(const std::vector<Monitor>& monitors, double x, double y)
{
    for (const Monitor& monitor : monitors) {
        if (monitor.bounds.contains(x, y))
            return monitor;
    }
    return std::nullopt;
}

} // namespace vinca
