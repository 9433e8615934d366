#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace runtime {

// One running game a profile: an exclusive lock on the profile folder (a
// lock file in it), held while the object lives and released by the system
// when the process ends, however it ends. Two processes writing one profile
// would lose each other's saves.
class ProfileLock {
public:
    // Locks `folder`, creating it when needed. Null when another process holds
    // the lock or the folder cannot be locked; `error` then says which.
    static std::unique_ptr<ProfileLock> acquire(const std::filesystem::path& folder, std::string* error = nullptr);
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    static constexpr const char* FILE_NAME = ".lock";

private:
    explicit ProfileLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace runtime
