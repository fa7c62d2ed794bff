#pragma once

#include <stop_token>
#include <string>
#include <vector>

#include "vinca/result.hpp"

namespace vinca {

// Asks the desktop's file manager to come forward with these items (file://
// URIs) selected, and waits for its answer; an error carries the system's
// text. Safe from any thread; supplied by the backend.
Result<void> show_items_in_file_manager(const std::vector<std::string>& uris, std::stop_token stop = {});

} // namespace vinca
