// The start-up benchmark's ablation: the client with its window opened as
// usual but with nothing of the page lock, so the lock's own cost shows
// against the full client in every run.
#include "src/main_window.hpp"

namespace lumora {

vinca::Result<void> open_main_window(vinca::AppHandle& app, const SetupState&)
{
    return open_site_window(app, {});
}

} // namespace lumora
