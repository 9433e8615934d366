#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "runtime/Crypto.h"

namespace runtime {

// The program's folders and whole-file reads and writes.
//
//   storage: $XDG_DATA_HOME/velkaro, else ~/.local/share/velkaro (saved stores)
//   cache:   $XDG_CACHE_HOME/velkaro, else ~/.cache/velkaro (downloaded files)
//   install: where the packed content lies: $VELKARO_INSTALL_DIR, else the
//            folder of the running program
//
// The folders are read from the environment on every call, so a test that
// points XDG_* at a temporary folder needs nothing else. Nothing here creates
// them; `ensureFolder` does, and the writers call it.
class Files {
public:
    static std::filesystem::path storageFolder();
    static std::filesystem::path cacheFolder();
    static std::filesystem::path installFolder();
    // Overrides the install folder (an empty path removes the override).
    static void setInstallFolder(const std::filesystem::path& folder);

    // Creates the folder and its parents; false when that failed.
    static bool ensureFolder(const std::filesystem::path& folder);

    static std::optional<Bytes> readFile(const std::filesystem::path& file);

    // Replaces the file so that a crash at any moment leaves either the old or
    // the new content: the bytes go to a temporary file of this write alone,
    // which is synced, renamed over the file, and then the folder is synced.
    // Throws std::runtime_error naming the file and the failing step.
    static void writeFileDurably(const std::filesystem::path& file, const Bytes& bytes);
    // A temporary name for one write of `file`, used by no other write of any
    // process: "<file>:<process id>:<number>.tmp". The ':' keeps it apart from
    // every name the game gives a file of its own.
    static std::filesystem::path temporaryFileFor(const std::filesystem::path& file);
    // Deletes the temporary files of `file` whose writing process has ended.
    static void removeStaleTemporaries(const std::filesystem::path& file);
};

}  // namespace runtime
