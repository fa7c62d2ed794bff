#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>

#include "shell/file_descriptor.hpp"
#include "vinca/result.hpp"

namespace lumora::shell {

// A failed socket call with the system's error number, by which callers decide.
struct SocketError {
    int code;
};

// Connects a Unix-domain stream socket to the path. Connecting and every later
// send give up after the timeout, so a hung listener cannot hold the caller.
vinca::Result<FileDescriptor, SocketError> connect_unix_socket(
    const std::string& path, std::chrono::milliseconds timeout);

// Creates a non-blocking Unix-domain stream socket bound to the path and
// listening on it. The path must be free.
vinca::Result<FileDescriptor, SocketError> listen_unix_socket(const std::string& path);

// The user whose process made the listening end of a connected socket, as
// the kernel vouches for it (not the socket file's owner, which can differ).
vinca::Result<uid_t, SocketError> peer_user(int socket);

// Sends all of the data. A peer that has gone away is an error, not a signal.
vinca::Result<void, SocketError> send_all(int socket, std::string_view data);

} // namespace lumora::shell
