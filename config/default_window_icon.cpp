#include "config/app_context.hpp"

#include <algorithm>
#include <cmath>

namespace lumora::config {

// A filled disc in the product colour on a transparent square, edge pixels
// blended for a smooth outline.
vinca::Image default_window_icon()
{
    constexpr std::uint32_t size = 32;
    constexpr double radius = 15.0;
    constexpr std::uint8_t red = 0x2b, green = 0x6c, blue = 0xf0;

    vinca::Image icon{std::vector<std::uint8_t>(size * size * 4), size, size};
    for (std::uint32_t y = 0; y < size; ++y) {
        for (std::uint32_t x = 0; x < size; ++x) {
            double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
            double coverage = std::clamp(radius + 0.5 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
            std::uint8_t* pixel = &icon.rgba[(y * size + x) * 4];
            pixel[0] = red;
            pixel[1] = green;
            pixel[2] = blue;
            pixel[3] = static_cast<std::uint8_t>(coverage * 255.0 + 0.5);
        }
    }
    return icon;
}

} // namespace lumora::config
