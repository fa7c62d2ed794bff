#pragma once

#include <string_view>

#include "vinca/app_handle.hpp"
#include "vinca/invoke.hpp"
#include "vinca/platform.hpp"

namespace vinca::builtin {

// The window a command acts on: the one its "label" argument names, or the
// caller's own when there is none. Main thread only.
Result<NativeWindow*> target_window(AppHandle& app, const Invoke& invoke, std::string_view command);

// The caller's own window. Main thread only.
Result<NativeWindow*> caller_window(AppHandle& app, const Invoke& invoke);

// A command that answers from one window with what answer reads off it.
template <typename Answer> CommandHandler window_query(std::string command, Answer answer)
{
    return [command = std::move(command), answer = std::move(answer)](AppHandle& app, Invoke invoke) {
        auto window = target_window(app, invoke, command);
        if (!window)
            return invoke.resolver.reject(window.error().message);
        invoke.resolver.resolve(answer(*window.value()));
    };
}

} // namespace vinca::builtin
