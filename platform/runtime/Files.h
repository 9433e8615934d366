#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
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
    // Throws std::runtime_error naming the file and the failing step. In the
    // browser the file then still has to reach IndexedDB: see `whenDurable`.
    static void writeFileDurably(const std::filesystem::path& file, const Bytes& bytes);
    // Whether the durable writes made so far last a restart. The desktop's are
    // on the disk when `writeFileDurably` returns: always `Durable` there. The
    // browser's land in the page's memory and are then copied into IndexedDB:
    // `Syncing` until that copy is done, `Failed` when it failed (the writes
    // stay in the page; the next write copies them again).
    enum class Durability { Durable, Syncing, Failed };
    static Durability durability();
    // Calls `done` once every durable write made so far lasts a restart, with
    // an empty error, or with what went wrong when they do not. At once when
    // nothing is waiting for a copy (always on the desktop); otherwise from the
    // browser's callback, between frames, on the main thread.
    using DurableDone = std::function<void(const std::string& error)>;
    static void whenDurable(DurableDone done);

    // A temporary name for one write of `file`, used by no other write of any
    // process: "<file>:<writer id>:<number>.tmp". The ':' keeps it apart from
    // every name the game gives a file of its own.
    static std::filesystem::path temporaryFileFor(const std::filesystem::path& file);
    // The id temporary names carry for this process: its process id on the
    // desktop; in the browser, where every page has the same process id, a
    // number drawn for the page's visit.
    static long writerId();
    // Deletes the temporary files of `file` whose writing process has ended.
    static void removeStaleTemporaries(const std::filesystem::path& file);
    // Deletes the temporary files, of any file, under `folder` (and its
    // subfolders) whose writing process has ended; answers how many. The game
    // calls it on the storage folder at start, for files it never opens again.
    static std::size_t removeStaleTemporariesIn(const std::filesystem::path& folder);
};

}  // namespace runtime
