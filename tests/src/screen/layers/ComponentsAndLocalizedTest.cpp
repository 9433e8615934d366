/*
 * Checks three pieces that react to outside events: a dialog that follows the locale, a game
 * component that follows the layer manager, and a touch handler that turns phases into callbacks.
 * Each test drives its object through real stages, managers or events and counts or records what
 * comes back. Localization is global, so its test initialises it first and resets it last.
 */
#include <gtest/gtest.h>

#include "LayerFixtures.h"
#include "screen/layers/LayerManager.h"
#include "screen/layers/LocalizedStarlingDialog.h"
#include "core/localization/Localization.h"
#include "screen/stage3d/StarlingUtil.h"
#include "display/TouchEvent.h"

using namespace game;
using namespace layertest;

namespace {

// The override replaces the translation with a counter, so the null clip passed to the base is not
// needed for any text.
class CountingLocalizedDialog : public LocalizedStarlingDialog {
public:
    CountingLocalizedDialog() : LocalizedStarlingDialog(std::shared_ptr<anim::MovieClip>()) {}
    void localizationUpdate() override { ++updates; }
    int updates = 0;
};

}  // namespace

TEST(LocalizedDialogTest, RetranslatesWhenFirstOnStageAndOnEveryLocaleChangeUntilDestroyed) {
    Localization::init(std::make_shared<LocProvider>(R"({"loc": {"lang": {"en": "en", "ru": "ru"}}})", "t.json"), VLocale::EN);
    auto stage = std::make_shared<display::Stage>(100, 100);
    auto dialog = std::make_shared<CountingLocalizedDialog>();
    EXPECT_EQ(dialog->updates, 0);
    stage->addChild(dialog);
    EXPECT_EQ(dialog->updates, 1);
    stage->removeChild(dialog);
    stage->addChild(dialog);
    EXPECT_EQ(dialog->updates, 1);  // only the first time
    Localization::setLocale(VLocale::RU);
    EXPECT_EQ(dialog->updates, 2);
    dialog->destroy();
    // The dialog object is still alive here, so an unchanged count shows that destroy() ended its
    // link to locale changes.
    Localization::setLocale(VLocale::EN);
    EXPECT_EQ(dialog->updates, 2);
    Localization::reset();
}

TEST(LayerManagerComponentTest, WidensTheGameAreaAndTakesNoInputUnderDialogs) {
    Journal j;
    auto dm = std::make_shared<GpuDisplayManager>();
    LayerManager lm(dm, std::make_shared<Config>());
    lm.showLayer(std::make_shared<FakeLayer>("map", j));
    auto view = std::make_shared<display::Sprite>();
    auto component = std::make_shared<LayerManagerComponent>(starlingNode(view), display::Rectangle(-100, 0, 100, 670));
    lm.addGameComponent(component);
    // The component spans x from -100 to 0 and the game area starts at 0 with width 870, so their
    // union starts at -100 and is 970 wide.
    EXPECT_FLOAT_EQ(lm.gameRect().x, -100);
    EXPECT_FLOAT_EQ(lm.gameRect().width, 970);
    lm.showDialog(std::make_shared<FakeDialog>("d", j));
    EXPECT_FALSE(view->touchable());
    lm.hideDialog(false);
    EXPECT_TRUE(view->touchable());
    lm.removeGameComponent(component);
    EXPECT_FLOAT_EQ(lm.gameRect().x, 0);
}

TEST(StarlingUtilTest, RollAndClickReportsRollOutOnEveryEventWithoutHover) {
    auto stage = std::make_shared<display::Stage>(100, 100);
    auto target = std::make_shared<display::Quad>(50, 50);
    stage->addChild(target);
    std::vector<std::string> calls;
    auto remove = StarlingUtil::rollAndClickHandler(
        target, [&] { calls.push_back("over"); }, [&] { calls.push_back("out"); }, [&] { calls.push_back("click"); });
    // Builds a new touch and event on each call, so whatever is remembered between phases is held
    // by the handler itself.
    auto touch = [&](display::TouchPhase phase) {
        auto t = std::make_shared<display::Touch>(0);
        t->setPhase(phase);
        t->setTarget(target);
        display::TouchEvent e({t});
        target->dispatchEvent(e);
    };
    touch(display::TouchPhase::Began);  // no hover: out, although over never came
    touch(display::TouchPhase::Hover);
    touch(display::TouchPhase::Hover);
    touch(display::TouchPhase::Ended);
    // Began gives "out", the first Hover "over" and the second nothing, as the pointer is already
    // over. Ended gives "click" and then "out", in that order.
    EXPECT_EQ(calls, (std::vector<std::string>{"out", "over", "click", "out"}));
    // The returned function detaches the handler, so the next Ended adds nothing to the four
    // calls.
    remove();
    touch(display::TouchPhase::Ended);
    EXPECT_EQ(calls.size(), 4u);
}
