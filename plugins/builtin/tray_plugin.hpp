#pragma once

#include <map>
#include <memory>
#include <string>

#include "builtin/tray_resource.hpp"
#include "vinca/plugin.hpp"

namespace vinca::builtin {

// Icons in the system's tray with an image, a menu, a tooltip and a title;
// clicks and wheel steps that the system reports reach the page on the
// channel given when the icon was made.
class TrayPlugin final : public Plugin {
public:
    TrayPlugin();

    std::string_view name() const override { return "tray"; }
    Result<void> initialize(AppHandle&, const nlohmann::json&) override { return {}; }
    const CommandTable& commands() const override { return m_commands; }

private:
    CommandTable m_commands;
    // The live icons by id, of every webview: the panel knows them by it.
    std::map<std::string, std::weak_ptr<TrayResource>, std::less<>> m_icons;
    unsigned m_generated = 0;
};

} // namespace vinca::builtin
