#pragma once

#include <string>
#include <string_view>

#include "vinca/page_origin.hpp"

namespace vinca {

// The command through which pages fetch channel data; it needs no grant.
inline constexpr std::string_view channel_fetch_command = "plugin:__VINCA_CHANNEL__|fetch";

// A full command name split into its parts: "plugin:opener|open_url" is the
// command "open_url" of the plug-in "opener"; a name without the "plugin:"
// prefix is a bare application command.
struct CommandName {
    bool is_plugin = false;
    std::string_view plugin; // empty for a bare command
    std::string_view command; // after the first "|", up to a second one; empty without "|"

    static CommandName parse(std::string_view full_name);
};

enum class Admission { NotNeeded, Needed };

// Whether a call must be admitted by the permission set: every plug-in
// command does (except the channel fetch), and so does every command from a
// remote page or of an application that guards its own commands.
Admission admission_for(std::string_view full_name, PageOrigin::Kind origin, bool app_permissions);

// The rejection texts pages receive.
std::string not_allowed_text(std::string_view full_name);
std::string not_found_text(std::string_view full_name);

} // namespace vinca
