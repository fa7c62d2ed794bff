#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace vinca {

// The encoded formats the framework decodes. Each has a small, well-worn
// decoder; the other formats an image library may know stay closed to pages.
enum class ImageFormat { Png, Jpeg, Ico, Gif, Bmp };

// The format by the file's signature; nothing for any other content.
std::optional<ImageFormat> sniff_image_format(std::span<const std::uint8_t> encoded);

} // namespace vinca
