/*
 * Checks vinca::Url::parse on absolute addresses. Scheme and host come back lower-cased, a port
 * equal to the scheme's default is dropped, and a missing path becomes "/". Text without a scheme,
 * with an empty or unclosed host, or with an out-of-range port is refused with a non-empty
 * message.
 */
#include <gtest/gtest.h>

#include "vinca/url.hpp"

namespace {

TEST(Url, ParsesAndSerialisesAbsoluteAddresses)
{
    struct Case {
        const char* text;
        const char* scheme;
        const char* host;
        int port; // -1: none
        const char* path;
        const char* serialised;
    };
    // A scheme without "//" has an empty host, and all that follows the colon is its path. Query
    // and fragment are left out of path but kept when serialised.
    const Case cases[] = {
        {"https://app.lumora.cn", "https", "app.lumora.cn", -1, "/", "https://app.lumora.cn/"},
        {"HTTPS://App.Lumora.CN/", "https", "app.lumora.cn", -1, "/", "https://app.lumora.cn/"},
        {"https://127.0.0.1:8443", "https", "127.0.0.1", 8443, "/", "https://127.0.0.1:8443/"},
        {"https://app.lumora.cn:443", "https", "app.lumora.cn", -1, "/", "https://app.lumora.cn/"},
        {"vinca://localhost/a/b.js?x=1#top", "vinca", "localhost", -1, "/a/b.js", "vinca://localhost/a/b.js?x=1#top"},
        {"mailto:someone@example.org", "mailto", "", -1, "someone@example.org", "mailto:someone@example.org"},
    };
    for (const Case& c : cases) {
        auto url = vinca::Url::parse(c.text);
        ASSERT_TRUE(url) << c.text << ": " << url.error().message;
        EXPECT_EQ(url.value().scheme, c.scheme) << c.text;
        EXPECT_EQ(url.value().host, c.host) << c.text;
        EXPECT_EQ(url.value().port.value_or(-1), c.port) << c.text;
        EXPECT_EQ(url.value().path, c.path) << c.text;
        EXPECT_EQ(url.value().to_string(), c.serialised) << c.text;
    }
}

TEST(Url, RejectsWhatIsNotAnAbsoluteAddress)
{
    for (const char* text :
        {"", "app.lumora.cn", "/index.html", "https://[unclosed", "https://", "https://:80/", "https://host:99999/"}) {
        auto url = vinca::Url::parse(text);
        EXPECT_FALSE(url) << '"' << text << "\" parsed";
        // error() is read only when parsing failed.
        if (!url) {
            EXPECT_FALSE(url.error().message.empty()) << text;
        }
    }
}

} // namespace
