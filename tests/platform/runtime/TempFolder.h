#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

// A fresh folder for one test, removed afterwards. While it lives, the user's
// data, cache and home folders point inside it, so nothing touches the real home.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velkaro-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        for (const char* var : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "HOME"}) {
            const char* old = getenv(var);
            saved_.emplace_back(var, old ? std::optional<std::string>(old) : std::nullopt);
        }
        setenv("XDG_DATA_HOME", (path_ / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (path_ / "cache").c_str(), 1);
        setenv("HOME", (path_ / "home").c_str(), 1);
    }
    ~TempFolder() {
        for (auto& [var, value] : saved_) {
            if (value)
                setenv(var.c_str(), value->c_str(), 1);
            else
                unsetenv(var.c_str());
        }
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
