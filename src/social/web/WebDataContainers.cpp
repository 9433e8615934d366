#include "social/web/WebDataContainers.h"

namespace game {

namespace {

// The community's photo attachments: one block of photo ids per table.
constexpr const char* COMMUNITY = "-190412007";
constexpr long long ISLAND_PHOTOS = 457239001, LEVEL_PHOTOS = 457239101, EXPERT_PHOTOS = 457239401, FRIEND_PHOTO = 457239600;

std::string attachment(long long first, uint32_t number, int rows) {
    if (number < 1 || number > uint32_t(rows)) return {};
    return std::string("photo") + COMMUNITY + "_" + std::to_string(first + number - 1);
}

std::string num(uint32_t n) { return std::to_string(n); }

}  // namespace

// --- VK -------------------------------------------------------------------------

runtime::Json VkDataContainer::post(const std::string& header, const std::string& description) const {
    return runtime::Json{{"text", header + "\n" + description}, {"link", COMMUNITY_PAGE}};
}

runtime::Json VkDataContainer::getLevelCompletedPost(uint32_t island, uint32_t level, uint32_t ordinalLevelNum, bool expert,
                                                     const runtime::Json&) const {
    return post(getLevelCompletedPostHeader(island, level, ordinalLevelNum, expert), getLevelCompletedPostDescription(expert));
}

std::string VkDataContainer::getLevelCompletedImage(uint32_t, uint32_t, uint32_t ordinalLevelNum, bool expert) const {
    return expert ? attachment(EXPERT_PHOTOS, ordinalLevelNum, EXPERT_PICTURES)
                  : attachment(LEVEL_PHOTOS, ordinalLevelNum, LEVEL_PICTURES);
}

runtime::Json VkDataContainer::getIslandUnlockedPost(uint32_t island, const runtime::Json&) const {
    return post(getIslandUnlockedPostHeader(island), getIslandUnlockedPostDescription());
}

std::string VkDataContainer::getIslandUnlockedImage(uint32_t island) const {
    return attachment(ISLAND_PHOTOS, island, ISLAND_PICTURES);
}

runtime::Json VkDataContainer::getFriendAheadedScorePost(const std::string& friendName, uint32_t level,
                                                         const runtime::Json&) const {
    return post(getFriendAheadScorePostHeader(friendName, level), getFriendAheadScorePostDescription(friendName, level));
}

std::string VkDataContainer::getFriendAheadedScoreImage() const { return attachment(FRIEND_PHOTO, 1, 1); }

runtime::Json VkDataContainer::getFriendAheadedLevelPost(const std::string& friendName, uint32_t passedLevel,
                                                         const runtime::Json&) const {
    return post(getFriendAheadLevelPostHeader(passedLevel, friendName), getFriendAheadLevelPostDescription(friendName));
}

std::string VkDataContainer::getFriendAheadedLevelImage() const { return attachment(FRIEND_PHOTO, 1, 1); }

// --- Odnoklassniki ----------------------------------------------------------------

runtime::Json OkDataContainer::post(const std::string& header, const std::string& description) const {
    return runtime::Json{{"up", header}, {"down", description}, {"on", getFooter()}};
}

runtime::Json OkDataContainer::getLevelCompletedPost(uint32_t island, uint32_t level, uint32_t ordinalLevelNum, bool expert,
                                                     const runtime::Json&) const {
    return post(getLevelCompletedPostHeader(island, level, ordinalLevelNum, expert), getLevelCompletedPostDescription(expert));
}

std::string OkDataContainer::getLevelCompletedImage(uint32_t island, uint32_t level, uint32_t, bool expert) const {
    return host() + format(expert ? EXPERT_LEVEL_PICTURE : LEVEL_PICTURE, {num(island), num(level)});
}

runtime::Json OkDataContainer::getIslandUnlockedPost(uint32_t island, const runtime::Json&) const {
    return post(getIslandUnlockedPostHeader(island), getIslandUnlockedPostDescription());
}

std::string OkDataContainer::getIslandUnlockedImage(uint32_t island) const { return host() + format(ISLAND_PICTURE, {num(island)}); }

runtime::Json OkDataContainer::getFriendAheadedScorePost(const std::string& friendName, uint32_t level,
                                                         const runtime::Json&) const {
    return post(getFriendAheadScorePostHeader(friendName, level), getFriendAheadScorePostDescription(friendName, level));
}

std::string OkDataContainer::getFriendAheadedScoreImage() const { return host() + FRIEND_PICTURE; }

runtime::Json OkDataContainer::getFriendAheadedLevelPost(const std::string& friendName, uint32_t passedLevel,
                                                         const runtime::Json&) const {
    return post(getFriendAheadLevelPostHeader(passedLevel, friendName), getFriendAheadLevelPostDescription(friendName));
}

std::string OkDataContainer::getFriendAheadedLevelImage() const { return host() + FRIEND_PICTURE; }

std::string OkDataContainer::status() const {
    return std::string("Я играю в Вельдару. Присоединяйся!") + "\n" + GAME_PAGE;
}

}  // namespace game
