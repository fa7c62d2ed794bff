#include <string_view>

#include "config/app_context.hpp"

namespace lumora::config {

// Generated at build time from config/icons/lumora.svg: 32 x 32 pixels, 8-bit
// RGBA with straight alpha, rows from the top.
std::string_view window_icon_rgba();

vinca::Image default_window_icon()
{
    constexpr std::uint32_t size = 32;
    std::string_view pixels = window_icon_rgba();
    return {std::vector<std::uint8_t>(pixels.begin(), pixels.end()), size, size};
}

} // namespace lumora::config
