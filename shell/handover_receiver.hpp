#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "vinca/result.hpp"

namespace lumora::shell {

// Bounds on one hand-over, so that a client that stalls or sends without end
// is dropped instead of holding the listener or its memory.
struct ReceiveLimits {
    size_t max_bytes;
    std::chrono::milliseconds time;
};

enum class ReceiveFailure {
    TooLarge,
    TimedOut,
    Stopped, // the stop descriptor became readable
    ReadFailed,
};

// Reads from the connection until the peer closes it, within the limits.
// Gives up early once the stop descriptor becomes readable.
vinca::Result<std::string, ReceiveFailure> receive_message(int connection, int stop, const ReceiveLimits& limits);

} // namespace lumora::shell
