#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "vinca/command_args.hpp"
#include "vinca/invoke.hpp"
#include "vinca/result.hpp"

namespace vinca::builtin {

// A command that runs at once on the main thread and answers with JSON.
using JsonCommand = std::function<Result<nlohmann::json>(AppHandle&, const Invoke&, const CommandArgs&)>;

// The handler for a JsonCommand: its value resolves the call, its error
// rejects it with the error's text.
CommandHandler reply_with_json(std::string command, JsonCommand run);

} // namespace vinca::builtin
