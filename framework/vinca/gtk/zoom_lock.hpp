#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace vinca::gtk {

// Keeps the page at its own size whatever the input: touchpad pinch gestures
// are stopped before the web view's own pinch zoom sees them (WebKitGTK gives
// pages no gesture events to cancel), and any change of the web view's zoom
// level is set back to 1.0.
void lock_zoom(WebKitWebView* web_view);

} // namespace vinca::gtk
