#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "vinca/event_target.hpp"

namespace vinca {

// An event, such as "vinca://drag-drop" raised by a window or one a page
// emits. The page bridge delivers events to pages that listen through it.
struct Event {
    std::string name;
    std::string window_label; // the window that raised it, empty for none
    nlohmann::json payload;
    // Whom it is for; without one, the window that raised it (or everyone
    // when no window did).
    std::optional<EventTarget> target;

    EventTarget effective_target() const
    {
        if (target)
            return *target;
        if (window_label.empty())
            return EventTarget::any();
        return EventTarget::labelled(EventTarget::Kind::WebviewWindow, window_label);
    }
};

using EventHook = std::function<void(const Event&)>;

} // namespace vinca
