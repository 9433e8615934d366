#pragma once

#include "core/Png.h"

#include <string>
#include <vector>

namespace content {

// A zip archive written byte for byte the same on every run: entries in the order
// added, deflated (stored when deflating does not help), all dated 1980-01-01 00:00.
class ZipArchive {
public:
    void add(const std::string& name, const Bytes& data);
    void add(const std::string& name, const std::string& text);
    // An entry kept as it is: data compressed already (a PNG), which deflating
    // shrinks by a few per cent at the cost of unpacking it at every load.
    void addStored(const std::string& name, const Bytes& data);
    Bytes finish() const;

private:
    struct Entry {
        std::string name;
        Bytes data;
        bool stored = false;
    };
    std::vector<Entry> entries_;
};

}  // namespace content
