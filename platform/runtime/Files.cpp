#include "runtime/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string_view>
#include <stdexcept>
#include <system_error>

namespace runtime {
namespace fs = std::filesystem;

#ifdef __EMSCRIPTEN__
// The browser keeps the storage folder in IndexedDB: each durable write ends by
// asking for it to be written there (FilesWeb.cpp).
void requestStorageSync();
#endif

namespace {
constexpr const char* APP_FOLDER = "velkaro";

fs::path& installOverride() {
    static fs::path p;
    return p;
}

fs::path home() {
    const char* h = std::getenv("HOME");
    return h && *h ? fs::path(h) : fs::temp_directory_path();
}

fs::path xdgFolder(const char* variable, const char* fallbackUnderHome) {
    const char* v = std::getenv(variable);
    // The XDG rules ignore relative paths.
    if (v && *v == '/') return fs::path(v) / APP_FOLDER;
    return home() / fallbackUnderHome / APP_FOLDER;
}

[[noreturn]] void fail(const fs::path& file, const char* step, int err) {
    throw std::runtime_error("cannot write " + file.string() + ": " + step + ": " + std::strerror(err));
}

void writeAll(int fd, const Bytes& bytes, const fs::path& file) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            fail(file, "write", err);
        }
        done += static_cast<std::size_t>(n);
    }
}
}  // namespace

#ifndef __EMSCRIPTEN__
Files::Durability Files::durability() { return Durability::Durable; }

void Files::whenDurable(DurableDone done) {
    if (done) done({});
}
#endif

fs::path Files::storageFolder() { return xdgFolder("XDG_DATA_HOME", ".local/share"); }

fs::path Files::cacheFolder() { return xdgFolder("XDG_CACHE_HOME", ".cache"); }

fs::path Files::installFolder() {
    if (!installOverride().empty()) return installOverride();
    if (const char* v = std::getenv("VELKARO_INSTALL_DIR"); v && *v) return fs::path(v);
#ifdef __EMSCRIPTEN__
    // The page's program lies at the root of its file system, where it starts
    // and stays. Looked up once: each lookup is a round trip through the page's
    // file system, and the loading asks for it for every file it opens.
    static const fs::path page = fs::current_path();
    return page;
#else
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
#endif
}

void Files::setInstallFolder(const fs::path& folder) { installOverride() = folder; }

bool Files::ensureFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    return fs::is_directory(folder, ec);
}

std::optional<Bytes> Files::readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // The size the file has now is read in one go, into exactly that room
    // (the bytes are often kept as read: an archive until it is converted, a
    // sound); a file that grows meanwhile, or a special one that tells no
    // size, then reads on to its end in blocks.
    Bytes bytes;
    constexpr std::size_t kBlock = 1 << 16;
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (!ec && size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        if (in && in.peek() == std::char_traits<char>::eof()) in.clear(std::ios::eofbit);
    }
    while (in && !in.eof()) {
        const std::size_t at = bytes.size();
        bytes.resize(at + kBlock);
        in.read(reinterpret_cast<char*>(bytes.data() + at), static_cast<std::streamsize>(kBlock));
        bytes.resize(at + static_cast<std::size_t>(in.gcount()));
        if (!in) break;
    }
    if (in.bad()) return std::nullopt;
    // Read on in blocks: the room of the last block's rest is given back.
    if (bytes.capacity() != bytes.size()) bytes.shrink_to_fit();
    return bytes;
}

long Files::writerId() {
#ifdef __EMSCRIPTEN__
    // Every page of the browser build is process 42: each visit draws a number
    // of its own instead, so the temporaries of an earlier visit are told from
    // this one's.
    static const long id = [] {
        std::random_device entropy;
        const long drawn = static_cast<long>(entropy() & 0x7fffffff);
        return drawn > 0 ? drawn : 1;
    }();
    return id;
#else
    return static_cast<long>(::getpid());
#endif
}

fs::path Files::temporaryFileFor(const fs::path& file) {
    static std::atomic<unsigned long> sequence{0};
    fs::path tmp = file;
    std::string suffix(1, ':');
    suffix += std::to_string(writerId());
    suffix += ':';
    suffix += std::to_string(++sequence);
    suffix += ".tmp";
    tmp += suffix;
    return tmp;
}

namespace {
bool allDigits(std::string_view s) {
    if (s.empty() || s.size() > 18) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The writer named by a temporary's file name "<file>:<writer>:<number>.tmp",
// and the name of the file it was to become; no writer (0) for other names.
long temporaryWriter(const std::string& name, std::string* target) {
    constexpr std::string_view SUFFIX = ".tmp";
    if (name.size() <= SUFFIX.size() || name.compare(name.size() - SUFFIX.size(), SUFFIX.size(), SUFFIX) != 0) return 0;
    const std::string_view stem(name.data(), name.size() - SUFFIX.size());
    const std::size_t numberAt = stem.rfind(':');
    if (numberAt == std::string_view::npos || numberAt == 0 || !allDigits(stem.substr(numberAt + 1))) return 0;
    const std::size_t writerAt = stem.rfind(':', numberAt - 1);
    if (writerAt == std::string_view::npos || writerAt == 0) return 0;
    const std::string_view writer = stem.substr(writerAt + 1, numberAt - writerAt - 1);
    if (!allDigits(writer)) return 0;
    const long id = std::strtol(std::string(writer).c_str(), nullptr, 10);
    if (id <= 0) return 0;
    if (target) *target = std::string(stem.substr(0, writerAt));
    return id;
}

bool writerHasEnded(long id) {
#ifdef __EMSCRIPTEN__
    // The page is the only writer of its storage folder while it runs (its
    // copy in memory, read from IndexedDB at the start), so a temporary of any
    // other visit is left from one that has ended.
    return id != Files::writerId();
#else
    // A writer that still runs may be between its write and its rename.
    return ::kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH;
#endif
}

bool removeIfStale(const fs::path& path, const std::string* ofFile) {
    std::string target;
    const long writer = temporaryWriter(path.filename().string(), &target);
    if (writer == 0 || (ofFile && target != *ofFile) || !writerHasEnded(writer)) return false;
    std::error_code ignored;
    return fs::remove(path, ignored);
}
}  // namespace

void Files::removeStaleTemporaries(const fs::path& file) {
    const std::string name = file.filename().string();
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    // Read only by the browser build, which copies its files to storage after a change.
    [[maybe_unused]] bool removed = false;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        removed |= removeIfStale(it->path(), &name);
#ifdef __EMSCRIPTEN__
    if (removed) requestStorageSync();
#endif
}

std::size_t Files::removeStaleTemporariesIn(const fs::path& folder) {
    std::size_t removed = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_regular_file(kind) && removeIfStale(it->path(), nullptr)) ++removed;
    }
#ifdef __EMSCRIPTEN__
    if (removed > 0) requestStorageSync();
#endif
    return removed;
}

void Files::writeFileDurably(const fs::path& file, const Bytes& bytes) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!ensureFolder(folder)) fail(file, "create folder", errno ? errno : EIO);
    const fs::path tmp = temporaryFileFor(file);

    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) fail(file, "open temporary file", errno);
    try {
        writeAll(fd, bytes, file);
        if (::fsync(fd) != 0) {
            const int err = errno;
            ::close(fd);
            fail(file, "sync temporary file", err);
        }
        if (::close(fd) != 0) fail(file, "close temporary file", errno);
        if (::rename(tmp.c_str(), file.c_str()) != 0) fail(file, "rename", errno);
    } catch (...) {
        // A failed write leaves nothing behind.
        ::unlink(tmp.c_str());
        throw;
    }

    // The rename itself is durable only once the folder's entry is on disk.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) fail(file, "open folder", errno);
    const int rc = ::fsync(dir);
    const int err = errno;
    ::close(dir);
    if (rc != 0 && err != EINVAL) fail(file, "sync folder", err);
#ifdef __EMSCRIPTEN__
    requestStorageSync();
#endif
}

}  // namespace runtime
