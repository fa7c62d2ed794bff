#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <vector>

#include "vinca/result.hpp"
#include "vinca/window_geometry.hpp"

namespace vinca::gtk {

// GDK counts in logical pixels; these give device pixels, each monitor
// scaled by its own factor.
Monitor describe_monitor(GdkMonitor* monitor);
std::vector<Monitor> display_monitors();

// The display's primary monitor, or its first where it names none; null
// without any.
GdkMonitor* primary_or_first_monitor();

// The pointer's position on the screen.
Result<PhysicalPosition> pointer_position();

} // namespace vinca::gtk
