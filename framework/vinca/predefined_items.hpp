#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "vinca/menu.hpp"

namespace vinca {

// The systems whose menu conventions the framework knows.
enum class TargetOs { MacOS, Linux };

#ifdef __APPLE__
inline constexpr TargetOs build_os = TargetOs::MacOS;
#else
inline constexpr TargetOs build_os = TargetOs::Linux;
#endif

// One row of the standard-item table: the stored default label and, per
// system, the default shortcut. The macOS row also names the AppKit action
// the item sends along the responder chain; on Linux the backend performs the
// equivalent itself.
struct PredefinedTraits {
    PredefinedKind kind;
    std::string_view label;
    bool names_application; // the label is followed by the application's name
    std::string_view macos_selector;
    std::optional<Accelerator> macos_shortcut;
    std::optional<Accelerator> linux_shortcut;
};

// The whole table, one row per kind, in the order of PredefinedKind.
std::span<const PredefinedTraits> predefined_table();

const PredefinedTraits& predefined_traits(PredefinedKind kind);

std::optional<Accelerator> default_accelerator(PredefinedKind kind, TargetOs os = build_os);

// The stored default label. About, Hide and Quit add a blank and the
// application's name with every "&" doubled; without a name, or with a blank
// one, they keep the bare word.
std::string default_label(PredefinedKind kind, std::optional<std::string_view> application_name);

// A standard item with a fresh identifier, its default label and shortcut.
PredefinedItem make_predefined_item(
    PredefinedKind kind, std::optional<std::string_view> application_name, TargetOs os = build_os);

} // namespace vinca
