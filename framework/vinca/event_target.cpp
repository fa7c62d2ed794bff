/*
 * Reads event targets from page JSON, decides whether an event target reaches a listener's target,
 * and validates event names. The kind_names table maps the page's kind strings to
 * EventTarget::Kind, and has_label decides which kinds must carry a label.
 */
#include "vinca/event_target.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace vinca {
namespace {

constexpr std::array<std::pair<std::string_view, EventTarget::Kind>, 6> kind_names{{
    {"Any", EventTarget::Kind::Any},
    {"AnyLabel", EventTarget::Kind::AnyLabel},
    {"App", EventTarget::Kind::App},
    {"Window", EventTarget::Kind::Window},
    {"Webview", EventTarget::Kind::Webview},
    {"WebviewWindow", EventTarget::Kind::WebviewWindow},
}};

bool has_label(EventTarget::Kind kind)
{
    return kind != EventTarget::Kind::Any && kind != EventTarget::Kind::App;
}

} // namespace

Result<EventTarget> EventTarget::from_json(const nlohmann::json& value)
{
    if (!value.is_object() || !value.contains("kind") || !value["kind"].is_string())
        return Error{"an event target is an object with a \"kind\""};
    const std::string& name = value["kind"].get_ref<const std::string&>();
    auto known
        = std::find_if(kind_names.begin(), kind_names.end(), [&](const auto& entry) { return entry.first == name; });
    if (known == kind_names.end())
        return Error{"unknown event target kind \"" + name + "\""};
    EventTarget target{known->second, {}};
    // {"kind":"App","label":"x"} yields App with an empty label: the label is ignored, not
    // rejected.
    if (!has_label(target.kind))
        return target;
    if (!value.contains("label") || !value["label"].is_string())
        return Error{"an event target of kind \"" + name + "\" needs a \"label\" string"};
    // {"kind":"Window","label":"main"} gives Window with label "main"; an empty label string is
    // accepted.
    target.label = value["label"].get<std::string>();
    return target;
}

bool event_reaches(const EventTarget& event, const EventTarget& listener)
{
    // Any on either side meets everything, including App.
    if (event.kind == EventTarget::Kind::Any || listener.kind == EventTarget::Kind::Any)
        return true;
    // App meets only App: an App event never reaches a Window listener and the reverse.
    if (event.kind == EventTarget::Kind::App || listener.kind == EventTarget::Kind::App)
        return event.kind == listener.kind;
    // The remaining kinds compare only labels, so AnyLabel "main" meets Webview "main".
    return event.label == listener.label;
}

bool is_valid_event_name(std::string_view name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/'
            || c == ':' || c == '_';
    });
}

} // namespace vinca
