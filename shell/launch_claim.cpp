#include "shell/launch_claim.hpp"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "shell/handover_message.hpp"
#include "shell/instance_paths.hpp"
#include "shell/unix_socket.hpp"

namespace lumora::shell {
namespace {

using namespace std::chrono_literals;

// A second launch never waits longer than this on a running instance that does
// not take its hand-over. A launch waits as long for another that holds the
// lock but does not listen yet (between taking the lock and binding, or on its
// way out) before it runs on without a guard.
constexpr ClaimTiming claim_timing{.send_timeout = 5s, .patience = 5s, .interval = 10ms};

// The working directory as the system gives it; empty when it cannot be determined.
std::string current_directory()
{
    std::string buffer(256, '\0');
    while (true) {
        if (::getcwd(buffer.data(), buffer.size())) {
            buffer.resize(std::strlen(buffer.c_str()));
            return buffer;
        }
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

[[noreturn]] void hand_over(int connection, const std::vector<std::string>& command_line)
{
    // Whether or not the running instance takes the message, it stays the
    // one instance, so this launch ends the same way in both cases.
    (void)send_all(connection, encode_handover(current_directory(), command_line));
    ::close(connection);
    std::fflush(nullptr);
    ::_exit(0);
}

} // namespace

LaunchClaim claim_launch(std::string_view identifier, const std::vector<std::string>& command_line)
{
    std::string socket_path = instance_socket_path(identifier);
    InstanceClaim claim = claim_instance(socket_path, claim_timing);
    if (auto* second = std::get_if<SecondLaunch>(&claim))
        hand_over(second->connection.get(), command_line);
    if (auto* first = std::get_if<FirstInstance>(&claim))
        return {std::move(socket_path), std::move(*first)};
    return {std::move(socket_path), std::get<Unguarded>(std::move(claim))};
}

} // namespace lumora::shell
