#include "shell/handover_listener.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shell/unix_socket.hpp"
#include "shell/utf8.hpp"

namespace lumora::shell {
namespace {

// How long to wait before accepting again after a failure such as running out
// of descriptors, which would otherwise repeat at once.
constexpr int accept_retry_delay_ms = 100;

} // namespace

vinca::Result<std::shared_ptr<HandoverListener>> HandoverListener::create(FileDescriptor socket, ReceiveLimits limits)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return vinca::Error{std::string("cannot create the listener's stop pipe: ") + std::strerror(errno)};
    return std::shared_ptr<HandoverListener>(
        new HandoverListener(std::move(socket), FileDescriptor(ends[0]), FileDescriptor(ends[1]), limits));
}

HandoverListener::HandoverListener(
    FileDescriptor socket, FileDescriptor stop_read, FileDescriptor stop_write, ReceiveLimits limits)
    : m_socket(std::move(socket))
    , m_stop_read(std::move(stop_read))
    , m_stop_write(std::move(stop_write))
    , m_limits(limits)
{
}

void HandoverListener::run(const std::function<void(Handover)>& deliver)
{
    while (true) {
        pollfd watched[] = {{m_socket.get(), POLLIN, 0}, {m_stop_read.get(), POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno != EINTR)
                ::poll(&watched[1], 1, accept_retry_delay_ms);
            continue;
        }
        if (watched[1].revents != 0)
            return;

        FileDescriptor connection(::accept4(m_socket.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!connection.is_open()) {
            // A client that gave up before being accepted costs nothing.
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED)
                ::poll(&watched[1], 1, accept_retry_delay_ms);
            continue;
        }

        // Only launches of this user hand over; the socket file's mode keeps
        // others out already, unless a loose umask let them in.
        auto peer = peer_user(connection.get());
        if (!peer || peer.value() != ::geteuid())
            continue;

        // The guard's diagnostics are not shown anywhere, so a dropped
        // connection is simply forgotten.
        auto message = receive_message(connection.get(), m_stop_read.get(), m_limits);
        if (!message) {
            if (message.error() == ReceiveFailure::Stopped)
                return;
            continue;
        }
        connection.reset();
        if (!is_valid_utf8(message.value()))
            continue;
        deliver(parse_handover(message.value()));
    }
}

void HandoverListener::stop()
{
    // One byte stays in the pipe, so every later poll sees it too.
    while (::write(m_stop_write.get(), "", 1) < 0 && errno == EINTR) { }
}

} // namespace lumora::shell
