/*
 * Draws the invoke key from the system's random source and compares candidates with it without
 * stopping at the first difference.
 */
#include "vinca/invoke_key.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "vinca/z85.hpp"

namespace vinca {

Result<InvokeKey> InvokeKey::generate()
{
    std::array<std::uint8_t, 16> bytes;
    // Any failure of getentropy fails the whole generation with the errno text, so no key is made
    // from a partial read.
    if (getentropy(bytes.data(), bytes.size()) != 0)
        return Error{std::string("cannot read the system's random source: ") + std::strerror(errno)};
    VINCA_TRY(auto text, z85_encode(bytes));
    return InvokeKey(std::move(text));
}

bool InvokeKey::matches(std::string_view candidate) const
{
    // The key's length is public; only its content is secret.
    if (candidate.size() != m_text.size())
        return false;
    // Any differing bit stays set in this OR of XORs, so every character is read wherever the
    // first mismatch lies.
    unsigned char difference = 0;
    for (size_t i = 0; i < m_text.size(); ++i)
        difference |= static_cast<unsigned char>(m_text[i] ^ candidate[i]);
    return difference == 0;
}

} // namespace vinca
