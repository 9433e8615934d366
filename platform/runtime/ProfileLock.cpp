/*
 * Holds an exclusive flock on a file in the profile folder for as long as a ProfileLock object
 * lives. The file itself stays behind afterwards, so its presence says nothing about whether the
 * profile is in use.
 */
#include "runtime/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/Files.h"

namespace runtime {

std::unique_ptr<ProfileLock> ProfileLock::acquire(const std::filesystem::path& folder, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
    if (!Files::ensureFolder(folder)) return fail("the profile folder " + folder.string() + " cannot be created");
    const std::filesystem::path file = folder / FILE_NAME;
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, which would hold
    // the lock after the game ends.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return fail("cannot open " + file.string() + ": " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            return fail("another copy of the game is running with the profile in " + folder.string());
        return fail("cannot lock " + file.string() + ": " + std::strerror(err));
    }
    return std::unique_ptr<ProfileLock>(new ProfileLock(fd));
}

ProfileLock::~ProfileLock() { ::close(fd_); }

}  // namespace runtime
