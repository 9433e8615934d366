#pragma once

#include "core/Png.h"

#include <string>
#include <utility>
#include <vector>

namespace content {

// A zip archive written byte for byte the same on every run: entries in the order
// added, deflated (stored when deflating does not help), all dated 1980-01-01 00:00.
class ZipArchive {
public:
    void add(const std::string& name, const Bytes& data);
    void add(const std::string& name, const std::string& text);
    Bytes finish() const;

private:
    std::vector<std::pair<std::string, Bytes>> entries_;
};

}  // namespace content
