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

fs::path Files::storageFolder() { return xdgFolder("XDG_DATA_HOME", ".local/share"); }

fs::path Files::cacheFolder() { return xdgFolder("XDG_CACHE_HOME", ".cache"); }

fs::path Files::installFolder() {
    if (!installOverride().empty()) return installOverride();
    if (const char* v = std::getenv("VELKARO_INSTALL_DIR"); v && *v) return fs::path(v);
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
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
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

fs::path Files::temporaryFileFor(const fs::path& file) {
    static std::atomic<unsigned long> sequence{0};
    fs::path tmp = file;
    tmp += ":" + std::to_string(::getpid()) + ":" + std::to_string(++sequence) + ".tmp";
    return tmp;
}

void Files::removeStaleTemporaries(const fs::path& file) {
    const std::string prefix = file.filename().string() + ":";
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (name.compare(name.size() - 4, 4, ".tmp") != 0) continue;
        const std::string owner = name.substr(prefix.size(), name.find(':', prefix.size()) - prefix.size());
        char* stop = nullptr;
        const long pid = std::strtol(owner.c_str(), &stop, 10);
        if (owner.empty() || *stop || pid <= 0) continue;
        // A writer that still runs may be between its write and its rename.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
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
