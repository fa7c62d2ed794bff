#pragma once

#include <string_view>

// The page scripts of the framework's plug-ins and its page API (js/),
// embedded at build time.
namespace vinca::builtin::js {

std::string_view path_plugin();
std::string_view event_plugin();
std::string_view window_plugin();
std::string_view webview_plugin();

// The page API window.__VINCA__: the frame that builds it, the frame of one
// namespace, and the namespaces' bodies (api/), in the order they are built.
std::string_view api_bundle();
std::string_view api_namespace();
std::string_view api_core();
std::string_view api_dpi();
std::string_view api_event();
std::string_view api_path();
std::string_view api_app();
std::string_view api_image();
std::string_view api_menu();
std::string_view api_tray();
std::string_view api_window();
std::string_view api_webview();
std::string_view api_webviewWindow();
std::string_view api_mocks();

} // namespace vinca::builtin::js
