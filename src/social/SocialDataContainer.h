#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Json.h"

namespace game {

// What differs between social networks in the texts the game publishes: the
// records of the four posts (level completed, island unlocked, a friend passed
// by score or by level) with their pictures and links, the default avatar, the
// status and the connection error text. This base builds the localised headers
// and descriptions every network shares and answers neutrally for the rest
// (empty records and texts, the default avatar, the generic connection error).
class SocialDataContainer {
public:
    // The expert header's key ends in U+FEFF: the string table keeps it so.
    static constexpr const char* EXPERT_HEADER_KEY = "viral_expert_level_completed_header\xEF\xBB\xBF";
    static constexpr const char* DEFAULT_AVATAR_PATH = "/plk/pic/avatar_default.png";

    // `host`: the content host of pictures; none: the build configuration's base host.
    explicit SocialDataContainer(std::optional<std::string> host = std::nullopt);
    virtual ~SocialDataContainer() = default;

    virtual runtime::Json getLevelCompletedPost(uint32_t island, uint32_t level, uint32_t ordinalLevelNum = 1,
                                                bool expert = false, const runtime::Json& params = nullptr) const;
    virtual std::string getLevelCompletedImage(uint32_t island, uint32_t level, uint32_t ordinalLevelNum,
                                               bool expert = false) const;
    virtual runtime::Json getIslandUnlockedPost(uint32_t island, const runtime::Json& params = nullptr) const;
    virtual std::string getIslandUnlockedImage(uint32_t island) const;
    virtual runtime::Json getFriendAheadedScorePost(const std::string& friendName, uint32_t level,
                                                    const runtime::Json& params = nullptr) const;
    virtual std::string getFriendAheadedScoreImage() const;
    virtual runtime::Json getFriendAheadedLevelPost(const std::string& friendName, uint32_t passedLevel,
                                                    const runtime::Json& params = nullptr) const;
    virtual std::string getFriendAheadedLevelImage() const;
    virtual std::optional<std::string> appLink() const { return std::nullopt; }
    virtual std::string femaleDefaultPhotoUrl() const;
    virtual std::string maleDefaultPhotoUrl() const;
    virtual std::string status() const { return {}; }
    virtual std::string connectionErrorMessage() const;

    // The user records as the game keeps them, alike on every network. Each user
    // of `users` without a picture gets the default picture of its gender.
    runtime::Json withDefaultPictures(runtime::Json users) const;
    // The default picture when it has none, quotes and backslashes out of the
    // names, quotes out of country and city.
    runtime::Json cleanUserRecord(runtime::Json record) const;
    // `record[key]`, when it is a text, without any of `characters`.
    static void strip(runtime::Json& record, const char* key, const std::string& characters);

    // The texts each network's posts are made of.
    std::string getLevelCompletedPostHeader(uint32_t island, uint32_t level, uint32_t ordinalLevelNum, bool expert) const;
    std::string getLevelCompletedPostDescription(bool expert) const;
    std::string getIslandUnlockedPostHeader(uint32_t island) const;
    std::string getIslandUnlockedPostDescription() const;
    std::string getFriendAheadScorePostHeader(const std::string& friendName, uint32_t level) const;
    std::string getFriendAheadScorePostDescription(const std::string& friendName, uint32_t level) const;
    std::string getFriendAheadLevelPostHeader(uint32_t level, const std::string& friendName) const;
    std::string getFriendAheadLevelPostDescription(const std::string& friendName) const;
    std::string getFooter() const;

    // `text` with "{0}", "{1}", ... replaced by the arguments in order.
    static std::string format(std::string text, const std::vector<std::string>& arguments);

protected:
    const std::string& host() const { return host_; }

private:
    std::string host_;
};

// The mobile network's posts: feed records linking to the game's page on the
// network, with the pictures of the game's content host.
class FbDataContainer final : public SocialDataContainer {
public:
    static constexpr const char* APP_NAMESPACE = "corvella";
    static constexpr const char* APP_HOST = "https://apps.facebook.com";
    static constexpr const char* LEVEL_PICTURE = "/plk/pic/fb/level_completed/fb_level_completed_{0}_{1}.png";
    static constexpr const char* EXPERT_LEVEL_PICTURE =
        "/plk/pic/fb/expert_level_completed/fb_expert_level_completed_{0}_{1}.png";
    static constexpr const char* ISLAND_PICTURE = "/plk/pic/fb/island_unlocked/fb_island_unlocked_{0}.png";
    static constexpr const char* FRIEND_PICTURE = "/plk/pic/fb/fb_friend_aheaded.png";

    using SocialDataContainer::SocialDataContainer;

    runtime::Json getLevelCompletedPost(uint32_t island, uint32_t level, uint32_t ordinalLevelNum = 1,
                                        bool expert = false, const runtime::Json& params = nullptr) const override;
    runtime::Json getIslandUnlockedPost(uint32_t island, const runtime::Json& params = nullptr) const override;
    runtime::Json getFriendAheadedScorePost(const std::string& friendName, uint32_t level,
                                            const runtime::Json& params = nullptr) const override;
    runtime::Json getFriendAheadedLevelPost(const std::string& friendName, uint32_t passedLevel,
                                            const runtime::Json& params = nullptr) const override;
    std::optional<std::string> appLink() const override;
    std::string connectionErrorMessage() const override;

private:
    runtime::Json feedPost(const std::string& picture, const std::string& header, const std::string& description,
                           const runtime::Json& params) const;
};

}  // namespace game
