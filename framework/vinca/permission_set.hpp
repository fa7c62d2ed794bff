#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "vinca/page_origin.hpp"
#include "vinca/pattern.hpp"

namespace vinca {

// One admission rule for one command.
struct GrantEntry {
    std::optional<Pattern> remote_url; // none: local pages; otherwise remote pages whose address matches
    std::vector<Pattern> windows; // window labels the rule covers
    std::vector<Pattern> webviews; // webview labels the rule covers
    std::optional<std::uint64_t> scope_id; // key into the command scopes

    bool covers_origin(const PageOrigin& origin) const;
    bool covers_labels(std::string_view window, std::string_view webview) const;
};

// Values a command checks its arguments against (the opener's URL patterns).
struct Scope {
    std::vector<nlohmann::json> allow;
    std::vector<nlohmann::json> deny;
};

using GrantMap = std::map<std::string, std::vector<GrantEntry>, std::less<>>;

// The grants and scopes every page command is checked against. Built at
// build time and never changed while the application runs.
struct PermissionSet {
    GrantMap allowed_commands;
    GrantMap denied_commands;
    std::map<std::uint64_t, Scope> command_scopes;
    std::map<std::string, Scope, std::less<>> global_scopes; // by plug-in name
    bool app_permissions = false; // the application guards bare commands of its own

    // The grant entries that admit this call, or nothing when it is refused:
    // a denial for the caller's origin wins; otherwise an allowed entry must
    // cover the origin and the window or webview label. The entries are the
    // set's own, valid as long as the set.
    std::optional<std::vector<const GrantEntry*>> check(
        std::string_view command, std::string_view window, std::string_view webview, const PageOrigin& origin) const;
};

} // namespace vinca
