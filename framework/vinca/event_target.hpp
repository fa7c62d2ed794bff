#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "vinca/result.hpp"

namespace vinca {

// Whom an event is for, or which events a listener wants: every listener,
// the application's own, or the window or webview of a label (one webview
// per window, so both carry the same label).
struct EventTarget {
    enum class Kind { Any, AnyLabel, App, Window, Webview, WebviewWindow };
    Kind kind = Kind::Any;
    std::string label; // empty for Any and App

    static EventTarget any() { return {}; }
    static EventTarget labelled(Kind kind, std::string label) { return {kind, std::move(label)}; }

    // From the page's {"kind": ..., "label": ...}.
    static Result<EventTarget> from_json(const nlohmann::json& value);

    bool operator==(const EventTarget&) const = default;
};

// Whether a listener registered for `listener` receives an event sent to
// `event`: a listener for any target and an event for any target meet every
// other; otherwise the application meets the application and a label meets
// the same label, whatever the kind.
bool event_reaches(const EventTarget& event, const EventTarget& listener);

// Event names are made of ASCII letters, digits and "-", "/", ":" and "_".
bool is_valid_event_name(std::string_view name);
inline constexpr std::string_view invalid_event_name_text
    = "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.";

} // namespace vinca
