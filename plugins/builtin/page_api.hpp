#pragma once

#include <string>

#include "vinca/result.hpp"

namespace vinca::builtin {

// The global bridge script that builds window.__VINCA__ from the namespace
// files: core, dpi, event, path, app, image, menu, tray, window, webview,
// webviewWindow, mocks, each frozen and seeing the ones before it.
Result<std::string> page_api_script();

} // namespace vinca::builtin
