// The opener's commands against real child processes and a real session bus:
// a recording stand-in launcher (recording_launcher.sh) and a stand-in file
// manager (file_manager_stand_in.py, which runs this program inside
// dbus-run-session).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <unistd.h>

#include "opener/opener_plugin.hpp"
#include "vinca/app.hpp"
#include "vinca/runtime.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using vinca::opener::Launcher;
using vinca::opener::OpenerPlugin;
using vinca::opener::OpenPathArgs;
using vinca::opener::OpenUrlArgs;
using vinca::opener::RevealItemInDirArgs;
using vinca::opener::ScopeValues;
using Command = std::vector<std::string>;

// Comes from the build's STAND_IN_LAUNCHER definition; the expected command lines and error
// messages below compare against this exact string, and opener() puts it in both free_desktop
// slots by default.
const std::string stand_in_launcher = STAND_IN_LAUNCHER;

// An allow list for mailto, tel, http and https URLs with an empty second list; the refusal cases
// show that the second list denies. It has no path entries, so open_path is refused under it.
ScopeValues delivered_scope()
{
    return {
        {json{{"url", "mailto:*"}}, json{{"url", "tel:*"}}, json{{"url", "http://*"}}, json{{"url", "https://*"}}}, {}};
}

// Reads the whole file as raw bytes, so the NUL separators in argument records survive; a file
// that cannot be opened yields an empty string.
std::string read_file(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The state letter and parent of a process from /proc/<pid>/stat, or nothing
// once it is gone.
std::optional<std::pair<char, pid_t>> process_state(pid_t pid)
{
    // Read with plain calls: the process may end mid-read, which a stream reports by throwing.
    int file = ::open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    // Fails once the process has gone and its /proc entry has been removed.
    if (file < 0)
        return std::nullopt;
    // A single read of up to 512 bytes is taken as the whole stat line.
    char buffer[512];
    ssize_t length = ::read(file, buffer, sizeof buffer);
    ::close(file);
    if (length <= 0)
        return std::nullopt;
    std::string stat(buffer, static_cast<size_t>(length));
    // The command name in parentheses may itself hold spaces or ')', so the fixed fields start
    // after the last ')'; for example, "123 (a) b) S 45 ..." gives state 'S' and parent 45.
    size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos)
        return std::nullopt;
    std::istringstream fields(stat.substr(name_end + 1));
    char state = 0;
    pid_t parent = 0;
    // If a field does not parse, its value stays 0; a parent of 0 never equals getpid(), so
    // is_running_child reports false.
    fields >> state >> parent;
    return std::pair{state, parent};
}

// True only for a live, non-zombie process whose parent is this test process; a child that has
// exited but has not been reaped counts as ended.
bool is_running_child(pid_t pid)
{
    auto state = process_state(pid);
    return state && state->first != 'Z' && state->second == ::getpid();
}

class OpenerSystemTest : public testing::Test {
protected:
    // Each test gets its own fresh directory; OPENER_RECORD_DIR is inherited by every launched
    // child, which writes its records there, and the three behaviour variables are cleared so a
    // value set by an earlier test in this process does not carry over.
    void SetUp() override
    {
        std::string directory = (fs::temp_directory_path() / "opener-system-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, so it needs the string's writable buffer, and
        // m_dir is only assigned after it succeeds.
        ASSERT_NE(::mkdtemp(directory.data()), nullptr);
        m_dir = directory;
        fs::create_directories(m_dir / "records");
        ::setenv("OPENER_RECORD_DIR", (m_dir / "records").c_str(), 1);
        for (const char* variable : {"OPENER_RENDEZVOUS", "OPENER_WAIT_FOR", "OPENER_EXIT_CODE"})
            ::unsetenv(variable);
    }

    void TearDown() override
    {
        // Empty when SetUp returned before creating the directory, as a skipped
        // RevealItemInDirTest does; there is then nothing to end or remove.
        if (m_dir.empty())
            return;
        // Launchers must be ended before the directory goes, because their record files are the
        // only way to find their ids.
        end_launchers();
        fs::remove_all(m_dir);
    }

    // Ends the stand-in launchers this test started that still run. Each
    // records itself under its process id; only children of this process are
    // touched, so a reused id never hits a stranger.
    void end_launchers() const
    {
        // A set, because each launcher leaves several files (.args, .streams) under the same id
        // stem.
        std::set<pid_t> running;
        for (const auto& entry : fs::directory_iterator(m_dir / "records")) {
            // atoi yields 0 for a stem that is not a number, which the pid > 0 check discards.
            pid_t pid = std::atoi(entry.path().stem().c_str());
            if (pid > 0 && is_running_child(pid) && ::kill(pid, SIGTERM) == 0)
                running.insert(pid);
        }
        for (pid_t pid : running) {
            // Waits up to 200 × 10 ms = 2 s for each signalled launcher to exit.
            for (int tries = 0; tries < 200 && is_running_child(pid); ++tries)
                ::usleep(10000);
            EXPECT_FALSE(is_running_child(pid)) << "stand-in launcher " << pid << " outlived its test";
        }
    }

    // An opener set up as the application would set it up.
    std::unique_ptr<OpenerPlugin> opener(
        Launcher launcher = Launcher::free_desktop(stand_in_launcher, stand_in_launcher))
    {
        // Initialised with the test's bare App and a null configuration; EXPECT rather than ASSERT
        // because this helper returns a value.
        auto plugin = std::make_unique<OpenerPlugin>(std::move(launcher));
        EXPECT_TRUE(plugin->initialize(m_app, nullptr));
        return plugin;
    }

    // The command lines the stand-in launcher was started with, in no particular order.
    std::vector<Command> launches() const
    {
        // Each .args file holds one invocation, with argv[0] first and every argument ended by a
        // NUL byte; the order follows directory iteration.
        std::vector<Command> commands;
        for (const auto& entry : fs::directory_iterator(m_dir / "records")) {
            if (entry.path().extension() != ".args")
                continue;
            Command command;
            std::istringstream arguments(read_file(entry.path()));
            for (std::string argument; std::getline(arguments, argument, '\0');)
                command.push_back(argument);
            commands.push_back(command);
        }
        return commands;
    }

    fs::path m_dir;
    // A minimal application with a default context and no backend, plug-ins or setup; it is only
    // handed to initialize and on_exit.
    vinca::App m_app{vinca::Context{}, nullptr, {}, nullptr, std::nullopt};
};

TEST_F(OpenerSystemTest, OpenUrlHandsTheAddressAsReceivedToTheLauncher)
{
    struct Case {
        Launcher launcher;
        const char* url;
        std::optional<std::string> with;
        ScopeValues scope;
        Command arguments;
    };
    // A space, a percent escape, quotes, a non-ASCII letter, a query and a fragment, all of which
    // must reach the launcher byte for byte.
    const std::string odd = "https://127.0.0.2:9/a b/%7e?q=\"x\"&r=é#frag";
    // Admits every URL and sets "app", which permits a "with" value; delivered_scope lacks it, and
    // the refusal test shows "with" refused there.
    const ScopeValues any_app{{json{{"url", "*"}, {"app", true}}}, {}};
    const Case cases[] = {
        {Launcher::free_desktop(stand_in_launcher, stand_in_launcher), "https://127.0.0.2:9/", std::nullopt,
            delivered_scope(), {"https://127.0.0.2:9/"}},
        {Launcher::free_desktop(stand_in_launcher, stand_in_launcher), "https://", std::nullopt, delivered_scope(),
            {"https://"}},
        {Launcher::free_desktop(stand_in_launcher, stand_in_launcher), odd.c_str(), std::nullopt, delivered_scope(),
            {odd}},
        {Launcher::free_desktop(stand_in_launcher, stand_in_launcher), "mailto:ada@example.org", "firefox", any_app,
            {"--", "firefox", "mailto:ada@example.org"}},
        {Launcher::free_desktop(stand_in_launcher, stand_in_launcher), "tel:+8610", "inAppBrowser", any_app,
            {"tel:+8610"}},
        {Launcher::mac_open(stand_in_launcher), "https://127.0.0.2:9/", std::nullopt, delivered_scope(),
            {"--", "https://127.0.0.2:9/"}},
        {Launcher::mac_open(stand_in_launcher), "-n", "Safari", any_app, {"-a", "Safari", "--", "-n"}},
    };
    // With a named app, free_desktop starts its second program with "--", the app and the URL,
    // while "inAppBrowser" falls back to the plain URL; mac_open puts "--" before the target, so
    // "-n" passes as a target there, unlike "-x" under free_desktop.
    for (const Case& c : cases) {
        // Emptied per case so that launches() sees only this case's single launch.
        fs::remove_all(m_dir / "records");
        fs::create_directory(m_dir / "records");
        // A new opener per case, because the launcher is fixed at construction.
        auto opened = opener(c.launcher)->open_url({c.url, c.with}, c.scope);
        ASSERT_TRUE(opened) << c.url << ": " << opened.error().message;
        Command expected{stand_in_launcher};
        expected.insert(expected.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(launches(), std::vector<Command>{expected}) << c.url;
    }
    // The launcher's standard streams lead nowhere.
    for (const auto& entry : fs::directory_iterator(m_dir / "records")) {
        if (entry.path().extension() == ".streams") {
            EXPECT_EQ(read_file(entry.path()), "/dev/null\n/dev/null\n/dev/null\n");
        }
    }
}

TEST_F(OpenerSystemTest, LauncherFailuresReachTheCaller)
{
    ::setenv("OPENER_EXIT_CODE", "1", 1);
    auto failed = opener()->open_url({"https://127.0.0.2:9/", std::nullopt}, delivered_scope());
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message,
        "Launcher \"" + stand_in_launcher + "\" \"https://127.0.0.2:9/\" failed with exit status 1");

    // Spawning a program that does not exist reports the system's error text instead of an exit
    // status.
    auto missing = opener(Launcher::free_desktop("/nonexistent/xdg-open", "/nonexistent/gtk-launch"))
                       ->open_url({"https://127.0.0.2:9/", std::nullopt}, delivered_scope());
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().message.find("No such file or directory"), std::string::npos) << missing.error().message;
}

TEST_F(OpenerSystemTest, RefusedCallsLaunchNothing)
{
    struct Case {
        OpenUrlArgs args;
        ScopeValues scope;
        std::string error;
    };
    // The third case shows a deny entry overriding a matching allow entry; the fourth shows a
    // malformed pattern reported as an error instead of a match failure; the last shows a target
    // starting with "-" refused under free_desktop.
    const Case cases[] = {
        {{"ftp://127.0.0.2/", std::nullopt}, delivered_scope(), "Not allowed to open url ftp://127.0.0.2/"},
        {{"https://127.0.0.2/", "firefox"}, delivered_scope(),
            "Not allowed to open url https://127.0.0.2/ with firefox"},
        {{"https://127.0.0.2/", std::nullopt}, {{json{{"url", "https://*"}}}, {json{{"url", "https://127.0.0.2/*"}}}},
            "Not allowed to open url https://127.0.0.2/"},
        {{"https://127.0.0.2/", std::nullopt}, {{json{{"url", "https://["}}}, {}},
            "Pattern syntax error near position 8: unterminated character set"},
        {{"-x", std::nullopt}, {{json{{"url", "*"}}}, {}},
            "Not opening -x: " + stand_in_launcher + " would read a target beginning with \"-\" as an option"},
    };
    for (const Case& c : cases) {
        auto refused = opener()->open_url(c.args, c.scope);
        ASSERT_FALSE(refused) << c.args.url;
        EXPECT_EQ(refused.error().message, c.error);
    }
    // Across all five refusals no .args file was written, so every refusal happens before any
    // process starts.
    EXPECT_EQ(launches(), std::vector<Command>{});
}

TEST_F(OpenerSystemTest, OpenPathOpensOnlyWhatItsPathEntriesReach)
{
    fs::create_directories(m_dir / "files");
    std::ofstream(m_dir / "files" / "a.txt") << "a";
    std::string inside = (m_dir / "files" / "a.txt").string();
    ScopeValues scope{{json{{"path", (m_dir / "files").string() + "/*"}}, json{{"url", "*"}}}, {}};

    auto opener = this->opener();
    EXPECT_TRUE(opener->open_path({inside, std::nullopt}, scope));
    auto outside = opener->open_path({(m_dir / "records").string(), std::nullopt}, scope);
    ASSERT_FALSE(outside);
    EXPECT_EQ(outside.error().message, "Not allowed to open path " + (m_dir / "records").string());
    auto delivered = opener->open_path({inside, std::nullopt}, delivered_scope());
    ASSERT_FALSE(delivered);
    EXPECT_EQ(delivered.error().message, "Not allowed to open path " + inside);
    // Only the one admitted call launched anything, and a path is passed with no "--" before it.
    EXPECT_EQ(launches(), (std::vector<Command>{{stand_in_launcher, inside}}));
}

TEST_F(OpenerSystemTest, CommandsRunSideBySideOnTheRuntime)
{
    // Each launcher waits until all three have started: run one after another, they would time out.
    ::setenv("OPENER_RENDEZVOUS", "3", 1);
    auto opener = this->opener();
    vinca::Runtime runtime;
    std::vector<std::future<std::string>> outcomes;
    for (const char* url : {"https://127.0.0.2:9/1", "mailto:ada@example.org", "tel:2"}) {
        auto outcome = std::make_shared<std::promise<std::string>>();
        outcomes.push_back(outcome->get_future());
        // opener is captured by reference; every future is awaited below while it still exists.
        runtime.spawn_blocking([&opener, url, outcome] {
            auto opened = opener->open_url({url, std::nullopt}, delivered_scope());
            // "null" mirrors the command's JSON answer on success, so a failure shows up in the
            // comparison as its message.
            outcome->set_value(opened ? "null" : opened.error().message);
        });
    }
    for (auto& outcome : outcomes)
        EXPECT_EQ(outcome.get(), "null");
    // Three argument records mean three separate launcher processes ran.
    EXPECT_EQ(launches().size(), 3u);
}

TEST_F(OpenerSystemTest, ExitReleasesCommandsWaitingForALauncher)
{
    // A launcher may wait for the program it started; closing the application must not.
    ::setenv("OPENER_WAIT_FOR", (m_dir / "never").c_str(), 1);
    auto opener = this->opener();
    vinca::Runtime runtime;
    std::promise<std::string> outcome;
    runtime.spawn_blocking([&] {
        auto opened = opener->open_url({"https://127.0.0.2:9/", std::nullopt}, delivered_scope());
        outcome.set_value(opened ? "null" : opened.error().message);
    });
    // Polls until the launcher has recorded its arguments, so on_exit comes after the launch has
    // begun, not before it.
    while (launches().empty())
        ::usleep(10000);
    // Must make the blocked open_url return an error; without this, outcome.get() below would wait
    // forever.
    opener->on_exit(m_app);
    std::string message = outcome.get_future().get();
    EXPECT_NE(message, "null");
    // Shut down only after the worker's result has arrived, so the worker has finished by then.
    runtime.shutdown();
}

class RevealItemInDirTest : public OpenerSystemTest {
protected:
    void SetUp() override
    {
        // The path of a file that the running file manager appends to as a JSON line per ShowItems
        // call, set by the surrounding harness.
        const char* record = std::getenv("LUMORA_SHOW_ITEMS_RECORD");
        // Skipping before the base SetUp leaves m_dir empty, so TearDown does nothing.
        if (!record)
            GTEST_SKIP() << "needs the stand-in file manager: run inside file_manager_stand_in.py";
        m_record = record;
        // Cleared so that calls from earlier tests are not counted.
        fs::remove(m_record);
        OpenerSystemTest::SetUp();
    }

    // The items of each ShowItems call the file manager received.
    std::vector<std::vector<std::string>> shown() const
    {
        std::vector<std::vector<std::string>> calls;
        std::istringstream lines(read_file(m_record));
        for (std::string line; std::getline(lines, line);)
            calls.push_back(json::parse(line).at("uris").get<std::vector<std::string>>());
        return calls;
    }

    fs::path m_record;
};

TEST_F(RevealItemInDirTest, ShowsAllItemsInOneRequest)
{
    fs::create_directories(m_dir / "a dir" / "sub");
    std::ofstream(m_dir / "a dir" / "naïve.txt") << "x";
    // A name with a byte that is not valid UTF-8, to check that the URI keeps the raw byte.
    std::ofstream(m_dir / "raw\xff") << "x";
    fs::create_symlink(m_dir / "a dir" / "sub", m_dir / "link");
    std::string uri_base = "file://" + m_dir.string();

    // Relative inputs "link" and "./a dir/../raw…" resolve against the working directory, so it is
    // moved into m_dir for this call.
    ASSERT_EQ(::chdir(m_dir.c_str()), 0);
    auto revealed = opener()->reveal_item_in_dir(
        {{(m_dir / "a dir" / "naïve.txt").string(), "link", "./a dir/../raw\xff", (m_dir / "a dir/").string()}});
    ASSERT_TRUE(revealed) << revealed.error().message;
    EXPECT_EQ(shown(),
        (std::vector<std::vector<std::string>>{{
            uri_base + "/a%20dir/na%C3%AFve.txt",
            uri_base + "/a%20dir/sub", // the link resolved
            uri_base + "/raw%FF", // the file's own bytes, not a replacement character
            uri_base + "/a%20dir",
        }}));

    fs::remove(m_record);
    // An empty list still sends exactly one call, with no items.
    EXPECT_TRUE(opener()->reveal_item_in_dir({}));
    EXPECT_EQ(shown(), (std::vector<std::vector<std::string>>{{}}));
    // Returns to "/" so later tests do not run inside a directory that TearDown removes.
    EXPECT_EQ(::chdir("/"), 0);
}

TEST_F(RevealItemInDirTest, TheFirstPathThatFailsEndsTheCall)
{
    std::ofstream(m_dir / "present") << "x";
    std::string missing = (m_dir / "missing").string();
    // The missing path sits between two valid ones; the error names it, and nothing is sent for
    // the valid ones.
    auto failed = opener()->reveal_item_in_dir({{(m_dir / "present").string(), missing, (m_dir / "present").string()}});
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, missing + ": No such file or directory");

    // "/" resolves but has no parent directory to show it in, so the call fails.
    auto root = opener()->reveal_item_in_dir({{"/"}});
    ASSERT_FALSE(root);
    EXPECT_EQ(root.error().message, "Path doesn't have a parent: /");
    // Neither failing call reached the file manager, so paths are checked before any request is
    // sent.
    EXPECT_EQ(shown(), std::vector<std::vector<std::string>>{}) << "nothing is shown";
}

} // namespace
