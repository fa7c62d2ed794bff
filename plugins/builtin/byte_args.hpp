#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "vinca/command_args.hpp"

namespace vinca::builtin {

// A list of byte values, 0 to 255 each (how a Uint8Array travels as JSON).
// The JSON reader alone would wrap 300 into a byte without a word.
Result<std::vector<std::uint8_t>> read_byte_list(const CommandArgs& args, std::string_view key);

// The byte values of a JSON list; the error is the reason alone.
Result<std::vector<std::uint8_t>> byte_list(const nlohmann::json& value);

} // namespace vinca::builtin
