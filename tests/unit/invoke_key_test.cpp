/*
 * Checks the Z85 encoder against fixed vectors and its refusal of inputs whose length is not a
 * multiple of four. It also checks generated invoke keys: each is twenty characters from the Z85
 * alphabet, fifty draws never repeat, and a key accepts only its own exact text.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "vinca/invoke_key.hpp"
#include "vinca/z85.hpp"

namespace {

// Reads two hex digits per byte, so "0A" gives {10}. The loop needs both digits, so a trailing odd
// digit is dropped and an empty string gives no bytes. Non-hex digits make std::stoi throw.
std::vector<std::uint8_t> hex_bytes(std::string_view hex)
{
    std::vector<std::uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(std::uint8_t(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

TEST(Z85, EncodesTheReferenceVectors)
{
    const std::pair<const char*, const char*> cases[] = {
        // The two vectors of ZeroMQ RFC 32.
        {"864FD26FB559F75B", "HelloWorld"},
        {"8E0BDD697628B91D8F245587EE95C5B04D48963F79259877B49CD9063AEAD3B7",
            "JTKVSB%%)wK0E.X)V>+}o?pNmC{O&4W4b!Ni{Lh6"},
        {"", ""},
        {"00000000", "00000"},
        {"FFFFFFFF", "%nSc0"},
    };
    for (auto [hex, text] : cases) {
        auto encoded = vinca::z85_encode(hex_bytes(hex));
        ASSERT_TRUE(encoded) << hex;
        EXPECT_EQ(encoded.value(), text) << hex;
    }
}

TEST(Z85, RefusesLengthsThatAreNotMultiplesOfFour)
{
    // Each length leaves a remainder when divided by four. The error message must name the
    // rejected length.
    for (size_t length : {1u, 2u, 3u, 5u, 15u}) {
        auto encoded = vinca::z85_encode(std::vector<std::uint8_t>(length));
        ASSERT_FALSE(encoded) << length;
        EXPECT_NE(encoded.error().message.find(std::to_string(length)), std::string::npos);
    }
}

TEST(InvokeKey, IsTwentyZ85CharactersFreshForEveryProcess)
{
    const std::string alphabet
        = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        auto key = vinca::InvokeKey::generate();
        ASSERT_TRUE(key) << key.error().message;
        const std::string& text = key.value().text();
        // Z85 turns every 4 bytes into 5 characters, so the 16 random bytes named below become 20
        // characters.
        EXPECT_EQ(text.size(), 20u);
        EXPECT_EQ(text.find_first_not_of(alphabet), std::string::npos) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 50u) << "16 random bytes do not repeat";
}

TEST(InvokeKey, MatchesOnlyItselfByteForByte)
{
    auto generated = vinca::InvokeKey::generate();
    ASSERT_TRUE(generated);
    const vinca::InvokeKey& key = generated.value();
    std::string text = key.text();
    EXPECT_TRUE(key.matches(text));

    std::string last_changed = text;
    // Swaps between 'a' and 'b' so the character surely differs from the original.
    last_changed.back() = last_changed.back() == 'a' ? 'b' : 'a';
    std::string first_changed = text;
    first_changed.front() = first_changed.front() == 'a' ? 'b' : 'a';
    // A truncated key, an extended key, an empty string and a string of NULs of the right length
    // all catch a comparison that checks only a prefix or only the length.
    for (const std::string& other :
        {last_changed, first_changed, text.substr(0, 19), text + "x", std::string(), std::string(text.size(), '\0')})
        EXPECT_FALSE(key.matches(other)) << other;
}

} // namespace
