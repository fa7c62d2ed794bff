#pragma once

#include <gtk/gtk.h>

#include "vinca/menu.hpp"

namespace vinca::gtk {

// The standard About dialog with only the options that have a value; the
// others are left to GTK's defaults. It closes itself when answered.
GtkWidget* make_about_dialog(const AboutMetadata& about);

} // namespace vinca::gtk
