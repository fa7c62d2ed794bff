#pragma once

#include "shell/launch_claim.hpp"

// The client past the launch: everything that needs the toolkit and the web
// engine. The launcher (src/launcher.cpp) loads it only once this launch is
// the one that runs, so a launch that hands over never loads those libraries.
extern "C" int lumora_run_client(lumora::shell::LaunchClaim* claim);

namespace lumora {

using ClientEntry = decltype(&lumora_run_client);
inline constexpr const char* client_entry_name = "lumora_run_client";

} // namespace lumora
