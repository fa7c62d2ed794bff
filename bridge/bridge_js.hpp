#pragma once

#include <string_view>

// The page scripts of the framework's plug-ins and its page API (bridge/js/),
// embedded at build time.
namespace vinca::bridge::js {

std::string_view path_plugin();
std::string_view event_plugin();
std::string_view window_plugin();
std::string_view webview_plugin();

// The global bridge scripts: the page API window.__VINCA__, and the opener's
// namespace over it.
std::string_view api();
std::string_view opener_api();

} // namespace vinca::bridge::js
