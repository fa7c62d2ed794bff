#include "vinca/gtk/gtk_window.hpp"

#include "vinca/gtk/compat.hpp"
#include "vinca/gtk/gtk_monitors.hpp"
#include "vinca/gtk/gtk_live_menu.hpp"
#include "vinca/gtk/gtk_shortcut_key.hpp"
#include "vinca/gtk/gtk_webview_host.hpp"
#include "vinca/gtk/zoom_lock.hpp"
#include "vinca/ipc_request.hpp"
#include "vinca/predefined_items.hpp"

namespace vinca::gtk {
namespace {

constexpr const char* label_key = "vinca-label";
constexpr const char* committed_url_key = "vinca-committed-url";

// The script world of the bridge's sender. Page scripts run in the default
// world and share only the document with it.
constexpr const char* bridge_world = "vinca-bridge";

WebKitUserContentManager* make_content_manager(const std::vector<InitScript>& scripts)
{
    WebKitUserContentManager* manager = webkit_user_content_manager_new();
    for (const InitScript& script : scripts) {
        auto frames = script.scope == FrameScope::MainFrameOnly ? WEBKIT_USER_CONTENT_INJECT_TOP_FRAME
                                                                : WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES;
        WebKitUserScript* user_script = script.world == ScriptWorld::Bridge
            ? webkit_user_script_new_for_world(script.source.c_str(), frames,
                WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, bridge_world, nullptr, nullptr)
            : webkit_user_script_new(
                script.source.c_str(), frames, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(manager, user_script);
        webkit_user_script_unref(user_script);
    }
    // Only the bridge's world can reach the handler: no page script, in the
    // top document or any frame, has a way to it.
    webkit_user_content_manager_register_script_message_handler_with_reply(
        manager, std::string(ipc_handler_name).c_str(), bridge_world);
    return manager;
}

// A message waiting for its reply. It is answered, and released, on the main
// thread, wherever the answer comes from. The answer goes back as the reply's
// error message: the engine carries that string as it is, where a reply value
// is turned into a script value here and back in the page, which made each
// call on this path measurably slower. Only the bridge's sender sees it.
class PendingReply {
public:
    PendingReply(WebKitScriptMessageReply* reply, AliveFlag alive)
        : m_reply(webkit_script_message_reply_ref(reply))
        , m_alive(std::move(alive))
    {
    }

    ~PendingReply()
    {
        auto release = [reply = m_reply] { webkit_script_message_reply_unref(reply); };
        if (on_main_loop_thread())
            release();
        else
            post_to_main_loop(m_alive, release);
    }

    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;

    static MessageReply replier(std::shared_ptr<PendingReply> pending)
    {
        return [pending = std::move(pending)](std::string text) {
            auto answer = [pending, text = std::move(text)] {
                webkit_script_message_reply_return_error_message(pending->m_reply, text.c_str());
            };
            if (on_main_loop_thread())
                answer();
            else
                post_to_main_loop(pending->m_alive, std::move(answer));
        };
    }

private:
    WebKitScriptMessageReply* m_reply;
    AliveFlag m_alive;
};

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

// Places the window's content area in the middle of the primary display's work
// area. Static gravity makes the position that of the content, not of the
// window manager's frame.
void center_on_primary_monitor(GtkWindow* window, LogicalSize size)
{
    GdkMonitor* monitor = primary_or_first_monitor();
    if (!monitor)
        return;
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    gtk_window_set_gravity(window, GDK_GRAVITY_STATIC);
    gtk_window_move(window, area.x + (area.width - size.width) / 2, area.y + (area.height - size.height) / 2);
}

} // namespace

Result<std::unique_ptr<GtkNativeWindow>> GtkNativeWindow::create(WebKitWebContext* web_context,
    const WindowOptions& window_options, std::shared_ptr<const Menu> menu, AliveFlag alive)
{
    std::unique_ptr<GtkNativeWindow> self(new GtkNativeWindow);
    GtkNativeWindow* window = self.get();

    self->m_alive = std::move(alive);
    WebKitUserContentManager* content_manager = make_content_manager(window_options.init_scripts);
    std::string message_signal = "script-message-with-reply-received::" + std::string(ipc_handler_name);
    g_signal_connect(content_manager, message_signal.c_str(), G_CALLBACK(on_script_message), self.get());
    self->m_content_manager = content_manager;
    self->m_webview = WEBKIT_WEB_VIEW(g_object_new(
        WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager", content_manager, nullptr));
    g_object_unref(content_manager);
    g_object_set_data_full(G_OBJECT(self->m_webview), label_key, g_strdup(window_options.label.c_str()), g_free);
    // Camera and microphone need the engine's media streams as well as a granted request.
    webkit_settings_set_enable_media_stream(webkit_web_view_get_settings(self->m_webview), TRUE);
    connect_host_answers(self->m_webview, *self);
    g_signal_connect(self->m_webview, "load-changed", G_CALLBACK(on_load_changed), window);
    self->m_file_drop = std::make_unique<FileDropTarget>(GTK_WIDGET(self->m_webview), [window](const FileDrag& drag) {
        if (window->on_file_drag)
            window->on_file_drag(drag);
    });

    self->m_menu_bar = std::make_unique<GtkMenuBarView>(
        std::move(menu), [window](const PredefinedItem& item) { window->carry_out(item); });
    GtkWidget* menu_bar = self->m_menu_bar->widget();
    GtkWidget* layout = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    self->m_layout = GTK_BOX(layout);
    gtk_box_pack_start(GTK_BOX(layout), menu_bar, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(layout), GTK_WIDGET(self->m_webview), TRUE, TRUE, 0);
    gtk_widget_show_all(layout);

    // The sizes are the web view's: the menu bar comes on top of them.
    int menu_height = 0;
    gtk_widget_get_preferred_height(menu_bar, nullptr, &menu_height);
    LogicalSize window_size{window_options.inner_size.width, window_options.inner_size.height + menu_height};

    self->m_window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(self->m_window, window_options.title.c_str());
    gtk_window_set_default_size(self->m_window, window_size.width, window_size.height);
    gtk_window_set_resizable(self->m_window, window_options.resizable);
    set_icon(self->m_window, window_options.icon);
    if (window_options.min_inner_size) {
        gtk_widget_set_size_request(
            GTK_WIDGET(self->m_webview), window_options.min_inner_size->width, window_options.min_inner_size->height);
    }
    if (window_options.center)
        center_on_primary_monitor(self->m_window, window_size);

    gtk_container_add(GTK_CONTAINER(self->m_window), layout);
    g_signal_connect(self->m_window, "destroy", G_CALLBACK(on_destroy), window);
    g_signal_connect(self->m_window, "window-state-event", G_CALLBACK(on_window_state), window);
    g_signal_connect_after(self->m_window, "key-press-event", G_CALLBACK(on_key_press_after), window);
    lock_zoom(self->m_webview);
    webkit_web_view_load_uri(self->m_webview, window_options.url.address.c_str());
    gtk_widget_show(GTK_WIDGET(self->m_window));
    self->connect_system_events();
    gtk_widget_grab_focus(GTK_WIDGET(self->m_webview));
    return self;
}

std::string_view webview_label(WebKitWebView* webview)
{
    auto* label = static_cast<const char*>(g_object_get_data(G_OBJECT(webview), label_key));
    return label ? label : "";
}

std::string_view committed_url(WebKitWebView* webview)
{
    auto* url = static_cast<const char*>(g_object_get_data(G_OBJECT(webview), committed_url_key));
    return url ? url : "";
}

// The web view's own address moves to a navigation's target, even a
// redirect's, before the old document is gone; this one moves only when the
// new document has taken its place.
void GtkNativeWindow::on_load_changed(WebKitWebView* webview, WebKitLoadEvent event, gpointer self)
{
    if (event != WEBKIT_LOAD_COMMITTED)
        return;
    const char* uri = webkit_web_view_get_uri(webview);
    g_object_set_data_full(G_OBJECT(webview), committed_url_key, g_strdup(uri ? uri : ""), g_free);
    auto* window = static_cast<GtkNativeWindow*>(self);
    if (window->on_document_replaced)
        window->on_document_replaced();
}

GtkNativeWindow::~GtkNativeWindow()
{
    m_file_drop.reset(); // while the web view is still there
    disconnect_system_events();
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
    window->disconnect_system_events();
    g_signal_handlers_disconnect_by_data(window->m_content_manager, window);
    window->m_content_manager = nullptr;
    window->m_window = nullptr;
    window->m_webview = nullptr;
    window->m_layout = nullptr;
    window->m_live_menu_bar = nullptr;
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
    if (const auto& menu = window->live_menu())
        return activate_live_shortcut(*menu, *event, [window](const PredefinedItem& item) { window->carry_out(item); });
    return window->m_menu_bar->activate_shortcut(*event);
}

gboolean GtkNativeWindow::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self)
{
    auto* window = static_cast<GtkNativeWindow*>(self);
    window->m_state = event->new_window_state;
    // In full screen the page has the whole screen; the menu bar returns with the window.
    gtk_widget_set_visible(window->shown_menu_bar(), !(event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN));
    return FALSE;
}

gboolean GtkNativeWindow::on_script_message(
    WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer self)
{
    auto* window = static_cast<GtkNativeWindow*>(self);
    MessageReply answer = PendingReply::replier(std::make_shared<PendingReply>(reply, window->m_alive));
    // The bridge's sender sends only texts; anything else gets the empty reply.
    if (!window->on_ipc_message || !window->m_webview || !jsc_value_is_string(value)) {
        answer({});
        return TRUE;
    }
    char* text = jsc_value_to_string(value);
    window->on_ipc_message(text ? text : "", committed_url(window->m_webview), std::move(answer));
    g_free(text);
    return TRUE;
}

void GtkNativeWindow::evaluate_script(const std::string& script)
{
    if (m_webview) {
        webkit_web_view_evaluate_javascript(
            m_webview, script.c_str(), gssize(script.size()), nullptr, nullptr, nullptr, nullptr, nullptr);
    }
}

void GtkNativeWindow::carry_out(const PredefinedItem& item)
{
    if (on_menu_item)
        on_menu_item(item);
}

void GtkNativeWindow::set_window_menu(std::shared_ptr<MenuNode> menu)
{
    m_window_menu = std::move(menu);
    show_menu_bar();
}

void GtkNativeWindow::set_application_menu(std::shared_ptr<MenuNode> menu)
{
    m_live_application_menu = std::move(menu);
    show_menu_bar();
}

// Puts the live menu, if any, in the installed menu's place at the top.
void GtkNativeWindow::show_menu_bar()
{
    if (!m_layout)
        return;
    if (m_live_menu_bar) {
        gtk_widget_destroy(m_live_menu_bar);
        m_live_menu_bar = nullptr;
    }
    const bool full_screen = m_state & GDK_WINDOW_STATE_FULLSCREEN;
    if (const auto& menu = live_menu()) {
        m_live_menu_bar = build_live_menu_bar(menu, [this](const PredefinedItem& item) { carry_out(item); });
        gtk_box_pack_start(m_layout, m_live_menu_bar, FALSE, FALSE, 0);
        gtk_box_reorder_child(m_layout, m_live_menu_bar, 0);
    }
    gtk_widget_set_visible(m_menu_bar->widget(), !m_live_menu_bar && !full_screen);
    if (m_live_menu_bar)
        gtk_widget_set_visible(m_live_menu_bar, !full_screen);
}

void GtkNativeWindow::popup_menu(std::shared_ptr<MenuNode> menu, std::optional<PopupPoint> at)
{
    if (!m_webview)
        return;
    GtkWidget* popup = build_live_popup(std::move(menu), [this](const PredefinedItem& item) { carry_out(item); });
    gtk_menu_attach_to_widget(GTK_MENU(popup), GTK_WIDGET(m_webview), nullptr);
    // Gone once closed; later, because the chosen item is activated after the menu closes.
    g_signal_connect(popup, "deactivate", G_CALLBACK(+[](GtkMenuShell* shell, gpointer) {
        g_idle_add_full(
            G_PRIORITY_DEFAULT_IDLE,
            [](gpointer menu) -> gboolean {
                gtk_widget_destroy(GTK_WIDGET(menu));
                return G_SOURCE_REMOVE;
            },
            g_object_ref(shell), g_object_unref);
    }),
        nullptr);
    if (!at) {
        gtk_menu_popup_at_pointer(GTK_MENU(popup), nullptr);
        return;
    }
    // GTK places widgets in logical pixels.
    const double scale
        = at->unit == PopupPoint::Unit::Physical ? gtk_widget_get_scale_factor(GTK_WIDGET(m_webview)) : 1;
    GdkRectangle point{int(at->x / scale), int(at->y / scale), 1, 1};
    GtkWidget* toplevel = GTK_WIDGET(m_window);
    gtk_widget_translate_coordinates(GTK_WIDGET(m_webview), toplevel, point.x, point.y, &point.x, &point.y);
    gtk_menu_popup_at_rect(GTK_MENU(popup), gtk_widget_get_window(toplevel), &point, GDK_GRAVITY_NORTH_WEST,
        GDK_GRAVITY_NORTH_WEST, nullptr);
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

namespace {

// The engine's command for an Edit item, and the item whose shortcut it is.
struct EditingCommandTraits {
    const char* engine_command;
    PredefinedKind item;
};

EditingCommandTraits editing_command_traits(EditingCommand command)
{
    switch (command) {
    case EditingCommand::Undo:
        return {WEBKIT_EDITING_COMMAND_UNDO, PredefinedKind::Undo};
    case EditingCommand::Redo:
        return {WEBKIT_EDITING_COMMAND_REDO, PredefinedKind::Redo};
    case EditingCommand::Cut:
        return {WEBKIT_EDITING_COMMAND_CUT, PredefinedKind::Cut};
    case EditingCommand::Copy:
        return {WEBKIT_EDITING_COMMAND_COPY, PredefinedKind::Copy};
    case EditingCommand::Paste:
        return {WEBKIT_EDITING_COMMAND_PASTE, PredefinedKind::Paste};
    case EditingCommand::SelectAll:
        break;
    }
    return {WEBKIT_EDITING_COMMAND_SELECT_ALL, PredefinedKind::SelectAll};
}

} // namespace

// A command chosen from the menu reaches the page as its shortcut's key, so
// the focused element handles it as it handles the key: a code editor selects
// its text, not its hidden input field. The key that the page and the engine
// left alone comes back here as the shortcut, and then the engine's command
// runs.
void GtkNativeWindow::run_editing_command(EditingCommand command)
{
    EditingCommandTraits traits = editing_command_traits(command);
    std::optional<Accelerator> shortcut = default_accelerator(traits.item);
    if (shortcut && !handling_key_of(*shortcut))
        send_shortcut_key(m_window, *shortcut);
    else
        webkit_web_view_execute_editing_command(m_webview, traits.engine_command);
}

} // namespace vinca::gtk
