/*
 * Asks the session's file manager over D-Bus to show the given URIs. A std::stop_token can cancel
 * both the bus connection and the call. Any D-Bus failure becomes an Error carrying GLib's
 * message, with the remote error name stripped.
 */
#include "vinca/file_manager.hpp"

#include <gio/gio.h>

#include "vinca/gtk/gobject_ptr.hpp"

namespace vinca {
namespace {

// Takes ownership of the GError, so it is freed on return after its message has been copied into
// the Error.
Error dbus_error(GError* raw_error)
{
    gtk::GErrorPtr error(raw_error);
    // "GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown: ..." says the same twice.
    g_dbus_error_strip_remote_error(error.get());
    return Error{error->message};
}

} // namespace

Result<void> show_items_in_file_manager(const std::vector<std::string>& uris, std::stop_token stop)
{
    gtk::GObjectPtr<GCancellable> cancellable(g_cancellable_new());
    // Runs on a stop request only while on_stop lives, which is until this function returns;
    // cancelling makes the blocking calls below fail with a GError.
    std::stop_callback on_stop(stop, [&cancellable] { g_cancellable_cancel(cancellable.get()); });

    GError* raw_error = nullptr;
    gtk::GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, cancellable.get(), &raw_error));
    if (!bus)
        return dbus_error(raw_error);

    GVariantBuilder items;
    g_variant_builder_init(&items, G_VARIANT_TYPE_STRING_ARRAY);
    for (const std::string& uri : uris) {
        // D-Bus strings must be valid UTF-8, so one bad URI drops the whole request, and clearing
        // the builder frees what it already holds.
        if (!g_utf8_validate(uri.c_str(), static_cast<gssize>(uri.size()), nullptr)) {
            g_variant_builder_clear(&items);
            return Error{"not a UTF-8 text: " + uri};
        }
        g_variant_builder_add(&items, "s", uri.c_str());
    }
    // No start-up notification id: the file manager decides how to come forward.
    GVariant* reply = g_dbus_connection_call_sync(bus.get(), "org.freedesktop.FileManager1",
        "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1", "ShowItems",
        g_variant_new("(ass)", &items, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, cancellable.get(), &raw_error);
    // A null reply means the call failed, was cancelled or found no such service; -1 above selects
    // GDBus's default timeout.
    if (!reply)
        return dbus_error(raw_error);
    // Nothing in the reply is read, so it is only released.
    g_variant_unref(reply);
    return {};
}

} // namespace vinca
