// What pages may ask about a window. GDK counts in logical pixels; every
// answer is scaled to device pixels by the window's factor. A window that has
// been destroyed but not yet released answers as an empty, hidden one.
#include "vinca/gtk/gtk_monitors.hpp"
#include "vinca/gtk/gtk_theme.hpp"
#include "vinca/gtk/gtk_window.hpp"

namespace vinca::gtk {

WindowState GtkNativeWindow::state() const
{
    if (!m_window)
        return {.visible = false};
    bool resizable = gtk_window_get_resizable(m_window);
    return {
        .always_on_top = (m_state & GDK_WINDOW_STATE_ABOVE) != 0,
        .closable = bool(gtk_window_get_deletable(m_window)),
        .decorated = bool(gtk_window_get_decorated(m_window)),
        .enabled = bool(gtk_widget_get_sensitive(GTK_WIDGET(m_window))),
        .focused = bool(gtk_window_is_active(m_window)),
        .fullscreen = (m_state & GDK_WINDOW_STATE_FULLSCREEN) != 0,
        // GTK has no switch of its own for these: a window that cannot be
        // resized cannot be maximised, and every window can be minimised.
        .maximizable = resizable,
        .maximized = (m_state & GDK_WINDOW_STATE_MAXIMIZED) != 0,
        .minimizable = true,
        .minimized = (m_state & GDK_WINDOW_STATE_ICONIFIED) != 0,
        .resizable = resizable,
        .visible = bool(gtk_widget_get_visible(GTK_WIDGET(m_window))),
    };
}

std::string GtkNativeWindow::title() const
{
    const char* title = m_window ? gtk_window_get_title(m_window) : nullptr;
    return title ? title : "";
}

Theme GtkNativeWindow::theme() const
{
    return current_theme(m_window ? gtk_widget_get_settings(GTK_WIDGET(m_window)) : gtk_settings_get_default());
}

WindowGeometry GtkNativeWindow::geometry() const
{
    GdkWindow* surface = m_window ? gtk_widget_get_window(GTK_WIDGET(m_window)) : nullptr;
    if (!surface)
        return {};
    int scale = gdk_window_get_scale_factor(surface);
    int x = 0;
    int y = 0;
    gdk_window_get_origin(surface, &x, &y);
    GdkRectangle frame;
    gdk_window_get_frame_extents(surface, &frame);
    return {
        .inner
        = {{x * scale, y * scale}, {gdk_window_get_width(surface) * scale, gdk_window_get_height(surface) * scale}},
        .outer = {{frame.x * scale, frame.y * scale}, {frame.width * scale, frame.height * scale}},
        .scale_factor = double(scale),
    };
}

PhysicalRect GtkNativeWindow::webview_bounds() const
{
    if (!m_window || !m_webview)
        return {};
    int scale = gtk_widget_get_scale_factor(GTK_WIDGET(m_window));
    int x = 0;
    int y = 0;
    gtk_widget_translate_coordinates(GTK_WIDGET(m_webview), GTK_WIDGET(m_window), 0, 0, &x, &y);
    return {{x * scale, y * scale},
        {gtk_widget_get_allocated_width(GTK_WIDGET(m_webview)) * scale,
            gtk_widget_get_allocated_height(GTK_WIDGET(m_webview)) * scale}};
}

std::optional<Monitor> GtkNativeWindow::current_monitor() const
{
    GdkWindow* surface = m_window ? gtk_widget_get_window(GTK_WIDGET(m_window)) : nullptr;
    if (!surface)
        return std::nullopt;
    GdkMonitor* monitor = gdk_display_get_monitor_at_window(gdk_window_get_display(surface), surface);
    return monitor ? std::optional<Monitor>(describe_monitor(monitor)) : std::nullopt;
}

} // namespace vinca::gtk
