#pragma once

#include <webkit2/webkit2.h>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "vinca/gtk/gtk_page_drain.hpp"
#include "vinca/gtk/gtk_scheme.hpp"
#include "vinca/gtk/main_loop.hpp"
#include "vinca/platform.hpp"

namespace vinca::gtk {

// The GTK 3 + WebKitGTK backend: the GTK main loop, the shared web context
// (gtk_web_context.cpp), the custom schemes (gtk_scheme.cpp), the application
// menu, the About panel and the windows (gtk_window.cpp).
class GtkPlatform final : public Platform {
public:
    GtkPlatform();
    ~GtkPlatform() override;

    Result<void> initialize(const PlatformOptions& options) override;
    Result<void> start_web_engine() override;
    void register_scheme(const std::string& scheme, SchemeOptions options, SchemeHandler handler) override;
    std::string_view engine_shim_script() const override;
    std::optional<std::string> application_name() const override;
    Result<void> set_application_menu(Menu menu) override;
    void show_about(const AboutMetadata& about) override;
    void hide_other_applications() override;
    Result<std::unique_ptr<NativeWindow>> create_window(const WindowOptions& window_options) override;
    std::vector<Monitor> monitors() const override;
    std::optional<Monitor> primary_monitor() const override;
    Result<PhysicalPosition> cursor_position() const override;
    Result<std::unique_ptr<TrayIcon>> create_tray_icon(const TrayIconOptions& options) override;
    void run(std::function<void()> on_ready) override;
    void quit() override;
    void post_to_main(std::function<void()> work) override;

private:
    PlatformOptions m_options;
    WebKitWebContext* m_web_context = nullptr;
    std::shared_ptr<const Menu> m_application_menu;
    GtkWidget* m_about_dialog = nullptr; // one at a time, like the system's panel
    std::map<std::string, std::unique_ptr<RegisteredScheme>> m_schemes;
    PageDrain m_page_drain;
    // Work queued for the main thread must not run once this backend is gone.
    AliveFlag m_alive;
    bool m_running = false;
    bool m_quitting = false;
};

} // namespace vinca::gtk
