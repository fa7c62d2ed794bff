/*
 * Serves the page's menu commands: each finds menu nodes by rid in the calling webview's resource
 * table, checks their kind, reads the other arguments and then changes the node or answers with
 * handles. Whenever a node is handed back to the page it gets a fresh MenuResource entry, answered
 * as [rid, id] or [rid, id, kind], even if the node already had an entry. New nodes come from
 * make_menu_node with a MenuOptionsContext that resolves item references and icons against the
 * same table and sends activations on the handler channel. The plugin holds the application menu
 * strongly and each window's menu weakly, so that setting another can answer the one before;
 * on_exit drops both.
 */
#include "builtin/menu_plugin.hpp"

#include <cmath>
#include <limits>

#include "builtin/command_reply.hpp"
#include "builtin/image_resource.hpp"
#include "builtin/menu_options.hpp"
#include "builtin/menu_resource.hpp"
#include "builtin/byte_args.hpp"
#include "vinca/accelerator_text.hpp"
#include "vinca/app_handle.hpp"
#include "vinca/channel.hpp"
#include "vinca/platform.hpp"

namespace vinca::builtin {
namespace {

using json = nlohmann::json;

ResourceTable& table_of(AppHandle& app, const Invoke& invoke)
{
    // Tables are per webview label, so a rid made by one webview does not resolve in another.
    return app.resources(invoke.caller.webview_label);
}

// [rid, id] of a node given a new entry in the caller's table.
json rid_and_id(AppHandle& app, const Invoke& invoke, const std::shared_ptr<MenuNode>& node)
{
    // The table's add gives the new rid; the node keeps its own id, so the answer is [rid, id].
    return json::array({table_of(app, invoke).add(std::make_shared<MenuResource>(node)), node->id()});
}

json rid_id_and_kind(AppHandle& app, const Invoke& invoke, const std::shared_ptr<MenuNode>& node)
{
    json entry = rid_and_id(app, invoke, node);
    // Gives [rid, id, kind], so the page learns the kind of a node it did not make itself, such as
    // a removed or found item.
    entry.push_back(menu_kind_name(node->kind()));
    return entry;
}

Result<std::shared_ptr<MenuNode>> node_by_rid(AppHandle& app, const Invoke& invoke, ResourceId rid)
{
    // A failed lookup gives an error naming the rid, which callers report under the argument they
    // read it from.
    auto resource = table_of(app, invoke).get<MenuResource>(rid);
    if (!resource)
        return Error{"no menu object with rid " + std::to_string(rid)};
    return resource->node();
}

Result<MenuKind> kind_named(const json& value)
{
    // Anything that is not a string, or a string naming no kind, ends in the same error with the
    // value dumped, for example a number 3 gives "unknown menu kind 3".
    auto kind = value.is_string() ? menu_kind_from_name(value.get<std::string>()) : std::nullopt;
    if (!kind)
        return Error{"unknown menu kind " + value.dump()};
    return *kind;
}

Result<std::shared_ptr<MenuNode>> node_of_kind(AppHandle& app, const Invoke& invoke, ResourceId rid, MenuKind kind)
{
    VINCA_TRY(auto node, node_by_rid(app, invoke, rid));
    // The kind must match exactly, so a container looked up under an item's kind fails with both
    // kind names in the message.
    if (node->kind() != kind)
        return Error{"rid " + std::to_string(rid) + " is a " + std::string(menu_kind_name(node->kind())) + ", not a "
            + std::string(menu_kind_name(kind))};
    return node;
}

// The node named by "rid" and "kind".
Result<std::shared_ptr<MenuNode>> read_node(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto rid, args.required<ResourceId>("rid"));
    VINCA_TRY(auto kind_value, args.required<json>("kind"));
    // The kind is checked before the rid is looked up, so a bad kind is reported under "kind" even
    // when the rid is also wrong.
    auto kind = kind_named(kind_value);
    if (!kind)
        return args.failure("kind", kind.error().message);
    auto node = node_of_kind(app, invoke, rid, kind.value());
    if (!node)
        return args.failure("rid", node.error().message);
    return node;
}

// The node of an item reference [rid, kind].
Result<std::shared_ptr<MenuNode>> referenced_node(AppHandle& app, const Invoke& invoke, const json& reference)
{
    // The rid must be a non-negative integer no larger than ResourceId can hold, so the cast below
    // cannot wrap; for example [-1, kind] or ["3", kind] are rejected with the whole reference
    // dumped.
    if (!reference.is_array() || reference.size() != 2 || !reference[0].is_number_integer()
        || reference[0].get<std::int64_t>() < 0
        || reference[0].get<std::int64_t>() > std::numeric_limits<ResourceId>::max())
        return Error{"an item reference must be [rid, kind], got " + reference.dump()};
    VINCA_TRY(auto kind, kind_named(reference[1]));
    return node_of_kind(app, invoke, ResourceId(reference[0].get<std::int64_t>()), kind);
}

Result<std::shared_ptr<MenuNode>> read_container(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto node, read_node(app, invoke, args));
    // Only containers pass; an item's rid with its right kind still fails here, under "kind".
    if (!node->is_container())
        return args.failure("kind", "a " + std::string(menu_kind_name(node->kind())) + " holds no items");
    return node;
}

MenuOptionsContext options_context(AppHandle& app, const Invoke& invoke, std::optional<Channel> handler)
{
    MenuOptionsContext context;
    // find_item and read_icon hold app and invoke by reference, so the context may only be used
    // during the command that built it; on_activate owns its channel and may outlive the call.
    context.find_item = [&app, &invoke](const json& reference) { return referenced_node(app, invoke, reference); };
    context.read_icon = [&app, &invoke](const json& icon) -> Result<Image> {
        auto image = read_image_value(app, invoke.caller.webview_label, icon);
        if (!image)
            return Error{"option \"icon\": " + image.error().message};
        return image;
    };
    // Without a handler on_activate stays empty, so nodes made with this context have no channel
    // to the page.
    if (handler)
        context.on_activate = [channel = std::move(*handler)](const MenuNode& node) { channel.send(node.id()); };
    context.application_name = app.context().package_info.name;
    return context;
}

Result<json> new_menu(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto kind_value, args.required<json>("kind"));
    auto kind = kind_named(kind_value);
    if (!kind)
        return args.failure("kind", kind.error().message);
    VINCA_TRY(auto options, args.optional<json>("options"));
    VINCA_TRY(auto handler_value, args.optional<json>("handler"));
    std::optional<Channel> handler;
    if (handler_value) {
        auto channel = Channel::from_argument(app, invoke.caller.webview_label, *handler_value);
        if (!channel)
            return args.failure("handler", channel.error().message);
        handler = std::move(channel).value();
    }
    // An absent "options" becomes JSON null, which make_menu_node takes as no options.
    auto node = make_menu_node(kind.value(), options.value_or(json()), options_context(app, invoke, handler));
    if (!node)
        return args.failure("options", node.error().message);
    return rid_and_id(app, invoke, node.value());
}

Result<json> create_default(AppHandle& app, const Invoke& invoke, const CommandArgs&)
{
    // The default menu is built from the app's model and gets an entry in the caller's table like
    // any other new node.
    return rid_and_id(app, invoke, MenuNode::from_model(app.make_default_menu()));
}

// Inserts the "items" at the position, which a function of the container gives.
Result<json> add_items(AppHandle& app, const Invoke& invoke, const CommandArgs& args,
    const std::function<Result<std::size_t>(const MenuNode& container)>& position_in)
{
    VINCA_TRY(auto container, read_container(app, invoke, args));
    // The position is worked out before the items are read, once; the loop below then advances it
    // per node so the items keep their order, for example position 2 with three items places them
    // at 2, 3 and 4.
    VINCA_TRY(auto position, position_in(*container));
    VINCA_TRY(auto items_value, args.required<json>("items"));
    // A single item is taken as a list of one.
    const json items = items_value.is_array() && !items_value.empty() && !items_value[0].is_number()
        ? items_value
        : json::array({items_value});
    // A non-empty array whose first element is not a number is a list; anything else, such as a
    // single reference [7, kind], an option object or an empty array, is wrapped as one entry. The
    // context has no handler, so option objects given here make nodes without an activation
    // channel.
    auto nodes = read_menu_items(items, options_context(app, invoke, std::nullopt));
    if (!nodes)
        return args.failure("items", nodes.error().message);
    for (auto& node : nodes.value()) {
        // Insertion stops at the first failure and the nodes already inserted stay in the
        // container.
        if (auto inserted = container->insert(node, position++); !inserted)
            return args.failure("items", inserted.error().message);
    }
    return json(nullptr);
}

Result<json> append(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    // Appending is inserting at the current number of items.
    return add_items(
        app, invoke, args, [](const MenuNode& container) -> Result<std::size_t> { return container.items().size(); });
}

Result<json> prepend(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    return add_items(app, invoke, args, [](const MenuNode&) -> Result<std::size_t> { return std::size_t(0); });
}

Result<json> insert(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    return add_items(app, invoke, args, [&args](const MenuNode& container) -> Result<std::size_t> {
        VINCA_TRY(auto position, args.required<std::uint32_t>("position"));
        // Equal to the size appends; for a container of 3 items positions 0 to 3 are accepted and
        // 4 is reported under "position".
        if (position > container.items().size())
            return args.failure("position",
                "position " + std::to_string(position) + " is past the " + std::to_string(container.items().size())
                    + " items");
        return std::size_t(position);
    });
}

Result<json> remove(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto container, read_container(app, invoke, args));
    VINCA_TRY(auto reference, args.required<json>("item"));
    auto item = referenced_node(app, invoke, reference);
    if (!item)
        return args.failure("item", item.error().message);
    // The container's remove reports whether it held the item; when it did not, nothing changes
    // and the error names "item".
    if (!container->remove(*item.value()))
        return args.failure("item", "the item is not in this menu");
    return json(nullptr);
}

Result<json> remove_at(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto container, read_container(app, invoke, args));
    VINCA_TRY(auto position, args.required<std::uint32_t>("position"));
    // An out-of-range position is not an error here: it answers null, so removing at 3 from 3
    // items gives null.
    if (position >= container->items().size())
        return json(nullptr);
    VINCA_TRY(auto removed, container->remove_at(std::size_t(position)));
    // The removed node gets a new entry so the page can still reach it after it left the
    // container.
    return rid_id_and_kind(app, invoke, removed);
}

Result<json> items(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto container, read_container(app, invoke, args));
    json list = json::array();
    // Every call adds one table entry per item, even for items listed before.
    for (const auto& item : container->items())
        list.push_back(rid_id_and_kind(app, invoke, item));
    return list;
}

Result<json> get(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto container, read_container(app, invoke, args));
    VINCA_TRY(auto id, args.required<std::string>("id"));
    // A missing id answers null rather than an error.
    auto found = container->find(id);
    if (!found)
        return json(nullptr);
    return rid_id_and_kind(app, invoke, found);
}

// The window a command names, or the caller's when it names none.
Result<std::string> read_window(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto label, args.optional<std::string>("window"));
    // Without "window" the caller's own window is used; either way it must be a known webview
    // window or the command fails under "window".
    std::string window = label.value_or(invoke.caller.window_label);
    if (!app.get_webview_window(window))
        return args.failure("window", "no window labelled \"" + window + "\"");
    return window;
}

// A position as the page API sends it: {"x", "y"} in physical pixels, or
// wrapped as {"Physical": {...}} or {"Logical": {...}}.
Result<std::optional<PopupPoint>> read_popup_point(const CommandArgs& args)
{
    VINCA_TRY(auto at, args.optional<json>("at"));
    if (!at)
        return std::optional<PopupPoint>();
    json point = *at;
    PopupPoint::Unit unit = PopupPoint::Unit::Physical;
    // Only an object with exactly one key, "Physical" or "Logical", is unwrapped; for example
    // {"Logical": {"x": 10, "y": 4}} gives a logical point at 10, 4, while {"x": 10, "y": 4} is
    // physical.
    if (point.is_object() && point.size() == 1 && (point.contains("Physical") || point.contains("Logical"))) {
        unit = point.contains("Logical") ? PopupPoint::Unit::Logical : PopupPoint::Unit::Physical;
        point = point.begin().value();
    }
    // 1 << 24 is 16777216, the bound the error message quotes; a coordinate is rejected when it is
    // missing, not a number, or its magnitude is larger.
    constexpr double limit = 1 << 24;
    auto coordinate = [&point](const char* key) -> std::optional<double> {
        auto found = point.is_object() ? point.find(key) : point.end();
        if (!point.is_object() || found == point.end() || !found->is_number() || std::abs(found->get<double>()) > limit)
            return std::nullopt;
        return found->get<double>();
    };
    auto x = coordinate("x");
    auto y = coordinate("y");
    if (!x || !y)
        return args.failure("at", "expected a position {\"x\", \"y\"} within 16777216 pixels, got " + at->dump());
    return std::optional<PopupPoint>(PopupPoint{*x, *y, unit});
}

Result<json> popup(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto node, read_container(app, invoke, args));
    VINCA_TRY(auto window, read_window(app, invoke, args));
    VINCA_TRY(auto at, read_popup_point(args));
    // The node and point are captured by value, so the closure does not depend on this call's
    // locals; an absent "at" is passed on as an empty optional.
    app.with_native_window(window, [node, at](NativeWindow& native) { native.popup_menu(node, at); });
    return json(nullptr);
}

// The object "rid" names, which must be of the given kind.
Result<std::shared_ptr<MenuNode>> read_rid_of_kind(
    AppHandle& app, const Invoke& invoke, const CommandArgs& args, MenuKind kind)
{
    VINCA_TRY(auto rid, args.required<ResourceId>("rid"));
    auto node = node_of_kind(app, invoke, rid, kind);
    if (!node)
        return args.failure("rid", node.error().message);
    return node;
}

Result<json> text(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto node, read_node(app, invoke, args));
    return json(node->text());
}

Result<json> is_enabled(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto node, read_node(app, invoke, args));
    return json(node->enabled());
}

Result<json> set_text(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto node, read_node(app, invoke, args));
    VINCA_TRY(auto text, args.required<std::string>("text"));
    // Only a Menu is refused; other containers take text.
    if (node->kind() == MenuKind::Menu)
        return args.failure("kind", "a Menu has no text");
    node->set_text(std::move(text));
    return json(nullptr);
}

Result<json> set_enabled(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto node, read_node(app, invoke, args));
    VINCA_TRY(auto enabled, args.required<bool>("enabled"));
    node->set_enabled(enabled);
    return json(nullptr);
}

Result<json> set_accelerator(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto node, read_node(app, invoke, args));
    VINCA_TRY(auto text, args.optional<std::string>("accelerator"));
    // Containers are refused before the accelerator is looked at; an absent "accelerator" clears
    // the shortcut, a present one must parse or the parser's message is reported.
    if (node->is_container())
        return args.failure("kind", "a " + std::string(menu_kind_name(node->kind())) + " has no shortcut");
    if (!text) {
        node->set_accelerator(std::nullopt);
        return json(nullptr);
    }
    auto accelerator = parse_accelerator(*text);
    if (!accelerator)
        return args.failure("accelerator", accelerator.error().message);
    node->set_accelerator(std::move(accelerator).value());
    return json(nullptr);
}

Result<json> set_icon(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto node, read_node(app, invoke, args));
    // The kind is checked before the icon argument is read, so a non-Icon node never has its icon
    // argument looked at.
    if (node->kind() != MenuKind::Icon)
        return args.failure("kind", "only an Icon item has an icon");
    VINCA_TRY(auto icon, read_image_argument(app, invoke.caller.webview_label, args, "icon"));
    node->set_icon(std::move(icon));
    return json(nullptr);
}

Result<json> is_checked(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    // Check state is read and set only through a rid whose node is a Check item.
    VINCA_TRY(auto node, read_rid_of_kind(app, invoke, args, MenuKind::Check));
    return json(node->checked());
}

Result<json> set_checked(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto node, read_rid_of_kind(app, invoke, args, MenuKind::Check));
    VINCA_TRY(auto checked, args.required<bool>("checked"));
    node->set_checked(checked);
    return json(nullptr);
}

// The macOS application's Window and Help menus have no counterpart here; the
// menu is still checked, so that a wrong rid is reported as anywhere else.
Result<json> macos_only(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto rid, args.required<ResourceId>("rid"));
    // Any menu kind is accepted; only the rid's existence is checked and the answer is always
    // null.
    if (auto node = node_by_rid(app, invoke, rid); !node)
        return args.failure("rid", node.error().message);
    return json(nullptr);
}

} // namespace

MenuPlugin::MenuPlugin()
{
    // Commands that need no plugin state are registered from this table, each wrapped with its own
    // name for the reply.
    const std::pair<const char*, JsonCommand> commands[] = {
        {"new", new_menu},
        {"create_default", create_default},
        {"append", append},
        {"prepend", prepend},
        {"insert", insert},
        {"remove", remove},
        {"remove_at", remove_at},
        {"items", items},
        {"get", get},
        {"popup", popup},
        {"text", text},
        {"is_enabled", is_enabled},
        {"set_text", set_text},
        {"set_enabled", set_enabled},
        {"set_accelerator", set_accelerator},
        {"set_icon", set_icon},
        {"is_checked", is_checked},
        {"set_checked", set_checked},
        {"set_as_windows_menu_for_nsapp", macos_only},
        {"set_as_help_menu_for_nsapp", macos_only},
    };
    for (const auto& [name, run] : commands)
        m_commands[name] = reply_with_json(name, run);

    // Registered apart because it keeps the menu in m_application_menu; the first time there is no
    // previous menu and the answer is null, otherwise the previous one gets a new entry and is
    // answered as [rid, id].
    m_commands["set_as_app_menu"] = reply_with_json(
        "set_as_app_menu", [this](AppHandle& app, const Invoke& invoke, const CommandArgs& args) -> Result<json> {
            VINCA_TRY(auto menu, read_rid_of_kind(app, invoke, args, MenuKind::Menu));
            auto previous = std::exchange(m_application_menu, menu);
            app.set_application_menu(menu);
            return previous ? rid_and_id(app, invoke, previous) : json(nullptr);
        });
    m_commands["set_as_window_menu"] = reply_with_json(
        "set_as_window_menu", [this](AppHandle& app, const Invoke& invoke, const CommandArgs& args) -> Result<json> {
            VINCA_TRY(auto menu, read_rid_of_kind(app, invoke, args, MenuKind::Menu));
            VINCA_TRY(auto window, read_window(app, invoke, args));
            // The subscript adds an entry for a window seen for the first time; only a weak
            // pointer is stored, so a previous menu that has already been freed locks to null and
            // the answer is null.
            auto previous = std::exchange(m_window_menus[window], menu).lock();
            app.with_native_window(window, [menu](NativeWindow& native) { native.set_window_menu(menu); });
            return previous ? rid_and_id(app, invoke, previous) : json(nullptr);
        });
}

// Releases the plugin's own hold on the menus; the weak window entries never kept a menu alive.
void MenuPlugin::on_exit(AppHandle&)
{
    // The menus hold the channels of their activations.
    m_application_menu.reset();
    m_window_menus.clear();
}

} // namespace vinca::builtin
