#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/handover_listener.hpp"
#include "shell/instance_claim.hpp"
#include "shell/instance_lock.hpp"
#include "shell/launch_claim.hpp"
#include "vinca/app_handle.hpp"
#include "vinca/plugin.hpp"

namespace lumora::shell {

// Called in the running instance once per launch handed over to it, on the
// listener's thread, with that launch's arguments and working directory.
using GuardCallback
    = std::function<void(vinca::AppHandle&, std::vector<std::string> arguments, std::string working_directory)>;

// The single-instance guard of the running instance. The launch claimed the
// instance before anything was loaded (shell/launch_claim.hpp); from assembly
// on the guard listens on the claimed socket for later launches until the
// application ends. Where the socket could not be used, the instance runs on
// without a guard and says so once.
class SingleInstance final : public vinca::Plugin {
public:
    SingleInstance(GuardCallback callback, LaunchClaim claim);
    ~SingleInstance() override;

    std::string_view name() const override { return "single-instance"; }
    vinca::Result<void> initialize(vinca::AppHandle& app, const nlohmann::json& settings) override;
    void on_exit(vinca::AppHandle& app) override;

private:
    // Removes the socket file and the lock, once.
    void release_claim();

    GuardCallback m_callback;
    std::string m_socket_path;
    FileDescriptor m_socket; // until the listener takes it
    std::optional<InstanceLock> m_lock; // held while this process is the instance
    std::optional<std::string> m_unguarded_reason;
    std::shared_ptr<HandoverListener> m_listener;
};

} // namespace lumora::shell
