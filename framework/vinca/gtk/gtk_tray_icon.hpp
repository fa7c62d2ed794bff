#pragma once

#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <memory>
#include <optional>
#include <string>

#include "vinca/gtk/main_loop.hpp"
#include "vinca/tray_icon.hpp"
#include "vinca/tray_icon_files.hpp"

namespace vinca::gtk {

// What every tray icon of the application shares.
struct TrayEnvironment {
    std::string identifier; // the application's, the start of every icon's Id
    std::string application_name; // the icon's title when the page gives none
    std::string icon_directory; // the application's private place for icon files
};

// A StatusNotifierItem through libayatana-appindicator. The panel reads the
// icon as a PNG file (TrayIconFiles) and shows the menu over D-Bus.
// AppIndicator has no tooltip and no left click, and it keeps middle clicks
// to itself: those are read from the panel's calls on their way in.
class GtkTrayIcon final : public TrayIcon {
public:
    static Result<std::unique_ptr<GtkTrayIcon>> create(
        const TrayIconOptions& options, const TrayEnvironment& environment);
    ~GtkTrayIcon() override;

    Result<void> set_icon(const Image& icon) override;
    void set_menu(std::shared_ptr<MenuNode> menu) override;
    void set_tooltip(std::optional<std::string> tooltip) override;
    void set_title(std::optional<std::string> title) override;
    void set_visible(bool visible) override;
    Result<void> set_temp_dir_path(std::optional<std::string> path) override;
    void set_icon_as_template(bool as_template) override;
    void set_menu_on_left_click(bool on_left) override;

private:
    GtkTrayIcon(TrayEnvironment environment, std::unique_ptr<TrayIconFiles> files, Image icon);
    Result<void> show_icon();
    void show_title();
    void watch_clicks(const std::string& indicator_id);

    TrayEnvironment m_environment;
    std::unique_ptr<TrayIconFiles> m_files;
    Image m_icon; // kept to be written again into another directory
    std::optional<std::string> m_tooltip;
    std::optional<std::string> m_title;
    AppIndicator* m_indicator = nullptr;
    GtkWidget* m_menu = nullptr; // owned: the live menu, or an empty one
    GDBusConnection* m_bus = nullptr;
    guint m_click_filter = 0;
    AliveFlag m_alive = std::make_shared<std::atomic<bool>>(true);
};

} // namespace vinca::gtk
