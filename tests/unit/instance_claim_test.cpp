/*
 * Tests claim_instance. It decides whether a launch becomes the first instance, becomes a second
 * launch that hands over to the first, or runs unguarded with a reason when the socket or the lock
 * cannot be used. Every test gets a fresh directory under /tmp from the fixture, removed
 * afterwards. The cases cover twenty launches racing, a stale socket, a lock held by a process
 * that is not listening, paths that cannot hold a socket, and files or listeners owned by another
 * user. Those last cases need root and are skipped without it.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <latch>
#include <thread>
#include <vector>

#include "shell/instance_claim.hpp"
#include "shell/instance_paths.hpp"
#include "shell/unix_socket.hpp"
#include "tests/unit/other_user.hpp"

namespace {

using namespace std::chrono_literals;
using lumora::shell::FileDescriptor;
using lumora::shell::FirstInstance;
using lumora::shell::InstanceClaim;
using lumora::shell::SecondLaunch;
using lumora::shell::Unguarded;

// A 1 ms interval between attempts with two seconds of patience. Contended claims try often but
// give up only after two seconds.
constexpr lumora::shell::ClaimTiming timing{.send_timeout = 2s, .patience = 2s, .interval = 1ms};

class InstanceClaimTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, so the template must be a writable array, not a
        // string literal.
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
    // Every slot starts as Unguarded only because InstanceClaim needs a value before a thread
    // overwrites it. Each thread writes only its own index, so the vector needs no lock. The
    // claims stay alive until they are counted, so the first instance holds on while the others
    // try.
    std::vector<InstanceClaim> claims;
    for (int index = 0; index < launches; ++index)
        claims.emplace_back(Unguarded{});
    // The latch releases all twenty threads at once so that the claims really overlap.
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

    // The first claim must get past the refused connection and take over the path. The second then
    // finds the claim just made and becomes a second launch.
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
        {"released soon", 20ms, true},
        {"held past the patience", std::nullopt, false},
    };
    // The holder takes the lock directly and never binds. With 200 ms of patience, a release after
    // 20 ms lets the claim become first. A lock that is never released makes the claim give up as
    // Unguarded.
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
        const lumora::shell::ClaimTiming short_patience{.send_timeout = 1s, .patience = 200ms, .interval = 1ms};
        InstanceClaim claim = lumora::shell::claim_instance(m_socket_path, short_patience);
        releasing.join();
        EXPECT_EQ(std::holds_alternative<FirstInstance>(claim), c.becomes_first);
        EXPECT_EQ(std::holds_alternative<Unguarded>(claim), !c.becomes_first);
        // The lock is released again in case it was never released, and a socket bound by a
        // successful claim is removed, so the next case starts with neither.
        holder.value()->release();
        ::unlink(m_socket_path.c_str());
    }
}

// Nothing at these paths may be changed. The claim must not remove the directory or the regular
// file, and must not leave a lock file behind. A name of 120 characters makes the path longer than
// a Unix socket address allows, so it fails at connect. A missing parent directory fails when the
// lock file is opened.
TEST_F(InstanceClaimTest, RunsUnguardedWhereTheSocketCannotBeUsed)
{
    struct Case {
        const char* name;
        std::string socket_path;
        std::string reason;
    };
    std::filesystem::create_directory(m_socket_path);
    const std::string file_path = (m_directory / "file.sock").string();
    std::ofstream(file_path) << "not ours to remove";
    const std::string long_path = (m_directory / std::string(120, 'x')).string();
    const std::string missing_path = (m_directory / "missing" / "si.sock").string();
    const Case cases[] = {
        {"a directory at the path", m_socket_path, m_socket_path + " is in the way: not a socket"},
        {"a regular file at the path", file_path, file_path + " is in the way: not a socket"},
        {"a path too long for a socket address", long_path, "cannot connect to " + long_path + ": File name too long"},
        {"a missing directory", missing_path,
            "cannot open the lock file " + missing_path + ".lock: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstanceClaim claim = lumora::shell::claim_instance(c.socket_path, timing);
        ASSERT_TRUE(std::holds_alternative<Unguarded>(claim));
        EXPECT_EQ(std::get<Unguarded>(claim).reason, c.reason);
        EXPECT_FALSE(std::filesystem::exists(lumora::shell::instance_lock_path(c.socket_path)));
    }
    EXPECT_TRUE(std::filesystem::is_directory(m_socket_path));
    EXPECT_TRUE(std::filesystem::is_regular_file(file_path));
}

// So long that a claim that waits for another user's files at all ends only
// by the test's timeout.
constexpr lumora::shell::ClaimTiming endless_patience{.send_timeout = 2s, .patience = 1h, .interval = 1ms};

// Bytes a listening socket received on the one connection it accepts within
// five seconds; -1 when none came.
int bytes_received(int listening)
{
    // poll waits up to 5000 ms for a pending connection. The loop then reads until the peer closes
    // or recv fails. A connection that carries no data gives 0, which differs from -1 for no
    // connection at all.
    pollfd waiting{listening, POLLIN, 0};
    if (::poll(&waiting, 1, 5000) != 1)
        return -1;
    FileDescriptor connection(::accept(listening, nullptr, nullptr));
    int total = 0;
    char buffer[256];
    for (ssize_t got; (got = ::recv(connection.get(), buffer, sizeof buffer, 0)) > 0;)
        total += static_cast<int>(got);
    return total;
}

// Three arrangements in which the listening process, the socket file or both belong to another
// user. Each time the claim must report the socket as another user's and send nothing: a
// connection may be opened, but the listener must count 0 bytes on it and the socket file must
// stay. The directory is opened to all so that the other user can bind in it.
TEST_F(InstanceClaimTest, SendsNothingToAnotherUsersSocketOrListener)
{
    auto other = lumora::test::OtherUserProcess::other_user();
    if (!other)
        GTEST_SKIP() << "needs root to act as another user";
    ASSERT_EQ(::chmod(m_directory.c_str(), 0777), 0);

    struct Case {
        const char* name;
        bool listener_is_other_user;
        uid_t file_owner;
    };
    const Case cases[] = {
        {"listener and file of another user", true, *other},
        {"listener of another user in a file of ours", true, ::geteuid()},
        {"our listener in a file of another user", false, *other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int ready[2];
        int report[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(report), 0);
        FileDescriptor ready_read(ready[0]), ready_write(ready[1]), report_read(report[0]), report_write(report[1]);
        std::optional<lumora::test::OtherUserProcess> listener_process;
        FileDescriptor our_listener;
        if (c.listener_is_other_user) {
            // In the other user's process the socket is bound, a byte on the ready pipe announces
            // it, and the byte count goes back through the report pipe because the process's own
            // result is only a status.
            listener_process.emplace([&] {
                auto listening = lumora::shell::listen_unix_socket(m_socket_path);
                if (!listening)
                    return 1;
                (void)!::write(ready_write.get(), "r", 1);
                int received = bytes_received(listening.value().get());
                (void)!::write(report_write.get(), &received, sizeof received);
                return 0;
            });
            char byte;
            pollfd waiting{ready_read.get(), POLLIN, 0};
            // Waiting for the ready byte ensures the socket exists before its owner is changed and
            // the claim runs.
            ASSERT_EQ(::poll(&waiting, 1, 5000), 1) << "the other user's listener never listened";
            ASSERT_EQ(::read(ready_read.get(), &byte, 1), 1);
        } else {
            auto listening = lumora::shell::listen_unix_socket(m_socket_path);
            ASSERT_TRUE(listening);
            our_listener = std::move(listening).value();
        }
        // lchown changes the socket file itself. Passing -1 as the group changes only the owner.
        ASSERT_EQ(::lchown(m_socket_path.c_str(), c.file_owner, static_cast<gid_t>(-1)), 0);

        // Because the patience is an hour, a prompt Unguarded shows that the claim did not wait at
        // all.
        InstanceClaim claim = lumora::shell::claim_instance(m_socket_path, endless_patience);
        ASSERT_TRUE(std::holds_alternative<Unguarded>(claim));
        EXPECT_EQ(std::get<Unguarded>(claim).reason, m_socket_path + " belongs to another user");

        int received = -1;
        if (listener_process) {
            EXPECT_EQ(listener_process->wait(), 0);
            ASSERT_EQ(::read(report_read.get(), &received, sizeof received), static_cast<ssize_t>(sizeof received));
        } else {
            received = bytes_received(our_listener.get());
        }
        EXPECT_EQ(received, 0) << "the listener got a connection and nothing on it";
        EXPECT_TRUE(std::filesystem::exists(m_socket_path)) << "another user's socket stays";
        ::unlink(m_socket_path.c_str());
    }
}

// A lock file owned by another user, whether free or held with flock, must make the claim run
// unguarded at once. The claim must neither create the socket nor remove the lock file.
TEST_F(InstanceClaimTest, NeitherTakesNorWaitsForAnotherUsersLockFile)
{
    auto other = lumora::test::OtherUserProcess::other_user();
    if (!other)
        GTEST_SKIP() << "needs root to act as another user";
    const std::string lock_path = lumora::shell::instance_lock_path(m_socket_path);
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "not held");
        // The test creates the lock file and then hands it to the other user, so no process of
        // that user is needed. In the held case this process holds the lock on the other user's
        // behalf.
        FileDescriptor lock_file(::open(lock_path.c_str(), O_RDWR | O_CREAT, 0600));
        ASSERT_TRUE(lock_file.is_open());
        ASSERT_EQ(::fchown(lock_file.get(), *other, static_cast<gid_t>(-1)), 0);
        if (held) {
            ASSERT_EQ(::flock(lock_file.get(), LOCK_EX), 0);
        }

        InstanceClaim claim = lumora::shell::claim_instance(m_socket_path, endless_patience);
        ASSERT_TRUE(std::holds_alternative<Unguarded>(claim));
        EXPECT_EQ(std::get<Unguarded>(claim).reason, lock_path + " belongs to another user");
        EXPECT_FALSE(std::filesystem::exists(m_socket_path));
        EXPECT_TRUE(std::filesystem::exists(lock_path));
        ::unlink(lock_path.c_str());
    }
}

} // namespace
