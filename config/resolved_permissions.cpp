/*
 * Turns resolved permission tables, whose rows hold patterns and scope values as text, into the
 * vinca::PermissionSet that is used at run time. permission_set sends the allowed and denied rows
 * through grant_map, which compiles each row's remote address, window patterns and webview
 * patterns. It then parses each plug-in's scope text through scope_values. The first pattern or
 * JSON text that fails stops the whole conversion, and its message is prefixed with the command or
 * plug-in concerned.
 */
#include "config/resolved_permissions.hpp"

namespace lumora::config {
namespace {

using vinca::Error;
using vinca::Result;

// Patterns compile in order, and the first one that fails returns its error; any patterns already
// compiled are dropped.
Result<std::vector<vinca::Pattern>> compile_all(std::span<const std::string_view> texts)
{
    std::vector<vinca::Pattern> patterns;
    for (std::string_view text : texts) {
        VINCA_TRY(auto pattern, vinca::Pattern::compile(text));
        patterns.push_back(std::move(pattern));
    }
    return patterns;
}

Result<vinca::GrantMap> grant_map(std::span<const GrantRow> rows)
{
    vinca::GrantMap grants;
    for (const GrantRow& row : rows) {
        vinca::GrantEntry entry;
        // An empty address leaves the entry's remote_url default-constructed.
        if (!row.remote_url.empty()) {
            auto url = vinca::Pattern::compile(row.remote_url);
            if (!url)
                return Error{std::string(row.command) + ": " + url.error().message};
            entry.remote_url = std::move(url).value();
        }
        auto windows = compile_all(row.windows);
        auto webviews = compile_all(row.webviews);
        if (!windows || !webviews)
            return Error{std::string(row.command) + ": " + (!windows ? windows : webviews).error().message};
        entry.windows = std::move(windows).value();
        entry.webviews = std::move(webviews).value();
        // Rows for the same command append under one key, so a command granted twice ends up with
        // two entries.
        grants[std::string(row.command)].push_back(std::move(entry));
    }
    return grants;
}

Result<std::vector<nlohmann::json>> scope_values(std::string_view json)
{
    // With exceptions off, bad text gives a discarded value rather than a throw. "[]" yields an
    // empty list, while "{}" is refused.
    auto values = nlohmann::json::parse(json, nullptr, false);
    if (values.is_discarded() || !values.is_array())
        return Error{"scope values are not a JSON list"};
    return std::vector<nlohmann::json>(values.begin(), values.end());
}

} // namespace

Result<vinca::PermissionSet> permission_set(const ResolvedPermissionTables& tables)
{
    vinca::PermissionSet set;
    VINCA_TRY(auto allowed, grant_map(tables.allowed));
    VINCA_TRY(auto denied, grant_map(tables.denied));
    set.allowed_commands = std::move(allowed);
    set.denied_commands = std::move(denied);
    for (const ScopeRow& row : tables.global_scopes) {
        auto allow = scope_values(row.allow);
        auto deny = scope_values(row.deny);
        if (!allow || !deny)
            return Error{"global scope " + std::string(row.plugin) + ": " + (!allow ? allow : deny).error().message};
        // A later row for the same plug-in replaces an earlier one.
        set.global_scopes[std::string(row.plugin)] = {std::move(allow).value(), std::move(deny).value()};
    }
    return set;
}

} // namespace lumora::config
