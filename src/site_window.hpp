#pragma once

#include <string_view>
#include <vector>

#include "vinca/app_handle.hpp"
#include "vinca/result.hpp"

namespace lumora {

// How the error of a site address that does not parse begins. It is the
// client's own fatal message, reported as it stands, not as a failed setup.
inline constexpr std::string_view bad_site_address = "SITE_URL 非法";

// Opens window "main" on the site with the client's scripts for its pages.
vinca::Result<void> open_site_window(vinca::AppHandle& app, std::vector<vinca::InitScript> init_scripts);

} // namespace lumora
