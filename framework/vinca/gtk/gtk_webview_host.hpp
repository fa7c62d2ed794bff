#pragma once

#include <webkit2/webkit2.h>

#include "vinca/platform.hpp"

namespace vinca::gtk {

// Connects what the web view asks of its host to the framework's answers: script
// dialogs, new windows, navigation and response policy, permissions and the
// loss of the content process. The window outlives its web view.
void connect_host_answers(WebKitWebView* webview, NativeWindow& window);

} // namespace vinca::gtk
