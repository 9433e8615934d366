#include <gtest/gtest.h>

#include "support/SilentWav.h"

#include <map>
#include <memory>
#include <string>

#include "app/AppSounds.h"
#include "app/BgSoundController.h"
#include "core/notifications/NotificationCenter.h"
#include "core/save/ClientValuesStorage.h"
#include "src/screen/layers/LayerFixtures.h"
#include "tween/TweenManager.h"

using namespace game;

namespace {
runtime::Bytes wavOf(int ms) { return testsupport::silentWav(ms); }

struct AllSounds : ISoundFabric {
    runtime::AudioOutput& out;
    explicit AllSounds(runtime::AudioOutput& out) : out(out) {}
    std::shared_ptr<runtime::Sound> createSound(const std::string& name) override {
        return out.createSound(name, wavOf(1000));
    }
};

struct NoProxy : IClientValuesProxy {
    void valueUpdated(const std::vector<ClientValue>&, const std::vector<std::string>&) override {}
};

struct Music : ::testing::Test {
    runtime::ManualClock clock;
    std::unique_ptr<runtime::AudioOutput> out = runtime::AudioOutput::silent(clock);
    tween::TweenManager tweens;
    AudioEngine audio{tweens};
    runtime::SeededRandom random{3};

    void SetUp() override {
        AllSounds fabric(*out);
        audio.loadSounds(AppSounds::LIST(), fabric);
        ClientValuesStorage::reset();
        ClientValuesStorage::init(nullptr, std::make_shared<NoProxy>());
    }
    void TearDown() override { ClientValuesStorage::reset(); }
    std::string playing() const { return audio.currentMusic() ? audio.currentMusic()->name() : ""; }
    // One layer of each kind; the controller tells them apart by the classifier.
    void show(BgSoundController::LayerKind kind) {
        std::shared_ptr<ILayer> layer = std::make_shared<layertest::FakeLayer>("layer", journal);
        kinds[layer.get()] = kind;
        NotificationCenter::post(LayerManagerNotifications::LAYER_SHOWN, layer);
    }
    BgSoundController::LayerClassifier classifier() {
        return [this](const std::shared_ptr<ILayer>& layer) { return kinds.at(layer.get()); };
    }
    layertest::Journal journal;
    std::map<const ILayer*, BgSoundController::LayerKind> kinds;
};
}  // namespace

TEST_F(Music, ThemesFollowTheLayerOnScreen) {
    BgSoundController controller(
        audio, classifier(), random);
    show(BgSoundController::LayerKind::Game);  // not started yet: no listener
    EXPECT_EQ(playing(), "");

    controller.start();
    EXPECT_EQ(playing(), AppSounds::MAP_THEME_1);
    auto mapTheme = audio.currentMusic();
    show(BgSoundController::LayerKind::Map);  // already playing: not restarted
    EXPECT_EQ(audio.currentMusic(), mapTheme);

    show(BgSoundController::LayerKind::Game);
    EXPECT_EQ(playing().rfind("game_theme_", 0), 0u) << playing();
    EXPECT_FALSE(controller.mapThemePlaying());
    const std::string gameTheme = playing();
    show(BgSoundController::LayerKind::Other);
    EXPECT_EQ(playing(), gameTheme);

    show(BgSoundController::LayerKind::Map);  // back from a round: the map theme again
    EXPECT_EQ(playing(), AppSounds::MAP_THEME_1);
}

TEST_F(Music, DialogsHidingPlaysItsSound) {
    BgSoundController controller(audio, {}, random);
    audio.setSFXEnabled(true);
    const auto before = audio.effectCount();
    NotificationCenter::post(LayerManagerNotifications::DIALOGS_HIDING);
    EXPECT_EQ(audio.effectCount(), before + 1);
}
