/*
 * Builds the webview commands on the window queries: each window is listed as a webview of the
 * same label, and the webview's bounds within its window answer position and size. The page script
 * is the fixed text of js::webview_plugin.
 */
#include "builtin/webview_plugin.hpp"

#include "builtin/builtin_js.hpp"
#include "builtin/window_target.hpp"
#include "vinca/window_events.hpp"

namespace vinca::builtin {

// Each window holds one web view of the same label.
WebviewPlugin::WebviewPlugin()
{
    // windowLabel and label both carry the window's label, so a page sees one webview per window.
    m_commands["get_all_webviews"] = [](AppHandle& app, Invoke invoke) {
        nlohmann::json webviews = nlohmann::json::array();
        for (const std::string& label : app.window_labels())
            webviews.push_back({{"windowLabel", label}, {"label", label}});
        invoke.resolver.resolve(std::move(webviews));
    };
    m_commands["webview_position"] = window_query(
        "webview_position", [](const NativeWindow& window) { return to_json(window.webview_bounds().position); });
    m_commands["webview_size"] = window_query(
        "webview_size", [](const NativeWindow& window) { return to_json(window.webview_bounds().size); });
}

std::optional<std::string> WebviewPlugin::page_script() const
{
    return std::string(js::webview_plugin());
}

} // namespace vinca::builtin
