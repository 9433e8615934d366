#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace anim {

// Builds a zip archive in memory (deflated files), for tools that write
// animation archives and for tests.
class ZipWriter {
public:
    void add(std::string name, std::vector<uint8_t> bytes);
    void add(std::string name, const std::string& text);
    // The archive's bytes. Throws std::runtime_error when libzip fails.
    std::vector<uint8_t> finish() const;

private:
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files_;
};

}  // namespace anim
