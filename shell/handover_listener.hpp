#pragma once

#include <functional>
#include <memory>

#include "shell/file_descriptor.hpp"
#include "shell/handover_message.hpp"
#include "shell/handover_receiver.hpp"
#include "vinca/result.hpp"

namespace lumora::shell {

// Accepts hand-overs on the instance socket, one connection after the other in
// the order accepted, and passes each well-formed one on. Runs on a thread of
// its own until stopped; shared between that thread and its owner.
class HandoverListener {
public:
    // Takes a bound, listening, non-blocking socket.
    static vinca::Result<std::shared_ptr<HandoverListener>> create(FileDescriptor socket, ReceiveLimits limits);

    // Serves until stop() is called. A connection from another user, or one
    // that fails, stalls, sends too much or sends text that is not UTF-8, is
    // dropped; it affects no other.
    void run(const std::function<void(Handover)>& deliver);

    // Makes run() return soon, even in the middle of a connection; safe from any thread.
    void stop();

private:
    HandoverListener(FileDescriptor socket, FileDescriptor stop_read, FileDescriptor stop_write, ReceiveLimits limits);

    FileDescriptor m_socket;
    FileDescriptor m_stop_read; // readable once stop() has been called
    FileDescriptor m_stop_write;
    ReceiveLimits m_limits;
};

} // namespace lumora::shell
