#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "opener/app_rule.hpp"
#include "vinca/path_variables.hpp"
#include "vinca/pattern.hpp"
#include "vinca/result.hpp"

namespace vinca::opener {

// One scope value of the opener: an address pattern or a path, each with the
// application rule it admits calls under.
struct ScopeEntry {
    struct Url {
        Pattern pattern;
    };
    struct Path {
        std::optional<std::string> path; // none: its variable names no directory here, so it admits no path
    };

    std::variant<Url, Path> target;
    AppRule app;

    // Path entries never match an address.
    bool matches_url(std::string_view url, std::optional<std::string_view> app) const;
};

// Reads a scope value in the URL form {"url": pattern, "app"?} or, failing
// that, the path form {"path": path, "app"?}. Patterns are compiled and path
// variables resolved here; a value of neither form, an "app" of another
// type, a pattern that does not compile or an unknown path variable is a
// reading error.
Result<ScopeEntry> read_scope_entry(const nlohmann::json& value, const DirectoryLookup& directories);

Result<std::vector<ScopeEntry>> read_scope_entries(
    const std::vector<nlohmann::json>& values, const DirectoryLookup& directories);

} // namespace vinca::opener
