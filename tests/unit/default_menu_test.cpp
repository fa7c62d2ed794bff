/*
 * Checks the default menu built from a DefaultMenuSource. It covers the six submenus and their
 * items, stored labels with '&' mnemonics (stripped for display by display_label), identifiers
 * drawn from one running counter, escaping of the application name, About metadata, per-system
 * accelerators, and the table of predefined item traits.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "vinca/default_menu.hpp"
#include "vinca/menu_label.hpp"

namespace {

using vinca::Accelerator;
using vinca::Modifiers;
using vinca::PredefinedKind;
using vinca::TargetOs;

// The name parameter lets tests try a missing, empty or blank application name. The package fields
// stay fixed.
vinca::DefaultMenuSource lumora_source(std::optional<std::string> name = "Lumora")
{
    return {.application_name = std::move(name), .package_name = "Lumora", .package_version = "1.0.0"};
}

// Renders a submenu the way a user reads it: separators as "---", other items with their mnemonics
// removed.
std::vector<std::string> shown_items(const vinca::Submenu& submenu)
{
    std::vector<std::string> shown;
    for (const auto& item : submenu.items)
        shown.push_back(item.kind == PredefinedKind::Separator ? "---" : vinca::display_label(item.text));
    return shown;
}

TEST(DefaultMenu, HasTheSixSubmenusWithTheirItemsInOrder)
{
    vinca::Menu menu = vinca::build_default_menu(lumora_source());

    std::vector<std::string> titles;
    for (const auto& submenu : menu.submenus)
        titles.push_back(vinca::display_label(submenu.text));
    EXPECT_EQ(titles, (std::vector<std::string>{"Lumora", "File", "Edit", "View", "Window", "Help"}));

    using Items = std::vector<std::string>;
    EXPECT_EQ(shown_items(menu.submenus[0]),
        (Items{"About Lumora", "---", "Services", "---", "Hide Lumora", "Hide Others", "---", "Quit Lumora"}));
    EXPECT_EQ(shown_items(menu.submenus[1]), (Items{"Close Window"}));
    EXPECT_EQ(shown_items(menu.submenus[2]), (Items{"Undo", "Redo", "---", "Cut", "Copy", "Paste", "Select All"}));
    EXPECT_EQ(shown_items(menu.submenus[3]), (Items{"Toggle Full Screen"}));
    EXPECT_EQ(shown_items(menu.submenus[4]), (Items{"Minimize", "Zoom", "---", "Close Window"}));
    // The Help submenu is built empty.
    EXPECT_EQ(shown_items(menu.submenus[5]), Items{});

    // Window and Help use fixed identifiers, so the counter check below leaves their own ids out.
    EXPECT_EQ(menu.submenus[4].id, vinca::window_menu_id);
    EXPECT_EQ(menu.submenus[5].id, vinca::help_menu_id);
    for (const auto& submenu : menu.submenus) {
        EXPECT_TRUE(submenu.enabled);
        for (const auto& item : submenu.items)
            EXPECT_TRUE(item.enabled);
    }
}

TEST(DefaultMenu, StoredLabelsKeepTheirMnemonics)
{
    vinca::Menu menu = vinca::build_default_menu(lumora_source());
    EXPECT_EQ(menu.submenus[1].items[0].text, "C&lose Window");
    EXPECT_EQ(menu.submenus[2].items[3].text, "Cu&t");
    EXPECT_EQ(menu.submenus[2].items[6].text, "Select &All");
    EXPECT_EQ(menu.submenus[4].items[0].text, "&Minimize");
}

// Identifiers come from one counter in the order of construction: the Window
// items first, then the application menu, File, Edit, View and the menu itself.
TEST(DefaultMenu, IdentifiersFollowTheOrderOfConstruction)
{
    vinca::Menu menu = vinca::build_default_menu(lumora_source());
    const auto& app = menu.submenus[0];
    const auto& window = menu.submenus[4];

    std::vector<std::string> in_order;
    for (const auto& item : window.items)
        in_order.push_back(item.id);
    for (const auto& item : app.items)
        in_order.push_back(item.id);
    in_order.push_back(app.id);
    for (size_t index : {1, 2, 3}) {
        for (const auto& item : menu.submenus[index].items)
            in_order.push_back(item.id);
        in_order.push_back(menu.submenus[index].id);
    }
    in_order.push_back(menu.id);

    // Each id must parse as a decimal number exactly one above the previous one, with no gaps
    // across the whole build.
    for (size_t i = 1; i < in_order.size(); ++i)
        EXPECT_EQ(std::stoull(in_order[i]), std::stoull(in_order[i - 1]) + 1) << "position " << i;

    vinca::Menu copy = vinca::build_default_menu(lumora_source());
    // The counter is never reset between builds, so a second menu's ids all come after the
    // first's. The fixed Window id stays the same.
    EXPECT_GT(std::stoull(copy.id), std::stoull(menu.id)) << "every copy gets fresh identifiers";
    EXPECT_NE(copy.submenus[0].items[0].id, app.items[0].id);
    EXPECT_EQ(copy.submenus[4].id, vinca::window_menu_id);
}

TEST(DefaultMenu, ApplicationNameInAboutHideAndQuit)
{
    struct Case {
        std::optional<std::string> name;
        const char* about;
        const char* hide;
        const char* quit;
    };
    // An '&' in the name is doubled to "&&" so it is not taken as a mnemonic; display_label turns
    // it back into one '&'. A missing, empty or whitespace-only name is dropped, leaving the bare
    // verb with no trailing space.
    const Case cases[] = {
        {"Lumora", "About Lumora", "Hide Lumora", "Quit Lumora"},
        {"R&D Tools", "About R&&D Tools", "Hide R&&D Tools", "Quit R&&D Tools"},
        {std::nullopt, "About", "Hide", "Quit"},
        {"", "About", "Hide", "Quit"},
        {" \t\n", "About", "Hide", "Quit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.value_or("(none)"));
        vinca::Menu menu = vinca::build_default_menu(lumora_source(c.name));
        const auto& items = menu.submenus[0].items;
        // Indices 0, 4 and 7 are the About, Hide and Quit rows of the application submenu.
        EXPECT_EQ(items[0].text, c.about);
        EXPECT_EQ(items[4].text, c.hide);
        EXPECT_EQ(items[7].text, c.quit);
    }
    vinca::Menu menu = vinca::build_default_menu(lumora_source("R&D Tools"));
    EXPECT_EQ(vinca::display_label(menu.submenus[0].items[0].text), "About R&D Tools");
}

TEST(DefaultMenu, AboutCarriesNameAndVersionOnly)
{
    vinca::Menu menu = vinca::build_default_menu(lumora_source());
    const auto& about = menu.submenus[0].items[0].about;
    ASSERT_TRUE(about.has_value());
    EXPECT_EQ(about->name, "Lumora");
    EXPECT_EQ(about->version, "1.0.0");
    EXPECT_FALSE(about->copyright.has_value());
    EXPECT_TRUE(about->authors.empty());

    auto source = lumora_source();
    source.copyright = "© Lumora";
    source.publisher = "Lumora Technology";
    vinca::Menu published = vinca::build_default_menu(source);
    EXPECT_EQ(published.submenus[0].items[0].about->copyright, "© Lumora");
    EXPECT_EQ(published.submenus[0].items[0].about->authors, std::vector<std::string>{"Lumora Technology"});
}

TEST(DefaultMenu, ShortcutsPerSystem)
{
    struct Case {
        PredefinedKind kind;
        std::optional<Accelerator> macos;
        std::optional<Accelerator> on_linux;
    };
    // macOS shortcuts use Super (Command) where Linux uses Control. Full screen differs in shape:
    // Control+Command+F on macOS, a bare F11 on Linux. About, Services, Zoom and Separator have no
    // shortcut on either system.
    const Modifiers cmd = Modifiers::Super;
    const Modifiers ctrl = Modifiers::Control;
    const Case cases[] = {
        {PredefinedKind::About, std::nullopt, std::nullopt},
        {PredefinedKind::Services, std::nullopt, std::nullopt},
        {PredefinedKind::Hide, Accelerator{"h", cmd}, Accelerator{"h", ctrl}},
        {PredefinedKind::HideOthers, Accelerator{"h", Modifiers::Alt | cmd}, Accelerator{"h", Modifiers::Alt | ctrl}},
        {PredefinedKind::Quit, Accelerator{"q", cmd}, Accelerator{"q", ctrl}},
        {PredefinedKind::CloseWindow, Accelerator{"w", cmd}, Accelerator{"w", ctrl}},
        {PredefinedKind::Undo, Accelerator{"z", cmd}, Accelerator{"z", ctrl}},
        {PredefinedKind::Redo, Accelerator{"z", Modifiers::Shift | cmd}, Accelerator{"z", Modifiers::Shift | ctrl}},
        {PredefinedKind::Cut, Accelerator{"x", cmd}, Accelerator{"x", ctrl}},
        {PredefinedKind::Copy, Accelerator{"c", cmd}, Accelerator{"c", ctrl}},
        {PredefinedKind::Paste, Accelerator{"v", cmd}, Accelerator{"v", ctrl}},
        {PredefinedKind::SelectAll, Accelerator{"a", cmd}, Accelerator{"a", ctrl}},
        {PredefinedKind::ToggleFullScreen, Accelerator{"f", ctrl | cmd}, Accelerator{"F11", Modifiers::None}},
        {PredefinedKind::Minimize, Accelerator{"m", cmd}, Accelerator{"m", ctrl}},
        {PredefinedKind::Zoom, std::nullopt, std::nullopt},
        {PredefinedKind::Separator, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        EXPECT_EQ(vinca::default_accelerator(c.kind, TargetOs::MacOS), c.macos);
        EXPECT_EQ(vinca::default_accelerator(c.kind, TargetOs::Linux), c.on_linux);
    }

    // The built menu uses the system's own column.
    vinca::Menu mac = vinca::build_default_menu(lumora_source(), TargetOs::MacOS);
    // build_default_menu takes the target system as an optional second argument.
    vinca::Menu on_linux = vinca::build_default_menu(lumora_source(), TargetOs::Linux);
    EXPECT_EQ(mac.submenus[1].items[0].accelerator, (Accelerator{"w", cmd}));
    EXPECT_EQ(on_linux.submenus[1].items[0].accelerator, (Accelerator{"w", ctrl}));
    EXPECT_EQ(on_linux.submenus[3].items[0].accelerator, (Accelerator{"F11", Modifiers::None}));
}

TEST(DefaultMenu, MacOSActionsAreTheResponderChainSelectors)
{
    std::set<PredefinedKind> seen;
    // The table has one row per kind, and predefined_traits returns a reference into that same
    // table, checked by address.
    for (const auto& row : vinca::predefined_table()) {
        EXPECT_TRUE(seen.insert(row.kind).second) << "one row per kind";
        EXPECT_EQ(&vinca::predefined_traits(row.kind), &row);
    }
    // Sixteen kinds, the same ones listed in the shortcut cases above.
    EXPECT_EQ(seen.size(), 16u);
    EXPECT_EQ(vinca::predefined_traits(PredefinedKind::CloseWindow).macos_selector, "performClose:");
    EXPECT_EQ(vinca::predefined_traits(PredefinedKind::Quit).macos_selector, "terminate:");
    EXPECT_EQ(vinca::predefined_traits(PredefinedKind::Minimize).macos_selector, "performMiniaturize:");
    EXPECT_EQ(vinca::predefined_traits(PredefinedKind::Zoom).macos_selector, "performZoom:");
    EXPECT_EQ(vinca::predefined_traits(PredefinedKind::ToggleFullScreen).macos_selector, "toggleFullScreen:");
    EXPECT_EQ(vinca::predefined_traits(PredefinedKind::SelectAll).macos_selector, "selectAll:");
}

} // namespace
