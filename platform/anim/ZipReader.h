#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace anim {

// Reads the files of a zip archive held in memory. Throws FormatError for an
// archive that is not a zip, is truncated or damaged, or a file that is too big.
class ZipReader {
public:
    static constexpr std::size_t MAX_FILE_BYTES = 64u << 20;

    // The reader keeps the archive's bytes: libzip reads them in place for as
    // long as the reader lives, so a temporary passed in stays valid.
    explicit ZipReader(std::vector<uint8_t> bytes);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Names of the files (folders left out), in archive order.
    const std::vector<std::string>& names() const { return names_; }
    bool contains(const std::string& name) const;
    std::vector<uint8_t> read(const std::string& name) const;

private:
    std::vector<uint8_t> bytes_;
    void* zip_ = nullptr;
    std::vector<std::string> names_;
};

}  // namespace anim
