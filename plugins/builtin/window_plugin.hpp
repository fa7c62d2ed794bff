#pragma once

#include <optional>
#include <string>

#include "vinca/plugin.hpp"

namespace vinca::builtin {

// The window's queries for pages (state, title, theme, geometry, monitors,
// the pointer) and the one change they may ask for, the drag region's
// maximise toggle; its page script is the drag-region handler.
class WindowPlugin final : public Plugin {
public:
    WindowPlugin();

    std::string_view name() const override { return "window"; }
    Result<void> initialize(AppHandle&, const nlohmann::json&) override;
    std::optional<std::string> page_script() const override { return m_script; }
    const CommandTable& commands() const override { return m_commands; }

private:
    CommandTable m_commands;
    std::optional<std::string> m_script;
};

} // namespace vinca::builtin
