#pragma once

#include <string_view>

// The page scripts of the framework's plug-ins and its page API (js/),
// embedded at build time.
namespace vinca::builtin::js {

std::string_view path_plugin();
std::string_view event_plugin();
std::string_view window_plugin();
std::string_view webview_plugin();

// The page API window.__VINCA__, a global bridge script.
std::string_view api();

} // namespace vinca::builtin::js
