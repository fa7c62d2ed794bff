// Where tray icon files may go when a page names the place, and what they
// leave behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/unit/other_user.hpp"
#include "vinca/tray_icon_files.hpp"

namespace {

namespace fs = std::filesystem;

// Uses `lstat` so a symlink reports its own mode, not its target's.
mode_t mode_of(const fs::path& path)
{
    struct stat status;
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

class TrayIconFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        char directory[] = "/tmp/lumora-tray-files-XXXXXX";
        ASSERT_NE(::mkdtemp(directory), nullptr);
        m_base = directory;
    }
    void TearDown() override { fs::remove_all(m_base); }

    fs::path m_base;
};

TEST_F(TrayIconFilesTest, TakesOnlyAnExistingDirectoryOfThisUserThatStrangersCannotWrite)
{
    // Three directories: `shared` is writable by others (0757), `group` by its group (0770), and
    // `readable` only by its owner (0755). `link` is a symlink to `readable`, and `file` is a
    // regular file.
    fs::create_directory(m_base / "shared");
    ASSERT_EQ(::chmod((m_base / "shared").c_str(), 0757), 0);
    fs::create_directory(m_base / "group");
    ASSERT_EQ(::chmod((m_base / "group").c_str(), 0770), 0);
    fs::create_directory(m_base / "readable");
    ASSERT_EQ(::chmod((m_base / "readable").c_str(), 0755), 0);
    fs::create_directory_symlink(m_base / "readable", m_base / "link");
    std::ofstream(m_base / "file") << "";

    struct Case {
        fs::path path;
        std::string error; // empty: taken
    };
    const std::string base = m_base.string();
    // Both the check and `create` must accept or refuse each path with the same message. A
    // group-write bit counts as writable by other users, and a symlink to a good directory is
    // refused as not a directory.
    const Case cases[] = {
        {m_base / "readable", ""},
        {m_base, ""},
        {"relative/icons", "not an absolute directory path: \"relative/icons\""},
        {m_base / "missing", "cannot open the directory " + base + "/missing: No such file or directory"},
        {m_base / "file", base + "/file is not a directory"},
        {m_base / "link", base + "/link is not a directory"},
        {m_base / "shared", "the directory " + base + "/shared can be written by other users"},
        {m_base / "group", "the directory " + base + "/group can be written by other users"},
    };
    for (const Case& c : cases) {
        auto checked = vinca::check_icon_directory(c.path.string());
        auto files = vinca::TrayIconFiles::create(c.path.string());
        if (c.error.empty()) {
            EXPECT_TRUE(checked) << c.path << ": " << checked.error().message;
            EXPECT_TRUE(files) << c.path;
            continue;
        }
        ASSERT_FALSE(checked) << c.path;
        EXPECT_EQ(checked.error().message, c.error);
        ASSERT_FALSE(files) << c.path;
        EXPECT_EQ(files.error().message, c.error);
    }
    // Neither call creates a missing directory or changes the mode of a refused one.
    EXPECT_FALSE(fs::exists(m_base / "missing")) << "nothing is created for a page";
    EXPECT_EQ(mode_of(m_base / "shared"), 0757u) << "nor changed";
}

TEST_F(TrayIconFilesTest, RefusesAnotherUsersDirectory)
{
    auto other = lumora::test::OtherUserProcess::other_user();
    if (!other)
        GTEST_SKIP() << "only root can give a directory to another user";
    fs::create_directory(m_base / "theirs");
    ASSERT_EQ(::chmod((m_base / "theirs").c_str(), 0700), 0);
    // A group id of -1 keeps the directory's group.
    ASSERT_EQ(::chown((m_base / "theirs").c_str(), *other, -1), 0);
    auto checked = vinca::check_icon_directory((m_base / "theirs").string());
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error().message, "the directory " + (m_base / "theirs").string() + " belongs to another user");
}

TEST_F(TrayIconFilesTest, WritesEachIconUnderANewNameInAPrivateDirectoryRemovedAtTheEnd)
{
    fs::path directory;
    {
        auto files = vinca::TrayIconFiles::create(m_base.string());
        ASSERT_TRUE(files) << files.error().message;
        directory = files.value()->directory();
        // `create` makes a new subdirectory directly under the given one, readable and writable by
        // the owner alone.
        EXPECT_EQ(directory.parent_path(), m_base);
        EXPECT_EQ(mode_of(directory), 0700u);

        auto first = files.value()->write_icon("first");
        auto second = files.value()->write_icon("second");
        ASSERT_TRUE(first && second);
        // Each write picks a fresh name and deletes the previous file, so only the latest icon
        // remains, with mode 0600.
        EXPECT_NE(first.value(), second.value()) << "panels keep icons by name";
        EXPECT_FALSE(fs::exists(directory / (first.value() + ".png"))) << "the icon before is removed";
        const fs::path shown = directory / (second.value() + ".png");
        EXPECT_EQ(mode_of(shown), 0600u);
        std::ifstream read(shown);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(read), {}), "second");

        // A second instance in the same base gets a different subdirectory.
        auto again = vinca::TrayIconFiles::create(m_base.string());
        ASSERT_TRUE(again);
        EXPECT_NE(again.value()->directory(), directory.string()) << "every icon has a directory of its own";
    }
    // Destroying both objects at the end of the block removes their directories, leaving the base
    // empty.
    EXPECT_FALSE(fs::exists(directory));
    EXPECT_TRUE(fs::is_empty(m_base)) << "nothing is left behind";
}

} // namespace
