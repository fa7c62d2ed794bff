#pragma once

#include <memory>
#include <vector>

#include "vinca/plugin.hpp"

namespace vinca::builtin {

// The framework's own plug-ins in the order pages expect their scripts: path,
// event, window and webview. An application registers them after its own.
std::vector<std::unique_ptr<Plugin>> make_builtin_plugins();

} // namespace vinca::builtin
