/*
 * Decides whether a URL or path call is admitted by the opener's scope entries, and maps the
 * "inAppBrowser" name to no application for the launch.
 */
#include "opener/scope_check.hpp"

#include <algorithm>

#include "opener/opener_errors.hpp"
#include "vinca/fs_scope.hpp"

namespace vinca::opener {
namespace {

// URL entries are skipped, and so are path entries whose variable resolved to nothing; neither
// adds anything to the file-system scope.
std::vector<std::string> entry_paths(const std::vector<ScopeEntry>& entries)
{
    std::vector<std::string> paths;
    for (const ScopeEntry& entry : entries) {
        const auto* path = std::get_if<ScopeEntry::Path>(&entry.target);
        if (path && path->path)
            paths.push_back(*path->path);
    }
    return paths;
}

} // namespace

Result<void> check_url(std::string_view url, std::optional<std::string_view> app,
    const std::vector<ScopeEntry>& allowed, const std::vector<ScopeEntry>& denied)
{
    auto matches = [&](const ScopeEntry& entry) { return entry.matches_url(url, app); };
    // A deny match wins: an address matched by both lists is refused, and an empty allowed list
    // refuses every address.
    if (std::any_of(denied.begin(), denied.end(), matches) || std::none_of(allowed.begin(), allowed.end(), matches))
        return forbidden_url_error(url, app);
    return {};
}

Result<void> check_path(std::string_view path, std::optional<std::string_view> app,
    const std::vector<ScopeEntry>& allowed, const std::vector<ScopeEntry>& denied, LeadingDot leading_dot)
{
    // The scope is built anew for each call; a pattern that fails to compile returns FsScope's
    // error instead of the forbidden-path text.
    VINCA_TRY(auto scope, FsScope::create(entry_paths(allowed), entry_paths(denied), leading_dot));
    // Any allowed path entry may accept the application, not only the entry whose path contains
    // the target.
    bool app_accepted = std::any_of(allowed.begin(), allowed.end(), [app](const ScopeEntry& entry) {
        return std::holds_alternative<ScopeEntry::Path>(entry.target) && entry.app.accepts(app);
    });
    if (!app_accepted || !scope.contains(path))
        return forbidden_path_error(path, app);
    return {};
}

std::optional<std::string_view> application_to_launch(std::optional<std::string_view> app)
{
    // Comparing an optional with a string is false when the optional is empty, so no application
    // stays no application.
    if (app == "inAppBrowser")
        return std::nullopt;
    return app;
}

} // namespace vinca::opener
