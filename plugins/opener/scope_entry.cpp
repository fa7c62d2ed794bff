/*
 * Turns scope JSON values into ScopeEntry objects, compiling URL patterns and resolving path
 * variables as each one is read. It also matches addresses against URL entries. A value with a
 * string "url" member is read as a URL entry even if it also has a "path" member.
 */
#include "opener/scope_entry.hpp"

namespace vinca::opener {
namespace {

// The member's value when it is a string; null otherwise.
const nlohmann::json* string_member(const nlohmann::json& value, std::string_view key)
{
    // Anything that is not an object yields null, so a bare string as a scope value falls through
    // to the final error.
    if (!value.is_object())
        return nullptr;
    auto member = value.find(key);
    return member != value.end() && member->is_string() ? &*member : nullptr;
}

const nlohmann::json* app_member(const nlohmann::json& value)
{
    // This runs only after string_member found an object, so value is known to be an object here;
    // the "app" member is returned whatever its type, and AppRule::read judges it.
    auto member = value.find("app");
    return member != value.end() ? &*member : nullptr;
}

} // namespace

bool ScopeEntry::matches_url(std::string_view url, std::optional<std::string_view> call_app) const
{
    const Url* entry = std::get_if<Url>(&target);
    // A Path entry fails the get_if, and the application rule is consulted only after the pattern
    // has matched.
    return entry && entry->pattern.matches(url) && app.accepts(call_app);
}

Result<ScopeEntry> read_scope_entry(const nlohmann::json& value, const DirectoryLookup& directories)
{
    if (const nlohmann::json* url = string_member(value, "url")) {
        // A pattern that fails to compile returns before the "app" member is read.
        VINCA_TRY(auto pattern, Pattern::compile(url->get<std::string>()));
        VINCA_TRY(auto app, AppRule::read(app_member(value)));
        return ScopeEntry{ScopeEntry::Url{std::move(pattern)}, std::move(app)};
    }
    if (const nlohmann::json* path = string_member(value, "path")) {
        // An error from resolve_path_variables fails this entry before its "app" member is read.
        VINCA_TRY(auto resolved, resolve_path_variables(path->get<std::string>(), directories));
        VINCA_TRY(auto app, AppRule::read(app_member(value)));
        return ScopeEntry{ScopeEntry::Path{std::move(resolved)}, std::move(app)};
    }
    return Error{"scope entry " + value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
        + " has neither a \"url\" nor a \"path\" text"};
}

Result<std::vector<ScopeEntry>> read_scope_entries(
    const std::vector<nlohmann::json>& values, const DirectoryLookup& directories)
{
    std::vector<ScopeEntry> entries;
    // One entry is produced per value, and the first value that fails to read fails the whole
    // list.
    entries.reserve(values.size());
    for (const nlohmann::json& value : values) {
        VINCA_TRY(auto entry, read_scope_entry(value, directories));
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace vinca::opener
