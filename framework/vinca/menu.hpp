#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vinca {

// Modifier keys of a shortcut, as a set of flags. Alt is the Option key and
// Super the Command key on macOS.
enum class Modifiers : unsigned {
    None = 0,
    Shift = 1u << 0,
    Control = 1u << 1,
    Alt = 1u << 2,
    Super = 1u << 3,
};

constexpr Modifiers operator|(Modifiers a, Modifiers b)
{
    return Modifiers(unsigned(a) | unsigned(b));
}

constexpr bool has_modifier(Modifiers set, Modifiers modifier)
{
    return (unsigned(set) & unsigned(modifier)) != 0;
}

// A keyboard shortcut: a lower-case key character ("w") or a key name ("F11"),
// with the modifiers held.
struct Accelerator {
    std::string key;
    Modifiers modifiers = Modifiers::None;

    bool operator==(const Accelerator&) const = default;
};

// The standard items: their kind fixes the default label, the default shortcut
// and the system action.
enum class PredefinedKind {
    About,
    Services,
    Hide,
    HideOthers,
    Quit,
    CloseWindow,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    SelectAll,
    ToggleFullScreen,
    Minimize,
    Zoom,
    Separator,
};

// What the About panel shows. Options without a value are left to the
// system's standard panel.
struct AboutMetadata {
    std::optional<std::string> name;
    std::optional<std::string> version;
    std::optional<std::string> copyright;
    std::vector<std::string> authors; // carried, but not shown by the standard panel
};

// A standard item. Its text is the stored label, with "&" marking the
// mnemonic and "&&" standing for a literal "&".
struct PredefinedItem {
    std::string id;
    PredefinedKind kind = PredefinedKind::Separator;
    std::string text;
    std::optional<Accelerator> accelerator;
    bool enabled = true;
    std::optional<AboutMetadata> about; // only for About
};

struct Submenu {
    std::string id;
    std::string text; // the title, stored like an item's label
    bool enabled = true;
    std::vector<PredefinedItem> items;
};

// A menu bar: an ordered list of submenus.
struct Menu {
    std::string id;
    std::vector<Submenu> submenus;
};

// The identifier for an item or submenu created without one: the next number
// of a process-wide counter, as decimal text. Safe from any thread.
std::string next_menu_id();

} // namespace vinca
