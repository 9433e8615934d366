/*
 * Opens a zip held in memory through libzip, lists its files once and unpacks one by name on
 * request. Failures reported by libzip reach the caller as FormatError, and the archive stays open
 * from construction to destruction.
 */
#include "anim/ZipReader.h"

#include <algorithm>

#include <zip.h>

#include "anim/DescriptionParser.h"

namespace anim {

ZipReader::ZipReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    if (bytes_.empty()) throw FormatError("the archive is empty");
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer, which belongs to `bytes_`.
    zip_source_t* src = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &error);
    if (!src) {
        zip_error_fini(&error);
        throw FormatError("cannot read the archive");
    }
    zip_t* z = zip_open_from_source(src, ZIP_CHECKCONS | ZIP_RDONLY, &error);
    if (!z) {
        // The text is copied first because zip_error_fini may free it. A failed open leaves the
        // source with the caller; after a successful one the archive owns it.
        std::string why = zip_error_strerror(&error);
        zip_source_free(src);
        zip_error_fini(&error);
        throw FormatError("not a valid zip archive (" + why + ")");
    }
    zip_error_fini(&error);
    zip_ = z;
    zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(z, static_cast<zip_uint64_t>(i), 0);
        if (!name) continue;
        std::string s = name;
        if (!s.empty() && s.back() != '/') names_.push_back(std::move(s));
    }
}

ZipReader::~ZipReader() {
    // Closes without writing anything back. This runs before `bytes_` is destroyed, which libzip
    // still points into.
    if (zip_) zip_discard(static_cast<zip_t*>(zip_));
}

bool ZipReader::contains(const std::string& name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

std::vector<uint8_t> ZipReader::read(const std::string& name) const {
    zip_t* z = static_cast<zip_t*>(zip_);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw FormatError("\"" + name + "\" is missing from the archive");
    // Checked before the buffer is allocated. The limit is 67,108,864 bytes, and a file of exactly
    // that size passes.
    if (st.size > MAX_FILE_BYTES) throw FormatError("\"" + name + "\" is too big");
    zip_file_t* f = zip_fopen(z, name.c_str(), 0);
    if (!f) throw FormatError("cannot open \"" + name + "\" in the archive");
    std::vector<uint8_t> out(static_cast<std::size_t>(st.size));
    zip_int64_t got = out.empty() ? 0 : zip_fread(f, out.data(), out.size());
    // Reading past the end once more makes libzip check the file's CRC.
    uint8_t extra;
    zip_int64_t more = zip_fread(f, &extra, 1);
    zip_fclose(f);
    // At a proper end `more` is 0: a 1 means the file outruns its stated size, a negative value
    // that reading or the CRC check failed. An empty file goes through the same check.
    if (got < 0 || static_cast<std::size_t>(got) != out.size() || more != 0)
        throw FormatError("\"" + name + "\" in the archive is damaged");
    return out;
}

}  // namespace anim
