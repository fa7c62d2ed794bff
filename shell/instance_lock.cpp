#include "shell/instance_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lumora::shell {
namespace {

vinca::Error system_error(const std::string& what, const std::string& path)
{
    return vinca::Error{what + " " + path + ": " + std::strerror(errno)};
}

} // namespace

InstanceLock::InstanceLock(std::string path, FileDescriptor file)
    : m_path(std::move(path))
    , m_file(std::move(file))
{
}

InstanceLock::~InstanceLock()
{
    release();
}

vinca::Result<std::optional<InstanceLock>> InstanceLock::try_acquire(std::string path)
{
    // Close-on-exec: the web engine's child processes must not inherit the
    // lock and keep it after this process has died.
    FileDescriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!file.is_open())
        return system_error("cannot open the lock file", path);
    // Another user's file is theirs to lock, however long; never wait on it.
    struct stat opened;
    if (::fstat(file.get(), &opened) != 0)
        return system_error("cannot inspect", path);
    if (opened.st_uid != ::geteuid())
        return vinca::Error{path + " belongs to another user"};
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return std::optional<InstanceLock>();
        return system_error("cannot lock", path);
    }

    // The holder removes the file on its way out, after which a newcomer may
    // create and lock a new one. A lock on the removed file decides nothing:
    // treat it as held, and the caller tries again.
    struct stat current;
    if (::lstat(path.c_str(), &current) != 0 || current.st_dev != opened.st_dev || current.st_ino != opened.st_ino)
        return std::optional<InstanceLock>();
    return std::optional<InstanceLock>(InstanceLock(std::move(path), std::move(file)));
}

void InstanceLock::release()
{
    if (!m_file.is_open())
        return;
    ::unlink(m_path.c_str());
    m_file.reset();
}

} // namespace lumora::shell
