#pragma once

#include "vinca/plugin.hpp"

namespace vinca {

// "plugin:__VINCA_CHANNEL__|fetch": hands a page the channel message it was
// told to fetch, named by the request's "Vinca-Channel-Id" header. The
// application registers it itself; a page can only ever fetch what was sent
// to its own webview's current document.
class ChannelFetchPlugin final : public Plugin {
public:
    ChannelFetchPlugin();

    std::string_view name() const override { return "__VINCA_CHANNEL__"; }
    Result<void> initialize(AppHandle&, const nlohmann::json&) override { return {}; }
    const CommandTable& commands() const override { return m_commands; }

private:
    CommandTable m_commands;
};

} // namespace vinca
