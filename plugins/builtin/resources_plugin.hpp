#pragma once

#include "vinca/plugin.hpp"

namespace vinca::builtin {

// "resources": a page releases one of its objects (an image, a menu, a tray
// icon) by number. Only the calling webview's own table is searched.
class ResourcesPlugin final : public Plugin {
public:
    ResourcesPlugin();

    std::string_view name() const override { return "resources"; }
    Result<void> initialize(AppHandle&, const nlohmann::json&) override { return {}; }
    const CommandTable& commands() const override { return m_commands; }

private:
    CommandTable m_commands;
};

} // namespace vinca::builtin
