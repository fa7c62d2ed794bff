#include "vinca/default_menu.hpp"

#include <initializer_list>

#include "vinca/context.hpp"
#include "vinca/menu_label.hpp"

namespace vinca {

DefaultMenuSource DefaultMenuSource::from(const Context& context, std::optional<std::string> application_name)
{
    return {
        .application_name = std::move(application_name),
        .package_name = context.package_info.name,
        .package_version = context.package_info.version.to_string(),
        .copyright = context.config.bundle.copyright,
        .publisher = context.config.bundle.publisher,
    };
}

Menu build_default_menu(const DefaultMenuSource& source, TargetOs os)
{
    using K = PredefinedKind;
    // A view into source.application_name, valid for this call; the items lambda captures it by
    // reference for each item it makes.
    std::optional<std::string_view> name = source.application_name;
    auto items = [&](std::initializer_list<K> kinds) {
        std::vector<PredefinedItem> created;
        for (K kind : kinds)
            created.push_back(make_predefined_item(kind, name, os));
        return created;
    };
    // Items first, then their submenu: the submenu's identifier comes after theirs.
    auto submenu = [](std::string title, std::vector<PredefinedItem> entries, std::string_view fixed_id = {}) {
        // A fixed identifier takes nothing from the counter, so Window and Help do not shift the
        // identifiers of the submenus made after them.
        std::string id = fixed_id.empty() ? next_menu_id() : std::string(fixed_id);
        return Submenu{.id = std::move(id), .text = std::move(title), .items = std::move(entries)};
    };

    // The creation order below fixes which identifiers the counter hands out.
    AboutMetadata about{
        .name = source.package_name,
        .version = source.package_version,
        .copyright = source.copyright,
    };
    // The publisher, when given, becomes the About box's only author.
    if (source.publisher)
        about.authors.push_back(*source.publisher);

    // Window and Help are created first although they end the bar; moving them would not change
    // their fixed identifiers, but items they own would take different counter values.
    Submenu window_menu
        = submenu("Window", items({K::Minimize, K::Zoom, K::Separator, K::CloseWindow}), window_menu_id);
    Submenu help_menu = submenu("Help", {}, help_menu_id);

    std::vector<PredefinedItem> application_items
        = items({K::About, K::Separator, K::Services, K::Separator, K::Hide, K::HideOthers, K::Separator, K::Quit});
    // About is the first kind in the list above, so front() is the About item that receives the
    // metadata.
    application_items.front().about = std::move(about);
    // The application submenu is titled with the package name passed through escape_mnemonics, not
    // with the system's application name.
    Submenu application_menu = submenu(escape_mnemonics(source.package_name), std::move(application_items));

    Submenu file_menu = submenu("File", items({K::CloseWindow}));
    Submenu edit_menu
        = submenu("Edit", items({K::Undo, K::Redo, K::Separator, K::Cut, K::Copy, K::Paste, K::SelectAll}));
    Submenu view_menu = submenu("View", items({K::ToggleFullScreen}));

    return Menu{
        .id = next_menu_id(),
        .submenus = {std::move(application_menu), std::move(file_menu), std::move(edit_menu), std::move(view_menu),
            std::move(window_menu), std::move(help_menu)},
    };
}

} // namespace vinca
