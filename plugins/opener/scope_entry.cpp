#include "opener/scope_entry.hpp"

namespace vinca::opener {
namespace {

// The member's value when it is a string; null otherwise.
const nlohmann::json* string_member(const nlohmann::json& value, std::string_view key)
{
    if (!value.is_object())
        return nullptr;
    auto member = value.find(key);
    return member != value.end() && member->is_string() ? &*member : nullptr;
}

const nlohmann::json* app_member(const nlohmann::json& value)
{
    auto member = value.find("app");
    return member != value.end() ? &*member : nullptr;
}

} // namespace

bool ScopeEntry::matches_url(std::string_view url, std::optional<std::string_view> call_app) const
{
    const Url* entry = std::get_if<Url>(&target);
    return entry && entry->pattern.matches(url) && app.accepts(call_app);
}

Result<ScopeEntry> read_scope_entry(const nlohmann::json& value, const DirectoryLookup& directories)
{
    if (const nlohmann::json* url = string_member(value, "url")) {
        auto pattern = Pattern::compile(url->get<std::string>());
        if (!pattern)
            return pattern.error();
        auto app = AppRule::read(app_member(value));
        if (!app)
            return app.error();
        return ScopeEntry{ScopeEntry::Url{std::move(pattern).value()}, std::move(app).value()};
    }
    if (const nlohmann::json* path = string_member(value, "path")) {
        auto resolved = resolve_path_variables(path->get<std::string>(), directories);
        if (!resolved)
            return resolved.error();
        auto app = AppRule::read(app_member(value));
        if (!app)
            return app.error();
        return ScopeEntry{ScopeEntry::Path{std::move(resolved).value()}, std::move(app).value()};
    }
    return Error{"scope entry " + value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
        + " has neither a \"url\" nor a \"path\" text"};
}

Result<std::vector<ScopeEntry>> read_scope_entries(
    const std::vector<nlohmann::json>& values, const DirectoryLookup& directories)
{
    std::vector<ScopeEntry> entries;
    entries.reserve(values.size());
    for (const nlohmann::json& value : values) {
        auto entry = read_scope_entry(value, directories);
        if (!entry)
            return entry.error();
        entries.push_back(std::move(entry).value());
    }
    return entries;
}

} // namespace vinca::opener
