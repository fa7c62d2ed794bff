#pragma once

#include <gtk/gtk.h>

#include "vinca/menu.hpp"

namespace vinca::gtk {

// Whether the event GTK is handling now is the press of the shortcut's key.
bool handling_shortcut_key(const Accelerator& shortcut);

// Sends the press and release of the shortcut's key to the window, where they
// go to the focused widget as typed keys do.
void send_shortcut_key(GtkWindow* window, const Accelerator& shortcut);

} // namespace vinca::gtk
