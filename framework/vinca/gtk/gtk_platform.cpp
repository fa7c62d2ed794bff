/*
 * Implements the platform interface over GTK and WebKitGTK. initialize opens the display,
 * start_web_engine creates the web context and registers the schemes stored so far, and
 * create_window needs both that context and an application menu. Schemes and queued work share the
 * alive flag, which the destructor clears. Quitting stops every watched page's loads before
 * leaving gtk_main.
 */
#include "vinca/gtk/gtk_platform.hpp"

#include <gtk/gtk.h>

#include <utility>

#include "vinca/gtk/gtk_about_dialog.hpp"
#include "vinca/gtk/gtk_menu_bar.hpp"
#include "vinca/gtk/gtk_monitors.hpp"
#include "vinca/gtk/engine_shim.hpp"
#include "vinca/gtk/gtk_scheme.hpp"
#include "vinca/gtk/gtk_tray_icon.hpp"
#include "vinca/gtk/gtk_web_context.hpp"
#include "vinca/gtk/gtk_window.hpp"
#include "vinca/gtk/startup_environment.hpp"
#include "vinca/gtk/termination_signals.hpp"
#include "vinca/private_directory.hpp"

namespace vinca::gtk {

GtkPlatform::GtkPlatform()
    : m_alive(std::make_shared<std::atomic<bool>>(true))
{
}

GtkPlatform::~GtkPlatform()
{
    // Cleared first, so the flag shared with queued work and registered schemes reads false from
    // here on.
    m_alive->store(false);
    if (m_about_dialog)
        gtk_widget_destroy(m_about_dialog);
    if (m_web_context)
        g_object_unref(m_web_context);
}

Result<void> GtkPlatform::initialize(const PlatformOptions& options)
{
    set_program_name(options.identifier);
    guard_dmabuf_renderer();
    if (!gtk_init_check(nullptr, nullptr))
        return Error{"cannot open the display"};
    set_program_class(options.identifier);
    g_set_application_name(options.application_name.c_str());
    m_options = options;
    return {};
}

Result<void> GtkPlatform::start_web_engine()
{
    VINCA_TRY(m_web_context, create_web_context(m_options.identifier, m_options.trusted_certificate));
    // Schemes registered before the engine started reach it only here; register_scheme registers
    // later ones at once.
    for (auto& [name, scheme] : m_schemes)
        register_scheme_with_engine(m_web_context, name, scheme.get());
    return {};
}

void GtkPlatform::register_scheme(const std::string& scheme, SchemeOptions options, SchemeHandler handler)
{
    auto& stored = m_schemes[scheme];
    stored = std::make_unique<RegisteredScheme>(RegisteredScheme{std::move(handler), options, m_alive});
    if (m_web_context)
        register_scheme_with_engine(m_web_context, scheme, stored.get());
}

std::string_view GtkPlatform::engine_shim_script() const
{
    return engine_shim_js();
}

std::optional<std::string> GtkPlatform::application_name() const
{
    const char* name = g_get_application_name();
    if (!name)
        return std::nullopt;
    return std::string(name);
}

Result<void> GtkPlatform::set_application_menu(Menu menu)
{
    // Every shortcut is checked before the menu is stored, so one unknown key rejects the whole
    // menu and keeps the previous one. An item "save" whose key has no GDK name fails with a
    // message naming that key and "save".
    for (const Submenu& submenu : menu.submenus) {
        for (const PredefinedItem& item : submenu.items) {
            guint key;
            GdkModifierType modifiers;
            if (item.accelerator && !to_gdk_accelerator(*item.accelerator, key, modifiers))
                return Error{"the shortcut key \"" + item.accelerator->key + "\" of item " + item.id + " is unknown"};
        }
    }
    m_application_menu = std::make_shared<const Menu>(std::move(menu));
    return {};
}

void GtkPlatform::show_about(const AboutMetadata& about)
{
    // Only the first call builds the dialog; later calls present the same one until it is
    // destroyed. The destroy handler then clears the pointer, so the next call builds it afresh.
    if (!m_about_dialog) {
        m_about_dialog = make_about_dialog(about);
        // Over the window it was asked from, as a dialog belongs.
        GList* toplevels = gtk_window_list_toplevels();
        // Made transient for the active toplevel; with none active the dialog stands alone.
        for (GList* window = toplevels; window; window = window->next) {
            if (gtk_window_is_active(GTK_WINDOW(window->data)))
                gtk_window_set_transient_for(GTK_WINDOW(m_about_dialog), GTK_WINDOW(window->data));
        }
        g_list_free(toplevels);
        g_signal_connect(m_about_dialog, "destroy",
            G_CALLBACK(+[](GtkWidget*, gpointer self) { static_cast<GtkPlatform*>(self)->m_about_dialog = nullptr; }),
            this);
    }
    gtk_window_present(GTK_WINDOW(m_about_dialog));
}

// X11 gives a program no standard way to hide other programs' windows, so
// the item has nothing to do here.
void GtkPlatform::hide_other_applications() { }

std::vector<Monitor> GtkPlatform::monitors() const
{
    return display_monitors();
}

std::optional<Monitor> GtkPlatform::primary_monitor() const
{
    // Unlike primary_or_first_monitor, this has no fallback: a display that names no primary
    // monitor gives an empty optional.
    GdkMonitor* monitor = gdk_display_get_primary_monitor(gdk_display_get_default());
    return monitor ? std::optional<Monitor>(describe_monitor(monitor)) : std::nullopt;
}

Result<PhysicalPosition> GtkPlatform::cursor_position() const
{
    return pointer_position();
}

Result<std::unique_ptr<TrayIcon>> GtkPlatform::create_tray_icon(const TrayIconOptions& options)
{
    // The icons' files sit in the application's own private directory unless
    // the page named a checked one.
    TrayEnvironment environment{m_options.identifier, m_options.application_name,
        std::string(g_get_user_runtime_dir()) + "/" + m_options.identifier};
    // The directory, such as <runtime dir>/org.example.Notes for that identifier, must exist
    // before the icon is created in it.
    VINCA_TRY_VOID(ensure_private_directory(environment.icon_directory));
    VINCA_TRY(auto icon, GtkTrayIcon::create(options, environment));
    return std::unique_ptr<TrayIcon>(std::move(icon));
}

Result<std::unique_ptr<NativeWindow>> GtkPlatform::create_window(const WindowOptions& window_options)
{
    if (!m_web_context)
        return Error{"the web engine has not been started"};
    if (!m_application_menu)
        return Error{"no application menu is installed"};
    VINCA_TRY(auto window, GtkNativeWindow::create(m_web_context, window_options, m_application_menu, m_alive));
    // Watched so that a later quit waits for this window's page loads.
    m_page_drain.watch(window->webview());
    return std::unique_ptr<NativeWindow>(std::move(window));
}

void GtkPlatform::run(std::function<void()> on_ready)
{
    // Posted rather than called, so on_ready runs inside the main loop once gtk_main has started.
    post_to_main(std::move(on_ready));
    // A logout, kill, Ctrl+C or closed terminal ends the program as a quit
    // does, so the instance socket is removed and the site's data written.
    TerminationSignals termination_signals([this] { quit(); });
    m_running = true;
    gtk_main();
    // Both flags are reset after gtk_main returns, so quit is ignored until run is called again,
    // and a later run can be quit once more.
    m_running = false;
    m_quitting = false;
}

void GtkPlatform::quit()
{
    // Ignored outside run and on every call after the first, so the drain starts once and
    // gtk_main_quit is reached once.
    if (!m_running || std::exchange(m_quitting, true))
        return;
    // The main loop ends once no page has a load left for the network
    // process, which goes with the program.
    m_page_drain.drain(gtk_main_quit);
}

void GtkPlatform::post_to_main(std::function<void()> work)
{
    post_to_main_loop(m_alive, std::move(work));
}

} // namespace vinca::gtk

namespace vinca {

std::unique_ptr<Platform> make_default_platform()
{
    return std::make_unique<gtk::GtkPlatform>();
}

} // namespace vinca
