#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "vinca/menu_node.hpp"
#include "vinca/result.hpp"

namespace vinca::builtin {

// What reading menu options needs from the caller's world.
struct MenuOptionsContext {
    // The node behind an item reference [rid, kind] of the caller's webview.
    std::function<Result<std::shared_ptr<MenuNode>>(const nlohmann::json& reference)> find_item;
    // The image of an "icon" option value (rid, path or bytes).
    std::function<Result<Image>(const nlohmann::json& icon)> read_icon;
    // Given to every node made here: how its activations reach the page.
    std::function<void(const MenuNode&)> on_activate;
    std::optional<std::string_view> application_name;
};

// The value of an option of a page's option object, null when it is absent
// or null; an error naming the option when it is not of the type the test
// checks ("a string", "true or false" ...).
Result<const nlohmann::json*> option_member(const nlohmann::json& options, std::string_view key,
    bool (nlohmann::json::*is_type)() const, std::string_view type);

// Makes a menu object of the kind from the page's option object (null for
// none): "id", "text", "enabled", "checked", "accelerator", "icon",
// "nativeIcon" (there are no native icons here: ignored), "items" and, for
// Predefined, "item" (a standard item's name, or {"About": metadata}). Item
// entries are references or option objects, made here with the kind their
// "kind" names or their fields suggest. Errors are reasons, without the
// argument's name.
Result<std::shared_ptr<MenuNode>> make_menu_node(
    MenuKind kind, const nlohmann::json& options, const MenuOptionsContext& context);

// The nodes of a list of item entries, in order.
Result<std::vector<std::shared_ptr<MenuNode>>> read_menu_items(
    const nlohmann::json& items, const MenuOptionsContext& context);

} // namespace vinca::builtin
