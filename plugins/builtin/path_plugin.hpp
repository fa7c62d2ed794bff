#pragma once

#include <string>

#include "vinca/plugin.hpp"

namespace vinca::builtin {

// "path": the system's well-known directories (from the backend) and path
// arithmetic, and the page script that tells pages the separators.
class PathPlugin final : public Plugin {
public:
    PathPlugin();

    std::string_view name() const override { return "path"; }
    Result<void> initialize(AppHandle& app, const nlohmann::json& settings) override;
    std::optional<std::string> page_script() const override { return m_script; }
    const CommandTable& commands() const override { return m_commands; }

private:
    std::string m_identifier;
    std::optional<std::string> m_script;
    CommandTable m_commands;
};

} // namespace vinca::builtin
