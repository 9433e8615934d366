/*
 * Supplies the texts, pictures and post records for social messages, and puts user records into
 * the form the game keeps. The general container has localized headers and descriptions but
 * answers post requests with empty objects. The mobile network's container combines those same
 * texts with a picture and a link into a feed record, through one shared builder. Nothing is sent
 * from here: the methods only return values, and the content host is fixed at construction.
 */
#include "social/SocialDataContainer.h"

#include <algorithm>

#include "core/configuration/CommonConfig.h"
#include "core/localization/Localization.h"
#include "core/utils/VStringUtils.h"
#include "social/UIF.h"
#include "social/web/PageProxy.h"

namespace game {

namespace {

std::string num(uint32_t n) { return std::to_string(n); }

}  // namespace

// The host is put straight in front of the picture paths, with no separator added, so host and
// path must fit together as they stand.
SocialDataContainer::SocialDataContainer(std::optional<std::string> host)
    : host_(host ? *host : CommonConfig::baseUrlHost()) {}

std::string SocialDataContainer::format(std::string text, const std::vector<std::string>& arguments) {
    return VStringUtils::fillPlaceholders(std::move(text), arguments);
}

// An empty object or an empty string here means that there is no post or picture for this network;
// `FbDataContainer` builds real records in its own versions.
runtime::Json SocialDataContainer::getLevelCompletedPost(uint32_t, uint32_t, uint32_t, bool, const runtime::Json&) const {
    return runtime::Json::object();
}
std::string SocialDataContainer::getLevelCompletedImage(uint32_t, uint32_t, uint32_t, bool) const { return {}; }
runtime::Json SocialDataContainer::getIslandUnlockedPost(uint32_t, const runtime::Json&) const {
    return runtime::Json::object();
}
std::string SocialDataContainer::getIslandUnlockedImage(uint32_t) const { return {}; }
runtime::Json SocialDataContainer::getFriendAheadedScorePost(const std::string&, uint32_t, const runtime::Json&) const {
    return runtime::Json::object();
}
std::string SocialDataContainer::getFriendAheadedScoreImage() const { return {}; }
runtime::Json SocialDataContainer::getFriendAheadedLevelPost(const std::string&, uint32_t, const runtime::Json&) const {
    return runtime::Json::object();
}
std::string SocialDataContainer::getFriendAheadedLevelImage() const { return {}; }

// Both genders get the same picture here; the two methods stay apart because `withDefaultPictures`
// chooses between them.
std::string SocialDataContainer::femaleDefaultPhotoUrl() const { return host_ + DEFAULT_AVATAR_PATH; }
std::string SocialDataContainer::maleDefaultPhotoUrl() const { return host_ + DEFAULT_AVATAR_PATH; }
std::string SocialDataContainer::connectionErrorMessage() const { return loc("viral_connection_error_abstract"); }

// Works on its own copy of the list and returns it. Input that is not an array becomes an empty
// array, so callers can always iterate over the result.
runtime::Json SocialDataContainer::withDefaultPictures(runtime::Json users) const {
    if (!users.is_array()) return runtime::Json::array();
    for (auto& user : users) {
        // Only the presence of the key counts: a picture that is present but null or empty is
        // kept. Entries that are not objects stay in the list untouched, since reading a gender
        // from them would fail.
        if (!user.is_object() || user.contains(UIF::photoURL)) continue;
        // A missing gender reads as null, which is not equal to female, so such a user takes the
        // male branch.
        const bool female = user.value(UIF::gender, runtime::Json()) == UIF::female;
        user[UIF::photoURL] = female ? femaleDefaultPhotoUrl() : maleDefaultPhotoUrl();
    }
    return users;
}

// A record that is not an object is replaced by an empty one first, so the result is always an
// object with a picture entry. A null record, for example, comes back holding just the default
// picture.
runtime::Json SocialDataContainer::cleanUserRecord(runtime::Json record) const {
    if (!record.is_object()) record = runtime::Json::object();
    // The record is wrapped in a list of one to reuse the rule for lists, then taken out again.
    record = withDefaultPictures(runtime::Json::array({std::move(record)}))[0];
    strip(record, UIF::firstName, "'\"\\");
    strip(record, UIF::lastName, "'\"\\");
    strip(record, UIF::country, "'\"");
    strip(record, UIF::city, "'\"");
    return record;
}

// A missing key or a value that is not a string is left alone, and no key is added. With the name
// characters, "O'Neil" becomes "ONeil".
void SocialDataContainer::strip(runtime::Json& record, const char* key, const std::string& characters) {
    auto it = record.find(key);
    if (it == record.end() || !it->is_string()) return;
    std::string text = it->get<std::string>();
    // The comparison goes byte by byte. Quotes and the backslash are ASCII, and such bytes never
    // occur inside a multi-byte UTF-8 character, so accented or non-Latin names keep their
    // letters.
    text.erase(std::remove_if(text.begin(), text.end(), [&](char c) { return characters.find(c) != std::string::npos; }),
               text.end());
    *it = text;
}

// Only the ordinal number reaches the text; the island and the level within it are ignored here,
// though the picture of the mobile network's post is chosen by them.
std::string SocialDataContainer::getLevelCompletedPostHeader(uint32_t, uint32_t, uint32_t ordinalLevelNum,
                                                             bool expert) const {
    return format(loc(expert ? EXPERT_HEADER_KEY : "viral_level_completed_header"), {num(ordinalLevelNum)});
}

std::string SocialDataContainer::getLevelCompletedPostDescription(bool expert) const {
    return loc(expert ? "viral_expert_level_completed_message" : "viral_level_completed_message");
}

std::string SocialDataContainer::getIslandUnlockedPostHeader(uint32_t island) const {
    // The island's title key is numbered: "mobile_island_title_1" and on.
    const std::string titleKey = std::string("mobile_island_title_") + num(island);
    // The title is quoted only when there is one; an empty title would otherwise show as a bare
    // pair of quotes in the header.
    const std::string title = loc(titleKey);
    return format(loc("viral_new_island_header"), {title.empty() ? title : "\"" + title + "\""});
}

std::string SocialDataContainer::getIslandUnlockedPostDescription() const { return loc("viral_new_island_message"); }

std::string SocialDataContainer::getFriendAheadScorePostHeader(const std::string& friendName, uint32_t level) const {
    return format(loc("viral_friend_score_header"), {friendName, num(level)});
}

std::string SocialDataContainer::getFriendAheadScorePostDescription(const std::string& friendName, uint32_t level) const {
    return format(loc("viral_friend_score_message"), {friendName, num(level)});
}

// The level comes before the name here, the reverse of the score header. The arguments are a plain
// list, so their order has to match the localized text.
std::string SocialDataContainer::getFriendAheadLevelPostHeader(uint32_t level, const std::string& friendName) const {
    return format(loc("viral_friend_aheaded_header"), {num(level), friendName});
}

std::string SocialDataContainer::getFriendAheadLevelPostDescription(const std::string& friendName) const {
    return format(loc("viral_friend_aheaded_message"), {friendName});
}

std::string SocialDataContainer::getFooter() const { return loc("viral_footer"); }

// --- the mobile network's posts --------------------------------------------------

std::optional<std::string> FbDataContainer::appLink() const { return std::string(APP_HOST) + "/" + APP_NAMESPACE; }

// Two lookups: the network's own phrase is localized first and then fills the placeholder of the
// general message.
std::string FbDataContainer::connectionErrorMessage() const {
    return format(loc("viral_connection_error"), {loc("viral_to_fb")});
}

// Shared by all four posts. Parameters become the query of the link: {"level": 5} adds "?level=5".
// With none, or with something other than an object, the link stays without a question mark.
runtime::Json FbDataContainer::feedPost(const std::string& picture, const std::string& header,
                                        const std::string& description, const runtime::Json& params) const {
    // `appLink` of this class always holds a value, hence the dereference without a test.
    std::string link = *appLink();
    if (params.is_object() && !params.empty()) {
        std::string query;
        // Strings are taken as they are, because `dump` would wrap them in quotes; numbers,
        // booleans and nested values go in as their JSON text.
        for (const auto& [key, value] : params.items()) {
            if (!query.empty()) query += '&';
            // Names and values are percent-encoded: a value can never add a pair of its own.
            query += PageProxy::percentEncode(key) + "=" +
                     PageProxy::percentEncode(value.is_string() ? value.get<std::string>() : value.dump());
        }
        link += "?" + query;
    }
    return runtime::Json{{"method", "feed"},     {"link", link},        {"picture", picture},
                         {"name", header},       {"caption", getFooter()}, {"description", description}};
}

runtime::Json FbDataContainer::getLevelCompletedPost(uint32_t island, uint32_t level, uint32_t ordinalLevelNum,
                                                     bool expert, const runtime::Json& params) const {
    // The seventh island's first level has a picture of its own.
    const std::string levelPart = island == 7 && level == 1 ? num(level) + "_copy" : num(level);
    // Island 7, level 1 fills the path with "7" and "1_copy"; island 7, level 2 with "7" and "2".
    // The path needs the level within the island, not the ordinal number used in the header.
    const std::string picture = host() + format(expert ? EXPERT_LEVEL_PICTURE : LEVEL_PICTURE, {num(island), levelPart});
    return feedPost(picture, getLevelCompletedPostHeader(island, level, ordinalLevelNum, expert),
                    getLevelCompletedPostDescription(expert), params);
}

runtime::Json FbDataContainer::getIslandUnlockedPost(uint32_t island, const runtime::Json& params) const {
    return feedPost(host() + format(ISLAND_PICTURE, {num(island)}), getIslandUnlockedPostHeader(island),
                    getIslandUnlockedPostDescription(), params);
}

// The picture is the same for every friend and level, and is shared with the post about a passed
// level; only the texts differ.
runtime::Json FbDataContainer::getFriendAheadedScorePost(const std::string& friendName, uint32_t level,
                                                         const runtime::Json& params) const {
    return feedPost(host() + FRIEND_PICTURE, getFriendAheadScorePostHeader(friendName, level),
                    getFriendAheadScorePostDescription(friendName, level), params);
}

runtime::Json FbDataContainer::getFriendAheadedLevelPost(const std::string& friendName, uint32_t passedLevel,
                                                         const runtime::Json& params) const {
    return feedPost(host() + FRIEND_PICTURE, getFriendAheadLevelPostHeader(passedLevel, friendName),
                    getFriendAheadLevelPostDescription(friendName), params);
}

}  // namespace game
