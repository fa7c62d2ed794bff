/*
 * Builds menu nodes from the option objects a page sends. read_menu_items walks a list in which
 * each entry is either an existing item, looked up through the context, or an option object.
 * make_menu_node type-checks the common options with option_member and creates the node, a
 * standard item when the kind is Predefined. It then applies text, enabled state, check state,
 * accelerator, icon and children in turn. kind_of_entry picks a kind for list entries that give
 * none, and nested item lists recurse through these same functions.
 */
#include "builtin/menu_options.hpp"

#include <array>

#include "vinca/accelerator_text.hpp"
#include "vinca/predefined_items.hpp"

namespace vinca::builtin {
namespace {

struct PredefinedName {
    std::string_view name;
    PredefinedKind kind;
};

// The page's names of the standard items; "Maximize" is the window's zoom.
constexpr std::array predefined_names = {
    PredefinedName{"Separator", PredefinedKind::Separator},
    PredefinedName{"Copy", PredefinedKind::Copy},
    PredefinedName{"Cut", PredefinedKind::Cut},
    PredefinedName{"Paste", PredefinedKind::Paste},
    PredefinedName{"SelectAll", PredefinedKind::SelectAll},
    PredefinedName{"Undo", PredefinedKind::Undo},
    PredefinedName{"Redo", PredefinedKind::Redo},
    PredefinedName{"Minimize", PredefinedKind::Minimize},
    PredefinedName{"Maximize", PredefinedKind::Zoom},
    PredefinedName{"Fullscreen", PredefinedKind::ToggleFullScreen},
    PredefinedName{"Hide", PredefinedKind::Hide},
    PredefinedName{"HideOthers", PredefinedKind::HideOthers},
    PredefinedName{"CloseWindow", PredefinedKind::CloseWindow},
    PredefinedName{"Quit", PredefinedKind::Quit},
    PredefinedName{"Services", PredefinedKind::Services},
    PredefinedName{"About", PredefinedKind::About},
};

// A missing key and a value that is not a string both give nothing, so an About field of the wrong
// type is dropped rather than reported.
std::optional<std::string> optional_text(const nlohmann::json& about, std::string_view key)
{
    auto found = about.find(key);
    if (found == about.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

Result<PredefinedItem> read_predefined(const nlohmann::json& item, std::optional<std::string_view> application_name)
{
    std::string name;
    const nlohmann::json* about = nullptr;
    // The item is either a name string, or an object whose only key is "About", with the metadata
    // as its value; any other object is an error.
    if (item.is_string()) {
        name = item.get<std::string>();
    } else if (item.is_object() && item.size() == 1 && item.begin().key() == "About") {
        name = "About";
        about = &item.begin().value();
    } else {
        return Error{"option \"item\" must name a standard item, got " + item.dump()};
    }
    // The name is matched exactly against predefined_names, so "copy" is unknown while "Copy" is
    // found.
    for (const PredefinedName& entry : predefined_names) {
        if (entry.name != name)
            continue;
        PredefinedItem predefined = make_predefined_item(entry.kind, application_name);
        // Metadata is attached only when the About value is an object, so {"About": null} gives a
        // plain About item.
        if (about && about->is_object()) {
            AboutMetadata metadata;
            metadata.name = optional_text(*about, "name");
            metadata.version = optional_text(*about, "version");
            metadata.copyright = optional_text(*about, "copyright");
            predefined.about = std::move(metadata);
        }
        return predefined;
    }
    return Error{"unknown standard item \"" + name + "\""};
}

// The kind of an option object in a list of items: its "kind", or what its
// fields suggest.
Result<MenuKind> kind_of_entry(const nlohmann::json& options)
{
    // An explicit kind wins. A kind that is not a string, or an unknown name, is an error and
    // never falls back to guessing.
    if (auto kind = options.find("kind"); kind != options.end()) {
        auto named = kind->is_string() ? menu_kind_from_name(kind->get<std::string>()) : std::nullopt;
        if (!named)
            return Error{"unknown menu kind " + kind->dump()};
        return *named;
    }
    // The guesses run in this order, so {"items": [], "checked": true} becomes a Submenu and
    // {"checked": true, "icon": 1} becomes a Check.
    if (options.contains("item"))
        return MenuKind::Predefined;
    if (options.contains("items"))
        return MenuKind::Submenu;
    if (options.contains("checked"))
        return MenuKind::Check;
    if (options.contains("icon"))
        return MenuKind::Icon;
    return MenuKind::MenuItem;
}

} // namespace

// Gives null for a missing or null option, a pointer into options for a value of the expected
// type, and an error otherwise. The pointer is valid only while options lives. For example,
// {"enabled": "yes"} checked with is_boolean gives: option "enabled" must be true or false, got
// "yes".
Result<const nlohmann::json*> option_member(
    const nlohmann::json& options, std::string_view key, bool (nlohmann::json::*is_type)() const, std::string_view type)
{
    auto found = options.find(key);
    if (found == options.end() || found->is_null())
        return static_cast<const nlohmann::json*>(nullptr);
    if (!((*found).*is_type)())
        return Error{"option \"" + std::string(key) + "\" must be " + std::string(type) + ", got " + found->dump()};
    return &*found;
}

Result<std::vector<std::shared_ptr<MenuNode>>> read_menu_items(
    const nlohmann::json& items, const MenuOptionsContext& context)
{
    if (!items.is_array())
        return Error{"items must be a list, got " + items.dump()};
    std::vector<std::shared_ptr<MenuNode>> nodes;
    for (const nlohmann::json& entry : items) {
        // An array entry names an item the page already holds; the context resolves it or supplies
        // the error.
        if (entry.is_array()) {
            VINCA_TRY(auto node, context.find_item(entry));
            nodes.push_back(std::move(node));
        } else if (entry.is_object()) {
            VINCA_TRY(auto kind, kind_of_entry(entry));
            VINCA_TRY(auto node, make_menu_node(kind, entry, context));
            nodes.push_back(std::move(node));
        } else {
            // The first bad entry aborts the whole list, and nothing built so far is returned.
            return Error{"an item must be [rid, kind] or an option object, got " + entry.dump()};
        }
    }
    return nodes;
}

Result<std::shared_ptr<MenuNode>> make_menu_node(
    MenuKind kind, const nlohmann::json& options, const MenuOptionsContext& context)
{
    // Null options stand for an empty object, so a node can be made with no options at all.
    static const nlohmann::json no_options = nlohmann::json::object();
    if (!options.is_null() && !options.is_object())
        return Error{"options must be an object, got " + options.dump()};
    const nlohmann::json& given = options.is_null() ? no_options : options;
    using json = nlohmann::json;

    // Every common option is type-checked up front, so a wrongly typed option fails even when this
    // kind would ignore it.
    VINCA_TRY(auto id, option_member(given, "id", &json::is_string, "a string"));
    VINCA_TRY(auto text, option_member(given, "text", &json::is_string, "a string"));
    VINCA_TRY(auto enabled, option_member(given, "enabled", &json::is_boolean, "true or false"));
    VINCA_TRY(auto checked, option_member(given, "checked", &json::is_boolean, "true or false"));
    VINCA_TRY(auto accelerator, option_member(given, "accelerator", &json::is_string, "a string"));
    VINCA_TRY(auto items, option_member(given, "items", &json::is_array, "a list"));

    std::shared_ptr<MenuNode> node;
    if (kind == MenuKind::Predefined) {
        auto item = given.find("item");
        if (item == given.end())
            return Error{"a Predefined item needs option \"item\""};
        VINCA_TRY(auto predefined, read_predefined(*item, context.application_name));
        // A page-given id is written over the standard item's id.
        if (id)
            predefined.id = id->get<std::string>();
        node = MenuNode::create_predefined(std::move(predefined));
    } else {
        // Without an id, a fresh one comes from next_menu_id; the text starts empty and is set
        // below.
        node = MenuNode::create(kind, id ? id->get<std::string>() : next_menu_id(), "");
    }

    if (text)
        node->set_text(text->get<std::string>());
    if (enabled)
        node->set_enabled(enabled->get<bool>());
    // checked takes effect only on Check items; on other kinds it is ignored.
    if (checked && kind == MenuKind::Check)
        node->set_checked(checked->get<bool>());
    // Containers take no accelerator. A malformed accelerator string fails the whole node.
    if (accelerator && !node->is_container()) {
        VINCA_TRY(auto shortcut, parse_accelerator(accelerator->get<std::string>()));
        node->set_accelerator(std::move(shortcut));
    }
    // An icon is read only for Icon items, through the context's reader; a null icon is skipped.
    if (auto icon = given.find("icon"); kind == MenuKind::Icon && icon != given.end() && !icon->is_null()) {
        VINCA_TRY(auto image, context.read_icon(*icon));
        node->set_icon(std::move(image));
    }
    // Children are appended one at a time at the current end, so they keep their list order. Items
    // given to a node that is not a container are ignored, and a failed insert fails the node.
    if (items && node->is_container()) {
        VINCA_TRY(auto nodes, read_menu_items(*items, context));
        for (auto& item : nodes)
            VINCA_TRY_VOID(node->insert(std::move(item), node->items().size()));
    }
    // Standard items get no activation callback; every other node gets the context's on_activate.
    if (kind != MenuKind::Predefined)
        node->on_activate = context.on_activate;
    return node;
}

} // namespace vinca::builtin
