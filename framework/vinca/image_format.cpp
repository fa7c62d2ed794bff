/*
 * Recognises an encoded image by comparing its leading bytes with a fixed table of signatures,
 * tried in table order; the first match gives the format.
 */
#include "vinca/image_format.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace vinca {
namespace {

struct Signature {
    ImageFormat format;
    std::string_view bytes;
};

using namespace std::string_view_literals;

// GIF has two entries that give the same format.
const std::array signatures = {
    Signature{ImageFormat::Png, "\x89PNG\r\n\x1a\n"sv},
    Signature{ImageFormat::Jpeg, "\xff\xd8\xff"sv},
    Signature{ImageFormat::Ico, "\x00\x00\x01\x00"sv},
    Signature{ImageFormat::Gif, "GIF87a"sv},
    Signature{ImageFormat::Gif, "GIF89a"sv},
    Signature{ImageFormat::Bmp, "BM"sv},
};

} // namespace

std::optional<ImageFormat> sniff_image_format(std::span<const std::uint8_t> encoded)
{
    for (const Signature& signature : signatures) {
        // The length test comes first, so a shorter input is never read past its end; the
        // comparator casts each expected char to a byte because char may be signed.
        if (encoded.size() >= signature.bytes.size()
            && std::equal(signature.bytes.begin(), signature.bytes.end(), encoded.begin(),
                [](char expected, std::uint8_t actual) { return std::uint8_t(expected) == actual; }))
            return signature.format;
    }
    return std::nullopt;
}

} // namespace vinca
