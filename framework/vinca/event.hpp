#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace vinca {

// A framework event, such as "vinca://drag-drop", raised by a window. The
// page bridge delivers events to pages that listen through it.
struct Event {
    std::string name;
    std::string window_label;
    nlohmann::json payload;
};

using EventHook = std::function<void(const Event&)>;

} // namespace vinca
