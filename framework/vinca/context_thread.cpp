/*
 * Runs work on a new POSIX thread with a chosen name and stack size and blocks until it ends;
 * build_context_on_thread uses this to run the context builder under the fixed name and 8 MiB
 * stack. The builder's result, or the text of a std::exception it throws, is stored in an optional
 * owned by the caller's frame. A failure is printed on standard error from inside the thread
 * before the caller maps it to BuilderFailed, while a thread that cannot be created gives
 * ThreadNotCreated.
 */
#include "vinca/context_thread.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

namespace vinca {
namespace {

struct ThreadStart {
    std::string name;
    const std::function<void()>* work;
};

void* thread_main(void* argument)
{
    auto* start = static_cast<ThreadStart*>(argument);
    // The kernel keeps 15 bytes of a thread's name; the full name is ours.
    pthread_setname_np(pthread_self(), start->name.substr(0, 15).c_str());
    (*start->work)();
    return nullptr;
}

} // namespace

Result<void> run_on_thread(std::string_view name, std::size_t stack_size, const std::function<void()>& work)
{
    pthread_attr_t attributes;
    if (int error = pthread_attr_init(&attributes); error != 0)
        return Error{std::strerror(error)};
    int error = pthread_attr_setstacksize(&attributes, stack_size);
    // start lives in this frame and the thread reads it through its argument, which holds because
    // the join below waits for the thread to finish.
    ThreadStart start{std::string(name), &work};
    pthread_t thread;
    // A stack-size failure skips creation but still falls through to destroying the attributes.
    if (error == 0)
        error = pthread_create(&thread, &attributes, thread_main, &start);
    pthread_attr_destroy(&attributes);
    if (error != 0)
        return Error{std::strerror(error) + std::string(" (os error ") + std::to_string(error) + ")"};
    pthread_join(thread, nullptr);
    return {};
}

Result<Context, ContextThreadError> build_context_on_thread(const ContextBuilder& builder)
{
    // Written only inside the thread and read after run_on_thread returns; its join orders the
    // write before the reads below.
    std::optional<Result<Context>> built;
    auto ran = run_on_thread(context_thread_name, context_thread_stack_size, [&] {
        try {
            built.emplace(builder());
        } catch (const std::exception& exception) {
            // An exception must not escape the thread: it would terminate the
            // process without the report.
            built.emplace(Error{exception.what()});
        }
        if (!built->has_value()) {
            // "%.*s" with an explicit length, since a string_view need not end in a NUL.
            std::fprintf(stderr, "thread '%.*s' panicked: %s\n", static_cast<int>(context_thread_name.size()),
                context_thread_name.data(), built->error().message.c_str());
        }
    });
    if (!ran)
        return ContextThreadError{ContextThreadError::Kind::ThreadNotCreated, ran.error()};
    if (!built->has_value())
        return ContextThreadError{ContextThreadError::Kind::BuilderFailed, built->error()};
    return std::move(*built).value();
}

} // namespace vinca
