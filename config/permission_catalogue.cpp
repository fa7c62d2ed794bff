/*
 * Loads permission groups from JSON documents into a catalogue and resolves capabilities against
 * it into per-command grants and per-plug-in scopes. Each group yields an allow-/deny- permission
 * pair for each listed command, optional scope-only permissions, and named sets whose members may
 * point into other groups. load expands every set once, so unknown members and sets that contain
 * themselves fail at load time. resolve then expands each capability's permissions to leaf
 * permissions and pairs each leaf's commands with the capability's local and remote grants. The
 * first error, naming the group or capability at fault, ends the whole load or resolve.
 */
#include "config/permission_catalogue.hpp"

#include <algorithm>

namespace lumora::config {
namespace {

using vinca::Error;
using vinca::Result;

// Command names use underscores and permission names dashes: is_maximized becomes is-maximized.
std::string dashed(std::string name)
{
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
}

// A missing key gives an empty list, not an error; empty strings are rejected, so every name has
// at least one character.
Result<std::vector<std::string>> string_list(const nlohmann::json& document, const char* key, const std::string& where)
{
    std::vector<std::string> list;
    auto found = document.find(key);
    if (found == document.end())
        return list;
    if (!found->is_array())
        return Error{where + ": \"" + key + "\" is not a list"};
    for (const auto& item : *found) {
        if (!item.is_string() || item.get<std::string>().empty())
            return Error{where + ": \"" + key + "\" holds something other than a non-empty name"};
        list.push_back(item.get<std::string>());
    }
    return list;
}

Result<CatalogueGroup> read_group(const nlohmann::json& document)
{
    if (!document.is_object() || !document.contains("group") || !document["group"].is_string())
        return Error{"a catalogue group without a \"group\" name"};
    CatalogueGroup group;
    group.name = document["group"].get<std::string>();
    const std::string where = "group " + group.name;
    // The plug-in name is optional here, but commands and scope permissions are refused later
    // without it.
    if (auto plugin = document.find("plugin"); plugin != document.end()) {
        if (!plugin->is_string())
            return Error{where + ": \"plugin\" is not a name"};
        group.plugin = plugin->get<std::string>();
    }

    VINCA_TRY(auto commands, string_list(document, "commands", where));
    group.commands = std::move(commands);
    if (!group.commands.empty() && group.plugin.empty())
        return Error{where + ": commands without a plug-in name"};
    // Duplicates are found through the dashed allow- name, so get_size and get-size also collide,
    // since both become allow-get-size.
    for (const std::string& command : group.commands) {
        if (group.permissions.contains("allow-" + dashed(command)))
            return Error{where + ": command " + command + " is listed twice"};
        // Each command gets exactly one allow- and one deny- permission naming only that command;
        // a command open_url gives allow-open-url and deny-open-url.
        group.permissions["allow-" + dashed(command)].allow = {command};
        group.permissions["deny-" + dashed(command)].deny = {command};
    }

    if (auto extras = document.find("permissions"); extras != document.end()) {
        if (!extras->is_object())
            return Error{where + ": \"permissions\" is not an object"};
        // Extra names are checked against the generated ones as well, so an extra permission
        // called allow-open-url clashes with the command's pair.
        for (const auto& [name, permission] : extras->items()) {
            if (group.permissions.contains(name))
                return Error{where + ": permission " + name + " is defined twice"};
            // Permissions of a group's own carry scope values; commands come
            // only from the allow-/deny- pairs.
            if (!permission.is_object() || permission.size() != 1 || !permission.contains("scope")
                || !permission["scope"].is_object())
                return Error{where + ": permission " + name + " must hold exactly one \"scope\" object"};
            if (group.plugin.empty())
                return Error{where + ": scope permission " + name + " without a plug-in name"};
            CataloguePermission& scoped = group.permissions[name];
            for (const auto& [kind, values] : permission["scope"].items()) {
                if ((kind != "allow" && kind != "deny") || !values.is_array())
                    return Error{where + ": permission " + name + " has a scope other than allow and deny lists"};
                auto& target = kind == "allow" ? scoped.scope_allow : scoped.scope_deny;
                // The values are kept as raw JSON and are not checked here.
                target.assign(values.begin(), values.end());
            }
        }
    }

    if (auto sets = document.find("sets"); sets != document.end()) {
        if (!sets->is_object())
            return Error{where + ": \"sets\" is not an object"};
        for (const auto& [name, members] : sets->items()) {
            // A set may not share a permission's name, because expand looks up permissions before
            // sets and such a set could never be reached.
            if (group.permissions.contains(name))
                return Error{where + ": set " + name + " has the name of a permission"};
            VINCA_TRY(auto list, string_list(*sets, name.c_str(), where + " set " + name));
            group.sets[name] = std::move(list);
        }
    }
    return group;
}

// "core:app:default" is the set "default" of the group "core:app".
std::pair<std::string, std::string> split_identifier(const std::string& identifier)
{
    // The last colon splits, so group names may themselves contain colons: "core:app:default"
    // gives group "core:app". A name with no colon gets an empty group, which means the set's own
    // group inside a set and is an error in a capability.
    size_t colon = identifier.rfind(':');
    if (colon == std::string::npos)
        return {{}, identifier};
    return {identifier.substr(0, colon), identifier.substr(colon + 1)};
}

// A grant already present for the command, compared as a whole, is not added again, so two
// capabilities giving the same origin and windows count once.
void add_grant(
    std::map<std::string, std::vector<ResolvedGrant>>& grants, const std::string& command, const ResolvedGrant& grant)
{
    auto& entries = grants[command];
    if (std::find(entries.begin(), entries.end(), grant) == entries.end())
        entries.push_back(grant);
}

void add_scope_values(std::vector<nlohmann::json>& target, const std::vector<nlohmann::json>& values)
{
    for (const auto& value : values) {
        if (std::find(target.begin(), target.end(), value) == target.end())
            target.push_back(value);
    }
}

} // namespace

Result<PermissionCatalogue> PermissionCatalogue::load(const std::vector<nlohmann::json>& groups)
{
    PermissionCatalogue catalogue;
    for (const auto& document : groups) {
        VINCA_TRY(auto group, read_group(document));
        std::string name = group.name;
        // emplace leaves the first group in place and reports the clash.
        if (!catalogue.m_groups.emplace(name, std::move(group)).second)
            return Error{"group " + name + " is defined twice"};
    }
    // Every set member must exist, and no set may contain itself.
    for (const auto& [name, group] : catalogue.m_groups) {
        for (const auto& [set_name, members] : group.sets) {
            // Expansion here only validates; each set gets a fresh leaf set and path, and the
            // collected leaves are dropped.
            std::set<std::pair<std::string, std::string>> leaves;
            std::vector<std::string> path;
            VINCA_TRY_VOID(catalogue.expand(name, set_name, leaves, path));
        }
    }
    return catalogue;
}

size_t PermissionCatalogue::command_count() const
{
    size_t count = 0;
    for (const auto& [name, group] : m_groups)
        count += group.commands.size();
    return count;
}

size_t PermissionCatalogue::permission_count() const
{
    size_t count = 0;
    for (const auto& [name, group] : m_groups)
        count += group.permissions.size();
    return count;
}

size_t PermissionCatalogue::set_count() const
{
    size_t count = 0;
    for (const auto& [name, group] : m_groups)
        count += group.sets.size();
    return count;
}

// Depth-first expansion: a permission name is a leaf; a set name recurses into its members, with
// unqualified members taken from the set's own group. path holds the sets currently being
// expanded, so meeting one already on it is a cycle. A set reached twice along different branches
// is allowed, because each set is popped once its members are done.
Result<void> PermissionCatalogue::expand(const std::string& group_name, const std::string& name,
    std::set<std::pair<std::string, std::string>>& leaves, std::vector<std::string>& path) const
{
    std::string identifier = group_name + ":" + name;
    auto group = m_groups.find(group_name);
    if (group == m_groups.end())
        return Error{"unknown permission group " + group_name + " (in " + identifier + ")"};
    // A name that is both a permission and a set cannot occur, as read_group refuses it, so
    // looking up permissions first is unambiguous.
    if (group->second.permissions.contains(name)) {
        leaves.emplace(group_name, name);
        return {};
    }
    auto set = group->second.sets.find(name);
    if (set == group->second.sets.end())
        return Error{"unknown permission " + identifier};
    if (std::find(path.begin(), path.end(), identifier) != path.end())
        return Error{"permission set " + identifier + " contains itself"};
    path.push_back(identifier);
    for (const std::string& member : set->second) {
        auto [member_group, member_name] = split_identifier(member);
        if (auto expanded = expand(member_group.empty() ? group_name : member_group, member_name, leaves, path);
            !expanded)
            return expanded;
    }
    path.pop_back();
    return {};
}

Result<ResolvedPermissions> PermissionCatalogue::resolve(const std::vector<nlohmann::json>& capabilities) const
{
    ResolvedPermissions resolved;
    for (const auto& capability : capabilities) {
        if (!capability.is_object() || !capability.contains("identifier") || !capability["identifier"].is_string())
            return Error{"a capability without an \"identifier\""};
        const std::string where = "capability " + capability["identifier"].get<std::string>();
        // All four lists are read before any is checked; the first failing one in this order
        // supplies the error.
        auto windows = string_list(capability, "windows", where);
        auto webviews = string_list(capability, "webviews", where);
        auto remote = string_list(capability, "remote", where);
        auto permissions = string_list(capability, "permissions", where);
        for (const auto* list : {&windows, &webviews, &remote, &permissions}) {
            if (!*list)
                return list->error();
        }
        // local defaults to true when the key is absent.
        auto local = capability.value("local", nlohmann::json(true));
        if (!local.is_boolean())
            return Error{where + ": \"local\" is not true or false"};
        // Grants are tied to windows or webviews, so a capability naming neither would admit no
        // caller.
        if (windows.value().empty() && webviews.value().empty())
            return Error{where + ": grants nothing without windows or webviews"};

        // One grant without an address covers local pages when local holds, plus one per remote
        // address; local true with two remote addresses gives three grants, each carrying the same
        // windows and webviews.
        std::vector<ResolvedGrant> grants;
        if (local.get<bool>())
            grants.push_back({{}, windows.value(), webviews.value()});
        for (const std::string& url : remote.value())
            grants.push_back({url, windows.value(), webviews.value()});

        // One leaf set for the whole capability, so a permission reached through several sets or
        // named twice is applied once.
        std::set<std::pair<std::string, std::string>> leaves;
        for (const std::string& identifier : permissions.value()) {
            auto [group, name] = split_identifier(identifier);
            if (group.empty())
                return Error{where + ": permission " + identifier + " names no group"};
            // A fresh path for each permission, since a failed expansion can leave entries on it.
            std::vector<std::string> path;
            if (auto expanded = expand(group, name, leaves, path); !expanded)
                return Error{where + ": " + expanded.error().message};
        }

        // at() finds every entry here, because expand only adds leaves whose group and permission
        // it has just found.
        for (const auto& [group_name, name] : leaves) {
            const CatalogueGroup& group = m_groups.at(group_name);
            const CataloguePermission& permission = group.permissions.at(name);
            for (const ResolvedGrant& grant : grants) {
                for (const std::string& command : permission.allow)
                    add_grant(resolved.allowed, "plugin:" + group.plugin + "|" + command, grant);
                for (const std::string& command : permission.deny)
                    add_grant(resolved.denied, "plugin:" + group.plugin + "|" + command, grant);
            }
            // Scopes are kept per plug-in rather than per grant: values from every capability
            // merge into one list each for allow and deny, with duplicates dropped.
            if (!permission.scope_allow.empty() || !permission.scope_deny.empty()) {
                ResolvedScope& scope = resolved.global_scopes[group.plugin];
                add_scope_values(scope.allow, permission.scope_allow);
                add_scope_values(scope.deny, permission.scope_deny);
            }
        }
    }
    return resolved;
}

} // namespace lumora::config
