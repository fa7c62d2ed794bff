#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "vinca/result.hpp"
#include "vinca/url.hpp"
#include "vinca/webview_window.hpp"

namespace vinca {

class App;

// A part of the framework with a small lifecycle. Plug-ins are initialised in
// registration order while the application is assembled, before the event
// loop runs and before the setup step; they reach the application only through
// the reference they are given.
class Plugin {
public:
    virtual ~Plugin() = default;

    virtual std::string_view name() const = 0;

    // Called once during assembly with the plug-in's section of the
    // configuration (null when there is none). An error stops the start.
    virtual Result<void> initialize(App& app, const nlohmann::json& settings) = 0;

    // Asked on the main thread before a web view goes to an address; false
    // cancels the navigation.
    virtual bool on_navigation(const WebviewWindow&, const Url&) { return true; }

    // Called once on the main thread after the event loop has ended.
    virtual void on_exit(App&) { }
};

} // namespace vinca
