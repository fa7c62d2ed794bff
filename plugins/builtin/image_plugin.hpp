#pragma once

#include "vinca/plugin.hpp"

namespace vinca::builtin {

// Images for pages: made from RGBA or decoded from a file or encoded bytes,
// kept in the caller's resource table, read back as RGBA and size. Menus and
// tray icons take them as icons.
class ImagePlugin final : public Plugin {
public:
    ImagePlugin();

    std::string_view name() const override { return "image"; }
    Result<void> initialize(AppHandle&, const nlohmann::json&) override { return {}; }
    const CommandTable& commands() const override { return m_commands; }

private:
    CommandTable m_commands;
};

} // namespace vinca::builtin
