#pragma once

#include <string>
#include <string_view>

namespace lumora::shell {

// Where the running instance listens for hand-overs: "/tmp/" + the identifier
// with every "." and "-" turned into "_" + "_si.sock". Every instance of one
// build derives the same path.
std::string instance_socket_path(std::string_view identifier);

// The lock file beside the socket that decides which launch becomes the
// running instance.
std::string instance_lock_path(std::string_view socket_path);

} // namespace lumora::shell
