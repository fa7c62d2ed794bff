#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <latch>
#include <thread>
#include <vector>

#include "shell/instance_claim.hpp"
#include "shell/instance_paths.hpp"
#include "shell/unix_socket.hpp"

namespace {

using namespace std::chrono_literals;
using lumora::shell::FirstInstance;
using lumora::shell::InstanceClaim;
using lumora::shell::SecondLaunch;
using lumora::shell::Unguarded;

constexpr lumora::shell::ClaimTiming timing{.send_timeout = 2s, .patience = 2s, .interval = 1ms};

class InstanceClaimTest : public testing::Test {
protected:
    void SetUp() override
    {
        char directory[] = "/tmp/lumora-claim-XXXXXX";
        ASSERT_NE(::mkdtemp(directory), nullptr);
        m_directory = directory;
        m_socket_path = (m_directory / "si.sock").string();
    }
    void TearDown() override { std::filesystem::remove_all(m_directory); }

    std::filesystem::path m_directory;
    std::string m_socket_path;
};

TEST_F(InstanceClaimTest, OfTwentyLaunchesAtOnceExactlyOneBecomesFirst)
{
    constexpr int launches = 20;
    std::vector<InstanceClaim> claims;
    for (int index = 0; index < launches; ++index)
        claims.emplace_back(Unguarded{});
    std::latch start(launches);
    std::vector<std::thread> threads;
    for (int index = 0; index < launches; ++index) {
        threads.emplace_back([&, index] {
            start.arrive_and_wait();
            claims[index] = lumora::shell::claim_instance(m_socket_path, timing);
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    int first = 0;
    int second = 0;
    for (const InstanceClaim& claim : claims) {
        first += std::holds_alternative<FirstInstance>(claim);
        second += std::holds_alternative<SecondLaunch>(claim);
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, launches - 1);
}

TEST_F(InstanceClaimTest, ReplacesTheSocketOfAnInstanceThatDied)
{
    // A bound socket whose process is gone: the file stays and refuses connections.
    ASSERT_TRUE(lumora::shell::listen_unix_socket(m_socket_path));
    ASSERT_TRUE(std::filesystem::is_socket(m_socket_path));

    InstanceClaim claim = lumora::shell::claim_instance(m_socket_path, timing);
    ASSERT_TRUE(std::holds_alternative<FirstInstance>(claim));
    EXPECT_TRUE(std::holds_alternative<SecondLaunch>(lumora::shell::claim_instance(m_socket_path, timing)));
}

TEST_F(InstanceClaimTest, WaitsForALockHolderThatIsNotListening)
{
    // The holder is between taking the lock and binding, or on its way out.
    struct Case {
        const char* name;
        std::optional<std::chrono::milliseconds> released_after;
        bool becomes_first;
    };
    const Case cases[] = {
        {"released soon", 100ms, true},
        {"held past the patience", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto holder = lumora::shell::InstanceLock::try_acquire(lumora::shell::instance_lock_path(m_socket_path));
        ASSERT_TRUE(holder && holder.value());
        std::thread releasing([&] {
            if (c.released_after) {
                std::this_thread::sleep_for(*c.released_after);
                holder.value()->release();
            }
        });
        const lumora::shell::ClaimTiming short_patience{.send_timeout = 1s, .patience = 500ms, .interval = 1ms};
        InstanceClaim claim = lumora::shell::claim_instance(m_socket_path, short_patience);
        releasing.join();
        EXPECT_EQ(std::holds_alternative<FirstInstance>(claim), c.becomes_first);
        EXPECT_EQ(std::holds_alternative<Unguarded>(claim), !c.becomes_first);
        holder.value()->release();
        ::unlink(m_socket_path.c_str());
    }
}

TEST_F(InstanceClaimTest, RunsUnguardedWhereTheSocketCannotBeUsed)
{
    struct Case {
        const char* name;
        std::string socket_path;
    };
    std::filesystem::create_directory(m_socket_path); // cannot be replaced by a socket
    const Case cases[] = {
        {"a directory at the path", m_socket_path},
        {"a path too long for a socket address", (m_directory / std::string(120, 'x')).string()},
        {"a missing directory", (m_directory / "missing" / "si.sock").string()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(std::holds_alternative<Unguarded>(lumora::shell::claim_instance(c.socket_path, timing))) << c.name;
        EXPECT_FALSE(std::filesystem::exists(lumora::shell::instance_lock_path(c.socket_path))) << c.name;
    }
}

} // namespace
