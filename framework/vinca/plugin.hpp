#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "vinca/invoke.hpp"
#include "vinca/result.hpp"
#include "vinca/url.hpp"
#include "vinca/webview_window.hpp"

namespace vinca {

class AppHandle;

// A part of the framework with a small lifecycle. Plug-ins are initialised in
// registration order while the application is assembled, before the event
// loop runs and before the setup step; they reach the application only through
// the reference they are given.
class Plugin {
public:
    virtual ~Plugin() = default;

    // The name pages use in "plugin:<name>|<command>".
    virtual std::string_view name() const = 0;

    // Called once during assembly with the plug-in's section of the
    // configuration (null when there is none). An error stops the start.
    virtual Result<void> initialize(AppHandle& app, const nlohmann::json& settings) = 0;

    // Asked on the main thread before a web view goes to an address; false
    // cancels the navigation.
    virtual bool on_navigation(const WebviewWindow&, const Url&) { return true; }

    // A script for the top-level document of every page, read once after
    // initialisation. The framework runs it inside a function of its own.
    virtual std::optional<std::string> page_script() const { return std::nullopt; }

    // The commands pages may call, once the permission check admits them.
    virtual const CommandTable& commands() const;

    // Called once on the main thread after the event loop has ended. A plug-in
    // lets go of the runtime tasks it started here: the runtime waits for them
    // before the plug-ins are destroyed.
    virtual void on_exit(AppHandle&) { }
};

} // namespace vinca
