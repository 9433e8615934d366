#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/resources/ResourceContent.h"

namespace game {

// A named resource: its name and its files, in loading order, already chosen
// for this device. The copies made while loading also hold the loaded content
// per path; the records that a manager keeps by name never do.
class ResourceInfo {
public:
    ResourceInfo() = default;
    explicit ResourceInfo(std::string name, std::optional<std::string> path = std::nullopt);
    ResourceInfo(std::string name, std::vector<std::string> paths);

    std::string name;
    std::vector<std::string> paths;

    ResourceInfo& setData(const std::string& path, ResourceContent content);
    // The content of `path`, or none.
    ResourceContent getData(const std::string& path) const;
    bool hasData() const { return !data_.empty(); }
    // The first path, or the empty text.
    std::string path() const { return paths.empty() ? std::string() : paths.front(); }
    // Same name, a copy of the paths, the same contents (shared, not copied).
    std::shared_ptr<ResourceInfo> clone() const;
    void clearData() { data_.clear(); }

private:
    std::map<std::string, ResourceContent> data_;
};

}  // namespace game
