#pragma once

#include <string>
#include <string_view>

#include "vinca/app.hpp"
#include "vinca/result.hpp"

namespace lumora {

// What the setup step owns until it runs: the style delivery script, then the
// page lock script (which reads what the first one sets).
struct SetupState {
    std::string style_delivery_script;
    std::string_view lock_script;
};

// The setup step: opens window "main" on the site with both page texts.
vinca::Result<void> open_main_window(vinca::App& app, const SetupState& state);

} // namespace lumora
