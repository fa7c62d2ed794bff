/*
 * Helpers for keyboard shortcuts on GTK. One tests whether the event GTK is dispatching is the
 * press of the shortcut's key. The other synthesises the shortcut's press and release and
 * dispatches them as if typed.
 */
#include "vinca/gtk/gtk_shortcut_key.hpp"

#include "vinca/gtk/gtk_menu_bar.hpp"

namespace vinca::gtk {

bool handling_shortcut_key(const Accelerator& shortcut)
{
    // GTK returns a copy of the current event, which is why it is freed here.
    GdkEvent* event = gtk_get_current_event();
    if (!event)
        return false;
    bool pressed = event->type == GDK_KEY_PRESS && is_shortcut_key(event->key, shortcut);
    gdk_event_free(event);
    return pressed;
}

void send_shortcut_key(GtkWindow* window, const Accelerator& shortcut)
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
    // The first keymap entry for the key supplies the hardware keycode and group; with none, they
    // stay as gdk_event_new left them.
    gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), key, &entries, &entry_count);
    guint32 time = gtk_get_current_event_time();
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        // The reference is taken because freeing the event drops one on its window.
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

} // namespace vinca::gtk
