/*
 * Keeps, per webview label, the page listeners registered through the bridge and mirrors each
 * change into the page by running a script through the ScriptRunner given at construction. listen
 * and unlisten validate the event name, update the table and then run the listen or unlisten
 * script; deliver matches an event's effective target against every listener and sends each
 * webview one emit script naming the matching listener ids. forget drops a webview's whole entry
 * without running any script, since its document is already gone.
 */
#include "vinca/event_listeners.hpp"

#include <algorithm>

#include "vinca/event_scripts.hpp"

namespace vinca {

EventListeners::EventListeners(ScriptRunner run_script)
    : m_run_script(std::move(run_script))
{
}

Result<std::uint32_t> EventListeners::listen(
    const std::string& webview_label, const std::string& event, EventTarget target, std::uint32_t handler_id)
{
    if (!is_valid_event_name(event))
        return Error{std::string(invalid_event_name_text)};
    // m_next_id only grows, so ids stay unique across all webviews, also after forget removes an
    // entry.
    std::uint32_t id = m_next_id++;
    VINCA_TRY(auto script, event_listen_script(event, id, handler_id));
    // The table entry is added before the page script runs, so the native side already knows the
    // listener when the page does.
    m_listeners[webview_label].push_back({id, event, std::move(target)});
    m_run_script(webview_label, script);
    return id;
}

Result<void> EventListeners::unlisten(
    const std::string& webview_label, const std::string& event, std::uint32_t listener_id)
{
    if (!is_valid_event_name(event))
        return Error{std::string(invalid_event_name_text)};
    auto webview = m_listeners.find(webview_label);
    if (webview == m_listeners.end())
        return {};
    auto& listeners = webview->second;
    // Both id and event name must match: an id paired with another event removes nothing and runs
    // no script.
    auto removed = std::remove_if(listeners.begin(), listeners.end(),
        [&](const Listener& listener) { return listener.id == listener_id && listener.event == event; });
    // Nothing matched: success with no script, as the page may have dropped the listener already.
    if (removed == listeners.end())
        return {};
    listeners.erase(removed, listeners.end());
    VINCA_TRY(auto script, event_unlisten_script(event, listener_id));
    m_run_script(webview_label, script);
    return {};
}

void EventListeners::deliver(const Event& event)
{
    // Without an explicit target, an event raised by window "main" goes to WebviewWindow "main",
    // and one with no window goes to any listener.
    EventTarget target = event.effective_target();
    // Scripts run after the walk: a page's answer cannot change the table under it.
    std::vector<std::pair<std::string, std::string>> scripts;
    for (const auto& [webview_label, listeners] : m_listeners) {
        std::vector<std::uint32_t> ids;
        for (const Listener& listener : listeners) {
            // event_reaches compares labels, not kinds, so a Window "main" listener also gets
            // events aimed at WebviewWindow "main".
            if (listener.event == event.name && event_reaches(target, listener.target))
                ids.push_back(listener.id);
        }
        if (ids.empty())
            continue;
        // An event whose payload cannot be written (text that is not UTF-8)
        // reaches nobody rather than a part of its listeners.
        auto script = event_emit_script(event.name, event.payload, ids);
        // Returning here also drops scripts already collected for earlier webviews, so no page
        // receives the event.
        if (!script)
            return;
        scripts.emplace_back(webview_label, std::move(script).value());
    }
    for (const auto& [webview_label, script] : scripts)
        m_run_script(webview_label, script);
}

void EventListeners::forget(std::string_view webview_label)
{
    if (auto webview = m_listeners.find(webview_label); webview != m_listeners.end())
        m_listeners.erase(webview);
}

size_t EventListeners::count(std::string_view webview_label) const
{
    auto webview = m_listeners.find(webview_label);
    return webview == m_listeners.end() ? 0 : webview->second.size();
}

} // namespace vinca
