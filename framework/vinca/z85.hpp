#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "vinca/result.hpp"

namespace vinca {

// Encodes bytes as Z85 text (ZeroMQ RFC 32): five printable characters for
// every four bytes, big-endian. The length must be a multiple of four.
Result<std::string> z85_encode(std::span<const std::uint8_t> bytes);

} // namespace vinca
