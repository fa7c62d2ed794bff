#pragma once

#include <string_view>

// The opener's page scripts (js/), embedded at build time.
namespace vinca::opener::js {

// Sends links meant for a new window to "open_url" (opener_click.js).
std::string_view click_intercept();

// The opener's namespace over the page API, a global bridge script (opener_api.js).
std::string_view page_api();

} // namespace vinca::opener::js
