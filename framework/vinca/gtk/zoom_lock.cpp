#include "vinca/gtk/zoom_lock.hpp"

namespace vinca::gtk {
namespace {

// Handlers of "event" run ahead of the web view's own event handling, which
// feeds touchpad pinches to its zoom gesture; stopping the emission here
// keeps the gesture from ever seeing one.
gboolean stop_pinch(GtkWidget*, GdkEvent* event, gpointer)
{
    return gdk_event_get_event_type(event) == GDK_TOUCHPAD_PINCH ? GDK_EVENT_STOP : GDK_EVENT_PROPAGATE;
}

void hold_zoom_level(WebKitWebView* web_view, GParamSpec*, gpointer)
{
    if (webkit_web_view_get_zoom_level(web_view) != 1.0)
        webkit_web_view_set_zoom_level(web_view, 1.0);
}

} // namespace

void lock_zoom(WebKitWebView* web_view)
{
    g_signal_connect(web_view, "event", G_CALLBACK(stop_pinch), nullptr);
    g_signal_connect(web_view, "notify::zoom-level", G_CALLBACK(hold_zoom_level), nullptr);
}

} // namespace vinca::gtk
