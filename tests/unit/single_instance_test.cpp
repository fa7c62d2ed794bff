// The launch's claim and the guard as a plug-in, against a stand-in
// application: the first launch becomes the instance and hears of later ones;
// a later launch, run in a child process because it ends its process, hands
// over and exits 0; leaving lets the next launch take over.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "shell/instance_paths.hpp"
#include "shell/launch_claim.hpp"
#include "shell/single_instance.hpp"
#include "tests/unit/fake_app_handle.hpp"

namespace {

using lumora::shell::SingleInstance;
using vinca::testing::FakeAppHandle;

struct Received {
    std::vector<std::string> arguments;
    std::string working_directory;
};

// Each test has its own identifier, so its socket in /tmp is its own.
std::string unique_identifier()
{
    std::random_device random;
    return "org.example.guard" + std::to_string(random()) + ".test";
}

// A later launch in a child process: returns its exit status.
int launch_again(const std::string& identifier, const std::vector<std::string>& command_line, const char* directory)
{
    pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(directory) != 0)
            ::_exit(3);
        (void)lumora::shell::claim_launch(identifier, command_line);
        ::_exit(2); // a hand-over never comes back
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SingleInstance, TheRunningInstanceHearsOfEveryLaterLaunch)
{
    const std::string identifier = unique_identifier();
    FakeAppHandle app;
    std::vector<Received> received;
    SingleInstance guard(
        [&](vinca::AppHandle& handle, std::vector<std::string> arguments, std::string working_directory) {
            // Called on the listener's thread: the test reads on its own.
            handle.run_on_main_thread([&, arguments, working_directory] {
                received.push_back({arguments, working_directory});
            });
        },
        lumora::shell::claim_launch(identifier, {"/usr/bin/lumora"}));
    ASSERT_TRUE(guard.initialize(app, nullptr));

    const std::string socket = lumora::shell::instance_socket_path(identifier);
    struct stat info { };
    ASSERT_EQ(::stat(socket.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));

    EXPECT_EQ(launch_again(identifier, {"/usr/bin/lumora", "--a", "b c"}, "/"), 0);
    EXPECT_EQ(launch_again(identifier, {"/usr/bin/lumora"}, "/tmp"), 0);
    app.loop.drain_until([&] { return received.size() == 2; });
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].arguments, (std::vector<std::string>{"/usr/bin/lumora", "--a", "b c"}));
    EXPECT_EQ(received[0].working_directory, "/");
    EXPECT_EQ(received[1].working_directory, "/tmp");

    guard.on_exit(app);
    EXPECT_NE(::access(socket.c_str(), F_OK), 0) << "the socket goes with the instance";
}

TEST(SingleInstance, TheNextLaunchTakesOverOnceTheInstanceHasLeft)
{
    const std::string identifier = unique_identifier();
    {
        FakeAppHandle app;
        SingleInstance first([](vinca::AppHandle&, std::vector<std::string>, std::string) {},
            lumora::shell::claim_launch(identifier, {"lumora"}));
        ASSERT_TRUE(first.initialize(app, nullptr));
        first.on_exit(app);
    }
    FakeAppHandle app;
    std::optional<Received> received;
    SingleInstance next(
        [&](vinca::AppHandle& handle, std::vector<std::string> arguments, std::string directory) {
            handle.run_on_main_thread([&, arguments, directory] { received = Received{arguments, directory}; });
        },
        lumora::shell::claim_launch(identifier, {"lumora"}));
    ASSERT_TRUE(next.initialize(app, nullptr));
    EXPECT_EQ(launch_again(identifier, {"lumora", "again"}, "/"), 0);
    app.loop.drain_until([&] { return received.has_value(); });
    ASSERT_TRUE(received);
    EXPECT_EQ(received->arguments, (std::vector<std::string>{"lumora", "again"}));
    next.on_exit(app);
}

} // namespace
