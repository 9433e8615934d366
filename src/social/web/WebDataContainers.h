#pragma once

#include <optional>
#include <string>

#include "runtime/Json.h"

#include "social/SocialDataContainer.h"

namespace game {

// The web networks' four post texts, each its header and description put
// together by the network's own `post`.
class WebPostContainer : public SocialDataContainer {
public:
    using SocialDataContainer::SocialDataContainer;
    runtime::Json getLevelCompletedPost(uint32_t island, uint32_t level, uint32_t ordinalLevelNum = 1, bool expert = false,
                                        const runtime::Json& params = nullptr) const override;
    runtime::Json getIslandUnlockedPost(uint32_t island, const runtime::Json& params = nullptr) const override;
    runtime::Json getFriendAheadedScorePost(const std::string& friendName, uint32_t level,
                                            const runtime::Json& params = nullptr) const override;
    runtime::Json getFriendAheadedLevelPost(const std::string& friendName, uint32_t passedLevel,
                                            const runtime::Json& params = nullptr) const override;

protected:
    virtual runtime::Json post(const std::string& header, const std::string& description) const = 0;
};

// The VK posts: the text (header, a line break, description) with a link to
// the game's community page, and pictures that are photo attachments of the
// community from fixed tables (12 islands, 216 levels, 150 expert levels, one
// friend picture). A number outside a table has no picture.
class VkDataContainer final : public WebPostContainer {
public:
    static constexpr const char* COMMUNITY_PAGE = "https://vk.com/velkaro_game";
    static constexpr int ISLAND_PICTURES = 12, LEVEL_PICTURES = 216, EXPERT_PICTURES = 150;

    using WebPostContainer::WebPostContainer;
    std::string getLevelCompletedImage(uint32_t island, uint32_t level, uint32_t ordinalLevelNum,
                                       bool expert = false) const override;
    std::string getIslandUnlockedImage(uint32_t island) const override;
    std::string getFriendAheadedScoreImage() const override;
    std::string getFriendAheadedLevelImage() const override;
    std::string connectionErrorMessage() const override { return "Ошибка подключения к ВКонтакте"; }

private:
    runtime::Json post(const std::string& header, const std::string& description) const override;
};

// The Odnoklassniki posts: header (`up`), description (`down`) and footer
// (`on`), with pictures on the content host.
class OkDataContainer final : public WebPostContainer {
public:
    static constexpr const char* GAME_PAGE = "https://ok.ru/game/velkaro";
    static constexpr const char* LEVEL_PICTURE = "/plk/pic/ok/level_completed/ok_level_completed_{0}_{1}.png";
    static constexpr const char* EXPERT_LEVEL_PICTURE = "/plk/pic/ok/expert_level_completed/ok_expert_level_completed_{0}_{1}.png";
    static constexpr const char* ISLAND_PICTURE = "/plk/pic/ok/island_unlocked/ok_island_unlocked_{0}.png";
    static constexpr const char* FRIEND_PICTURE = "/plk/pic/ok/ok_friend_aheaded.png";

    using WebPostContainer::WebPostContainer;
    std::string getLevelCompletedImage(uint32_t island, uint32_t level, uint32_t ordinalLevelNum,
                                       bool expert = false) const override;
    std::string getIslandUnlockedImage(uint32_t island) const override;
    std::string getFriendAheadedScoreImage() const override;
    std::string getFriendAheadedLevelImage() const override;
    std::string status() const override;
    std::string connectionErrorMessage() const override { return "Ошибка подключения к Одноклассникам"; }

private:
    runtime::Json post(const std::string& header, const std::string& description) const override;
};

// The Moi Mir and Fotostrana containers: no posts and no pictures, and a
// status record {title, text, picUrl} whose picture lies under the configured
// base address.
class WebStatusContainer : public SocialDataContainer {
public:
    static constexpr const char* STATUS_TITLE = "Я играю в Пасьянс Вельдара!";

    virtual runtime::Json statusRecord() const { return status_; }
    std::string connectionErrorMessage() const override { return error_; }

protected:
    // `baseUrl`: the configured base address; none: the build configuration's.
    WebStatusContainer(std::optional<std::string> contentHost, const std::optional<std::string>& baseUrl,
                       const std::string& text, const char* picture, std::string error);

    mutable runtime::Json status_;

private:
    std::string error_;
};

class MmDataContainer final : public WebStatusContainer {
public:
    explicit MmDataContainer(std::optional<std::string> contentHost = std::nullopt,
                             const std::optional<std::string>& baseUrl = std::nullopt);
};

// Fotostrana's status picture is always asked for over https: an address
// without a scheme ("//host/…") gets "https:" in front, once, in the record.
class FsDataContainer final : public WebStatusContainer {
public:
    explicit FsDataContainer(std::optional<std::string> contentHost = std::nullopt,
                             const std::optional<std::string>& baseUrl = std::nullopt);
    runtime::Json statusRecord() const override;
};

}  // namespace game
