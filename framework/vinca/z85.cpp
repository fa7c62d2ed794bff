/*
 * Packs each big-endian group of four bytes into one 32-bit value and writes it as five base-85
 * digits, most significant first. Input whose length is not a multiple of four is refused before
 * any text is built.
 */
#include "vinca/z85.hpp"

namespace vinca {
namespace {

constexpr char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";

} // namespace

Result<std::string> z85_encode(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() % 4 != 0)
        return Error{"Z85 needs a multiple of four bytes, got " + std::to_string(bytes.size())};

    std::string text;
    text.reserve(bytes.size() / 4 * 5);
    for (size_t i = 0; i < bytes.size(); i += 4) {
        // The first byte of the group lands in the top eight bits, which makes the encoding
        // big-endian.
        std::uint32_t value = std::uint32_t(bytes[i]) << 24 | std::uint32_t(bytes[i + 1]) << 16
            | std::uint32_t(bytes[i + 2]) << 8 | std::uint32_t(bytes[i + 3]);
        char group[5];
        // Digits fill the group from the right, so a value of 0 becomes five copies of the
        // alphabet's first character.
        for (int digit = 4; digit >= 0; --digit) {
            group[digit] = alphabet[value % 85];
            value /= 85;
        }
        text.append(group, 5);
    }
    return text;
}

} // namespace vinca
