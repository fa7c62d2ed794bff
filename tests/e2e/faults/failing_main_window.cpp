// Test build only: a setup step whose window cannot be built.
#include "src/main_window.hpp"

namespace lumora {

vinca::Result<void> open_main_window(vinca::AppHandle&, const SetupState&)
{
    return vinca::Error{"injected window failure"};
}

} // namespace lumora
