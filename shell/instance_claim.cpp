#include "shell/instance_claim.hpp"

#include <cerrno>
#include <thread>

#include "shell/instance_paths.hpp"
#include "shell/unix_socket.hpp"

namespace lumora::shell {
namespace {

InstanceClaim become_first(const std::string& socket_path, InstanceLock lock)
{
    // A running instance would hold the lock, so whatever is at the path was
    // left by one that died without cleaning up.
    ::unlink(socket_path.c_str());
    auto socket = listen_unix_socket(socket_path);
    if (!socket)
        return Unguarded{};
    return FirstInstance{std::move(socket).value(), std::move(lock)};
}

} // namespace

InstanceClaim claim_instance(const std::string& socket_path, const ClaimTiming& timing)
{
    const std::string lock_path = instance_lock_path(socket_path);
    const auto deadline = std::chrono::steady_clock::now() + timing.patience;
    while (true) {
        auto connection = connect_unix_socket(socket_path, timing.send_timeout);
        if (connection)
            return SecondLaunch{std::move(connection).value()};
        if (connection.error().code != ECONNREFUSED && connection.error().code != ENOENT)
            return Unguarded{};

        auto lock = InstanceLock::try_acquire(lock_path);
        if (!lock)
            return Unguarded{};
        if (lock.value())
            return become_first(socket_path, std::move(*lock.value()));

        // Another launch holds the lock and is about to listen, or is on its
        // way out; either way the next look decides.
        if (std::chrono::steady_clock::now() >= deadline)
            return Unguarded{};
        std::this_thread::sleep_for(timing.interval);
    }
}

} // namespace lumora::shell
