#pragma once

// Windowing-system and version specifics of the GTK backend, kept in one place.

#include <gtk/gtk.h>

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace vinca::gtk {

// The timestamp for a request to raise and focus a window that no input event
// of this process prompted, such as a hand-over from another launch. Window
// managers that prevent focus stealing compare it with the user's last input
// elsewhere; GTK would replace GDK_CURRENT_TIME by this process's own last
// input, which may be long past, so on X11 the server's current time is used.
inline guint32 unprompted_request_time(GtkWindow* window)
{
#ifdef GDK_WINDOWING_X11
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
    if (native && GDK_IS_X11_WINDOW(native))
        return gdk_x11_get_server_time(native);
#endif
    return GDK_CURRENT_TIME;
}

} // namespace vinca::gtk
