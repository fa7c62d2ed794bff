#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "vinca/plugin.hpp"

namespace vinca::builtin {

// A framework plug-in that brings a page script and, in time, commands. Its
// script is written when the plug-in is initialised, so a template that does
// not fit its values stops the start instead of reaching a page.
class ScriptedPlugin final : public Plugin {
public:
    using ScriptWriter = std::function<Result<std::string>()>;

    ScriptedPlugin(std::string name, ScriptWriter write_script)
        : m_name(std::move(name))
        , m_write_script(std::move(write_script))
    {
    }

    std::string_view name() const override { return m_name; }
    Result<void> initialize(AppHandle&, const nlohmann::json&) override;
    std::optional<std::string> page_script() const override { return m_script; }

private:
    std::string m_name;
    ScriptWriter m_write_script;
    std::optional<std::string> m_script;
};

} // namespace vinca::builtin
