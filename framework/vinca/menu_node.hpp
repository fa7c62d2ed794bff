#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vinca/image.hpp"
#include "vinca/menu.hpp"
#include "vinca/result.hpp"

namespace vinca {

// The kinds of live menu objects, by the names pages use for them.
enum class MenuKind { Menu, Submenu, MenuItem, Predefined, Check, Icon };

std::optional<MenuKind> menu_kind_from_name(std::string_view name);
std::string_view menu_kind_name(MenuKind kind);

// A menu object that pages build and change while it is shown: a menu bar
// (Menu), a submenu, or an item. Native views watch it and follow every
// change. Main thread only.
class MenuNode {
public:
    // A predefined node takes its kind, label, shortcut and About data from
    // the item; the others start enabled, unchecked, without shortcut or icon.
    static std::shared_ptr<MenuNode> create(MenuKind kind, std::string id, std::string text);
    static std::shared_ptr<MenuNode> create_predefined(PredefinedItem item);

    // A live copy of a menu model: the menu bar, its submenus and their items.
    static std::shared_ptr<MenuNode> from_model(const Menu& menu);

    MenuNode(const MenuNode&) = delete;
    MenuNode& operator=(const MenuNode&) = delete;

    MenuKind kind() const { return m_kind; }
    const std::string& id() const { return m_id; }
    bool is_container() const { return m_kind == MenuKind::Menu || m_kind == MenuKind::Submenu; }

    // The stored label, with "&" mnemonics (see menu_label.hpp).
    const std::string& text() const { return m_text; }
    bool enabled() const { return m_enabled; }
    bool checked() const { return m_checked; }
    const std::optional<Accelerator>& accelerator() const { return m_accelerator; }
    const std::optional<Image>& icon() const { return m_icon; }
    // The standard item behind a Predefined node.
    const std::optional<PredefinedItem>& predefined() const { return m_predefined; }

    void set_text(std::string text);
    void set_enabled(bool enabled);
    void set_checked(bool checked);
    void set_accelerator(std::optional<Accelerator> accelerator);
    void set_icon(std::optional<Image> icon);

    // The items of a Menu or Submenu.
    const std::vector<std::shared_ptr<MenuNode>>& items() const { return m_items; }

    // Inserts at the position (the end when past it). Fails for a node that
    // holds no items, for a menu bar as the item, and for an item that is or
    // contains this node, which would make the menu endless.
    Result<void> insert(std::shared_ptr<MenuNode> item, std::size_t position);
    Result<std::shared_ptr<MenuNode>> remove_at(std::size_t position);
    // Removes the item's first occurrence; false when it is not here.
    bool remove(const MenuNode& item);

    // The first node below this one with the id, depth first.
    std::shared_ptr<MenuNode> find(std::string_view id);
    bool contains(const MenuNode& node) const;

    // A choice of the item by the user: a check item turns over first, then
    // the activation callback runs.
    void activate();
    std::function<void(const MenuNode&)> on_activate;

    // Views register to hear of every change of this node (its state or its
    // items). The watcher must not add or remove watchers of this node.
    using WatchId = std::uint64_t;
    WatchId watch(std::function<void()> changed);
    void unwatch(WatchId id);

private:
    MenuNode(MenuKind kind, std::string id, std::string text);
    void changed();

    MenuKind m_kind;
    std::string m_id;
    std::string m_text;
    bool m_enabled = true;
    bool m_checked = false;
    std::optional<Accelerator> m_accelerator;
    std::optional<Image> m_icon;
    std::optional<PredefinedItem> m_predefined;
    std::vector<std::shared_ptr<MenuNode>> m_items;
    std::map<WatchId, std::function<void()>> m_watchers;
    WatchId m_next_watch = 0;
};

} // namespace vinca
