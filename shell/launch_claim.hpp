#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/instance_claim.hpp"

namespace lumora::shell {

// What a launch that goes on running holds: the instance's socket and lock, or
// the reason it runs without them.
struct LaunchClaim {
    std::string socket_path;
    std::variant<FirstInstance, Unguarded> claim;
};

// The first step of every launch, taken before the toolkit or the web engine
// is loaded: finding a running instance, the launch hands it its working
// directory and command line (the executable's path first) and ends the
// process with status 0, printing nothing; otherwise it returns its claim.
LaunchClaim claim_launch(std::string_view identifier, const std::vector<std::string>& command_line);

} // namespace lumora::shell
