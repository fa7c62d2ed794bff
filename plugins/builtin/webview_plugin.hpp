#pragma once

#include <optional>
#include <string>

#include "vinca/plugin.hpp"

namespace vinca::builtin {

// The web views' queries for pages: which there are, where they sit in their
// windows and how large they are. Its page script hands window.print to the
// native side. The developer tools stay out of reach: their command has no
// handler here.
class WebviewPlugin final : public Plugin {
public:
    WebviewPlugin();

    std::string_view name() const override { return "webview"; }
    Result<void> initialize(AppHandle&, const nlohmann::json&) override { return {}; }
    std::optional<std::string> page_script() const override;
    const CommandTable& commands() const override { return m_commands; }

private:
    CommandTable m_commands;
};

} // namespace vinca::builtin
