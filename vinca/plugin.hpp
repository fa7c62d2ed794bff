#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "vinca/result.hpp"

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

    // Called once on the main thread after the event loop has ended. A plug-in
    // lets go of the runtime tasks it started here: the runtime waits for them
    // before the plug-ins are destroyed.
    virtual void on_exit(App&) { }
};

} // namespace vinca
