/*
 * Loads one small build document into the static Config and reads it back: first the plain keys
 * and the defaults, then the resource list with its variants, scales and fonts. The list depends
 * on a predicate given at its first request, and later answers, such as the texture scales, follow
 * from what that request let in.
 */
#include <gtest/gtest.h>

#include "app/Config.h"

using game::Config;

namespace {
const char* kDocument = R"(<build>
  <params game_type="lives"/>
  <obb enabled="true" version="12" size="oops"/>
  <level_timestamps><series id="a" timestamp="1700000000123"/><series id="b" timestamp="5"/></level_timestamps>
  <embedded_directory path="packed" ios="ios_dir" android="android_dir"/>
  <resources>
    <res name="plain" path="plain.png"/>
    <res name="hd_only" path="big.png" hd="true"/>
    <res name="sd_only" path="small.png" hd="false"/>
    <res name="font" font="true" path="font.fnt"/>
    <res name="variants">
      <path path="v_hd.png" hd="true" originalHD="1"/>
      <path path="v_sd.png" hd="false"/>
      <path path="v_android.png" os="android"/>
      <path path="v_ios.png" os="ios"/>
      <path path="v_orig.png" originalHD=""/>
    </res>
    <res name="other_os"><path path="x.png" os="ios"/></res>
  </resources>
</build>)";

// Config's state is static and would outlive a test, so it is cleared on both sides: a list built
// in one test would otherwise be handed to the next.
struct ConfigFixture : ::testing::Test {
    void SetUp() override { Config::reset(); }
    void TearDown() override { Config::reset(); }
};
}  // namespace

TEST_F(ConfigFixture, GameKeysAndDefaults) {
    ASSERT_TRUE(Config::load(kDocument));
    EXPECT_TRUE(Config::isLivesGame());
    EXPECT_TRUE(Config::expansionFile());
    EXPECT_EQ(Config::expansionFileVersion(), 12);
    // The document's size is "oops": text that is no number leaves the optional empty instead of
    // giving 0.
    EXPECT_FALSE(Config::expansionFileSize().has_value());
    EXPECT_EQ(Config::getEmbeddedDirectory(), "packed");
    EXPECT_EQ(Config::getEmbeddedDirectoryAndroid(), "android_dir");
    // The timestamp is too large for 32 bits, but lies below 2^53, so a double holds it exactly.
    EXPECT_DOUBLE_EQ(Config::getMaxLevelTimestampMap().at("a"), 1700000000123.0);

    ASSERT_TRUE(Config::load("<build/>"));
    Config::reset();
    EXPECT_TRUE(Config::isCoinsGame()) << "a missing params element gives a coins game";
    EXPECT_FALSE(Config::expansionFile());
    EXPECT_TRUE(Config::getResources(nullptr).empty());
}

TEST_F(ConfigFixture, ResourceListVariantsAndScales) {
    ASSERT_TRUE(Config::load(kDocument));
    // The desktop is neither Android nor iOS: it takes the "ios" variants, like every non-Android system.
    ASSERT_EQ(Config::OS(), Config::OS_NONE);
    // The predicate is asked by resource name and says yes to "variants" alone. So "hd_only" is
    // dropped while "sd_only" stays.
    const auto& list = Config::getResources([](const std::string& name) { return name == "variants"; });
    std::vector<std::string> names;
    for (const auto& r : list) names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"plain", "sd_only", "font", "variants", "other_os"}));
    // Inside "variants" the yes drops v_sd.png, and the system drops v_android.png; a path naming
    // no system stays.
    EXPECT_EQ(list[3].paths, (std::vector<std::string>{"v_hd.png", "v_ios.png", "v_orig.png"}));
    // Table: path -> texture scale.
    const std::pair<const char*, double> scales[] = {
        {"plain.png", 1}, {"v_hd.png", 1}, {"v_ios.png", 1}, {"v_orig.png", 0.5}};
    for (auto [path, scale] : scales) EXPECT_EQ(Config::getTextureScale(path), scale) << path;
    // big.png belongs to the dropped "hd_only", so it has no scale at all, not a default of 1.
    EXPECT_FALSE(Config::getTextureScale("big.png").has_value());
    EXPECT_EQ(Config::getFontsResources(), std::vector<std::string>{"font"});
    // Built once: another predicate changes nothing.
    EXPECT_EQ(&Config::getResources([](const std::string&) { return true; }), &list);
}
