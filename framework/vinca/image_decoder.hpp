#pragma once

#include <cstdint>
#include <span>

#include "vinca/image.hpp"
#include "vinca/result.hpp"

namespace vinca {

// Decodes a PNG, JPEG, ICO, GIF (its first frame) or BMP into RGBA with the
// platform's image library. Any other content, a corrupt file or a size
// beyond the limits of image.hpp fails with a message that says which. Safe
// from any thread. Supplied by the backend.
Result<Image> decode_image(std::span<const std::uint8_t> encoded);

} // namespace vinca
