/*
 * Answers which resource names belong to each loading group, asking the source functions given at
 * construction anew at each call, so a change in a source shows in the next answer. A source that
 * was not set counts as an empty list. Preview ids are not listed by a source: they are built from
 * the island map resources and a lock state.
 */
#include "screen/resources/ResourceDataStorage.h"

#include <algorithm>
#include <set>

namespace game {
namespace {

// The set only tells whether a name was met before; the vector keeps the order: a, b, a gives a,
// b.
std::vector<std::string> distinct(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const std::string& n : names)
        if (seen.insert(n).second) out.push_back(n);
    return out;
}

}  // namespace

std::vector<std::string> ResourceDataStorage::preloadResources() const {
    // The information dialogs (alerts, reload, loading progress) draw art packed
    // in the application, so that they show even when loading fails: they have
    // no resource to preload.
    return call(sources_.fontResources);
}

std::vector<std::string> ResourceDataStorage::bitmapFontsResources() const {
    return call(sources_.bitmapFontResources);
}

std::vector<std::string> ResourceDataStorage::backgroundResources() const {
    return distinct(call(sources_.gameBackgroundResources));
}

std::vector<std::string> ResourceDataStorage::islandResources() const {
    return distinct(call(sources_.islandMapResources));
}

// Islands that share a map resource give one pair of ids here, as the list is distinct.
std::vector<std::string> ResourceDataStorage::islandPreviewResources() const {
    std::vector<std::string> ids;
    for (const std::string& island : islandResources()) {
        ids.push_back(getPreviewIdByIsland(island, true));
        ids.push_back(getPreviewIdByIsland(island, false));
    }
    return ids;
}

std::vector<std::string> ResourceDataStorage::totemBackgroundResources() const {
    return call(sources_.totemBackgroundResources);
}

// Matches whole names: "comics" itself, or an entry of the intro or story lists.
bool ResourceDataStorage::isComicsResource(const std::string& name) const {
    if (name == "comics") return true;
    for (const auto* list : {&sources_.introResources, &sources_.storyResources}) {
        const std::vector<std::string> names = call(*list);
        if (std::find(names.begin(), names.end(), name) != names.end()) return true;
    }
    return false;
}

std::vector<std::string> ResourceDataStorage::getIslandsPreviewIds(bool checkLocked, int islandCount) const {
    // Duplicates stay in this list, because a position in it is an island number less one.
    const std::vector<std::string> islands = call(sources_.islandMapResources);
    // With no islands, the index below would wrap around: min(1, 0) - 1 is a huge unsigned number.
    if (islands.empty()) return {};
    if (islandCount < 0) islandCount = static_cast<int>(islands.size());
    // Without a source for it, the player counts as being on island 1.
    const int current = sources_.currentIsland ? sources_.currentIsland() : 1;
    std::vector<std::string> ids;
    for (int n = 1; n <= islandCount; ++n) {
        // Beyond the last island, the last island's description answers.
        const std::string& island = islands[std::min<std::size_t>(n, islands.size()) - 1];
        // With 3 islands, current island 2 and a count of 4, islands 1 and 2 are unlocked, and 3
        // and 4 both give the third island's locked id.
        if (checkLocked) {
            ids.push_back(getPreviewIdByIsland(island, n > current));
        } else {
            ids.push_back(getPreviewIdByIsland(island, true));
            ids.push_back(getPreviewIdByIsland(island, false));
        }
    }
    return ids;
}

}  // namespace game
