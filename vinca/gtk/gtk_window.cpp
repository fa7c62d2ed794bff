#include "vinca/gtk/gtk_window.hpp"

#include "vinca/ipc_request.hpp"

namespace vinca::gtk {
namespace {

constexpr const char* label_key = "vinca-label";

WebKitUserContentManager* make_content_manager(const std::vector<InitScript>& scripts)
{
    WebKitUserContentManager* manager = webkit_user_content_manager_new();
    for (const InitScript& script : scripts) {
        WebKitUserScript* user_script = webkit_user_script_new(script.source.c_str(),
            script.scope == FrameScope::MainFrameOnly ? WEBKIT_USER_CONTENT_INJECT_TOP_FRAME
                                                      : WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(manager, user_script);
        webkit_user_script_unref(user_script);
    }
    return manager;
}

void set_icon(GtkWindow* window, const Image& icon)
{
    if (icon.rgba.size() != size_t(icon.width) * icon.height * 4 || icon.rgba.empty())
        return;
    GBytes* bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(
        bytes, GDK_COLORSPACE_RGB, TRUE, 8, int(icon.width), int(icon.height), int(icon.width) * 4);
    gtk_window_set_icon(window, pixbuf);
    g_object_unref(pixbuf);
    g_bytes_unref(bytes);
}

GdkMonitor* primary_monitor()
{
    GdkDisplay* display = gdk_display_get_default();
    if (GdkMonitor* monitor = gdk_display_get_primary_monitor(display))
        return monitor;
    return gdk_display_get_monitor(display, 0);
}

// Places the window's content area in the middle of the primary display's work
// area. Static gravity makes the position that of the content, not of the
// window manager's frame.
void center_on_primary_monitor(GtkWindow* window, LogicalSize size)
{
    GdkMonitor* monitor = primary_monitor();
    if (!monitor)
        return;
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    gtk_window_set_gravity(window, GDK_GRAVITY_STATIC);
    gtk_window_move(window, area.x + (area.width - size.width) / 2, area.y + (area.height - size.height) / 2);
}

} // namespace

Result<std::unique_ptr<GtkNativeWindow>> GtkNativeWindow::create(WebKitWebContext* web_context, const WindowSpec& spec)
{
    std::unique_ptr<GtkNativeWindow> self(new GtkNativeWindow);

    WebKitUserContentManager* content_manager = make_content_manager(spec.init_scripts);
    std::string message_signal = "script-message-received::" + std::string(ipc_handler_name);
    g_signal_connect(content_manager, message_signal.c_str(), G_CALLBACK(on_script_message), self.get());
    webkit_user_content_manager_register_script_message_handler(content_manager, std::string(ipc_handler_name).c_str());
    self->m_content_manager = content_manager;
    self->m_webview = WEBKIT_WEB_VIEW(g_object_new(
        WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager", content_manager, nullptr));
    g_object_unref(content_manager);
    g_object_set_data_full(G_OBJECT(self->m_webview), label_key, g_strdup(spec.label.c_str()), g_free);

    self->m_window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(self->m_window, spec.title.c_str());
    gtk_window_set_default_size(self->m_window, spec.inner_size.width, spec.inner_size.height);
    gtk_window_set_resizable(self->m_window, spec.resizable);
    set_icon(self->m_window, spec.icon);
    if (spec.min_inner_size) {
        // A size request on the content keeps any later menu bar out of the minimum.
        gtk_widget_set_size_request(
            GTK_WIDGET(self->m_webview), spec.min_inner_size->width, spec.min_inner_size->height);
    }
    if (spec.center)
        center_on_primary_monitor(self->m_window, spec.inner_size);

    gtk_container_add(GTK_CONTAINER(self->m_window), GTK_WIDGET(self->m_webview));
    g_signal_connect(self->m_window, "destroy", G_CALLBACK(on_destroy), self.get());
    webkit_web_view_load_uri(self->m_webview, spec.url.address.c_str());
    gtk_widget_show_all(GTK_WIDGET(self->m_window));
    return self;
}

std::string_view webview_label(WebKitWebView* webview)
{
    auto* label = static_cast<const char*>(g_object_get_data(G_OBJECT(webview), label_key));
    return label ? label : "";
}

GtkNativeWindow::~GtkNativeWindow()
{
    if (m_content_manager)
        g_signal_handlers_disconnect_by_data(m_content_manager, this);
    if (m_window) {
        g_signal_handlers_disconnect_by_data(m_window, this);
        gtk_widget_destroy(GTK_WIDGET(m_window));
    }
}

void GtkNativeWindow::on_destroy(GtkWidget*, gpointer self)
{
    auto* window = static_cast<GtkNativeWindow*>(self);
    g_signal_handlers_disconnect_by_data(window->m_content_manager, window);
    window->m_content_manager = nullptr;
    window->m_window = nullptr;
    window->m_webview = nullptr;
    if (window->on_destroyed)
        window->on_destroyed();
}

void GtkNativeWindow::on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self)
{
    auto* window = static_cast<GtkNativeWindow*>(self);
    if (!window->on_ipc_message || !window->m_webview)
        return;
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    char* text = jsc_value_to_string(value);
    const char* uri = webkit_web_view_get_uri(window->m_webview);
    window->on_ipc_message(text ? text : "", uri ? uri : "");
    g_free(text);
}

void GtkNativeWindow::evaluate_script(const std::string& script)
{
    if (m_webview) {
        webkit_web_view_evaluate_javascript(
            m_webview, script.c_str(), gssize(script.size()), nullptr, nullptr, nullptr, nullptr, nullptr);
    }
}

void GtkNativeWindow::unminimize()
{
    gtk_window_deiconify(m_window);
}

void GtkNativeWindow::set_focus()
{
    gtk_window_present_with_time(m_window, GDK_CURRENT_TIME);
}

void GtkNativeWindow::close()
{
    gtk_window_close(m_window);
}

} // namespace vinca::gtk
