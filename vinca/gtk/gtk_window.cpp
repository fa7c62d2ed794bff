/*
 * Builds and drives one top-level GTK window whose content is a vertical box, with the menu bar
 * above a WebKit web view. create wires the content manager, file drop target, menu bar and window
 * signals to the public hooks (on_ipc_message, on_file_drag, on_menu_item, on_destroyed) through
 * the raw GtkNativeWindow pointer, and tags the web view with the window's label for
 * webview_label. The object ends one of two ways. Either its destructor disconnects its handlers
 * and destroys the GTK window, or GTK destroys the window first and on_destroy nulls the widget
 * pointers so the destructor and commands skip them.
 */
#include "vinca/gtk/gtk_window.hpp"

#include "vinca/gtk/compat.hpp"
#include "vinca/gtk/gtk_webview_host.hpp"
#include "vinca/gtk/zoom_lock.hpp"
#include "vinca/ipc_request.hpp"

namespace vinca::gtk {
namespace {

// Key of the object data on each web view that holds its window's label.
constexpr const char* label_key = "vinca-label";

WebKitUserContentManager* make_content_manager(const std::vector<InitScript>& scripts)
{
    WebKitUserContentManager* manager = webkit_user_content_manager_new();
    for (const InitScript& script : scripts) {
        // Every script is injected at document start; MainFrameOnly maps to the top frame, any
        // other scope to all frames.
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
    // Only packed RGBA of exactly width × height × 4 bytes is used, for example 4096 bytes for a
    // 32×32 icon; anything else, empty included, leaves the window's icon unchanged.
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
    // Without a primary monitor the display's first monitor is used, which can still be null.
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
    // For a 1920×1080 work area at 0,0 and an 800×624 window, the content's corner goes to
    // 560,228.
    gtk_window_move(window, area.x + (area.width - size.width) / 2, area.y + (area.height - size.height) / 2);
}

} // namespace

Result<std::unique_ptr<GtkNativeWindow>> GtkNativeWindow::create(
    WebKitWebContext* web_context, const WindowOptions& window_options, std::shared_ptr<const Menu> menu)
{
    std::unique_ptr<GtkNativeWindow> self(new GtkNativeWindow);
    // Lambdas below capture this raw pointer; it stays valid after self is moved out to the caller
    // because the object itself does not move.
    GtkNativeWindow* window = self.get();

    WebKitUserContentManager* content_manager = make_content_manager(window_options.init_scripts);
    std::string message_signal = "script-message-received::" + std::string(ipc_handler_name);
    // Script messages for the IPC handler name reach on_script_message with the window as user
    // data, which the destructor and on_destroy use to disconnect them.
    g_signal_connect(content_manager, message_signal.c_str(), G_CALLBACK(on_script_message), self.get());
    webkit_user_content_manager_register_script_message_handler(content_manager, std::string(ipc_handler_name).c_str());
    self->m_content_manager = content_manager;
    self->m_webview = WEBKIT_WEB_VIEW(g_object_new(
        WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager", content_manager, nullptr));
    // The web view now holds the content manager; m_content_manager is a borrowed pointer kept for
    // disconnecting.
    g_object_unref(content_manager);
    // The label copy lives as long as the web view and is freed with it.
    g_object_set_data_full(G_OBJECT(self->m_webview), label_key, g_strdup(window_options.label.c_str()), g_free);
    // Camera and microphone need the engine's media streams as well as a granted request.
    webkit_settings_set_enable_media_stream(webkit_web_view_get_settings(self->m_webview), TRUE);
    connect_host_answers(self->m_webview, *self);
    self->m_file_drop = std::make_unique<FileDropTarget>(GTK_WIDGET(self->m_webview), [window](const FileDrag& drag) {
        if (window->on_file_drag)
            window->on_file_drag(drag);
    });

    self->m_menu_bar = std::make_unique<GtkMenuBarView>(std::move(menu), [window](const PredefinedItem& item) {
        if (window->on_menu_item)
            window->on_menu_item(item);
    });
    GtkWidget* menu_bar = self->m_menu_bar->widget();
    GtkWidget* layout = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(layout), menu_bar, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(layout), GTK_WIDGET(self->m_webview), TRUE, TRUE, 0);
    gtk_widget_show_all(layout);

    // The sizes are the web view's: the menu bar comes on top of them.
    int menu_height = 0;
    gtk_widget_get_preferred_height(menu_bar, nullptr, &menu_height);
    // For an inner size of 800×600 and a 24-pixel menu bar, the window's default size is 800×624.
    LogicalSize window_size{window_options.inner_size.width, window_options.inner_size.height + menu_height};

    self->m_window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(self->m_window, window_options.title.c_str());
    gtk_window_set_default_size(self->m_window, window_size.width, window_size.height);
    gtk_window_set_resizable(self->m_window, window_options.resizable);
    set_icon(self->m_window, window_options.icon);
    if (window_options.min_inner_size) {
        // The minimum applies to the web view alone, so the menu bar's height does not count
        // against it.
        gtk_widget_set_size_request(
            GTK_WIDGET(self->m_webview), window_options.min_inner_size->width, window_options.min_inner_size->height);
    }
    if (window_options.center)
        center_on_primary_monitor(self->m_window, window_size);

    gtk_container_add(GTK_CONTAINER(self->m_window), layout);
    // Each window signal gets the GtkNativeWindow as data, so disconnecting by data in the
    // destructor removes them all.
    g_signal_connect(self->m_window, "destroy", G_CALLBACK(on_destroy), window);
    g_signal_connect(self->m_window, "window-state-event", G_CALLBACK(on_window_state), window);
    g_signal_connect_after(self->m_window, "key-press-event", G_CALLBACK(on_key_press_after), window);
    lock_zoom(self->m_webview);
    webkit_web_view_load_uri(self->m_webview, window_options.url.address.c_str());
    gtk_widget_show(GTK_WIDGET(self->m_window));
    gtk_widget_grab_focus(GTK_WIDGET(self->m_webview));
    return self;
}

std::string_view webview_label(WebKitWebView* webview)
{
    auto* label = static_cast<const char*>(g_object_get_data(G_OBJECT(webview), label_key));
    // A web view without the label data yields an empty view; otherwise the view points into the
    // string the web view owns.
    return label ? label : "";
}

GtkNativeWindow::~GtkNativeWindow()
{
    m_file_drop.reset(); // while the web view is still there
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
    // GTK destroyed the window before this object: the pointers are nulled so the destructor does
    // not destroy it again and commands that check m_webview do nothing.
    g_signal_handlers_disconnect_by_data(window->m_content_manager, window);
    window->m_content_manager = nullptr;
    window->m_window = nullptr;
    window->m_webview = nullptr;
    window->m_file_drop.reset();
    if (window->on_destroyed)
        window->on_destroyed();
}

// Runs only for keys nothing else took: the web view offers every key to the
// page first and passes on what the page left alone, as key equivalents reach
// a web view before the menu on macOS.
gboolean GtkNativeWindow::on_key_press_after(GtkWidget*, GdkEventKey* event, gpointer self)
{
    auto* window = static_cast<GtkNativeWindow*>(self);
    return window->m_menu_bar->activate_shortcut(*event);
}

gboolean GtkNativeWindow::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self)
{
    auto* window = static_cast<GtkNativeWindow*>(self);
    // The cached state lets toggle_maximize and toggle_fullscreen decide from the last reported
    // state.
    window->m_state = event->new_window_state;
    // In full screen the page has the whole screen; the menu bar returns with the window.
    gtk_widget_set_visible(window->m_menu_bar->widget(), !(event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN));
    return FALSE;
}

void GtkNativeWindow::on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self)
{
    auto* window = static_cast<GtkNativeWindow*>(self);
    // Messages are dropped when no hook is set or after the window was destroyed.
    if (!window->on_ipc_message || !window->m_webview)
        return;
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    char* text = jsc_value_to_string(value);
    const char* uri = webkit_web_view_get_uri(window->m_webview);
    // A value that does not convert, or a page without an address, reaches the hook as an empty
    // string.
    window->on_ipc_message(text ? text : "", uri ? uri : "");
    g_free(text);
}

void GtkNativeWindow::evaluate_script(const std::string& script)
{
    if (m_webview) {
        // The script is passed with its length and its result is not collected.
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
    gtk_window_present_with_time(m_window, unprompted_request_time(m_window));
}

void GtkNativeWindow::close()
{
    gtk_window_close(m_window);
}

void GtkNativeWindow::minimize()
{
    gtk_window_iconify(m_window);
}

void GtkNativeWindow::toggle_maximize()
{
    if (m_state & GDK_WINDOW_STATE_MAXIMIZED)
        gtk_window_unmaximize(m_window);
    else
        gtk_window_maximize(m_window);
}

void GtkNativeWindow::toggle_fullscreen()
{
    if (m_state & GDK_WINDOW_STATE_FULLSCREEN)
        gtk_window_unfullscreen(m_window);
    else
        gtk_window_fullscreen(m_window);
}

void GtkNativeWindow::run_editing_command(EditingCommand command)
{
    // Copy is the starting value, used if the command matches no case.
    const char* name = WEBKIT_EDITING_COMMAND_COPY;
    switch (command) {
    case EditingCommand::Undo:
        name = WEBKIT_EDITING_COMMAND_UNDO;
        break;
    case EditingCommand::Redo:
        name = WEBKIT_EDITING_COMMAND_REDO;
        break;
    case EditingCommand::Cut:
        name = WEBKIT_EDITING_COMMAND_CUT;
        break;
    case EditingCommand::Copy:
        name = WEBKIT_EDITING_COMMAND_COPY;
        break;
    case EditingCommand::Paste:
        name = WEBKIT_EDITING_COMMAND_PASTE;
        break;
    case EditingCommand::SelectAll:
        name = WEBKIT_EDITING_COMMAND_SELECT_ALL;
        break;
    }
    webkit_web_view_execute_editing_command(m_webview, name);
}

} // namespace vinca::gtk
