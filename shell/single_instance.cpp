#include "shell/single_instance.hpp"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "shell/instance_claim.hpp"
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

// A real hand-over is far smaller (the kernel caps a command line at a few
// MiB) and is sent at once; anything else is dropped. A removed socket file
// is noticed within a second, before a user would launch again.
constexpr HandoverListener::Options listener_options{
    .limits = {.max_bytes = 8 * 1024 * 1024, .time = 2s}, .check_interval = 1s};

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

void report_unguarded(const std::string& reason)
{
    std::fprintf(stderr, "lumora: running without the single-instance guard: %s\n", reason.c_str());
}

} // namespace

SingleInstance::SingleInstance(GuardCallback callback, std::vector<std::string> command_line)
    : m_callback(std::move(callback))
    , m_command_line(std::move(command_line))
{
}

vinca::Result<void> SingleInstance::initialize(vinca::AppHandle& app, const nlohmann::json&)
{
    // Where the socket cannot be used the instance runs on without a guard and
    // the callback is never called. Later launches then open windows of their
    // own on the same data, so the user is told once what is in the way.
    m_socket_path = instance_socket_path(app.context().config.identity.identifier);
    InstanceClaim claim = claim_instance(m_socket_path, claim_timing);
    if (auto* second = std::get_if<SecondLaunch>(&claim))
        hand_over(second->connection.get());
    if (auto* first = std::get_if<FirstInstance>(&claim))
        guard(app, std::move(*first));
    if (auto* unguarded = std::get_if<Unguarded>(&claim))
        report_unguarded(unguarded->reason);
    return {};
}

void SingleInstance::hand_over(int connection) const
{
    // Whether or not the running instance takes the message, it stays the
    // one instance, so this launch ends the same way in both cases.
    (void)send_all(connection, encode_handover(current_directory(), m_command_line));
    ::close(connection);

    // The display connection and the runtime's threads are up; running their
    // teardown would only delay the end.
    std::fflush(nullptr);
    ::_exit(0);
}

void SingleInstance::guard(vinca::AppHandle& app, FirstInstance first)
{
    auto listener = HandoverListener::create(std::move(first.socket), m_socket_path, listener_options);
    if (!listener) {
        ::unlink(m_socket_path.c_str());
        report_unguarded(listener.error().message);
        return;
    }
    m_lock = std::move(first.lock);
    m_listener = listener.value();
    app.runtime().spawn_dedicated([listener = m_listener, app = &app, callback = std::move(m_callback)] {
        listener->run([&](Handover handover) {
            callback(*app, std::move(handover.arguments), std::move(handover.working_directory));
        });
    });
}

void SingleInstance::on_exit(vinca::AppHandle&)
{
    if (!m_listener)
        return;
    // The runtime joins the listener's thread after this.
    m_listener->stop();
    m_listener.reset();
    ::unlink(m_socket_path.c_str());
    m_lock->release();
    m_lock.reset();
}

} // namespace lumora::shell
