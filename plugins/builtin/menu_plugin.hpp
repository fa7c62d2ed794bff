#pragma once

#include <map>
#include <memory>
#include <string>

#include "vinca/menu_node.hpp"
#include "vinca/plugin.hpp"

namespace vinca::builtin {

// Menus that pages build from items, submenus, check, icon and standard
// items, change while they are shown, pop up, and set as the application's
// or a window's menu. Activations reach the page on the channel given when
// the item was made.
class MenuPlugin final : public Plugin {
public:
    MenuPlugin();

    std::string_view name() const override { return "menu"; }
    Result<void> initialize(AppHandle&, const nlohmann::json&) override { return {}; }
    const CommandTable& commands() const override { return m_commands; }
    void on_exit(AppHandle&) override;

private:
    CommandTable m_commands;
    // The live menus set by pages, so that setting another returns the one before.
    std::shared_ptr<MenuNode> m_application_menu;
    // A window keeps the menu it shows, and the menu goes with the window.
    std::map<std::string, std::weak_ptr<MenuNode>, std::less<>> m_window_menus;
};

} // namespace vinca::builtin
