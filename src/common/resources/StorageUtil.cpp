/*
 * Saves files by way of a temporary file and looks saved ones up, accepting only names that stay
 * directly in the given folder. saveFile writes and closes the temporary file before renaming it
 * to the target, so a failed write leaves an earlier target as it was.
 */
#include "common/resources/StorageUtil.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace game {

bool StorageUtil::isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Read as unsigned, so the bytes of UTF-8 letters lie above 0x7f and pass; as signed values
    // they would count as control characters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
    return true;
}

std::optional<std::string> StorageUtil::fileNameOfURL(std::string_view url) {
    // The query and fragment go first, as they may hold slashes: "a/b.png?v=1/2" gives "b.png". A
    // URL ending in a slash leaves an empty name and gives none.
    const std::size_t cut = url.find_first_of("?#");
    if (cut != std::string_view::npos) url = url.substr(0, cut);
    const std::size_t slash = url.rfind('/');
    std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
    if (!isPlainFileName(name)) return std::nullopt;
    return std::string(name);
}

// The extension is dropped and a running number added: "map.png" gives "maptmp1", and the next
// call ends in "tmp2" whatever its name.
std::string StorageUtil::temporaryName(const std::string& fileName) {
    static unsigned long sequence = 0;
    const std::size_t dot = fileName.rfind('.');
    const std::string stem = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    return stem + "tmp" + std::to_string(++sequence);
}

void StorageUtil::saveFile(const std::filesystem::path& dir, const std::string& fileName,
                           const std::optional<runtime::Bytes>& data, Done doneCallback, Error errorCallback) {
    auto fail = [&](std::string message, int code) {
        if (errorCallback) errorCallback(LoadingError{std::move(message), code});
    };
    if (!data) return fail("Can't save such format of a file", 0);
    if (!isPlainFileName(fileName)) return fail("Invalid temp path", 0);

    // Kept in the target's folder so that the rename does not have to cross file systems.
    const std::filesystem::path temp = dir / temporaryName(fileName);
    const std::filesystem::path target = dir / fileName;
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) return fail(std::string("Can't open ") + temp.string() + ": " + std::strerror(errno), errno);
    const std::size_t written = data->empty() ? 0 : std::fwrite(data->data(), 1, data->size(), file);
    // A short write may leave errno at 0; EIO then stands in, so the failure still counts.
    const int writeErrno = written == data->size() ? 0 : (errno ? errno : EIO);
    // fclose flushes the buffer and can be the first to report a full disk. It stands first in the
    // condition so that the file is closed in every case.
    if (std::fclose(file) != 0 || writeErrno) {
        const int code = writeErrno ? writeErrno : errno;
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return fail(std::string("Write error: ") + std::strerror(code), code);
    }
    std::error_code moved;
    std::filesystem::rename(temp, target, moved);
    if (moved) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return fail("Move error: " + moved.message(), moved.value());
    }
    if (doneCallback) doneCallback();
}

std::optional<std::filesystem::path> StorageUtil::getFileIfExists(const std::filesystem::path& dir,
                                                                  const std::string& fileName) {
    if (!isPlainFileName(fileName)) return std::nullopt;
    std::error_code ec;
    std::filesystem::path file = dir / fileName;
    // With an error code passed, this gives false instead of throwing, so a missing file or a
    // folder ends as none.
    if (std::filesystem::is_regular_file(file, ec)) return file;
    return std::nullopt;
}

}  // namespace game
