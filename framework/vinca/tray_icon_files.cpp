/*
 * Checks a parent directory through a descriptor opened without following a link, makes a private
 * subdirectory with a random name inside it, and writes icon files relative to that subdirectory's
 * descriptor. create leaves the object holding both descriptors; write_icon replaces the previous
 * file; the destructor removes the last file, then the subdirectory, and closes both. Paths serve
 * only messages and directory() after the check.
 */
#include "vinca/tray_icon_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace vinca {
namespace {

Error failure(const std::string& what, const std::string& path, int code)
{
    return Error{what + " " + path + ": " + std::strerror(code)};
}

// Opens the directory itself, never what a link at its place points to.
Result<int> open_checked_directory(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return Error{"not an absolute directory path: \"" + path + "\""};
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A link at the last place reports ELOOP, a file ENOTDIR.
        if (errno == ELOOP || errno == ENOTDIR)
            return Error{path + " is not a directory"};
        return failure("cannot open the directory", path, errno);
    }
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        // errno is saved before close, which may change it.
        const int code = errno;
        ::close(fd);
        return failure("cannot inspect the directory", path, code);
    }
    // The checks read the opened descriptor's status, so they describe the very directory later
    // used through the descriptor.
    if (status.st_uid != ::geteuid()) {
        ::close(fd);
        return Error{"the directory " + path + " belongs to another user"};
    }
    // Example: mode 0755 passes, 0775 fails on the group write bit, 01777 on the others' write
    // bit.
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        ::close(fd);
        return Error{"the directory " + path + " can be written by other users"};
    }
    return fd;
}

std::string random_name()
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device source;
    // sizeof counts the terminating NUL, so subtracting 2 gives 35, the index of the last of the
    // 36 characters.
    std::uniform_int_distribution<int> pick(0, sizeof(letters) - 2);
    std::string name = "vinca-tray-";
    for (int i = 0; i < 12; ++i)
        name += letters[pick(source)];
    return name;
}

Result<void> write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        // A write interrupted by a signal is retried, and a short write loops for the rest.
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return Error{std::strerror(errno)};
        bytes.remove_prefix(size_t(written));
    }
    return {};
}

} // namespace

Result<void> check_icon_directory(const std::string& path)
{
    VINCA_TRY(int fd, open_checked_directory(path));
    ::close(fd);
    return {};
}

Result<std::unique_ptr<TrayIconFiles>> TrayIconFiles::create(const std::string& parent)
{
    VINCA_TRY(int parent_fd, open_checked_directory(parent));
    // A taken name (another icon's, or a stranger's guess) is passed over.
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string name = random_name();
        // mkdirat fails on any existing entry, so only a fresh directory is ever used; S_IRWXU
        // gives mode 0700, which the umask can only narrow.
        if (::mkdirat(parent_fd, name.c_str(), S_IRWXU) != 0) {
            if (errno == EEXIST)
                continue;
            const int code = errno;
            ::close(parent_fd);
            return failure("cannot create a directory in", parent, code);
        }
        int directory_fd = ::openat(parent_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (directory_fd < 0) {
            const int code = errno;
            ::unlinkat(parent_fd, name.c_str(), AT_REMOVEDIR);
            ::close(parent_fd);
            return failure("cannot open a new directory in", parent, code);
        }
        std::string path = parent + (parent.ends_with('/') ? "" : "/") + name;
        return std::unique_ptr<TrayIconFiles>(
            new TrayIconFiles(parent_fd, directory_fd, std::move(name), std::move(path)));
    }
    ::close(parent_fd);
    return Error{"cannot find a free directory name in " + parent};
}

TrayIconFiles::TrayIconFiles(int parent_fd, int directory_fd, std::string name, std::string path)
    : m_parent_fd(parent_fd)
    , m_directory_fd(directory_fd)
    , m_name(std::move(name))
    , m_path(std::move(path))
{
}

TrayIconFiles::~TrayIconFiles()
{
    // The file goes first, since removing a directory with AT_REMOVEDIR fails while it holds
    // anything.
    if (!m_current_icon.empty())
        ::unlinkat(m_directory_fd, m_current_icon.c_str(), 0);
    ::close(m_directory_fd);
    ::unlinkat(m_parent_fd, m_name.c_str(), AT_REMOVEDIR);
    ::close(m_parent_fd);
}

Result<std::string> TrayIconFiles::write_icon(std::string_view png)
{
    // Each call takes the next number, giving icon-1, icon-2 and so on; O_EXCL makes the open fail
    // rather than reuse a file already at that name.
    const std::string name = "icon-" + std::to_string(++m_written);
    const std::string file = name + ".png";
    int fd = ::openat(
        m_directory_fd, file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return failure("cannot create the icon file in", m_path, errno);
    auto written = write_all(fd, png);
    ::close(fd);
    if (!written) {
        ::unlinkat(m_directory_fd, file.c_str(), 0);
        return Error{"cannot write the icon file in " + m_path + ": " + written.error().message};
    }
    // The previous file is removed only once the new one is complete.
    if (!m_current_icon.empty())
        ::unlinkat(m_directory_fd, m_current_icon.c_str(), 0);
    m_current_icon = file;
    return name;
}

} // namespace vinca
