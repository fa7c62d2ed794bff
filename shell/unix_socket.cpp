/*
 * Wraps the Unix-domain socket calls the instance claim uses: building an address from a path,
 * connecting with a send timeout, binding and listening without blocking, asking the kernel for
 * the peer's user, and sending a whole buffer. Each failure returns the errno of the failed call
 * as a SocketError, and every socket created here is close-on-exec.
 */
#include "shell/unix_socket.hpp"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lumora::shell {
namespace {

vinca::Result<sockaddr_un, SocketError> unix_address(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path needs room for the terminating NUL, so a path of exactly its size is refused too;
    // the copy below includes that NUL.
    if (path.size() >= sizeof address.sun_path)
        return SocketError{ENAMETOOLONG};
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

vinca::Result<FileDescriptor, SocketError> new_stream_socket(int flags)
{
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0));
    if (!socket.is_open())
        return SocketError{errno};
    return socket;
}

} // namespace

vinca::Result<FileDescriptor, SocketError> connect_unix_socket(
    const std::string& path, std::chrono::milliseconds timeout)
{
    VINCA_TRY(auto address, unix_address(path));
    VINCA_TRY(auto socket, new_stream_socket(0));

    // Splits the milliseconds into seconds and microseconds: 2500 ms gives 2 s and 500000 µs.
    const timeval limit{
        static_cast<time_t>(timeout.count() / 1000), static_cast<suseconds_t>(timeout.count() % 1000 * 1000)};
    if (::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) != 0)
        return SocketError{errno};
    // An interrupted connect cannot simply be repeated; it fails like any other.
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return SocketError{errno};
    return socket;
}

vinca::Result<FileDescriptor, SocketError> listen_unix_socket(const std::string& path)
{
    VINCA_TRY(auto address, unix_address(path));
    VINCA_TRY(auto socket, new_stream_socket(SOCK_NONBLOCK));
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return SocketError{errno};
    if (::listen(socket.get(), SOMAXCONN) != 0)
        return SocketError{errno};
    return socket;
}

vinca::Result<uid_t, SocketError> peer_user(int socket)
{
#ifdef SO_PEERCRED
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return SocketError{errno};
    return credentials.uid;
#else
    uid_t user;
    gid_t group;
    if (::getpeereid(socket, &user, &group) != 0)
        return SocketError{errno};
    return user;
#endif
}

vinca::Result<void, SocketError> send_all(int socket, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t sent = ::send(socket, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            return SocketError{errno};
        }
        // A partial send leaves the rest for the next pass; the loop ends once nothing remains.
        data.remove_prefix(static_cast<size_t>(sent));
    }
    return {};
}

} // namespace lumora::shell
