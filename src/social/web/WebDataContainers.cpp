/*
 * Builds what the web networks show when the game posts or sets a status: JSON records of text,
 * and strings that name pictures. The four post calls of the shared base collect a header and a
 * description and hand both to the network's own `post`, which alone decides the shape of the
 * record. Pictures are asked for separately: VK answers with attachment ids worked out from number
 * blocks, Odnoklassniki with addresses on the content host. The two status containers fill one
 * record while being constructed, and Fotostrana may still correct its picture address when the
 * record is read.
 */
#include "social/web/WebDataContainers.h"

#include "core/configuration/CommonConfig.h"

namespace game {

namespace {

// The community's photo attachments: one block of photo ids per table.
constexpr const char* COMMUNITY = "-190412007";
// Each value is the id of number 1 in its table, and the rest must follow without gaps. The blocks
// must not overlap: 216 levels end at 457239316, below the first expert id, and 150 expert levels
// end at 457239550, below the friend picture.
constexpr long long ISLAND_PHOTOS = 457239001, LEVEL_PHOTOS = 457239101, EXPERT_PHOTOS = 457239401, FRIEND_PHOTO = 457239600;

// Numbers count from 1, hence the `- 1`: level 3 gives "photo-190412007_457239103". Zero or a
// number above `rows` gives an empty string, which callers must take as no picture.
std::string attachment(long long first, uint32_t number, int rows) {
    if (number < 1 || number > uint32_t(rows)) return {};
    return std::string("photo") + COMMUNITY + "_" + std::to_string(first + number - 1);
}

std::string num(uint32_t n) { return std::to_string(n); }

}  // namespace

// --- both ------------------------------------------------------------------------

runtime::Json WebPostContainer::getLevelCompletedPost(uint32_t island, uint32_t level, uint32_t ordinalLevelNum, bool expert,
                                                      const runtime::Json&) const {
    // The description depends on `expert` alone; island, level and ordinal reach only the header.
    // The trailing parameters are ignored here, as in the other three posts.
    return post(getLevelCompletedPostHeader(island, level, ordinalLevelNum, expert), getLevelCompletedPostDescription(expert));
}

runtime::Json WebPostContainer::getIslandUnlockedPost(uint32_t island, const runtime::Json&) const {
    return post(getIslandUnlockedPostHeader(island), getIslandUnlockedPostDescription());
}

runtime::Json WebPostContainer::getFriendAheadedScorePost(const std::string& friendName, uint32_t level,
                                                          const runtime::Json&) const {
    return post(getFriendAheadScorePostHeader(friendName, level), getFriendAheadScorePostDescription(friendName, level));
}

runtime::Json WebPostContainer::getFriendAheadedLevelPost(const std::string& friendName, uint32_t passedLevel,
                                                          const runtime::Json&) const {
    // This header takes the level before the name, the reverse of the score header.
    return post(getFriendAheadLevelPostHeader(passedLevel, friendName), getFriendAheadLevelPostDescription(friendName));
}

// --- VK -------------------------------------------------------------------------

runtime::Json VkDataContainer::post(const std::string& header, const std::string& description) const {
    return runtime::Json{{"text", header + "\n" + description}, {"link", COMMUNITY_PAGE}};
}

// The ordinal alone picks the picture. Ordinal 151 is id 457239251 as a normal level, but gives an
// empty string as an expert one, whose table ends at 150.
std::string VkDataContainer::getLevelCompletedImage(uint32_t, uint32_t, uint32_t ordinalLevelNum, bool expert) const {
    return expert ? attachment(EXPERT_PHOTOS, ordinalLevelNum, EXPERT_PICTURES)
                  : attachment(LEVEL_PHOTOS, ordinalLevelNum, LEVEL_PICTURES);
}

std::string VkDataContainer::getIslandUnlockedImage(uint32_t island) const {
    return attachment(ISLAND_PHOTOS, island, ISLAND_PICTURES);
}

std::string VkDataContainer::getFriendAheadedScoreImage() const { return attachment(FRIEND_PHOTO, 1, 1); }

std::string VkDataContainer::getFriendAheadedLevelImage() const { return attachment(FRIEND_PHOTO, 1, 1); }

// --- Odnoklassniki ----------------------------------------------------------------

runtime::Json OkDataContainer::post(const std::string& header, const std::string& description) const {
    return runtime::Json{{"up", header}, {"down", description}, {"on", getFooter()}};
}

// Unlike VK, island and level pick the picture and the ordinal is ignored: island 2, level 5 ends
// in "ok_level_completed_2_5.png". No table limits the numbers, so the result is never empty.
std::string OkDataContainer::getLevelCompletedImage(uint32_t island, uint32_t level, uint32_t, bool expert) const {
    return host() + format(expert ? EXPERT_LEVEL_PICTURE : LEVEL_PICTURE, {num(island), num(level)});
}

std::string OkDataContainer::getIslandUnlockedImage(uint32_t island) const { return host() + format(ISLAND_PICTURE, {num(island)}); }

std::string OkDataContainer::getFriendAheadedScoreImage() const { return host() + FRIEND_PICTURE; }

std::string OkDataContainer::getFriendAheadedLevelImage() const { return host() + FRIEND_PICTURE; }

std::string OkDataContainer::status() const {
    return std::string("Я играю в Вельдару. Присоединяйся!") + "\n" + GAME_PAGE;
}

// --- Moi Mir and Fotostrana -------------------------------------------------------

WebStatusContainer::WebStatusContainer(std::optional<std::string> contentHost, const std::optional<std::string>& baseUrl,
                                       const std::string& text, const char* picture, std::string error)
    : SocialDataContainer(std::move(contentHost)),
      status_(runtime::Json{{"title", STATUS_TITLE}, {"text", text},
                            {"picUrl", baseUrl.value_or(CommonConfig::baseUrl()) + picture}}),
      error_(std::move(error)) {}

// The picture path has no leading slash and is appended to the base address unchanged, so that
// address must end in a slash.
MmDataContainer::MmDataContainer(std::optional<std::string> contentHost, const std::optional<std::string>& baseUrl)
    : WebStatusContainer(std::move(contentHost), baseUrl,
                         "Заходи и соревнуйся с друзьями в лучшем пасьянсе в Моём Мире!", "pic/mm/mm_status.png",
                         "Ошибка подключения к Моему Миру") {}

FsDataContainer::FsDataContainer(std::optional<std::string> contentHost, const std::optional<std::string>& baseUrl)
    : WebStatusContainer(std::move(contentHost), baseUrl,
                         "Заходи и соревнуйся с друзьями в лучшем пасьянсе в Фотостране!", "pic/fs/fs_status.png",
                         "Ошибка подключения к Фотостране") {}

runtime::Json FsDataContainer::statusRecord() const {
    const std::string url = status_["picUrl"].get<std::string>();
    if (url.rfind("//", 0) == 0) status_["picUrl"] = "https:" + url;
    return status_;
}

}  // namespace game
