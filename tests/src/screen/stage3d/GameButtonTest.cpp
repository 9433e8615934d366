/*
 * Drives a GameButton over a clip with simulated touches and direct state calls, then reads the
 * clip's frame, its filter, its content and the click counter. Touches go through a TouchProcessor
 * on a real stage, so hit testing takes part. The click and hover sounds are replaced by functions
 * that log to a list. Later tests cover labels that outlive state changes, the enlarged hit area
 * and what remains after destroy.
 */
#include <gtest/gtest.h>

#include "ClipFixtures.h"
#include "screen/stage3d/ButtonUtils.h"
#include "screen/stage3d/GameButton.h"
#include "display/ColorMatrixFilter.h"
#include "display/Stage.h"
#include "display/TouchProcessor.h"

using namespace game;
using namespace cliptest;

namespace {

// The sound functions capture this fixture, so the destructor must clear them or a later button
// would call into a dead object. The touch processor is built from the stage, so the stage has to
// be declared first.
class GameButtonTest : public ::testing::Test {
protected:
    GameButtonTest() : stage(std::make_shared<display::Stage>(400, 300)), touches(*stage) {
        ButtonUtils::setClickSoundFunction([this] { sounds.push_back("click"); });
        ButtonUtils::setGuidSoundFunction([this] { sounds.push_back("hover"); });
    }
    ~GameButtonTest() override {
        ButtonUtils::setClickSoundFunction(nullptr);
        ButtonUtils::setGuidSoundFunction(nullptr);
    }

    // At (50, 50) the 100 x 40 plate covers x from 50 to 150 and y from 50 to 90. The tests'
    // points (60, 60) and (100, 70) are on it, while (300, 250) is far outside.
    std::shared_ptr<anim::MovieClip> buttonClip(int frames, bool content = true) {
        auto clip = clipOf(buttonDescription(frames, content));
        clip->setX(50);
        clip->setY(50);
        stage->addChild(clip);
        return clip;
    }
    // A queued touch takes effect only when the processor advances, so each call does both and the
    // result can be read at once.
    void touch(display::TouchPhase phase, float x, float y) {
        touches.enqueue(0, phase, x, y);
        touches.advanceTime(0.016);
    }

    std::shared_ptr<display::Stage> stage;
    display::TouchProcessor touches;
    std::vector<std::string> sounds;
};

}  // namespace

TEST_F(GameButtonTest, ThreeFrameButtonWalksOutOverPressedAndClicks) {
    auto clip = buttonClip(3);
    GameButton button(clip);
    int clicks = 0;
    std::string got;
    button.setSelectHandler([&](const std::string& arg) { ++clicks, got = arg; }, std::string("play"));
    EXPECT_EQ(button.frameScheme(), 3);

    touch(display::TouchPhase::Hover, 100, 70);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_TRUE(button.rolledOver());
    touch(display::TouchPhase::Began, 100, 70);
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_TRUE(button.pressed());
    // Pressing also puts a colour filter on the clip, and the release must take it off again.
    EXPECT_NE(std::dynamic_pointer_cast<display::ColorMatrixFilter>(clip->filter()), nullptr);
    touch(display::TouchPhase::Ended, 100, 70);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(got, "play");
    // After the release the button shows its out frame, 1, although the touch ended on it.
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(clip->filter(), nullptr);
    EXPECT_FALSE(button.pressed());
    EXPECT_EQ(sounds, (std::vector<std::string>{"hover", "click", "hover"}));
}

TEST_F(GameButtonTest, WhereATouchEndsDecidesTheClick) {
    auto clip = buttonClip(3);
    GameButton button(clip);
    int clicks = 0;
    button.setSelectHandler([&] { ++clicks; });
    touch(display::TouchPhase::Began, 60, 60);
    touch(display::TouchPhase::Moved, 300, 250);
    // Leaving the button does not cancel the press for good: the touch comes back and ends inside,
    // so it counts as a click.
    touch(display::TouchPhase::Moved, 70, 60);
    touch(display::TouchPhase::Ended, 70, 60);
    EXPECT_EQ(clicks, 1);

    touch(display::TouchPhase::Began, 60, 60);
    touch(display::TouchPhase::Moved, 300, 250);
    touch(display::TouchPhase::Ended, 300, 250);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(button.pressed());

    button.setEnabled(false);  // the hit area no longer takes touches
    touch(display::TouchPhase::Began, 60, 60);
    touch(display::TouchPhase::Ended, 60, 60);
    EXPECT_EQ(clicks, 1);
}

TEST_F(GameButtonTest, FrameSchemesByFrameCount) {
    // Pressed frame by frame count: one frame leaves only frame 1, two use frame 2, five use frame
    // 3. With one frame the press shows in the content instead, which moves from y 10 to 14.
    struct Case {
        int frames;
        bool useScheme;
        int outFrame, pressedFrame;
        float pressedContentY;
    } cases[] = {
        {1, true, 1, 1, 14},  // the content sinks 4 px
        {2, true, 1, 2, 10},
        {5, true, 1, 3, 10},
        {3, false, 2, 2, 10},  // frames never change (the clip stands on frame 2)
    };
    for (const Case& c : cases) {
        auto clip = buttonClip(c.frames);
        // The clip is moved before the button is built, because with the scheme off the button
        // leaves the frame as it finds it.
        if (!c.useScheme) clip->gotoAndStop(2);
        GameButton button(clip, "content", c.useScheme);
        display::DisplayObject* content = button.content();
        ASSERT_NE(content, nullptr);
        button.setPressedState();
        EXPECT_EQ(clip->currentFrame(), c.pressedFrame) << c.frames;
        EXPECT_FLOAT_EQ(content->y(), c.pressedContentY) << c.frames;
        EXPECT_NE(clip->filter(), nullptr);
        button.setOutState();
        EXPECT_EQ(clip->currentFrame(), c.outFrame) << c.frames;
        EXPECT_FLOAT_EQ(content->y(), 10) << c.frames;
        // Each case puts its own clip at the same place, so the stage is emptied before the next.
        stage->removeChildren(0, -1, true);
    }
}

TEST_F(GameButtonTest, LabelsSurviveStateChangesAndUnknownPartsAreKept) {
    auto clip = buttonClip(3);
    GameButton button(clip);
    button.setLabel("tf__play", "Go!");
    auto* field = dynamic_cast<anim::ClipTextField*>(button.contentAsContainer() ? clip->partByPath("content.tf__play") : nullptr);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "Go!");
    // Text written straight to the field is overwritten at the next state change, since the button
    // applies its stored labels again.
    field->setText("changed by a frame");
    button.setPressedState();
    EXPECT_EQ(field->text(), "Go!");

    // A label for a field that does not exist is stored and raises no error.
    button.setLabel("missing", "x");
    EXPECT_EQ(button.contentProperties()["missing"]["text"], "x");
    button.assignProperties({{"tf__play", {{"visible", false}}}});
    EXPECT_FALSE(field->visible());
    EXPECT_EQ(button.contentProperties()["tf__play"]["text"], "Go!");  // merged, not replaced

    // Without a content clip, labels have nothing to act on, but the frames must still follow the
    // state.
    auto bare = buttonClip(3, false);
    GameButton noContent(bare);
    noContent.setLabel("label", "kept");
    noContent.setPressedState();
    EXPECT_EQ(bare->currentFrame(), 3);
}

TEST_F(GameButtonTest, VisibilityHitAreaAndDestroy) {
    auto clip = buttonClip(3);
    auto button = std::make_unique<GameButton>(clip);
    EXPECT_EQ(GameButton::tryGetByTarget(clip.get()), button.get());

    button->setPressedState();
    button->setVisible(true);  // unchanged: nothing happens
    EXPECT_EQ(clip->currentFrame(), 3);
    // Hiding puts a pressed button back to its out frame, so it does not reappear pressed.
    button->setVisible(false);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->visible());
    clip->setVisible(true);

    auto other = std::make_shared<display::Quad>(10, 10);
    other->setFilter(std::make_shared<display::ColorMatrixFilter>());
    clip->setFilter(other->filter());
    button->setOverState();  // a filter set by others goes at the next state change
    EXPECT_EQ(clip->filter(), nullptr);

    const int before = clip->numChildren();
    // The larger area is one extra child added after the others. With 20 on each side the 100 x 40
    // plate becomes 140 x 80, starting at (-20, -20).
    button->extendHitArea(20);
    ASSERT_EQ(clip->numChildren(), before + 1);
    display::Rectangle r = clip->getChildAt(before)->getBounds(clip.get());
    EXPECT_FLOAT_EQ(r.x, -20);
    EXPECT_FLOAT_EQ(r.y, -20);
    EXPECT_FLOAT_EQ(r.width, 140);
    EXPECT_FLOAT_EQ(r.height, 80);

    display::Point global = button->getGlobalPosition();
    EXPECT_FLOAT_EQ(global.x, 50);

    const int frame = clip->currentFrame();
    button->destroy();
    // After destroy the clip no longer leads to its button, and neither state calls nor touches
    // move its frame.
    EXPECT_EQ(GameButton::tryGetByTarget(clip.get()), nullptr);
    button->setPressedState();  // a destroyed button changes nothing
    touch(display::TouchPhase::Began, 60, 60);
    EXPECT_EQ(clip->currentFrame(), frame);
}
