/*
 * Gives tests a throw-away folder, a temporary setting of the cache and data folder variables, and
 * short ways to write and read whole files. The classes undo their effect in their destructors, so
 * the lifetime of the object is the lifetime of the change.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/Crypto.h"

namespace game::testing {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the X characters in place, so it needs a writable string rather than a
        // literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "velkaro-res-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // Two copies would both remove the same folder.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Points an environment variable at `folder` while it lives.
class ScopedFolderVariable {
public:
    ScopedFolderVariable(const char* name, const std::filesystem::path& folder) : name_(name) {
        // The old value is copied, because setenv may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, folder.c_str(), 1);
    }
    ~ScopedFolderVariable() {
        if (old_.empty())
            unsetenv(name_);
        else
            setenv(name_, old_.c_str(), 1);
    }
    ScopedFolderVariable(const ScopedFolderVariable&) = delete;
    ScopedFolderVariable& operator=(const ScopedFolderVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name_;
    std::string old_;
};

// The platform cache folder ($XDG_CACHE_HOME) and the saved stores' folder ($XDG_DATA_HOME).
struct ScopedCacheHome : ScopedFolderVariable {
    explicit ScopedCacheHome(const std::filesystem::path& folder) : ScopedFolderVariable("XDG_CACHE_HOME", folder) {}
};
struct ScopedDataHome : ScopedFolderVariable {
    explicit ScopedDataHome(const std::filesystem::path& folder) : ScopedFolderVariable("XDG_DATA_HOME", folder) {}
};

inline void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // The stream is closed at the end of this statement, so the file is complete when the function
    // returns.
    std::ofstream(file, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string.
inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace game::testing
