/*
 * Tests the image helpers. decode_image turns PNG, ICO, BMP, GIF and JPEG bytes into a width, a
 * height and RGBA bytes, and refuses unknown, corrupt or oversized input. Alongside it are format
 * sniffing, the size and buffer checks behind make_image, and read_regular_file, which reads only
 * regular files within a byte limit. Fixtures are read from tests/unit/images under
 * LUMORA_SOURCE_DIR, and a missing fixture reads as empty.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "vinca/image.hpp"
#include "vinca/image_decoder.hpp"
#include "vinca/image_format.hpp"
#include "vinca/regular_file.hpp"

namespace {

std::string fixture(const std::string& name)
{
    return std::string(LUMORA_SOURCE_DIR) + "/tests/unit/images/" + name;
}

// A file that cannot be opened gives an empty vector through the stream iterators, so a lost
// fixture shows up as a decode failure, not a crash.
std::vector<std::uint8_t> read_fixture(const std::string& name)
{
    std::ifstream file(fixture(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> bytes_of(std::string_view text)
{
    return {text.begin(), text.end()};
}

struct Decoded {
    const char* file;
    std::uint32_t width;
    std::uint32_t height;
    // Comparing only the leading bytes is enough to see channel order, the alpha value and where
    // the first row starts.
    std::vector<std::uint8_t> first_pixels; // the leading RGBA bytes
};

TEST(ImageDecoder, DecodesEachFormatIntoRgbaRows)
{
    // rgb.png and pixel.bmp have no alpha, so they must come out with alpha 255. The second
    // rgba.png pixel keeps green at 255 beside an alpha of 128, so colours are not premultiplied.
    const Decoded cases[] = {
        {"rgba.png", 2, 1, {255, 0, 0, 255, 0, 255, 0, 128}},
        {"rgb.png", 1, 1, {10, 20, 30, 255}}, // no alpha channel: opaque
        {"icon.ico", 2, 1, {0, 0, 255, 255, 255, 0, 0, 64}},
        {"pixel.bmp", 1, 1, {10, 20, 30, 255}},
        {"red.gif", 1, 1, {255, 0, 0, 255}},
    };
    for (const Decoded& expected : cases) {
        SCOPED_TRACE(expected.file);
        auto image = vinca::decode_image(read_fixture(expected.file));
        ASSERT_TRUE(image) << image.error().message;
        EXPECT_EQ(image.value().width, expected.width);
        EXPECT_EQ(image.value().height, expected.height);
        // The buffer must hold exactly four bytes per pixel before its leading bytes are read; 2x1
        // needs 8.
        ASSERT_EQ(image.value().rgba.size(), std::size_t(expected.width) * expected.height * 4);
        EXPECT_EQ(std::vector(image.value().rgba.begin(), image.value().rgba.begin() + expected.first_pixels.size()),
            expected.first_pixels);
    }
}

// JPEG is lossy, so only bounds are checked: red below 16, blue above 240 and alpha exactly 255.
TEST(ImageDecoder, DecodesJpegToItsSizeAndNearlyItsColour)
{
    auto image = vinca::decode_image(read_fixture("blue.jpg"));
    ASSERT_TRUE(image) << image.error().message;
    EXPECT_EQ(image.value().width, 8u);
    EXPECT_EQ(image.value().height, 8u);
    EXPECT_LT(image.value().rgba[0], 16);
    EXPECT_GT(image.value().rgba[2], 240);
    EXPECT_EQ(image.value().rgba[3], 255);
}

// Only a substring of the message must match. A signature it does not know, SVG included, is
// unsupported. A known signature with bad content is corrupt. An oversized image is refused with
// its size named.
TEST(ImageDecoder, RefusesWhatItCannotOrMustNotDecode)
{
    struct Refused {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    const Refused cases[] = {
        {"nothing", {}, "unsupported image format"},
        {"text", bytes_of("hello"), "unsupported image format"},
        {"svg, which could reach for other files", bytes_of("<svg xmlns='http://www.w3.org/2000/svg'/>"),
            "unsupported image format"},
        {"a png signature and nothing more", bytes_of("\x89PNG\r\n\x1a\n"), "corrupt image"},
        {"a cut-off png", read_fixture("truncated.png"), "corrupt image"},
        {"a jpeg signature and garbage", bytes_of("\xff\xd8\xff garbage garbage garbage"), "corrupt image"},
        {"a side beyond the limit", read_fixture("too_wide.png"), "image size 100000x1 exceeds the limit"},
        {"more pixels than the limit", read_fixture("too_many_pixels.png"), "image size 16384x1025 exceeds the limit"},
    };
    for (const Refused& refused : cases) {
        SCOPED_TRACE(refused.what);
        auto image = vinca::decode_image(refused.bytes);
        ASSERT_FALSE(image);
        EXPECT_NE(image.error().message.find(refused.message), std::string::npos) << image.error().message;
    }
}

TEST(ImageDecoder, SniffsOnlyTheFormatsItDecodes)
{
    EXPECT_EQ(vinca::sniff_image_format(bytes_of("GIF87a....")), vinca::ImageFormat::Gif);
    EXPECT_EQ(vinca::sniff_image_format(bytes_of("BM")), vinca::ImageFormat::Bmp);
    // A PNG must show its whole eight-byte signature, so one byte short gives no format. TIFF is
    // not recognised because it is not decoded.
    EXPECT_EQ(vinca::sniff_image_format(bytes_of("\x89PNG\r\n\x1a")), std::nullopt); // one byte short
    EXPECT_EQ(vinca::sniff_image_format(bytes_of("II*\0")), std::nullopt); // TIFF
}

// From these cases: a side may reach 16384, and the area may reach 16384x1024 = 4096x4096 =
// 16777216 pixels. 16385 wide fails, 4097x4096 fails, and a zero side is reported as empty. 2^32 x
// 2^32 is 2^64, which wraps to 0 in 64 bits, so the check cannot rest on the plain product.
TEST(ImageSize, AcceptsOneToTheLimitsAndNamesTheSizeOtherwise)
{
    EXPECT_TRUE(vinca::check_image_size(1, 1));
    EXPECT_TRUE(vinca::check_image_size(16384, 1024));
    EXPECT_TRUE(vinca::check_image_size(4096, 4096));
    EXPECT_EQ(vinca::check_image_size(0, 5).error().message, "image size 0x5 is empty");
    EXPECT_FALSE(vinca::check_image_size(16385, 1));
    EXPECT_FALSE(vinca::check_image_size(4097, 4096));
    // A product that wraps in 64 bits must not pass.
    EXPECT_FALSE(vinca::check_image_size(std::uint64_t(1) << 32, std::uint64_t(1) << 32));

    // make_image needs exactly width x height x 4 bytes. For 2x1 that is 8, so 7 bytes are refused
    // with both counts in the message.
    EXPECT_TRUE(vinca::make_image(std::vector<std::uint8_t>(8), 2, 1));
    EXPECT_EQ(vinca::make_image(std::vector<std::uint8_t>(7), 2, 1).error().message,
        "image of 2x1 needs 8 bytes of RGBA, got 7");
}

TEST(RegularFile, ReadsFilesAndRefusesFifosDirectoriesAndLongFiles)
{
    // The limit is an upper bound: the same file is refused at 71 bytes below, so it is larger
    // than 71 and no larger than 1024.
    auto png = vinca::read_regular_file(fixture("rgba.png"), 1024);
    ASSERT_TRUE(png) << png.error().message;
    EXPECT_EQ(png.value(), read_fixture("rgba.png"));

    const std::string fifo = ::testing::TempDir() + "image_fifo";
    std::remove(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A fifo without a writer would block a plain read for ever.
    EXPECT_EQ(vinca::read_regular_file(fifo, 1024).error().message, "cannot read " + fifo + ": not a regular file");
    std::remove(fifo.c_str());

    // fixture("") names the images directory itself, which is refused like any file that is not
    // regular. A missing file and an empty path fail as well.
    EXPECT_FALSE(vinca::read_regular_file(fixture(""), 1024));
    EXPECT_EQ(vinca::read_regular_file(fixture("rgba.png"), 71).error().message,
        "cannot read " + fixture("rgba.png") + ": larger than 71 bytes");
    EXPECT_FALSE(vinca::read_regular_file(fixture("absent.png"), 1024));
    EXPECT_FALSE(vinca::read_regular_file("", 1024));
}

} // namespace
