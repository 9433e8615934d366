#pragma once

#include "core/Png.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace content {

// What a run of the generator produces, in one folder:
// - resource files named `<base>_<32 hex digits of their MD5>.<ext>`, the form the
//   resource manager and the file cache expect, so a changed file gets a new name;
// - files packed with the program under fixed names (the boot screen's art), under
//   `boot/`;
// - `resources.xml`, the resource list of the build configuration, naming every
//   resource and its files in the order they were added.
// Files left from an earlier run that this run did not write are removed.
class Output {
public:
    explicit Output(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    // Writes a resource file and answers its file name.
    std::string addFile(const std::string& base, const std::string& extension, const Bytes& data);
    std::string addFile(const std::string& base, const std::string& extension, const std::string& text);

    // Registers a resource with its files (file names from addFile). A resource
    // drawn at half its size in points is marked originalHD, which the game reads
    // as a texture scale of 0.5.
    void addResource(const std::string& name, const std::vector<std::string>& files, bool font = false,
                     bool halfScale = false);

    // Writes a file under a fixed relative path (for example "boot/compass_png.png").
    void addFixed(const std::string& relativePath, const Bytes& data);
    void addFixed(const std::string& relativePath, const std::string& text);

    bool hasResource(const std::string& name) const { return resourceNames_.count(name) != 0; }

    // Writes the resource list and removes stale files.
    void finish();

private:
    struct Resource {
        std::string name;
        std::vector<std::string> files;
        bool font;
        bool halfScale;
    };
    void write(const std::string& relativePath, const Bytes& data);

    std::filesystem::path root_;
    std::vector<Resource> resources_;
    std::set<std::string> resourceNames_;
    std::set<std::string> written_;
};

std::string md5Hex(const Bytes& data);

}  // namespace content
