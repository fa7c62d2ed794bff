#pragma once

#include <string>

#include "vinca/result.hpp"

namespace vinca {

// The file:// URI of an absolute path, every byte that may not stand in a URI
// percent-encoded (so a name that is not UTF-8 keeps its bytes); an error for
// a relative path. Supplied by the backend.
Result<std::string> file_uri_from_path(const std::string& path);

} // namespace vinca
