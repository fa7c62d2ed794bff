#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>

#include "vinca/menu.hpp"

namespace vinca::gtk {

using MenuActivation = std::function<void(const PredefinedItem&)>;

// A window's menu bar built from the application menu. Items report through
// the activation callback; shortcuts are matched by the window (see
// GtkNativeWindow), after the web page has had the key, so they are shown here
// but not registered as GTK accelerators.
class GtkMenuBarView {
public:
    GtkMenuBarView(std::shared_ptr<const Menu> menu, MenuActivation on_activate);
    GtkMenuBarView(const GtkMenuBarView&) = delete;
    GtkMenuBarView& operator=(const GtkMenuBarView&) = delete;

    GtkWidget* widget() const { return m_bar; }

    // Activates the enabled item whose shortcut the key event is; false when
    // there is none.
    bool activate_shortcut(const GdkEventKey& event) const;

private:
    GtkWidget* build_item(const PredefinedItem& item);

    std::shared_ptr<const Menu> m_menu; // the items the widgets point into
    MenuActivation m_on_activate;
    GtkWidget* m_bar = nullptr; // owned by the window it is packed into
};

// The GDK key and modifiers of a shortcut; false when the key has no GDK name.
bool to_gdk_accelerator(const Accelerator& accelerator, guint& key, GdkModifierType& modifiers);

// Whether the key event is the shortcut: its key, with exactly its modifiers.
bool is_shortcut_key(const GdkEventKey& event, const Accelerator& accelerator);

} // namespace vinca::gtk
