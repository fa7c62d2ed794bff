#pragma once

#include <string_view>

#include "vinca/asset_table.hpp"
#include "vinca/context.hpp"
#include "vinca/platform.hpp"

namespace vinca {

// The scheme that serves the embedded front end, and its base address.
inline constexpr std::string_view local_scheme = "vinca";
inline constexpr std::string_view local_scheme_base = "vinca://localhost";

// Answers one request on the local scheme from the asset table, with the
// configured content security policy as a header (none when there is none).
SchemeResponse serve_local_scheme(
    const AssetTable& assets, const SecuritySettings& security, const SchemeRequest& request);

} // namespace vinca
