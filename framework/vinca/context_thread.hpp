#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "vinca/context.hpp"
#include "vinca/result.hpp"

namespace vinca {

inline constexpr std::string_view context_thread_name = "generated vinca context creation";
inline constexpr std::size_t context_thread_stack_size = 8 * 1024 * 1024;

struct ContextThreadError {
    enum class Kind {
        ThreadNotCreated, // message: the operating system's error
        BuilderFailed, // the thread has already written its own report
    };
    Kind kind;
    Error error;
};

using ContextBuilder = std::function<Result<Context>()>;

// Builds the application context on a thread of its own, named and with a
// fixed 8 MiB stack whatever the main thread's stack is, and waits for it.
// When the builder fails, the thread reports the failure on standard error.
Result<Context, ContextThreadError> build_context_on_thread(const ContextBuilder& builder);

// Runs work on a new thread with the given name and stack size and waits for
// it. Fails with the operating system's error when the thread cannot be made.
Result<void> run_on_thread(std::string_view name, std::size_t stack_size, const std::function<void()>& work);

} // namespace vinca
