/*
 * Builds GTK menus from a MenuNode tree and keeps them in step with it. Each item widget and each
 * submenu or bar widget holds a Binding that watches its node. A change either refreshes the
 * item's label, shortcut, state and icon, or destroys and rebuilds a shell's children. Activation
 * goes to the node, or to the caller's PredefinedActivation for standard items. BuildState carries
 * that callback and an item budget through one recursive build. Shortcuts are matched by walking
 * the same tree under the same depth cap.
 */
#include "vinca/gtk/gtk_live_menu.hpp"

#include <vector>

#include "vinca/gtk/gtk_menu_bar.hpp"
#include "vinca/menu_label.hpp"

namespace vinca::gtk {
namespace {

constexpr int max_depth = 32;
constexpr int max_items_per_build = 10000;
constexpr int icon_size = 16;
constexpr const char* binding_key = "vinca-live-menu-binding";

// One per build call and shared by its whole recursion: items_left counts down from 10,000 across
// all nesting levels.
struct BuildState {
    std::shared_ptr<const PredefinedActivation> on_predefined;
    int items_left = max_items_per_build;
};

void fill_shell(GtkMenuShell* shell, const MenuNode& container, BuildState& state, int depth);

// Ties a widget to its node: the watch ends when the widget is destroyed.
struct Binding {
    std::shared_ptr<MenuNode> node;
    std::shared_ptr<const PredefinedActivation> on_predefined;
    int depth = 0;
    // Returned by watch and given back to unwatch when the Binding is deleted.
    MenuNode::WatchId watch = 0;
    gulong activate_handler = 0;

    // Runs when the widget's data is cleared, on destroy or at finalisation, so the watch callback
    // never reaches a gone widget.
    ~Binding() { node->unwatch(watch); }
};

Binding* binding_of(GtkWidget* widget)
{
    return static_cast<Binding*>(g_object_get_data(G_OBJECT(widget), binding_key));
}

void bind_to_node(GtkWidget* widget, std::shared_ptr<MenuNode> node, const BuildState& state, int depth,
    void (*on_change)(GtkWidget*))
{
    auto* binding = new Binding{std::move(node), state.on_predefined, depth};
    // The lambda holds the raw widget pointer; it is only called while the Binding exists, which
    // the destroy handler below bounds.
    binding->watch = binding->node->watch([widget, on_change] { on_change(widget); });
    // g_object_set_data_full deletes the Binding when the key is replaced, cleared or the object
    // finalised.
    g_object_set_data_full(
        G_OBJECT(widget), binding_key, binding, [](gpointer data) { delete static_cast<Binding*>(data); });
    // Ends the watch as the widget goes, not later when it is finalised.
    g_signal_connect(widget, "destroy",
        G_CALLBACK(+[](GtkWidget* gone, gpointer) { g_object_set_data(G_OBJECT(gone), binding_key, nullptr); }),
        nullptr);
}

// Plain and check items hold the accel label directly, while icon items hold a box of image and
// label, whose last accel label is taken.
GtkAccelLabel* accel_label_of(GtkWidget* item)
{
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(item));
    if (GTK_IS_ACCEL_LABEL(child))
        return GTK_ACCEL_LABEL(child);
    if (GTK_IS_BOX(child)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(child));
        GtkAccelLabel* label = nullptr;
        for (GList* entry = children; entry; entry = entry->next) {
            if (GTK_IS_ACCEL_LABEL(entry->data))
                label = GTK_ACCEL_LABEL(entry->data);
        }
        g_list_free(children);
        return label;
    }
    return nullptr;
}

// Only icon items built by new_labelled_item have a box, and their image is packed first.
GtkImage* image_of(GtkWidget* item)
{
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(item));
    if (!GTK_IS_BOX(child))
        return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(child));
    GtkImage* image = children && GTK_IS_IMAGE(children->data) ? GTK_IMAGE(children->data) : nullptr;
    g_list_free(children);
    return image;
}

// Wraps the bytes as an 8-bit RGBA pixbuf with a row stride of width*4; the GBytes can be released
// at once because the pixbuf holds its own reference.
GdkPixbuf* icon_pixbuf(const Image& image)
{
    GBytes* bytes = g_bytes_new(image.rgba.data(), image.rgba.size());
    GdkPixbuf* full = gdk_pixbuf_new_from_bytes(
        bytes, GDK_COLORSPACE_RGB, TRUE, 8, int(image.width), int(image.height), int(image.width) * 4);
    g_bytes_unref(bytes);
    if (image.width <= std::uint32_t(icon_size) && image.height <= std::uint32_t(icon_size))
        return full;
    // Scaled to the menu's icon size, keeping the proportions.
    const double scale = double(icon_size) / double(std::max(image.width, image.height));
    GdkPixbuf* scaled = gdk_pixbuf_scale_simple(
        full, std::max(1, int(image.width * scale)), std::max(1, int(image.height * scale)), GDK_INTERP_BILINEAR);
    g_object_unref(full);
    return scaled;
}

// Brings an item widget in line with its node's state.
void update_item(GtkWidget* widget)
{
    Binding* binding = binding_of(widget);
    if (!binding)
        return;
    const MenuNode& node = *binding->node;
    if (GTK_IS_SEPARATOR_MENU_ITEM(widget))
        return;

    const std::string label = underscore_mnemonics(node.text());
    if (GtkAccelLabel* accel_label = accel_label_of(widget)) {
        gtk_label_set_text_with_mnemonic(GTK_LABEL(accel_label), label.c_str());
        guint key = 0;
        GdkModifierType modifiers = GdkModifierType(0);
        // to_gdk_accelerator may write key before failing, so both are reset; a missing or
        // unnameable accelerator clears the shown shortcut instead of leaving a stale one.
        if (!node.accelerator() || !to_gdk_accelerator(*node.accelerator(), key, modifiers)) {
            key = 0;
            modifiers = GdkModifierType(0);
        }
        gtk_accel_label_set_accel(accel_label, key, modifiers);
    }
    gtk_widget_set_sensitive(widget, node.enabled());

    if (GTK_IS_CHECK_MENU_ITEM(widget)) {
        // Setting the state from here must not count as a choice by the user.
        g_signal_handler_block(widget, binding->activate_handler);
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), node.checked());
        g_signal_handler_unblock(widget, binding->activate_handler);
    }
    // Only icon items have an image; an absent or empty icon clears it.
    if (GtkImage* image = image_of(widget)) {
        if (node.icon() && !node.icon()->rgba.empty()) {
            GdkPixbuf* pixbuf = icon_pixbuf(*node.icon());
            gtk_image_set_from_pixbuf(image, pixbuf);
            g_object_unref(pixbuf);
        } else {
            gtk_image_clear(image);
        }
    }
}

// Rebuilds a menu shell's items after its node's items changed.
void update_shell(GtkWidget* widget)
{
    Binding* binding = binding_of(widget);
    if (!binding)
        return;
    // Destroying the children ends their bindings' watches, and then the shell is refilled from
    // the node's current items at the same depth.
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* entry = children; entry; entry = entry->next)
        gtk_widget_destroy(GTK_WIDGET(entry->data));
    g_list_free(children);
    // A rebuild gets a fresh budget of its own.
    BuildState state{binding->on_predefined};
    fill_shell(GTK_MENU_SHELL(widget), *binding->node, state, binding->depth);
    gtk_widget_show_all(widget);
}

void on_item_activate(GtkMenuItem* item, gpointer)
{
    Binding* binding = binding_of(GTK_WIDGET(item));
    if (!binding)
        return;
    // Kept alive through the activation, which may close the node's last handle.
    std::shared_ptr<MenuNode> node = binding->node;
    // A submenu title only opens its submenu and triggers nothing.
    if (node->kind() == MenuKind::Submenu)
        return;
    if (node->predefined()) {
        (*binding->on_predefined)(*node->predefined());
        return;
    }
    node->activate();
}

// Check nodes get a check item, Icon nodes a box of image and accel label, and all others a plain
// mnemonic item; their text is set later by update_item.
GtkWidget* new_labelled_item(const MenuNode& node)
{
    if (node.kind() == MenuKind::Check)
        return gtk_check_menu_item_new_with_mnemonic("");
    if (node.kind() != MenuKind::Icon)
        return gtk_menu_item_new_with_mnemonic("");
    // An image before an accelerator label, as the deprecated image item had.
    GtkWidget* item = gtk_menu_item_new();
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    GtkWidget* label = gtk_accel_label_new("");
    gtk_label_set_use_underline(GTK_LABEL(label), TRUE);
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    // Lets the label show the accelerators registered on the item.
    gtk_accel_label_set_accel_widget(GTK_ACCEL_LABEL(label), item);
    gtk_box_pack_start(GTK_BOX(box), gtk_image_new(), FALSE, FALSE, 0);
    gtk_box_pack_end(GTK_BOX(box), label, TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(item), box);
    return item;
}

GtkWidget* build_item(const std::shared_ptr<MenuNode>& node, BuildState& state, int depth)
{
    const auto& predefined = node->predefined();
    // Separators get no Binding, so they do not follow later changes of their node.
    if (predefined && predefined->kind == PredefinedKind::Separator)
        return gtk_separator_menu_item_new();

    GtkWidget* item = new_labelled_item(*node);
    bind_to_node(item, node, state, depth, update_item);
    // The handler id is kept so that update_item can block it while setting a check state.
    binding_of(item)->activate_handler = g_signal_connect(item, "activate", G_CALLBACK(on_item_activate), nullptr);
    update_item(item);

    // With max_depth 32, a Submenu node at depth 31 still gets an empty, unbound submenu, and
    // nothing deeper is built; Services items always get an empty one.
    if (node->kind() == MenuKind::Submenu || (predefined && predefined->kind == PredefinedKind::Services)) {
        GtkWidget* submenu = gtk_menu_new();
        // The system offers no services here: that submenu stays empty.
        if (node->kind() == MenuKind::Submenu && depth + 1 < max_depth) {
            bind_to_node(submenu, node, state, depth + 1, update_shell);
            fill_shell(GTK_MENU_SHELL(submenu), *node, state, depth + 1);
        }
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), submenu);
    }
    return item;
}

void fill_shell(GtkMenuShell* shell, const MenuNode& container, BuildState& state, int depth)
{
    for (const auto& node : container.items()) {
        // The post-decrement checks the budget before each item at any level; once it is spent,
        // every remaining fill_shell call returns early.
        if (state.items_left-- <= 0)
            return;
        gtk_menu_shell_append(shell, build_item(node, state, depth));
    }
}

// The top shell is bound at depth 0, so a change to the top node's item list rebuilds the whole
// menu.
GtkWidget* build_shell(GtkWidget* shell, std::shared_ptr<MenuNode> menu, PredefinedActivation on_predefined)
{
    BuildState state{std::make_shared<const PredefinedActivation>(std::move(on_predefined))};
    bind_to_node(shell, menu, state, 0, update_shell);
    fill_shell(GTK_MENU_SHELL(shell), *menu, state, 0);
    gtk_widget_show_all(shell);
    return shell;
}

// Searches depth-first in item order, and the first enabled leaf whose accelerator matches wins. A
// disabled container hides its whole subtree, and containers are never matched themselves.
bool activate_below(MenuNode& container, const GdkEventKey& event, const PredefinedActivation& on_predefined, int depth)
{
    if (depth >= max_depth)
        return false;
    for (const auto& node : container.items()) {
        if (!node->enabled())
            continue;
        if (node->is_container()) {
            if (activate_below(*node, event, on_predefined, depth + 1))
                return true;
            continue;
        }
        if (!node->accelerator() || !is_shortcut_key(event, *node->accelerator()))
            continue;
        // The copied shared_ptr keeps the node alive through an activation that may drop its other
        // handles.
        std::shared_ptr<MenuNode> chosen = node;
        if (chosen->predefined())
            on_predefined(*chosen->predefined());
        else
            chosen->activate();
        return true;
    }
    return false;
}

} // namespace

GtkWidget* build_live_menu_bar(std::shared_ptr<MenuNode> menu, PredefinedActivation on_predefined)
{
    return build_shell(gtk_menu_bar_new(), std::move(menu), std::move(on_predefined));
}

GtkWidget* build_live_popup(std::shared_ptr<MenuNode> menu, PredefinedActivation on_predefined)
{
    return build_shell(gtk_menu_new(), std::move(menu), std::move(on_predefined));
}

bool activate_live_shortcut(MenuNode& menu, const GdkEventKey& event, const PredefinedActivation& on_predefined)
{
    return activate_below(menu, event, on_predefined, 0);
}

} // namespace vinca::gtk
