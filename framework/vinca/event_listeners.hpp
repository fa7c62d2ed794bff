#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "vinca/event.hpp"
#include "vinca/result.hpp"

namespace vinca {

// The page listeners of every webview, registered through the bridge: which
// event, for which target, and the page callback that receives it. Each
// registration is mirrored in the page's own listener table by a script, and
// an event reaches a page as one script naming the listeners it is for. A
// webview's listeners go with its document. Main thread only.
class EventListeners {
public:
    // Runs a script in the top-level document of the webview, if it exists.
    using ScriptRunner = std::function<void(const std::string& webview_label, const std::string& script)>;

    explicit EventListeners(ScriptRunner run_script);

    // The new listener's id.
    Result<std::uint32_t> listen(
        const std::string& webview_label, const std::string& event, EventTarget target, std::uint32_t handler_id);

    // Removing a listener that is not there is no error: the page may have
    // dropped it already.
    Result<void> unlisten(const std::string& webview_label, const std::string& event, std::uint32_t listener_id);

    void deliver(const Event& event);

    // The webview's document was replaced or the webview is gone.
    void forget(std::string_view webview_label);

    size_t count(std::string_view webview_label) const;

private:
    struct Listener {
        std::uint32_t id;
        std::string event;
        EventTarget target;
    };

    ScriptRunner m_run_script;
    std::map<std::string, std::vector<Listener>, std::less<>> m_listeners; // by webview label
    std::uint32_t m_next_id = 1;
};

} // namespace vinca
