// The browser build's zip reader: our own archive reader (runtime::ZipArchive)
// in place of libzip.
#include <algorithm>

#include "anim/DescriptionParser.h"
#include "anim/ZipReader.h"
#include "runtime/ZipArchive.h"

namespace anim {

namespace {
// The header keeps the archive as a plain `void*`; in this build it points to a ZipArchive.
const runtime::ZipArchive& archiveOf(void* zip) { return *static_cast<const runtime::ZipArchive*>(zip); }
}  // namespace

ZipReader::ZipReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    if (bytes_.empty()) throw FormatError("the archive is empty");
    try {
        // The reader owns this object until its destructor. A ZipError is turned into FormatError,
        // so callers catch the same type as with libzip.
        zip_ = new runtime::ZipArchive(bytes_);
    } catch (const runtime::ZipError& e) {
        throw FormatError(e.what());
    }
    for (const auto& entry : archiveOf(zip_).entries())
        if (!entry.folder) names_.push_back(entry.name);
}

ZipReader::~ZipReader() { delete static_cast<runtime::ZipArchive*>(zip_); }

bool ZipReader::contains(const std::string& name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

std::vector<uint8_t> ZipReader::read(const std::string& name) const {
    const auto& entries = archiveOf(zip_).entries();
    // Walks the entries rather than `names_` because `read` below takes an entry's index, and the
    // two differ once folders are left out: with "a/" then "a/b", the file is entry 1 but name 0.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].name != name || entries[i].folder) continue;
        // Refuses by the listed size before unpacking; the same limit is handed on to the
        // unpacking.
        if (entries[i].size > MAX_FILE_BYTES) throw FormatError("\"" + name + "\" is too big");
        try {
            return archiveOf(zip_).read(i, MAX_FILE_BYTES);
        } catch (const runtime::ZipError&) {
            throw FormatError("\"" + name + "\" in the archive is damaged");
        }
    }
    // A folder of that name also ends up here.
    throw FormatError("\"" + name + "\" is missing from the archive");
}

}  // namespace anim
