/*
 * Checks how resource names are sorted into groups such as island previews, fonts, backgrounds and
 * comics. The storage takes its data from a set of functions, which the helper below fills with
 * fixed lists, and builds its groups from what they return.
 */
#include "screen/resources/ResourceDataStorage.h"

#include <gtest/gtest.h>

namespace game {
namespace {

ResourceGroupSources thirteenIslands(int current) {
    ResourceGroupSources s;
    s.islandMapResources = [] {
        std::vector<std::string> islands;
        for (int i = 1; i <= 13; ++i) islands.push_back("isle" + std::to_string(i) + "_island");
        return islands;
    };
    // Captured by value, because the function outlives this call.
    s.currentIsland = [current] { return current; };
    s.fontResources = [] { return std::vector<std::string>{"font_a", "font_b"}; };
    // bg_day is listed twice so that a test can see the repeat removed.
    s.gameBackgroundResources = [] { return std::vector<std::string>{"bg_day", "bg_night", "bg_day"}; };
    s.introResources = [] { return std::vector<std::string>{"intro_1", "intro_2", "intro_3"}; };
    s.storyResources = [] { return std::vector<std::string>{"story_7"}; };
    return s;
}

TEST(ResourceDataStorage, IslandPreviewIdsFollowTheCurrentIsland) {
    ResourceDataStorage groups(thirteenIslands(2));
    // With true, each island gives one id, for its present state: current island 2 unlocks 1 and
    // 2, so index 2, the third island, is the first locked one.
    std::vector<std::string> ids = groups.getIslandsPreviewIds(true);
    ASSERT_EQ(ids.size(), 13u);
    EXPECT_EQ(ids[0], "isle1_island_preview_unlocked");
    EXPECT_EQ(ids[1], "isle2_island_preview_unlocked");
    EXPECT_EQ(ids[2], "isle3_island_preview_locked");
    EXPECT_EQ(ids[12], "isle13_island_preview_locked");
    // With false, each island gives both its ids, and the second argument stops after two islands.
    EXPECT_EQ(groups.getIslandsPreviewIds(false, 2),
              (std::vector<std::string>{"isle1_island_preview_locked", "isle1_island_preview_unlocked",
                                        "isle2_island_preview_locked", "isle2_island_preview_unlocked"}));
    // Both ids for 13 islands make 26.
    EXPECT_EQ(groups.islandPreviewResources().size(), 26u);
    for (const std::string& id : groups.islandPreviewResources()) EXPECT_TRUE(ResourceDataStorage::isIslandPreviewResource(id));
    EXPECT_FALSE(ResourceDataStorage::isIslandPreviewResource("isle1_island"));
}

TEST(ResourceDataStorage, GroupsAreFreshListsFromTheirSources) {
    ResourceDataStorage groups(thirteenIslands(1));
    std::vector<std::string> main = ResourceDataStorage::mainResources();
    // Changing the returned list must not change what the next call returns.
    main.push_back("changed");
    EXPECT_EQ(ResourceDataStorage::mainResources(), (std::vector<std::string>{"main_layer", "common_HUD"}));
    EXPECT_EQ(groups.preloadResources(), (std::vector<std::string>{"font_a", "font_b"}));
    // Repeats are dropped and the order of first appearance is kept.
    EXPECT_EQ(groups.backgroundResources(), (std::vector<std::string>{"bg_day", "bg_night"}));
    // The comics group joins the fixed name "comics" with the intro and story lists, so intro_9,
    // absent from its list, is refused despite its prefix.
    for (const char* name : {"comics", "intro_3", "story_7"}) EXPECT_TRUE(groups.isComicsResource(name)) << name;
    EXPECT_FALSE(groups.isComicsResource("intro_9"));
    // Sources left empty answer empty groups, never fail.
    ResourceDataStorage none{ResourceGroupSources{}};
    EXPECT_TRUE(none.getIslandsPreviewIds(true).empty());
    EXPECT_TRUE(none.preloadResources().empty());
}

}  // namespace
}  // namespace game
