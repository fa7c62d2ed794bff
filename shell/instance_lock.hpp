#pragma once

#include <optional>
#include <string>

#include "shell/file_descriptor.hpp"
#include "vinca/result.hpp"

namespace lumora::shell {

// An exclusive lock on the file beside the instance socket, held by the
// running instance for its whole life. Whoever holds it may remove a stale
// socket and bind a new one, so two launches at the same moment can never
// both become the running instance. The kernel drops the lock with the last
// descriptor of the process, so a killed instance never leaves it held.
class InstanceLock {
public:
    // Takes the lock if no other process holds it; nothing when one does.
    static vinca::Result<std::optional<InstanceLock>> try_acquire(std::string path);

    InstanceLock(InstanceLock&&) = default;
    InstanceLock& operator=(InstanceLock&&) = default;
    ~InstanceLock();

    // Removes the lock file, then drops the lock.
    void release();

private:
    InstanceLock(std::string path, FileDescriptor file);

    std::string m_path;
    FileDescriptor m_file;
};

} // namespace lumora::shell
