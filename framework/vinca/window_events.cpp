/*
 * Builds the events a window raises as a name, the window's label and a JSON payload, and converts
 * geometry and theme values into the JSON shapes those payloads use.
 */
#include "vinca/window_events.hpp"

namespace vinca {

std::string theme_name(Theme theme)
{
    // Any value other than Dark gives "light".
    return theme == Theme::Dark ? "dark" : "light";
}

nlohmann::json to_json(PhysicalPosition position)
{
    return {{"x", position.x}, {"y", position.y}};
}

nlohmann::json to_json(PhysicalSize size)
{
    return {{"width", size.width}, {"height", size.height}};
}

nlohmann::json to_json(const Monitor& monitor)
{
    // A missing name becomes JSON null rather than an absent key, so every monitor object carries
    // all five keys.
    return {{"name", monitor.name ? nlohmann::json(*monitor.name) : nlohmann::json()},
        {"scaleFactor", monitor.scale_factor}, {"position", to_json(monitor.bounds.position)},
        {"size", to_json(monitor.bounds.size)},
        {"workArea", {{"position", to_json(monitor.work_area.position)}, {"size", to_json(monitor.work_area.size)}}}};
}

Event resized_event(std::string window_label, PhysicalSize inner_size)
{
    return {"vinca://resize", std::move(window_label), to_json(inner_size)};
}

Event moved_event(std::string window_label, PhysicalPosition outer_position)
{
    return {"vinca://move", std::move(window_label), to_json(outer_position)};
}

Event focus_event(std::string window_label, bool focused)
{
    // Focus and blur carry a null payload, as do close-requested and destroyed.
    return {focused ? "vinca://focus" : "vinca://blur", std::move(window_label), nullptr};
}

Event scale_changed_event(std::string window_label, double scale_factor, PhysicalSize inner_size)
{
    // Example: scale 2.0 at 1600x1200 gives
    // {"scaleFactor":2.0,"size":{"width":1600,"height":1200}}.
    return {"vinca://scale-change", std::move(window_label),
        {{"scaleFactor", scale_factor}, {"size", to_json(inner_size)}}};
}

Event theme_changed_event(std::string window_label, Theme theme)
{
    return {"vinca://theme-changed", std::move(window_label), theme_name(theme)};
}

Event close_requested_event(std::string window_label)
{
    return {"vinca://close-requested", std::move(window_label), nullptr};
}

Event destroyed_event(std::string window_label)
{
    return {"vinca://destroyed", std::move(window_label), nullptr};
}

} // namespace vinca
