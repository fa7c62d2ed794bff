#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vinca/context.hpp"
#include "vinca/init_script.hpp"
#include "vinca/invoke_key.hpp"
#include "vinca/result.hpp"

namespace vinca {

// The framework's scripts for every webview, built once per process when the
// application is assembled.
class BridgeScripts {
public:
    struct Sources {
        std::string_view engine_shim; // the backend's window.ipc over its message handler, in the private world
        const InvokeKey& invoke_key;
        const Config& config; // prototype freezing, isolation, the bridge global object
        std::vector<std::string> plugin_scripts; // in registration order, unwrapped
        std::vector<std::string> global_scripts; // the API bundle and the plug-ins' page APIs
    };

    static Result<BridgeScripts> create(Sources sources);

    // The complete list for one new webview, every entry main-frame-only: in
    // the bridge's private world the engine shim and the sender, which alone
    // hold the handler and the invoke key; in the page's world window.ipc,
    // bootstrap, transport, metadata, core, plug-in scripts, global bridge
    // scripts, then the webview's own scripts in their order.
    Result<std::vector<InitScript>> for_webview(
        std::string_view window_label, std::string_view webview_label, std::vector<InitScript> own) const;

private:
    BridgeScripts() = default;

    std::string m_engine_shim;
    std::string m_sender;
    std::string m_page_ipc;
    std::string m_bootstrap;
    std::string m_transport;
    std::string m_core;
    std::vector<std::string> m_plugin_scripts;
    std::vector<std::string> m_global_scripts;
};

} // namespace vinca
