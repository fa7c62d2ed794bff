#include "shell/single_instance.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace lumora::shell {
namespace {

using namespace std::chrono_literals;

// A real hand-over is far smaller (the kernel caps a command line at a few
// MiB) and is sent at once; anything else is dropped. A removed socket file
// is noticed within a second, before a user would launch again.
constexpr HandoverListener::Options listener_options{
    .limits = {.max_bytes = 8 * 1024 * 1024, .time = 2s}, .check_interval = 1s};

void report_unguarded(const std::string& reason)
{
    std::fprintf(stderr, "lumora: running without the single-instance guard: %s\n", reason.c_str());
}

} // namespace

SingleInstance::SingleInstance(GuardCallback callback, LaunchClaim claim)
    : m_callback(std::move(callback))
    , m_socket_path(std::move(claim.socket_path))
{
    if (auto* first = std::get_if<FirstInstance>(&claim.claim)) {
        m_socket = std::move(first->socket);
        m_lock = std::move(first->lock);
    } else {
        m_unguarded_reason = std::get<Unguarded>(claim.claim).reason;
    }
}

SingleInstance::~SingleInstance()
{
    // A start that failed before the loop ended still holds the claim; the
    // next launch must find neither the socket nor the lock.
    if (m_listener)
        m_listener->stop();
    release_claim();
}

vinca::Result<void> SingleInstance::initialize(vinca::AppHandle& app, const nlohmann::json&)
{
    // Where the socket cannot be used the instance runs on without a guard and
    // the callback is never called. Later launches then open windows of their
    // own on the same data, so the user is told once what is in the way.
    if (m_unguarded_reason) {
        report_unguarded(*m_unguarded_reason);
        return {};
    }
    auto listener = HandoverListener::create(std::move(m_socket), m_socket_path, listener_options);
    if (!listener) {
        release_claim();
        report_unguarded(listener.error().message);
        return {};
    }
    m_listener = listener.value();
    app.runtime().spawn_dedicated([listener = m_listener, app = &app, callback = std::move(m_callback)] {
        listener->run([&](Handover handover) {
            callback(*app, std::move(handover.arguments), std::move(handover.working_directory));
        });
    });
    return {};
}

void SingleInstance::on_exit(vinca::AppHandle&)
{
    if (!m_listener)
        return;
    // The runtime joins the listener's thread after this.
    m_listener->stop();
    m_listener.reset();
    release_claim();
}

void SingleInstance::release_claim()
{
    if (!m_lock)
        return;
    ::unlink(m_socket_path.c_str());
    m_lock->release();
    m_lock.reset();
}

} // namespace lumora::shell
