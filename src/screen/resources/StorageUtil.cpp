/*
 * Checks and derives file names, and saves, finds and lists files in a given folder. The
 * plain-name check is the shared gate: saving, lookup and URL parsing all refuse a name that fails
 * it, so a name cannot lead out of the folder it is joined to. Failures come back as an empty
 * result or, when saving, through the error callback.
 */
#include "screen/resources/StorageUtil.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "runtime/Files.h"

namespace game {

bool StorageUtil::isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Read as unsigned, so bytes from 0x80 up, as in UTF-8 names, are not taken for negative
    // values below 0x20.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
    return true;
}

std::optional<std::string> StorageUtil::fileNameOfURL(std::string_view url) {
    // The query and fragment go first, since they may hold slashes: "a/b.png?from=c/d" gives
    // "b.png", not "d". An address ending in "/" leaves an empty name and gives none.
    const std::size_t cut = url.find_first_of("?#");
    if (cut != std::string_view::npos) url = url.substr(0, cut);
    const std::size_t slash = url.rfind('/');
    std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
    if (!isPlainFileName(name)) return std::nullopt;
    return std::string(name);
}

std::string StorageUtil::temporaryName(const std::string& fileName) {
    return runtime::Files::temporaryFileFor(fileName).filename().string();
}

std::optional<std::string> StorageUtil::digestOfName(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    const std::string_view stem = dot == std::string_view::npos ? fileName : fileName.substr(0, dot);
    // 33 is the underscore plus 32 digits. In "cards_" and a digest the stem has 38 characters, so
    // the underscore must be at index 5.
    if (stem.size() < 33 || stem[stem.size() - 33] != '_') return std::nullopt;
    std::string digest(stem.substr(stem.size() - 32));
    for (char& c : digest) {
        if (c >= 'A' && c <= 'F') c = char(c - 'A' + 'a');
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    }
    return digest;
}

void StorageUtil::saveFile(const std::filesystem::path& dir, const std::string& fileName,
                           const std::optional<runtime::Bytes>& data, Done doneCallback, Error errorCallback) {
    auto fail = [&](std::string message, int code) {
        if (errorCallback) errorCallback(LoadingError{std::move(message), code});
    };
    if (!data) return fail("Can't save such format of a file", 0);
    if (!isPlainFileName(fileName)) return fail("Invalid temp path", 0);

    // Synced before its rename, so a crash never leaves a file cut short
    // under a name that promises its whole content.
    try {
        runtime::Files::writeFileDurably(dir / fileName, *data);
    } catch (const std::exception& e) {
        return fail(std::string("Write error: ") + e.what(), errno ? errno : EIO);
    }
    // Called outside the try block, so an exception thrown by the callback is not reported as a
    // write error.
    if (doneCallback) doneCallback();
}

std::optional<std::filesystem::path> StorageUtil::getFileIfExists(const std::filesystem::path& dir,
                                                                  const std::string& fileName) {
    if (!isPlainFileName(fileName)) return std::nullopt;
    std::error_code ec;
    std::filesystem::path file = dir / fileName;
    if (std::filesystem::is_regular_file(file, ec)) return file;
    return std::nullopt;
}

std::unordered_set<std::string> StorageUtil::listFiles(const std::filesystem::path& dir) {
    std::unordered_set<std::string> names;
    std::error_code ec;
    // The error_code forms do not throw: a folder that cannot be opened gives an empty set, and an
    // error midway ends the loop with the names found so far.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.insert(it->path().filename().string());
    }
    return names;
}

}  // namespace game
