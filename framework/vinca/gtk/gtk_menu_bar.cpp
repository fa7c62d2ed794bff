/*
 * Builds a fixed GTK menu bar from a Menu of submenus of PredefinedItems and matches key events
 * against their accelerators. An accelerator becomes a lower-case GDK key value plus Shift,
 * Control, Alt (Mod1) and Super masks. That one translation serves both the shortcuts shown on
 * labels and the matching of key events, here and in the live menus.
 */
#include "vinca/gtk/gtk_menu_bar.hpp"

#include "vinca/menu_label.hpp"

namespace vinca::gtk {
namespace {

// Any other state bits, such as Caps Lock or mouse buttons, are masked out before shortcuts are
// compared.
constexpr GdkModifierType shortcut_modifiers
    = GdkModifierType(GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK);

// Points into the view's m_on_activate and into the items of its shared menu, so it is usable only
// while the view lives.
struct Activation {
    const MenuActivation* on_activate;
    const PredefinedItem* item;
};

void on_item_activate(GtkMenuItem*, gpointer data)
{
    auto* activation = static_cast<Activation*>(data);
    (*activation->on_activate)(*activation->item);
}

} // namespace

bool to_gdk_accelerator(const Accelerator& accelerator, guint& key, GdkModifierType& modifiers)
{
    // Lowering makes "S" and "s" name the same key. An unknown name gives GDK_KEY_VoidSymbol and
    // false. For example, "s" with Control gives GDK_KEY_s with GDK_CONTROL_MASK.
    key = gdk_keyval_to_lower(gdk_keyval_from_name(accelerator.key.c_str()));
    if (key == GDK_KEY_VoidSymbol || key == 0)
        return false;
    unsigned mask = 0;
    if (has_modifier(accelerator.modifiers, Modifiers::Shift))
        mask |= GDK_SHIFT_MASK;
    if (has_modifier(accelerator.modifiers, Modifiers::Control))
        mask |= GDK_CONTROL_MASK;
    if (has_modifier(accelerator.modifiers, Modifiers::Alt))
        mask |= GDK_MOD1_MASK;
    if (has_modifier(accelerator.modifiers, Modifiers::Super))
        mask |= GDK_SUPER_MASK;
    modifiers = GdkModifierType(mask);
    return true;
}

GtkMenuBarView::GtkMenuBarView(std::shared_ptr<const Menu> menu, MenuActivation on_activate)
    : m_menu(std::move(menu))
    , m_on_activate(std::move(on_activate))
    , m_bar(gtk_menu_bar_new())
{
    // Each submenu becomes a mnemonic title in the bar, with its items appended in order.
    for (const Submenu& submenu : m_menu->submenus) {
        GtkWidget* title = gtk_menu_item_new_with_mnemonic(underscore_mnemonics(submenu.text).c_str());
        gtk_widget_set_sensitive(title, submenu.enabled);
        GtkWidget* menu_widget = gtk_menu_new();
        for (const PredefinedItem& item : submenu.items)
            gtk_menu_shell_append(GTK_MENU_SHELL(menu_widget), build_item(item));
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(title), menu_widget);
        gtk_menu_shell_append(GTK_MENU_SHELL(m_bar), title);
    }
}

GtkWidget* GtkMenuBarView::build_item(const PredefinedItem& item)
{
    if (item.kind == PredefinedKind::Separator)
        return gtk_separator_menu_item_new();

    GtkWidget* widget = gtk_menu_item_new_with_mnemonic(underscore_mnemonics(item.text).c_str());
    gtk_widget_set_sensitive(widget, item.enabled);
    if (item.kind == PredefinedKind::Services) {
        // The system offers no services here: the submenu stays empty.
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), gtk_menu_new());
        return widget;
    }

    // Left unset here and read only when to_gdk_accelerator succeeds.
    guint key;
    GdkModifierType modifiers;
    if (item.accelerator && to_gdk_accelerator(*item.accelerator, key, modifiers))
        gtk_accel_label_set_accel(GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(widget))), key, modifiers);

    // Each connection owns its Activation; the closure's destroy notifier deletes it when the
    // handler is disconnected or the widget goes.
    g_signal_connect_data(
        widget, "activate", G_CALLBACK(on_item_activate), new Activation{&m_on_activate, &item},
        [](gpointer data, GClosure*) { delete static_cast<Activation*>(data); }, GConnectFlags(0));
    return widget;
}

bool is_shortcut_key(const GdkEventKey& event, const Accelerator& accelerator)
{
    guint key;
    GdkModifierType modifiers;
    // A Control+s accelerator matches a key event of keyval "S" with Control and Caps Lock: both
    // keys lower to s, and masking drops Caps Lock. Modifiers must match exactly, so
    // Control+Shift+S does not fire it.
    return to_gdk_accelerator(accelerator, key, modifiers) && key == gdk_keyval_to_lower(event.keyval)
        && modifiers == GdkModifierType(event.state & shortcut_modifiers);
}

// Uses the bar's own order: the first enabled item of an enabled submenu wins, and a disabled
// submenu hides all its items.
bool GtkMenuBarView::activate_shortcut(const GdkEventKey& event) const
{
    for (const Submenu& submenu : m_menu->submenus) {
        if (!submenu.enabled)
            continue;
        for (const PredefinedItem& item : submenu.items) {
            if (item.enabled && item.accelerator && is_shortcut_key(event, *item.accelerator)) {
                m_on_activate(item);
                return true;
            }
        }
    }
    return false;
}

} // namespace vinca::gtk
