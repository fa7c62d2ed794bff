/*
 * Turns GDK's monitor and pointer queries, which are in logical pixels, into device-pixel values
 * by multiplying by the integer scale factor of the monitor concerned. Every function reads the
 * default display afresh, so nothing is kept between calls.
 */
#include "vinca/gtk/gtk_monitors.hpp"

namespace vinca::gtk {
namespace {

// Scales origin and size alike: at factor 2, an area at (1920, 0) sized 1920 by 1080 becomes
// (3840, 0) sized 3840 by 2160.
PhysicalRect scaled(const GdkRectangle& area, int scale)
{
    return {{area.x * scale, area.y * scale}, {area.width * scale, area.height * scale}};
}

} // namespace

Monitor describe_monitor(GdkMonitor* monitor)
{
    int scale = gdk_monitor_get_scale_factor(monitor);
    GdkRectangle bounds;
    GdkRectangle work_area;
    gdk_monitor_get_geometry(monitor, &bounds);
    gdk_monitor_get_workarea(monitor, &work_area);
    const char* model = gdk_monitor_get_model(monitor);
    // A monitor without a model name gets an empty optional rather than an empty string.
    return {model ? std::optional<std::string>(model) : std::nullopt, double(scale), scaled(bounds, scale),
        scaled(work_area, scale)};
}

std::vector<Monitor> display_monitors()
{
    GdkDisplay* display = gdk_display_get_default();
    std::vector<Monitor> monitors;
    int count = gdk_display_get_n_monitors(display);
    for (int index = 0; index < count; ++index) {
        if (GdkMonitor* monitor = gdk_display_get_monitor(display, index))
            monitors.push_back(describe_monitor(monitor));
    }
    return monitors;
}

GdkMonitor* primary_or_first_monitor()
{
    GdkDisplay* display = gdk_display_get_default();
    if (GdkMonitor* monitor = gdk_display_get_primary_monitor(display))
        return monitor;
    return gdk_display_get_monitor(display, 0);
}

Result<PhysicalPosition> pointer_position()
{
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = gdk_display_get_default_seat(display);
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer)
        return Error{"the display has no pointer"};
    int x = 0;
    int y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, x, y);
    // The position is scaled by the factor of the monitor under the pointer, or left as it is when
    // no monitor contains that point.
    int scale = monitor ? gdk_monitor_get_scale_factor(monitor) : 1;
    return PhysicalPosition{x * scale, y * scale};
}

} // namespace vinca::gtk
