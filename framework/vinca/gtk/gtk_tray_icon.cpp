#include "vinca/gtk/gtk_tray_icon.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "vinca/gtk/gobject_ptr.hpp"
#include "vinca/gtk/gtk_live_menu.hpp"
#include "vinca/gtk/gtk_monitors.hpp"

namespace vinca::gtk {
namespace {

// Panels show icons at a few dozen pixels: a larger image is scaled down
// before it is written, so a page's huge image costs no huge file.
constexpr std::uint32_t max_icon_file_side = 256;

// The item's Id names its D-Bus object too, so it keeps to letters and digits;
// every other byte is written as "_" and two hex digits, which keeps
// different ids apart.
std::string indicator_id(const std::string& identifier, const std::string& id)
{
    std::string escaped;
    for (unsigned char c : identifier + "-" + id) {
        if (g_ascii_isalnum(c)) {
            escaped += char(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "_%02x", c);
            escaped += hex;
        }
    }
    return escaped;
}

Result<std::string> encode_png(const Image& image)
{
    GBytes* bytes = g_bytes_new(image.rgba.data(), image.rgba.size());
    GObjectPtr<GdkPixbuf> pixbuf(gdk_pixbuf_new_from_bytes(
        bytes, GDK_COLORSPACE_RGB, TRUE, 8, int(image.width), int(image.height), int(image.width) * 4));
    g_bytes_unref(bytes);
    const std::uint32_t side = std::max(image.width, image.height);
    if (side > max_icon_file_side) {
        const double scale = double(max_icon_file_side) / double(side);
        pixbuf.reset(gdk_pixbuf_scale_simple(pixbuf.get(), std::max(1, int(image.width * scale)),
            std::max(1, int(image.height * scale)), GDK_INTERP_BILINEAR));
    }
    gchar* buffer = nullptr;
    gsize size = 0;
    GError* error = nullptr;
    if (!gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &size, "png", &error, nullptr)) {
        GErrorPtr owned(error);
        return Error{std::string("cannot encode the tray icon: ") + owned->message};
    }
    std::string png(buffer, size);
    g_free(buffer);
    return png;
}

TrayScroll::Direction scroll_direction(GdkScrollDirection direction)
{
    switch (direction) {
    case GDK_SCROLL_DOWN:
        return TrayScroll::Direction::Down;
    case GDK_SCROLL_LEFT:
        return TrayScroll::Direction::Left;
    case GDK_SCROLL_RIGHT:
        return TrayScroll::Direction::Right;
    default:
        return TrayScroll::Direction::Up;
    }
}

void on_scroll(AppIndicator*, gint delta, GdkScrollDirection direction, gpointer data)
{
    auto* icon = static_cast<TrayIcon*>(data);
    if (icon->on_event)
        icon->on_event(TrayScroll{delta, scroll_direction(direction)});
}

// A middle click, as the panel's call on the item's object reports it.
struct ClickWatch {
    std::string path_suffix; // "/" + the item's Id: the last part of its object path
    AliveFlag alive;
    TrayIcon* icon;
};

// Runs on GDBus's worker thread for every message of the connection; it only
// looks, and hands what it saw to the main loop.
GDBusMessage* on_bus_message(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer data)
{
    const auto* watch = static_cast<const ClickWatch*>(data);
    if (!incoming || g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL)
        return message;
    const char* path = g_dbus_message_get_path(message);
    if (g_strcmp0(g_dbus_message_get_interface(message), "org.kde.StatusNotifierItem") != 0 || !path
        || !std::string_view(path).ends_with(watch->path_suffix))
        return message;
    const char* member = g_dbus_message_get_member(message);
    GVariant* body = g_dbus_message_get_body(message);
    std::optional<PhysicalPosition> at;
    if (g_strcmp0(member, "SecondaryActivate") == 0 && body && g_variant_is_of_type(body, G_VARIANT_TYPE("(ii)"))) {
        gint x = 0;
        gint y = 0;
        g_variant_get(body, "(ii)", &x, &y);
        at = PhysicalPosition{x, y};
    } else if (g_strcmp0(member, "XAyatanaSecondaryActivate") != 0 || !body
        || !g_variant_is_of_type(body, G_VARIANT_TYPE("(u)"))) {
        return message;
    }
    post_to_main_loop(watch->alive, [icon = watch->icon, at] {
        if (!icon->on_event)
            return;
        // Ayatana's own call carries no position: the pointer is where the click was.
        const auto pointer = pointer_position();
        const PhysicalPosition position = at ? *at : pointer ? pointer.value() : PhysicalPosition{};
        icon->on_event(TrayClick{TrayClick::Button::Middle, position});
    });
    return message;
}

} // namespace

Result<std::unique_ptr<GtkTrayIcon>> GtkTrayIcon::create(
    const TrayIconOptions& options, const TrayEnvironment& environment)
{
    VINCA_TRY(auto files, TrayIconFiles::create(options.temp_dir_path.value_or(environment.icon_directory)));
    std::unique_ptr<GtkTrayIcon> icon(new GtkTrayIcon(environment, std::move(files), options.icon));
    VINCA_TRY(auto png, encode_png(icon->m_icon));
    VINCA_TRY(auto icon_name, icon->m_files->write_icon(png));

    const std::string id = indicator_id(environment.identifier, options.id);
    // Opens the session bus before the indicator asks for it: an indicator made
    // while the connection was still opening now and then never registered
    // with the panel.
    icon->watch_clicks(id);
    icon->m_indicator = app_indicator_new_with_path(
        id.c_str(), icon_name.c_str(), APP_INDICATOR_CATEGORY_APPLICATION_STATUS, icon->m_files->directory().c_str());
    icon->m_tooltip = options.tooltip;
    icon->m_title = options.title;
    icon->show_title();
    // Panels show no item without a menu: an empty one stands in.
    icon->set_menu(options.menu);
    g_signal_connect(icon->m_indicator, "scroll-event", G_CALLBACK(on_scroll), static_cast<TrayIcon*>(icon.get()));
    app_indicator_set_status(icon->m_indicator, APP_INDICATOR_STATUS_ACTIVE);
    return icon;
}

GtkTrayIcon::GtkTrayIcon(TrayEnvironment environment, std::unique_ptr<TrayIconFiles> files, Image icon)
    : m_environment(std::move(environment))
    , m_files(std::move(files))
    , m_icon(std::move(icon))
{
}

GtkTrayIcon::~GtkTrayIcon()
{
    m_alive->store(false);
    if (m_click_filter)
        g_dbus_connection_remove_filter(m_bus, m_click_filter);
    if (m_bus)
        g_object_unref(m_bus);
    if (!m_indicator)
        return; // it failed before the indicator was made
    g_signal_handlers_disconnect_by_data(m_indicator, static_cast<TrayIcon*>(this));
    // Passive first: the panel hides the item even while another part of the
    // library still holds the indicator.
    app_indicator_set_status(m_indicator, APP_INDICATOR_STATUS_PASSIVE);
    g_object_unref(m_indicator);
    gtk_widget_destroy(m_menu);
    g_object_unref(m_menu);
}

void GtkTrayIcon::watch_clicks(const std::string& indicator_id)
{
    GError* error = nullptr;
    m_bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!m_bus) {
        // Without a session bus there is no panel to click in either.
        g_error_free(error);
        return;
    }
    m_click_filter
        = g_dbus_connection_add_filter(m_bus, on_bus_message, new ClickWatch{"/" + indicator_id, m_alive, this},
            [](gpointer data) { delete static_cast<ClickWatch*>(data); });
}

Result<void> GtkTrayIcon::show_icon()
{
    VINCA_TRY(auto png, encode_png(m_icon));
    VINCA_TRY(auto name, m_files->write_icon(png));
    app_indicator_set_icon_theme_path(m_indicator, m_files->directory().c_str());
    app_indicator_set_icon_full(m_indicator, name.c_str(), m_title.value_or(m_environment.application_name).c_str());
    return {};
}

Result<void> GtkTrayIcon::set_icon(const Image& icon)
{
    Image shown = std::exchange(m_icon, icon);
    if (auto written = show_icon(); !written) {
        m_icon = std::move(shown);
        return written;
    }
    return {};
}

void GtkTrayIcon::set_menu(std::shared_ptr<MenuNode> menu)
{
    GtkWidget* shown = menu ? build_live_popup(std::move(menu),
                           [this, alive = m_alive](const PredefinedItem& item) {
                               if (alive->load() && on_menu_item)
                                   on_menu_item(item);
                           })
                            : gtk_menu_new();
    g_object_ref_sink(shown);
    app_indicator_set_menu(m_indicator, GTK_MENU(shown));
    if (m_menu) {
        // Ends the old menu's watches of its nodes.
        gtk_widget_destroy(m_menu);
        g_object_unref(m_menu);
    }
    m_menu = shown;
}

// AppIndicator has no tooltip. The item's title is what panels name it by (and
// show on hover where there is no tooltip), so a tooltip stands in for a
// title the page did not give.
void GtkTrayIcon::set_tooltip(std::optional<std::string> tooltip)
{
    m_tooltip = std::move(tooltip);
    show_title();
}

void GtkTrayIcon::set_title(std::optional<std::string> title)
{
    m_title = std::move(title);
    show_title();
}

// The page's title is also the label beside the icon, as it is beside a
// status item in the macOS menu bar.
void GtkTrayIcon::show_title()
{
    const std::string title = m_title ? *m_title : m_tooltip.value_or(m_environment.application_name);
    app_indicator_set_title(m_indicator, title.c_str());
    app_indicator_set_label(m_indicator, m_title ? m_title->c_str() : nullptr, nullptr);
}

void GtkTrayIcon::set_visible(bool visible)
{
    app_indicator_set_status(m_indicator, visible ? APP_INDICATOR_STATUS_ACTIVE : APP_INDICATOR_STATUS_PASSIVE);
}

Result<void> GtkTrayIcon::set_temp_dir_path(std::optional<std::string> path)
{
    VINCA_TRY(auto files, TrayIconFiles::create(path.value_or(m_environment.icon_directory)));
    std::swap(m_files, files);
    if (auto shown = show_icon(); !shown) {
        std::swap(m_files, files);
        return shown;
    }
    return {};
}

// Template icons are a macOS notion: the icon is shown as it is.
void GtkTrayIcon::set_icon_as_template(bool) { }

// StatusNotifierItem panels open the menu on their own terms (AppIndicator
// marks its items as menus); there is no left click to give it to.
void GtkTrayIcon::set_menu_on_left_click(bool) { }

} // namespace vinca::gtk
