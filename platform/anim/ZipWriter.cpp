/*
 * Queues named files and has libzip pack them into one archive in memory. `add` compresses
 * nothing; `finish` does all the work from the queue and leaves it unchanged, so more files can be
 * added and `finish` called again.
 */
#include "anim/ZipWriter.h"

#include <stdexcept>

#include <zip.h>

namespace anim {

void ZipWriter::add(std::string name, std::vector<uint8_t> bytes) { files_.emplace_back(std::move(name), std::move(bytes)); }

void ZipWriter::add(std::string name, const std::string& text) {
    add(std::move(name), std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> ZipWriter::finish() const {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!out) throw std::runtime_error("zip: cannot make a buffer");
    // zip_close gives up the archive's reference to the source. This second one keeps the buffer
    // alive so the written bytes can be read back.
    zip_source_keep(out);
    zip_t* z = zip_open_from_source(out, ZIP_TRUNCATE, &error);
    if (!z) {
        zip_source_free(out);
        throw std::runtime_error(std::string("zip: ") + zip_error_strerror(&error));
    }
    for (const auto& [name, bytes] : files_) {
        // Borrows the bytes without copying. They are read when zip_close writes the archive, so
        // `files_` must stay untouched until then.
        zip_source_t* s = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        // A successful add takes over `s`; a later file replaces an earlier one of the same name.
        if (!s || zip_file_add(z, name.c_str(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            if (s) zip_source_free(s);
            zip_discard(z);
            zip_source_free(out);
            throw std::runtime_error("zip: cannot add " + name);
        }
    }
    if (zip_close(z) != 0) {
        zip_discard(z);
        zip_source_free(out);
        throw std::runtime_error("zip: cannot write the archive");
    }
    std::vector<uint8_t> result;
    zip_stat_t st;
    if (zip_source_stat(out, &st) == 0 && zip_source_open(out) == 0) {
        result.resize(static_cast<std::size_t>(st.size));
        zip_int64_t got = result.empty() ? 0 : zip_source_read(out, result.data(), result.size());
        zip_source_close(out);
        if (got < 0) result.clear();
    }
    zip_source_free(out);
    zip_error_fini(&error);
    return result;
}

}  // namespace anim
