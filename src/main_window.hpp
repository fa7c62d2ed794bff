#pragma once

#include <string>
#include <string_view>

#include "src/site_window.hpp"
#include "vinca/app_handle.hpp"
#include "vinca/result.hpp"

namespace lumora {

// What the setup step owns until it runs: the style delivery script, then the
// page lock script (which reads what the first one sets).
struct SetupState {
    std::string style_delivery_script;
    std::string_view lock_script;
};

// The setup step: opens window "main" on the site with both page texts. Its
// errors end the loop and come back as the run's error, so that the guard's
// socket and lock are released before the process ends.
vinca::Result<void> open_main_window(vinca::AppHandle& app, const SetupState& state);

} // namespace lumora
