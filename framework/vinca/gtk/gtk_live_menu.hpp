#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>

#include "vinca/menu_node.hpp"

namespace vinca::gtk {

// Carries out a standard item of a live menu for the window that shows it.
using PredefinedActivation = std::function<void(const PredefinedItem&)>;

// GTK menus that show live menu objects and follow their changes: each
// widget watches its node for as long as the widget exists. Pages choose the
// shape of these menus, so nesting deeper than 32 levels is left out and one
// build makes at most 10,000 items (shared submenus would otherwise multiply).

// A menu bar of the Menu node's items.
GtkWidget* build_live_menu_bar(std::shared_ptr<MenuNode> menu, PredefinedActivation on_predefined);

// A context menu of the node's items, floating: the caller owns it.
GtkWidget* build_live_popup(std::shared_ptr<MenuNode> menu, PredefinedActivation on_predefined);

// Activates the enabled item under the node whose shortcut the key event is;
// false when there is none.
bool activate_live_shortcut(MenuNode& menu, const GdkEventKey& event, const PredefinedActivation& on_predefined);

} // namespace vinca::gtk
