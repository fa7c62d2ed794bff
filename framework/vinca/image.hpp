#pragma once

#include <cstdint>
#include <vector>

#include "vinca/result.hpp"

namespace vinca {

// A raw image: 8-bit RGBA pixels, row by row, without padding.
struct Image {
    std::vector<std::uint8_t> rgba;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The largest image the framework holds: a side of 16384 pixels and 16 Mpx
// in all (64 MiB of RGBA). Pages choose the sizes, and a decoded image is
// far larger than its file, so both are checked before memory is taken.
inline constexpr std::uint64_t max_image_side = 16384;
inline constexpr std::uint64_t max_image_pixels = 16 * 1024 * 1024;

// Fails, naming the size, unless both sides are at least 1 and within the limits.
Result<void> check_image_size(std::uint64_t width, std::uint64_t height);

// An image from its pixels; fails when the size is out of bounds or the
// buffer does not hold exactly width x height x 4 bytes.
Result<Image> make_image(std::vector<std::uint8_t> rgba, std::uint64_t width, std::uint64_t height);

} // namespace vinca
