#pragma once

#include <string_view>

// The opener's page scripts (bridge/js/), embedded at build time.
namespace vinca::opener::js {

// Sends links meant for a new window to "open_url" (opener_click.js).
std::string_view click_intercept();

} // namespace vinca::opener::js
