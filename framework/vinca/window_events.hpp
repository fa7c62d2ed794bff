#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "vinca/event.hpp"
#include "vinca/window_geometry.hpp"

namespace vinca {

// The framework events a window raises, with the payloads pages receive.
Event resized_event(std::string window_label, PhysicalSize inner_size);
Event moved_event(std::string window_label, PhysicalPosition outer_position);
Event focus_event(std::string window_label, bool focused); // "vinca://focus" or "vinca://blur"
Event scale_changed_event(std::string window_label, double scale_factor, PhysicalSize inner_size);
Event theme_changed_event(std::string window_label, Theme theme);
Event close_requested_event(std::string window_label);
Event destroyed_event(std::string window_label);

// The page's names and shapes of the window's values.
std::string theme_name(Theme theme); // "light" or "dark"
nlohmann::json to_json(PhysicalPosition position); // {"x", "y"}
nlohmann::json to_json(PhysicalSize size); // {"width", "height"}
nlohmann::json to_json(const Monitor& monitor); // {"name", "scaleFactor", "position", "size", "workArea"}

} // namespace vinca
