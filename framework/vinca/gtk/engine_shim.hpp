#pragma once

#include <string_view>

namespace vinca::gtk {

// window.ipc over WebKit's script message handler (js/engine_shim_webkit.js).
std::string_view engine_shim_js();

} // namespace vinca::gtk
