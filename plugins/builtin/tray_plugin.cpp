/*
 * Turns the pages' tray commands into calls on tray icons kept in each webview's resource table.
 * "new" reads and checks its options, picks or checks an id that is unique among the live icons of
 * all webviews through m_icons, makes the icon and, when a handler channel is given, forwards its
 * clicks and scrolls to it as JSON; it answers [rid, id]. The other commands find an icon by rid
 * in the caller's table, or by id, and change one property or report it. All commands are bodies
 * handed to reply_with_json under their names.
 */
#include "builtin/tray_plugin.hpp"

#include <limits>

#include "builtin/command_reply.hpp"
#include "builtin/image_resource.hpp"
#include "builtin/menu_options.hpp"
#include "builtin/menu_resource.hpp"
#include "vinca/app_handle.hpp"
#include "vinca/channel.hpp"
#include "vinca/tray_icon_files.hpp"

namespace vinca::builtin {
namespace {

using json = nlohmann::json;

// Ids name the icon to the panel and to get_by_id; a page's own is kept short.
constexpr size_t max_id_length = 256;

// Each webview has its own table, so the rids a page sends only reach objects of the calling
// webview.
ResourceTable& table_of(AppHandle& app, const Invoke& invoke)
{
    return app.resources(invoke.caller.webview_label);
}

// A menu as the page API sends it: [rid, kind] of a Menu or Submenu of the
// caller's webview, or its rid alone.
Result<std::shared_ptr<MenuNode>> read_menu(AppHandle& app, const Invoke& invoke, const json& value)
{
    // A two-element array is read as [rid, kind] and only its first element is used, so the kind
    // given is not compared with the object found; any other value, e.g. 7, is taken as the rid
    // itself, and [3] fails below because it is not an integer.
    const json& rid_value = value.is_array() && value.size() == 2 ? value[0] : value;
    // The range check comes before the cast, so a negative or too large number, e.g. -1, cannot
    // wrap into some other rid.
    if (!rid_value.is_number_integer() || rid_value.get<std::int64_t>() < 0
        || rid_value.get<std::int64_t>() > std::numeric_limits<ResourceId>::max())
        return Error{"expected a menu as [rid, kind] or a rid, got " + value.dump()};
    const auto rid = ResourceId(rid_value.get<std::int64_t>());
    auto resource = table_of(app, invoke).get<MenuResource>(rid);
    if (!resource)
        return Error{"no menu object with rid " + std::to_string(rid)};
    // Only a Menu or Submenu can hang under a tray icon; the rid of an item is refused with its
    // kind named.
    if (!resource->node()->is_container())
        return Error{"rid " + std::to_string(rid) + " is a " + std::string(menu_kind_name(resource->node()->kind()))
            + ", not a Menu or Submenu"};
    return resource->node();
}

// An icon value, or the application's own icon for none.
Result<Image> read_icon(AppHandle& app, const Invoke& invoke, const json* value)
{
    // A given value is read as any image the caller's webview may name; only its absence falls
    // back to the application's icon.
    if (value)
        return read_image_value(app, invoke.caller.webview_label, *value);
    // An empty RGBA buffer means the application has no default icon, so there is nothing to fall
    // back to.
    if (app.context().default_window_icon.rgba.empty())
        return Error{"no icon given, and the application has none"};
    return app.context().default_window_icon;
}

// An option of any type, null when it is absent or null.
const json* present(const json& options, std::string_view key)
{
    // A missing key and an explicit null both count as not given, so {"icon": null} still uses the
    // application's icon.
    auto found = options.find(key);
    return found == options.end() || found->is_null() ? nullptr : &*found;
}

json event_payload(const TrayEvent& event, const std::string& id)
{
    // The button is used as an index into this array, so its order must follow the enum's order;
    // buttonState is reported as Up in every click.
    if (const auto* click = std::get_if<TrayClick>(&event)) {
        static constexpr const char* buttons[] = {"Left", "Right", "Middle"};
        return {{"type", "Click"}, {"id", id}, {"button", buttons[int(click->button)]}, {"buttonState", "Up"},
            {"position", {{"x", click->position.x}, {"y", click->position.y}}}};
    }
    // Any event that is not a click is read as a scroll; std::get throws bad_variant_access if the
    // variant holds neither.
    const auto& scroll = std::get<TrayScroll>(event);
    static constexpr const char* directions[] = {"Up", "Down", "Left", "Right"};
    return {{"type", "Scroll"}, {"id", id}, {"delta", scroll.delta}, {"direction", directions[int(scroll.direction)]}};
}

// The options of "new", every one optional: "id", "icon", "menu", "tooltip",
// "title", "tempDirPath", "iconAsTemplate" and "menuOnLeftClick" (or
// "showMenuOnLeftClick"). The error is the reason alone.
Result<TrayIconOptions> read_options(AppHandle& app, const Invoke& invoke, const json& options)
{
    // Null or absent options mean all defaults; any other value that is not an object, e.g. a
    // string, is refused.
    if (!options.is_null() && !options.is_object())
        return Error{"expected an object of options, got " + options.dump()};
    // Reading from an empty object lets every step below treat each option as absent.
    const json& given = options.is_object() ? options : json::object();
    TrayIconOptions read;
    VINCA_TRY(auto id, option_member(given, "id", &json::is_string, "a string"));
    if (id) {
        read.id = id->get<std::string>();
        // A page's id must have 1 to 256 bytes; an empty one is refused here because an empty id
        // later means the plug-in picks one.
        if (read.id.empty() || read.id.size() > max_id_length)
            return Error{"option \"id\" must have 1 to " + std::to_string(max_id_length) + " bytes"};
    }
    // The icon is read even when absent, so a tray made without "icon" gets the application's icon
    // or fails when there is none.
    auto image = read_icon(app, invoke, present(given, "icon"));
    if (!image)
        return Error{"option \"icon\": " + image.error().message};
    read.icon = std::move(image).value();
    // A null or absent menu leaves read.menu empty.
    if (const json* menu = present(given, "menu")) {
        auto node = read_menu(app, invoke, *menu);
        if (!node)
            return Error{"option \"menu\": " + node.error().message};
        read.menu = std::move(node).value();
    }
    VINCA_TRY(auto tooltip, option_member(given, "tooltip", &json::is_string, "a string"));
    if (tooltip)
        read.tooltip = tooltip->get<std::string>();
    VINCA_TRY(auto title, option_member(given, "title", &json::is_string, "a string"));
    if (title)
        read.title = title->get<std::string>();
    VINCA_TRY(auto temp_dir, option_member(given, "tempDirPath", &json::is_string, "a string"));
    if (temp_dir) {
        // The directory is checked before it is stored, so a bad tempDirPath fails the whole "new"
        // call.
        if (auto checked = check_icon_directory(temp_dir->get<std::string>()); !checked)
            return Error{"option \"tempDirPath\": " + checked.error().message};
        read.temp_dir_path = temp_dir->get<std::string>();
    }
    VINCA_TRY(auto as_template, option_member(given, "iconAsTemplate", &json::is_boolean, "true or false"));
    // An absent flag reads as false.
    read.icon_as_template = as_template && as_template->get<bool>();
    // Both names set the same flag; when both are given, showMenuOnLeftClick wins because the loop
    // reads it last.
    for (const char* key : {"menuOnLeftClick", "showMenuOnLeftClick"}) {
        VINCA_TRY(auto on_left, option_member(given, key, &json::is_boolean, "true or false"));
        if (on_left)
            read.menu_on_left_click = on_left->get<bool>();
    }
    return read;
}

// The tray icon "rid" names in the caller's webview.
Result<std::shared_ptr<TrayResource>> read_tray(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto rid, args.required<ResourceId>("rid"));
    // The rid is looked up in the caller's table only, so a page reaches only its own webview's
    // icons.
    auto tray = table_of(app, invoke).get<TrayResource>(rid);
    if (!tray)
        return args.failure("rid", "no tray icon with rid " + std::to_string(rid));
    return tray;
}

std::optional<ResourceId> find_by_id(AppHandle& app, const Invoke& invoke, const std::string& id)
{
    // Scans the caller's tray icons for one whose id is equal to the given id.
    return table_of(app, invoke).find<TrayResource>([&id](const TrayResource& tray) { return tray.id() == id; });
}

Result<json> get_by_id(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto id, args.required<std::string>("id"));
    auto rid = find_by_id(app, invoke, id);
    // Answers the rid as a number, or null when the caller has no icon with that id.
    return rid ? json(*rid) : json(nullptr);
}

// Removing an id that names no icon of the caller is no error: it is gone.
Result<json> remove_by_id(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto id, args.required<std::string>("id"));
    if (auto rid = find_by_id(app, invoke, id))
        table_of(app, invoke).close(*rid);
    return json(nullptr);
}

// Shows the icon "icon" gives, the application's own for none.
Result<void> show_icon(AppHandle& app, const Invoke& invoke, const CommandArgs& args, TrayResource& tray)
{
    // A missing "icon" argument is passed on as a null pointer, which makes read_icon pick the
    // application's icon.
    VINCA_TRY(auto value, args.optional<json>("icon"));
    auto icon = read_icon(app, invoke, value ? &*value : nullptr);
    if (!icon)
        return args.failure("icon", icon.error().message);
    // Failures in reading the icon and in showing it are both reported against the "icon"
    // argument.
    if (auto shown = tray.icon().set_icon(icon.value()); !shown)
        return args.failure("icon", shown.error().message);
    return {};
}

Result<json> set_icon(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto tray, read_tray(app, invoke, args));
    // A bad icon value fails in show_icon before set_icon is called.
    VINCA_TRY_VOID(show_icon(app, invoke, args, *tray));
    return json(nullptr);
}

Result<json> set_menu(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto tray, read_tray(app, invoke, args));
    VINCA_TRY(auto value, args.optional<json>("menu"));
    // An absent "menu" leaves this pointer empty, and that empty pointer is what set_menu
    // receives.
    std::shared_ptr<MenuNode> menu;
    if (value) {
        auto node = read_menu(app, invoke, *value);
        if (!node)
            return args.failure("menu", node.error().message);
        menu = std::move(node).value();
    }
    tray->icon().set_menu(std::move(menu));
    return json(nullptr);
}

Result<json> set_tooltip(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto tray, read_tray(app, invoke, args));
    VINCA_TRY(auto tooltip, args.optional<std::string>("tooltip"));
    tray->icon().set_tooltip(std::move(tooltip));
    return json(nullptr);
}

Result<json> set_title(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto tray, read_tray(app, invoke, args));
    VINCA_TRY(auto title, args.optional<std::string>("title"));
    tray->icon().set_title(std::move(title));
    return json(nullptr);
}

Result<json> set_visible(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto tray, read_tray(app, invoke, args));
    VINCA_TRY(auto visible, args.required<bool>("visible"));
    tray->icon().set_visible(visible);
    return json(nullptr);
}

// A page names the directory, so it must be one that only this user can
// write in; null returns to the application's own.
Result<json> set_temp_dir_path(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto tray, read_tray(app, invoke, args));
    VINCA_TRY(auto path, args.optional<std::string>("path"));
    // Only a named path is checked; nullopt goes to set_temp_dir_path as it is.
    if (path) {
        if (auto checked = check_icon_directory(*path); !checked)
            return args.failure("path", checked.error().message);
    }
    // set_temp_dir_path can fail even after the check, and that failure is also reported against
    // "path".
    if (auto moved = tray->icon().set_temp_dir_path(std::move(path)); !moved)
        return args.failure("path", moved.error().message);
    return json(nullptr);
}

Result<json> set_icon_as_template(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto tray, read_tray(app, invoke, args));
    VINCA_TRY(auto as_template, args.required<bool>("asTemplate"));
    tray->icon().set_icon_as_template(as_template);
    return json(nullptr);
}

Result<json> set_icon_with_as_template(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto tray, read_tray(app, invoke, args));
    // asTemplate is read before the icon is shown, so a missing flag fails without touching the
    // icon; the flag is set only once the icon has shown.
    VINCA_TRY(auto as_template, args.required<bool>("asTemplate"));
    VINCA_TRY_VOID(show_icon(app, invoke, args, *tray));
    tray->icon().set_icon_as_template(as_template);
    return json(nullptr);
}

Result<json> set_show_menu_on_left_click(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto tray, read_tray(app, invoke, args));
    VINCA_TRY(auto on_left, args.required<bool>("onLeft"));
    tray->icon().set_menu_on_left_click(on_left);
    return json(nullptr);
}

} // namespace

TrayPlugin::TrayPlugin()
{
    // Each of these is wrapped under its own name; "new" is added apart because it captures this
    // for m_icons and m_generated.
    const std::pair<const char*, JsonCommand> commands[] = {
        {"get_by_id", get_by_id},
        {"remove_by_id", remove_by_id},
        {"set_icon", set_icon},
        {"set_menu", set_menu},
        {"set_tooltip", set_tooltip},
        {"set_title", set_title},
        {"set_visible", set_visible},
        {"set_temp_dir_path", set_temp_dir_path},
        {"set_icon_as_template", set_icon_as_template},
        {"set_icon_with_as_template", set_icon_with_as_template},
        {"set_show_menu_on_left_click", set_show_menu_on_left_click},
    };
    for (const auto& [name, run] : commands)
        m_commands[name] = reply_with_json(name, run);

    m_commands["new"]
        = reply_with_json("new", [this](AppHandle& app, const Invoke& invoke, const CommandArgs& args) -> Result<json> {
              VINCA_TRY(auto options_value, args.optional<json>("options"));
              auto read = read_options(app, invoke, options_value.value_or(json()));
              if (!read)
                  return args.failure("options", read.error().message);
              TrayIconOptions options = std::move(read).value();
              // Ids of icons already released are dropped first, so their ids are free again and
              // m_icons does not keep dead entries.
              std::erase_if(m_icons, [](const auto& entry) { return entry.second.expired(); });
              // An empty id means the page gave none: tray-1, tray-2 and so on are tried until one
              // is free, e.g. with m_generated at 2 and "tray-3" taken by a page, 3 is tried and
              // skipped and tray-4 is used.
              if (options.id.empty()) {
                  do
                      options.id = "tray-" + std::to_string(++m_generated);
                  while (m_icons.contains(options.id));
              } else if (m_icons.contains(options.id)) {
                  // A page's own id that is live in any webview is refused rather than replaced.
                  return args.failure("options", "a tray icon with id \"" + options.id + "\" already exists");
              }
              // The handler is checked before the icon is made, so a bad handler leaves no icon
              // behind.
              VINCA_TRY(auto handler_value, args.optional<json>("handler"));
              std::optional<Channel> handler;
              if (handler_value) {
                  auto channel = Channel::from_argument(app, invoke.caller.webview_label, *handler_value);
                  if (!channel)
                      return args.failure("handler", channel.error().message);
                  handler = std::move(channel).value();
              }
              auto icon = app.create_tray_icon(options, invoke.caller.window_label);
              if (!icon)
                  return Error{"cannot make the tray icon: " + icon.error().message};
              if (handler) {
                  // The channel and the id are captured by value, so each event carries this
                  // icon's id after options is gone.
                  icon.value()->on_event = [channel = std::move(*handler), id = options.id](
                                               const TrayEvent& event) { channel.send(event_payload(event, id)); };
              }
              // The table holds the strong reference and m_icons only a weak one, so the id
              // becomes free again once the table entry goes.
              auto tray = std::make_shared<TrayResource>(options.id, std::move(icon).value());
              m_icons[options.id] = tray;
              // Answers the new rid and the id, e.g. [5, "tray-1"].
              return json::array({table_of(app, invoke).add(tray), options.id});
          });
}

} // namespace vinca::builtin
