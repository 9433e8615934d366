/*
 * Keeps loaded content in a map by path beside the resource's name and path list; setting a path
 * again replaces its content.
 */
#include "screen/resources/ResourceInfo.h"

namespace game {

ResourceInfo::ResourceInfo(std::string n, std::optional<std::string> p) : name(std::move(n)) {
    if (p) paths.push_back(std::move(*p));
}

ResourceInfo::ResourceInfo(std::string n, std::vector<std::string> p) : name(std::move(n)), paths(std::move(p)) {}

ResourceInfo& ResourceInfo::setData(const std::string& p, ResourceContent content) {
    data_[p] = std::move(content);
    return *this;
}

ResourceContent ResourceInfo::getData(const std::string& p) const {
    auto it = data_.find(p);
    return it == data_.end() ? ResourceContent() : it->second;
}

std::shared_ptr<ResourceInfo> ResourceInfo::clone() const {
    auto copy = std::make_shared<ResourceInfo>(name, paths);
    // The two maps are separate, so clearing one leaves the other filled, though both point at the
    // same loaded data.
    copy->data_ = data_;
    return copy;
}

}  // namespace game
