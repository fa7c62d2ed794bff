#include "shell/utf8.hpp"

#include <cstddef>

namespace lumora::shell {
namespace {

struct Sequence {
    size_t length; // of the well-formed sequence, or of the maximal subpart of an ill-formed one
    bool well_formed;
};

// Reads the sequence at the start of bytes (which is not empty). The ranges
// allowed for the second byte exclude overlong forms, surrogates and code
// points above U+10FFFF.
Sequence next_sequence(std::string_view bytes)
{
    auto byte = [&](size_t index) { return static_cast<unsigned char>(bytes[index]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {1, true};

    size_t length = 0;
    unsigned char second_low = 0x80;
    unsigned char second_high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            second_low = 0xA0;
        else if (lead == 0xED)
            second_high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            second_low = 0x90;
        else if (lead == 0xF4)
            second_high = 0x8F;
    } else {
        return {1, false};
    }

    for (size_t index = 1; index < length; ++index) {
        if (index >= bytes.size())
            return {index, false};
        const unsigned char low = index == 1 ? second_low : 0x80;
        const unsigned char high = index == 1 ? second_high : 0xBF;
        if (byte(index) < low || byte(index) > high)
            return {index, false};
    }
    return {length, true};
}

} // namespace

std::string to_utf8_lossy(std::string_view bytes)
{
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const Sequence sequence = next_sequence(bytes);
        if (sequence.well_formed)
            text.append(bytes.substr(0, sequence.length));
        else
            text.append(replacement);
        bytes.remove_prefix(sequence.length);
    }
    return text;
}

bool is_valid_utf8(std::string_view bytes)
{
    while (!bytes.empty()) {
        const Sequence sequence = next_sequence(bytes);
        if (!sequence.well_formed)
            return false;
        bytes.remove_prefix(sequence.length);
    }
    return true;
}

} // namespace lumora::shell
