#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <optional>

#include "vinca/gtk/gtk_file_drop.hpp"
#include "vinca/gtk/gtk_menu_bar.hpp"
#include "vinca/gtk/main_loop.hpp"
#include "vinca/platform.hpp"
#include "vinca/result.hpp"
#include "vinca/window_options.hpp"

namespace vinca::gtk {

// A top-level GTK window holding the application's menu bar above one WebKit
// web view. The window_options's sizes are those of the web view.
class GtkNativeWindow final : public NativeWindow {
public:
    static Result<std::unique_ptr<GtkNativeWindow>> create(WebKitWebContext* web_context,
        const WindowOptions& window_options, std::shared_ptr<const Menu> menu, AliveFlag alive);
    ~GtkNativeWindow() override;

    void unminimize() override;
    void set_focus() override;
    void close() override;
    void minimize() override;
    void toggle_maximize() override;
    void toggle_fullscreen() override;
    void run_editing_command(EditingCommand command) override;
    void evaluate_script(const std::string& script) override;
    void set_window_menu(std::shared_ptr<MenuNode> menu) override;
    void set_application_menu(std::shared_ptr<MenuNode> menu) override;
    void popup_menu(std::shared_ptr<MenuNode> menu, std::optional<PopupPoint> at) override;

    WebKitWebView* webview() const { return m_webview; }

    // gtk_window_queries.cpp
    WindowState state() const override;
    std::string title() const override;
    Theme theme() const override;
    WindowGeometry geometry() const override;
    PhysicalRect webview_bounds() const override;
    std::optional<Monitor> current_monitor() const override;

private:
    // gtk_window_events.cpp: the system's changes to the window, reported
    // through the NativeWindow callbacks.
    void connect_system_events();
    void disconnect_system_events();
    static gboolean on_configure(GtkWidget*, GdkEventConfigure* event, gpointer self);
    static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
    static void on_active_changed(GObject*, GParamSpec*, gpointer self);
    static void on_scale_factor_changed(GObject*, GParamSpec*, gpointer self);
    static void on_theme_setting_changed(GObject*, GParamSpec*, gpointer self);

    GtkNativeWindow() = default;
    static void on_destroy(GtkWidget*, gpointer self);
    static gboolean on_key_press_after(GtkWidget*, GdkEventKey* event, gpointer self);
    static gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self);
    static gboolean on_script_message(
        WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer self);
    static void on_load_changed(WebKitWebView* webview, WebKitLoadEvent event, gpointer self);
    void carry_out(const PredefinedItem& item);
    // The live menu the window shows, if any: its own, else the application's.
    const std::shared_ptr<MenuNode>& live_menu() const
    {
        return m_window_menu ? m_window_menu : m_live_application_menu;
    }
    void show_menu_bar();
    GtkWidget* shown_menu_bar() const { return m_live_menu_bar ? m_live_menu_bar : m_menu_bar->widget(); }

    GtkWindow* m_window = nullptr;
    WebKitWebView* m_webview = nullptr;
    WebKitUserContentManager* m_content_manager = nullptr; // owned by the web view
    std::unique_ptr<GtkMenuBarView> m_menu_bar;
    GtkBox* m_layout = nullptr; // the menu bar above the web view
    std::shared_ptr<MenuNode> m_window_menu;
    std::shared_ptr<MenuNode> m_live_application_menu;
    GtkWidget* m_live_menu_bar = nullptr; // in place of m_menu_bar while a live menu is shown
    std::unique_ptr<FileDropTarget> m_file_drop;
    GdkWindowState m_state = GdkWindowState(0);
    AliveFlag m_alive;
    GtkSettings* m_settings = nullptr; // whose theme we follow; it outlives the window
    PhysicalSize m_reported_size;
    PhysicalPosition m_reported_position;
    Theme m_reported_theme = Theme::Light;
};

// The label of the window a web view belongs to; empty for a foreign view.
std::string_view webview_label(WebKitWebView* webview);

// The address of the document a web view shows; empty before the first.
std::string_view committed_url(WebKitWebView* webview);

} // namespace vinca::gtk
