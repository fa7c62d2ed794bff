/*
 * Checks the text-only path helpers against fixed cases: normalize_path folding "." and ".." and
 * repeated slashes, join_paths and resolve_paths combining parts, and the dirname, basename,
 * extname and absolute-path splitters. None of these touch the file system.
 */
#include <gtest/gtest.h>

#include "builtin/path_functions.hpp"

namespace {

using namespace vinca::builtin;

TEST(PathFunctions, NormalizeFoldsDotsAndSlashes)
{
    // An empty path becomes "."; a trailing slash is kept; ".." above the root is dropped, while
    // leading ".." in a relative path is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"", "."},
        {".", "."},
        {"/", "/"},
        {"//a//b", "/a/b"},
        {"a/./b/../c", "a/c"},
        {"a/b/", "a/b/"},
        {"/..", "/"},
        {"/../a", "/a"},
        {"a/../..", ".."},
        {"../../a", "../../a"},
        {"./", "./"},
    };
    for (auto [path, expected] : cases)
        EXPECT_EQ(normalize_path(path), expected) << path;
}

TEST(PathFunctions, JoinAndResolve)
{
    EXPECT_EQ(join_paths({}), ".");
    EXPECT_EQ(join_paths({"", ""}), ".");
    EXPECT_EQ(join_paths({"a", "/b", "../c"}), "a/c");
    // Traced: "/home/u" then "../../.." climbs past "u" and "home", drops the third ".." at the
    // root, and gives "/etc".
    EXPECT_EQ(join_paths({"/home/u", "../../../etc"}), "/etc") << "text only: a join may leave its first part";

    EXPECT_EQ(resolve_paths({}, "/work"), "/work");
    // Relative parts are joined onto the base "/work"; unlike normalize_path, the trailing slash
    // of "b/" is dropped.
    EXPECT_EQ(resolve_paths({"a", "b/"}, "/work"), "/work/a/b");
    EXPECT_EQ(resolve_paths({"/x", "y", "/z", "w"}, "/work"), "/z/w") << "the last absolute part wins";
    EXPECT_EQ(resolve_paths({"/", ".."}, "/work"), "/");
}

TEST(PathFunctions, PartsOfAPath)
{
    struct Case {
        const char* path;
        const char* dirname;
        const char* basename;
        const char* extname;
        bool absolute;
    };
    // Trailing slashes are ignored when splitting, a leading-dot name has no extension, and
    // dirname keeps doubled slashes inside, as "//a//b//" gives "//a".
    const Case cases[] = {
        {"/a/b/c.txt", "/a/b", "c.txt", ".txt", true},
        {"/a/b/", "/a", "b", "", true},
        {"a", ".", "a", "", false},
        {"/a", "/", "a", "", true},
        {"/", "/", "", "", true},
        {"", ".", "", "", false},
        {".profile", ".", ".profile", "", false},
        {"a.b.c", ".", "a.b.c", ".c", false},
        {"file.", ".", "file.", ".", false},
        {"..", ".", "..", "", false},
        {"//a//b//", "//a", "b", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(path_dirname(c.path), c.dirname) << c.path;
        EXPECT_EQ(path_basename(c.path), c.basename) << c.path;
        EXPECT_EQ(path_extname(c.path), c.extname) << c.path;
        EXPECT_EQ(path_is_absolute(c.path), c.absolute) << c.path;
    }
    EXPECT_EQ(path_basename("/a/c.txt", ".txt"), "c");
    EXPECT_EQ(path_basename("/a/.txt", ".txt"), ".txt") << "a suffix that is the whole name stays";
    EXPECT_EQ(path_basename("/a/c.txt", ".md"), "c.txt");
}

} // namespace
