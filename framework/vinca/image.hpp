#pragma once

#include <cstdint>
#include <vector>

namespace vinca {

// A raw image: 8-bit RGBA pixels, row by row, without padding.
struct Image {
    std::vector<std::uint8_t> rgba;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

} // namespace vinca
