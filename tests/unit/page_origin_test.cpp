/*
 * Checks how decide_page_origin classes a page address as local (the application's own) or remote
 * under a LocalOriginRules, which holds the local scheme's address, an optional front-end address
 * and a list of registered schemes. The first test uses only the local address; the second adds a
 * front end and one scheme. The caching PageOrigins is checked to give exactly the same answer as
 * decide_page_origin for every address.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vinca/page_origin.hpp"

namespace {

using vinca::PageOrigin;

TEST(PageOrigin, IsLocalOnlyForTheApplicationsOwnPages)
{
    // Addresses with a 5000-character query show that length alone never changes the verdict,
    // either way.
    const std::string long_local = "vinca://localhost/?" + std::string(5000, 'q');
    const std::string long_remote = "https://127.0.0.1/?" + std::string(5000, 'q');
    const std::vector<std::string> no_schemes;
    const vinca::LocalOriginRules directory_front_end{
        vinca::Url::parse("vinca://localhost").value(), std::nullopt, no_schemes};
    struct Case {
        const char* url;
        bool local;
    };
    const Case cases[] = {
        {"vinca://localhost", true},
        {"vinca://localhost/index.html", true},
        {"vinca://localhost/deep/route?x=1#y", true},
        {"VINCA://LOCALHOST/", true},
        // The local scheme's host names the application; its port does not.
        {"vinca://localhost:8080/", true},
        {"vinca://otherhost/", false},
        {"vinca:/index.html", false},
        {"https://127.0.0.1:48443/", false},
        {"https://localhost/", false},
        {"http://localhost/", false},
        {"ipc://localhost/", false},
        {"about:blank", false},
        {"", false},
        {"not an address", false},
        {long_local.c_str(), true},
        {long_remote.c_str(), false},
    };
    for (const Case& c : cases) {
        // For a remote page the origin must hold the address exactly as given, so the comparison
        // is on the unchanged text.
        PageOrigin origin = vinca::decide_page_origin(c.url, directory_front_end);
        EXPECT_EQ(origin.kind == PageOrigin::Kind::Local, c.local) << c.url;
        if (!c.local) {
            EXPECT_EQ(origin.url, c.url) << "a remote origin carries the page's address";
        }
    }

    // The remembering form answers the same, whether an address is new, was
    // just asked for, or was forgotten to make room for others.
    vinca::PageOrigins remembering(directory_front_end);
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            for (int ask = 0; ask < 2; ++ask)
                EXPECT_EQ(remembering.of(c.url), vinca::decide_page_origin(c.url, directory_front_end)) << c.url;
        }
    }
}

TEST(PageOrigin, FollowsAFrontEndAddressAndRegisteredSchemes)
{
    const std::vector<std::string> schemes = {"app-content"};
    const vinca::LocalOriginRules rules{
        vinca::Url::parse("vinca://localhost").value(), vinca::Url::parse("http://localhost:5173").value(), schemes};
    const std::pair<const char*, bool> cases[] = {
        {"http://localhost:5173/", true},
        {"http://localhost:5173/page?x", true},
        {"http://localhost:5174/", false},
        {"https://localhost:5173/", false},
        {"http://127.0.0.1:5173/", false},
        {"vinca://localhost/", true},
        {"app-content://anything/", true},
        {"app-contents://anything/", false},
    };
    for (auto [url, local] : cases)
        EXPECT_EQ(vinca::decide_page_origin(url, rules).kind == PageOrigin::Kind::Local, local) << url;
}

} // namespace
