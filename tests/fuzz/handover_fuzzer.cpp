// Fuzzes the running instance's reading of a hand-over: the bytes arrive on a
// connection, are read within the listener's limits, checked as UTF-8 and
// split into a working directory and arguments. Whatever is accepted must
// survive being sent again unchanged.

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/file_descriptor.hpp"
#include "shell/handover_message.hpp"
#include "shell/handover_receiver.hpp"
#include "shell/unix_socket.hpp"
#include "shell/utf8.hpp"

namespace {

using lumora::shell::FileDescriptor;

// Small enough that long inputs take the too-large path, and that the whole
// input fits the connection's buffer before anyone reads.
constexpr lumora::shell::ReceiveLimits limits{.max_bytes = 2048, .time = std::chrono::milliseconds(1000)};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    int ends[2];
    int stop[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0 || ::pipe(stop) != 0)
        std::abort();
    FileDescriptor reader(ends[0]), writer(ends[1]), stop_read(stop[0]), stop_write(stop[1]);
    if (!lumora::shell::send_all(writer.get(), input.substr(0, 64 * 1024)))
        std::abort();
    writer.reset();

    auto received = lumora::shell::receive_message(reader.get(), stop_read.get(), limits);
    if (!received) {
        if (received.error() != lumora::shell::ReceiveFailure::TooLarge || size <= limits.max_bytes)
            std::abort();
        return 0;
    }
    if (received.value() != input)
        std::abort();

    const std::string lossy = lumora::shell::to_utf8_lossy(input);
    if (!lumora::shell::is_valid_utf8(lossy) || (lumora::shell::is_valid_utf8(input) && lossy != input))
        std::abort();
    if (!lumora::shell::is_valid_utf8(received.value()))
        return 0;
    lumora::shell::Handover handover = lumora::shell::parse_handover(received.value());
    std::string again = lumora::shell::encode_handover(handover.working_directory, handover.arguments);
    if (lumora::shell::parse_handover(again) != handover)
        std::abort();
    return 0;
}
