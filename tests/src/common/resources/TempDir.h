/*
 * Gives tests a throwaway folder, a scoped redirect of the platform cache folder and whole-file
 * read and write helpers, where the two guard classes undo their effect on destruction, so a
 * redirect declared after its folder is reversed first.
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
        // mkdtemp overwrites the six X characters in place, so the pattern must be a writable
        // string and not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "velkaro-res-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        // With the error_code overload a failed removal cannot throw out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Points the platform cache folder ($XDG_CACHE_HOME) at `folder` while it lives.
class ScopedCacheHome {
public:
    explicit ScopedCacheHome(const std::filesystem::path& folder) {
        if (const char* old = std::getenv("XDG_CACHE_HOME")) old_ = old;
        setenv("XDG_CACHE_HOME", folder.c_str(), 1);
    }
    ~ScopedCacheHome() {
        if (old_.empty())
            unsetenv("XDG_CACHE_HOME");
        else
            setenv("XDG_CACHE_HOME", old_.c_str(), 1);
    }

private:
    std::string old_;
};

inline void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace game::testing
