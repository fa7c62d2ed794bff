#pragma once

#include <string>

#include "vinca/plugin.hpp"

namespace vinca::builtin {

// "event": pages listen to events by name and target and emit their own.
// Events a page emits reach page listeners only, never the application's
// native hooks, so no page can pass itself off as the framework.
class EventPlugin final : public Plugin {
public:
    EventPlugin();

    std::string_view name() const override { return "event"; }
    Result<void> initialize(AppHandle& app, const nlohmann::json& settings) override;
    std::optional<std::string> page_script() const override { return m_script; }
    const CommandTable& commands() const override { return m_commands; }

private:
    std::optional<std::string> m_script;
    CommandTable m_commands;
};

} // namespace vinca::builtin
