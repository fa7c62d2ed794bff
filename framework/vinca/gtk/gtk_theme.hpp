#pragma once

#include <gtk/gtk.h>

#include "vinca/window_geometry.hpp"

namespace vinca::gtk {

// Whether GTK draws light or dark: a GTK_THEME that names a dark variant
// wins, as it does in GTK itself; then the dark preference and the theme's
// name in the settings.
Theme current_theme(GtkSettings* settings);

} // namespace vinca::gtk
