#pragma once

#include <stop_token>
#include <string>
#include <vector>

#include "vinca/result.hpp"

namespace vinca {

// How a child process ended.
struct ProcessExit {
    int wait_status = 0; // as the system reports it
    bool success = false; // a normal exit with code 0
    std::string description; // "exit status 1", "signal 9"
};

// Runs command[0], a program's path, with the rest as its arguments and its
// standard input, output and error on the null device, and waits for it to
// end. An error carries the system's text when it cannot be started. A stop
// request ends the wait at once with an error and leaves the child running:
// a launcher may be waiting for the program it started. Safe from any thread;
// supplied by the backend.
Result<ProcessExit> run_process(const std::vector<std::string>& command, std::stop_token stop = {});

} // namespace vinca
