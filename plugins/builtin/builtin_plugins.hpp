#pragma once

#include <memory>
#include <vector>

#include "vinca/plugin.hpp"

namespace vinca::builtin {

// The framework's own plug-ins: path, event, window and webview (in the order
// pages expect their scripts), then app and resources. An application
// registers them after its own.
std::vector<std::unique_ptr<Plugin>> make_builtin_plugins();

} // namespace vinca::builtin
