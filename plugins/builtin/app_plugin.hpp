#pragma once

#include "vinca/plugin.hpp"

namespace vinca::builtin {

// "app": what the application is (name, version, identifier, framework
// version, bundle kind) and page listeners for application events. The
// application events there are (a back button) belong to other systems:
// here a listener is kept with its page and hears nothing.
class AppPlugin final : public Plugin {
public:
    AppPlugin();

    std::string_view name() const override { return "app"; }
    Result<void> initialize(AppHandle&, const nlohmann::json&) override { return {}; }
    const CommandTable& commands() const override { return m_commands; }

private:
    CommandTable m_commands;
};

} // namespace vinca::builtin
