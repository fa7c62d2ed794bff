#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "opener/scope_entry.hpp"
#include "vinca/pattern.hpp"
#include "vinca/result.hpp"

namespace vinca::opener {

// Whether the opener's scope admits opening an address, with app when the
// call names one: no denied entry may match, and an allowed one must.
// Refusals carry the forbidden-URL text.
Result<void> check_url(std::string_view url, std::optional<std::string_view> app,
    const std::vector<ScopeEntry>& allowed, const std::vector<ScopeEntry>& denied);

// Whether the opener's scope admits opening a file: the path must lie inside
// the file-system scope built from the path entries, and an allowed path entry
// must accept the application (denied entries are not asked about it).
// Refusals carry the forbidden-path text; a path pattern that does not
// compile is its own error.
Result<void> check_path(std::string_view path, std::optional<std::string_view> app,
    const std::vector<ScopeEntry>& allowed, const std::vector<ScopeEntry>& denied, LeadingDot leading_dot);

// The application a launch uses: "inAppBrowser" names none, once the scope
// has seen it.
std::optional<std::string_view> application_to_launch(std::optional<std::string_view> app);

} // namespace vinca::opener
