#pragma once

#include <string>

#include "vinca/result.hpp"

namespace vinca {

// Makes the directory ready to hold what only this user may read: created
// with mode 0700 where missing (missing parents too), an existing one
// stripped of every group and other permission. An error names the
// directory and what is wrong: it cannot be made, is not a directory, belongs
// to another user, or cannot be written.
Result<void> ensure_private_directory(const std::string& path);

} // namespace vinca
