#include <gtest/gtest.h>

#include "screen/layers/AbstractLayer.h"
#include "screen/layers/AbstractStarlingLayer.h"
#include "game_management/module/outside/IGameHUDView.h"
#include "graphics/hud/ICommonHUD.h"

namespace game {
namespace {

// A level HUD view that is a GPU container, as the level screen's real one is.
class SpriteHUDView : public display::Sprite, public IGameHUDView {
public:
    bool isVisible() const override { return visible(); }
};

// A level HUD view that is no display object at all.
class BareHUDView : public IGameHUDView {
public:
    bool isVisible() const override { return true; }
};

TEST(CommonHUDHost, ResolvesEachKindOfHostToTheContainerTheHUDGoesInto) {
    auto classic = std::make_shared<AbstractLayer>();
    auto gpuLayer = std::make_shared<AbstractStarlingLayer>();
    auto sprite = std::make_shared<display::Sprite>();
    auto levelHUD = std::make_shared<SpriteHUDView>();
    BareHUDView bare;

    // A classic layer puts the HUD into its companion GPU sprite, not itself.
    CommonHUDHost fromClassic(classic);
    EXPECT_EQ(fromClassic.container, classic->starlingSprite().get());
    EXPECT_EQ(fromClassic.layer, classic.get());

    CommonHUDHost fromGpuLayer(gpuLayer);
    EXPECT_EQ(fromGpuLayer.container, gpuLayer.get());
    EXPECT_EQ(fromGpuLayer.layer, gpuLayer.get());

    EXPECT_EQ(CommonHUDHost(sprite).container, sprite.get());

    // The round hands its HUD view as the round's own interface.
    const IGameHUDView* asRoundSees = levelHUD.get();
    CommonHUDHost fromRound(asRoundSees);
    EXPECT_EQ(fromRound.container, levelHUD.get());
    EXPECT_EQ(fromRound.gameHUDView, asRoundSees);

    CommonHUDHost fromBare(&bare);
    EXPECT_EQ(fromBare.container, nullptr) << "a host that is no container resolves to none";
    EXPECT_EQ(fromBare.gameHUDView, &bare);

    EXPECT_EQ(CommonHUDHost(nullptr).container, nullptr);
    EXPECT_EQ(CommonHUDHost(std::shared_ptr<display::Sprite>()).container, nullptr);
}

}  // namespace
}  // namespace game
