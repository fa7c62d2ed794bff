#include "vinca/gtk/gtk_scheme_body.hpp"

namespace vinca::gtk {
namespace {

// Reads a request's body without blocking the main thread: what the stream
// has at hand is taken at once, up to a budget (a small body, the usual case,
// costs no trip through the main loop); the rest comes a piece at a time
// between the main loop's other work. Reading stops at the limit.
class BodyReader {
public:
    using Done = BodyDone;

    static void start(WebKitURISchemeRequest* request, size_t limit, Done done)
    {
        GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
        if (!stream) {
            done({}, false);
            return;
        }
        auto* reader = new BodyReader(stream, limit, std::move(done));
        if (!reader->read_at_hand())
            reader->read_next();
    }

private:
    static constexpr gsize piece_size = 65536;
    static constexpr size_t at_hand_budget = 1024 * 1024;

    BodyReader(GInputStream* stream, size_t limit, Done done)
        : m_stream(stream)
        , m_limit(limit)
        , m_done(std::move(done))
    {
    }

    ~BodyReader() { g_object_unref(m_stream); }

    // Adds one piece; an empty piece is the end. False once the reader has
    // finished and is gone.
    bool take(const char* bytes, size_t size)
    {
        bool too_large = m_body.size() + size > m_limit;
        if (size > 0 && !too_large) {
            m_body.append(bytes, size);
            return true;
        }
        m_done(too_large ? std::string() : std::move(m_body), too_large);
        delete this;
        return false;
    }

    // True once the reader has finished and is gone.
    bool read_at_hand()
    {
        if (!G_IS_POLLABLE_INPUT_STREAM(m_stream)
            || !g_pollable_input_stream_can_poll(G_POLLABLE_INPUT_STREAM(m_stream)))
            return false;
        char buffer[piece_size];
        for (size_t taken = 0; taken < at_hand_budget;) {
            GError* error = nullptr;
            gssize count = g_pollable_input_stream_read_nonblocking(
                G_POLLABLE_INPUT_STREAM(m_stream), buffer, sizeof buffer, nullptr, &error);
            if (count < 0) {
                bool would_block = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK);
                g_error_free(error);
                if (would_block)
                    return false;
                count = 0; // a stream that fails ends the body
            }
            if (!take(buffer, size_t(count)))
                return true;
            taken += size_t(count);
        }
        return false;
    }

    void read_next()
    {
        g_input_stream_read_bytes_async(m_stream, piece_size, G_PRIORITY_DEFAULT, nullptr, on_read, this);
    }

    static void on_read(GObject* stream, GAsyncResult* result, gpointer data)
    {
        auto* reader = static_cast<BodyReader*>(data);
        GBytes* piece = g_input_stream_read_bytes_finish(G_INPUT_STREAM(stream), result, nullptr);
        gsize size = 0;
        const char* bytes = piece ? static_cast<const char*>(g_bytes_get_data(piece, &size)) : nullptr;
        bool reading = reader->take(bytes, size);
        if (piece)
            g_bytes_unref(piece);
        if (reading)
            reader->read_next();
    }

    GInputStream* m_stream;
    size_t m_limit;
    Done m_done;
    std::string m_body;
};

} // namespace

void read_scheme_body(WebKitURISchemeRequest* request, size_t limit, BodyDone done)
{
    BodyReader::start(request, limit, std::move(done));
}

} // namespace vinca::gtk
