/*
 * Checks the effects drawn over the field: score popups and their streak line, surplus popups that
 * replace one another, fireworks, spark trails and the bomb flash. Each test asks a fresh effects
 * view for an effect, moves time on with step and then looks at the view's layers, at events on
 * the stage or at callbacks. The effect pools, the game type and the localization are shared by
 * the whole process, so whatever a test changes there is set back.
 */
#include "support/ArtParts.h"
#include "ViewFixture.h"
#include "core/localization/BaseLocProvider.h"
#include "core/localization/Localization.h"
#include "configuration/GameType.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_view/field/EffectPools.h"
#include "game_view/field/GameFieldEffectsView.h"
#include "game_view/field/effects/ScoreEffectView.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

class FieldEffectsTest : public viewtest::ViewTest {
protected:
    void SetUp() override {
        viewtest::ViewTest::SetUp();
        ASSERT_EQ(viewtest::loadArchive("field_effects_"), "");
        view = std::make_shared<GameFieldEffectsView>();
        stage->addChild(view);
    }
    void TearDown() override {
        // The view goes first, before the pools are reset and the fixture takes down the rest. The
        // coins setting is restored because one test leaves it off.
        view->destroy();
        EffectPools::reset();
        GameType::setCoinsGame(true);
        viewtest::ViewTest::TearDown();
    }
    std::shared_ptr<GameFieldEffectsView> view;
};

}  // namespace

TEST_F(FieldEffectsTest, PopupsStayOnTheScreenAndShowTheCoinOnlyInACoinsGame) {
    struct Case {
        float x;
        float placed;
    } cases[] = {{-30, 5}, {880, 865}, {400, 400}};
    // A popup is kept 5 inside each edge: -30 becomes 5, and 880 becomes 865 on a stage 870 wide.
    // It sits 40 above the given point, so 300 becomes 260. The newest popup is the last child.
    for (const Case& c : cases) {
        view->showScoreEffect({c.x, 300}, 100, 1);
        auto* popup = view->scoreEffects().getChildAt(view->scoreEffects().numChildren() - 1).get();
        EXPECT_FLOAT_EQ(popup->x(), c.placed) << c.x;
        EXPECT_FLOAT_EQ(popup->y(), 260);
    }
    for (bool coins : {true, false}) {
        // The setting must be in place before the popup is made, as the coin is checked straight
        // after.
        GameType::setCoinsGame(coins);
        view->showScoreEffect({400, 300}, 40, 0);
        auto popup = std::dynamic_pointer_cast<display::DisplayObjectContainer>(
            view->scoreEffects().getChildAt(view->scoreEffects().numChildren() - 1));
        ASSERT_EQ(popup->numChildren(), 2);  // particles, then the score
        auto score = std::dynamic_pointer_cast<anim::MovieClip>(popup->getChildAt(1));
        ASSERT_TRUE(score);
        EXPECT_EQ(art::text(score, "mc.value_tf").text(), "40!");
        EXPECT_EQ(art::part(score, "mc.coin").visible(), coins);
    }
}

TEST_F(FieldEffectsTest, StreakLineFollowsTheKindOfPopup) {
    // Through the authored string table.
    auto table = runtime::Files::readFile(fs::path(VELKARO_SOURCE_DIR) / "content/strings/strings.json");
    ASSERT_TRUE(table);
    Localization::init(std::make_shared<LocProvider>(std::string(table->begin(), table->end()), "strings.json"), VLocale::EN);
    // The checks look only for a digit or for some text, so the wording in the table can change
    // freely. A plain popup gets a line from 5 on. With the first flag 0 gives none while 3 is
    // named. The second flag ignores the number and wins over the first.
    EXPECT_EQ(ScoreEffectView::streakText(4, false, false), "");
    EXPECT_NE(ScoreEffectView::streakText(5, false, false), "");
    EXPECT_NE(ScoreEffectView::streakText(5, false, false).find('5'), std::string::npos);
    EXPECT_EQ(ScoreEffectView::streakText(0, true, false), "");
    EXPECT_NE(ScoreEffectView::streakText(3, true, false).find('3'), std::string::npos);
    EXPECT_EQ(ScoreEffectView::streakText(9, false, true), ScoreEffectView::streakText(0, true, true));
    EXPECT_NE(ScoreEffectView::streakText(9, false, true), "");
    Localization::reset();
}

// The deck's surpluses come 0.6 s apart and less while a popup plays for 0.8 s,
// each a back's width beside the one before: they follow one another, one
// number and line on show at a time, where two of them would cover each other.
TEST_F(FieldEffectsTest, SurplusPopupsFollowOneAnotherInsteadOfCoveringEachOther) {
    // The values on show: score clips on the stage, drawn with some alpha.
    auto shown = [&] {
        std::vector<std::string> values;
        for (const auto& popup : view->scoreEffects().children()) {
            auto container = std::dynamic_pointer_cast<display::DisplayObjectContainer>(popup);
            if (!container || !container->visible()) continue;
            for (const auto& child : container->children()) {
                auto clip = std::dynamic_pointer_cast<anim::MovieClip>(child);
                anim::MovieClip* mc = clip ? clip->clip("mc") : nullptr;
                // A finished or replaced popup may stay in the tree while hidden, detached or
                // fully transparent, so each of these rules it out. Children that are no movie
                // clips, or have no such inner clip, are skipped before.
                if (!mc || !clip->visible() || !clip->stage() || clip->alpha() <= 0 || mc->alpha() <= 0) continue;
                values.push_back(art::text(mc, "value_tf").text());
            }
        }
        return values;
    };
    using Values = std::vector<std::string>;
    view->showSurplusEffect({300, 600}, 21, 1);
    // The first popup still has 0.2 s of its 0.8 s to play when the second comes. The third
    // follows 0.555 s later, again before its predecessor ends.
    step(0.6);
    view->showSurplusEffect({280, 600}, 28, 2);
    EXPECT_EQ(shown(), Values{"28!"}) << "the second takes the place of the first";
    step(0.555);
    view->showSurplusEffect({260, 600}, 37, 3);
    EXPECT_EQ(shown(), Values{"37!"});
    // Two asked in the same frame: the later one shows.
    view->showSurplusEffect({240, 600}, 41, 4);
    view->showSurplusEffect({220, 600}, 46, 5);
    EXPECT_EQ(shown(), Values{"46!"});
    step(0.4);
    EXPECT_EQ(shown(), Values{"46!"}) << "the last plays on";
    // By now 1.4 s have passed since the last request, well over the length of a popup.
    step(1);
    EXPECT_EQ(shown(), Values{}) << "and goes when it has played";
    // A card's score popups are not surpluses: two may show side by side.
    view->showScoreEffect({200, 300}, 10, 1);
    view->showScoreEffect({600, 300}, 20, 2);
    EXPECT_EQ(shown().size(), 2u);
}

TEST_F(FieldEffectsTest, FireworksAndTrailsCountAndSpreadOverTheirTime) {
    std::vector<double> fireworks;
    double t = 0;
    // The listener runs inside step, before t is raised, so all times are early by the same step
    // and their differences hold.
    stage->addEventListener(GameViewEvent::FIREWORK, [&](runtime::Event&) { fireworks.push_back(t); });
    view->showFirework(2.2);
    while (t < 3) {
        step(0.01);
        t += 0.01;
    }
    // Three fireworks share the 2.2 s, which puts them 2.2 / 3 = 0.733 s apart.
    ASSERT_EQ(fireworks.size(), 3u);
    EXPECT_NEAR(fireworks[1] - fireworks[0], 0.733, 0.02);
    fireworks.clear();
    // A duration of zero still gives all three, within a single short step.
    view->showFirework(0);
    step(0.02);
    EXPECT_EQ(fireworks.size(), 3u);

    auto followed = std::make_shared<display::Sprite>();
    // For a trail, zero seconds means no sparks at all.
    view->showFlyEffect(followed, 0);
    step(0.1);
    EXPECT_EQ(view->flyEffects().numChildren(), 0);
    view->showFlyEffect(followed, 1);
    step(0.1);
    const int early = view->flyEffects().numChildren();  // one every 0.03 s, each a short clip
    // 0.1 s at one spark per 0.03 s gives three or four; the range leaves room for how the steps
    // fall.
    EXPECT_GE(early, 3);
    EXPECT_LE(early, 5);
    // This goes past the trail's own second and leaves time for the last sparks to finish.
    step(1.5);
    EXPECT_EQ(view->flyEffects().numChildren(), 0) << "every spark is gone once played";
}

TEST_F(FieldEffectsTest, BombFlashCallsBackAfterItsFadeAndPoolsAreMadeOnce) {
    bool done = false;
    double t = 0;
    view->showBombExplosion({300, 300}, [&] { done = true; });
    // The limit of 3 s turns a missing callback into a failed time check instead of an endless
    // loop.
    while (!done && t < 3) {
        step(0.01);
        t += 0.01;
    }
    EXPECT_NEAR(t, 1.45, 0.03);

    int ready = 0;
    EffectPools::initPools([&] { ++ready; });
    // The first call may answer later, so time is moved on before the count is read. The second
    // call gets no step and must have answered on return.
    step(0.2);
    EXPECT_EQ(ready, 1);
    ASSERT_TRUE(EffectPools::SCORE && EffectPools::PARTICLES);
    EffectPools::initPools([&] { ++ready; });
    EXPECT_EQ(ready, 2) << "a second call answers at once";
}
