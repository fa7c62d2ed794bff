/*
 * Checks the single-instance helpers that need no process or socket: how an identifier becomes the
 * socket and lock paths, how raw bytes become UTF-8 with replacements, and how a working directory
 * and argument list are encoded into one handover message and parsed back. The message holds the
 * directory, then two NUL bytes, then the arguments joined by single NULs. Parsing splits at the
 * first NUL pair, and the round-trip test ties encoding and parsing together. Every test walks a
 * table of cases and prints the failing input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/handover_message.hpp"
#include "shell/instance_paths.hpp"
#include "shell/utf8.hpp"

namespace {

using namespace std::string_literals;
using lumora::shell::Handover;

// Only full stops and hyphens become underscores. Existing underscores, digits and letter case
// pass through, and a doubled hyphen gives a doubled underscore, as the third case shows. The lock
// path is the socket path with ".lock" appended.
TEST(InstancePaths, ReplacesFullStopsAndHyphensOnly)
{
    struct Case {
        const char* identifier;
        const char* socket_path;
    };
    const Case cases[] = {
        {"x.y-z.app", "/tmp/x_y_z_app_si.sock"},
        {"cn.lumora-tech.lumora.desktop", "/tmp/cn_lumora_tech_lumora_desktop_si.sock"},
        {"Org.Example_1.my--app.Desk", "/tmp/Org_Example_1_my__app_Desk_si.sock"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lumora::shell::instance_socket_path(c.identifier), c.socket_path) << c.identifier;
        EXPECT_EQ(lumora::shell::instance_lock_path(c.socket_path), std::string(c.socket_path) + ".lock");
    }
}

TEST(Utf8, ReplacesEachMaximalIllFormedSubpartOnce)
{
    // r is what each ill-formed stretch becomes. A truncated character is one maximal subpart and
    // gets one r. Overlong, surrogate and out-of-range sequences are rejected byte by byte, so the
    // three-byte surrogate gives three r and the four-byte one gives four.
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"", ""}, {"/home/小明/文档", "/home/小明/文档"}, {"emoji \xF0\x9F\x98\x80", "emoji \xF0\x9F\x98\x80"},
        {"\xFF", r}, {"a\xC3", "a" + r}, // truncated two-byte character
        {"\xE2\x82", r}, // truncated three-byte character: one replacement
        {"\xE2\x82x", r + "x"}, {"\xC0\xAF", r + r}, // overlong
        {"\xED\xA0\x80", r + r + r}, // surrogate
        {"\xF4\x90\x80\x80", r + r + r + r}, // above U+10FFFF
        {"\x80\x80", r + r}, // stray continuation bytes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lumora::shell::to_utf8_lossy(c.bytes), c.text) << testing::PrintToString(c.bytes);
        // Input counts as valid exactly when it comes back unchanged, so the same table also
        // checks validity.
        EXPECT_EQ(lumora::shell::is_valid_utf8(c.bytes), c.bytes == c.text) << testing::PrintToString(c.bytes);
    }
}

// Nothing is escaped. A trailing empty argument leaves the message ending in one NUL. An empty
// directory makes the message start with the pair. An empty list leaves only the directory and the
// pair. Ill-formed bytes in either part are replaced before joining.
TEST(HandoverMessage, IsTheDirectoryTwoNulsAndTheArgumentsByteForByte)
{
    struct Case {
        std::string working_directory;
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {"/home/u", {"/usr/bin/lumora"}, "/home/u\0\0/usr/bin/lumora"s},
        {"/", {"lumora", "--flag", ""}, "/\0\0lumora\0--flag\0"s},
        {"", {"lumora"}, "\0\0lumora"s}, // the directory could not be determined
        {"/d\xFF", {"lumora", "a\xC3"}, "/d\xEF\xBF\xBD\0\0lumora\0a\xEF\xBF\xBD"s},
        {"/", {}, "/\0\0"s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lumora::shell::encode_handover(c.working_directory, c.arguments), c.message)
            << testing::PrintToString(c.message);
}

// Whatever comes before the first NUL pair is the directory, and the rest is split on single NULs.
// An empty tail therefore gives one empty argument, a NUL straight after the pair gives a leading
// empty argument, and a later pair gives an empty argument between two others. Text without any
// pair gives an empty directory and one empty argument, not an error.
TEST(HandoverMessage, ParsesAtTheFirstNulPair)
{
    struct Case {
        std::string text;
        Handover handover;
    };
    const Case cases[] = {
        {"/w\0\0lumora\0--x"s, {"/w", {"lumora", "--x"}}},
        {"/w\0\0"s, {"/w", {""}}},
        {"/w\0\0\0a"s, {"/w", {"", "a"}}},
        {"/w\0\0a\0\0b"s, {"/w", {"a", "", "b"}}},
        {"\0\0lumora"s, {"", {"lumora"}}},
        // Without a pair nothing is taken from the text.
        {"", {"", {""}}},
        {"no pair here", {"", {""}}},
        {"a\0b"s, {"", {""}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lumora::shell::parse_handover(c.text), c.handover) << testing::PrintToString(c.text);
}

TEST(HandoverMessage, SurvivesTheRoundTrip)
{
    // The round trip holds only for lists with at least one argument. An empty list encodes to a
    // bare pair, which parses back as one empty argument.
    const Handover handovers[] = {
        {"/home/u", {"/usr/bin/lumora"}},
        {"/tmp/dir with spaces", {"lumora", "", "https://127.0.0.2:9/?a=1&b=2", "中文"}},
        {"", {"lumora", "--"}},
    };
    for (const Handover& handover : handovers) {
        EXPECT_EQ(lumora::shell::parse_handover(
                      lumora::shell::encode_handover(handover.working_directory, handover.arguments)),
            handover);
    }
}

} // namespace
