/*
 * Opens the site window with the style delivery script ahead of the lock script, both main-frame
 * only.
 */
#include "src/main_window.hpp"

namespace lumora {

vinca::Result<void> open_main_window(vinca::AppHandle& app, const SetupState& state)
{
    return open_site_window(app,
        {
            {state.style_delivery_script, vinca::FrameScope::MainFrameOnly},
            {std::string(state.lock_script), vinca::FrameScope::MainFrameOnly},
        });
}

} // namespace lumora
