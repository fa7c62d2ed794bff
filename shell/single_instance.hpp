#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/handover_listener.hpp"
#include "shell/instance_claim.hpp"
#include "shell/instance_lock.hpp"
#include "vinca/app_handle.hpp"
#include "vinca/plugin.hpp"

namespace lumora::shell {

// Called in the running instance once per launch handed over to it, on the
// listener's thread, with that launch's arguments and working directory.
using GuardCallback
    = std::function<void(vinca::AppHandle&, std::vector<std::string> arguments, std::string working_directory)>;

// The single-instance guard. During assembly it looks for a running instance
// through a Unix-domain socket in /tmp: if there is one, this launch hands
// over its working directory and command line and the process ends at once
// with status 0; otherwise this launch becomes the running instance and
// listens for later launches until it ends. Where the socket cannot be used,
// the instance runs on without a guard.
class SingleInstance final : public vinca::Plugin {
public:
    // command_line is this process's arguments, the executable's path first.
    SingleInstance(GuardCallback callback, std::vector<std::string> command_line);

    std::string_view name() const override { return "single-instance"; }
    vinca::Result<void> initialize(vinca::AppHandle& app, const nlohmann::json& settings) override;
    void on_exit(vinca::AppHandle& app) override;

private:
    [[noreturn]] void hand_over(int connection) const;
    void guard(vinca::AppHandle& app, FirstInstance first);

    GuardCallback m_callback;
    std::vector<std::string> m_command_line;
    std::string m_socket_path;
    std::optional<InstanceLock> m_lock;
    std::shared_ptr<HandoverListener> m_listener;
};

} // namespace lumora::shell
