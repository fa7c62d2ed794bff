#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vinca/result.hpp"

namespace lumora::config {

// One named permission: it allows or denies commands, or carries scope values
// for its plug-in.
struct CataloguePermission {
    std::vector<std::string> allow; // command names, e.g. "open_url"
    std::vector<std::string> deny;
    std::vector<nlohmann::json> scope_allow;
    std::vector<nlohmann::json> scope_deny;
};

// The permissions of one plug-in: "allow-<command>" and "deny-<command>" for
// each of its commands ("_" written as "-"), any permission of its own, and
// named sets of permissions.
struct CatalogueGroup {
    std::string name; // "core:window", "opener"
    std::string plugin; // the plug-in pages call: "window", "opener"; empty for a group of sets only
    std::vector<std::string> commands;
    std::map<std::string, CataloguePermission> permissions;
    std::map<std::string, std::vector<std::string>> sets; // members: "allow-x", or "group:name" elsewhere
};

// A grant of commands to pages, resolved from a capability.
struct ResolvedGrant {
    std::string remote_url; // empty: local pages
    std::vector<std::string> windows;
    std::vector<std::string> webviews;
    bool operator==(const ResolvedGrant&) const = default;
};

struct ResolvedScope {
    std::vector<nlohmann::json> allow;
    std::vector<nlohmann::json> deny;
};

// What a set of capabilities grants, by full command name
// ("plugin:window|title") and by plug-in for the scopes.
struct ResolvedPermissions {
    std::map<std::string, std::vector<ResolvedGrant>> allowed;
    std::map<std::string, std::vector<ResolvedGrant>> denied;
    std::map<std::string, ResolvedScope> global_scopes;
};

// The catalogue of named permissions, read from one JSON document per group:
//   {"group": "core:app", "plugin": "app", "commands": [...],
//    "permissions": {"allow-x": {"scope": {"allow": [...], "deny": [...]}}},
//    "sets": {"default": ["allow-name", "core:event:default", ...]}}
// It is read at build time only; the application carries what it resolves to.
class PermissionCatalogue {
public:
    static vinca::Result<PermissionCatalogue> load(const std::vector<nlohmann::json>& groups);

    const std::map<std::string, CatalogueGroup>& groups() const { return m_groups; }
    size_t command_count() const;
    size_t permission_count() const;
    size_t set_count() const;

    // Resolves capabilities, each
    //   {"identifier": ..., "local": true, "remote": ["https://*.example.org/*"],
    //    "windows": ["main"], "webviews": [], "permissions": ["core:default", ...]}
    // into grants: one grant per command, origin and capability.
    vinca::Result<ResolvedPermissions> resolve(const std::vector<nlohmann::json>& capabilities) const;

private:
    // Adds the leaf permissions an identifier stands for; sets are expanded.
    vinca::Result<void> expand(const std::string& group, const std::string& name,
        std::set<std::pair<std::string, std::string>>& leaves, std::vector<std::string>& path) const;

    std::map<std::string, CatalogueGroup> m_groups;
};

} // namespace lumora::config
