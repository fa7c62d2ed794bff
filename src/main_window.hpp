#pragma once

#include <string>
#include <string_view>

#include "vinca/app_handle.hpp"
#include "vinca/result.hpp"

namespace lumora {

// What the setup step owns until it runs: the style delivery script, then the
// page lock script (which reads what the first one sets).
struct SetupState {
    std::string style_delivery_script;
    std::string_view lock_script;
};

// How the error of a site address that does not parse begins. It is the
// client's own fatal message, reported as it stands, not as a failed setup.
inline constexpr std::string_view bad_site_address = "SITE_URL 非法";

// The setup step: opens window "main" on the site with both page texts. Its
// errors end the loop and come back as the run's error, so that the guard's
// socket and lock are released before the process ends.
vinca::Result<void> open_main_window(vinca::AppHandle& app, const SetupState& state);

} // namespace lumora
