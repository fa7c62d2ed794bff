#pragma once

#include <gtk/gtk.h>

#include "vinca/menu.hpp"

namespace vinca::gtk {

// Whether the event GTK is handling now is the press of the shortcut's key,
// or of a key sent by send_shortcut_key: the focused widget has had the key.
bool handling_key_of(const Accelerator& shortcut);

// Sends the press and release of the shortcut's key to the window, where they
// go to the focused widget as typed keys do, once GTK has finished what it is
// handling now.
void send_shortcut_key(GtkWindow* window, const Accelerator& shortcut);

} // namespace vinca::gtk
