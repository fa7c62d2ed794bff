/*
 * Reads a file into memory under a size cap and refuses anything but a regular file before
 * reading. The descriptor wrapper closes the file on every return path. The size is checked once
 * from fstat and again while reading.
 */
#include "vinca/regular_file.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vinca {
namespace {

Error failure(const std::string& path, const std::string& reason)
{
    return Error{"cannot read " + path + ": " + reason};
}

// Owns one descriptor; copying is deleted so that it is closed exactly once.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

Result<std::vector<std::uint8_t>> read_regular_file(const std::string& path, std::size_t max_size)
{
    if (path.empty())
        return Error{"cannot read a file without a path"};
    // Non-blocking, so that opening a fifo does not wait for a writer.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.get() < 0)
        return failure(path, std::strerror(errno));
    struct stat status { };
    if (::fstat(file.get(), &status) != 0)
        return failure(path, std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        return failure(path, "not a regular file");
    // The fstat size also sizes the reservation below, so it must be capped first.
    if (std::uint64_t(status.st_size) > max_size)
        return failure(path, "larger than " + std::to_string(max_size) + " bytes");

    std::vector<std::uint8_t> content;
    content.reserve(std::size_t(status.st_size));
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        // A read interrupted by a signal is retried rather than reported as a failure.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return failure(path, std::strerror(errno));
        // Zero bytes means end of file; an empty file returns an empty vector.
        if (got == 0)
            return content;
        // The file may grow while it is read.
        if (content.size() + std::size_t(got) > max_size)
            return failure(path, "larger than " + std::to_string(max_size) + " bytes");
        content.insert(content.end(), buffer, buffer + got);
    }
}

} // namespace vinca
