/*
 * Tests `SemVer::parse` both ways. For valid versions, both the parsed fields and a `to_string`
 * round trip back to the same text are compared. Malformed versions must fail with a non-empty
 * message.
 */
#include <gtest/gtest.h>

#include "vinca/semver.hpp"

namespace {

TEST(SemVer, ParsesValidVersions)
{
    struct Case {
        const char* text;
        vinca::SemVer expected;
    };
    const Case cases[] = {
        {"1.0.0", {1, 0, 0, "", ""}},
        {"0.12.345", {0, 12, 345, "", ""}},
        {"1.2.3-alpha.1", {1, 2, 3, "alpha.1", ""}},
        {"1.2.3+build.5", {1, 2, 3, "", "build.5"}},
        {"1.2.3-rc.0+exp.sha.5114f85", {1, 2, 3, "rc.0", "exp.sha.5114f85"}},
    };
    for (const Case& c : cases) {
        auto parsed = vinca::SemVer::parse(c.text);
        ASSERT_TRUE(parsed) << c.text << ": " << parsed.error().message;
        EXPECT_EQ(parsed.value(), c.expected) << c.text;
        EXPECT_EQ(parsed.value().to_string(), c.text);
    }
}

TEST(SemVer, RejectsMalformedVersions)
{
    // Refused: missing or extra parts, leading zeros, empty or leading-zero numeric prerelease
    // parts, empty build metadata, underscores, a leading space, a negative part, and a number too
    // large to hold.
    for (const char* text : {"", "1", "1.0", "1.0.0.0", "01.0.0", "1.00.0", "a.b.c", "1.0.0-", "1.0.0-01", "1.0.0+",
             "1.0.0-a..b", "1.0.0-a_b", " 1.0.0", "1.0.-1", "99999999999999999999.0.0"}) {
        auto parsed = vinca::SemVer::parse(text);
        EXPECT_FALSE(parsed) << '"' << text << "\" parsed";
        if (!parsed) {
            EXPECT_FALSE(parsed.error().message.empty());
        }
    }
}

} // namespace
