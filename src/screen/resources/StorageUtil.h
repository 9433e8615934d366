#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "core/loading/LoadingError.h"
#include "runtime/Crypto.h"

namespace game {

// Writes files so that a file exists under its final name only when it is complete.
class StorageUtil {
public:
    using Done = std::function<void()>;
    using Error = std::function<void(const LoadingError& error)>;

    // Writes `data` to dir/fileName through a temporary file and a move. Every
    // failure reaches `errorCallback`; either callback may be empty. Two writes
    // of one file name never share a temporary file.
    static void saveFile(const std::filesystem::path& dir, const std::string& fileName,
                         const std::optional<runtime::Bytes>& data, Done doneCallback, Error errorCallback);
    // dir/fileName when it exists; none for a missing file or a name that is not a plain file name.
    static std::optional<std::filesystem::path> getFileIfExists(const std::filesystem::path& dir,
                                                                const std::string& fileName);
    // The names of the regular files directly in `dir` (none when it cannot be read).
    static std::unordered_set<std::string> listFiles(const std::filesystem::path& dir);

    // True for a name that stays inside its folder: not empty, not "." or "..",
    // and free of "/", "\", ":", NUL and other control characters.
    static bool isPlainFileName(std::string_view name);
    // The file name that an address names: its last segment, without query and
    // fragment; none when that is not a plain file name.
    static std::optional<std::string> fileNameOfURL(std::string_view url);
    // The temporary name used for one write of `fileName`: unique to this
    // process and write, and never a plain file name (it holds a ':'), so it
    // can never be the name of a listed resource.
    static std::string temporaryName(const std::string& fileName);
    // The MD5 (32 lower-case hex digits) that a resource file name carries
    // before its extension ("cards_<md5>.png"); none when it carries none.
    static std::optional<std::string> digestOfName(std::string_view fileName);
};

}  // namespace game
