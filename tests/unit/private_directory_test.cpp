/*
 * Tests `ensure_private_directory`. Missing directories, parents included, end up at mode 0700
 * even under a zero umask. An existing directory is tightened to owner-only access with its
 * contents kept. Bad paths get exact error texts, and a directory owned by another user is refused
 * and left unchanged. Each test works in a fresh directory under /tmp that `TearDown` removes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/unit/other_user.hpp"
#include "vinca/private_directory.hpp"

namespace {

namespace fs = std::filesystem;

mode_t mode_of(const fs::path& path)
{
    struct stat status;
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    // Keeps the permission, setuid, setgid and sticky bits and drops the file type, so results
    // compare directly with values like 02700.
    return status.st_mode & 07777;
}

class PrivateDirectoryTest : public testing::Test {
protected:
    void SetUp() override
    {
        char directory[] = "/tmp/lumora-private-XXXXXX";
        ASSERT_NE(::mkdtemp(directory), nullptr);
        m_base = directory;
    }
    void TearDown() override { fs::remove_all(m_base); }

    fs::path m_base;
};

TEST_F(PrivateDirectoryTest, CreatesMissingDirectoriesForThisUserAlone)
{
    // With umask 0 nothing is masked away, so the expected 0700 can only come from the function
    // itself.
    const mode_t saved = ::umask(0);
    auto made = vinca::ensure_private_directory((m_base / "share" / "app").string());
    ::umask(saved);
    ASSERT_TRUE(made) << made.error().message;
    EXPECT_EQ(mode_of(m_base / "share"), 0700u);
    EXPECT_EQ(mode_of(m_base / "share" / "app"), 0700u);
}

TEST_F(PrivateDirectoryTest, TightensAnExistingDirectoryAndKeepsItsContents)
{
    fs::create_directory(m_base / "app");
    ASSERT_EQ(::chmod((m_base / "app").c_str(), 02775), 0);
    std::ofstream(m_base / "app" / "cookies.sqlite") << "kept";

    ASSERT_TRUE(vinca::ensure_private_directory((m_base / "app").string()));
    // Only the group and other bits go, so 02775 becomes 02700 and the setgid bit set above
    // survives.
    EXPECT_EQ(mode_of(m_base / "app"), 02700u);
    EXPECT_TRUE(fs::exists(m_base / "app" / "cookies.sqlite"));
}

TEST_F(PrivateDirectoryTest, NamesWhatIsWrong)
{
    std::ofstream(m_base / "file") << "";
    const std::string file = (m_base / "file").string();
    struct Case {
        std::string path;
        std::string error;
    };
    // The second path fails in creation because a parent is a regular file, and its message ends
    // with the system's error text.
    const Case cases[] = {
        {file, file + " is not a directory"},
        {file + "/app", "cannot create the directory " + file + "/app: Not a directory"},
        {"relative/app", "not an absolute directory path: \"relative/app\""},
    };
    for (const Case& c : cases) {
        auto made = vinca::ensure_private_directory(c.path);
        ASSERT_FALSE(made) << c.path;
        EXPECT_EQ(made.error().message, c.error);
    }
}

TEST_F(PrivateDirectoryTest, RefusesAnotherUsersDirectory)
{
    auto other = lumora::test::OtherUserProcess::other_user();
    if (!other)
        GTEST_SKIP() << "needs root to stand for another user";
    fs::create_directory(m_base / "theirs");
    ASSERT_EQ(::chmod((m_base / "theirs").c_str(), 0755), 0);
    // A group id of -1 leaves the directory's group unchanged.
    ASSERT_EQ(::chown((m_base / "theirs").c_str(), *other, static_cast<gid_t>(-1)), 0);

    auto made = vinca::ensure_private_directory((m_base / "theirs").string());
    ASSERT_FALSE(made);
    EXPECT_EQ(made.error().message, "the directory " + (m_base / "theirs").string() + " belongs to another user");
    EXPECT_EQ(mode_of(m_base / "theirs"), 0755u) << "another user's directory is left as it was";
}

} // namespace
