/*
 * Decides whether a page may call a command. Denials for the command are checked first, on origin
 * alone. Then allowed entries are kept if they match both the origin and the window or webview
 * label. The surviving entries are returned by address.
 */
#include "vinca/permission_set.hpp"

#include <algorithm>

namespace vinca {
namespace {

bool any_matches(const std::vector<Pattern>& patterns, std::string_view label)
{
    return std::any_of(
        patterns.begin(), patterns.end(), [&](const Pattern& pattern) { return pattern.matches(label); });
}

} // namespace

bool GrantEntry::covers_origin(const PageOrigin& origin) const
{
    // A local page is covered only by an entry with no remote pattern; a remote page needs a
    // pattern that matches its address.
    if (origin.kind == PageOrigin::Kind::Local)
        return !remote_url;
    return remote_url && remote_url->matches(origin.url);
}

bool GrantEntry::covers_labels(std::string_view window, std::string_view webview) const
{
    return any_matches(webviews, webview) || any_matches(windows, window);
}

std::optional<std::vector<const GrantEntry*>> PermissionSet::check(
    std::string_view command, std::string_view window, std::string_view webview, const PageOrigin& origin) const
{
    // A denial ignores labels: one entry covering the origin refuses the call in every window and
    // webview.
    if (auto denied = denied_commands.find(command); denied != denied_commands.end()) {
        if (std::any_of(denied->second.begin(), denied->second.end(),
                [&](const GrantEntry& entry) { return entry.covers_origin(origin); }))
            return std::nullopt;
    }

    auto allowed = allowed_commands.find(command);
    if (allowed == allowed_commands.end())
        return std::nullopt;
    std::vector<const GrantEntry*> admitting;
    for (const GrantEntry& entry : allowed->second) {
        if (entry.covers_origin(origin) && entry.covers_labels(window, webview))
            admitting.push_back(&entry);
    }
    if (admitting.empty())
        return std::nullopt;
    return admitting;
}

} // namespace vinca
