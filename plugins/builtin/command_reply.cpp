/*
 * Turns a JsonCommand into a command handler. The handler reads arguments under the command's
 * name, resolves the call with a returned value, or rejects it with the error's text.
 */
#include "builtin/command_reply.hpp"

namespace vinca::builtin {

CommandHandler reply_with_json(std::string command, JsonCommand run)
{
    return [command = std::move(command), run = std::move(run)](AppHandle& app, Invoke invoke) {
        const CommandArgs args(command, invoke.request.body);
        auto result = run(app, invoke, args);
        if (result)
            invoke.resolver.resolve(std::move(result).value());
        else
            invoke.resolver.reject(result.error().message);
    };
}

} // namespace vinca::builtin
