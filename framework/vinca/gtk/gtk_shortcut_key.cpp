#include "vinca/gtk/gtk_shortcut_key.hpp"

#include "vinca/gtk/gtk_menu_bar.hpp"

namespace vinca::gtk {

bool handling_key_of(const Accelerator& shortcut)
{
    GdkEvent* event = gtk_get_current_event();
    if (!event)
        return false;
    bool pressed = event->type == GDK_KEY_PRESS && (event->key.send_event || is_shortcut_key(event->key, shortcut));
    gdk_event_free(event);
    return pressed;
}

namespace {

struct PendingKey {
    GtkWindow* window; // a reference of its own
    Accelerator shortcut;
    guint32 time;
};

void send_key(GtkWindow* window, const Accelerator& shortcut, guint32 time)
{
    guint key;
    GdkModifierType modifiers;
    GdkWindow* target = gtk_widget_get_window(GTK_WIDGET(window));
    if (!target || !to_gdk_accelerator(shortcut, key, modifiers))
        return;
    // A held Shift turns a letter into its capital, as on a keyboard.
    if (modifiers & GDK_SHIFT_MASK)
        key = gdk_keyval_to_upper(key);
    GdkDisplay* display = gdk_window_get_display(target);
    GdkKeymapKey* entries = nullptr;
    gint entry_count = 0;
    gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), key, &entries, &entry_count);
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->key.window = GDK_WINDOW(g_object_ref(target));
        event->key.send_event = TRUE;
        event->key.time = time;
        event->key.state = modifiers;
        event->key.keyval = key;
        if (entry_count > 0) {
            event->key.hardware_keycode = guint16(entries[0].keycode);
            event->key.group = guint8(entries[0].group);
        }
        gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
    g_free(entries);
}

} // namespace

void send_shortcut_key(GtkWindow* window, const Accelerator& shortcut)
{
    // Sent once the menu that asked for it has closed and let go of the
    // keyboard; a window destroyed meanwhile has no GDK window and gets nothing.
    auto* pending = new PendingKey{GTK_WINDOW(g_object_ref(window)), shortcut, gtk_get_current_event_time()};
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer data) -> gboolean {
            auto* key = static_cast<PendingKey*>(data);
            send_key(key->window, key->shortcut, key->time);
            return G_SOURCE_REMOVE;
        },
        pending,
        [](gpointer data) {
            auto* key = static_cast<PendingKey*>(data);
            g_object_unref(key->window);
            delete key;
        });
}

} // namespace vinca::gtk
