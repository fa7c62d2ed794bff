#include "shell/handover_listener.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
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

vinca::Result<std::shared_ptr<HandoverListener>> HandoverListener::create(
    FileDescriptor socket, std::string path, Options options)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return vinca::Error{std::string("cannot create the listener's stop pipe: ") + std::strerror(errno)};
    return std::shared_ptr<HandoverListener>(new HandoverListener(
        std::move(socket), std::move(path), FileDescriptor(ends[0]), FileDescriptor(ends[1]), options));
}

HandoverListener::HandoverListener(
    FileDescriptor socket, std::string path, FileDescriptor stop_read, FileDescriptor stop_write, Options options)
    : m_socket(std::move(socket))
    , m_path(std::move(path))
    , m_stop_read(std::move(stop_read))
    , m_stop_write(std::move(stop_write))
    , m_options(options)
    , m_next_check(std::chrono::steady_clock::now() + options.check_interval)
{
}

void HandoverListener::bind_again_if_removed()
{
    const auto now = std::chrono::steady_clock::now();
    if (now < m_next_check)
        return;
    m_next_check = now + m_options.check_interval;

    // Only a path left empty is taken again: whatever else is there now is
    // not this instance's to remove. The instance lock, held for the whole
    // run, keeps any other launch of ours from binding meanwhile.
    struct stat status;
    if (::lstat(m_path.c_str(), &status) == 0 || errno != ENOENT)
        return;
    if (auto socket = listen_unix_socket(m_path))
        m_socket = std::move(socket).value();
}

void HandoverListener::run(const std::function<void(Handover)>& deliver)
{
    const int check_ms = static_cast<int>(m_options.check_interval.count());
    while (true) {
        bind_again_if_removed();
        pollfd watched[] = {{m_socket.get(), POLLIN, 0}, {m_stop_read.get(), POLLIN, 0}};
        const int ready = ::poll(watched, 2, check_ms);
        if (ready == 0)
            continue;
        if (ready < 0) {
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
        auto message = receive_message(connection.get(), m_stop_read.get(), m_options.limits);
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
