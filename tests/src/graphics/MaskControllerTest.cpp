/*
 * Checks masking driven by part names: a part called masked_item_box and one called mask_item meet
 * under the record "item". Building a clip registers its parts with the controller, and
 * advanceTime then copies the mask's place into a quad set as the masked part's mask. Records are
 * shared between clips, and the controller stays on the animator while it has a record. The
 * fixture configures the controller before a test builds its clips.
 */
#include <memory>

#include <gtest/gtest.h>

#include "support/ArtParts.h"

#include "anim/MovieClip.h"
#include "anim/Settings.h"
#include "display/Stage.h"
#include "graphics/starling/GafSettings.h"
#include "graphics/starling/MaskController.h"
#include "platform/anim/AnimFixtures.h"

using animtest::json;

namespace {

// Places timeline 1, the one-image clip, as a child; the instance number is what the names object
// refers to.
json nested(int instance) { return {{"instance", instance}, {"type", "timeline"}, {"timeline", 1}}; }
json inst(int id, double x, double y = 0) { return {{"id", id}, {"alpha", 1}, {"matrix", {1, 0, 0, 1, x, y}}}; }

// A root clip whose nested clips (each one image 4 by 1) carry the given names,
// placed at the given x.
std::shared_ptr<anim::MovieClip> clipWith(json names, std::vector<double> xs) {
    json d = animtest::atlasDescription();
    json objects = json::array(), instances = json::array();
    // Instance numbers start at 1, so xs[0] belongs to the part named under key "1".
    for (std::size_t i = 0; i < xs.size(); ++i) {
        objects.push_back(nested(static_cast<int>(i + 1)));
        instances.push_back(inst(static_cast<int>(i + 1), xs[i]));
    }
    d["timelines"] = json::array(
        {{{"id", 0}, {"linkage", "root"}, {"frameCount", 1}, {"objects", objects}, {"names", names},
          {"frames", json::array({{{"frame", 1}, {"instances", instances}}})}},
         {{"id", 1}, {"frameCount", 1},
          {"objects", json::array({{{"instance", 1}, {"type", "texture"}, {"region", "bar"}}})},
          {"frames", json::array({{{"frame", 1}, {"instances", json::array({inst(1, 0)})}}})}}});
    return std::make_shared<anim::MovieClip>(animtest::convertedTimeline(d), -1, false);
}

struct MaskFixture : ::testing::Test {
    // Set up as a member initializer, so the controller is in place before the test body creates
    // its first clip.
    std::unique_ptr<game::MaskController> controller = game::GafSettings::configure(nullptr);
    std::shared_ptr<display::Stage> stage = std::make_shared<display::Stage>(200.f, 200.f);
    ~MaskFixture() override {
        // Disposes the clips still on the stage while the controller exists, since disposing a
        // clip unregisters its parts. The global settings are reset after that.
        stage->removeChildren(0, -1, true);
        game::GafSettings::reset();
    }
    static display::Rectangle clipOf(display::DisplayObject* masked) {
        auto* quad = dynamic_cast<display::Quad*>(masked->mask().get());
        // A missing or different mask gives a rectangle no test expects, so the comparison fails
        // instead of reading through a null pointer.
        if (!quad) return {-1, -1, -1, -1};
        return {quad->x(), quad->y(), quad->width(), quad->height()};
    }
};

void expectRect(const display::Rectangle& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

}  // namespace

TEST_F(MaskFixture, MaskedPartFollowsItsMaskEveryTick) {
    auto clip = clipWith({{"1", "masked_item_box"}, {"2", "mask_item"}}, {5, 30});
    auto* masked = clip->part("masked_item_box");
    auto* mask = clip->part("mask_item");
    ASSERT_TRUE(masked && mask);
    EXPECT_TRUE(controller->hasRecord("item"));
    EXPECT_TRUE(controller->registeredWithAnimator());
    EXPECT_TRUE(anim::Settings::animator()->isRegistered(controller.get()));

    // Off the stage the masked part shows only the square at its origin.
    controller->advanceTime(0);
    expectRect(clipOf(masked), 0, 0, 10, 10);
    EXPECT_TRUE(mask->visible());

    stage->addChild(clip);
    controller->advanceTime(0);
    // The rectangle is in the masked part's own space: the mask at 30 less the part at 5 gives 25.
    // Its size, 4 by 1, is that of the mask's image.
    expectRect(clipOf(masked), 25, 0, 4, 1);
    // The mask stops being drawn itself once it is in use on the stage; before that it was still
    // visible.
    EXPECT_FALSE(mask->visible());

    mask->setX(50);
    mask->setY(7);
    controller->advanceTime(0);
    // 50 - 5 = 45 across, and 7 down because the masked part sits at y 0.
    expectRect(clipOf(masked), 45, 7, 4, 1);

    // Off the stage again: the last rectangle stays.
    clip->removeFromParent();
    // Moving the mask while off the stage would give 85 if the controller still followed it.
    mask->setX(90);
    controller->advanceTime(0);
    expectRect(clipOf(masked), 45, 7, 4, 1);
}

TEST_F(MaskFixture, NamesAreGlobalAndTheMaskEndsTheRecordForAll) {
    auto first = clipWith({{"1", "masked_item_box"}, {"2", "mask_item"}}, {0, 10});
    auto second = clipWith({{"1", "masked_item_box"}, {"2", "mask_item"}}, {0, 60});
    stage->addChild(first);
    stage->addChild(second);
    // Puts the second mask at 100 + 60 = 160 on the stage. The first masked part is at 0 and sees
    // it at 160; the second is at 100 and sees it at 60.
    second->setX(100);
    controller->advanceTime(0);
    // The mask registered last rules both masked parts.
    expectRect(clipOf(first->part("masked_item_box")), 160, 0, 4, 1);
    expectRect(clipOf(second->part("masked_item_box")), 60, 0, 4, 1);

    // Disposing the first clip ends the shared record, although the second clip and its mask are
    // still on the stage. The second masked part loses its mask, and with no record left the
    // controller leaves the animator.
    first->dispose();
    EXPECT_FALSE(controller->hasRecord("item"));
    EXPECT_EQ(art::part(second, "masked_item_box").mask(), nullptr);
    EXPECT_FALSE(controller->registeredWithAnimator());
    EXPECT_FALSE(anim::Settings::animator()->isRegistered(controller.get()));

    // A later clip of the same name starts a new record.
    auto third = clipWith({{"1", "mask_item"}}, {0});
    EXPECT_TRUE(controller->hasRecord("item"));
    third->dispose();
}

TEST_F(MaskFixture, UnregisteredMaskedKeepsItsRectangleAndUnknownNamesDoNothing) {
    auto clip = clipWith({{"1", "masked_item_box"}, {"2", "mask_item"}}, {0, 20});
    stage->addChild(clip);
    controller->advanceTime(0);
    auto* masked = static_cast<display::Sprite*>(clip->part("masked_item_box"));
    controller->unregisterMasked(masked, "item");
    // The mask moves to 40, but the unregistered part keeps the rectangle from 20.
    art::part(clip, "mask_item").setX(40);
    controller->advanceTime(0);
    expectRect(clipOf(masked), 20, 0, 4, 1);
    // Unknown names must be ignored, even with a null mask, and must leave the "item" record
    // alone.
    controller->unregisterMasked(masked, "nothing");
    controller->unregisterMask(nullptr, "nothing");
    EXPECT_TRUE(controller->hasRecord("item"));
}
