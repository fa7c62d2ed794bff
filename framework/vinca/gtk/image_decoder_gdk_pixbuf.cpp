/*
 * Decodes PNG, JPEG, ICO, GIF or BMP bytes into tightly packed 8-bit RGBA through a gdk-pixbuf
 * loader. decode_image sniffs the format, opens a loader of that type, and has on_size_prepared
 * record the header's dimensions in an AnnouncedSize on its stack. It feeds the bytes in pieces,
 * stopping as soon as the size is flagged. It then checks the resulting pixbuf and converts it
 * with to_rgba.
 */
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <string>

#include "vinca/gtk/gobject_ptr.hpp"
#include "vinca/image_decoder.hpp"
#include "vinca/image_format.hpp"

namespace vinca {
namespace {

using gtk::GErrorPtr;
using gtk::GObjectPtr;

// Gives the gdk-pixbuf loader type name for each sniffed format; the empty string is returned only
// for a value outside the listed cases.
const char* loader_name(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Png:
        return "png";
    case ImageFormat::Jpeg:
        return "jpeg";
    case ImageFormat::Ico:
        return "ico";
    case ImageFormat::Gif:
        return "gif";
    case ImageFormat::Bmp:
        return "bmp";
    }
    return "";
}

// The size the header announced, and whether it is beyond the limits.
struct AnnouncedSize {
    int width = 0;
    int height = 0;
    bool too_large = false;
};

// Runs once the loader has read the header. The || stops at a negative dimension, so a negative
// value is never cast to an unsigned one.
void on_size_prepared(GdkPixbufLoader*, int width, int height, gpointer data)
{
    auto* announced = static_cast<AnnouncedSize*>(data);
    announced->width = width;
    announced->height = height;
    announced->too_large = width < 0 || height < 0 || !check_image_size(std::uint64_t(width), std::uint64_t(height));
}

// Reads each row at rowstride, which may exceed width times channels, and writes four bytes per
// pixel with no padding. Example: a 2x1 pixbuf with three channels gives 8 bytes, each pixel
// ending in 0xff.
Image to_rgba(GdkPixbuf* pixbuf)
{
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int rowstride = gdk_pixbuf_get_rowstride(pixbuf);
    const bool has_alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);

    Image image;
    image.width = std::uint32_t(width);
    image.height = std::uint32_t(height);
    // The product is taken in size_t so that large dimensions do not overflow int.
    image.rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    std::uint8_t* out = image.rgba.data();
    for (int y = 0; y < height; ++y) {
        const guint8* row = pixels + std::size_t(y) * std::size_t(rowstride);
        for (int x = 0; x < width; ++x) {
            const guint8* pixel = row + std::size_t(x) * std::size_t(channels);
            *out++ = pixel[0];
            *out++ = pixel[1];
            *out++ = pixel[2];
            *out++ = has_alpha ? pixel[3] : 0xff;
        }
    }
    return image;
}

} // namespace

Result<Image> decode_image(std::span<const std::uint8_t> encoded)
{
    const auto format = sniff_image_format(encoded);
    if (!format)
        return Error{"unsupported image format: expected PNG, JPEG, ICO, GIF or BMP"};

    GError* raw_error = nullptr;
    // The loader type comes from the sniffed format, so the bytes are decoded only as that format.
    GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type(loader_name(*format), &raw_error));
    if (!loader) {
        GErrorPtr error(raw_error);
        return Error{std::string("no decoder for this image format: ") + error->message};
    }
    AnnouncedSize announced;
    // The handler gets a stack address, so it is disconnected below, before announced goes out of
    // scope.
    g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(on_size_prepared), &announced);

    // Fed in pieces, so that a header announcing a huge image stops the
    // decoding before its pixels are inflated.
    constexpr std::size_t piece = 64 * 1024;
    bool written = true;
    // Ends on a write failure, at the end of the input, or once the header is flagged. Example:
    // 200 KiB is written as 64, 64, 64 and 8 KiB.
    for (std::size_t offset = 0; written && offset < encoded.size() && !announced.too_large; offset += piece) {
        const std::size_t length = std::min(piece, encoded.size() - offset);
        written = gdk_pixbuf_loader_write(loader.get(), encoded.data() + offset, length, &raw_error);
    }
    // Closing is required even after a failure; its own error then adds nothing.
    if (written && !announced.too_large)
        written = gdk_pixbuf_loader_close(loader.get(), &raw_error);
    else
        gdk_pixbuf_loader_close(loader.get(), nullptr);
    g_signal_handlers_disconnect_by_data(loader.get(), &announced);

    // A size failure wins over any write error, which is discarded. The message is rebuilt by
    // check_image_size, with negative dimensions clamped to zero.
    if (announced.too_large) {
        g_clear_error(&raw_error);
        return check_image_size(
            std::uint64_t(std::max(announced.width, 0)), std::uint64_t(std::max(announced.height, 0)))
            .error();
    }
    if (!written) {
        GErrorPtr error(raw_error);
        return Error{std::string("corrupt image: ") + (error ? error->message : "the decoder gave up")};
    }
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
    if (!pixbuf)
        return Error{"corrupt image: it holds no picture"};
    // to_rgba reads three or four single bytes per pixel, which holds only for 8-bit RGB.
    if (gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB)
        return Error{"unsupported image: not 8-bit RGB"};
    return to_rgba(pixbuf);
}

} // namespace vinca
