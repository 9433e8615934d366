/*
 * Exercises the classic vector tree beside the GPU tree: layers and dialogs placed in both, clip
 * helpers, and button sounds and texts. A small JSON movie is parsed into a library, from which
 * Factory makes the clips, and FactoryGuard installs that factory for the length of a test. Time
 * is moved by hand, through a tween manager or a ManualClock, so results do not depend on the
 * speed of the machine. Factories, tweens and sound functions live in static slots, so a test that
 * sets them clears them before it ends.
 */
#include <gtest/gtest.h>

#include "LayerFixtures.h"
#include "screen/display/MovieClipUtils.h"
#include "screen/layers/AbstractDialog.h"
#include "screen/layers/AbstractLayer.h"
#include "screen/layers/DisplayContent.h"
#include "screen/layers/LayerManager.h"
#include "screen/stage3d/ButtonUtils.h"
#include "screen/stage3d/StarlingEnv.h"
#include "runtime/Clock.h"
#include "vector/Stage.h"
#include "vector/MovieLibrary.h"
#include "vector/TextField.h"
#include "vector/VectorEvent.h"

using namespace game;
using namespace layertest;

namespace {

// Symbols: "Box" (a 100 x 50 shape), "Clip" (4 frames holding "Inner", 3 frames)
// and "WithHud" (a box and a clip named "hud").
const char* MOVIE = R"({"format": "vector-movie", "version": 1, "symbols": {
  "Box": {"type": "shape", "graphics": [{"op": "fill", "color": "#FF0000"},
          {"op": "rect", "x": 0, "y": 0, "width": 100, "height": 50}, {"op": "endFill"}]},
  "Inner": {"type": "movieclip", "frames": [{"children": [{"depth": 1, "symbol": "Box"}]},
            {"children": [{"depth": 1, "symbol": "Box"}]}, {"children": [{"depth": 1, "symbol": "Box"}]}]},
  "Clip": {"type": "movieclip", "frames": [
            {"label": "a", "children": [{"depth": 1, "symbol": "Inner", "name": "inner"}]},
            {"children": [{"depth": 1, "symbol": "Inner", "name": "inner"}]},
            {"label": "c", "children": [{"depth": 1, "symbol": "Inner", "name": "inner"}]},
            {"children": [{"depth": 1, "symbol": "Inner", "name": "inner"}]}]},
  "WithHud": {"type": "movieclip", "frames": [{"children": [{"depth": 1, "symbol": "Box"},
            {"depth": 2, "symbol": "Inner", "name": "hud"}]}]}
}})";

// Parses MOVIE once per instance and builds clips from it by symbol name. The three container
// creators differ just in their return type and ignore the bool; buttons come back null, as MOVIE
// defines none.
struct Factory : IDisplayObjectFactory {
    std::shared_ptr<vector::MovieLibrary> library = vector::MovieLibrary::parse(MOVIE, "test.json");
    std::shared_ptr<vector::MovieClip> createMovieClip(const std::string& linkage, bool = true) override {
        return library->createMovieClip(linkage);
    }
    std::shared_ptr<vector::DisplayObject> createDisplayObject(const std::string& linkage, bool = true) override {
        return createMovieClip(linkage);
    }
    std::shared_ptr<vector::DisplayObjectContainer> createSprite(const std::string& linkage, bool = true) override {
        return createMovieClip(linkage);
    }
    std::shared_ptr<vector::SimpleButton> createSimpleButton(const std::string&, bool = true) override { return nullptr; }
};

// Both classes receive a raw pointer to the member factory, so the guard must outlive whatever
// creates art through it. Clearing in the destructor also covers a test that leaves early through
// a failed ASSERT. Copying a guard would break this, because the first copy destroyed clears the
// slots for the other.
struct FactoryGuard {
    Factory factory;
    FactoryGuard() {
        AbstractLayer::setDisplayObjectFactory(&factory);
        AbstractDialog::setDisplayObjectFactory(&factory);
    }
    ~FactoryGuard() {
        AbstractLayer::setDisplayObjectFactory(nullptr);
        AbstractDialog::setDisplayObjectFactory(nullptr);
    }
};

// Returns the id of the factory error that fn throws and stores its message in text. Without a
// throw it returns 0 and leaves text as it was; other exceptions pass through to the test
// framework.
template <typename Fn>
int errorIdOf(Fn fn, std::string& text) {
    try {
        fn();
    } catch (const DisplayObjectFactoryNotSetError& e) {
        text = e.what();
        return e.errorID();
    }
    return 0;
}

}  // namespace

TEST(ClassicTreeTest, ContentOfBothTreesGoesEachIntoItsOwnContainer) {
    GpuDisplayManager dm;
    auto classic = std::make_shared<vector::Sprite>();
    auto gpu = std::make_shared<display::Sprite>();
    DisplayContent content(std::vector<DisplayNode>{classicNode(classic), starlingNode(gpu)});
    // One call takes a list mixing both trees and must sort the nodes by kind, since a node of one
    // tree cannot be a child in the other.
    dm.overlay().add(content);
    EXPECT_EQ(classic->parent(), dm.classicOverlay.get());
    EXPECT_EQ(gpu->parent(), dm.overlaySprite.get());
    dm.overlay().remove(content);
    EXPECT_EQ(classic->parent(), nullptr);
    EXPECT_EQ(gpu->parent(), nullptr);
}

TEST(ClassicTreeTest, LayerWithACompanionSpritePutsEachIntoItsTree) {
    Journal j;
    auto dm = std::make_shared<GpuDisplayManager>();
    LayerManager lm(dm, std::make_shared<Config>());
    auto layer = std::make_shared<AbstractLayer>();
    EXPECT_EQ(layer->hudSprite(), nullptr);
    // The two entries are the layer itself, for the classic tree, and its companion sprite, for
    // the GPU tree.
    EXPECT_EQ(layer->contentList().size(), 2u);
    lm.showLayer(layer);
    EXPECT_EQ(layer->parent(), dm->classicLayers.get());
    EXPECT_EQ(layer->starlingSprite()->parent(), dm->layersSprite.get());

    // The companion has a single touchable flag for the layer's two mouse flags. It stays
    // touchable while either is set, so {true, false} and {false, true} both give true and just
    // {false, false} turns it off.
    struct Case {
        bool enabled, children, companion;
    } cases[] = {{false, true, true}, {true, false, true}, {false, false, false}, {true, true, true}};
    for (const Case& c : cases) {
        // Starts each case from full interaction, so that it does not depend on the flags left by
        // the previous one.
        layer->setInteractionEnabled(true);
        layer->setMouseEnabled(c.enabled);
        layer->setMouseChildren(c.children);
        EXPECT_EQ(layer->starlingSprite()->touchable(), c.companion) << c.enabled << c.children;
    }
    layer->setInteractionEnabled(false);
    layer->setInteractionEnabled(true);
    EXPECT_TRUE(layer->mouseEnabled() && layer->mouseChildren() && layer->starlingSprite()->touchable());

    layer->onDialogShown();
    layer->onDialogShown();
    // A single hide after two shows leaves the bitmap cache off, so the calls are not counted
    // against each other.
    layer->onDialogHided();
    EXPECT_FALSE(layer->cacheAsBitmap());

    auto view = std::make_shared<display::Sprite>();
    layer->starlingSprite()->addChild(view);
    lm.showLayer(std::make_shared<FakeLayer>("next", j));
    // Going back must give the same object, still usable, so replacing a current layer may not
    // destroy it.
    lm.showPreviousLayer();
    EXPECT_EQ(lm.currentLayer(), layer);
    lm.showLayer(std::make_shared<FakeLayer>("other", j, false));
    // Destroying the layer disposes its companion together with the children in it, so a view
    // placed there must not be used afterwards.
    layer->destroy();
    EXPECT_TRUE(layer->starlingSprite()->isDisposed());
    EXPECT_TRUE(view->isDisposed());
}

TEST(ClassicTreeTest, NamedArtNeedsTheFactory) {
    std::string text;
    // These two checks must come before the guard below, while the static factory slots are still
    // null. Each class reports its own id.
    EXPECT_EQ(errorIdOf([] { AbstractLayer layer("WithHud"); }, text), 1414);
    EXPECT_EQ(text, "AbstractLayer displayObjectFactoryNotSet");
    EXPECT_EQ(errorIdOf([] { AbstractDialog dialog("Box"); }, text), 1415);
    EXPECT_EQ(text, "AbstractDialog displayObjectFactoryNotSet");

    FactoryGuard guard;
    AbstractLayer layer("WithHud");
    ASSERT_NE(layer.hudSprite(), nullptr);
    EXPECT_EQ(layer.hudSprite()->name(), "hud");
}

TEST(ClassicTreeTest, ClassicDialogShowsOverItsShadowAndStaysCentred) {
    FactoryGuard guard;
    auto tweens = std::make_shared<tween::TweenManager>();
    // Showing a dialog animates it through this manager, so it has to be in place before
    // showDialog.
    StarlingEnv::setTweens(tweens);
    {
        // The inner block destroys the manager and the dialog while the tweens are still set; they
        // are cleared after it.
        auto dm = std::make_shared<GpuDisplayManager>();
        LayerManager lm(dm, std::make_shared<Config>());
        lm.showLayer(std::make_shared<AbstractLayer>());
        auto dialog = std::make_shared<AbstractDialog>("Clip");
        // The size comes from the nested art: Clip holds Inner, which holds the 100 x 50 Box.
        EXPECT_FLOAT_EQ(dialog->originalWidth, 100);
        int hidden = 0;
        dialog->addHiddenHandler(makeHiddenHandler([&](IDialog&) { ++hidden; }));
        lm.showDialog(dialog);
        EXPECT_EQ(dialog->parent(), dm->classicDialogs.get());
        // The shadow is drawn into the dialog's own graphics, beneath its children. Until the fade
        // ends the dialog is transparent and its children take no mouse input.
        EXPECT_FALSE(dialog->graphics().empty());
        EXPECT_FLOAT_EQ(dialog->alpha(), 0);
        EXPECT_FALSE(dialog->mouseChildren());
        // Eleven steps of 0.05 add up to 0.55 seconds, enough for the show animation to end.
        for (int i = 0; i < 11; ++i) tweens->advanceTime(0.05);
        EXPECT_TRUE(dialog->shown);
        EXPECT_TRUE(dialog->mouseChildren());
        EXPECT_FLOAT_EQ(dialog->mainMovieClip()->x(), 385);  // round(0.5 x (870 - 100))
        // Half of the height left over: 0.5 x (670 - 50).
        EXPECT_FLOAT_EQ(dialog->mainMovieClip()->y(), 310);
        EXPECT_EQ(dialog->resize.itemCount(), 1u);

        lm.size().setStretchWidth();  // the stage's view port is unset: the design size stays
        dm->stage()->setViewPort(display::Rectangle(0, 0, 1920, 1080));
        lm.size().updateSize();
        // The width follows the view port at design height: 670 x 1920 / 1080 = 1191.1. Half is
        // 595.55, less 50 gives 545.55, which is truncated to 545; rounding would give 546.
        EXPECT_FLOAT_EQ(dialog->mainMovieClip()->x(), 545);  // trunc(1191.1 / 2 - (435 - 385))

        // With false the hide completes inside the call: no tween is advanced, yet the handler has
        // run and the resize listener is gone.
        lm.hideDialog(false);
        EXPECT_EQ(hidden, 1);
        EXPECT_EQ(dialog->parent(), nullptr);
        EXPECT_EQ(dialog->resize.itemCount(), 0u);
    }
    StarlingEnv::setTweens(nullptr);
}

TEST(ClassicTreeTest, ClipHelpersStepPlayAndStopNestedClips) {
    Factory factory;
    auto clip = factory.createMovieClip("Clip");
    auto inner = std::dynamic_pointer_cast<vector::MovieClip>(clip->getChildByName("inner"));
    ASSERT_TRUE(inner);
    clip->gotoAndStop(4);
    inner->gotoAndStop(2);
    // The clip stands on the last of its 4 frames, so the step must wrap to frame 1.
    nextFrameRecursively(clip.get());
    EXPECT_EQ(clip->currentFrame(), 1);
    // The frame change may have put another instance under this name, so the child is looked up
    // again before its playing state is checked.
    inner = std::dynamic_pointer_cast<vector::MovieClip>(clip->getChildByName("inner"));
    stopMovieClipRecursively(clip.get());
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_FALSE(inner->isPlaying());
    playMovieClipRecursively(clip.get());
    EXPECT_TRUE(inner->isPlaying());
    // A null clip must be accepted; there is nothing to check but that the call returns.
    nextFrameRecursively(nullptr);
}

TEST(ClassicTreeTest, PlaysAClassicClipToItsLabelOnWallClockTime) {
    runtime::ManualClock clock(1000);
    runtime::ScopedClock scoped(clock);
    Factory factory;
    vector::Stage stage(200, 200);
    auto clip = factory.createMovieClip("Clip");
    stage.addChild(clip);
    clip->gotoAndStop(1);
    int done = 0;
    // Starting does not move the clip; frames change on a stage tick, by the clock time passed
    // since. "c" labels frame 3.
    MovieClipUtils::playUntilLabel(clip, "c", [&] { ++done; });
    EXPECT_EQ(clip->currentFrame(), 1);
    clock.advance(20);
    stage.tick();
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_EQ(done, 0);
    // This is time for far more frames than remain, so the clip must stop at the label instead of
    // running past it, and report once.
    clock.advance(1000);
    stage.tick();
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_EQ(done, 1);

    int back = 0;
    // Going back takes one frame per tick even though the clock stands still: 3 to 2, then 2 to 1.
    // The callback comes on the tick after the target is reached, hence the third tick.
    MovieClipUtils::playBack(clip, 1, [&] { ++back; });
    stage.tick();
    stage.tick();
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(back, 0);
    stage.tick();
    EXPECT_EQ(back, 1);
}

TEST(ClassicTreeTest, ButtonsGetTheGlobalSounds) {
    std::vector<std::string> sounds;
    ButtonUtils::clickHandler();  // no function yet: nothing
    ButtonUtils::setClickSoundFunction([&] { sounds.push_back("click"); });
    ButtonUtils::setGuidSoundFunction([&] { sounds.push_back("hover"); });
    auto panel = std::make_shared<vector::Sprite>();
    auto nested = std::make_shared<vector::Sprite>();
    panel->addChild(nested);
    auto button = ButtonUtils::createSimpleButton(Size(80, 30), "Go");
    nested->addChild(button);
    ButtonUtils::addButtonSounds(panel);
    // The button sits two levels down, so the search has to be recursive. Adding twice must not
    // double the sounds: one click and one roll-over give two entries in all, and one removal
    // below silences both.
    ButtonUtils::addButtonSounds(panel);
    vector::MouseEvent click(vector::MouseEvent::CLICK, true, 1, 1, false);
    button->dispatchEvent(click);
    vector::MouseEvent over(vector::MouseEvent::ROLL_OVER, false, 1, 1, false);
    button->dispatchEvent(over);
    EXPECT_EQ(sounds, (std::vector<std::string>{"click", "hover"}));
    ButtonUtils::removeButtonSounds(panel);
    button->dispatchEvent(click);
    EXPECT_EQ(sounds.size(), 2u);

    int states = 0;
    // Counts the states that are not null.
    ButtonUtils::forEachState(*button, [&](const std::shared_ptr<vector::DisplayObject>& s) { states += s != nullptr; });
    EXPECT_EQ(states, 3);
    auto face = std::dynamic_pointer_cast<vector::DisplayObjectContainer>(button->upState());
    auto label = std::dynamic_pointer_cast<vector::TextField>(face->getChildAt(0));
    label->setName("label");
    // With all three flags false no state is selected and the text stays; the defaults include the
    // up state, whose label is the one checked.
    ButtonUtils::setSimpleButtonText(*button, "label", "Stop", false, false, false);
    EXPECT_EQ(label->text(), "Go");
    ButtonUtils::setSimpleButtonText(*button, "label", "Stop");
    EXPECT_EQ(label->text(), "Stop");
    // Both functions capture the local vector by reference, so they must be cleared before it goes
    // out of scope.
    ButtonUtils::setClickSoundFunction(nullptr);
    ButtonUtils::setGuidSoundFunction(nullptr);
}
