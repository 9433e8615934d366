// The texts of posts and invitations, over a small string table.

#include <gtest/gtest.h>

#include "core/localization/BaseLocProvider.h"
#include "core/localization/Localization.h"
#include "social/SocialDataContainer.h"
#include "social/web/WebDataContainers.h"

using namespace game;
using runtime::Json;

namespace {

const char* const kStrings = R"({"loc": {
  "lang": {"en": "en"},
  "viral_level_completed_header": {"en": "Level {0} done"},
  "viral_expert_level_completed_header\ufeff": {"en": "Expert level {0} done"},
  "viral_level_completed_message": {"en": "plain message"},
  "viral_expert_level_completed_message": {"en": "expert message"},
  "viral_new_island_header": {"en": "Reached {0}"},
  "viral_new_island_message": {"en": "new island"},
  "viral_friend_score_header": {"en": "Beat {0} on {1}"},
  "viral_friend_score_message": {"en": "{0}, {1} is mine"},
  "viral_friend_aheaded_header": {"en": "Level {0} before {1}"},
  "viral_friend_aheaded_message": {"en": "{0}, catch up"},
  "viral_footer": {"en": "Play"},
  "mobile_island_title_2": {"en": "Sunny Bay"},
  "viral_connection_error": {"en": "No link to {0}"},
  "viral_to_fb": {"en": "the network"},
  "viral_connection_error_abstract": {"en": "No link"}
}})";

// Localization is shared global state, set up before each test and reset after it. The containers
// are members, so they are built before the constructor's body calls init and destroyed after
// reset: creating or destroying one must not need a string.
struct PostTexts : ::testing::Test {
    PostTexts() { Localization::init(std::make_shared<LocProvider>(kStrings, "test strings"), VLocale::EN); }
    ~PostTexts() override { Localization::reset(); }
    FbDataContainer fb{std::string("https://cdn.test")};
    SocialDataContainer base{std::string("https://cdn.test")};
};

}  // namespace

TEST_F(PostTexts, LevelPostsPairTheHeaderWithTheDescriptionOfTheSameKindAndPickTheSeventhIslandsCopy) {
    struct Case {
        uint32_t island, level;
        bool expert;
        const char* picture;
        const char* name;
        const char* description;
    };
    // The picture is chosen by island and level within it, while the text shows the third
    // argument, 109. So island 7, level 1 gives "7_1" in the file name and "Level 109 done" in the
    // header. The "_copy" ending belongs to 7_1 in both kinds; 7_2 goes without it.
    const Case cases[] = {
        {7, 1, false, "https://cdn.test/plk/pic/fb/level_completed/fb_level_completed_7_1_copy.png", "Level 109 done",
         "plain message"},
        {7, 1, true, "https://cdn.test/plk/pic/fb/expert_level_completed/fb_expert_level_completed_7_1_copy.png",
         "Expert level 109 done", "expert message"},
        {7, 2, false, "https://cdn.test/plk/pic/fb/level_completed/fb_level_completed_7_2.png", "Level 109 done",
         "plain message"},
    };
    for (const Case& c : cases) {
        const Json post = fb.getLevelCompletedPost(c.island, c.level, 109, c.expert);
        EXPECT_EQ(post["method"], "feed");
        EXPECT_EQ(post["picture"], c.picture);
        EXPECT_EQ(post["name"], c.name);
        EXPECT_EQ(post["description"], c.description);
        EXPECT_EQ(post["caption"], "Play");
    }
}

TEST_F(PostTexts, TheLinkCarriesTheCallersParametersOnlyWhenThereAreAny) {
    // Leaving the parameters out and passing an empty object must both give the bare link, with no
    // trailing question mark.
    EXPECT_EQ(fb.getIslandUnlockedPost(2)["link"], "https://apps.facebook.com/corvella");
    EXPECT_EQ(fb.getIslandUnlockedPost(2, Json::object())["link"], "https://apps.facebook.com/corvella");
    const Json params{{"v_from", "500"}, {"v_source", "came_from_post"}};
    const std::string link = fb.getFriendAheadedScorePost("Ola", 4, params)["link"];
    EXPECT_EQ(link, "https://apps.facebook.com/corvella?v_from=500&v_source=came_from_post");
}

TEST_F(PostTexts, IslandAndFriendTextsFillTheirPlaceholders) {
    // The table's text is "Reached {0}" without quotes, so the quotes are added around the title
    // when it is filled in. That is why a missing title can leave them out.
    EXPECT_EQ(fb.getIslandUnlockedPost(2)["name"], "Reached \"Sunny Bay\"");
    EXPECT_EQ(fb.getIslandUnlockedPost(9)["name"], "Reached ") << "an island without a title: no quotes";
    EXPECT_EQ(fb.getIslandUnlockedPost(2)["picture"], "https://cdn.test/plk/pic/fb/island_unlocked/fb_island_unlocked_2.png");
    // The score texts take the friend's name as {0} and the level as {1}. The header of the level
    // post below takes them the other way round, level first, while its message has the name as
    // {0}; swapping the arguments in one place breaks just one of these texts.
    const Json score = fb.getFriendAheadedScorePost("Ola", 4);
    EXPECT_EQ(score["name"], "Beat Ola on 4");
    EXPECT_EQ(score["description"], "Ola, 4 is mine");
    const Json level = fb.getFriendAheadedLevelPost("Ola", 12);
    EXPECT_EQ(level["name"], "Level 12 before Ola");
    EXPECT_EQ(level["description"], "Ola, catch up");
    EXPECT_EQ(level["picture"], "https://cdn.test/plk/pic/fb/fb_friend_aheaded.png");
}

TEST_F(PostTexts, TheBaseContainerPublishesNothingAndSharesOneDefaultAvatar) {
    EXPECT_EQ(base.getLevelCompletedPost(1, 1), Json::object());
    EXPECT_EQ(base.getIslandUnlockedImage(1), "");
    EXPECT_FALSE(base.appLink());
    EXPECT_EQ(base.femaleDefaultPhotoUrl(), base.maleDefaultPhotoUrl());
    EXPECT_EQ(base.maleDefaultPhotoUrl(), "https://cdn.test/plk/pic/avatar_default.png");
    // The base container names no network and so uses the abstract message; the Facebook one fills
    // {0} of the full message with its own "viral_to_fb" text.
    EXPECT_EQ(base.connectionErrorMessage(), "No link");
    EXPECT_EQ(fb.connectionErrorMessage(), "No link to the network");
}

namespace {

// Unlike the members of the parent fixture, these two containers are built after
// Localization::init has run, because the base part is constructed first.
struct WebPostTexts : PostTexts {
    VkDataContainer vk{std::string("https://cdn.test")};
    OkDataContainer ok{std::string("https://cdn.test")};
};

}  // namespace

TEST_F(WebPostTexts, VkPostsAreTextAndCommunityLinkWithPicturesFromTheTablesOnly) {
    // The caller's v_from is passed on purpose: the link must stay the plain community page,
    // unlike Facebook's link, which carries the parameters.
    const Json post = vk.getLevelCompletedPost(1, 1, 1, false, Json{{"v_from", "1"}});
    EXPECT_EQ(post, (Json{{"text", "Level 1 done\nplain message"}, {"link", VkDataContainer::COMMUNITY_PAGE}}));
    const std::string first = vk.getLevelCompletedImage(1, 1, 1);
    // Finding "photo-" at position 0 is a prefix check, which leaves the rest of the table's entry
    // open.
    EXPECT_EQ(first.rfind("photo-", 0), 0u) << first;
    EXPECT_NE(vk.getLevelCompletedImage(1, 2, 2), first);
    // The picture tables are probed on both sides of their end: ordinary levels have a picture at
    // 216 and none at 217, expert levels at 150 and not at 151, islands at 12 and not at 13.
    // Numbers outside a table give an empty string. Island 0 is tried as well, since numbering
    // starts at 1 and an unsigned index of 0 - 1 would wrap round.
    EXPECT_FALSE(vk.getLevelCompletedImage(1, 1, 216).empty());
    EXPECT_EQ(vk.getLevelCompletedImage(1, 1, 217), "");
    EXPECT_FALSE(vk.getLevelCompletedImage(1, 1, 150, true).empty());
    EXPECT_EQ(vk.getLevelCompletedImage(1, 1, 151, true), "");
    EXPECT_FALSE(vk.getIslandUnlockedImage(12).empty());
    EXPECT_EQ(vk.getIslandUnlockedImage(13), "");
    EXPECT_EQ(vk.getIslandUnlockedImage(0), "");
    EXPECT_EQ(vk.getFriendAheadedScoreImage(), vk.getFriendAheadedLevelImage());
    EXPECT_EQ(vk.getFriendAheadedLevelPost("Ola", 5)["text"], "Level 5 before Ola\nOla, catch up");
}

TEST_F(WebPostTexts, OkPostsAreHeaderDescriptionAndFooterWithPicturesOnTheContentHost) {
    EXPECT_EQ(ok.getIslandUnlockedPost(2), (Json{{"up", "Reached \"Sunny Bay\""}, {"down", "new island"}, {"on", "Play"}}));
    // Island 7, level 1 has the plain file name here; the "_copy" ending is peculiar to Facebook's
    // picture.
    EXPECT_EQ(ok.getLevelCompletedImage(7, 1, 109), "https://cdn.test/plk/pic/ok/level_completed/ok_level_completed_7_1.png");
    EXPECT_EQ(ok.getLevelCompletedImage(7, 1, 109, true),
              "https://cdn.test/plk/pic/ok/expert_level_completed/ok_expert_level_completed_7_1.png");
    EXPECT_EQ(ok.getFriendAheadedScoreImage(), "https://cdn.test/plk/pic/ok/ok_friend_aheaded.png");
    EXPECT_NE(ok.status().find("\nhttps://ok.ru/"), std::string::npos);
    // The fixture's language is English, yet these two messages come out in Russian, so they do
    // not depend on the string table.
    EXPECT_EQ(vk.connectionErrorMessage(), "Ошибка подключения к ВКонтакте");
    EXPECT_EQ(ok.connectionErrorMessage(), "Ошибка подключения к Одноклассникам");
}

TEST_F(PostTexts, AFeedLinksParametersArePercentEncoded) {
    // The value holds an ampersand and an equals sign. Encoded as %26 and %3D they stay part of
    // v_from; left as they are, they would add a second parameter, v_source.
    const std::string link = fb.getIslandUnlockedPost(2, Json{{"v_from", "5&v_source=forged"}})["link"];
    EXPECT_EQ(link, "https://apps.facebook.com/corvella?v_from=5%26v_source%3Dforged");
}

// Moi Mir and Fotostrana publish nothing; their status record's picture lies
// under the base address, Fotostrana's always over https.
TEST_F(PostTexts, MoiMirAndFotostranaHaveAStatusRecordAndNoPosts) {
    struct Case {
        std::string base;
        std::string mm;
        std::string fs;
    };
    const std::vector<Case> cases{
        {"https://cdn.test/", "https://cdn.test/pic/mm/mm_status.png", "https://cdn.test/pic/fs/fs_status.png"},
        {"//cdn.test/", "//cdn.test/pic/mm/mm_status.png", "https://cdn.test/pic/fs/fs_status.png"},
    };
    for (const Case& c : cases) {
        const MmDataContainer mm(std::string("https://cdn.test"), c.base);
        const FsDataContainer fs(std::string("https://cdn.test"), c.base);
        EXPECT_EQ(mm.statusRecord()["picUrl"], c.mm) << c.base;
        EXPECT_EQ(fs.statusRecord()["picUrl"], c.fs) << c.base;
        // The second read must equal the first, which would fail if a read changed the stored
        // address, for example by adding the scheme once more.
        EXPECT_EQ(fs.statusRecord()["picUrl"], c.fs) << "read twice, " << c.base;
        EXPECT_EQ(mm.statusRecord()["title"], "Я играю в Пасьянс Вельдара!");
        EXPECT_NE(fs.statusRecord()["text"].get<std::string>().find("Фотостране"), std::string::npos);
        // The casts give both pointers one type, without which the braced list could not be
        // deduced; the calls then go through the base class's interface.
        for (const SocialDataContainer* container : {static_cast<const SocialDataContainer*>(&mm),
                                                     static_cast<const SocialDataContainer*>(&fs)}) {
            EXPECT_TRUE(container->getLevelCompletedPost(1, 1).empty());
            EXPECT_EQ(container->getLevelCompletedImage(1, 1, 1), "");
            EXPECT_EQ(container->getIslandUnlockedImage(1), "");
        }
    }
    EXPECT_EQ(MmDataContainer().connectionErrorMessage(), "Ошибка подключения к Моему Миру");
    EXPECT_EQ(FsDataContainer().connectionErrorMessage(), "Ошибка подключения к Фотостране");
}
