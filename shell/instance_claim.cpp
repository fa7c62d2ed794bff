#include "shell/instance_claim.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "shell/instance_paths.hpp"
#include "shell/unix_socket.hpp"

namespace lumora::shell {
namespace {

Unguarded failed(const std::string& what, const std::string& path, int code)
{
    return Unguarded{what + " " + path + ": " + std::strerror(code)};
}

Unguarded foreign(const std::string& path)
{
    return Unguarded{path + " belongs to another user"};
}

// Whatever is at the path, when it is there and is not ours.
bool owned_by_another_user(const std::string& path)
{
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0 && status.st_uid != ::geteuid();
}

// Another instance of this user listens: the kernel vouches for the listener,
// and the file is ours too, so a hand-over reaches no one else.
bool is_our_instance(int connection, const std::string& socket_path)
{
    auto listener = peer_user(connection);
    return listener && listener.value() == ::geteuid() && !owned_by_another_user(socket_path);
}

InstanceClaim become_first(const std::string& socket_path, InstanceLock lock)
{
    // A running instance would hold the lock, so a socket at the path was left
    // by one that died without cleaning up. Anything else there, or anything
    // of another user, stays: removing it could lose what is not ours.
    struct stat status;
    if (::lstat(socket_path.c_str(), &status) == 0) {
        if (status.st_uid != ::geteuid())
            return foreign(socket_path);
        if (!S_ISSOCK(status.st_mode))
            return Unguarded{socket_path + " is in the way: not a socket"};
        ::unlink(socket_path.c_str());
    }
    auto socket = listen_unix_socket(socket_path);
    if (!socket)
        return failed("cannot listen on", socket_path, socket.error().code);
    return FirstInstance{std::move(socket).value(), std::move(lock)};
}

} // namespace

InstanceClaim claim_instance(const std::string& socket_path, const ClaimTiming& timing)
{
    const std::string lock_path = instance_lock_path(socket_path);
    const auto deadline = std::chrono::steady_clock::now() + timing.patience;
    while (true) {
        auto connection = connect_unix_socket(socket_path, timing.send_timeout);
        if (connection) {
            if (!is_our_instance(connection.value().get(), socket_path))
                return foreign(socket_path);
            return SecondLaunch{std::move(connection).value()};
        }
        if (connection.error().code != ECONNREFUSED && connection.error().code != ENOENT)
            return failed("cannot connect to", socket_path, connection.error().code);

        // Another user's lock file is never released for us: waiting for it
        // would only cost the patience.
        if (owned_by_another_user(lock_path))
            return foreign(lock_path);
        auto lock = InstanceLock::try_acquire(lock_path);
        if (!lock)
            return Unguarded{lock.error().message};
        if (lock.value())
            return become_first(socket_path, std::move(*lock.value()));

        // Another launch holds the lock and is about to listen, or is on its
        // way out; either way the next look decides.
        if (std::chrono::steady_clock::now() >= deadline)
            return Unguarded{lock_path + " is held by a launch that does not listen"};
        std::this_thread::sleep_for(timing.interval);
    }
}

} // namespace lumora::shell
