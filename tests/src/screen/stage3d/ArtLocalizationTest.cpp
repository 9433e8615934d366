/*
 * Checks how translated strings get into art clips, and how display objects are released and moved
 * between containers. The localization tests build clips from JSON descriptions, choose a locale
 * and let LocalizationStarling walk the clip tree, matching text fields and language frames by
 * name. The locale is global state, so the fixture sets it up before each test and resets it
 * afterwards. The two last tests need no localization and run without the fixture.
 */
#include <gtest/gtest.h>

#include "support/ArtParts.h"

#include "ClipFixtures.h"
#include "core/localization/Localization.h"
#include "screen/stage3d/DestroyableSprite.h"
#include "screen/stage3d/GameButton.h"
#include "screen/stage3d/LocalizationStarling.h"
#include "screen/stage3d/StarlingUtil.h"

using namespace game;
using namespace cliptest;

namespace {

const char* TABLE = R"({"loc": {
    "lang": {"en": "en", "ru": "ru", "es-mx": "es-mx"},
    "island_is_not_available_label": {"en": "Not yet!", "ru": "Пока нет!"},
    "play": {"en": "Play", "ru": "Играть"},
    "message": {"en": "Hello", "ru": "Привет"}
}})";

// A root clip with three text fields ("tf__island_is_not_available_label",
// "x_tf__play", "tf__untranslated") and a nested clip "mc__content_1" whose
// frames are labelled with language codes.
json artDescription() {
    json d = animtest::atlasDescription();
    // The three texts are what the fields show before translation, so "a", "b" or "keep me" in a
    // check means the field was left alone.
    json fields = json::array({textFieldSettings(0, "a"), textFieldSettings(1, "b"), textFieldSettings(2, "keep me")});
    d["timelines"] = json::array(
        {{{"id", 0},
          {"linkage", "art"},
          {"frameCount", 1},
          {"objects", json::array({textFieldObject(1, 0), textFieldObject(2, 1), textFieldObject(3, 2), nested(4, 1)})},
          {"names", {{"1", "tf__island_is_not_available_label"}, {"2", "x_tf__play"}, {"3", "tf__untranslated"}, {"4", "mc__content_1"}}},
          {"textFields", fields},
          {"frames", json::array({{{"frame", 1}, {"instances", json::array({at(1), at(2), at(3), at(4)})}}})}},
         {{"id", 1},
          {"frameCount", 3},
          {"objects", json::array({image(1)})},
          {"sequences", json::array({{{"id", "en"}, {"start", 1}, {"end", 1}},
                                     {{"id", "ru"}, {"start", 2}, {"end", 2}},
                                     {{"id", "es-mx"}, {"start", 3}, {"end", 3}}})},
          {"frames", json::array({{{"frame", 1}, {"instances", json::array({at(1)})}},
                                  {{"frame", 2}, {"instances", json::array({at(1)})}},
                                  {{"frame", 3}, {"instances", json::array({at(1)})}}})}}});
    return d;
}

class ArtLocalizationTest : public ::testing::Test {
protected:
    // Every test starts in English and picks another locale itself when it needs one.
    void SetUp() override { Localization::init(std::make_shared<LocProvider>(TABLE, "table.json"), VLocale::EN); }
    void TearDown() override { Localization::reset(); }
    static std::string textOf(anim::MovieClip& clip, const std::string& name) {
        auto* tf = dynamic_cast<anim::ClipTextField*>(clip.partByPath(name));
        return tf ? tf->text() : "<none>";
    }
};

}  // namespace

// The string key is what follows "tf__" in the part's name, so "x_tf__play" looks up "play". A
// field whose key has no string keeps its text, and the language clip stops at the frame labelled
// with the locale's code.
TEST_F(ArtLocalizationTest, TranslatesTextFieldsAndLanguageClipsByTheirNames) {
    struct Case {
        const VLocale* locale;
        const char* island;
        const char* play;
        int flagFrame;
    } cases[] = {  // Mexican Spanish has no strings here: the fields keep their texts
        {&VLocale::EN, "Not yet!", "Play", 1}, {&VLocale::RU, "Пока нет!", "Играть", 2}, {&VLocale::ES_MX, "a", "b", 3}};
    for (const Case& c : cases) {
        Localization::setLocale(*c.locale);
        // A new clip for each locale is needed, since translating overwrites the texts that the
        // last case expects to find untouched.
        auto art = clipOf(artDescription());
        LocalizationStarling::translateResources(art.get());
        EXPECT_EQ(textOf(*art, "tf__island_is_not_available_label"), c.island) << c.locale->code();
        EXPECT_EQ(textOf(*art, "x_tf__play"), c.play) << c.locale->code();
        EXPECT_EQ(textOf(*art, "tf__untranslated"), "keep me");
        EXPECT_EQ(art::clip(art, "mc__content_1").currentFrame(), c.flagFrame) << c.locale->code();
    }
    // A null object is accepted; the cast gives the null pointer a type for the call.
    LocalizationStarling::translateResources(static_cast<display::DisplayObject*>(nullptr));
}

// A button's label has to live in its content properties, because the text set on the field itself
// does not last when the button changes its frame.
TEST_F(ArtLocalizationTest, ButtonLabelsGoIntoContentPropertiesAndSurviveFrameChanges) {
    Localization::setLocale(VLocale::RU);
    auto parent = std::make_shared<display::Sprite>();
    auto clip = clipOf(buttonDescription(3));
    parent->addChild(clip);
    GameButton button(clip);
    LocalizationStarling::translateResources(parent.get());
    EXPECT_EQ(button.contentProperties()["tf__play"]["text"], "Играть");
    EXPECT_EQ(textOf(*clip, "content.tf__play"), "Играть");
    // Puts a different text on the field, so the check after the state changes can tell whether
    // the label was applied again.
    dynamic_cast<anim::ClipTextField*>(clip->partByPath("content.tf__play"))->setText("Play");
    button.setPressedState();
    button.setOutState();
    EXPECT_EQ(textOf(*clip, "content.tf__play"), "Играть");

    // A target of six frames is walked as an ordinary container.
    auto six = clipOf(buttonDescription(6));
    // The result is nested by part name: "content", then "tf__play", then "text".
    runtime::Json labels = LocalizationStarling::buttonLabels(*six);
    EXPECT_EQ(labels["content"]["tf__play"]["text"], "Играть");
}

// An effect can be ended by its parent's disposal or by its own destroy(), and possibly by both.
// Its release must run once in either case.
TEST(DestroyableSpriteTest, DisposingWithTheParentRunsTheReleaseOnce) {
    struct Effect : DestroyableSprite {
        int* releases;
        explicit Effect(int* r) : releases(r) {}
        void destroy() override {
            // This check must come before the counting, since destroy() can be called again after
            // the object is gone from the stage.
            if (destroyInvoked()) return;
            ++*releases;
            DestroyableSprite::destroy();
        }
    };
    int releases = 0;
    auto parent = std::make_shared<display::Sprite>();
    auto effect = std::make_shared<Effect>(&releases);
    parent->addChild(effect);
    parent->dispose();
    // The parent's disposal has already destroyed the effect, so this call must leave the count at
    // 1.
    effect->destroy();
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(effect->isDisposed());

    auto other = std::make_shared<display::Sprite>();
    auto second = std::make_shared<Effect>(&releases);
    other->addChild(second);
    second->destroy();
    // The repeated call adds nothing: one release from the first effect and one from this make 2.
    second->destroy();
    EXPECT_EQ(releases, 2);
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_TRUE(second->isDisposed());
}

// The child's new position and scale must make up for the difference between the two containers.
// Its point (1, 1) lies at x = 100 + 2 * (5 + 1) = 112 and y = 2 * 1 = 2 on screen. Inside the new
// parent, shifted by (30, 10), that is the local point (82, -8).
TEST(StarlingUtilTest, MovesAChildIntoAnotherContainerWithoutMovingItOnScreen) {
    auto root = std::make_shared<display::Sprite>();
    auto from = std::make_shared<display::Sprite>();
    auto to = std::make_shared<display::Sprite>();
    root->addChild(from);
    root->addChild(to);
    from->setX(100);
    from->setScale(2);
    to->setX(30);
    to->setY(10);
    auto child = std::make_shared<display::Sprite>();
    child->setX(5);
    from->addChild(child);
    // Measured before the move, and away from the child's origin, so that a lost scale would show
    // up as well as a wrong position.
    const display::Point before = child->localToGlobal({1, 1});
    StarlingUtil::addInSamePlace(child, *to);
    EXPECT_EQ(child->parent(), to.get());
    const display::Point after = child->localToGlobal({1, 1});
    EXPECT_NEAR(after.x, before.x, 1e-4);
    EXPECT_NEAR(after.y, before.y, 1e-4);
}
