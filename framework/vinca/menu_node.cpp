/*
 * Keeps the live menu tree that pages edit. Nodes are shared and are built only through the
 * factories, and containers hold their items as shared pointers. Every setter and structural
 * change ends in changed(), which calls the node's watchers. find, contains and insert's cycle
 * check go through one iterative depth-first walk that visits each node once.
 */
#include "vinca/menu_node.hpp"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace vinca {
namespace {

struct KindName {
    MenuKind kind;
    std::string_view name;
};

// Both name lookups scan this one table: a kind missing from it maps to an empty name, and an
// unknown name maps to nullopt.
constexpr std::array kind_names = {
    KindName{MenuKind::Menu, "Menu"},
    KindName{MenuKind::Submenu, "Submenu"},
    KindName{MenuKind::MenuItem, "MenuItem"},
    KindName{MenuKind::Predefined, "Predefined"},
    KindName{MenuKind::Check, "Check"},
    KindName{MenuKind::Icon, "Icon"},
};

} // namespace

std::optional<MenuKind> menu_kind_from_name(std::string_view name)
{
    for (const KindName& entry : kind_names) {
        if (entry.name == name)
            return entry.kind;
    }
    return std::nullopt;
}

std::string_view menu_kind_name(MenuKind kind)
{
    for (const KindName& entry : kind_names) {
        if (entry.kind == kind)
            return entry.name;
    }
    return {};
}

MenuNode::MenuNode(MenuKind kind, std::string id, std::string text)
    : m_kind(kind)
    , m_id(std::move(id))
    , m_text(std::move(text))
{
}

std::shared_ptr<MenuNode> MenuNode::create(MenuKind kind, std::string id, std::string text)
{
    // new is called directly because the constructor is private, which make_shared could not
    // reach.
    return std::shared_ptr<MenuNode>(new MenuNode(kind, std::move(id), std::move(text)));
}

std::shared_ptr<MenuNode> MenuNode::create_predefined(PredefinedItem item)
{
    // The id and text are copied before the item is moved into m_predefined, so the node and its
    // stored item start alike.
    auto node = create(MenuKind::Predefined, item.id, item.text);
    node->m_enabled = item.enabled;
    node->m_accelerator = item.accelerator;
    node->m_predefined = std::move(item);
    return node;
}

std::shared_ptr<MenuNode> MenuNode::from_model(const Menu& menu)
{
    auto bar = create(MenuKind::Menu, menu.id, "");
    for (const Submenu& submenu : menu.submenus) {
        auto node = create(MenuKind::Submenu, submenu.id, submenu.text);
        node->m_enabled = submenu.enabled;
        // Each item is copied, so later edits to the node never reach the Menu model.
        for (const PredefinedItem& item : submenu.items)
            node->m_items.push_back(create_predefined(item));
        bar->m_items.push_back(std::move(node));
    }
    return bar;
}

void MenuNode::set_text(std::string text)
{
    m_text = std::move(text);
    // A Predefined node's label, enabled state and shortcut are mirrored into the stored item, so
    // predefined() reports the current values.
    if (m_predefined)
        m_predefined->text = m_text;
    changed();
}

void MenuNode::set_enabled(bool enabled)
{
    m_enabled = enabled;
    if (m_predefined)
        m_predefined->enabled = enabled;
    changed();
}

void MenuNode::set_checked(bool checked)
{
    m_checked = checked;
    changed();
}

void MenuNode::set_accelerator(std::optional<Accelerator> accelerator)
{
    m_accelerator = std::move(accelerator);
    if (m_predefined)
        m_predefined->accelerator = m_accelerator;
    changed();
}

void MenuNode::set_icon(std::optional<Image> icon)
{
    m_icon = std::move(icon);
    changed();
}

Result<void> MenuNode::insert(std::shared_ptr<MenuNode> item, std::size_t position)
{
    // All checks run before anything changes, so a failed insert leaves the items untouched and
    // notifies no watcher.
    if (!is_container())
        return Error{"a " + std::string(menu_kind_name(m_kind)) + " holds no items"};
    if (item->kind() == MenuKind::Menu)
        return Error{"a Menu cannot be an item of another menu"};
    if (item.get() == this || item->contains(*this))
        return Error{"a submenu cannot be an item of itself"};
    // Positions past the end are clamped: with three items, position 10 inserts as the fourth.
    m_items.insert(m_items.begin() + std::ptrdiff_t(std::min(position, m_items.size())), std::move(item));
    changed();
    return {};
}

Result<std::shared_ptr<MenuNode>> MenuNode::remove_at(std::size_t position)
{
    if (position >= m_items.size())
        return Error{"no item at position " + std::to_string(position) + " of " + std::to_string(m_items.size())};
    // The node is moved out before erasing, so the caller still receives it even if nothing else
    // holds it.
    auto removed = std::move(m_items[position]);
    m_items.erase(m_items.begin() + std::ptrdiff_t(position));
    changed();
    return removed;
}

bool MenuNode::remove(const MenuNode& item)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->get() == &item) {
            m_items.erase(it);
            changed();
            return true;
        }
    }
    return false;
}

namespace {

// Visits every node below the root once, depth first, until visit returns
// true. Iterative, with the nodes seen kept: pages can build menus deep or
// shared enough to overflow a recursion or repeat it exponentially.
template <typename Visit> std::shared_ptr<MenuNode> first_below(const MenuNode& root, Visit visit)
{
    // Children are pushed in reverse, so the back of the stack is the first child and nodes are
    // visited in document order.
    std::vector<std::shared_ptr<MenuNode>> pending(root.items().rbegin(), root.items().rend());
    std::unordered_set<const MenuNode*> seen;
    while (!pending.empty()) {
        auto node = std::move(pending.back());
        pending.pop_back();
        // A node reached a second time through sharing is skipped together with its subtree.
        if (!seen.insert(node.get()).second)
            continue;
        if (visit(*node))
            return node;
        pending.insert(pending.end(), node->items().rbegin(), node->items().rend());
    }
    return nullptr;
}

} // namespace

std::shared_ptr<MenuNode> MenuNode::find(std::string_view id)
{
    return first_below(*this, [id](const MenuNode& node) { return node.id() == id; });
}

bool MenuNode::contains(const MenuNode& node) const
{
    // Only nodes below this one count, and a node does not contain itself, which is why insert
    // also compares the item with this.
    return first_below(*this, [&node](const MenuNode& candidate) { return &candidate == &node; }) != nullptr;
}

void MenuNode::activate()
{
    // The check flips through set_checked, so watchers hear of it before on_activate runs.
    if (m_kind == MenuKind::Check)
        set_checked(!m_checked);
    if (on_activate)
        on_activate(*this);
}

MenuNode::WatchId MenuNode::watch(std::function<void()> changed)
{
    // Pre-increment makes the first id 1, and ids only grow within a node.
    const WatchId id = ++m_next_watch;
    m_watchers.emplace(id, std::move(changed));
    return id;
}

void MenuNode::unwatch(WatchId id)
{
    m_watchers.erase(id);
}

void MenuNode::changed()
{
    // Watchers run in ascending id, which is registration order. The map is iterated directly,
    // hence the rule that a watcher must not add or remove watchers.
    for (const auto& [id, watcher] : m_watchers)
        watcher();
}

} // namespace vinca
