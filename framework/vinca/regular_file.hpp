#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vinca/result.hpp"

namespace vinca {

// Reads a whole regular file of at most max_size bytes. A fifo, device or
// directory is refused before anything is read from it (a fifo would block
// the caller), and so is a longer file. The error names the path.
Result<std::vector<std::uint8_t>> read_regular_file(const std::string& path, std::size_t max_size);

} // namespace vinca
