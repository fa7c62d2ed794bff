/*
 * Exercises the receiving side of a handover. receive_message reads one connection under a byte
 * limit and a time limit, and gives up when a byte arrives on a stop pipe. HandoverListener
 * accepts connections on a Unix socket, drops bad ones and passes each parsed handover to a
 * callback; run blocks, so the tests call it on their own thread. Listener tests bind the socket
 * in a fresh directory under /tmp and queue connections before run starts. They wait up to five
 * seconds on a promise set by the callback, then stop the listener, join its thread and remove the
 * files.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "shell/file_descriptor.hpp"
#include "shell/handover_listener.hpp"
#include "shell/handover_receiver.hpp"
#include "shell/unix_socket.hpp"
#include "tests/unit/other_user.hpp"

namespace {

using namespace std::chrono_literals;
using lumora::shell::FileDescriptor;
using lumora::shell::ReceiveFailure;

// These limits are small enough that a 17-byte message is already too large and a stalled peer
// costs only 150 ms per case. The listener reuses them with a 10 ms check interval.
constexpr lumora::shell::ReceiveLimits limits{.max_bytes = 16, .time = 150ms};
constexpr lumora::shell::HandoverListener::Options listener_options{.limits = limits, .check_interval = 10ms};

struct Pipe {
    FileDescriptor read;
    FileDescriptor write;
};

// The stop signal for receive_message: a byte written to the write end tells it to give up. Both
// ends are close-on-exec and owned by FileDescriptor.
Pipe make_pipe()
{
    int ends[2];
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    return {FileDescriptor(ends[0]), FileDescriptor(ends[1])};
}

// Each peer is fully prepared before receive_message runs. Its data already sits in the socket
// pair's buffer, its end is then closed or kept open, and for Stops a byte is already waiting on
// the stop pipe. TooLarge must therefore be found from the bytes alone, even when the peer never
// closes. TimedOut needs an open peer that sends nothing more. An empty message from a closed peer
// counts as success.
TEST(HandoverReceiver, TakesWhatArrivesUntilTheEndWithinItsBounds)
{
    enum class Peer { SendsAndCloses, SendsAndStays, Stops };
    struct Case {
        const char* name;
        std::string sent;
        Peer peer;
        std::optional<std::string> message;
        ReceiveFailure failure;
    };
    const Case cases[] = {
        {"a message", "/w\0\0lumora", Peer::SendsAndCloses, "/w\0\0lumora", {}},
        {"nothing", "", Peer::SendsAndCloses, "", {}},
        {"exactly the limit", std::string(16, 'x'), Peer::SendsAndCloses, std::string(16, 'x'), {}},
        {"one byte too many", std::string(17, 'x'), Peer::SendsAndCloses, {}, ReceiveFailure::TooLarge},
        {"too much, never closing", std::string(4096, 'x'), Peer::SendsAndStays, {}, ReceiveFailure::TooLarge},
        {"stalled without a byte", "", Peer::SendsAndStays, {}, ReceiveFailure::TimedOut},
        {"stalled after a few bytes", "/w", Peer::SendsAndStays, {}, ReceiveFailure::TimedOut},
        {"stopped while waiting", "/w", Peer::Stops, {}, ReceiveFailure::Stopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int ends[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        FileDescriptor mine(ends[0]);
        FileDescriptor peer(ends[1]);
        Pipe stop = make_pipe();
        // send_all runs before any reading, so each case's data has to fit in the socket buffer;
        // 4096 bytes does.
        ASSERT_TRUE(lumora::shell::send_all(peer.get(), c.sent));
        if (c.peer == Peer::SendsAndCloses)
            peer.reset();
        if (c.peer == Peer::Stops) {
            // Because the stop byte is pending before receiving starts, this case shows that a
            // stop wins over waiting on a peer that stays open with a partial message.
            ASSERT_EQ(::write(stop.write.get(), "", 1), 1);
        }

        const auto started = std::chrono::steady_clock::now();
        // mine is the reading end of the pair. The stop pipe's read end is watched alongside it,
        // and limits bounds both the size and the time.
        auto received = lumora::shell::receive_message(mine.get(), stop.read.get(), limits);
        const auto took = std::chrono::steady_clock::now() - started;
        if (c.message) {
            ASSERT_TRUE(received);
            EXPECT_EQ(received.value(), *c.message);
        } else {
            ASSERT_FALSE(received);
            EXPECT_EQ(received.error(), c.failure);
        }
        // Only a stalled peer costs the whole time allowed.
        if (c.failure != ReceiveFailure::TimedOut) {
            EXPECT_LT(took, limits.time);
        }
    }
}

// Four connections are queued before run starts: one that never sends, one over the 16-byte limit,
// one whose directory holds a byte that is not UTF-8, and a valid one. The listener has to get
// past the stalled connection within its time limit and drop the two bad ones. Only the last
// connection may reach the callback, and the size check below confirms that exactly one delivery
// happened.
TEST(HandoverListener, DropsBadConnectionsAndDeliversTheNextInOrder)
{
    char directory_template[] = "/tmp/lumora-listener-XXXXXX";
    ASSERT_NE(::mkdtemp(directory_template), nullptr);
    const std::string path = std::string(directory_template) + "/si.sock";
    auto socket = lumora::shell::listen_unix_socket(path);
    ASSERT_TRUE(socket);
    auto listener = lumora::shell::HandoverListener::create(std::move(socket).value(), path, listener_options);
    ASSERT_TRUE(listener);

    auto connect = [&] {
        auto connection = lumora::shell::connect_unix_socket(path, 1s);
        EXPECT_TRUE(connection);
        return std::move(connection).value();
    };
    FileDescriptor stalled = connect();
    FileDescriptor oversized = connect();
    ASSERT_TRUE(lumora::shell::send_all(oversized.get(), std::string(64, 'x')));
    FileDescriptor not_utf8 = connect();
    // The explicit length keeps the embedded NULs. Built from a plain C string, the message would
    // stop at the first NUL.
    ASSERT_TRUE(lumora::shell::send_all(not_utf8.get(), std::string("/\xFF\0\0x", 5)));
    // Closing marks the end of the message, so the listener can judge it complete without waiting
    // out its time limit.
    not_utf8.reset();
    FileDescriptor good = connect();
    ASSERT_TRUE(lumora::shell::send_all(good.get(), std::string("/w\0\0lumora\0--x", 14)));
    good.reset();

    std::vector<lumora::shell::Handover> delivered;
    std::promise<void> first_delivery;
    std::thread serving([&] {
        listener.value()->run([&](lumora::shell::Handover handover) {
            delivered.push_back(std::move(handover));
            first_delivery.set_value();
        });
    });
    // The assertions come only after stop, join and cleanup. If an assertion returned early, the
    // std::thread would be destroyed while still joinable, and that calls std::terminate.
    const bool arrived = first_delivery.get_future().wait_for(5s) == std::future_status::ready;
    listener.value()->stop();
    serving.join();
    ::unlink(path.c_str());
    ::rmdir(directory_template);

    ASSERT_TRUE(arrived);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0], (lumora::shell::Handover{"/w", {"lumora", "--x"}}));
}

// Skipped unless the test can run a process as another user. The socket and its directory are
// opened to everyone, so the stranger can connect and send. Any refusal must then come from the
// listener itself, not from file permissions, and only our handover may be delivered.
TEST(HandoverListener, TakesNoHandOverFromAnotherUser)
{
    if (!lumora::test::OtherUserProcess::other_user())
        GTEST_SKIP() << "needs root to act as another user";
    char directory_template[] = "/tmp/lumora-listener-XXXXXX";
    ASSERT_NE(::mkdtemp(directory_template), nullptr);
    const std::string path = std::string(directory_template) + "/si.sock";
    auto socket = lumora::shell::listen_unix_socket(path);
    ASSERT_TRUE(socket);
    // As a loose umask would leave them: anyone may connect.
    ASSERT_EQ(::chmod(directory_template, 0755), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0777), 0);
    auto listener = lumora::shell::HandoverListener::create(std::move(socket).value(), path, listener_options);
    ASSERT_TRUE(listener);

    lumora::test::OtherUserProcess stranger([&] {
        auto connection = lumora::shell::connect_unix_socket(path, 1s);
        if (!connection)
            return 1;
        return lumora::shell::send_all(connection.value().get(), std::string("/s\0\0stranger", 12)) ? 0 : 2;
    });
    // Requiring the stranger's send to succeed rules out a failed connection as the reason nothing
    // from it is delivered.
    ASSERT_EQ(stranger.wait(), 0) << "the other user could not hand over at all";
    auto ours = lumora::shell::connect_unix_socket(path, 1s);
    ASSERT_TRUE(ours);
    ASSERT_TRUE(lumora::shell::send_all(ours.value().get(), std::string("/w\0\0lumora", 10)));
    ours.value().reset();

    std::vector<lumora::shell::Handover> delivered;
    std::promise<void> ours_delivered;
    std::thread serving([&] {
        listener.value()->run([&](lumora::shell::Handover handover) {
            delivered.push_back(std::move(handover));
            // Only our handover releases the wait. A stranger's handover delivered before ours
            // would still show up in the comparison of the whole list below.
            if (delivered.back().working_directory == "/w")
                ours_delivered.set_value();
        });
    });
    const bool arrived = ours_delivered.get_future().wait_for(5s) == std::future_status::ready;
    listener.value()->stop();
    serving.join();
    ::unlink(path.c_str());
    ::rmdir(directory_template);

    ASSERT_TRUE(arrived);
    EXPECT_EQ(delivered, (std::vector<lumora::shell::Handover>{{"/w", {"lumora"}}}));
}

// The socket file is moved away while the listener runs. The listener must notice and bind a new
// socket at the same path. The test polls for up to five seconds, 500 tries of 10 ms, and a
// handover sent there must then be delivered.
TEST(HandoverListener, BindsAgainWhenItsSocketFileIsRemoved)
{
    char directory_template[] = "/tmp/lumora-listener-XXXXXX";
    ASSERT_NE(::mkdtemp(directory_template), nullptr);
    const std::string path = std::string(directory_template) + "/si.sock";
    const std::string elsewhere = std::string(directory_template) + "/moved";
    auto socket = lumora::shell::listen_unix_socket(path);
    ASSERT_TRUE(socket);
    auto listener = lumora::shell::HandoverListener::create(std::move(socket).value(), path, listener_options);
    ASSERT_TRUE(listener);

    std::vector<lumora::shell::Handover> delivered;
    std::promise<void> delivery;
    std::thread serving([&] {
        listener.value()->run([&](lumora::shell::Handover handover) {
            delivered.push_back(std::move(handover));
            delivery.set_value();
        });
    });
    // Removed, as a /tmp cleaner would; moved away counts the same.
    ASSERT_EQ(::rename(path.c_str(), elsewhere.c_str()), 0);
    bool back = false;
    for (int tries = 0; tries < 500 && !back; ++tries) {
        std::this_thread::sleep_for(10ms);
        back = std::filesystem::is_socket(path);
    }
    auto connection = lumora::shell::connect_unix_socket(path, 1s);
    // If nothing is listening again, the send is skipped and arrived stays false. The failure is
    // reported only after the thread has been joined and the directory removed.
    if (connection) {
        EXPECT_TRUE(lumora::shell::send_all(connection.value().get(), std::string("/w\0\0again", 9)));
        connection.value().reset();
    }
    const bool arrived = connection && delivery.get_future().wait_for(5s) == std::future_status::ready;
    listener.value()->stop();
    serving.join();
    // remove_all deletes the moved file as well as the socket bound again at the path.
    std::filesystem::remove_all(directory_template);

    ASSERT_TRUE(back) << "no socket at the path again";
    ASSERT_TRUE(arrived);
    EXPECT_EQ(delivered, (std::vector<lumora::shell::Handover>{{"/w", {"again"}}}));
}

} // namespace
