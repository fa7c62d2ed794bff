#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vinca/menu.hpp"
#include "vinca/predefined_items.hpp"

namespace vinca {

struct Context;

// Fixed identifiers of the submenus the system treats specially.
inline constexpr std::string_view window_menu_id = "__vinca_window_menu__";
inline constexpr std::string_view help_menu_id = "__vinca_help_menu__";

// What the default menu is made from.
struct DefaultMenuSource {
    std::optional<std::string> application_name; // as the system knows the running program
    std::string package_name;
    std::string package_version;
    std::optional<std::string> copyright;
    std::optional<std::string> publisher;

    static DefaultMenuSource from(const Context& context, std::optional<std::string> application_name);
};

// The framework's default application menu: the application submenu (About,
// Services, Hide, Hide Others, Quit), File, Edit, View, Window and Help, with
// the standard items of the given system. Each call returns a new copy with
// fresh identifiers, created in a fixed order.
Menu build_default_menu(const DefaultMenuSource& source, TargetOs os = build_os);

} // namespace vinca
