/*
 * Holds each standard menu item's default label, shortcuts and macOS action in one static table
 * indexed by the kind's numeric value, and builds items from it. predefined_traits fetches a row,
 * and default_accelerator picks the shortcut for a system. default_label appends the application's
 * name where the row asks for it. make_predefined_item combines these with a fresh menu
 * identifier.
 */
#include "vinca/predefined_items.hpp"

#include <array>
#include <cassert>

#include "vinca/menu_label.hpp"

namespace vinca {
namespace {

// macOS shortcuts use the Super modifier as the Command key; Linux shortcuts use Control.
constexpr Modifiers command = Modifiers::Super;
constexpr Modifiers control = Modifiers::Control;

std::optional<Accelerator> shortcut(std::string key, Modifiers modifiers)
{
    return Accelerator{std::move(key), modifiers};
}

const std::array<PredefinedTraits, 16>& table()
{
    using K = PredefinedKind;
    using M = Modifiers;
    // Rows must follow the order of PredefinedKind, because lookups index the array by the kind's
    // value.
    static const std::array<PredefinedTraits, 16> rows = {{
        {K::About, "About", true, "orderFrontStandardAboutPanel:", std::nullopt, std::nullopt},
        {K::Services, "Services", false, "", std::nullopt, std::nullopt},
        {K::Hide, "Hide", true, "hide:", shortcut("h", command), shortcut("h", control)},
        {K::HideOthers, "Hide Others", false, "hideOtherApplications:", shortcut("h", M::Alt | command),
            shortcut("h", M::Alt | control)},
        {K::Quit, "Quit", true, "terminate:", shortcut("q", command), shortcut("q", control)},
        {K::CloseWindow, "C&lose Window", false, "performClose:", shortcut("w", command), shortcut("w", control)},
        {K::Undo, "Undo", false, "undo:", shortcut("z", command), shortcut("z", control)},
        {K::Redo, "Redo", false, "redo:", shortcut("z", M::Shift | command), shortcut("z", M::Shift | control)},
        {K::Cut, "Cu&t", false, "cut:", shortcut("x", command), shortcut("x", control)},
        {K::Copy, "&Copy", false, "copy:", shortcut("c", command), shortcut("c", control)},
        {K::Paste, "&Paste", false, "paste:", shortcut("v", command), shortcut("v", control)},
        {K::SelectAll, "Select &All", false, "selectAll:", shortcut("a", command), shortcut("a", control)},
        // F11 is the full-screen key of Linux desktops.
        {K::ToggleFullScreen, "Toggle Full Screen", false, "toggleFullScreen:", shortcut("f", control | command),
            shortcut("F11", M::None)},
        {K::Minimize, "&Minimize", false, "performMiniaturize:", shortcut("m", command), shortcut("m", control)},
        {K::Zoom, "Zoom", false, "performZoom:", std::nullopt, std::nullopt},
        {K::Separator, "", false, "", std::nullopt, std::nullopt},
    }};
    return rows;
}

bool is_blank(std::string_view text)
{
    // An empty text has no non-whitespace character, so it counts as blank too.
    return text.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos;
}

} // namespace

std::span<const PredefinedTraits> predefined_table()
{
    return table();
}

const PredefinedTraits& predefined_traits(PredefinedKind kind)
{
    // The assert catches a table whose row order has drifted from the enum; without asserts, a
    // mismatch would return another kind's row.
    const PredefinedTraits& row = table()[size_t(kind)];
    assert(row.kind == kind);
    return row;
}

std::optional<Accelerator> default_accelerator(PredefinedKind kind, TargetOs os)
{
    const PredefinedTraits& row = predefined_traits(kind);
    return os == TargetOs::MacOS ? row.macos_shortcut : row.linux_shortcut;
}

std::string default_label(PredefinedKind kind, std::optional<std::string_view> application_name)
{
    const PredefinedTraits& row = predefined_traits(kind);
    std::string label(row.label);
    // Only About, Hide and Quit set names_application. For example, About with "Tom & Jerry" gives
    // "About Tom && Jerry", while a name of "  " leaves "About".
    if (row.names_application && application_name && !is_blank(*application_name))
        label += " " + escape_mnemonics(*application_name);
    return label;
}

PredefinedItem make_predefined_item(PredefinedKind kind, std::optional<std::string_view> application_name, TargetOs os)
{
    // Each call takes a new identifier, so two items of the same kind are still distinct.
    return {
        .id = next_menu_id(),
        .kind = kind,
        .text = default_label(kind, application_name),
        .accelerator = default_accelerator(kind, os),
    };
}

} // namespace vinca
