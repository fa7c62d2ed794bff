// The system's changes to a window, turned into the NativeWindow callbacks.
// Each is reported when it happens and only when the value changed: the window
// manager sends many configure events for one move or resize.
#include "vinca/gtk/gtk_theme.hpp"
#include "vinca/gtk/gtk_window.hpp"

namespace vinca::gtk {

void GtkNativeWindow::connect_system_events()
{
    WindowGeometry now = geometry();
    m_reported_size = now.inner.size;
    m_reported_position = now.outer.position;
    m_reported_theme = theme();
    g_signal_connect(m_window, "configure-event", G_CALLBACK(on_configure), this);
    g_signal_connect(m_window, "delete-event", G_CALLBACK(on_delete), this);
    g_signal_connect(m_window, "notify::is-active", G_CALLBACK(on_active_changed), this);
    g_signal_connect(m_window, "notify::scale-factor", G_CALLBACK(on_scale_factor_changed), this);
    m_settings = GTK_SETTINGS(g_object_ref(gtk_widget_get_settings(GTK_WIDGET(m_window))));
    g_signal_connect(m_settings, "notify::gtk-theme-name", G_CALLBACK(on_theme_setting_changed), this);
    g_signal_connect(
        m_settings, "notify::gtk-application-prefer-dark-theme", G_CALLBACK(on_theme_setting_changed), this);
}

// The window's own handlers go with the window; the settings stay, so theirs
// are taken off here.
void GtkNativeWindow::disconnect_system_events()
{
    if (!m_settings)
        return;
    g_signal_handlers_disconnect_by_data(m_settings, this);
    g_object_unref(m_settings);
    m_settings = nullptr;
}

gboolean GtkNativeWindow::on_configure(GtkWidget*, GdkEventConfigure* event, gpointer self)
{
    auto* window = static_cast<GtkNativeWindow*>(self);
    int scale = gdk_window_get_scale_factor(event->window);
    PhysicalSize size{event->width * scale, event->height * scale};
    if (size != window->m_reported_size) {
        window->m_reported_size = size;
        if (window->on_resized)
            window->on_resized(size);
    }
    PhysicalPosition position = window->geometry().outer.position;
    if (position != window->m_reported_position) {
        window->m_reported_position = position;
        if (window->on_moved)
            window->on_moved(position);
    }
    return FALSE;
}

// The request is reported and the window closes: no command lets a page keep
// it open.
gboolean GtkNativeWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self)
{
    auto* window = static_cast<GtkNativeWindow*>(self);
    if (window->on_close_requested)
        window->on_close_requested();
    return FALSE;
}

void GtkNativeWindow::on_active_changed(GObject*, GParamSpec*, gpointer self)
{
    auto* window = static_cast<GtkNativeWindow*>(self);
    if (window->m_window && window->on_focus_changed)
        window->on_focus_changed(gtk_window_is_active(window->m_window));
}

void GtkNativeWindow::on_scale_factor_changed(GObject*, GParamSpec*, gpointer self)
{
    auto* window = static_cast<GtkNativeWindow*>(self);
    WindowGeometry now = window->geometry();
    if (window->on_scale_changed)
        window->on_scale_changed(now.scale_factor, now.inner.size);
}

void GtkNativeWindow::on_theme_setting_changed(GObject*, GParamSpec*, gpointer self)
{
    auto* window = static_cast<GtkNativeWindow*>(self);
    Theme theme = window->theme();
    if (theme == window->m_reported_theme)
        return;
    window->m_reported_theme = theme;
    if (window->on_theme_changed)
        window->on_theme_changed(theme);
}

} // namespace vinca::gtk
