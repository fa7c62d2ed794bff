/*
 * Covers run_on_thread, which runs a closure on a new thread with a given name and stack size and
 * returns a Result. It also covers build_context_on_thread, which runs a context builder on such a
 * thread. For both a returned error and a thrown exception, it writes one "panicked" line to
 * stderr and reports BuilderFailed.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <stdexcept>

#include "vinca/context_thread.hpp"

namespace {

TEST(ContextThread, RunsOnANamedThreadWithAnEightMebibyteStack)
{
    size_t stack_size = 0;
    char name[16] = {};
    bool other_thread = false;
    const pthread_t caller = pthread_self();
    // The closure records its own thread's stack size, name and identity into captured locals. The
    // test reads them after run_on_thread returns, so it relies on the call waiting for the thread
    // to finish.
    auto ran = vinca::run_on_thread(vinca::context_thread_name, vinca::context_thread_stack_size, [&] {
        pthread_attr_t attributes;
        pthread_getattr_np(pthread_self(), &attributes);
        pthread_attr_getstacksize(&attributes, &stack_size);
        pthread_attr_destroy(&attributes);
        pthread_getname_np(pthread_self(), name, sizeof name);
        other_thread = !pthread_equal(pthread_self(), caller);
    });
    ASSERT_TRUE(ran) << ran.error().message;
    EXPECT_TRUE(other_thread);
    // 8388608 is 8 × 1024 × 1024 bytes.
    EXPECT_EQ(stack_size, 8388608u);
    EXPECT_STREQ(name, "generated vinca"); // the kernel's 15-byte prefix of the full name
}

TEST(ContextThread, ReportsAFailingBuilderOnItsOwnThread)
{
    testing::internal::CaptureStderr();
    auto context
        = vinca::build_context_on_thread([]() -> vinca::Result<vinca::Context> { return vinca::Error{"no icon"}; });
    std::string report = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(context);
    EXPECT_EQ(context.error().kind, vinca::ContextThreadError::Kind::BuilderFailed);
    // The report has the form "thread '<name>' panicked: <message>" followed by a newline, using
    // the full thread name rather than the truncated one.
    EXPECT_EQ(report, "thread 'generated vinca context creation' panicked: no icon\n");
}

TEST(ContextThread, ReportsABuilderThatThrows)
{
    testing::internal::CaptureStderr();
    auto context = vinca::build_context_on_thread(
        []() -> vinca::Result<vinca::Context> { throw std::runtime_error("out of icons"); });
    std::string report = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(context);
    EXPECT_EQ(context.error().kind, vinca::ContextThreadError::Kind::BuilderFailed);
    // A thrown exception's what() text is reported in the same format as a returned error.
    EXPECT_EQ(report, "thread 'generated vinca context creation' panicked: out of icons\n");
}

TEST(ContextThread, ReportsAThreadThatCannotBeCreated)
{
    // A stack of 2^62 bytes cannot be allocated, so thread creation fails, the closure never runs
    // and the error carries the system's "os error" wording.
    auto ran = vinca::run_on_thread("huge", size_t(1) << 62, [] { FAIL() << "must not run"; });
    ASSERT_FALSE(ran);
    EXPECT_NE(ran.error().message.find("os error"), std::string::npos) << ran.error().message;
}

} // namespace
