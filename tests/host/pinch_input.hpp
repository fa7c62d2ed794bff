#pragma once

namespace vinca::testing {

// From now on, every 200 ms, puts one touchpad pinch gesture (two fingers
// spreading to three times their distance) through GTK's event dispatch on
// the first web view's window, as the touchpad would deliver it, and then
// sets the web view's zoom level to 2.0. Test-only input: Xvfb has no
// touchpad.
void start_synthetic_pinches();

} // namespace vinca::testing
