/*
 * Prepares a per-user private directory. Missing path components are created one prefix at a time.
 * The final directory is then checked for type, owner and access, and its group and other bits are
 * cleared. Existing parents are left as they are.
 */
#include "vinca/private_directory.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vinca {
namespace {

constexpr mode_t group_and_other = S_IRWXG | S_IRWXO;

Error failure(const std::string& what, const std::string& path, int code)
{
    return Error{what + " " + path + ": " + std::strerror(code)};
}

// Creates what is missing of the path, each new directory 0700, as the
// base-directory convention asks for directories a program makes itself.
Result<void> create_missing(const std::string& path)
{
    // Prefixes grow one component at a time: for "/a/b" the loop tries "/a" then "/a/b" and stops
    // after the whole path. A prefix that already exists is not an error.
    for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string prefix = path.substr(0, end);
        if (::mkdir(prefix.c_str(), S_IRWXU) != 0 && errno != EEXIST)
            return failure("cannot create the directory", prefix, errno);
        if (end == std::string::npos)
            return {};
    }
}

} // namespace

Result<void> ensure_private_directory(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return Error{"not an absolute directory path: \"" + path + "\""};
    if (auto created = create_missing(path); !created)
        return created;

    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return failure("cannot inspect the directory", path, errno);
    if (!S_ISDIR(status.st_mode))
        return Error{path + " is not a directory"};
    if (status.st_uid != ::geteuid())
        return Error{"the directory " + path + " belongs to another user"};
    // The mask 07700 keeps the owner bits and the special bits and drops only the group and other
    // bits.
    if ((status.st_mode & group_and_other) != 0 && ::chmod(path.c_str(), status.st_mode & 07700) != 0)
        return failure("cannot make the directory private", path, errno);
    if (::access(path.c_str(), R_OK | W_OK | X_OK) != 0)
        return failure("cannot write in the directory", path, errno);
    return {};
}

} // namespace vinca
