/*
 * Builds the socket path from an identifier, and the lock path from a socket path.
 */
#include "shell/instance_paths.hpp"

namespace lumora::shell {

std::string instance_socket_path(std::string_view identifier)
{
    std::string path = "/tmp/";
    // For example, "a.b-c" gives "/tmp/a_b_c_si.sock".
    for (char c : identifier)
        path += c == '.' || c == '-' ? '_' : c;
    path += "_si.sock";
    return path;
}

std::string instance_lock_path(std::string_view socket_path)
{
    return std::string(socket_path) + ".lock";
}

} // namespace lumora::shell
