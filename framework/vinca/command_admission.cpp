/*
 * Splits full command names into plug-in and command parts, decides whether a call must be
 * admitted by the permission set, and builds the rejection texts pages receive; not_found_text
 * names only the bare command part, while not_allowed_text keeps the full name.
 */
#include "vinca/command_admission.hpp"

namespace vinca {
namespace {

constexpr std::string_view plugin_prefix = "plugin:";

} // namespace

CommandName CommandName::parse(std::string_view full_name)
{
    // A bare name keeps its whole text as the command: "greet" parses to {false, "", "greet"}.
    if (!full_name.starts_with(plugin_prefix))
        return {false, {}, full_name};
    std::string_view rest = full_name.substr(plugin_prefix.size());
    size_t bar = rest.find('|');
    if (bar == std::string_view::npos)
        return {true, rest, {}};
    std::string_view command = rest.substr(bar + 1);
    // "plugin:opener|open_url|x" gives plugin "opener" and command "open_url"; anything from a
    // second bar on is dropped.
    return {true, rest.substr(0, bar), command.substr(0, command.find('|'))};
}

Admission admission_for(std::string_view full_name, PageOrigin::Kind origin, bool app_permissions)
{
    // Checked before origin and permissions, so the channel fetch skips admission even from a
    // remote page.
    if (full_name == channel_fetch_command)
        return Admission::NotNeeded;
    if (full_name.starts_with(plugin_prefix) || origin == PageOrigin::Kind::Remote || app_permissions)
        return Admission::Needed;
    return Admission::NotNeeded;
}

std::string not_allowed_text(std::string_view full_name)
{
    return "Command " + std::string(full_name) + " not allowed by ACL";
}

std::string not_found_text(std::string_view full_name)
{
    return "Command " + std::string(CommandName::parse(full_name).command) + " not found";
}

} // namespace vinca
