/*
 * Reads one hand-over from an accepted connection until the peer closes it. The read is bounded by
 * a byte limit and by one deadline for the whole read, and it is abandoned once the stop
 * descriptor becomes readable. Each pass polls both descriptors with the time still left, then
 * reads without blocking.
 */
#include "shell/handover_receiver.hpp"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace lumora::shell {

vinca::Result<std::string, ReceiveFailure> receive_message(int connection, int stop, const ReceiveLimits& limits)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + limits.time;
    std::string message;
    std::array<char, 65536> chunk;

    while (true) {
        // Rounding up keeps a fraction of a millisecond left as a 1 ms poll instead of ending the
        // read early.
        const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (remaining.count() <= 0)
            return ReceiveFailure::TimedOut;
        pollfd watched[] = {{connection, POLLIN, 0}, {stop, POLLIN, 0}};
        const int ready = ::poll(watched, 2, static_cast<int>(remaining.count()));
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return ReceiveFailure::ReadFailed;
        }
        // Checked before the connection, so a stop wins even when data is also waiting.
        if (watched[1].revents != 0)
            return ReceiveFailure::Stopped;
        if (watched[0].revents == 0)
            continue;

        // One byte past the limit is enough to know the message is too large.
        const size_t wanted = std::min(chunk.size(), limits.max_bytes + 1 - message.size());
        const ssize_t count = ::recv(connection, chunk.data(), wanted, MSG_DONTWAIT);
        // An orderly close by the peer ends the message, even an empty one.
        if (count == 0)
            return message;
        if (count < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return ReceiveFailure::ReadFailed;
        }
        message.append(chunk.data(), static_cast<size_t>(count));
        if (message.size() > limits.max_bytes)
            return ReceiveFailure::TooLarge;
    }
}

} // namespace lumora::shell
