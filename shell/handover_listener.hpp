#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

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
    struct Options {
        ReceiveLimits limits;
        // How often to look whether the socket file is still in place.
        std::chrono::milliseconds check_interval;
    };

    // Takes a bound, listening, non-blocking socket and the path it is bound to.
    static vinca::Result<std::shared_ptr<HandoverListener>> create(
        FileDescriptor socket, std::string path, Options options);

    // Serves until stop() is called. A connection from another user, or one
    // that fails, stalls, sends too much or sends text that is not UTF-8, is
    // dropped; it affects no other. When the socket file has disappeared (a
    // /tmp cleaner, a careless rm), a new socket is bound at the path, so
    // later launches still find this instance.
    void run(const std::function<void(Handover)>& deliver);

    // Makes run() return soon, even in the middle of a connection; safe from any thread.
    void stop();

private:
    HandoverListener(
        FileDescriptor socket, std::string path, FileDescriptor stop_read, FileDescriptor stop_write, Options options);

    void bind_again_if_removed();

    FileDescriptor m_socket;
    std::string m_path;
    FileDescriptor m_stop_read; // readable once stop() has been called
    FileDescriptor m_stop_write;
    Options m_options;
    std::chrono::steady_clock::time_point m_next_check;
};

} // namespace lumora::shell
