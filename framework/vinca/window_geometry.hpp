#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vinca {

// Positions and sizes as the screen counts them, in device pixels: a logical
// pixel times the scale factor.
struct PhysicalPosition {
    int x = 0;
    int y = 0;
    bool operator==(const PhysicalPosition&) const = default;
};

struct PhysicalSize {
    int width = 0;
    int height = 0;
    bool operator==(const PhysicalSize&) const = default;
};

struct PhysicalRect {
    PhysicalPosition position;
    PhysicalSize size;
    bool operator==(const PhysicalRect&) const = default;

    // Left and top edges belong to the rectangle, right and bottom do not,
    // so side-by-side monitors never share a point.
    bool contains(double x, double y) const;
};

struct Monitor {
    std::optional<std::string> name; // none when the system does not say
    double scale_factor = 1.0;
    PhysicalRect bounds;
    PhysicalRect work_area; // the bounds less panels and docks
    bool operator==(const Monitor&) const = default;
};

// The monitor whose bounds hold the point, if any.
std::optional<Monitor> monitor_at(const std::vector<Monitor>& monitors, double x, double y);

enum class Theme { Light, Dark };

// What the window manager and the application let a window do and be.
struct WindowState {
    bool always_on_top = false;
    bool closable = true;
    bool decorated = true;
    bool enabled = true;
    bool focused = false;
    bool fullscreen = false;
    bool maximizable = true;
    bool maximized = false;
    bool minimizable = true;
    bool minimized = false;
    bool resizable = true;
    bool visible = false;
};

// Where a window is. The inner rectangle is the content area, the outer one
// includes the window manager's frame.
struct WindowGeometry {
    PhysicalRect inner;
    PhysicalRect outer;
    double scale_factor = 1.0;
};

} // namespace vinca
