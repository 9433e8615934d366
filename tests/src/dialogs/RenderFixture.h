// What the headless picture tests of the dialogs and the HUD share: the
// generated content's display host, a layer manager over a backdrop layer, a
// manual clock with the tweens and the juggler that `settle` runs for a second,
// and `shoot`, which keeps each picture in the build's screenshots folder for a
// look and hands it to the test's pixel checks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "DialogFixtures.h"
#include "display/Bitmap.h"

namespace rendertest {

namespace fs = std::filesystem;

inline int red(uint32_t argb) { return (argb >> 16) & 255; }
inline int green(uint32_t argb) { return (argb >> 8) & 255; }
inline int blue(uint32_t argb) { return argb & 255; }
inline int lightness(uint32_t argb) { return red(argb) + green(argb) + blue(argb); }

// The layer under the dialogs: light stripes, so a backdrop's darkening shows,
// or one plain colour.
class BackdropLayer : public display::Sprite, public game::ILayer {
public:
    BackdropLayer() {
        for (int i = 0; i < 24; ++i) {
            auto q = std::make_shared<display::Quad>(60, 720, i % 2 ? 0xC8D8E8 : 0xE8E0C8);
            q->setX(i * 60.0f - 100);
            addChild(q);
        }
    }
    explicit BackdropLayer(uint32_t colour) { addChild(std::make_shared<display::Quad>(2000, 800, colour)); }
    bool storeToStack() override { return false; }
    void onMovedToStack() override {}
    void onRestoredFromStack() override {}
    std::vector<game::DisplayNode> contentList() override { return {game::starlingNode(sharedSelf())}; }
    void setInteractionEnabled(bool) override {}
    void onDialogShown() override {}
    void onDialogHided() override {}
    void destroy() override {}
};

class RenderFixture : public ::testing::Test {
protected:
    // `backdrop` is the plain colour of the layer under the dialogs; without
    // one it is striped.
    explicit RenderFixture(std::optional<uint32_t> backdrop = std::nullopt) : backdrop_(backdrop) {}

    void SetUp() override {
        ASSERT_EQ(dialogtest::Content::instance().error(), "");
        host = dialogtest::Content::instance().host();
        ASSERT_NE(host, nullptr);
        game::StarlingEnv::setTweens(tweens);
        game::StarlingEnv::setJuggler(juggler);
        dm = std::make_shared<layertest::GpuDisplayManager>(host->sharedStage());
        lm = std::make_unique<game::LayerManager>(dm, std::make_shared<layertest::Config>());
        lm->size().setStretchWidth();
    }
    // Shows the backdrop layer (after whatever the test put under it).
    void showBackdrop() {
        lm->showLayer(backdrop_ ? std::make_shared<BackdropLayer>(*backdrop_) : std::make_shared<BackdropLayer>());
    }
    void TearDown() override {
        // Every part a dialog named as one it needs is in the generated art.
        EXPECT_EQ(game::ArtContract::faults(), 0)
            << (game::ArtContract::told().empty() ? "" : game::ArtContract::told().front());
        game::ArtContract::reset();
        lm.reset();
        if (dm) dm->root()->removeFromParent();
        game::StarlingEnv::setTweens(nullptr);
        game::StarlingEnv::setJuggler(nullptr);
        dialogtest::Content::instance().useLocale(game::VLocale::EN);
    }
    // A second of frames: the shows and their tweens run to their end.
    void settle() {
        for (int i = 0; i < 60; ++i) {
            clock.advance(17);
            juggler->advanceTime(1.0 / 60);
            tweens->advanceTime(1.0 / 60);
            onFrame();
        }
    }
    // What else a test's frame runs (timers of its own).
    virtual void onFrame() {}
    display::Bitmap shoot(const std::string& name) {
        display::Bitmap shot = host->screenshot();
        const fs::path dir = dialogtest::binDir().parent_path() / "screenshots";
        fs::create_directories(dir);
        display::PngCodec::save(shot, (dir / (name + ".png")).string());
        return shot;
    }
    // The screen point of a design point of the game (the stage is scaled to the window).
    std::pair<int, int> screen(float x, float y) const {
        const float s = static_cast<float>(dm->contentScale);
        return {static_cast<int>(x * s), static_cast<int>(y * s)};
    }

    display::DisplayHost* host = nullptr;
    std::shared_ptr<tween::TweenManager> tweens = std::make_shared<tween::TweenManager>();
    std::shared_ptr<runtime::Juggler> juggler = std::make_shared<runtime::Juggler>();
    runtime::ManualClock clock{10000};
    runtime::ScopedClock scoped{clock};
    std::shared_ptr<layertest::GpuDisplayManager> dm;
    std::unique_ptr<game::LayerManager> lm;

private:
    std::optional<uint32_t> backdrop_;
};

}  // namespace rendertest
