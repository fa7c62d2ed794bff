#pragma once

#include <chrono>
#include <string>
#include <variant>

#include "shell/file_descriptor.hpp"
#include "shell/instance_lock.hpp"

namespace lumora::shell {

// Another instance runs and accepted this connection.
struct SecondLaunch {
    FileDescriptor connection;
};

// This launch is the running instance: it holds the lock and listens.
struct FirstInstance {
    FileDescriptor socket;
    InstanceLock lock;
};

// The socket cannot be used; the launch runs on without a guard. The reason
// names what is in the way, for the one line the user is shown.
struct Unguarded {
    std::string reason;
};

using InstanceClaim = std::variant<SecondLaunch, FirstInstance, Unguarded>;

struct ClaimTiming {
    std::chrono::milliseconds send_timeout; // for the connection of a second launch
    std::chrono::milliseconds patience; // how long to wait for a lock holder to listen
    std::chrono::milliseconds interval; // between two looks
};

// Decides what this launch is. Of any number of launches at the same moment,
// exactly one becomes the first instance and the others connect to it: only
// the holder of the lock beside the socket may remove a stale socket and bind,
// and the others look again until it listens. A socket, a listener or a lock
// file of another user is never ours: nothing is sent to it or waited for,
// and nothing of it is removed.
InstanceClaim claim_instance(const std::string& socket_path, const ClaimTiming& timing);

} // namespace lumora::shell
