/*
 * Feeds synthetic touchpad pinches to the first web view under GTK's top-level windows. A
 * repeating 200 ms timer calls pinch_once, which finds the web view depth-first and waits until it
 * is realized. It then dispatches begin, three updates and end, and finally sets the zoom level
 * directly.
 */
#include "tests/host/pinch_input.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <initializer_list>

namespace vinca::testing {
namespace {

GtkWidget* find_web_view(GtkWidget* widget)
{
    if (WEBKIT_IS_WEB_VIEW(widget))
        return widget;
    if (!GTK_IS_CONTAINER(widget))
        return nullptr;
    GtkWidget* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    // The loop stops at the first web view found, so siblings and later windows are not searched.
    for (GList* child = children; child && !found; child = child->next)
        found = find_web_view(GTK_WIDGET(child->data));
    g_list_free(children);
    return found;
}

GtkWidget* first_web_view()
{
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* window = windows; window && !found; window = window->next)
        found = find_web_view(GTK_WIDGET(window->data));
    g_list_free(windows);
    return found;
}

void send_pinch_event(GtkWidget* web_view, GdkTouchpadGesturePhase phase, double scale)
{
    GdkWindow* window = gtk_widget_get_window(web_view);
    GdkEvent* event = gdk_event_new(GDK_TOUCHPAD_PINCH);
    // gdk_event_free drops a reference to the event's window, so one is taken here to balance it.
    event->touchpad_pinch.window = GDK_WINDOW(g_object_ref(window));
    event->touchpad_pinch.phase = phase;
    event->touchpad_pinch.time = GDK_CURRENT_TIME;
    event->touchpad_pinch.n_fingers = 2;
    // The pinch is centred on the web view: an 800 by 600 allocation gives x 400, y 300.
    event->touchpad_pinch.x = gtk_widget_get_allocated_width(web_view) / 2.0;
    event->touchpad_pinch.y = gtk_widget_get_allocated_height(web_view) / 2.0;
    event->touchpad_pinch.scale = scale;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
    gdk_event_set_device(event, gdk_seat_get_pointer(seat));
    gtk_main_do_event(event);
    gdk_event_free(event);
}

gboolean pinch_once(gpointer)
{
    GtkWidget* web_view = first_web_view();
    // An unrealized web view has no GdkWindow yet; returning G_SOURCE_CONTINUE retries on the next
    // tick.
    if (!web_view || !gtk_widget_get_realized(web_view))
        return G_SOURCE_CONTINUE;
    send_pinch_event(web_view, GDK_TOUCHPAD_GESTURE_PHASE_BEGIN, 1.0);
    for (double scale : {1.5, 2.0, 3.0})
        send_pinch_event(web_view, GDK_TOUCHPAD_GESTURE_PHASE_UPDATE, scale);
    send_pinch_event(web_view, GDK_TOUCHPAD_GESTURE_PHASE_END, 3.0);
    // As the engine's own zoom handling, or any code of the host, might.
    webkit_web_view_set_zoom_level(WEBKIT_WEB_VIEW(web_view), 2.0);
    return G_SOURCE_CONTINUE;
}

} // namespace

void start_synthetic_pinches()
{
    g_timeout_add(200, pinch_once, nullptr);
}

} // namespace vinca::testing
