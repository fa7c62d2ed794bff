/*
 * Checks image dimensions against the framework's limits and builds an Image only from a buffer
 * whose length matches them, naming the size in each failure's text.
 */
#include "vinca/image.hpp"

#include <string>

namespace vinca {

Result<void> check_image_size(std::uint64_t width, std::uint64_t height)
{
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (width == 0 || height == 0)
        return Error{"image size " + size + " is empty"};
    // The side checks come first, so the product is computed only when both sides are at most
    // 16384 and it fits easily in 64 bits; e.g. 16384x1025 passes both side checks, but its
    // 16793600 pixels exceed 16777216.
    if (width > max_image_side || height > max_image_side || width * height > max_image_pixels)
        return Error{"image size " + size + " exceeds the limit of " + std::to_string(max_image_side)
            + " pixels a side and " + std::to_string(max_image_pixels) + " pixels in all"};
    return {};
}

Result<Image> make_image(std::vector<std::uint8_t> rgba, std::uint64_t width, std::uint64_t height)
{
    VINCA_TRY_VOID(check_image_size(width, height));
    // After the check this is at most 16777216 x 4 bytes, and the uint32 casts below keep both
    // sides whole, since each is at most 16384.
    const std::uint64_t expected = width * height * 4;
    if (rgba.size() != expected)
        return Error{"image of " + std::to_string(width) + "x" + std::to_string(height) + " needs "
            + std::to_string(expected) + " bytes of RGBA, got " + std::to_string(rgba.size())};
    return Image{std::move(rgba), std::uint32_t(width), std::uint32_t(height)};
}

} // namespace vinca
